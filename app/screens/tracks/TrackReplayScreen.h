// The map screen of a stored track's replay: play and pause, the speed (1x, 2x, 5x, 10x; a menu
// on model kind 1, a cycling button elsewhere), jumps to the previous and next media point, and
// back. The replay itself belongs to the flow's replay manager; the end of the track and back
// both leave through the flow's MapCanceled(). On models with media a worker thread steps
// through the files of a reached media point, one at a time, until each is done or the user
// ends them.
#pragma once

#include "CMediaAppClient.h"
#include "MapBaseScreen.h"

#include <QEvent>
#include <QMutex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <functional>
#include <memory>

class CMediaAppsManager;
class CMediaPlayerClient;
class CPhotoPadClient;
class ContextMenuItem;
class IPlayTrackManager;
class IUiTimer;

// Steps through one media point's files. Each file is handed to the screen (LoadSingleMedia)
// and the worker then waits until PlayStopped() says it is done (the photo timer for a
// picture), or until Stop(). The done and stop flags live under the mutex and the wait loops
// on them, so a PlayStopped() or Stop() that comes before the wait is never lost.
class MediaThread : public QThread {
    Q_OBJECT
public:
    static constexpr int kPhotoMs = 10000;
    // The device's worker makes do with 64 KiB; the host's thread-local storage alone needs
    // more, and a thread that cannot be made shows nothing.
    static constexpr uint kDeviceStackBytes = 65536;
    static constexpr uint kHostStackBytes = 512 * 1024;

    explicit MediaThread(QObject* parent = nullptr);
    // Stops and joins the worker.
    ~MediaThread() override;

    // The files of one media point, the stop flag cleared and the worker started; a worker
    // still running from an earlier point is stopped and joined first. False when the thread
    // could not be made.
    bool Begin(const QStringList& files);
    // Sets the stop flag and wakes the worker; it emits no PlayMediaEnded().
    void Stop();
    bool StopRequested();
    bool PhotoTimerActive() const;

signals:
    void LoadSingleMedia(QString path);
    void PlayMediaEnded();
    void starttimer(bool start);

public slots:
    // The current file is done.
    void PlayStopped();
    void StartPhotoTimer(bool start);

protected:
    void run() override;

private:
    QStringList m_files;
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_stop = false;
    bool m_fileDone = false;
    // On the interface's clock, started and stopped in the user-interface thread only.
    std::unique_ptr<IUiTimer> m_photoTimer;
};

class PlayTrackScreen : public MapBaseScreen {
    Q_OBJECT
public:
    // (text, title, flags, time-out ms) of the warnings.
    using MessageCall = std::function<void(const QString&, const QString&, unsigned, int)>;

    // parent and flow: the map flow.
    PlayTrackScreen(QWidget* parent, QObject* flow);
    ~PlayTrackScreen() override;

    int SpeedFactor() const { return m_speedFactor; }
    bool IsPaused() const { return m_paused; }
    int MediaMode() const { return m_mediaMode; }
    int ProgressDisplay() const { return m_progressDisplay; }
    void SetProgressDisplay(int display) { m_progressDisplay = display; }
    void SetMemoDuration(int seconds) { m_memoDuration = seconds; }
    const QString& CurrentMedia() const { return m_currentMedia; }
    MediaThread& Thread() { return m_thread; }
    // Tests only: in place of the timed message box (null gives it back).
    void SetMessageCallForTest(MessageCall call);

signals:
    void sigServerEventNotify(int code, int event, int value);
    void OnPlayStopped();
    void onPositionChanged(int ms);
    void sigPopupShown(bool shown);

public slots:
    void loadMedia(QString path);
    void TogglePlayPause(int id, ContextMenuItem* item);
    void OnSpeedOne() { SetSpeedFactor(1); }
    void OnSpeedTwo() { SetSpeedFactor(2); }
    void OnSpeedFive() { SetSpeedFactor(5); }
    void OnSpeedTen() { SetSpeedFactor(10); }
    void OnPlayClicked();
    void OnPauseClicked();
    void OnPrevMediaPointClicked();
    void OnNextMediaPointClicked();
    void OnHideMediaClicked() { OnPlayClicked(); }
    void OnPlaySpeedClicked();
    void OnStartPlayMedia(QStringList& files);
    void OnStopPlayMedia();
    void updateProgressLabel(int ms);
    void OnPopupShown(bool shown);
    void OnContextMenu();
    // Events of the media programs: a = 1564 the player, 2330 the photo pad.
    void OnServerEventNotify(int a, int b, int c);
    void OnSuspend();
    void BackFromPhotoFullScr();
    void BackFromVideoFullScr();
    void BackFromMemoFullScr();
    void OnMemoFullScr();

protected:
    void OnLayoutUnloading() override {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The manager's photo pad and player in the media window, and the programs' callback.
    void InitMediaClients();
    static int32_t OnProgramEvent(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam, void* user);
    bool PlayerRunning() const;
    // A playing video or memo stopped.
    void StopPlaying();
    // The current media of the kind full screen in the media flow; the map flow comes back
    // when that flow goes.
    void OpenFullScreen(int kind);
    void ApplyVideoRect();
    class PopupWatcher;
    // Pop-ups shown and closed anywhere: the media window hides while any is open.
    void CountPopup(QEvent::Type type);
    void SetSpeedFactor(int factor);
    void StopMedia();
    // Tells the replay manager the video window is gone, once.
    void EndVideoWindow();
    void UpdateMediaPointButtons();
    // (type, show): 1 picture, 2 voice memo, 4 video; (0, false) hides what is up.
    void ShowMediaWindow(int type, bool show);
    void Warn(const QString& text);

    QObject* m_flow = nullptr;
    int m_speedFactor = 1;
    bool m_paused = false;
    int m_mediaMode = -1;
    int m_memoDuration = 0;
    int m_progressDisplay = 0;
    QString m_currentMedia;
    IPlayTrackManager* m_manager = nullptr;
    MediaThread m_thread;
    bool m_media = false;
    int m_lastMediaType = 0;
    int m_popupCount = 0;
    PopupWatcher* m_popups = nullptr;
    MessageCall m_message;
    std::unique_ptr<CMediaAppsManager> m_apps;
    CPhotoPadClient* m_pad = nullptr;
    CMediaPlayerClient* m_player = nullptr;
    bool m_clientsReady = false;
    bool m_firstShow = false;
    bool m_landscape = false;
    // A video plays in the small window and the replay manager was told so.
    bool m_videoWindow = false;
    MediaAppRect m_rect{0, 55, 120, 215};
};

// The replay screen under the map flow, once the flow holds the replay manager (the screen asks
// for it while being made).
PlayTrackScreen* CreatePlayTrackScreen(QWidget* mapFlow);
