// The flow of everything media: the media main screen, the camera, the picture and video
// browsers, video playback, the voice recorder and memo list, the photo pad, the details and
// settings screens, showing media on the map and attaching a file to a waypoint, geocache,
// track or route. Type "MediaFlow", one instance "MainMediaFlow", registered only on models
// with media.
//
// The flow owns a media apps manager and so hears every event of the media programs, on the
// client thread: there it only emits its signals (queued to the screens and to its own slots),
// posts to Photos, moves a new video to its tagged name and runs the media point query.
// Everything else runs on the interface thread.
#pragma once

#include "UIFlowMngr.h"
#include "cvnHostWindows.h"

#include <QPointer>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class CMediaAppsManager;
class CPopupStateTracker;
struct MediaAppRect;
class MediaCameraScreen;
class MediaDetailsScreen;
class MediaPhotoPadScreen;
class MediaPhotoViewScreen;
class MediaPlayVideoScreen;
class MediaScreen;
class MediaSettingsScreen;
class MediaVideoThumbScreen;
class MediaVoiceMemoDetailsScreen;
class MediaVoiceMemoListScreen;
class MediaVoiceMemoRecScreen;
class QModelIndex;

// What the flow asks of the user data and the settings. An empty member is the application's
// own: the user-data manager (the store's own calls where there is no manager), the current
// position and the settings items of the user-data objects.
struct MediaFlowServices {
    // Store kinds 1 picture, 2 sound, 4 video.
    std::function<void(const QString& path, uint32_t storeKind)> addMediaPoint;
    std::function<void(const QString& path, uint32_t storeKind)> writeMediaGpx;
    std::function<void(uint32_t kindMask)> deleteMediaPoints;
    std::function<void(const QString& path)> deleteMediaPointByPath;
    // The file's media point position in degrees; false without one.
    std::function<bool(const QString& path, double& latitude, double& longitude)> mediaPointPosition;
    // The stored media point of the file, 0 without one.
    std::function<unsigned(const QString& path)> mediaPointId;
    std::function<bool(double& latitude, double& longitude)> currentPosition;
    std::function<std::optional<int>(uint32_t id)> readIntSetting;
    std::function<bool(uint32_t id, int value)> writeIntSetting;
};

class MediaFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    static constexpr int kMessageTimeoutMs = 600000;
    // Copy data longer than this is not a path of the programs.
    static constexpr uint32_t kMaxCopyDataBytes = 520;
    // The shell screens the count allows at once.
    static constexpr int kMaxShellScreens = 3;
    // Current-settings item of the media points' visibility, the active profile, and the first
    // profile's copy of the visibility key.
    static constexpr uint32_t kShowMediaPointsSetting = 0x1B001115;
    static constexpr uint32_t kActiveProfileSetting = 0x1B00113C;
    static constexpr uint32_t kProfileShowMediaPoints = 0x1B000015;

    explicit MediaFlowMngr(QWidget* parent = nullptr);
    ~MediaFlowMngr() override;

    // Shows the main screen, made on first use.
    void Start() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The number of shell screens shown over the application (0 to kMaxShellScreens).
    static int IsMediaBusy();
    static void SetMediaBusyForTest(int count);
    // Tests replace the services; an empty set brings back the application's.
    static void SetServices(MediaFlowServices services);
    // 1 into the media points' visibility while media is shown on the map; the active
    // profile's own value back afterwards.
    static void SetViewOnMapFlag(bool on);

    // On the client thread (the apps manager's callbacks; user is the flow).
    static int32_t OnMediaEvent(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam, void* user);
    static int32_t OnMediaCopyData(uint32_t id, uint32_t size, const void* data, void* user);

    bool IsSelectMode() const { return m_selectMode; }
    const QStringList& SelectionList() const { return m_selection; }
    // Seconds of the last video recorded; -1 while unknown.
    int LastVideoSeconds() const { return m_lastVideoSeconds.load(); }
    bool CameraKeysRegistered() const { return m_keyF3.load() > 0 && m_keyF4.load() > 0 && m_keyApp4.load() > 0; }
    CMediaAppsManager* Apps() const { return m_apps.get(); }
    MediaScreen* MainScreen() const { return m_mainScreen; }
    MediaCameraScreen* CameraScreen() const { return m_cameraScreen; }
    MediaVoiceMemoListScreen* MemoListScreen() const { return m_memoListScreen; }
    MediaVoiceMemoRecScreen* RecorderScreen() const { return m_recScreen; }
    MediaSettingsScreen* SettingsScreen() const { return m_settingsScreen; }
    MediaPhotoViewScreen* PhotoViewScreen() const { return m_photoViewScreen; }
    MediaVideoThumbScreen* VideoThumbScreen() const { return m_videoThumbScreen; }
    MediaPlayVideoScreen* PlayVideoScreen() const { return m_playVideoScreen; }

signals:
    void onMediaSelected(QStringList& files, int kind);
    void switchSingleImageUi(bool single);
    void setImageFullScr(bool on);
    void setVideoFullScr(bool on);
    void updateFileNum(int count);
    void toStartPlayVideoUi(QString path);
    void onPlaynStop(int state);
    void updatePlayingPosition(int positionMs);
    void cameraBackClick();
    void onSettingChanged(int kind);
    void cameraVideoStatus(int status);
    void NewMediaCreated(QString path, int kind);
    void onHWKeyDown(int key);
    void cameraFatalError(int code);
    void OnPopupShown(bool shown);
    void OnErrorEvent(int code);
    void OnSuspend();
    void OnBatteryLowPopup();

public slots:
    void OnEnterSelectMode(QStringList& files);
    void CloseMediaMainMenu();
    void PopupServerErrorMsg(int code);
    void OnInsertSDCard(QString root);
    void OnRemoveSDCard(QString root);
    void OnAttachtoProc(int target, QString& path);
    void OnUpdateBackground();
    void OnMediaDeleteAll(int kind);
    void OnMediaBackClicked();
    void OnMediaMenuSettings();
    void OnMediaVideoThumbClicked();
    void OnMediaVideoThumbBackClicked();
    void OnMediaVideoThumbSettings();
    void OnMediaPlayVideoClicked();
    void OnMediaPlayVideoBackClicked();
    void OnMediaVideoSettings();
    void OnMediaPhotoViewClicked();
    void OnMediaPhotoSettings();
    void OnMediaPhotoViewBackClicked();
    void PlayVideoFile(QString path);
    void PlayVideoFile(QString path, bool resume);
    void PlayAudioFile(QString path);
    void OnMediaVoiceMemoRecClicked();
    void OnMediaVoiceMemoRecBackClicked();
    void OnMediaVoiceMemoBrowse();
    void OnMediaVoiceMemoRecSettings();
    void OnMediaVoiceMemoListClicked();
    void OnMediaVoiceMemoListBackClicked();
    void OnMediaVoiceMemoListRecAudio();
    void OnMediaVoiceMemoListSettings();
    void OnMediaVoiceMemoListItemClicked(const QModelIndex& index);
    void OnMediaVoiceMemoDetailsClicked(QString& path);
    void OnMediaVoiceMemoDetailsBackClicked();
    void OnMediaVoiceMemoDetailsRecAudio();
    void OnQuitMediaSettingsScr();
    void OnMediaDetailsClicked(int source);
    void OnMediaDetailsBackClicked();
    void OnCameraTakePhoto();
    void OnCameraRecordVideo();
    void OnCameraBackClicked();
    void OnMediaCameraSettings(int kind);
    void ShowPhotoPad(QString path);
    void OnPhotoPadSettings();
    void NewMediaHandler(QString path, int kind);
    void OnMediaListViewOnMap();
    void OnMediaViewOnMap();
    void OnMapCanceled();
    void OnZoom(bool in);

public:
    Q_INVOKABLE void ShowVideos();
    Q_INVOKABLE void ShowPhotos();
    Q_INVOKABLE void ShowRecordings();
    Q_INVOKABLE void RunVideoCamera();
    Q_INVOKABLE void RunPhotoCamera();
    Q_INVOKABLE void RunVoiceRecorder();
    Q_INVOKABLE void RunTakeOnePhoto();
    Q_INVOKABLE void OnExternalPopupShown(bool shown, int kind);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowVideoThumbs();
    // The photo view or video thumbnails shown over the camera or main screen.
    void ShowBrowserScreen(QWidget* screen);
    MediaAppRect ProgramRect() const;
    void ShowVoiceMemoList();
    void ShowCamera(int mode);
    void ShowSettings(int kind, QWidget* returnTo);
    // The back event and the flow closed: the way out when no screen is left to show.
    void BackAndClose();
    QWidget* NewestChildWidget() const;
    // Shows the first screen of the list that exists; false when none does.
    static bool ShowFirst(std::initializer_list<QWidget*> screens);
    void ShowMediaOnMap(double west, double north, double east, double south, unsigned mediaPoint);
    void HandleEvent(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam);
    void HandleCopyData(uint32_t id, uint32_t size, const void* data);
    void RegisterCameraKeys();
    void ForgetCameraKeys();

    QStringList m_selection;
    std::unique_ptr<CMediaAppsManager> m_apps;
    QPointer<MediaScreen> m_mainScreen;
    QPointer<MediaVideoThumbScreen> m_videoThumbScreen;
    QPointer<MediaPlayVideoScreen> m_playVideoScreen;
    QPointer<MediaPhotoViewScreen> m_photoViewScreen;
    QPointer<MediaVoiceMemoRecScreen> m_recScreen;
    QPointer<MediaVoiceMemoListScreen> m_memoListScreen;
    QPointer<MediaVoiceMemoDetailsScreen> m_memoDetailsScreen;
    QPointer<MediaDetailsScreen> m_detailsScreen;
    QPointer<MediaPhotoPadScreen> m_photoPadScreen;
    QPointer<MediaSettingsScreen> m_settingsScreen;
    QPointer<QWidget> m_settingsReturn;
    QPointer<MediaCameraScreen> m_cameraScreen;
    bool m_selectMode = false;
    bool m_closing = false;
    int m_programRect[4] = {0, 22, 240, 356};
    // Read on the client thread.
    std::atomic<uint32_t> m_keyF3 {0};
    std::atomic<uint32_t> m_keyF4 {0};
    std::atomic<uint32_t> m_keyApp4 {0};
    std::atomic<bool> m_photoViewExists {false};
    std::atomic<int> m_lastVideoSeconds {-1};
    // The tick count of the recording start; -1 when no start was seen.
    std::atomic<int64_t> m_recordStart {-1};
    std::unique_ptr<CPopupStateTracker> m_popupTracker;
};

UIFlowMngr* CreateMediaFlow();
// The factory of the flow type "MediaFlow". Installs the flow's count of shell screens as the
// application's media pop-up notice, so that the count is kept before the flow first exists.
FlowFactory MediaFlowFactory();

// The flow "MainMediaFlow" (made without starting it when there is none) with the slot invoked
// and shown; null while a shell screen is shown or when the slot does not exist.
UIFlowMngr* InvokeMainMediaFlow(const char* slot, QGenericArgument argument = QGenericArgument());
// One shell screen more (shown) or less; the count goes back to 0 when it leaves 0..3. The
// flow, when it exists, hears of it through OnExternalPopupShown.
void NotifyMediaFlowExternalPopup(bool shown, int kind);
