// The frame around the media player program while it plays one video: back, options menu and
// a centre play/pause button below the video area, which the player's window covers. It pauses
// on suspend, hides the player's window behind a still picture of it while a pop-up covers the
// screen, deletes the video, attaches it to a user object and leads to its details. The media
// flow makes it (with its apps manager) and reports the player's play state to it.
#pragma once

#include "TescaBaseScreen.h"

#include <QPixmap>
#include <QString>

#include <functional>

class CMediaAppsManager;
class CMediaPlayerClient;
class CPhotosClient;

class MediaPlayVideoScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // Play states as the flow reports them.
    static constexpr int kStateNone = 0;
    static constexpr int kStatePlaying = 1;
    static constexpr int kStatePaused = 2;
    static constexpr int kStateStopped = 3;

    // The apps manager is not owned; it may be null (then no program is used). oneShot: the
    // media flow was opened by another area for one item, so attaching is not offered.
    MediaPlayVideoScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps, bool oneShot);
    ~MediaPlayVideoScreen() override;

    QString GetCurrentFile() const { return m_strCurrentFile; }
    QPixmap GetGrabImage() const;
    int PlayState() const { return m_nPlayState; }

    // Tests: what removes a deleted video's media point (the user data store by default).
    using MediaPointRemover = std::function<void(const QString& path)>;
    static void SetMediaPointRemover(MediaPointRemover remover);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    Q_INVOKABLE void DeleteCurrentVideo();

signals:
    void OnAttachto(int kind, QString& path);

public slots:
    void PlayVideoFile(QString path, bool resume);
    void OnCenterBtnClicked();
    void OnDelete();
    void onPlaynStop(int state);
    void OnContextMenuClicked();
    void OnAttachto(int kind);
    void OnPopupShown(bool shown);
    void OnBackClicked();
    void OnSuspend();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool PlayerRunning() const;
    bool PhotosRunning() const;
    // The picture browser answers that its current file is the one shown here.
    bool PhotosShowsCurrentFile() const;
    // Stops the video (or only pauses it when it was opened to be resumed) and gives back this
    // screen's use of the player, once however often the layout goes.
    void LetGoOfPlayer();
    void ShowPlayState();
    void BackToFlow();

    CMediaAppsManager* m_pAppsManager;
    CMediaPlayerClient* m_pPlayer;
    CPhotosClient* m_pPhotos;
    bool m_bOneShot;
    bool m_bResume = false;
    int m_nPlayState = kStateNone;
    QString m_strCurrentFile;
    QPixmap m_grabImage;
    bool m_acquired = false;
};
