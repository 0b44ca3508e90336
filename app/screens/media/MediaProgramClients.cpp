#include "MediaProgramClients.h"

#include "AppEnvironment.h"
#include "MediaRegistryValues.h"

#include <vector>

namespace {

using cvnHost::LParam;
using cvnHost::LResult;
using cvnHost::WParam;

// Player commands (WM_COMMAND ids).
constexpr WParam kPlayerModeBase = 1865;
constexpr WParam kPlayerPlay = 1554;
constexpr WParam kPlayerPause = 1555;
constexpr WParam kPlayerStop = 1556;
constexpr WParam kPlayerForward = 1849;
constexpr WParam kPlayerRewind = 1848;
constexpr WParam kPlayerRotation = 1824;
constexpr WParam kPlayerVideoState = 1826;
constexpr WParam kPlayerSoundState = 1845;
constexpr WParam kPlayerVisible = 1837;
constexpr WParam kPlayerProgress = 1870;
// Player messages and copy data.
constexpr uint32_t kPlayerVideoRect = 1829;
constexpr uint32_t kPlayerPlayFile = 1554;
constexpr uint32_t kPlayerDuration = 1844;

// Photos.
constexpr uint32_t kPhotosBack = 1524;
constexpr uint32_t kPhotosRect = 1526;
constexpr uint32_t kPhotosSlideShow = 1527;
constexpr uint32_t kPhotosRotate = 1528;
constexpr uint32_t kPhotosDeleteCurrent = 1529;
constexpr uint32_t kPhotosDeleteAll = 1530;
constexpr uint32_t kPhotosMode = 1532;
constexpr uint32_t kPhotosStep = 1533;
constexpr uint32_t kPhotosSettingsChanged = 1535;
constexpr uint32_t kPhotosFileForMap = 1536;
constexpr uint32_t kPhotosCurrentFile = 1537;
constexpr uint32_t kPhotosWallpaper = 1538;
constexpr uint32_t kPhotosSelection = 1554;
constexpr uint32_t kPhotosSaveRotation = 1555;
constexpr uint32_t kPhotosListBounds = 1556;
constexpr uint32_t kPhotosScroll = 1557;
constexpr uint32_t kPhotosRefresh = 1562;
constexpr uint32_t kPhotosSetSelection = 1565;
constexpr uint32_t kPhotosReloadBackground = 1566;
constexpr WParam kPhotosSelectOn = 3;
constexpr WParam kPhotosSelectOff = 4;
constexpr WParam kPhotosShown = 5;
constexpr WParam kPhotosHidden = 6;
// The full screen of the device.
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 400;

// Camera.
constexpr uint32_t kCameraVisible = 2029;
constexpr uint32_t kCameraShootButton = 2030;
constexpr uint32_t kCameraShootKey = 2036;
constexpr uint32_t kCameraRecord = 2037;
constexpr uint32_t kCameraSettingsChanged = 2035;
constexpr uint32_t kCameraActivate = 2040;
constexpr uint32_t kCameraZoomIn = 2041;
constexpr uint32_t kCameraZoomOut = 2042;
constexpr uint32_t kCameraF3Key = 2043;
constexpr int kMinCameraNameLength = 4;

// Photo pad.
constexpr uint32_t kPadMode = 2325;
constexpr uint32_t kPadRect = 2326;
constexpr uint32_t kPadVisible = 2327;
constexpr uint32_t kPadCenter = 2328;
constexpr uint32_t kPadFullView = 2329;
constexpr uint32_t kPadOpenFile = 2334;

WParam High(int value) { return static_cast<WParam>(static_cast<uint32_t>(value) << 16); }
WParam Low(int value) { return static_cast<WParam>(static_cast<uint32_t>(value) & 0xFFFFu); }

}  // namespace

WParam PackPlayerFirst(int left, int top) { return static_cast<uint32_t>(High(top) | Low(left)); }
LParam PackPlayerSecond(int right, int bottom) { return static_cast<uint32_t>(High(bottom) | Low(right)); }
WParam PackPhotosFirst(int left, int top) { return static_cast<uint32_t>(High(left) | Low(top)); }
LParam PackPhotosSecond(int right, int bottom) { return static_cast<uint32_t>(High(right) | Low(bottom)); }

QString MediaProgramPath(const QString& programFile)
{
    return AppDirectory() + QStringLiteral("\\APP\\Media\\") + programFile;
}

// ---- Player -------------------------------------------------------------------------

CMediaPlayerClient::CMediaPlayerClient(const QString& programPath)
    : CMediaAppClient(programPath, QString::fromUtf16(kWindowName))
{
}

bool CMediaPlayerClient::Start(int kind, int argument, int left, int top, int right, int bottom)
{
    m_videoMode = kind == kVideo || kind == 3;
    SetRect(left, top, right, bottom);
    return CMediaAppClient::Start(kind, argument, left, top, right, bottom);
}

LResult CMediaPlayerClient::SetMode(int mode)
{
    if (mode < 0 || mode > 3)
        return 0;
    m_videoMode = mode == 0 || mode == 3;
    return SendCommand(kPlayerModeBase + (mode == 3 ? 0 : static_cast<WParam>(mode)), 0);
}

bool CMediaPlayerClient::Play(const QString& path)
{
    if (path.size() <= 3) {
        PostCommand(kPlayerPlay, 0);
        return false;
    }
    return Window() != 0 && SendText(kPlayerPlayFile, path) == 0;
}

bool CMediaPlayerClient::Pause() { return PostCommand(kPlayerPause, 0); }
LResult CMediaPlayerClient::Stop() { return SendCommand(kPlayerStop, 0); }
bool CMediaPlayerClient::StopAsync() { return PostCommand(kPlayerStop, 0); }
bool CMediaPlayerClient::Forward() { return PostCommand(kPlayerForward, 0); }
bool CMediaPlayerClient::Rewind() { return PostCommand(kPlayerRewind, 0); }
LResult CMediaPlayerClient::SetRotation(int degrees) { return SendCommand(kPlayerRotation, degrees); }

LResult CMediaPlayerClient::SetVideoRect(int left, int top, int right, int bottom)
{
    SetRect(left, top, right, bottom);
    return Send(kPlayerVideoRect, PackPlayerFirst(left, top), PackPlayerSecond(right, bottom));
}

int CMediaPlayerClient::GetDuration(const QString& path)
{
    if (Window() == 0 || path.isEmpty())
        return -1;
    return static_cast<int>(SendText(kPlayerDuration, path));
}

int CMediaPlayerClient::GetState()
{
    return static_cast<int>(SendCommand(m_videoMode ? kPlayerVideoState : kPlayerSoundState, 0));
}

bool CMediaPlayerClient::SetVisible(bool visible) { return PostCommand(kPlayerVisible, visible ? 0 : 2); }

bool CMediaPlayerClient::SetProgressDisplay(int display)
{
    if (display < 0 || display > 2)
        return false;
    return PostCommand(kPlayerProgress, display + 1);
}

// ---- Photos -------------------------------------------------------------------------

CPhotosClient::CPhotosClient(const QString& programPath) : CMediaAppClient(programPath, QString::fromUtf16(kWindowName))
{
}

bool CPhotosClient::Start(int kind, int argument, int left, int top, int right, int bottom)
{
    CMediaAppClient::SetRect(left, top, right, bottom);
    return CMediaAppClient::Start(kind, argument, left, top, right, bottom);
}

bool CPhotosClient::SetRect(int left, int top, int right, int bottom)
{
    CMediaAppClient::SetRect(left, top, right, bottom);
    return Post(kPhotosRect, PackPhotosFirst(left, top), PackPhotosSecond(right, bottom));
}

bool CPhotosClient::SetFullScreen()
{
    return Post(kPhotosRect, PackPhotosFirst(0, 0), PackPhotosSecond(kScreenWidth, kScreenHeight));
}

bool CPhotosClient::StartSlideShow()
{
    return Post(kPhotosSlideShow, PackPhotosFirst(0, 0), PackPhotosSecond(kScreenWidth, kScreenHeight));
}

bool CPhotosClient::Rotate() { return Post(kPhotosRotate, 0, 0); }
bool CPhotosClient::Back() { return Post(kPhotosBack, 0, 0); }
bool CPhotosClient::DeleteCurrent() { return Send(kPhotosDeleteCurrent, 0, 0) > 0; }
bool CPhotosClient::DeleteAll() { return Post(kPhotosDeleteAll, 0, 0); }
bool CPhotosClient::SetSelectMode(bool on) { return Post(kPhotosMode, on ? kPhotosSelectOn : kPhotosSelectOff, 0); }
bool CPhotosClient::SetVisible(bool visible) { return Post(kPhotosMode, visible ? kPhotosShown : kPhotosHidden, 0); }
bool CPhotosClient::Step(int n) { return Post(kPhotosStep, static_cast<WParam>(n), 0); }
bool CPhotosClient::SettingsChanged() { return Post(kPhotosSettingsChanged, 0, 0); }

int32_t CPhotosClient::GetSelection(uint32_t capacity, void* buffer)
{
    return RequestFromProgram(kPhotosSelection, capacity, buffer);
}

PhotosSelection ReadPhotosSelection(CPhotosClient* photos, uint32_t firstBytes, uint32_t mostBytes)
{
    std::vector<char> buffer(firstBytes, 0);
    PhotosSelection read;
    read.firstAnswer = photos != nullptr ? photos->GetSelection(firstBytes, buffer.data()) : CMediaAppClient::kFailed;
    if (read.firstAnswer == CMediaAppClient::kFailed || read.firstAnswer < 0)
        return read;
    if (read.firstAnswer > 0) {
        // Only a size above the buffer is worth a second request.
        const uint32_t needed = static_cast<uint32_t>(read.firstAnswer);
        if (needed <= firstBytes || needed > mostBytes)
            return read;
        buffer.assign(needed + 10, 0);
        if (photos->GetSelection(static_cast<uint32_t>(buffer.size()), buffer.data()) != 0)
            return read;
    }
    // UTF-16 up to the first zero unit, never past the buffer.
    const auto* units = reinterpret_cast<const char16_t*>(buffer.data());
    const size_t capacity = buffer.size() / sizeof(char16_t);
    size_t length = 0;
    while (length < capacity && units[length] != u'\0')
        ++length;
    read.files = QString::fromUtf16(units, static_cast<qsizetype>(length)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return read;
}

LResult CPhotosClient::SaveRotation() { return Send(kPhotosSaveRotation, 0, 0); }

int32_t CPhotosClient::GetListBounds(float bounds[4])
{
    return RequestFromProgram(kPhotosListBounds, 4 * sizeof(float), bounds);
}

int32_t CPhotosClient::GetFileForMap(void* buffer)
{
    return RequestFromProgram(kPhotosFileForMap, kFileForMapBytes, buffer);
}

int32_t CPhotosClient::GetCurrentFile(char16_t* buffer)
{
    return RequestFromProgram(kPhotosCurrentFile, kPathUnits * sizeof(char16_t), buffer);
}

LResult CPhotosClient::PrepareWallpaper() { return Send(kPhotosWallpaper, 0, 0); }
LResult CPhotosClient::Scroll(bool up) { return Send(kPhotosScroll, up ? 0 : 1, 0); }
bool CPhotosClient::Refresh() { return Post(kPhotosRefresh, 0, 0); }
LResult CPhotosClient::SetSelection(const QString& files) { return SendText(kPhotosSetSelection, files); }

LResult CPhotosClient::ReloadBackground(const QString& path)
{
    if (path.isNull())
        return Post(kPhotosReloadBackground, 0, 0) ? 1 : 0;
    return SendText(kPhotosReloadBackground, path);
}

// ---- Camera -------------------------------------------------------------------------

CCameraOverlayClient::CCameraOverlayClient(const QString& programPath)
    : CMediaAppClient(programPath, QString::fromUtf16(kWindowName))
{
}

bool CCameraOverlayClient::Start(int kind, int argument, int left, int top, int right, int bottom)
{
    WriteCameraFolders();
    if (kind == kVideo)
        WriteVideoSettings();
    else
        WriteStillSettings();
    CMediaAppClient::SetRect(left, top, right, bottom);
    return CMediaAppClient::Start(kind, argument, left, top, right, bottom);
}

void CCameraOverlayClient::WriteStillSettings()
{
    WriteStillCameraValues();
    NotifySettingsChanged();
}

void CCameraOverlayClient::WriteVideoSettings()
{
    WriteVideoCameraValues();
    NotifySettingsChanged();
}

bool CCameraOverlayClient::SetVisible(bool visible)
{
    return WindowAlive() && Post(kCameraVisible, visible ? 0 : 1, 0);
}

bool CCameraOverlayClient::Shoot(bool fromButton)
{
    return WindowAlive() && Post(fromButton ? kCameraShootButton : kCameraShootKey, 0, 0);
}

LResult CCameraOverlayClient::ShootToFile(const QString& name, bool fromButton)
{
    if (name.size() < kMinCameraNameLength)
        return kFailed;
    return WindowAlive() ? SendText(fromButton ? kCameraShootButton : kCameraShootKey, name) : 0;
}

bool CCameraOverlayClient::Record(bool start) { return WindowAlive() && Post(kCameraRecord, start ? 1 : 0, 0); }

LResult CCameraOverlayClient::RecordToFile(const QString& name)
{
    if (name.size() < kMinCameraNameLength)
        return kFailed;
    return WindowAlive() ? SendText(kCameraRecord, name) : 0;
}

LResult CCameraOverlayClient::Activate(int n) { return WindowAlive() ? Send(kCameraActivate, static_cast<WParam>(n), 0) : 0; }
LResult CCameraOverlayClient::Zoom(bool in) { return WindowAlive() ? Send(in ? kCameraZoomIn : kCameraZoomOut, 0, 0) : 0; }
bool CCameraOverlayClient::NotifyF3Key() { return WindowAlive() && Post(kCameraF3Key, 0, 0); }
bool CCameraOverlayClient::NotifySettingsChanged() { return WindowAlive() && Post(kCameraSettingsChanged, 0, 0); }

// ---- Photo pad ----------------------------------------------------------------------

CPhotoPadClient::CPhotoPadClient(const QString& programPath)
    : CMediaAppClient(programPath, QString::fromUtf16(kWindowName))
{
}

bool CPhotoPadClient::Start(int kind, int argument, int left, int top, int right, int bottom)
{
    CMediaAppClient::SetRect(left, top, right, bottom);
    return CMediaAppClient::Start(kind, argument, left, top, right, bottom);
}

LResult CPhotoPadClient::SetMode(int a, int b) { return Send(kPadMode, static_cast<WParam>(a), b); }

LResult CPhotoPadClient::SetRect(int left, int top, int right, int bottom)
{
    CMediaAppClient::SetRect(left, top, right, bottom);
    return Send(kPadRect, PackPhotosFirst(left, top), PackPhotosSecond(right, bottom));
}

LResult CPhotoPadClient::OpenFile(const QString& path) { return SendText(kPadOpenFile, path); }
bool CPhotoPadClient::SetVisible(bool visible) { return Post(kPadVisible, visible ? 0 : 1, 0); }
bool CPhotoPadClient::CenterButton() { return Post(kPadCenter, 0, 0); }
LResult CPhotoPadClient::SetFullView(bool full) { return Send(kPadFullView, full ? 1 : 0, 0); }
