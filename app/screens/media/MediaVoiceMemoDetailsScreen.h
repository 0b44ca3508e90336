// One voice memo: its file details and the positions where it was recorded, played, paused,
// wound back and forward on the media player program, deleted or attached to a waypoint,
// geocache, track or route through the media flow.
#pragma once

#include "TescaBaseScreen.h"

#include <QString>

class CMediaAppsManager;
class CMediaPlayerClient;

class MediaVoiceMemoDetailsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // oneShot: the media flow was opened to obtain one item (nothing is attached from here).
    // A memo whose file is missing is reported and the screen closes itself.
    MediaVoiceMemoDetailsScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps, const QString& path,
                                bool oneShot);
    ~MediaVoiceMemoDetailsScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    const QString& Path() const { return m_strPath; }
    int PlayState() const { return m_nPlayState; }

    // The position text of the details for the display mode (0 elapsed, 1 remaining,
    // 2 percentage) and the progress maximum in milliseconds.
    static QString PositionText(int positionMs, int maximumMs, int display);

signals:
    void closeAndBack();
    void OnAttachto(int kind, QString& path);

public slots:
    void OnPlayPauseBtnClicked();
    void OnREWBtnClicked();
    void OnFFBtnClicked();
    void onPlaynStop(int state);
    void OnContextMenuClicked();
    void OnAttachto(int kind);
    void OnDelete();
    void updatePosition(int positionMs);
    void OnSuspend();

private:
    bool PlayerRunning() const;
    void Release();

    CMediaAppsManager* m_pAppsManager;
    CMediaPlayerClient* m_pPlayer;
    QString m_strPath;
    int m_nPlayState = 0;
    bool m_bOneShot = false;
    int m_nDisplay = 0;
    bool m_acquired = false;
};
