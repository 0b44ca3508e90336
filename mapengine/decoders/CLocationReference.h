// A location reference (a table, a start code and an extent along the locations' neighbours)
// and the location segment references it resolves to: a run of segment indexes in one cell
// and layer with the direction its condition produced.
#pragma once

#include <cstdint>
#include <type_traits>

struct CLocationReference {
    static constexpr uint8_t kAnySubtable = 255;

    uint8_t subtable;      // 255 = any
    uint8_t table;
    uint16_t startCode;
    int32_t eventKey;      // the key the time rules keep what the reference resolves to under
    int16_t eventWord;
    uint16_t extent;       // below 2 means 1
    uint8_t extra;
    uint32_t directionMode;   // 1 follows the second neighbour, otherwise the first
};

struct CLocSegmentRef {
    int32_t cellId;
    int16_t layerWord;
    uint8_t layer;          // the location list's layer index
    uint8_t condition;      // direction condition code, 0-7
    uint16_t firstSegment;
    uint16_t lastSegment;   // or the count, as the list asks
    uint32_t direction;     // 1 when the condition produced direction 1
};

static_assert(sizeof(CLocSegmentRef) == 16, "a location segment reference is 16 bytes");
static_assert(std::is_trivially_copyable_v<CLocSegmentRef>);
