#include "MediaCameraScreen.h"

#include "CMediaAppsManager.h"
#include "CvnIcon.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "ISystemSettings.h"
#include "MediaFileNames.h"
#include "MediaPointQuery.h"
#include "Screenshots.h"
#include "SettingsAccessors.h"
#include "ShellManager.h"
#include "TescaContextMenu.h"
#include "UgdsManager.h"
#include "UgdsMediaPoints.h"
#include "UgdsTrackFormat.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QHideEvent>
#include <QMetaObject>
#include <QPointer>
#include <QShowEvent>
#include <QStackedWidget>

namespace {

constexpr unsigned kOkOnly = 2;
constexpr unsigned kYesNoQuestion = 8204;
constexpr unsigned short kWarningOk = 4098;
constexpr unsigned short kInformation = 0x4000;
constexpr unsigned kSavingWhileRecordingMs = 4000;
constexpr unsigned kSavingMs = 2000;
// The context menu's close and the recording's stop need a moment between them.
constexpr unsigned long kStopAfterMenuMs = 50;
constexpr int kBacklightAlwaysOn = 0;

constexpr MediaAppRect kPictureArea {0, 22, 240, 356};

MediaCameraServices g_services;

QPixmap Icon(const char* path) { return QPixmap(QString::fromLatin1(path)); }

QString CurrentPointName() { return g_services.currentPointName ? g_services.currentPointName() : CurrentMediaPointName(); }

int ReadOrientation() { return g_services.readOrientation ? g_services.readOrientation() : ReadOrientationSensor(); }

void RemoveMediaPoint(const QString& path)
{
    RemoveMediaPointOf(path, g_services.removeMediaPoint);
}

ShellManager& Shell() { return *ShellManager::singleton_t::Instance(); }

QString FatalErrorText(int code)
{
    switch (code) {
    case 1:
        return MediaCameraScreen::tr("Camera sensor not detected or initializing failed!");
    case 2:
        return MediaCameraScreen::tr("Not enough memory to run Camera! Please try again!");
    case 3:
        return MediaCameraScreen::tr("Video encoding error! Please try again!");
    case 2052:
        return MediaCameraScreen::tr("Storage is not enough! Please delete some files and try again!");
    default:
        return MediaCameraScreen::tr("Image or Video capture not available.  Please try again!");
    }
}

}  // namespace

// ---- The shot thread.

std::atomic<bool> CameraShotThread::s_shotInProgress {false};

CameraShotThread::CameraShotThread() : QThread(nullptr) { setStackSize(kStackBytes); }

void CameraShotThread::SetRequest(int variant, const QString& name)
{
    m_variant = variant;
    if (name.isEmpty())
        m_name.clear();
    else
        m_name = name;
}

bool CameraShotThread::BeginShot()
{
    bool expected = false;
    return s_shotInProgress.compare_exchange_strong(expected, true);
}

bool CameraShotThread::ShotInProgress() { return s_shotInProgress.load(); }

void CameraShotThread::EndShot() { s_shotInProgress.store(false); }

void CameraShotThread::run()
{
    int result = 0;
    const bool fromButton = m_variant == 1;
    if (m_camera != nullptr) {
        if (m_name.isEmpty())
            m_camera->Shoot(fromButton);
        else
            result = static_cast<int>(m_camera->ShootToFile(m_name, fromButton));
    }
    m_name.clear();
    m_variant = 0;
    emit onReturn(result);
    s_shotInProgress.store(false);
}

// ---- The screen.

void MediaCameraScreen::SetServices(MediaCameraServices services) { g_services = std::move(services); }

MediaCameraScreen::MediaCameraScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps, bool videoMode)
    : TescaBaseScreen(ownerFlow, parent, true), m_apps(apps), m_videoMode(videoMode)
{
    setObjectName(QStringLiteral("MediaCameraScreen"));
    GetSettingsRef();
    m_camera = CMediaAppsManager::Camera();
    m_shotThread.SetCamera(m_camera);
    connect(&m_shotThread, &CameraShotThread::onReturn, this, &MediaCameraScreen::OnSyncMsgReturn,
            Qt::QueuedConnection);
    if (ownerFlow != nullptr) {
        connect(ownerFlow, SIGNAL(onSettingChanged(int)), this, SLOT(OnSettingChanged(int)));
        connect(ownerFlow, SIGNAL(cameraVideoStatus(int)), this, SLOT(OnVideoStatusChanged(int)));
        connect(ownerFlow, SIGNAL(cameraFatalError(int)), this, SLOT(onFatalError(int)));
        connect(ownerFlow, SIGNAL(OnPopupShown(bool)), this, SLOT(OnPopupShown(bool)));
        connect(ownerFlow, SIGNAL(onHWKeyDown(int)), this, SLOT(onHWKeyDown(int)));
        connect(ownerFlow, SIGNAL(OnSuspend()), this, SLOT(OnBackClicked()));
        // The camera's files come to this screen while it exists.
        disconnect(ownerFlow, SIGNAL(NewMediaCreated(QString, int)), ownerFlow, SLOT(NewMediaHandler(QString, int)));
        connect(ownerFlow, SIGNAL(NewMediaCreated(QString, int)), this, SLOT(NewMediaCreated(QString, int)));
        connect(ownerFlow, SIGNAL(cameraBackClick()), ownerFlow, SLOT(OnCameraBackClicked()), Qt::UniqueConnection);
        connect(this, SIGNAL(OnAttachto(int, QString&)), ownerFlow, SLOT(OnAttachtoProc(int, QString&)));
    }
    if (m_apps != nullptr)
        m_acquired = m_apps->AcquireCamera(!m_videoMode, kPictureArea);
    if (!m_acquired) {
        // Without the program no shot would come back and Back would wait for ever: as a
        // camera that reported its sensor missing, say so and leave, once the flow has the
        // screen.
        QMetaObject::invokeMethod(this, "onFatalError", Qt::QueuedConnection, Q_ARG(int, 1));
    }
    if (ISystemSettings* system = GetSystemSettings())
        m_savedBacklightTimeout = system->GetBacklightTimer();
    Shell().SetBacklightTimeout(kBacklightAlwaysOn);
}

MediaCameraScreen::~MediaCameraScreen()
{
    m_shotThread.wait();
    // A menu of this screen's own goes now, while its close can still reach a whole screen.
    m_stopPending = false;
    for (TescaContextMenu* menu : findChildren<TescaContextMenu*>(Qt::FindDirectChildrenOnly))
        delete menu;
    Finish();
    ReleaseSettingsRef();
}

CCameraOverlayClient* MediaCameraScreen::Camera() const { return m_acquired ? m_camera : nullptr; }

QPixmap MediaCameraScreen::GrabbedImage() const
{
    const auto* icon = findChild<CvnIcon*>(QStringLiteral("iconGrabScr"));
    return icon != nullptr ? icon->image() : QPixmap();
}

void MediaCameraScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), this, SLOT(OnBackClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenuClicked()));
    ConnectClicked(this, QStringLiteral("btnShot"), this, SLOT(OnShotClicked()));
    ConnectClicked(this, QStringLiteral("btnRec"), this, SLOT(OnRecStopClicked()));
    ConnectClicked(this, QStringLiteral("btnStop"), this, SLOT(OnRecStopClicked()));
    ShowPage();
}

void MediaCameraScreen::ShowPage()
{
    auto* stack = findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    if (stack == nullptr)
        return;
    const char* name = !m_videoMode ? "pageShot" : m_recording ? "pageStop" : "pageRec";
    if (auto* page = stack->findChild<QWidget*>(QLatin1String(name)))
        stack->setCurrentWidget(page);
}

void MediaCameraScreen::EnableRecordButtons(bool enabled)
{
    for (const char* name : {"btnRec", "btnStop"})
        if (auto* button = findChild<QAbstractButton*>(QLatin1String(name)))
            button->setEnabled(enabled);
}

// ---- Names.

int MediaCameraScreen::OrientationDigit(bool video)
{
    if (!m_orientationReading)
        return 1;
    const int reading = ReadOrientation();
    if (reading < 0) {
        m_orientationReading = false;
        return 1;
    }
    if (video)
        return reading <= 4 ? reading : 1;
    return reading >= 1 && reading <= 4 ? reading : 1;
}

QString MediaCameraScreen::BuildPhotoName()
{
    const QString point = CurrentPointName();
    if (point.isEmpty())
        return {};
    return point + QString::number(OrientationDigit(false));
}

QString MediaCameraScreen::BuildVideoName()
{
    const QString point = CurrentPointName();
    if (point.isEmpty())
        return {};
    return QStringLiteral("_O") + QString::number(OrientationDigit(true)) + point;
}

// ---- Shots and recordings.

void MediaCameraScreen::OnShotClicked() { Shoot(1); }

void MediaCameraScreen::Shoot(int variant)
{
    const QString name = BuildPhotoName();
    // The flag is taken here, before the thread starts, so that a second press while the
    // first is being sent is dropped instead of racing it on the name.
    if (CameraShotThread::BeginShot()) {
        m_lastFile.clear();
        // The previous shot's thread may still be on its way out after giving the flag back.
        m_shotThread.wait();
        m_shotThread.SetRequest(variant, name);
        m_shotThread.start(QThread::InheritPriority);
        // Running, or done and the flag given back; otherwise the thread could not be made and
        // the flag would block every later shot.
        if (!m_shotThread.isRunning() && CameraShotThread::ShotInProgress()) {
            CameraShotThread::EndShot();
            onFatalError(2);
            return;
        }
    }
    m_busy = true;
}

void MediaCameraScreen::OnRecStopClicked()
{
    m_busy = false;
    CCameraOverlayClient* camera = Camera();
    int result = 0;
    if (m_recording) {
        if (camera != nullptr)
            camera->Record(false);
        m_busy = true;
        if (m_oneShotMode) {
            GrabAndHidePicture();
            if (!m_waitScreen)
                m_waitScreen = ShellWaitScreen::Show();
        }
    } else {
        const QString name = BuildVideoName();
        if (camera != nullptr) {
            if (name.isEmpty())
                camera->Record(true);
            else
                result = static_cast<int>(camera->RecordToFile(name));
        }
        m_lastFile.clear();
    }
    EnableRecordButtons(false);
    if (result != 0)
        onFatalError(result);
}

void MediaCameraScreen::OnVideoStatusChanged(int status)
{
    if (!m_videoMode)
        return;
    m_recording = status != 0;
    ShowPage();
    EnableRecordButtons(true);
}

void MediaCameraScreen::NewMediaCreated(const QString& path, int type)
{
    m_lastFile = path;
    if (m_videoMode && type == 1) {
        // The file of a recording means the recording is over, whether or not its status
        // came first.
        m_recording = false;
        if (m_pendingAttachKind != 0) {
            const int kind = m_pendingAttachKind;
            m_pendingAttachKind = 0;
            CarryOutAttach(kind);
        } else if (m_deletePending) {
            m_deletePending = false;
            OnDelete();
        }
    }
    if (m_oneShotMode) {
        if (m_videoMode)
            OnSyncMsgReturn(0);
        else
            GrabAndHidePicture();
    } else {
        InvokeBySignature(Owner(), "1NewMediaHandler(QString,int)", Q_ARG(QString, path), Q_ARG(int, type));
        if (m_backPending) {
            m_backPending = false;
            InvokeBySignature(Owner(), "1OnCameraBackClicked()");
        }
    }
    m_busy = false;
}

void MediaCameraScreen::OnSyncMsgReturn(int result)
{
    if (result != 0) {
        onFatalError(result);
        return;
    }
    if (!m_oneShotMode || m_lastFile.isEmpty())
        return;
    const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
    QObject* flow = Owner();
    InvokeBySignature(flow, "1CloseMediaMainMenu()");
    InvokeBySignature(flow, "1NewMediaHandler(QString,int)", Q_ARG(QString, m_lastFile),
                      Q_ARG(int, m_videoMode ? 1 : 0));
    InvokeBySignature(flow, "1OnCameraBackClicked()");
    ShellWaitScreen::Hide(wait);
}

void MediaCameraScreen::onHWKeyDown(int key)
{
    if (key == 1 && !m_videoMode) {
        if (CCameraOverlayClient* camera = Camera())
            camera->NotifyF3Key();
    } else if (key == 2) {
        if (m_videoMode)
            OnRecStopClicked();
        else
            Shoot(0);
    }
}

bool MediaCameraScreen::OnZoom(bool in)
{
    CCameraOverlayClient* camera = Camera();
    return camera != nullptr && camera->Zoom(in) != 0;
}

void MediaCameraScreen::SetOneShotMode() { m_oneShotMode = true; }

void MediaCameraScreen::OnSettingChanged(int kind)
{
    if (m_camera == nullptr)
        return;
    if (kind == 0)
        m_camera->WriteStillSettings();
    else if (kind == 1)
        m_camera->WriteVideoSettings();
}

// ---- The menu, attaching and deleting.

void MediaCameraScreen::OnContextMenuClicked()
{
    QObject* flow = Owner();
    auto* owner = qobject_cast<QWidget*>(flow);
    auto* menu = new TescaContextMenu(owner != nullptr ? owner : this);
    if (m_videoMode)
        menu->AddItem(Icon(":/Icons/i_MenuIcon_View_media_video.mif"), tr("View Videos"), flow,
                      "1OnMediaVideoThumbClicked()", 0);
    else
        menu->AddItem(Icon(":/Icons/i_MenuIcon_View_media_photo.mif"), tr("Photos"), flow,
                      "1OnMediaPhotoViewClicked()", 0);
    if (!m_lastFile.isEmpty() && !m_recording) {
        menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToWaypoint.mif"), tr("Attach to Waypoint"), this,
                      "1OnAttachto(int)", 1);
        menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToGeocache.mif"), tr("Attach to Geocache"), this,
                      "1OnAttachto(int)", 2);
        menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToTrack.mif"), tr("Attach to Track"), this, "1OnAttachto(int)",
                      3);
        menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToRoute.mif"), tr("Attach to Route"), this, "1OnAttachto(int)",
                      4);
        menu->AddItem(Icon(":Icons/i_MenuIcon_Delete.mif"), tr("Delete"), this, "1OnDelete()", 0);
    }
    menu->AddItem(Icon(":/Icons/i_MenuIcon_setting.mif"), tr("Settings"), flow, "1OnMediaCameraSettings(int)",
                  m_videoMode ? 1 : 0);
    menu->UpdateGeometry();
    connect(menu, &QObject::destroyed, this, &MediaCameraScreen::OnContextMenuDestroyed);
    connect(this, &QObject::destroyed, menu, &QWidget::close);
    menu->Show();
}

void MediaCameraScreen::OnContextMenuDestroyed()
{
    if (!m_videoMode || !m_stopPending)
        return;
    m_stopPending = false;
    QThread::msleep(kStopAfterMenuMs);
    OnRecStopClicked();
}

void MediaCameraScreen::OnMenuRecClicked() { m_stopPending = true; }

void MediaCameraScreen::OnAttachto(int kind)
{
    if (kind < 1 || kind > 4)
        return;
    if (m_recording) {
        // The recording's file is not there yet: it is attached when it arrives.
        m_stopPending = true;
        m_pendingAttachKind = kind;
        return;
    }
    CarryOutAttach(kind);
}

void MediaCameraScreen::CarryOutAttach(int kind)
{
    if (m_lastFile.isEmpty())
        return;
    QString path = m_lastFile;
    emit OnAttachto(kind, path);
}

void MediaCameraScreen::OnDelete()
{
    const QPointer<MediaCameraScreen> self(this);
    if (!ShowMessage(this, tr("Are you sure?"), kYesNoQuestion, kMessageTimeoutMs) || !self)
        return;
    if (m_videoMode && m_recording && m_camera != nullptr && m_camera->IsRunning()) {
        m_deletePending = true;
        m_stopPending = true;
        return;
    }
    if (m_lastFile.isEmpty() || !FileExists(m_lastFile))
        return;
    if (DeleteFileAt(m_lastFile)) {
        RemoveMediaPoint(m_lastFile);
        m_lastFile.clear();
        return;
    }
    ExecMessageBoxFlow(tr("Sorry, cannot delete this file!"), tr("Failed"), kWarningOk, QString(), 0);
}

// ---- Errors, leaving, pop-ups.

void MediaCameraScreen::onFatalError(int code)
{
    // One box at a time: a start failure and the program's own report may both come.
    if (m_showingError || m_finished)
        return;
    m_showingError = true;
    const QPointer<MediaCameraScreen> self(this);
    ShowMessage(this, FatalErrorText(code), kOkOnly, kMessageTimeoutMs);
    // The box runs its own loop: the flow may have closed the screen meanwhile.
    if (!self)
        return;
    m_showingError = false;
    InvokeBySignature(Owner(), "1OnCameraBackClicked()");
}

void MediaCameraScreen::OnBackClicked()
{
    if (m_acquired && (m_busy || m_recording)) {
        m_backPending = true;
        ExecMessageBoxFlow(tr("Encoding and saving file now! Please wait a second..."), tr("Info"), kInformation,
                           QString(), m_recording ? kSavingWhileRecordingMs : kSavingMs);
        if (m_recording)
            OnRecStopClicked();
        return;
    }
    InvokeBySignature(Owner(), "1OnCameraBackClicked()");
}

void MediaCameraScreen::GrabAndHidePicture()
{
    if (isVisible()) {
        const QPixmap grab = GrabWindow(this, kPictureArea.left, kPictureArea.top,
                                        kPictureArea.right - kPictureArea.left, kPictureArea.bottom - kPictureArea.top);
        if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconGrabScr")); icon != nullptr && !grab.isNull()) {
            icon->setImage(grab);
            icon->update();
        }
    }
    if (CCameraOverlayClient* camera = Camera())
        camera->SetVisible(false);
}

void MediaCameraScreen::OnPopupShown(bool shown)
{
    if (shown) {
        if (isVisible())
            GrabAndHidePicture();
    } else if (isVisible()) {
        if (CCameraOverlayClient* camera = Camera())
            camera->SetVisible(true);
    }
}

void MediaCameraScreen::showEvent(QShowEvent* event)
{
    if (CCameraOverlayClient* camera = Camera())
        camera->SetVisible(true);
    TescaBaseScreen::showEvent(event);
}

void MediaCameraScreen::hideEvent(QHideEvent* event)
{
    if (CCameraOverlayClient* camera = Camera())
        camera->SetVisible(false);
    TescaBaseScreen::hideEvent(event);
}

void MediaCameraScreen::closeEvent(QCloseEvent* event)
{
    Finish();
    TescaBaseScreen::closeEvent(event);
}

void MediaCameraScreen::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_apps != nullptr && m_acquired)
        m_apps->ReleaseCamera();
    m_acquired = false;
    Shell().SetBacklightTimeout(m_savedBacklightTimeout);
    if (QObject* flow = Owner()) {
        disconnect(flow, SIGNAL(NewMediaCreated(QString, int)), this, SLOT(NewMediaCreated(QString, int)));
        connect(flow, SIGNAL(NewMediaCreated(QString, int)), flow, SLOT(NewMediaHandler(QString, int)),
                Qt::UniqueConnection);
    }
    if (m_oneShotMode) {
        ShellWaitScreen::Hide(m_waitScreen.value_or(ShellWaitScreen::Show()));
        m_waitScreen.reset();
    }
}
