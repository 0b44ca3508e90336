// The list of the recorded voice memos and its rows. The list is built from the media point
// query of the user geodata store, which publishes the memos' paths, in the memo sort order,
// in the shared memory block "MediaPointsExchangeFile"; only AMR files that still exist become
// rows. Each row plays its memo on the one media player program: starting one memo stops
// another. In select mode (another area attaches memos to an object) the rows carry check boxes
// and the confirm button hands the checked paths back.
//
// The exchange block is outside input: its count and offsets are checked against the block
// before any path is read, and a block that does not hold together is reported like one that
// cannot be opened.
#pragma once

#include "AppScreen.h"
#include "TescaBaseScreen.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class CMediaAppsManager;
class CMediaPlayerClient;
class QModelIndex;
class QMouseEvent;
class MediaVoiceMemoListScreen;

// The paths of an exchange block of that size, in block order; nullopt when the block does not
// hold together: a count outside 0 ... (size - 4) / 4, an odd offset or one outside the block,
// or a path without its terminating zero before the block's end.
std::optional<QStringList> ReadMediaExchangeBlock(const uint8_t* block, uint32_t size);

class MediaVoiceMemoListItem : public AppScreen {
    Q_OBJECT
public:
    enum PlayState { kNone = 0, kPlaying = 1, kPaused = 2, kStopped = 3 };

    // flow: the media flow, whose updatePlayingPosition(int) the playing row hears.
    MediaVoiceMemoListItem(QWidget* parent, QObject* flow, MediaVoiceMemoListScreen* list, CMediaAppsManager* apps);
    ~MediaVoiceMemoListItem() override;

    void SetMemo(const QString& path, int durationSeconds, bool selectMode);
    // Stops the memo when it plays, deletes the file and its media point, closes the row: the
    // success of the file deletion.
    bool Delete();
    bool IsChecked() const;
    void SetChecked(bool checked);

    const QString& Path() const { return m_strPath; }
    int PlayState() const { return m_nPlayState; }
    int Duration() const { return m_nDuration; }

    // The text of a position in milliseconds for the display mode (0 elapsed, 1 remaining,
    // 2 percentage) of a memo of that many seconds.
    static QString PositionText(int positionMs, int durationSeconds, int display);

public slots:
    void OnPlayPauseBtnClicked();
    void onPlaynStop(int state);
    void updateProgressLabel(int positionMs);

protected:
    // The list under the row scrolls.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool PlayerRunning() const;
    void SetButtonImages(bool playing);
    void ShowDuration();

    QObject* m_pFlow;
    CMediaAppsManager* m_pAppsManager;
    CMediaPlayerClient* m_pPlayer;
    QString m_strPath;
    int m_nPlayState = kNone;
    MediaVoiceMemoListScreen* m_pList;
    bool m_bStoppedOther = false;
    bool m_bSelectMode = false;
    int m_nDuration = 0;
    int m_nDisplay = 0;
};

class MediaVoiceMemoListScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The apps manager is not owned; it may be null (then no program is used).
    MediaVoiceMemoListScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps);
    ~MediaVoiceMemoListScreen() override;

    // The path of the row widget at that row of the list; empty when there is none.
    QString GetMemoPathAt(int row) const;
    int RowCount() const;
    MediaVoiceMemoListItem* RowAt(int row) const;
    bool SelectMode() const { return m_bSelectMode; }

    // Tests: where the list's query result comes from (the apps manager's query of the sounds
    // and the store's block name by default), and what removes a deleted memo's media point
    // (the user data store by default).
    struct QuerySource {
        std::function<bool(int kind)> open;
        std::function<void()> close;
        QString exchangeName;
    };
    static void SetQuerySource(QuerySource source);
    using MediaPointRemover = std::function<void(const QString& path)>;
    static void SetMediaPointRemover(MediaPointRemover remover);
    static void RemoveMediaPoint(const QString& path);

signals:
    // The relay of the flow's play state reports to the playing row.
    void onPlaynStop(int state);
    void onMediaSelected(QStringList& paths, int kind);

public slots:
    void onEnterSelectMode(QStringList& paths);
    void OnContextMenuClicked();
    void OnDeleteAll();
    void OnConfirmSelection();
    void OnReCountFile();
    void OnListScrolled(int value);
    void OnSuspend();

private:
    bool PlayerRunning() const;
    void ClearRows();
    bool OpenQuery();
    void CloseQuery();

    CMediaAppsManager* m_pAppsManager;
    CMediaPlayerClient* m_pPlayer;
    QStringList m_preselected;
    bool m_bSelectMode = false;
    bool m_acquired = false;
};
