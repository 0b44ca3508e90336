// The map point records of the store: the cell point kept in the grid's cell blocks, and the
// whole record that the readers fill and registration takes, which begins with a cell point.
#pragma once

#include "UgdsObjects.h"

#include <cstddef>
#include <cstdint>

// Bits of a cell point's flags word.
namespace UgdsCpState {
constexpr uint32_t kFavourite = 0x2;
constexpr uint32_t kStorageShift = 6;
constexpr uint32_t kStorageMask = 0xC0;
constexpr uint32_t kFlag8 = 0x100;
constexpr uint32_t kOwnGeocache = 0x200;
constexpr uint32_t kHasFavouritePoints = 0x1000;
constexpr uint32_t kStatusShift = 13;
constexpr uint32_t kStatusMask = 0xE000;
constexpr uint32_t kAttributesShift = 16;
}  // namespace UgdsCpState

constexpr uint32_t kUgdsCpHeadBytes = 20;
constexpr uint32_t kUgdsCpNameUnits = 120;  // 119 characters and the terminator

// As stored in a cell block the record ends after its name's terminator, padded to 4 bytes.
struct UgdsCellPoint {
    uint32_t lon = 0;    // store units
    uint32_t lat = 0;
    UgdsManager::UgdsID_t id = 0;
    uint32_t flags = 0;  // UgdsCpState bits
    uint16_t symbol = 0;
    uint16_t spare = 0;
    char16_t name[kUgdsCpNameUnits] = {};
};
static_assert(offsetof(UgdsCellPoint, name) == kUgdsCpHeadBytes);
static_assert(sizeof(UgdsCellPoint) == kUgdsCpHeadBytes + 2 * kUgdsCpNameUnits);

struct UgdsGeocacheArea {
    char16_t code[kUgdsCpNameUnits];
    uint32_t updated;      // GPS seconds of the first log
    uint32_t found;        // GPS seconds
    uint32_t favouritePoints;
    uint32_t extensionOffset;
    uint32_t extensionLocation;  // slot << 20 | length
};

// Custom point of interest: its category's identifier.
struct UgdsCustomPoiArea {
    uint32_t category;
};

// Address point of an address-book entry: the owning entry and its name record (-1 for none),
// in the first two words of the code.
struct UgdsAddressPointArea {
    uint32_t owner;
    int32_t nameRecord;
};

union UgdsPointKindArea {
    UgdsGeocacheArea geocache;
    UgdsCustomPoiArea customPoi;
    UgdsAddressPointArea addressPoint;
    char16_t parentCode[kUgdsCpNameUnits];  // child waypoint: its geocache's code
    char16_t mediaPath[260];                // media point
    uint8_t bytes[520];
};
static_assert(sizeof(UgdsPointKindArea) == 520);

struct PointRecord {
    UgdsCellPoint cp;
    uint32_t time = 0;
    uint32_t textOffset = 0;
    uint32_t location = 0;  // data-file slot << 20 | text length
    UgdsPointKindArea kind{};
};
static_assert(offsetof(PointRecord, time) == sizeof(UgdsCellPoint));
