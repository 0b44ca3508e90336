// The kinds, identifiers and coordinates through which the rest of the system talks to the
// user geodata store.
#pragma once

#include <cstdint>

// One bit per kind; masks combine kinds (delete by kind, import and visibility masks), a
// single object has exactly one bit.
enum class UGDS_Object_e : uint32_t {
    None = 0,
    Waypoint = 0x1,
    Geocache = 0x2,
    MediaPoint = 0x4,
    SpeedTrap = 0x8,
    CustomPoi = 0x10,
    GeocacheChild = 0x20,
    AddressPoint = 0x40,
    Track = 0x80,
    Route = 0x100,
    AddressEntry = 0x200,
    Category = 0x400,
    AddressName = 0x800,
    Polyline = 0x1000,
    Polygon = 0x2000,
    All = 0x3FFF,
};

constexpr UGDS_Object_e operator|(UGDS_Object_e a, UGDS_Object_e b)
{
    return static_cast<UGDS_Object_e>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr UGDS_Object_e operator&(UGDS_Object_e a, UGDS_Object_e b)
{
    return static_cast<UGDS_Object_e>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr UGDS_Object_e operator~(UGDS_Object_e a)
{
    return static_cast<UGDS_Object_e>(~static_cast<uint32_t>(a) & static_cast<uint32_t>(UGDS_Object_e::All));
}
constexpr UGDS_Object_e& operator|=(UGDS_Object_e& a, UGDS_Object_e b) { return a = a | b; }
constexpr UGDS_Object_e& operator&=(UGDS_Object_e& a, UGDS_Object_e b) { return a = a & b; }

namespace UgdsManager {
// (number << 4) | bit index of the kind; 0 is none, anything below 16 is invalid.
using UgdsID_t = uint32_t;
}  // namespace UgdsManager

namespace UgdsIds {

constexpr uint32_t kKindBits = 4;
constexpr UgdsManager::UgdsID_t kNone = 0;
constexpr UgdsManager::UgdsID_t kActiveTrack = (1u << kKindBits) | 7;  // slot 1 of the tracks
constexpr UgdsManager::UgdsID_t kReservedRoute = (1u << kKindBits) | 8;

// Bit index of a single kind (Waypoint 0 ... Polygon 13); -1 for none or a mask.
int BitIndex(UGDS_Object_e kind);
// The kind of an identifier; None for an identifier below 16.
UGDS_Object_e KindOf(UgdsManager::UgdsID_t id);
uint32_t NumberOf(UgdsManager::UgdsID_t id);
// 0 for a kind that is not a single kind or a number of 0.
UgdsManager::UgdsID_t Make(UGDS_Object_e kind, uint32_t number);

}  // namespace UgdsIds

// A position in store units: word 0 longitude, word 1 latitude, both 0 .. 2^31.
struct UgdsStorePoint_t {
    uint32_t lon = 0;
    uint32_t lat = 0;
};
