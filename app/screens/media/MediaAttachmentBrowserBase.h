// The common base of the full screens that browse the media files attached to one user object
// (the pictures of a geocache or a waypoint, the media of a track or a route). It keeps the
// attached files in creation-time order, shows one at a time, steps through them, and keeps the
// counters of pictures, videos and voice memos. The derived screen supplies the layout (the
// browser binds its widgets by name and skips any the layout lacks), binds its own buttons after
// SetupControls, and hands the object's media to SetAttachments; its flow detaches files and
// then calls RemoveCurrent.
//
// Two configurations, chosen by ProductConfig::HasMedia at each decision:
// - media: pictures go to the photo pad program and voice memos and videos to the media player,
//   whose windows lie over the media area; every attachment is browsed;
// - pictures only: the browser paints pictures itself in "iconPicture", scaled to fit, and
//   steps over every file that is not a picture; no program is started.
//
// The programs' events arrive on the media client thread; they only emit sigServerEventNotify,
// which reaches OnServerEventNotify queued, on the interface thread.
#pragma once

#include "CMediaAppClient.h"
#include "CMediaAttachments.h"
#include "TescaBaseScreen.h"

#include <QPixmap>
#include <QSharedPointer>
#include <QStringList>

#include <cstdint>

class CMediaAppsManager;
class CMediaPlayerClient;
class CPhotoPadClient;
class CPopupStateTracker;
class CvnProgressBar;
class CvnTextBox;
class QTimer;

class MediaAttachmentBrowserBase : public TescaBaseScreen {
    Q_OBJECT
public:
    // The owning object's media: the browser asks it for the counts per kind and the file list,
    // and holds the pointer only while loading.
    using Source = QSharedPointer<UserDataObjects::CMediaAttachments>;

    enum PlayState { kPictureShown = 0, kVideoPlaying = 1, kMemoPlaying = 2, kNotAvailable = 10 };
    // The progress text of a voice memo.
    enum ProgressMode { kElapsed = 0, kRemaining = 1, kPercentage = 2 };

    static constexpr int kFullScreenDelayMs = 5000;
    static constexpr int kMessageTimeoutMs = 600000;
    // The wait for the clients before an item is shown: kClientWaits times kClientWaitMs.
    static constexpr int kClientWaits = 22;
    static constexpr int kClientWaitMs = 100;

    // The same arguments as TescaBaseScreen: the owner flow answers QueryInterface.
    MediaAttachmentBrowserBase(QObject* owner, QWidget* parent, bool showTitleBar);
    ~MediaAttachmentBrowserBase() override;

    // Whenever the object shown is (re)loaded.
    void SetAttachments(const Source& source);

    // The current path; null when the index lies outside the list.
    QString GetCurrentFile() const;
    // The current file's media kind; 0 when the index lies outside the list.
    int GetCurrentMediaType() const;
    // "Picture", "Voice Memo", "Video" or "Unknown Type", translated.
    QString GetCurrentTypeName() const;
    // After the flow has detached the current file from the object (the file stays on disk).
    void RemoveCurrent();

    int CurrentIndex() const { return m_currentIndex; }
    const QStringList& Attachments() const { return m_attachments; }
    int PlayStateNow() const { return m_playState; }
    // The media kind whose program window was last made visible, shared by all browsers.
    static int ShownKind() { return s_shownKind; }

signals:
    // From the programs' callback, on any thread.
    void sigServerEventNotify(int code, int sub, int value);
    // The voice memo's position in ms.
    void sigPositionChanged(int position);
    // Whether some pop-up covers the screen has just flipped.
    void sigPopupShown(bool shown);

public slots:
    void OnServerEventNotify(int code, int sub, int value);
    void OnPopupShown(bool shown);
    void nextMedia();
    void prevMedia();
    void onPlayPauseClicked();
    void onREWClicked();
    void onFFClicked();
    void updateProgressLabel(int position);
    void PhotoPadFullScreenTimeout();
    // The details panel (the flows put it into their context menus).
    void ShowCurrentMediaDetails();
    // Grab and hide the outputs before a menu pops up.
    void OnMenuPopup();
    // Pause playback before the device suspends.
    void OnSuspend();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The layout hook: a derived screen that overrides it calls SetupControls first.
    void OnLayoutLoaded() override { SetupControls(); }
    void OnLayoutUnloading() override;

    void SetupControls();

private:
    template <typename T>
    T* Child(const char* name) const
    {
        return findChild<T*>(QString::fromLatin1(name));
    }

    void StartMediaClients();
    void LoadAttachments(const Source& source);
    void SortByCreationTime();
    void ShowMediaAt(int index);
    void ShowMediaAtWithPrograms(int index);
    void ShowPictureAt(int index);
    void ShowPlaceholder(const QString& text);
    void ShowNoPicture();
    void ShowMediaOutput(int kind, bool keep);
    void SetFullScreen(bool on);
    void UpdateNavButtons(bool enable);
    void SetCounter(const char* name, int count);
    void TakeDownDetails();
    void ReportPlayFailure(const QString& path);
    // The first picture after (before) the index, or -1.
    int FindNextPicture(int from) const;
    int FindPrevPicture(int from) const;
    bool InList(int index) const { return index >= 0 && index < m_attachments.size(); }
    bool CurrentIsPlayback() const;
    bool PlayerRunning() const;
    bool PhotoPadRunning() const;

    static int32_t OnProgramEvent(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam, void* user);
    static int32_t OnProgramData(uint32_t id, uint32_t size, const void* data, void* user);

    static int s_shownKind;

    QPixmap m_screenGrab;
    QStringList m_attachments;
    int m_currentIndex = -1;
    int m_playState = kPictureShown;
    bool m_clientsReady = false;
    bool m_firstOutputPending = false;
    CPopupStateTracker* m_popupTracker = nullptr;
    QPixmap m_picture;
    CMediaAppsManager* m_apps = nullptr;
    CPhotoPadClient* m_photoPad = nullptr;
    CvnProgressBar* m_progressBar = nullptr;
    CvnTextBox* m_progressLabel = nullptr;
    QTimer* m_fullScreenTimer = nullptr;
    bool m_mediaFullScreen = false;
    bool m_detailsShown = false;
    CMediaPlayerClient* m_player = nullptr;
    int m_pictureCount = 0;
    int m_videoCount = 0;
    int m_memoCount = 0;
    int m_duration = 0;
    int m_progressMode = kElapsed;
    bool m_iconFullScreen = false;
    // Return was pressed on this screen (its release toggles full screen).
    bool m_returnArmed = false;
};
