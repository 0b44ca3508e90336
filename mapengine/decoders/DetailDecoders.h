// Decoders of the point records that carry detail lists, each on the point level: directed
// values (kind 19), entry tables (kind 20), word lists (kind 21), text panels (kind 22), groups
// of 4-bit values (kind 23) and named values (kind 24). Their arrays are pool blocks owned by
// the decoder, freed at the next record and when it is destroyed; an array whose allocation
// failed is null with its count kept, and readers treat it as empty.
//
// Four kinds are records of the map database and fill its layouts when they parse: directed
// values are connection points, entry tables junction rules, word lists speed-limit tiles and
// groups lane traversals (see each). A failed parse leaves the layout empty.
#pragma once

#include "CJunctionRecordDecoders.h"
#include "CRoadRecordDecoders.h"
#include "PointLayers.h"

#include <cstdint>

// As a connection point: chain cell and record the id and word, node N1 (13 bits), entry index
// N2, entry and chain fractions values A and B, the direction mode, turn masks for directions
// 1 and 0 the first and second class fields. Its two further words are not stored (0).
struct CDirectedValueDecoder : CConnectionPointRecordDecoder {
    static constexpr uint8_t kKind = 19;
    static constexpr uint16_t kLevels = 3;

    float valueA;
    float valueB;
    int32_t id;
    uint16_t word;
    uint16_t firstNumber;      // 13 bits; 0xFFFF none
    uint16_t secondNumber;     // 14 bits
    uint8_t flag;
    // The classes of the long form (2 bits each), or the compact form's values.
    uint32_t firstClass;
    uint32_t secondClass;
    uint8_t directionMode;     // 0, 1 or 2
    uint8_t compact;
};

struct CFlagEntry {
    uint8_t type;    // 1: first byte's bit 7 was set, 2: bit 6, else 0; the bit cleared
    uint8_t first;
    uint8_t second;
};

struct CSplitEntry {
    uint8_t low;     // bits 0-4 of the first byte
    uint8_t high;    // bits 5-7
    uint8_t bytes[27];
};

// As junction rules: each 28-byte entry a time rule (arm the 5-bit value, kind the 3-bit one),
// each 29-byte entry a timed prohibition (from-arm, to-arm, then the rule), each flag entry a
// turn rule (from-arm, to-arm, kind its type).
struct CEntryTableDecoder : CJunctionRuleRecordDecoder {
    static constexpr uint8_t kKind = 20;
    static constexpr uint16_t kLevels = 3;
    static constexpr uint32_t kWideBytes = 29;
    static constexpr uint32_t kSplitBytes = 28;

    uint8_t* wideEntries;      // wideCount x 29 bytes as stored
    CFlagEntry* flagEntries;
    CSplitEntry* splitEntries;
    uint16_t wideCount;
    uint16_t flagCount;
    uint16_t splitCount;
    CJunctionTimeRule* ruleTimeRules;
    CTimedProhibition* ruleProhibitions;
    CTurnRule* ruleTurnRules;
};

// A speed-limit tile: its entries (entryCount x 2 bytes as stored) are the end codes and speed
// bytes.
struct CWordListDecoder : CSpeedLimitRecordDecoder {
    static constexpr uint8_t kKind = 21;
    static constexpr uint16_t kLevels = 3;
};

struct CPanelElement {
    const char* text;          // inside the panel's text block
    int32_t value;             // -1 unless a "%" gave one
    uint8_t type;              // 1 "!", 2 "*", 3 "#", 4 "?", 5 "$"
    int32_t number;            // 5 unless an "@" gave one
    uint16_t column;
    uint16_t row;
};

struct CPanelItem {
    const uint8_t* data;       // inside the shared data block
    uint16_t size;
    CPanelElement* elements;
    uint16_t elementCount;
};

struct CPanelDecoder : CPointRecordDecoder {
    static constexpr uint8_t kKind = 22;
    static constexpr uint16_t kLevels = 3;

    CPanelItem* items;
    uint16_t itemCount;
    uint8_t variableItems;
    uint8_t* data;             // the items' data
    uint8_t* nibbles;          // nibbleCount values, high nibble first
    uint16_t nibbleCount;
    char* text;                // the patterns, NUL-terminated at the end
};

struct CGroupEntry {
    uint8_t bytes[2];
    uint8_t high;              // 255 for a stored 15
    uint8_t low;
};

struct CEntryGroup {
    uint8_t header[2];         // group 0 has none
    uint16_t count;
    CGroupEntry* entries;
};

struct CNibbleList {
    uint8_t byte;
    uint16_t value;
    uint16_t count;            // 4-bit values, two per stored byte
    uint8_t* values;           // 255 for a stored 15
};

// As a lane traversal: the main point is the record's, group 0's entries the main items
// (from-arm, to-arm, from-lane, to-lane), groups 1 to n the sub-junctions (header bytes the
// signed offsets dx, dy), each list an arm descriptor (byte the arm, its 4-bit pairs the byte
// pairs, one per stored byte).
struct CGroupDecoder : CLaneRecordDecoder {
    static constexpr uint8_t kKind = 23;
    static constexpr uint16_t kLevels = 3;

    CEntryGroup* groups;       // groupCount + 1, group 0 first
    uint16_t groupCount;
    CNibbleList* lists;
    uint16_t listCount;
    CLaneItem* laneItems;      // every group's items, group 0 first
    CLaneSubJunction* laneSubJunctions;
    CLaneArmDescriptor* laneDescriptors;
};

struct CNamedValue {
    uint8_t textLength;
    uint8_t* text;             // its own block, not terminated
    uint32_t value;
    uint8_t byte;
    uint16_t word;
};

struct CNamedValueDecoder : CPointRecordDecoder {
    static constexpr uint8_t kKind = 24;
    static constexpr uint16_t kLevels = 3;

    CNamedValue* entries;
    uint16_t entryCount;
};

int InitDirectedValue(CDirectedValueDecoder* decoder, uint16_t depth);
int InitEntryTable(CEntryTableDecoder* decoder, uint16_t depth);
int InitWordList(CWordListDecoder* decoder, uint16_t depth);
int InitPanel(CPanelDecoder* decoder, uint16_t depth);
int InitGroup(CGroupDecoder* decoder, uint16_t depth);
int InitNamedValue(CNamedValueDecoder* decoder, uint16_t depth);
// From the pool; null when memory runs out.
CDirectedValueDecoder* CreateDirectedValueDecoder();
CEntryTableDecoder* CreateEntryTableDecoder();
CWordListDecoder* CreateWordListDecoder();
CPanelDecoder* CreatePanelDecoder();
CGroupDecoder* CreateGroupDecoder();
CNamedValueDecoder* CreateNamedValueDecoder();
