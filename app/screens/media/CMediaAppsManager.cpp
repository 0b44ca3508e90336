#include "CMediaAppsManager.h"

#include "MediaFileNames.h"
#include "MediaRegistryValues.h"
#include "ScreenLinks.h"
#include "cvnHost.h"
#include "cvnHostPrograms.h"

#include <QtDebug>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using cvnHost::LParam;
using cvnHost::WParam;

// The owners and the clients they share. The table's lock is held while a dispatch walks it,
// so an owner that leaves waits for a running dispatch; it is recursive because a callback
// may make or end a manager of its own on the client thread.
struct Shared {
    std::recursive_mutex mutex;
    CMediaAppsManager* table[CMediaAppsManager::kMaxListeners] = {};
    int count = 0;
    std::unique_ptr<CMediaPlayerClient> player;
    std::unique_ptr<CPhotosClient> photos;
    std::unique_ptr<CCameraOverlayClient> camera;
    std::unique_ptr<CPhotoPadClient> photoPad;
    int uses[4] = {};
};

Shared& State()
{
    static Shared shared;
    return shared;
}

int& Uses(CMediaAppsManager::Program program)
{
    return State().uses[static_cast<int>(program)];
}

void Release(CMediaAppClient* client, CMediaAppsManager::Program program)
{
    int& uses = Uses(program);
    if (uses <= 1) {
        if (client != nullptr)
            client->Close();
        uses = 0;
    } else {
        --uses;
    }
}

// PlayInMediaPlayer's start kind, use and rectangle.
constexpr char16_t kPlaybackCommandLine[] = u"7,3,0,0,240,400";
constexpr WParam kPlayerVideoMode = 1865;
constexpr uint32_t kPlayerPlayFile = 1554;
constexpr uint32_t kOpenWindowPauseMs = 200;
// 50 polls of 200 ms, looked at more often.
constexpr uint32_t kPlaybackWindowWaitMs = 10000;
constexpr uint32_t kPollMs = 20;

// Players started for playback outside a manager: reaped once ended, ended at exit.
std::vector<std::shared_ptr<cvnHost::Program>>& PlaybackPrograms()
{
    static std::vector<std::shared_ptr<cvnHost::Program>> programs;
    return programs;
}

}  // namespace

CMediaAppsManager::CMediaAppsManager()
{
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.player)
        s.player = std::make_unique<CMediaPlayerClient>(MediaProgramPath(QString::fromUtf16(CMediaPlayerClient::kProgramFile)));
    if (!s.photos)
        s.photos = std::make_unique<CPhotosClient>(MediaProgramPath(QString::fromUtf16(CPhotosClient::kProgramFile)));
    if (!s.camera)
        s.camera = std::make_unique<CCameraOverlayClient>(
            MediaProgramPath(QString::fromUtf16(CCameraOverlayClient::kProgramFile)));
    if (!s.photoPad)
        s.photoPad = std::make_unique<CPhotoPadClient>(MediaProgramPath(QString::fromUtf16(CPhotoPadClient::kProgramFile)));
    InstallDispatch(this);
    if (!AddListener())
        qWarning() << "Media apps manager: more than" << kMaxListeners << "owners; this one hears no events";
}

CMediaAppsManager::~CMediaAppsManager()
{
    Shared& s = State();
    std::unique_ptr<CMediaPlayerClient> player;
    std::unique_ptr<CPhotosClient> photos;
    std::unique_ptr<CCameraOverlayClient> camera;
    std::unique_ptr<CPhotoPadClient> photoPad;
    {
        std::lock_guard lock(s.mutex);
        RemoveListener();
        CMediaAppsManager* last = nullptr;
        for (CMediaAppsManager* entry : s.table)
            if (entry != nullptr)
                last = entry;
        InstallDispatch(last);
        if (last == nullptr) {
            player = std::move(s.player);
            photos = std::move(s.photos);
            camera = std::move(s.camera);
            photoPad = std::move(s.photoPad);
            for (int& uses : s.uses)
                uses = 0;
        }
    }
    m_query.Close();
    // Closed outside the lock: the last close waits for the client thread, which may be
    // waiting for the lock in a dispatch.
    player.reset();
    photos.reset();
    camera.reset();
    photoPad.reset();
}

void CMediaAppsManager::SetListener(MediaEventCallback event, MediaCopyDataCallback copyData, void* owner)
{
    std::lock_guard lock(State().mutex);
    m_event = event;
    m_copyData = copyData;
    m_owner = owner;
}

bool CMediaAppsManager::AddListener()
{
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    if (s.count == 0)
        std::fill(std::begin(s.table), std::end(s.table), nullptr);
    for (int i = 0; i < kMaxListeners; ++i) {
        if (s.table[i] == nullptr) {
            s.table[i] = this;
            m_slot = i;
            ++s.count;
            return true;
        }
    }
    return false;
}

void CMediaAppsManager::RemoveListener()
{
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    if (m_slot == -1)
        return;
    s.table[m_slot] = nullptr;
    m_slot = -1;
    --s.count;
}

void CMediaAppsManager::InstallDispatch(CMediaAppsManager* manager)
{
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    if (manager == nullptr)
        CMediaAppClient::SetCallbacks(nullptr, nullptr, nullptr);
    else if (s.player || s.photos || s.camera || s.photoPad)
        CMediaAppClient::SetCallbacks(DispatchEvent, DispatchCopyData, manager);
}

// Calls each listed owner under the table's lock, so an owner leaving waits for a running dispatch.
template <typename Call>
int32_t CMediaAppsManager::ForEachListener(void* user, Call call)
{
    if (user == nullptr)
        return CMediaAppClient::kFailed;
    Shared& s = State();
    std::lock_guard lock(s.mutex);
    int seen = 0;
    for (int i = 0; i < kMaxListeners && seen < s.count; ++i) {
        CMediaAppsManager* entry = s.table[i];
        if (entry == nullptr)
            continue;
        ++seen;
        call(*entry);
    }
    return 0;
}

int32_t CMediaAppsManager::DispatchEvent(uint32_t message, WParam wParam, LParam lParam, void* user)
{
    return ForEachListener(user, [&](CMediaAppsManager& entry) {
        if (entry.m_event != nullptr)
            entry.m_event(message, wParam, lParam, entry.m_owner);
    });
}

int32_t CMediaAppsManager::DispatchCopyData(uint32_t id, uint32_t size, const void* data, void* user)
{
    return ForEachListener(user, [&](CMediaAppsManager& entry) {
        if (entry.m_copyData != nullptr)
            entry.m_copyData(id, size, data, entry.m_owner);
    });
}

CMediaPlayerClient* CMediaAppsManager::Player() { return State().player.get(); }
CPhotosClient* CMediaAppsManager::Photos() { return State().photos.get(); }
CCameraOverlayClient* CMediaAppsManager::Camera() { return State().camera.get(); }
CPhotoPadClient* CMediaAppsManager::PhotoPad() { return State().photoPad.get(); }

int CMediaAppsManager::UseCount(Program program) { return Uses(program); }

int CMediaAppsManager::ListenerCount()
{
    std::lock_guard lock(State().mutex);
    return State().count;
}

bool CMediaAppsManager::AcquirePlayer(int use, int argument, const MediaAppRect& rect)
{
    CMediaPlayerClient* player = Player();
    if (player == nullptr)
        return false;
    int kind = CMediaPlayerClient::kVideo;
    switch (use) {
    case 1: kind = CMediaPlayerClient::kAudio; break;
    case 2: kind = CMediaPlayerClient::kRecorder; break;
    case 3: kind = CMediaPlayerClient::kFullScreenPlayback; break;
    default: break;
    }
    const bool started = player->Start(kind, argument, rect);
    if (started)
        ++Uses(Program::Player);
    player->SetMode(use);
    return started;
}

void CMediaAppsManager::ReleasePlayer() { Release(Player(), Program::Player); }

bool CMediaAppsManager::AcquirePhotos(bool videos, int argument, const MediaAppRect& rect)
{
    CPhotosClient* photos = Photos();
    if (photos == nullptr)
        return false;
    WritePictureSettings();
    const bool started = photos->Start(videos ? CPhotosClient::kVideoThumbnails : CPhotosClient::kPictures, argument, rect);
    if (started)
        ++Uses(Program::Photos);
    return started;
}

void CMediaAppsManager::ReleasePhotos() { Release(Photos(), Program::Photos); }

bool CMediaAppsManager::AcquireCamera(bool photo, const MediaAppRect& rect)
{
    CCameraOverlayClient* camera = Camera();
    if (camera == nullptr)
        return false;
    const bool started = camera->Start(photo ? CCameraOverlayClient::kPhoto : CCameraOverlayClient::kVideo, 1, rect);
    if (started)
        ++Uses(Program::Camera);
    camera->Activate(1);
    return started;
}

void CMediaAppsManager::ReleaseCamera() { Release(Camera(), Program::Camera); }

bool CMediaAppsManager::AcquirePhotoPad(int mode, int modeParameter, const MediaAppRect& rect)
{
    CPhotoPadClient* pad = PhotoPad();
    if (pad == nullptr)
        return false;
    WritePictureSettings();
    const bool started = pad->Start(CPhotoPadClient::kPhotoPad, 1, rect);
    if (started)
        ++Uses(Program::PhotoPad);
    if (pad->IsRunning()) {
        pad->SetMode(mode, modeParameter);
        pad->SetRect(rect);
    }
    return started;
}

void CMediaAppsManager::ReleasePhotoPad() { Release(PhotoPad(), Program::PhotoPad); }

void CMediaAppsManager::OnBackgroundChanged()
{
    CPhotosClient* photos = Photos();
    if (photos == nullptr || Uses(Program::Photos) == 0 || !photos->IsRunning())
        return;
    WritePictureSettings();
    photos->ReloadBackground(QString());
}

int CMediaAppsManager::SetPlayerRotation(const QString& path)
{
    CMediaPlayerClient* player = Player();
    if (path.isEmpty() || player == nullptr)
        return -1;
    int angle = 0;
    switch (ParseOrientationTag(path)) {
    case 0:
    case 1: angle = 270; break;
    case 2: angle = 90; break;
    case 3: angle = 180; break;
    default: break;
    }
    player->SetRotation(angle);
    return angle;
}

bool CMediaAppsManager::OpenMediaQuery(int kind) { return m_query.Open(kind); }
void CMediaAppsManager::CloseMediaQuery() { m_query.Close(); }
void CMediaAppsManager::WritePictureSettings() { WritePictureValues(); }
QString CMediaAppsManager::GetBackgroundPath() { return MediaBackgroundPath(); }

bool PlayInMediaPlayer(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (cvnHost::FindWindow(CMediaPlayerClient::kWindowName) != 0 ||
        cvnHost::FindWindow(CCameraOverlayClient::kWindowName) != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kOpenWindowPauseMs));
        return false;
    }
    const QString program = MediaProgramPath(QString::fromUtf16(CMediaPlayerClient::kProgramFile));
    std::shared_ptr<cvnHost::Program> player = cvnHost::StartProgram(program.toStdU16String(), kPlaybackCommandLine);
    if (!player) {
        qWarning() << "Media playback: cannot start" << program << "error" << cvnHost::LastError();
        return false;
    }
    cvnHost::WindowHandle window = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPlaybackWindowWaitMs);
    while ((window = cvnHost::FindWindow(CMediaPlayerClient::kWindowName)) == 0 && player->Running() &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    if (window == 0) {
        qWarning() << "Media playback: the player's window did not show";
        return false;  // the player is ended with its handle
    }
    cvnHost::LResult ignored = 0;
    cvnHost::SendMessageTimeout(window, CMediaAppClient::kCommandMessage, kPlayerVideoMode, 0,
                                cvnHost::kDefaultSendTimeoutMs, &ignored);
    const cvnHost::CopyData copy {kPlayerPlayFile, static_cast<uint32_t>((path.size() + 1) * sizeof(char16_t)),
                                  path.utf16()};
    const bool handed = cvnHost::SendMessageTimeout(window, cvnHost::kCopyDataMessage, window,
                                                    reinterpret_cast<LParam>(&copy), cvnHost::kDefaultSendTimeoutMs,
                                                    &ignored);
    std::vector<std::shared_ptr<cvnHost::Program>>& programs = PlaybackPrograms();
    std::erase_if(programs, [](const std::shared_ptr<cvnHost::Program>& p) { return !p->Running(); });
    programs.push_back(std::move(player));
    return handed;
}

void InstallMediaScreenLinks()
{
    SetPlayFileInMediaPlayer(PlayInMediaPlayer);
}
