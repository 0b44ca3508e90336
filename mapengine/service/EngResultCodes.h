// The engine's result codes, shared by the road-network client, the address and place
// database, destination search and the elevation source. 0 and the success class (bit 31
// clear) mean the operation succeeded.
#pragma once

#include <cstdint>

enum : uint32_t {
    kEngDone = 0,
    kEngDoneNoData = 0x40040000u,       // e.g. no elevation at the point
    kEngEndOfSequence = 0x80040000u,    // no further item
    kEngFailed = 0x80040003u,           // no map data or road network, unreadable record, no memory
    kEngNotAllowed = 0x80040004u,       // not in the current state
    kEngInvalidArgument = 0x80040007u,  // or the addressed record does not exist
    kEngOutputCut = 0x80040008u,        // done, the output cut to the caller's room
    kEngNoMatch = 0x80040009u,          // empty input or nothing matched
};

inline bool EngSucceeded(uint32_t code) { return (code & 0x80000000u) == 0; }
