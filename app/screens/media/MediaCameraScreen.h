// The full screen behind which the camera program shows its live picture: still photos or
// videos named after the current position, attaching or deleting the last file, the photo or
// video lists. The media flow makes one and passes the camera program's events in through its
// own signals; the shot request goes to the program from CameraShotThread, off the interface
// thread.
#pragma once

#include "TescaBaseScreen.h"
#include "UiHelpers.h"

#include <QPixmap>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>

class CCameraOverlayClient;
class CMediaAppsManager;

// Sends one shot request to the camera program and reports the answer. The shot in progress
// is one flag for the whole program: the interface thread claims it (BeginShot) before it
// starts the thread, so two quick presses make one shot; run gives it back when done.
class CameraShotThread : public QThread {
    Q_OBJECT
public:
    // The device's threads make do with 64 KB; the host's thread-local storage alone needs
    // more than that, and a thread that cannot be made sends no shot.
    static constexpr uint kStackBytes = 512 * 1024;

    CameraShotThread();

    void SetCamera(CCameraOverlayClient* camera) { m_camera = camera; }
    // Variant 1 the on-screen button, 0 the hardware key; an empty name lets the program choose.
    void SetRequest(int variant, const QString& name);

    // True when this call took the flag; false while another shot is being sent.
    static bool BeginShot();
    static bool ShotInProgress();
    // Gives the flag back without a shot (one that could not be sent; tests).
    static void EndShot();

signals:
    void onReturn(int result);

protected:
    void run() override;

private:
    CCameraOverlayClient* m_camera = nullptr;
    QString m_name;
    int m_variant = 1;
    static std::atomic<bool> s_shotInProgress;
};

// What the camera screen asks of the user data and the sensors. An empty member is the
// application's own: the store manager's current point and media point names, the orientation
// sensor of the media file names.
struct MediaCameraServices {
    // The media point name of the current position; empty when there is none.
    std::function<QString()> currentPointName;
    // The orientation reading: negative when there is no sensor.
    std::function<int()> readOrientation;
    // Removes the media point of a deleted file.
    std::function<void(const QString& path)> removeMediaPoint;
};

class MediaCameraScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    static constexpr int kMessageTimeoutMs = 600000;

    // The apps manager is not owned; it may be null (no camera program then).
    MediaCameraScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps, bool videoMode);
    ~MediaCameraScreen() override;

    // Tests replace the services; an empty set brings back the application's.
    static void SetServices(MediaCameraServices services);

    const QString& LastFile() const { return m_lastFile; }
    bool IsVideoMode() const { return m_videoMode; }
    bool IsRecording() const { return m_recording; }
    bool IsBusy() const { return m_busy; }
    QPixmap GrabbedImage() const;
    // The name the next photo or video would get (the orientation is read for it).
    QString BuildPhotoName();
    QString BuildVideoName();

    void OnLayoutLoaded() override;

signals:
    void OnAttachto(int kind, QString& path);

public slots:
    void SetOneShotMode();
    void OnSettingChanged(int kind);
    void OnContextMenuClicked();
    void OnContextMenuDestroyed();
    void OnMenuRecClicked();
    void OnRecStopClicked();
    void OnShotClicked();
    void OnDelete();
    void OnAttachto(int kind);
    void OnVideoStatusChanged(int status);
    void NewMediaCreated(const QString& path, int type);
    void onHWKeyDown(int key);
    void onFatalError(int code);
    void OnPopupShown(bool shown);
    void OnBackClicked();
    bool OnZoom(bool in);
    void OnSyncMsgReturn(int result);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CCameraOverlayClient* Camera() const;
    void Shoot(int variant);
    int OrientationDigit(bool video);
    void ShowPage();
    void EnableRecordButtons(bool enabled);
    void GrabAndHidePicture();
    void CarryOutAttach(int kind);
    // Lets go of the camera, the backlight and the flow's file signal, once.
    void Finish();

    CMediaAppsManager* m_apps;
    CCameraOverlayClient* m_camera = nullptr;
    int m_savedBacklightTimeout = 0;
    QString m_lastFile;
    bool m_videoMode;
    bool m_recording = false;
    bool m_busy = false;
    bool m_stopPending = false;
    bool m_deletePending = false;
    bool m_backPending = false;
    bool m_orientationReading = true;
    bool m_oneShotMode = false;
    int m_pendingAttachKind = 0;
    CameraShotThread m_shotThread;

    bool m_acquired = false;
    bool m_finished = false;
    bool m_showingError = false;
    std::optional<ShellWaitScreen::Token> m_waitScreen;
};
