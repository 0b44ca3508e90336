// The engine's record of one layer, as the map configuration describes it: its name, colours,
// semantic types, data-base reference, weight, flags and unpack table. One per engine layer in
// the map data; the records start zeroed and the configuration's readers fill them during the
// engine's start-up, on one thread; afterwards they are only read.
#pragma once

#include <cstdint>

class CUnpackTable;

struct CEngLayerRecord {
    static constexpr uint16_t kNoType = 0xFFFF;
    static constexpr int16_t kNoReference = -1;
    static constexpr uint16_t kDefaultQueueSize = 20;

    // Bits of flags.
    static constexpr uint8_t kFlagMarked = 0x01;
    static constexpr uint8_t kFlagRedundantLabels = 0x02;
    static constexpr uint8_t kFlagAlternativeRouting = 0x04;

    const char* name;                   // pooled text of the engine's name pool
    const CUnpackTable* unpackTable;    // not owned
    uint32_t colour;
    uint32_t defaultColour;
    uint32_t marineColour;
    uint16_t mapNumber;
    int16_t dbReference;                // -1: none
    int16_t dbNumber;
    uint16_t typeCode;                  // kNoType: none
    uint16_t semanticType;              // kNoType: none
    uint16_t marineSemanticType;
    uint16_t anyKindSemanticType;       // the semantic type, independent of the record kind
    uint16_t colour4;                   // index of the 4-bit display's palette
    uint16_t globalWeight;
    uint8_t recordKind;                 // 11 .. 24
    uint8_t flags;
    uint16_t searchGroup;
};
