#include "CGuidedTour.h"

#include "CIniFile.h"
#include "CMediaList.h"
#include "CTokenizer.h"
#include "EngContainers.h"
#include "EngFileStream.h"
#include "EngLocks.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "EngShutdownHook.h"
#include "EngVirtualPath.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr char kTourFile[] = "gtr.ini";
constexpr char kMediaFile[] = "_mmedia_.dat";
constexpr char kCommon[] = "COMMON";
constexpr char kViaType[] = "Via";
constexpr size_t kPathSize = 520;

CGuidedTour* g_tour = nullptr;
int g_tourLock = -1;

// Holds an engine lock slot for a scope.
class CLockSlotHold {
public:
    explicit CLockSlotHold(int slot) : slot_(slot) { EngLockAcquire(slot_); }
    ~CLockSlotHold() { EngLockRelease(slot_); }
    CLockSlotHold(const CLockSlotHold&) = delete;
    CLockSlotHold& operator=(const CLockSlotHold&) = delete;

private:
    int slot_;
};

// The engine's shared text buffer, or a small one of the caller's when there is none.
char* TextBuffer(uint32_t& size, char* fallback, uint32_t fallbackSize)
{
    CEngineServices* services = EngGetServices();
    IEngIniProvider* provider = services != nullptr ? services->IniProvider() : nullptr;
    char* text = provider != nullptr ? provider->GetTextBuffer(&size) : nullptr;
    if (text == nullptr || size == 0) {
        size = fallbackSize;
        return fallback;
    }
    return text;
}

} // namespace

void* CTourPlace::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CTourPlace::operator delete(void* block)
{
    EngFree(block);
}

void* CGuidedTour::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CGuidedTour::operator delete(void* block)
{
    EngFree(block);
}

CGuidedTour* CGuidedTour::Get()
{
    if (g_tour != nullptr) {
        return g_tour;
    }
    if (!EngIsEngineActive()) {
        return nullptr;
    }
    if (g_tourLock < 0) {
        g_tourLock = EngLockCreate();
        if (g_tourLock < 0) {
            return nullptr;
        }
    }
    g_tour = new CGuidedTour();
    if (g_tour != nullptr) {
        EngSetShutdownHook(&CGuidedTour::Close);
    }
    return g_tour;
}

void CGuidedTour::Close()
{
    if (g_tour != nullptr) {
        g_tour->Reset();
        delete g_tour;
        g_tour = nullptr;
    }
    if (g_tourLock >= 0) {
        EngLockDestroy(g_tourLock);
        g_tourLock = -1;
    }
}

CGuidedTour::~CGuidedTour()
{
    FreePlaces();
    CloseMediaFile();
}

void CGuidedTour::FreePlaces()
{
    for (uint32_t i = 0; i < places_.count; ++i) {
        delete places_.items[i];
    }
    places_.Free();
}

void CGuidedTour::CloseMediaFile()
{
    if (mediaFile_ != nullptr) {
        EngFileCloseLocked(&mediaFile_->stream);
        mediaFile_->~CImageFile();
        EngFree(mediaFile_);
        mediaFile_ = nullptr;
    }
}

int CGuidedTour::Reset()
{
    FreePlaces();
    author_ = nullptr;
    mediaDescription_ = mediaStart_ = mediaEnd_ = -1;
    loaded_ = 0;
    CloseMediaFile();
    if (container_ < 0) {
        return -1;
    }
    EngReleaseContainer(container_);
    container_ = -1;
    return 0;
}

int CGuidedTour::Load(const char* containerPath)
{
    CLockSlotHold hold(g_tourLock);
    Reset();
    if (containerPath == nullptr) {
        return 0;
    }
    container_ = EngMountContainer(containerPath, nullptr);
    if (container_ < 0) {
        container_ = -1;
        return 0;
    }
    char path[kPathSize];
    CIniFile ini;
    if (!EngMakeVirtualPath(containerPath, kTourFile, path, sizeof path) || !ini.Open(path)) {
        return 0;
    }
    char fallback[256];
    uint32_t size = 0;
    char* text = TextBuffer(size, fallback, sizeof fallback);

    ini.GetString(kCommon, "Author", "", text, size);
    author_ = text;
    mediaDescription_ = ini.GetInt(kCommon, "MediaDescr", -1);
    mediaStart_ = ini.GetInt(kCommon, "MediaStart", -1);
    mediaEnd_ = ini.GetInt(kCommon, "MediaEnd", -1);
    int32_t quantity = ini.GetInt(kCommon, "Qty", 0);
    quantity = quantity < 0 ? 0 : (quantity > kMaxPlaces ? kMaxPlaces : quantity);
    loaded_ = 1;
    places_.growthStep = quantity > 0 ? static_cast<uint32_t>(quantity) : CEngPlainArray<CTourPlace*>::kGrowthStep;
    for (int32_t i = 1; i <= quantity; ++i) {
        char section[24];
        std::snprintf(section, sizeof section, "ELEM_%u", static_cast<unsigned>(i));
        auto* place = new CTourPlace();
        if (place == nullptr) {
            break;
        }
        ini.GetString(section, "GeoPosition", "", text, size);
        CTokenizer tokens(text);
        tokens.ReadDouble(place->first);
        tokens.ReadDouble(place->second);
        ini.GetString(section, "Name", "", text, size);
        place->name = text;
        place->mediaBefore = ini.GetInt(section, "M_Before", -1);
        place->mediaAfter = ini.GetInt(section, "M_After", -1);
        place->icon = ini.GetInt(section, "Icon", -1);
        place->mediaArray = ini.GetInt(section, "M_Array", -1);
        ini.GetString(section, "EntryType", "Dst", text, size);
        place->via = std::strcmp(text, kViaType) == 0 ? 1 : 0;
        if (!places_.Append(place)) {
            delete place;
            break;
        }
    }
    places_.growthStep = CEngPlainArray<CTourPlace*>::kGrowthStep;

    void* memory = EngMakeVirtualPath(containerPath, kMediaFile, path, sizeof path) ? EngAlloc(sizeof(CImageFile))
                                                                                   : nullptr;
    if (memory == nullptr) {
        return 0;
    }
    mediaFile_ = new (memory) CImageFile();
    if (!CImageFile::Open(*mediaFile_, path)) {
        CloseMediaFile();
        return 0;
    }
    return 1;
}

std::unique_ptr<CMediaList> CGuidedTour::GetMedia(int32_t index) const
{
    if (mediaFile_ == nullptr || index == -1) {
        return nullptr;
    }
    return CreateMediaList(*mediaFile_, static_cast<uint32_t>(index));
}
