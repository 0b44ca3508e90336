// Stored formats of routes: the 272-byte point record callers pass in and read out, and the
// 512-byte header record of the route table. All little-endian.
#pragma once

#include "UgdsFormat.h"

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the route records are stored as they lie in memory");

struct RoutePoint {
    uint32_t lon = 0;
    uint32_t lat = 0;
    uint32_t textOffset = 0;  // of the point's rtept element in the route's file
    uint32_t textLength = 0;  // bits 0-19 the element's byte length, 20-31 the caller's
    int32_t ele = 0;          // bits 0-7 flags, 8-31 elevation in 1/256 m (signed)
    char16_t name[124] = {};
    uint16_t sym = 0;
    uint16_t type = 0;  // bits 0-3 point kind
};
static_assert(sizeof(RoutePoint) == 272);
static_assert(offsetof(RoutePoint, name) == 20);
static_assert(offsetof(RoutePoint, sym) == 268);

namespace RouteHeaderFlags {
constexpr uint8_t kHasMedia = 0x01;
constexpr uint8_t kFavourite = 0x02;
constexpr uint8_t kCrossesMeridian = 0x04;
constexpr uint8_t kStorageMask = 0x18;
constexpr uint8_t kShown = 0x80;
}  // namespace RouteHeaderFlags

struct RouteDrawEntry {
    uint32_t block = 0;
    uint8_t unused[8] = {};
};
static_assert(sizeof(RouteDrawEntry) == 12);

struct RouteHeader {
    char16_t name[120] = {};
    uint32_t minPt[4] = {};  // lon, lat, AND of flag bytes | minimum elevation, unused
    uint32_t maxPt[4] = {};  // lon, lat, OR of flag bytes | maximum elevation, unused
    uint32_t firstPt[4] = {};
    uint32_t lastPt[4] = {};
    float length = 0;
    float area = 0;
    float perimeter = 0;
    int32_t count = 0;
    uint32_t color = 0;
    uint32_t creationTime = 0;
    uint32_t chain = 0;  // first block of the point records
    uint8_t kept1[16] = {};
    uint16_t xmlId = 0;
    uint8_t flags = 0;
    uint8_t drawCount = 0;
    uint8_t kept2[20] = {};
    RouteDrawEntry draw[11];
    uint8_t kept3[8] = {};

    uint32_t Storage() const { return (flags & RouteHeaderFlags::kStorageMask) >> 3; }
};
static_assert(sizeof(RouteHeader) == 512);
static_assert(offsetof(RouteHeader, minPt) == 240);
static_assert(offsetof(RouteHeader, lastPt) == 288);
static_assert(offsetof(RouteHeader, count) == 316);
static_assert(offsetof(RouteHeader, chain) == 328);
static_assert(offsetof(RouteHeader, xmlId) == 348);
static_assert(offsetof(RouteHeader, flags) == 350);
static_assert(offsetof(RouteHeader, draw) == 372);

namespace UgdsRouteFormat {
constexpr uint32_t kFixedRouteId = 0x18;
constexpr uint32_t kRouteKind = 8;  // bit index of routes (0x100)
constexpr uint32_t kHeaderBytes = 512;
constexpr int kTableRequest = 67;
constexpr uint32_t kAddHighWater = 1836;
constexpr uint32_t kAddChain = 1840;
constexpr uint32_t kAddBitmap = 1844;
constexpr uint32_t kBitmapBytes = 128;
constexpr uint32_t kAddSlotLimit = UgdsFormat::kAddLimits + 16;
constexpr uint32_t kAddMaxPoints = UgdsFormat::kAddLimits + 24;
constexpr uint32_t kTagPoints = UgdsFormat::kTagTrackPoints;  // "PNT|"
}  // namespace UgdsRouteFormat
