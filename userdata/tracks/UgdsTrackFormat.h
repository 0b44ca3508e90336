// Stored formats of tracks: the 16-byte point record (also the active-track file's record,
// read by the track saver), the 512-byte header record of the track table and the 40-byte
// descriptor of a scale's point blocks. All little-endian.
#pragma once

#include "UgdsFormat.h"

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the track records are stored as they lie in memory");

struct TrackPoint {
    uint32_t lon = 0;
    uint32_t lat = 0;
    uint32_t time = 0;   // GPS seconds, 0 for none
    int32_t flags = 0;   // bits 0-7 point flags, 8-31 elevation in 1/256 m (signed)
};
static_assert(sizeof(TrackPoint) == 16);

namespace TrackFlags {
constexpr int32_t kMedia = 0x01;
constexpr int32_t kSegmentEnd = 0x08;
constexpr int32_t kOnRoute = 0x10;
}  // namespace TrackFlags

// Bits of the header's flag byte.
namespace TrackHeaderFlags {
constexpr uint8_t kHasMedia = 0x01;
constexpr uint8_t kFavourite = 0x02;
constexpr uint8_t kReverse = 0x04;
constexpr uint8_t kStorageMask = 0x18;
constexpr uint8_t kShown = 0x80;
}  // namespace TrackHeaderFlags

struct TrackScale {
    float tolerance = 0;  // metres; 0 for scale 0
    int32_t descriptors = 0;
    uint32_t table = 0;   // block of the descriptor table
};
static_assert(sizeof(TrackScale) == 12);

constexpr int kTrackScales = 7;

struct TrackHeader {
    char16_t name[120] = {};
    uint32_t minPt[4] = {};  // lon, lat, time, AND of flag bytes | minimum elevation
    uint32_t maxPt[4] = {};  // lon, lat, time, OR of flag bytes | maximum elevation
    TrackPoint firstPt;
    TrackPoint lastPt;
    float length = 0;
    float area = 0;
    float perimeter = 0;
    int32_t count = 0;
    uint32_t color = 0;
    uint16_t sym[4] = {};
    uint32_t creationTime = 0;
    uint32_t trkEndOffset = 0;  // byte offset of "</trk>" in the GPX file
    uint16_t xmlId = 0;
    uint8_t flags = 0;
    int8_t scales = 0;
    uint32_t reserve = 0;  // blank characters after the file's head
    uint8_t zero1[32] = {};
    TrackScale scale[kTrackScales];
    uint8_t zero2[48] = {};

    uint32_t Storage() const { return (flags & TrackHeaderFlags::kStorageMask) >> 3; }
};
static_assert(sizeof(TrackHeader) == 512);
static_assert(offsetof(TrackHeader, minPt) == 240);
static_assert(offsetof(TrackHeader, firstPt) == 272);
static_assert(offsetof(TrackHeader, length) == 304);
static_assert(offsetof(TrackHeader, count) == 316);
static_assert(offsetof(TrackHeader, sym) == 324);
static_assert(offsetof(TrackHeader, creationTime) == 332);
static_assert(offsetof(TrackHeader, xmlId) == 340);
static_assert(offsetof(TrackHeader, flags) == 342);
static_assert(offsetof(TrackHeader, reserve) == 344);
static_assert(offsetof(TrackHeader, scale) == 380);
static_assert(offsetof(TrackHeader, zero2) == 464);

struct TrackBlockDesc {
    uint32_t minPt[4] = {};
    uint32_t maxPt[4] = {};
    uint32_t word32 = 0;  // 0-19 "PNT|" block, 20 segment bit, 24-31 count bits 12-19
    uint32_t word36 = 0;  // 0-19 "TL2|" block, 20-31 count bits 0-11

    static constexpr uint32_t kSegmentBit = 1u << 20;
    uint32_t PointBlock() const { return word32 & 0xFFFFF; }
    uint32_t TimeBlock() const { return word36 & 0xFFFFF; }
    uint32_t Count() const { return (word32 >> 24) << 12 | word36 >> 20; }
    bool Segmented() const { return (word32 & kSegmentBit) != 0; }
    void SetPointBlock(uint32_t b) { word32 = (word32 & ~0xFFFFFu) | (b & 0xFFFFF); }
    void SetTimeBlock(uint32_t b) { word36 = (word36 & ~0xFFFFFu) | (b & 0xFFFFF); }
    void SetCount(uint32_t n)
    {
        word32 = (word32 & 0x00FFFFFF) | ((n >> 12) & 0xFF) << 24;
        word36 = (word36 & 0xFFFFF) | (n & 0xFFF) << 20;
    }
    void SetSegmented(bool on) { word32 = on ? word32 | kSegmentBit : word32 & ~kSegmentBit; }
};
static_assert(sizeof(TrackBlockDesc) == 40);

namespace UgdsTrackFormat {
constexpr uint32_t kActiveTrackId = 0x17;
constexpr uint32_t kTrackKind = 7;  // bit index of tracks (0x80)
constexpr uint32_t kHeaderBytes = 512;
constexpr int kTableRequest = 66;
// Additional header: track slots in use (high-water mark), the table's chain, the bitmap, and
// two of the capacity limits.
constexpr uint32_t kAddHighWater = 1700;
constexpr uint32_t kAddChain = 1704;
constexpr uint32_t kAddBitmap = 1708;
constexpr uint32_t kBitmapBytes = 128;
constexpr uint32_t kAddSlotLimit = UgdsFormat::kAddLimits + 12;
constexpr uint32_t kAddMaxPoints = UgdsFormat::kAddLimits + 20;
// Thinning tolerances of scales 1 to 6, metres.
constexpr float kTolerances[6] = {1.5f, 19.5f, 115.0f, 480.0f, 3000.0f, 19500.0f};
}  // namespace UgdsTrackFormat
