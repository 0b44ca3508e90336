#include "MediaFlowMngr.h"

#include "ApplicationLinks.h"
#include "CMediaAppsManager.h"
#include "CoordinateConversions.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "MediaCameraScreen.h"
#include "MediaDetailsScreen.h"
#include "MediaFileNames.h"
#include "MediaKinds.h"
#include "MediaPhotoPadScreen.h"
#include "MediaPhotoViewScreen.h"
#include "MediaPlayVideoScreen.h"
#include "MediaProgramClients.h"
#include "MediaScreen.h"
#include "MediaSettingsScreen.h"
#include "MediaVideoThumbScreen.h"
#include "MediaVoiceMemoDetailsScreen.h"
#include "MediaVoiceMemoListScreen.h"
#include "MediaVoiceMemoRecScreen.h"
#include "OneTouchLaunchers.h"
#include "PopupStateTracker.h"
#include "ScreenLinks.h"
#include "ShellManager.h"
#include "SystemManager.h"
#include "UIResourceManager.h"
#include "UdoFramework.h"
#include "UgdsApi.h"
#include "UgdsManager.h"
#include "UgdsMediaPoints.h"
#include "UiHelpers.h"
#include "cvnHost.h"
#include "cvnHostFile.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QModelIndex>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using cvnHost::LParam;
using cvnHost::WParam;
using UserDataObjects::UgdsManager;

// Events of the media programs the flow acts on.
constexpr uint32_t kEventSingleImage = 1539;
constexpr uint32_t kEventFullScreen = 1540;
constexpr uint32_t kEventOpenQuery = 1542;
constexpr uint32_t kEventCloseQuery = 1543;
constexpr uint32_t kEventNotAvailable = 1560;
constexpr uint32_t kEventFileCount = 1561;
constexpr uint32_t kEventPlayer = 1564;
constexpr uint32_t kEventCameraBack = 2028;
constexpr uint32_t kEventVideoStatus = 2044;
constexpr uint32_t kEventCameraError = 2048;
// Codes of the player's notification.
constexpr WParam kPlayerNext = 1868;
constexpr WParam kPlayerPrevious = 1869;
constexpr WParam kPlayerState = 0x1000000;
constexpr WParam kPlayerPosition = 0x1000002;
// Copy data.
constexpr uint32_t kCopyFileDeleted = 1529;
constexpr uint32_t kCopyPlayVideo = 1533;
constexpr uint32_t kCopyPlayVideoToo = 1574;
constexpr uint32_t kCopyNewPicture = 2045;
constexpr uint32_t kCopyNewVideo = 2046;

// The flow's media kinds.
constexpr int kKindPicture = 0;
constexpr int kKindVideo = 1;
constexpr int kKindMemo = 2;

constexpr unsigned short kWarningNoButtons = 0x1000;
constexpr unsigned int kErrorBoxTimeoutMs = 2000;
constexpr unsigned int kQuestionYesNo = 0x200C;
constexpr unsigned int kWarningCancel = 0x1002;
// The kinds of a shell screen: 2 covers the camera.
constexpr int kShellScreenOverCamera = 2;

// The MEDIA word's fields by kind: pictures, videos (with their save-to bit) and memos (the same).
constexpr int kPictureBits = 0x000000FF;
constexpr int kVideoBits = 0x0001FE00;
constexpr int kMemoBits = 0x01FE0000;

int g_shellScreens = 0;
MediaFlowServices g_services;

MediaFlowServices DefaultServices()
{
    MediaFlowServices s;
    s.addMediaPoint = [](const QString& path, uint32_t kind) {
        if (UgdsManager* manager = UgdsManager::Instance())
            manager->AddMediaPoint(path, kind);
    };
    s.writeMediaGpx = [](const QString& path, uint32_t kind) {
        if (UgdsManager* manager = UgdsManager::Instance())
            manager->WriteMediaGpx(path, kind);
    };
    s.deleteMediaPoints = [](uint32_t mask) {
        if (UgdsManager* manager = UgdsManager::Instance())
            manager->DeleteMediaPoints(mask);
    };
    s.deleteMediaPointByPath = [](const QString& path) {
        if (UgdsManager* manager = UgdsManager::Instance())
            manager->DeleteMediaPointByPath(path);
    };
    s.mediaPointPosition = [](const QString& path, double& latitude, double& longitude) {
        UgdsMediaTag tag;
        const UgdsManager* manager = UgdsManager::Instance();
        const std::u16string text = path.toStdU16String();
        const int found =
            manager != nullptr ? manager->GetMediaPointInfo(path, tag) : UgdsApi::MP_GetInfoByPath(text.c_str(), tag);
        if (found == 0)
            return false;
        const UgdsStorePoint_t raw {tag.lon, tag.lat};
        latitude = RawLatitudeToDegrees(raw);
        longitude = RawLongitudeToDegrees(raw);
        return true;
    };
    s.mediaPointId = [](const QString& path) -> unsigned {
        UgdsManager* manager = UgdsManager::Instance();
        UgdsApi* store = manager != nullptr ? manager->Store() : nullptr;
        if (store == nullptr)
            return 0;
        const std::u16string text = path.toStdU16String();
        return store->MP_GetByFile(text.c_str());
    };
    s.currentPosition = [](double& latitude, double& longitude) {
        UserDataObjects::UdoPosition position;
        const auto& read = UserDataObjects::Services().currentPosition;
        if (!read || !read(position))
            return false;
        latitude = position.latitude;
        longitude = position.longitude;
        return true;
    };
    s.readIntSetting = [](uint32_t id) -> std::optional<int> {
        const auto& read = UserDataObjects::Services().readIntSetting;
        return read ? read(id) : std::nullopt;
    };
    s.writeIntSetting = [](uint32_t id, int value) {
        const auto& write = UserDataObjects::Services().writeIntSetting;
        return write && write(id, value, false);
    };
    return s;
}

const MediaFlowServices& Services()
{
    static bool filled = false;
    if (!filled) {
        g_services = DefaultServices();
        filled = true;
    }
    return g_services;
}

// A text of at most size / 2 units, up to its first zero.
QString CopyDataText(const void* data, uint32_t size)
{
    std::vector<char16_t> units(size / 2);
    if (units.empty())
        return {};
    std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    const auto end = std::find(units.begin(), units.end(), u'\0');
    return QString::fromUtf16(units.data(), end - units.begin());
}

QString StripLeadingSeparator(QString path)
{
    if (path.startsWith(QLatin1Char('\\')) || path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

// The store kind of a flow kind: 1 video -> 4, 2 memo -> 2, else 1 picture.
uint32_t StoreKindOf(int kind)
{
    switch (kind) {
    case kKindVideo: return UgdsMediaType::kVideo;
    case kKindMemo: return UgdsMediaType::kSound;
    default: return UgdsMediaType::kPicture;
    }
}

// The application's count of shell screens, kept by the flow's module.
class MediaPopupNotice final : public IMediaPopupNotice {
public:
    void NotifyMediaFlowExternalPopup(bool shown, int value) override { ::NotifyMediaFlowExternalPopup(shown, value); }
};

}  // namespace

// ---- Module --------------------------------------------------------------------------

int MediaFlowMngr::IsMediaBusy() { return g_shellScreens; }

void MediaFlowMngr::SetMediaBusyForTest(int count) { g_shellScreens = count; }

void MediaFlowMngr::SetServices(MediaFlowServices services)
{
    const MediaFlowServices defaults = DefaultServices();
    Services();
    auto fill = [](auto& member, const auto& fallback) {
        if (!member)
            member = fallback;
    };
    fill(services.addMediaPoint, defaults.addMediaPoint);
    fill(services.writeMediaGpx, defaults.writeMediaGpx);
    fill(services.deleteMediaPoints, defaults.deleteMediaPoints);
    fill(services.deleteMediaPointByPath, defaults.deleteMediaPointByPath);
    fill(services.mediaPointPosition, defaults.mediaPointPosition);
    fill(services.mediaPointId, defaults.mediaPointId);
    fill(services.currentPosition, defaults.currentPosition);
    fill(services.readIntSetting, defaults.readIntSetting);
    fill(services.writeIntSetting, defaults.writeIntSetting);
    g_services = std::move(services);
}

void NotifyMediaFlowExternalPopup(bool shown, int kind)
{
    g_shellScreens += shown ? 1 : -1;
    if (g_shellScreens < 0 || g_shellScreens > MediaFlowMngr::kMaxShellScreens)
        g_shellScreens = 0;
    if (UIFlowMngr* flow = FindFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow")))
        InvokeBySignature(flow, "1OnExternalPopupShown(bool,int)", Q_ARG(bool, shown), Q_ARG(int, kind));
}

UIFlowMngr* InvokeMainMediaFlow(const char* slot, QGenericArgument argument)
{
    if (MediaFlowMngr::IsMediaBusy() != 0 || slot == nullptr)
        return nullptr;
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow"), false);
    if (flow == nullptr || !InvokeBySignature(flow, slot, argument))
        return nullptr;
    flow->show();
    return flow;
}

UIFlowMngr* CreateMediaFlow() { return new MediaFlowMngr; }

FlowFactory MediaFlowFactory()
{
    static MediaPopupNotice notice;
    SetMediaPopupNotice(&notice);
    return CreateMediaFlow;
}

void MediaFlowMngr::SetViewOnMapFlag(bool on)
{
    const MediaFlowServices& s = Services();
    if (on) {
        s.writeIntSetting(kShowMediaPointsSetting, 1);
        return;
    }
    const std::optional<int> profile = s.readIntSetting(kActiveProfileSetting);
    if (!profile || *profile < 0 || *profile > 0xF0)
        return;
    const uint32_t copy = kProfileShowMediaPoints | (static_cast<uint32_t>(*profile + 9) << 8);
    if (const std::optional<int> value = s.readIntSetting(copy))
        s.writeIntSetting(kShowMediaPointsSetting, *value);
}

// ---- Construction --------------------------------------------------------------------

MediaFlowMngr::MediaFlowMngr(QWidget* parent) : UIFlowMngr(parent)
{
    if (UIResourceManager* resources = UIResourceManager::Instance())
        connect(resources, SIGNAL(BackgroundLoaded()), this, SLOT(OnUpdateBackground()));
    connect(this, SIGNAL(toStartPlayVideoUi(QString)), this, SLOT(PlayVideoFile(QString)));
    connect(this, SIGNAL(NewMediaCreated(QString, int)), this, SLOT(NewMediaHandler(QString, int)));
    connect(this, SIGNAL(OnErrorEvent(int)), this, SLOT(PopupServerErrorMsg(int)));
    if (ShellManager* shell = ShellManager::singleton_t::Instance()) {
        disconnect(shell, SIGNAL(SigPrepareForSuspend()), this, SIGNAL(OnSuspend()));
        connect(shell, SIGNAL(SigPrepareForSuspend()), this, SIGNAL(OnSuspend()));
    }
    if (SystemManager::Exists()) {
        SystemManager* system = SystemManager::Instance();
        connect(system, SIGNAL(SigSdCardRemove(QString)), this, SLOT(OnRemoveSDCard(QString)));
        connect(system, SIGNAL(SigSdCardInsert(QString)), this, SLOT(OnInsertSDCard(QString)));
    }
    m_apps = std::make_unique<CMediaAppsManager>();
    m_apps->SetListener(&MediaFlowMngr::OnMediaEvent, &MediaFlowMngr::OnMediaCopyData, this);
    qApp->installEventFilter(this);
    m_popupTracker = std::make_unique<CPopupStateTracker>();
}

MediaFlowMngr::~MediaFlowMngr()
{
    qApp->removeEventFilter(this);
    // No callback reaches the flow from here on; the screens still use the programs while
    // they go, so they go before the manager.
    m_apps->SetListener(nullptr, nullptr, nullptr);
    SetViewOnMapFlag(false);
    for (QWidget* screen : std::initializer_list<QWidget*> {
             m_cameraScreen, m_detailsScreen, m_memoDetailsScreen, m_memoListScreen, m_recScreen, m_playVideoScreen,
             m_videoThumbScreen, m_photoViewScreen, m_photoPadScreen, m_settingsScreen, m_mainScreen})
        delete screen;
    m_apps.reset();
    m_popupTracker.reset();
}

void MediaFlowMngr::Start()
{
    if (m_mainScreen == nullptr)
        m_mainScreen = new MediaScreen(this, this);
    m_mainScreen->show();
}

bool MediaFlowMngr::eventFilter(QObject* watched, QEvent* event)
{
    const int state = CPopupStateTracker::EventCode(watched, event);
    if (state != 0 && m_popupTracker != nullptr && m_popupTracker->Update(watched, state))
        emit OnPopupShown(state == CPopupStateTracker::kShown);
    return UIFlowMngr::eventFilter(watched, event);
}

// ---- Events of the programs (client thread) -------------------------------------------

int32_t MediaFlowMngr::OnMediaEvent(uint32_t message, WParam wParam, LParam lParam, void* user)
{
    if (user != nullptr)
        static_cast<MediaFlowMngr*>(user)->HandleEvent(message, wParam, lParam);
    return 0;
}

int32_t MediaFlowMngr::OnMediaCopyData(uint32_t id, uint32_t size, const void* data, void* user)
{
    if (user != nullptr && data != nullptr)
        static_cast<MediaFlowMngr*>(user)->HandleCopyData(id, size, data);
    return 0;
}

void MediaFlowMngr::HandleEvent(uint32_t message, WParam wParam, LParam lParam)
{
    if (message >= cvnHost::kFirstRegisteredMessage) {
        const uint32_t f3 = m_keyF3.load();
        const uint32_t f4 = m_keyF4.load();
        const uint32_t app4 = m_keyApp4.load();
        if (f3 == 0 || f4 == 0 || app4 == 0)
            return;
        emit onHWKeyDown(message == f3 ? 1 : message == f4 ? 2 : message == app4 ? 3 : 0);
        return;
    }
    switch (message) {
    case kEventSingleImage:
        if (m_photoViewExists.load())
            emit switchSingleImageUi(wParam == 0);
        break;
    case kEventFullScreen:
        if (m_photoViewExists.load())
            emit setImageFullScr(wParam != 0);
        break;
    case kEventOpenQuery:
        if (!m_apps->OpenMediaQuery(static_cast<int>(wParam)))
            emit OnErrorEvent(1);
        break;
    case kEventCloseQuery: m_apps->CloseMediaQuery(); break;
    case kEventNotAvailable:
        if (wParam == 0)
            emit OnErrorEvent(0);
        break;
    case kEventFileCount: emit updateFileNum(static_cast<int>(wParam)); break;
    case kEventPlayer:
        if (wParam == kPlayerNext || wParam == kPlayerPrevious) {
            if (CPhotosClient* photos = CMediaAppsManager::Photos())
                photos->Step(wParam == kPlayerNext ? 1 : 2);
        } else if (wParam == kPlayerState) {
            emit onPlaynStop(static_cast<int>(lParam));
        } else if (wParam == kPlayerPosition) {
            emit updatePlayingPosition(static_cast<int>(lParam));
        }
        break;
    case kEventCameraBack: emit cameraBackClick(); break;
    case kEventVideoStatus:
        if (wParam == 1) {
            m_recordStart.store(cvnHost::TickCount());
            m_lastVideoSeconds.store(0);
        } else if (wParam == 0) {
            // A stop without a start gives no length: the tick count alone would be the uptime.
            const int64_t start = m_recordStart.exchange(-1);
            if (start >= 0) {
                const uint32_t elapsed = cvnHost::TickCount() - static_cast<uint32_t>(start);
                m_lastVideoSeconds.store(static_cast<int>(elapsed / 1000));
            } else {
                m_lastVideoSeconds.store(-1);
            }
        }
        emit cameraVideoStatus(static_cast<int>(wParam));
        break;
    case kEventCameraError: emit cameraFatalError(static_cast<int>(wParam)); break;
    default: break;
    }
}

void MediaFlowMngr::HandleCopyData(uint32_t id, uint32_t size, const void* data)
{
    if (id != kCopyFileDeleted && id != kCopyPlayVideo && id != kCopyPlayVideoToo && id != kCopyNewPicture &&
        id != kCopyNewVideo)
        return;
    if (size > kMaxCopyDataBytes)
        return;
    QString path = CopyDataText(data, size);
    switch (id) {
    case kCopyFileDeleted: Services().deleteMediaPointByPath(path); break;
    case kCopyPlayVideo:
    case kCopyPlayVideoToo: emit toStartPlayVideoUi(path); break;
    default: {
        if (id == kCopyNewVideo) {
            const QString tagged = InsertDurationTag(path, m_lastVideoSeconds.load());
            if (!tagged.isEmpty() && tagged != path) {
                const QString from = EnsureLeadingBackslash(path);
                const QString to = EnsureLeadingBackslash(tagged);
                if (cvnHost::MoveFile(from.toStdU16String(), to.toStdU16String()))
                    path = tagged;
            }
        }
        emit NewMediaCreated(StripLeadingSeparator(path), id == kCopyNewPicture ? kKindPicture : kKindVideo);
        break;
    }
    }
}

// ---- Slots ---------------------------------------------------------------------------

void MediaFlowMngr::OnEnterSelectMode(QStringList& files)
{
    m_selectMode = true;
    m_selection = files;
}

QWidget* MediaFlowMngr::NewestChildWidget() const
{
    const QObjectList& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if ((*it)->isWidgetType())
            return static_cast<QWidget*>(*it);
    return nullptr;
}

void MediaFlowMngr::CloseMediaMainMenu()
{
    if (m_mainScreen != nullptr && NewestChildWidget() == m_mainScreen) {
        BackAndClose();
        return;
    }
    if (m_mainScreen != nullptr) {
        m_mainScreen->close();
        m_mainScreen = nullptr;
    }
}

void MediaFlowMngr::PopupServerErrorMsg(int code)
{
    if (code == 0)
        ExecMessageBoxFlow(tr("File not available!"), kWarningNoButtons, kErrorBoxTimeoutMs);
    else if (code == 1)
        ExecMessageBoxFlow(tr("GPS is positioning! Media files will be sorted by date."), kWarningNoButtons,
                           kErrorBoxTimeoutMs);
}

void MediaFlowMngr::OnInsertSDCard(QString)
{
    if (m_playVideoScreen != nullptr && NewestChildWidget() == m_playVideoScreen)
        InvokeBySignature(m_playVideoScreen, "1OnBackClicked()");
    if (m_memoDetailsScreen != nullptr)
        OnMediaVoiceMemoDetailsBackClicked();
    CPhotosClient* photos = CMediaAppsManager::Photos();
    if (photos != nullptr && photos->IsRunning())
        photos->Refresh();
    if (m_memoListScreen != nullptr)
        InvokeBySignature(m_memoListScreen, "1OnReCountFile()");
}

void MediaFlowMngr::OnRemoveSDCard(QString root) { OnInsertSDCard(root); }

void MediaFlowMngr::OnAttachtoProc(int target, QString& path)
{
    if (path.isEmpty())
        return;
    UIFlowMngr* flow = nullptr;
    IWaypointAreaEntries* areas = GetWaypointAreaEntries();
    switch (target) {
    case 1: flow = WptFlowAttachMedia(path); break;
    case 2: flow = GcFlowAttachMedia(path); break;
    // The track and route lists live in the waypoint screens' library, which comes after this one.
    case 3: flow = areas != nullptr ? areas->TrackListFlowAttachMedia(path) : nullptr; break;
    case 4: flow = areas != nullptr ? areas->RouteListFlowAttachMedia(path) : nullptr; break;
    default: return;
    }
    if (flow == nullptr)
        return;
    connect(flow, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(show()), Qt::UniqueConnection);
    connect(flow, SIGNAL(BackEvent(UIFlowMngr*)), flow, SLOT(close()), Qt::UniqueConnection);
    flow->show();
    hide();
}

void MediaFlowMngr::OnUpdateBackground() { m_apps->OnBackgroundChanged(); }

void MediaFlowMngr::OnMediaDeleteAll(int kind)
{
    if (kind != kKindPicture && kind != kKindVideo)
        return;
    QPointer<MediaFlowMngr> self(this);
    if (!ShowMessageBox(this, tr("Delete All?"), tr("Delete"), kQuestionYesNo, kMessageTimeoutMs) || self == nullptr)
        return;
    CPhotosClient* photos = CMediaAppsManager::Photos();
    if (photos == nullptr || !photos->IsRunning())
        return;
    photos->DeleteAll();
    Services().deleteMediaPoints(kind == kKindPicture ? UgdsMediaType::kPicture : UgdsMediaType::kVideo);
}

void MediaFlowMngr::BackAndClose()
{
    // Closing runs the screens' back slots, whose fall-backs end here too: one back event.
    if (m_closing)
        return;
    SendBackEvent();
    close();
}

bool MediaFlowMngr::ShowFirst(std::initializer_list<QWidget*> screens)
{
    for (QWidget* screen : screens) {
        if (screen != nullptr) {
            screen->show();
            return true;
        }
    }
    return false;
}

void MediaFlowMngr::OnMediaBackClicked() { BackAndClose(); }

void MediaFlowMngr::OnMediaMenuSettings()
{
    if (m_mainScreen != nullptr)
        m_mainScreen->hide();
    ShowSettings(kKindPicture, m_mainScreen);
}

void MediaFlowMngr::OnMediaVideoThumbClicked() { ShowVideoThumbs(); }

void MediaFlowMngr::OnMediaVideoThumbBackClicked()
{
    if (m_playVideoScreen != nullptr) {
        m_playVideoScreen->close();
        m_playVideoScreen = nullptr;
    }
    if (m_videoThumbScreen != nullptr) {
        m_videoThumbScreen->close();
        m_videoThumbScreen = nullptr;
        m_apps->ReleasePhotos();
    }
    if (!ShowFirst({m_cameraScreen, m_mainScreen}))
        BackAndClose();
}

void MediaFlowMngr::OnMediaVideoThumbSettings() { ShowSettings(kKindVideo, m_videoThumbScreen); }

void MediaFlowMngr::OnMediaPlayVideoClicked()
{
    if (m_playVideoScreen == nullptr)
        m_playVideoScreen = new MediaPlayVideoScreen(this, this, m_apps.get(), m_selectMode);
    m_playVideoScreen->show();
    if (m_mainScreen != nullptr)
        m_mainScreen->hide();
    if (m_videoThumbScreen != nullptr)
        m_videoThumbScreen->hide();
}

void MediaFlowMngr::OnMediaPlayVideoBackClicked()
{
    if (m_playVideoScreen != nullptr)
        m_playVideoScreen->hide();
    if (!ShowFirst({m_videoThumbScreen, m_mainScreen}))
        BackAndClose();
}

void MediaFlowMngr::OnMediaVideoSettings() { ShowSettings(kKindVideo, m_playVideoScreen); }

void MediaFlowMngr::OnMediaPhotoViewClicked() { ShowPhotos(); }

void MediaFlowMngr::OnMediaPhotoSettings() { ShowSettings(kKindPicture, m_photoViewScreen); }

void MediaFlowMngr::OnMediaPhotoViewBackClicked()
{
    if (m_photoViewScreen != nullptr) {
        m_photoViewScreen->close();
        m_photoViewScreen = nullptr;
        m_photoViewExists.store(false);
    }
    m_apps->ReleasePhotos();
    if (!ShowFirst({m_cameraScreen, m_mainScreen}))
        BackAndClose();
}

void MediaFlowMngr::PlayVideoFile(QString path) { PlayVideoFile(path, false); }

void MediaFlowMngr::PlayVideoFile(QString path, bool resume)
{
    if (path.isEmpty())
        return;
    OnMediaPlayVideoClicked();
    if (m_playVideoScreen != nullptr)
        m_playVideoScreen->PlayVideoFile(path, resume);
}

void MediaFlowMngr::PlayAudioFile(QString path)
{
    if (!path.isEmpty())
        OnMediaVoiceMemoDetailsClicked(path);
}

void MediaFlowMngr::OnMediaVoiceMemoRecClicked()
{
    if (m_recScreen == nullptr) {
        m_recScreen = new MediaVoiceMemoRecScreen(this, this, m_apps.get(), m_selectMode);
        if (m_selectMode) {
            connect(this, SIGNAL(NewMediaCreated(QString, int)), this, SLOT(SendBackEvent()), Qt::UniqueConnection);
            connect(this, SIGNAL(NewMediaCreated(QString, int)), this, SLOT(close()), Qt::UniqueConnection);
        }
    }
    m_recScreen->show();
    if (m_mainScreen != nullptr)
        m_mainScreen->hide();
}

void MediaFlowMngr::OnMediaVoiceMemoRecBackClicked()
{
    if (m_recScreen != nullptr) {
        m_recScreen->close();
        m_recScreen = nullptr;
    }
    if (m_memoListScreen != nullptr) {
        m_memoListScreen->show();
        InvokeBySignature(m_memoListScreen, "1OnReCountFile()");
    } else if (!ShowFirst({m_mainScreen})) {
        BackAndClose();
    }
}

void MediaFlowMngr::OnMediaVoiceMemoBrowse()
{
    if (m_memoListScreen == nullptr) {
        ShowVoiceMemoList();
        return;
    }
    if (m_recScreen != nullptr)
        m_recScreen->hide();
    m_memoListScreen->show();
    InvokeBySignature(m_memoListScreen, "1OnReCountFile()");
}

void MediaFlowMngr::OnMediaVoiceMemoRecSettings() { ShowSettings(kKindMemo, m_recScreen); }

void MediaFlowMngr::OnMediaVoiceMemoListClicked() { ShowVoiceMemoList(); }

void MediaFlowMngr::OnMediaVoiceMemoListBackClicked()
{
    if (m_memoListScreen != nullptr) {
        m_memoListScreen->close();
        m_memoListScreen = nullptr;
    }
    if (!ShowFirst({m_recScreen, m_mainScreen}))
        BackAndClose();
}

void MediaFlowMngr::OnMediaVoiceMemoListRecAudio()
{
    if (CMediaPlayerClient* player = CMediaAppsManager::Player())
        player->Stop();
    OnMediaVoiceMemoRecClicked();
    if (m_recScreen != nullptr)
        InvokeBySignature(m_recScreen, "1OnRecnPause()");
    if (m_memoListScreen != nullptr)
        m_memoListScreen->hide();
}

void MediaFlowMngr::OnMediaVoiceMemoListSettings() { ShowSettings(kKindMemo, m_memoListScreen); }

void MediaFlowMngr::OnMediaVoiceMemoListItemClicked(const QModelIndex& index)
{
    if (m_memoListScreen == nullptr)
        return;
    QString path = m_memoListScreen->GetMemoPathAt(index.row());
    OnMediaVoiceMemoDetailsClicked(path);
}

void MediaFlowMngr::OnMediaVoiceMemoDetailsClicked(QString& path)
{
    if (m_memoDetailsScreen == nullptr)
        m_memoDetailsScreen = new MediaVoiceMemoDetailsScreen(this, this, m_apps.get(), path, m_selectMode);
    if (m_memoDetailsScreen == nullptr)
        return;
    m_memoDetailsScreen->show();
    for (QWidget* screen : std::initializer_list<QWidget*> {m_memoListScreen, m_recScreen, m_mainScreen})
        if (screen != nullptr)
            screen->hide();
    connect(this, SIGNAL(onPlaynStop(int)), m_memoDetailsScreen, SLOT(onPlaynStop(int)), Qt::UniqueConnection);
}

void MediaFlowMngr::OnMediaVoiceMemoDetailsBackClicked()
{
    if (m_memoDetailsScreen != nullptr) {
        m_memoDetailsScreen->close();
        m_memoDetailsScreen = nullptr;
    }
    if (m_memoListScreen != nullptr) {
        m_memoListScreen->show();
        InvokeBySignature(m_memoListScreen, "1OnReCountFile()");
    } else if (!ShowFirst({m_recScreen, m_mainScreen})) {
        BackAndClose();
    }
}

void MediaFlowMngr::OnMediaVoiceMemoDetailsRecAudio()
{
    if (m_memoDetailsScreen != nullptr) {
        m_memoDetailsScreen->close();
        m_memoDetailsScreen = nullptr;
    }
    OnMediaVoiceMemoRecClicked();
}

void MediaFlowMngr::ShowSettings(int kind, QWidget* returnTo)
{
    if (kind < kKindPicture || kind > kKindMemo)
        return;
    if (m_settingsScreen == nullptr)
        m_settingsScreen = new MediaSettingsScreen(this, this, kind, returnTo);
    m_settingsReturn = returnTo;
    m_settingsScreen->show();
    m_settingsScreen->OnSelectedMode(kind);
    if (returnTo != nullptr)
        returnTo->hide();
}

void MediaFlowMngr::OnQuitMediaSettingsScr()
{
    QWidget* back = m_settingsReturn;
    if (back != nullptr && back->parent() == this)
        back->show();
    else if (!ShowFirst({m_mainScreen}))
        BackAndClose();
    if (m_settingsScreen == nullptr)
        return;
    const int changed = m_settingsScreen->GetChangedBits();
    int kind = -1;
    if ((changed & kMemoBits) != 0)
        kind = kKindMemo;
    else if ((changed & kVideoBits) != 0)
        kind = kKindVideo;
    else if ((changed & kPictureBits) != 0)
        kind = kKindPicture;
    m_settingsScreen->close();
    m_settingsScreen = nullptr;
    m_settingsReturn = nullptr;
    if (kind >= 0)
        emit onSettingChanged(kind);
}

void MediaFlowMngr::OnMediaDetailsClicked(int source)
{
    QString file;
    QPixmap picture;
    switch (source) {
    case 0: {
        CPhotosClient* photos = CMediaAppsManager::Photos();
        if (photos == nullptr || m_photoViewScreen == nullptr)
            return;
        char16_t buffer[CPhotosClient::kPathUnits] = {};
        if (photos->GetCurrentFile(buffer) == 0) {
            buffer[CPhotosClient::kPathUnits - 1] = 0;
            file = QString::fromUtf16(buffer);
        }
        picture = m_photoViewScreen->GrabbedImage();
        m_photoViewScreen->hide();
        break;
    }
    case 1:
        if (m_playVideoScreen == nullptr)
            return;
        file = m_playVideoScreen->GetCurrentFile();
        picture = m_playVideoScreen->GetGrabImage();
        m_playVideoScreen->hide();
        break;
    case 3:
        if (m_photoPadScreen == nullptr || m_photoPadScreen->parent() != this)
            return;
        file = m_photoPadScreen->PicturePath();
        picture = m_photoPadScreen->GrabbedImage();
        m_photoPadScreen->hide();
        break;
    default: return;
    }
    if (m_detailsScreen != nullptr)
        m_detailsScreen->close();
    m_detailsScreen = new MediaDetailsScreen(this, this, file, nullptr);
    m_detailsScreen->SetGrabImage(picture);
    m_detailsScreen->show();
    if (source == 1)
        connect(this, SIGNAL(onPlaynStop(int)), this, SLOT(OnMediaDetailsBackClicked()), Qt::UniqueConnection);
}

void MediaFlowMngr::OnMediaDetailsBackClicked()
{
    disconnect(this, SIGNAL(onPlaynStop(int)), this, SLOT(OnMediaDetailsBackClicked()));
    if (m_detailsScreen != nullptr) {
        m_detailsScreen->close();
        m_detailsScreen = nullptr;
    }
    for (QWidget* screen : std::initializer_list<QWidget*> {m_photoViewScreen, m_playVideoScreen, m_photoPadScreen})
        if (screen != nullptr)
            screen->show();
}

void MediaFlowMngr::OnCameraTakePhoto() { ShowCamera(0); }

void MediaFlowMngr::OnCameraRecordVideo() { ShowCamera(1); }

void MediaFlowMngr::RegisterCameraKeys()
{
    m_keyF3.store(cvnHost::RegisterWindowMessage(u"CvnTouchKeyPressedF3"));
    m_keyF4.store(cvnHost::RegisterWindowMessage(u"CvnTouchKeyPressedF4"));
    m_keyApp4.store(cvnHost::RegisterWindowMessage(u"CvnTouchKeyPressedAPP4"));
}

void MediaFlowMngr::ForgetCameraKeys()
{
    m_keyF3.store(0);
    m_keyF4.store(0);
    m_keyApp4.store(0);
}

void MediaFlowMngr::ShowCamera(int mode)
{
    if (m_cameraScreen == nullptr)
        m_cameraScreen = new MediaCameraScreen(this, this, m_apps.get(), mode == 1);
    if (m_cameraScreen == nullptr)
        return;
    m_cameraScreen->show();
    if (m_mainScreen != nullptr)
        m_mainScreen->hide();
    if (m_selectMode)
        m_cameraScreen->SetOneShotMode();
    bool home = false;
    bool camera = false;
    OneTouchIsButtonAssignedToZoom(&home, &camera);
    if (home && camera) {
        OneTouchConnectZoom(this, SLOT(OnZoom(bool)));
        return;
    }
    OneTouchEnableHardwareButtons(false);
    RegisterCameraKeys();
}

void MediaFlowMngr::OnCameraBackClicked()
{
    ForgetCameraKeys();
    OneTouchEnableHardwareButtons(true);
    if (m_cameraScreen != nullptr) {
        OneTouchDisconnect(this);
        m_cameraScreen->close();
        m_cameraScreen = nullptr;
    }
    if (!ShowFirst({m_mainScreen}))
        BackAndClose();
}

void MediaFlowMngr::OnMediaCameraSettings(int kind) { ShowSettings(kind, m_cameraScreen); }

void MediaFlowMngr::ShowPhotoPad(QString path)
{
    if (path.isEmpty())
        return;
    if (m_photoPadScreen == nullptr) {
        m_photoPadScreen = new MediaPhotoPadScreen(this, this, m_apps.get(), path);
        connect(m_photoPadScreen, SIGNAL(destroyed()), this, SLOT(SendBackEvent()));
        connect(m_photoPadScreen, SIGNAL(destroyed()), this, SLOT(close()));
    }
    m_photoPadScreen->show();
    if (m_mainScreen != nullptr) {
        m_mainScreen->close();
        m_mainScreen = nullptr;
    }
}

void MediaFlowMngr::OnPhotoPadSettings() { ShowSettings(kKindPicture, m_photoPadScreen); }

void MediaFlowMngr::NewMediaHandler(QString path, int kind)
{
    if (path.isEmpty())
        return;
    const uint32_t storeKind = StoreKindOf(kind);
    Services().addMediaPoint(path, storeKind);
    Services().writeMediaGpx(path, storeKind);
}

void MediaFlowMngr::ShowMediaOnMap(double west, double north, double east, double south, unsigned mediaPoint)
{
    double latitude = 0.0;
    double longitude = 0.0;
    if (Services().currentPosition(latitude, longitude)) {
        west = std::min(west, longitude);
        east = std::max(east, longitude);
        north = std::max(north, latitude);
        south = std::min(south, latitude);
    }
    TMapRect rect;
    rect.west = west;
    rect.lat1 = north;
    rect.east = east;
    rect.lat2 = south;
    SetViewOnMapFlag(true);
    MainMapFlowViewOnMap(this, rect, "1OnMapCanceled()", mediaPoint);
}

void MediaFlowMngr::OnMediaViewOnMap()
{
    CPhotosClient* photos = CMediaAppsManager::Photos();
    if (photos == nullptr)
        return;
    unsigned char reply[CPhotosClient::kFileForMapBytes] = {};
    if (photos->GetFileForMap(reply) != 0)
        return;
    char16_t units[256] = {};
    std::memcpy(units, reply, 512);
    units[255] = 0;
    const QString path = QString::fromUtf16(units);
    float floats[2] = {};
    std::memcpy(floats, reply + 512, sizeof floats);
    double latitude = 0.0;
    double longitude = 0.0;
    if (!Services().mediaPointPosition(path, latitude, longitude)) {
        if (floats[0] == 0.0f && floats[1] == 0.0f) {
            ShowMessageBox(this, tr("Cannot load GPS information from this media file!"), tr("Failed"),
                           kWarningCancel, kMessageTimeoutMs);
            return;
        }
        latitude = floats[0];
        longitude = floats[1];
    }
    ShowMediaOnMap(longitude, latitude, longitude, latitude, Services().mediaPointId(path));
}

void MediaFlowMngr::OnMediaListViewOnMap()
{
    CPhotosClient* photos = CMediaAppsManager::Photos();
    if (photos == nullptr)
        return;
    float bounds[4] = {};
    if (photos->GetListBounds(bounds) != 0 ||
        (bounds[0] == 0.0f && bounds[1] == 0.0f && bounds[2] == 0.0f && bounds[3] == 0.0f)) {
        ShowMessageBox(this, tr("Cannot load GPS rectangle from this media file list!"), tr("Failed"), kWarningCancel,
                       kMessageTimeoutMs);
        return;
    }
    ShowMediaOnMap(bounds[2], bounds[1], bounds[3], bounds[0], 0);
}

void MediaFlowMngr::OnMapCanceled()
{
    MainMapFlowDisconnect(this);
    SetViewOnMapFlag(false);
    show();
}

void MediaFlowMngr::OnZoom(bool in)
{
    if (m_cameraScreen != nullptr)
        m_cameraScreen->OnZoom(in);
}

// ---- Invokables ----------------------------------------------------------------------

void MediaFlowMngr::ShowVideos() { ShowVideoThumbs(); }

void MediaFlowMngr::ShowPhotos()
{
    if (m_photoViewScreen == nullptr) {
        m_photoViewScreen = new MediaPhotoViewScreen(this, this);
        m_photoViewExists.store(true);
        m_apps->AcquirePhotos(false, 1, ProgramRect());
    }
    ShowBrowserScreen(m_photoViewScreen);
}

void MediaFlowMngr::ShowVideoThumbs()
{
    if (m_videoThumbScreen == nullptr) {
        m_videoThumbScreen = new MediaVideoThumbScreen(this, this, m_apps.get());
        m_apps->AcquirePhotos(true, 1, ProgramRect());
    }
    ShowBrowserScreen(m_videoThumbScreen);
}

MediaAppRect MediaFlowMngr::ProgramRect() const
{
    return {m_programRect[0], m_programRect[1], m_programRect[2], m_programRect[3]};
}

void MediaFlowMngr::ShowBrowserScreen(QWidget* screen)
{
    screen->show();
    if (m_cameraScreen != nullptr)
        m_cameraScreen->hide();
    else if (m_mainScreen != nullptr)
        m_mainScreen->hide();
    // Picking: the browser program shows its check marks and the screen hands the choice on.
    CPhotosClient* photos = CMediaAppsManager::Photos();
    if (m_selectMode && photos != nullptr && photos->IsRunning()) {
        photos->SetSelectMode(true);
        InvokeBySignature(screen, "1onEnterSelectMode(QStringList&)", Q_ARG(QStringList&, m_selection));
        connect(screen, SIGNAL(onMediaSelected(QStringList&, int)), this, SIGNAL(onMediaSelected(QStringList&, int)),
                Qt::UniqueConnection);
    }
}

void MediaFlowMngr::ShowVoiceMemoList()
{
    const bool made = m_memoListScreen == nullptr;
    if (made)
        m_memoListScreen = new MediaVoiceMemoListScreen(this, this, m_apps.get());
    if (m_selectMode) {
        InvokeBySignature(m_memoListScreen, "1onEnterSelectMode(QStringList&)", Q_ARG(QStringList&, m_selection));
        connect(m_memoListScreen, SIGNAL(onMediaSelected(QStringList&, int)), this,
                SIGNAL(onMediaSelected(QStringList&, int)), Qt::UniqueConnection);
    }
    InvokeBySignature(m_memoListScreen, "1OnReCountFile()");
    m_memoListScreen->show();
    for (QWidget* screen : std::initializer_list<QWidget*> {m_recScreen, m_mainScreen})
        if (screen != nullptr)
            screen->hide();
    connect(this, SIGNAL(onPlaynStop(int)), m_memoListScreen, SIGNAL(onPlaynStop(int)), Qt::UniqueConnection);
}

void MediaFlowMngr::ShowRecordings() { OnMediaVoiceMemoBrowse(); }

void MediaFlowMngr::RunVideoCamera() { OnCameraRecordVideo(); }

void MediaFlowMngr::RunPhotoCamera() { OnCameraTakePhoto(); }

void MediaFlowMngr::RunVoiceRecorder() { OnMediaVoiceMemoRecClicked(); }

void MediaFlowMngr::RunTakeOnePhoto()
{
    QStringList none;
    OnEnterSelectMode(none);
    ShowCamera(0);
}

void MediaFlowMngr::OnExternalPopupShown(bool shown, int kind)
{
    if (shown && kind == kShellScreenOverCamera && m_cameraScreen != nullptr)
        InvokeBySignature(m_cameraScreen, "1OnBackClicked()");
    emit OnPopupShown(shown);
}

void MediaFlowMngr::closeEvent(QCloseEvent* event)
{
    m_closing = true;
    if (m_cameraScreen != nullptr)
        OnCameraBackClicked();
    if (m_videoThumbScreen != nullptr)
        OnMediaVideoThumbBackClicked();
    if (m_photoViewScreen != nullptr)
        OnMediaPhotoViewBackClicked();
    if (m_recScreen != nullptr)
        OnMediaVoiceMemoRecBackClicked();
    if (m_memoListScreen != nullptr)
        OnMediaVoiceMemoListBackClicked();
    if (m_memoDetailsScreen != nullptr)
        OnMediaVoiceMemoDetailsBackClicked();
    UIFlowMngr::closeEvent(event);
}
