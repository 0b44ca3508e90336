// A guided tour a map container may carry: an ordered list of places (name, position, icon,
// media references) from the container's "gtr.ini", with the media file "_mmedia_.dat" beside
// it. The engine keeps at most one tour. Nothing in the running system loads one, but engine
// shutdown closes it all the same: the tour installs its Close as the engine's shutdown hook
// when it is first created.
//
// Load runs under the tour's own engine lock; Reset, GetMedia and Close take none and must not
// run during a Load.
#pragma once

#include "CEngPlainArray.h"
#include "CRefStr.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CMediaList;
struct CImageFile;

struct CTourPlace {
    int32_t valid = 1;
    uint8_t via = 0;          // 1 for a via point, 0 for a destination
    double second = 0.0;      // GeoPosition's second number
    double first = 0.0;       // and its first
    int32_t mediaBefore = -1;
    int32_t mediaAfter = -1;
    int32_t icon = -1;
    int32_t mediaArray = -1;
    CRefStr name;

    // noexcept: a new-expression then yields null when the engine heap is out of memory.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);
};

class CGuidedTour {
public:
    // A damaged "Qty" must not make the engine read and keep millions of places.
    static constexpr int32_t kMaxPlaces = 10000;

    // The tour, created empty on first use; null while no engine runs or when no engine lock
    // can be had (tried again on the next call).
    static CGuidedTour* Get();
    // At engine shutdown: resets and deletes the tour, destroys its lock.
    static void Close();

    // 1 when "gtr.ini" was read and "_mmedia_.dat" opened; 0 otherwise, the places read so
    // far kept. A container mounted before a failure stays mounted until the next reset.
    int Load(const char* containerPath);
    // A new media entry of "_mmedia_.dat"; null without a media file or for index -1.
    std::unique_ptr<CMediaList> GetMedia(int32_t index) const;
    // Back to empty; the container release's result, or -1 when none was mounted.
    int Reset();

    int32_t IsLoaded() const { return loaded_; }
    uint32_t PlaceCount() const { return places_.count; }
    const CTourPlace* Place(uint32_t index) const { return index < places_.count ? places_.items[index] : nullptr; }
    const CRefStr& Author() const { return author_; }
    int32_t MediaDescription() const { return mediaDescription_; }
    int32_t MediaStart() const { return mediaStart_; }
    int32_t MediaEnd() const { return mediaEnd_; }
    bool HasMediaFile() const { return mediaFile_ != nullptr; }
    int32_t Container() const { return container_; }

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);

private:
    CGuidedTour() = default;
    ~CGuidedTour();
    CGuidedTour(const CGuidedTour&) = delete;
    CGuidedTour& operator=(const CGuidedTour&) = delete;

    void FreePlaces();
    void CloseMediaFile();

    CEngPlainArray<CTourPlace*> places_;
    int32_t loaded_ = 0;
    CRefStr author_;
    int32_t mediaDescription_ = -1;
    int32_t mediaStart_ = -1;
    int32_t mediaEnd_ = -1;
    CImageFile* mediaFile_ = nullptr;
    int32_t container_ = -1;
};
