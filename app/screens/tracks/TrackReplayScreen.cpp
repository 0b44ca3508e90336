#include "TrackReplayScreen.h"

#include "CMediaAppsManager.h"
#include "CPlayTrackProvider.h"
#include "ContextMenuItem.h"
#include "CvnPopup.h"
#include "CvnProgressBar.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "IMapViewProvider.h"
#include "MediaFileNames.h"
#include "MediaKinds.h"
#include "MediaSettingsImp.h"
#include "MediaProgramClients.h"
#include "ProductConfig.h"
#include "ShellManager.h"
#include "TescaContextMenu.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "UiClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QMutexLocker>
#include <QPixmap>
#include <QTime>

namespace {

constexpr int kMenuModelKind = 1;
constexpr unsigned kWarningFlags = 0x1000;
constexpr int kWarningMs = 2000;
constexpr int kHideMediaWidth = 120;
constexpr int kPlayerEvent = 1564;
constexpr int kPlaybackEvent = 0x1000000;
constexpr int kPlaybackEnded = 3;
constexpr int kPositionEvent = 0x1000002;
constexpr int kVideoTapEvent = 1;
constexpr int kPadEvent = 2330;
constexpr int kPlayerPlaying = 1;
constexpr int kPlayerPaused = 2;
constexpr int32_t kFailed = static_cast<int32_t>(0x80004005);
constexpr int kMemoUse = 1;
constexpr int kVideoMode = 0;
constexpr int kAudioMode = 1;
constexpr int kWindowBottom = 215;
constexpr int kLandscapeBottom = 145;

const char kPlayIcon[] = ":/Icons/i_MenuIcon_ResumeTrip.mif";
const char kPauseIcon[] = ":Icons/i_MenuIcon_ActiveSuspend.mif";
const char kCheckIcon[] = ":/Icons/i_MenuIcon_Checkmark.mif";
const char kUncheckIcon[] = ":/Icons/i_MenuIcon_Cancel.mif";

QString SpeedText(int factor) { return QStringLiteral("%1x").arg(factor); }

}  // namespace

// ---- MediaThread ----

MediaThread::MediaThread(QObject* parent) : QThread(parent)
{
    setStackSize(kHostStackBytes);
    m_photoTimer = GetUiClock().CreateTimer([this] {
        m_photoTimer->Stop();
        PlayStopped();
    });
    // Emitted by the worker, run here: the timer belongs to the user-interface thread.
    connect(this, &MediaThread::starttimer, this, &MediaThread::StartPhotoTimer);
}

MediaThread::~MediaThread()
{
    m_photoTimer.reset();
    Stop();
    wait();
}

bool MediaThread::Begin(const QStringList& files)
{
    if (isRunning()) {
        Stop();
        wait();
    }
    {
        QMutexLocker lock(&m_mutex);
        m_files = files;
        m_stop = false;
        m_fileDone = false;
    }
    start();
    return isRunning() || isFinished();
}

void MediaThread::Stop()
{
    QMutexLocker lock(&m_mutex);
    m_stop = true;
    m_wake.wakeAll();
}

bool MediaThread::StopRequested()
{
    QMutexLocker lock(&m_mutex);
    return m_stop;
}

bool MediaThread::PhotoTimerActive() const { return m_photoTimer != nullptr && m_photoTimer->IsActive(); }

void MediaThread::PlayStopped()
{
    QMutexLocker lock(&m_mutex);
    m_fileDone = true;
    m_wake.wakeAll();
}

void MediaThread::StartPhotoTimer(bool start)
{
    if (m_photoTimer == nullptr)
        return;
    if (start)
        m_photoTimer->Start(kPhotoMs);
    else
        m_photoTimer->Stop();
}

void MediaThread::run()
{
    QStringList files;
    {
        QMutexLocker lock(&m_mutex);
        files = m_files;
    }
    for (const QString& file : files) {
        if (file.isEmpty())
            continue;
        const QString path = EnsureLeadingBackslash(file);
        const int type = GetMediaTypeOfFile(path);
        {
            QMutexLocker lock(&m_mutex);
            if (m_stop)
                break;
            // Cleared before the file goes out: its end may come before the wait below.
            m_fileDone = false;
        }
        emit LoadSingleMedia(path);
        if (type == kMediaPicture)
            emit starttimer(true);
        QMutexLocker lock(&m_mutex);
        while (!m_fileDone && !m_stop)
            m_wake.wait(&m_mutex);
    }
    if (!StopRequested())
        emit PlayMediaEnded();
    emit starttimer(false);
}

// ---- PlayTrackScreen ----

// On the whole application, apart from the screen's own filter on its map control (which
// would otherwise see that control's keys twice).
class PlayTrackScreen::PopupWatcher : public QObject {
public:
    explicit PopupWatcher(PlayTrackScreen* screen) : QObject(screen), m_screen(screen) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != nullptr && watched->inherits("CvnPopup"))
            m_screen->CountPopup(event->type());
        return false;
    }

private:
    PlayTrackScreen* m_screen;
};


PlayTrackScreen::PlayTrackScreen(QWidget* parent, QObject* flow)
    : MapBaseScreen(flow, parent), m_flow(flow), m_media(ProductConfig::HasMedia())
{
    LoadLayout();
    SetWidgetText(this, QStringLiteral("txtPlaySpeedValue"), SpeedText(1));
    SetWidgetVisible(this, QStringLiteral("btnPlay"), false);
    SetWidgetVisible(this, QStringLiteral("btnPause"), true);
    if (QWidget* hide = findChild<QWidget*>(QStringLiteral("btnHideMedia"))) {
        hide->setVisible(false);
        hide->resize(kHideMediaWidth, hide->height());
    }
    QueryProviders(flow);

    if (flow != nullptr)
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SIGNAL(MapCanceled()));
    ConnectClicked(this, QStringLiteral("btnPlay"), this, SLOT(OnPlayClicked()));
    ConnectClicked(this, QStringLiteral("btnPause"), this, SLOT(OnPauseClicked()));
    ConnectClicked(this, QStringLiteral("btnPrevMediaPoint"), this, SLOT(OnPrevMediaPointClicked()));
    ConnectClicked(this, QStringLiteral("btnNextMediaPoint"), this, SLOT(OnNextMediaPointClicked()));
    ConnectClicked(this, QStringLiteral("btnHideMedia"), this, SLOT(OnHideMediaClicked()));
    ConnectClicked(this, QStringLiteral("btnPlaySpeed"), this, SLOT(OnPlaySpeedClicked()));

    if (flow != nullptr)
        QMetaObject::invokeMethod(flow, "QueryInterface", Qt::DirectConnection,
                                  Q_ARG(IPlayTrackManager**, &m_manager));
    if (m_manager != nullptr) {
        m_manager->SetSpeedFactor(1.0);
        m_manager->ConnectPlayTrackMedia(this, SLOT(OnStartPlayMedia(QStringList&)));
        // The end of the track leaves the replay as back does.
        if (flow != nullptr)
            m_manager->ConnectEndOfTrack(flow, SIGNAL(MapCanceled()));
        UpdateMediaPointButtons();
    }

    if (m_media) {
        InitMediaClients();
        // The programs' callback runs on the client's thread: its events reach the screen queued.
        connect(this, &PlayTrackScreen::sigServerEventNotify, this, &PlayTrackScreen::OnServerEventNotify,
                Qt::QueuedConnection);
        connect(&m_thread, &MediaThread::LoadSingleMedia, this, &PlayTrackScreen::loadMedia);
        connect(this, &PlayTrackScreen::OnPlayStopped, &m_thread, &MediaThread::PlayStopped, Qt::UniqueConnection);
        connect(&m_thread, &MediaThread::PlayMediaEnded, this, &PlayTrackScreen::OnStopPlayMedia);
        m_progressDisplay = MediaSettingsImp().GetMemoDisplay();
        if (auto* memo = findChild<CvnTextBox*>(QStringLiteral("playMemo"))) {
            memo->setVisible(false);
            memo->setIsClickable(true);
            connect(memo, SIGNAL(clicked()), this, SLOT(OnMemoFullScr()));
        }
        m_currentMedia.clear();
        m_popups = new PopupWatcher(this);
        qApp->installEventFilter(m_popups);
        connect(this, &PlayTrackScreen::sigPopupShown, this, &PlayTrackScreen::OnPopupShown);
        connect(ShellManager::singleton_t::Instance(), &ShellManager::SigPrepareForSuspend, this,
                &PlayTrackScreen::OnSuspend, Qt::UniqueConnection);
    }

    if (ProductConfig::GetModelKind() == kMenuModelKind) {
        for (const char* name : {"playMemo", "btnPlaySpeed", "ZoomIn", "ZoomOut", "iconPause"})
            SetWidgetVisible(this, QLatin1String(name), false);
        SetWidgetText(this, QStringLiteral("txtPlaySpeedValue_2"), SpeedText(1));
        ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenu()));
    }
}

PlayTrackScreen::~PlayTrackScreen()
{
    if (m_media) {
        if (m_popups != nullptr)
            qApp->removeEventFilter(m_popups);
        // The callback first: no program event may reach a screen on its way out.
        if (m_apps != nullptr)
            m_apps->SetListener(nullptr, nullptr, nullptr);
        if (m_apps != nullptr)
            ShowMediaWindow(0, false);
        m_thread.Stop();
        if (m_apps != nullptr) {
            if (PlayerRunning())
                m_player->Stop();
            m_apps->ReleasePlayer();
            m_apps->ReleasePhotoPad();
            m_apps.reset();
        }
        m_clientsReady = false;
    }
    // The thread member then joins its worker.
}

void PlayTrackScreen::InitMediaClients()
{
    m_clientsReady = false;
    m_firstShow = true;
    if (m_apps == nullptr)
        m_apps = std::make_unique<CMediaAppsManager>();
    m_pad = CMediaAppsManager::PhotoPad();
    m_player = CMediaAppsManager::Player();
    m_apps->AcquirePhotoPad(0, 0, m_rect);
    m_apps->AcquirePlayer(kMemoUse, 0, m_rect);
    ShowMediaWindow(0, false);
    m_apps->SetListener(&PlayTrackScreen::OnProgramEvent, nullptr, this);
    m_clientsReady = true;
}

int32_t PlayTrackScreen::OnProgramEvent(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam, void* user)
{
    if (user == nullptr)
        return kFailed;
    // The client thread: only the queued signal crosses to the screen.
    emit static_cast<PlayTrackScreen*>(user)->sigServerEventNotify(static_cast<int>(message), static_cast<int>(wParam),
                                                                   static_cast<int>(lParam));
    return 0;
}

bool PlayTrackScreen::PlayerRunning() const { return m_player != nullptr && m_player->IsRunning(); }

void PlayTrackScreen::StopPlaying()
{
    if ((m_mediaMode == 1 || m_mediaMode == 2) && m_player != nullptr)
        m_player->Stop();
    EndVideoWindow();
}

void PlayTrackScreen::EndVideoWindow()
{
    if (!m_videoWindow)
        return;
    m_videoWindow = false;
    if (m_manager != nullptr)
        m_manager->VideoWindowHidden();
}

void PlayTrackScreen::OnSuspend()
{
    if (m_clientsReady && (m_mediaMode == 1 || m_mediaMode == 2) && m_player != nullptr)
        m_player->Pause();
}

void PlayTrackScreen::SetMessageCallForTest(MessageCall call) { m_message = std::move(call); }

void PlayTrackScreen::Warn(const QString& text)
{
    const QString title = tr("Warning");
    if (m_message)
        m_message(text, title, kWarningFlags, kWarningMs);
    else
        ShowMessageBox(this, text, title, kWarningFlags, kWarningMs);
}

void PlayTrackScreen::ShowMediaWindow(int type, bool show)
{
    if (!m_media || m_apps == nullptr)
        return;
    if (m_firstShow) {
        m_lastMediaType = 0;
        m_firstShow = false;
        m_mediaMode = 0;
    }
    const int last = m_lastMediaType;
    const int wanted = type == 0 && show ? last : type;
    if (m_clientsReady && m_player != nullptr) {
        if ((type == kMediaPicture || last == kMediaPicture) && m_pad != nullptr)
            m_pad->SetVisible(wanted == kMediaPicture);
        if (type == kMediaVideo || last == kMediaVideo)
            m_player->SetVisible(wanted == kMediaVideo);
    }
    if (type == kMediaSound || last == kMediaSound)
        SetWidgetVisible(this, QStringLiteral("playMemo"), wanted == kMediaSound);
    if (type != 0)
        m_lastMediaType = type;
}

void PlayTrackScreen::UpdateMediaPointButtons()
{
    if (!m_media || m_manager == nullptr)
        return;
    SetWidgetVisible(this, QStringLiteral("btnNextMediaPoint"), m_manager->HasNextMediaPoint());
    SetWidgetVisible(this, QStringLiteral("btnPrevMediaPoint"), m_manager->HasPrevMediaPoint());
}

void PlayTrackScreen::OnPauseClicked()
{
    if (QWidget* pause = findChild<QWidget*>(QStringLiteral("btnPause"))) {
        pause->setVisible(false);
        SetWidgetVisible(this, QStringLiteral("btnPlay"), true);
        if (m_manager != nullptr)
            m_manager->Pause();
    }
    SetWidgetVisible(this, QStringLiteral("iconPause"), true);
    SetWidgetVisible(this, QStringLiteral("iconSpeed"), false);
}

void PlayTrackScreen::OnPlayClicked()
{
    if (QWidget* play = findChild<QWidget*>(QStringLiteral("btnPlay"))) {
        play->setVisible(false);
        StopMedia();
        SetWidgetVisible(this, QStringLiteral("btnPause"), true);
        if (m_manager != nullptr)
            m_manager->Resume();
        UpdateMediaPointButtons();
    }
    SetWidgetVisible(this, QStringLiteral("iconPause"), false);
    SetWidgetVisible(this, QStringLiteral("iconSpeed"), true);
}

void PlayTrackScreen::StopMedia()
{
    if (!m_media)
        return;
    SetWidgetVisible(this, QStringLiteral("btnHideMedia"), false);
    m_thread.Stop();
    if (m_mediaMode != 0 && PlayerRunning())
        m_player->Stop();
    ShowMediaWindow(0, false);
    m_mediaMode = -1;
    EndVideoWindow();
}

void PlayTrackScreen::OnPrevMediaPointClicked()
{
    if (m_manager != nullptr)
        m_manager->PrevMediaPoint();
    OnPlayClicked();
}

void PlayTrackScreen::OnNextMediaPointClicked()
{
    if (m_manager != nullptr)
        m_manager->NextMediaPoint();
    OnPlayClicked();
}

void PlayTrackScreen::SetSpeedFactor(int factor)
{
    m_speedFactor = factor;
    SetWidgetText(this, QStringLiteral("txtPlaySpeedValue_2"), SpeedText(factor));
    if (m_manager != nullptr)
        m_manager->SetSpeedFactor(static_cast<double>(factor));
}

void PlayTrackScreen::OnPlaySpeedClicked()
{
    if (findChild<CvnTextBox*>(QStringLiteral("txtPlaySpeedValue")) != nullptr) {
        switch (m_speedFactor) {
        case 1: m_speedFactor = 2; break;
        case 2: m_speedFactor = 5; break;
        case 5: m_speedFactor = 10; break;
        default: m_speedFactor = 1; break;
        }
        SetWidgetText(this, QStringLiteral("txtPlaySpeedValue"), SpeedText(m_speedFactor));
    }
    if (m_manager != nullptr)
        m_manager->SetSpeedFactor(static_cast<double>(m_speedFactor));
}

void PlayTrackScreen::TogglePlayPause(int, ContextMenuItem* item)
{
    if (m_paused)
        OnPlayClicked();
    else
        OnPauseClicked();
    m_paused = !m_paused;
    if (item == nullptr)
        return;
    if (m_paused)
        item->SetIconAndText(QPixmap(QString::fromLatin1(kPlayIcon)), tr("Play"));
    else
        item->SetIconAndText(QPixmap(QString::fromLatin1(kPauseIcon)), tr("Pause"));
}

void PlayTrackScreen::OnContextMenu()
{
    auto* menu = new TescaContextMenu(qobject_cast<QWidget*>(m_flow) != nullptr ? qobject_cast<QWidget*>(m_flow)
                                                                                : this);
    if (m_paused)
        menu->AddItem(QPixmap(QString::fromLatin1(kPlayIcon)), tr("Play"), this,
                      "1TogglePlayPause(int,ContextMenuItem*)", 0);
    else
        menu->AddItem(QPixmap(QString::fromLatin1(kPauseIcon)), tr("Pause"), this,
                      "1TogglePlayPause(int,ContextMenuItem*)", 0);
    struct Speed {
        int factor;
        const char* slot;
    };
    static const Speed kSpeeds[] = {
        {1, "1OnSpeedOne()"}, {2, "1OnSpeedTwo()"}, {5, "1OnSpeedFive()"}, {10, "1OnSpeedTen()"}};
    for (const Speed& speed : kSpeeds) {
        const char* icon = speed.factor == m_speedFactor ? kCheckIcon : kUncheckIcon;
        menu->AddItem(QPixmap(QString::fromLatin1(icon)), SpeedText(speed.factor), this, speed.slot, speed.factor);
    }
    menu->UpdateGeometry();
    menu->Show();
}

void PlayTrackScreen::OnStartPlayMedia(QStringList& files)
{
    if (!m_media)
        return;
    SetWidgetVisible(this, QStringLiteral("btnHideMedia"), true);
    OnPauseClicked();
    // Without a worker nobody would ever end the media point: the replay would stay paused.
    if (!m_thread.Begin(files))
        OnStopPlayMedia();
}

void PlayTrackScreen::OnStopPlayMedia()
{
    SetWidgetVisible(this, QStringLiteral("btnHideMedia"), false);
    ShowMediaWindow(0, false);
    // The window is gone: the manager must not go on believing a video plays over the map.
    EndVideoWindow();
    OnPlayClicked();
    m_mediaMode = -1;
}

void PlayTrackScreen::loadMedia(QString path)
{
    if (!m_media)
        return;
    m_landscape = false;
    if (path.isEmpty() || !FileExists(path)) {
        Warn(tr("This Video file is not available!"));
        if (PlayerRunning())
            m_player->Stop();
        // The next file; the worker cannot miss this even when it has not reached its wait.
        emit OnPlayStopped();
        return;
    }
    bool ok = true;
    switch (GetMediaTypeOfFile(path)) {
    case kMediaPicture:
        StopPlaying();
        if (m_pad != nullptr)
            m_pad->OpenFile(path);
        ShowMediaWindow(kMediaPicture, true);
        m_mediaMode = 0;
        break;
    case kMediaVideo: {
        StopPlaying();
        if (m_player != nullptr)
            m_player->SetMode(kVideoMode);
        const int rotation = m_apps != nullptr ? m_apps->SetPlayerRotation(path) : -1;
        m_landscape = rotation == 0 || rotation == 180;
        if (m_manager != nullptr) {
            m_videoWindow = true;
            m_manager->VideoWindowShown();
        }
        ShowMediaWindow(kMediaVideo, true);
        ok = m_player != nullptr && m_player->Play(path);
        ApplyVideoRect();
        m_mediaMode = 1;
        break;
    }
    case kMediaSound:
        ShowMediaWindow(kMediaSound, true);
        StopPlaying();
        m_mediaMode = 2;
        if (m_player != nullptr) {
            m_player->SetMode(kAudioMode);
            m_memoDuration = qMax(0, m_player->GetDuration(path));
        }
        if (auto* bar = findChild<CvnProgressBar*>(QStringLiteral("progressBar"))) {
            bar->reset();
            bar->setRange(0, m_memoDuration * 1000);
            connect(this, &PlayTrackScreen::onPositionChanged, bar, &CvnProgressBar::setValue, Qt::UniqueConnection);
        }
        connect(this, &PlayTrackScreen::onPositionChanged, this, &PlayTrackScreen::updateProgressLabel,
                Qt::UniqueConnection);
        ok = m_player != nullptr && m_player->Play(path);
        break;
    default: break;
    }
    m_currentMedia = path;
    if (!ok) {
        const QString name = MediaNameOfPath(path);
        Warn(tr("Sorry, cannot load or play ") + (name.isEmpty() ? tr("this media file!") : name));
    }
}

void PlayTrackScreen::OnServerEventNotify(int a, int b, int c)
{
    if (!m_media)
        return;
    if (a == kPadEvent) {
        if (isVisible())
            OpenFullScreen(kMediaPicture);
        return;
    }
    if (a != kPlayerEvent)
        return;
    if (b == kPlaybackEvent && c == kPlaybackEnded)
        emit OnPlayStopped();
    else if (b == kPositionEvent && m_mediaMode == 2)
        emit onPositionChanged(c);
    else if (b == kVideoTapEvent && isVisible())
        OpenFullScreen(kMediaVideo);
}

void PlayTrackScreen::OnMemoFullScr() { OpenFullScreen(kMediaSound); }

void PlayTrackScreen::OpenFullScreen(int kind)
{
    if (!m_media || m_currentMedia.isEmpty() || GetMediaTypeOfFile(m_currentMedia) != kind)
        return;
    UIFlowMngr* media = GetOrCreateFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow"), true);
    if (media == nullptr)
        return;
    const QString path = m_currentMedia;
    // While full screen the worker waits: only the return ends the file.
    if (kind == kMediaPicture)
        m_thread.StartPhotoTimer(false);
    else
        disconnect(this, &PlayTrackScreen::OnPlayStopped, &m_thread, &MediaThread::PlayStopped);
    if (kind == kMediaVideo)
        InvokeBySignature(media, "1PlayVideoFile(QString,bool)", Q_ARG(QString, path), Q_ARG(bool, true));
    else if (kind == kMediaPicture)
        InvokeBySignature(media, "1ShowPhotoPad(QString)", Q_ARG(QString, path));
    else
        InvokeBySignature(media, "1PlayAudioFile(QString)", Q_ARG(QString, path));
    if (m_flow != nullptr)
        QMetaObject::invokeMethod(m_flow, "hide", Qt::DirectConnection);
    QPointer<QObject> flow = m_flow;
    connect(media, &QObject::destroyed, this, [this, flow, kind] {
        if (flow != nullptr)
            QMetaObject::invokeMethod(flow, "show", Qt::DirectConnection);
        if (kind == kMediaVideo)
            BackFromVideoFullScr();
        else if (kind == kMediaPicture)
            BackFromPhotoFullScr();
        else
            BackFromMemoFullScr();
    });
    InvokeBySignature(media, "1CloseMediaMainMenu()");
}

void PlayTrackScreen::BackFromPhotoFullScr()
{
    // The pad back in the small window; the replay screen keeps its one use of the program.
    if (m_pad != nullptr) {
        m_pad->SetRect(m_rect);
        m_pad->SetFullView(false);
    }
    emit OnPlayStopped();
}

void PlayTrackScreen::ApplyVideoRect()
{
    if (m_player != nullptr)
        m_player->SetVideoRect(m_rect.left, m_rect.top, m_rect.right, m_landscape ? kLandscapeBottom : kWindowBottom);
}

void PlayTrackScreen::BackFromVideoFullScr()
{
    connect(this, &PlayTrackScreen::OnPlayStopped, &m_thread, &MediaThread::PlayStopped, Qt::UniqueConnection);
    if (!PlayerRunning())
        return;
    const int state = m_player->GetState();
    if (state == kPlayerPlaying) {
        m_player->Pause();
    } else if (state != kPlayerPaused) {
        emit OnPlayStopped();
        return;
    }
    ApplyVideoRect();
    m_player->Play(QString());
    m_player->SetVisible(true);
}

void PlayTrackScreen::BackFromMemoFullScr()
{
    connect(this, &PlayTrackScreen::OnPlayStopped, &m_thread, &MediaThread::PlayStopped, Qt::UniqueConnection);
    emit OnPlayStopped();
}

void PlayTrackScreen::updateProgressLabel(int ms)
{
    if (!m_media || ms == 0 || m_memoDuration <= 0)
        return;
    QString text;
    switch (m_progressDisplay) {
    case 0: text = QTime(0, 0).addMSecs(ms).toString(QStringLiteral("m:ss")); break;
    case 1: {
        const int left = qMax(0, m_memoDuration - ms / 1000);
        text = QStringLiteral("- ") + QTime(0, 0).addSecs(left).toString(QStringLiteral("m:ss"));
        break;
    }
    case 2: text = QStringLiteral("%1%").arg(ms / (m_memoDuration * 10)); break;
    default: return;
    }
    SetWidgetText(this, QStringLiteral("labelProgress"), text);
}

void PlayTrackScreen::OnPopupShown(bool shown)
{
    if (isVisible() && m_mediaMode != -1)
        ShowMediaWindow(0, shown ? false : true);
}

void PlayTrackScreen::CountPopup(QEvent::Type type)
{
    if (type == QEvent::Show) {
        if (++m_popupCount == 1)
            emit sigPopupShown(true);
    } else if (type == QEvent::Close) {
        if (--m_popupCount <= 0) {
            m_popupCount = 0;
            emit sigPopupShown(false);
        }
    }
}

void PlayTrackScreen::showEvent(QShowEvent* event)
{
    MapBaseScreen::showEvent(event);
    if (m_view != nullptr)
        if (QWidget* back = findChild<QWidget*>(QStringLiteral("btnBack")))
            m_view->ConnectEndPanMode(back, SIGNAL(clicked()));
    if (m_flow != nullptr) {
        disconnect(m_flow, SIGNAL(MapLongPress(QPoint)), m_flow, SLOT(OnPanScreenLongClick(QPoint)));
        connect(m_flow, SIGNAL(MapLongPress(QPoint)), m_flow, SLOT(OnPanScreenLongClick(QPoint)));
    }
}

void PlayTrackScreen::hideEvent(QHideEvent* event)
{
    MapBaseScreen::hideEvent(event);
    if (m_view != nullptr)
        if (QWidget* back = findChild<QWidget*>(QStringLiteral("btnBack")))
            m_view->DisconnectEndPanMode(back, SIGNAL(clicked()));
    if (m_flow != nullptr)
        disconnect(m_flow, SIGNAL(MapLongPress(QPoint)), m_flow, SLOT(OnPanScreenLongClick(QPoint)));
}

PlayTrackScreen* CreatePlayTrackScreen(QWidget* mapFlow) { return new PlayTrackScreen(mapFlow, mapFlow); }
