// What the turn evaluation reads of the map database at a junction: the turn masks and key
// bytes of the arc records and the restriction records between two segments. CMapJunctionData
// implements it over a map set's readers; tests may install the fixture network's.
#pragma once

#include "CRoadSegment.h"
#include "GeoTypes.h"

#include <cstdint>

class CDateTime;

// The junction words of a segment at one end: the turn mask of that end in the segment's
// running sense (bit k forbids leaving along the arc whose key byte, in the sense running into
// the junction, is k) and the segment's key byte.
struct CJunctionWords {
    uint32_t turnMask = 0;
    uint8_t keyByte = 255;
};

// The three flags of the restriction record between two segments.
struct CRestrictionFlags {
    bool first = false;
    bool second = false;
    bool third = false;
};

// One sign record of a sign tile: its key bytes (from the junction's entering arc, then each
// arc of the sign's path) and its texts with their group numbers.
struct CSignRecordText {
    const char* text;
    uint16_t group;
    int32_t values[3];
    uint16_t number;
};
struct CSignRecord {
    const uint8_t* keys;
    uint32_t keyCount;
    const CSignRecordText* texts;
    uint32_t textCount;
};

// One of the two sign blocks of an arc record: six words (the first 0 when the block is
// absent, the second the address of the arc the sign continues on), the shape point index of
// the arc end it belongs to and its point (map units).
struct CSignBlock {
    uint32_t words[6] = {};
    uint16_t node = 0;
    GeoMapPoint point{0, 0};
};

struct CArcSignBlocks {
    CSignBlock blocks[2];
    GeoMapPoint reference{0, 0};   // the arc record's reference point
};

class IJunctionData {
public:
    virtual ~IJunctionData() = default;
    // The words at end (0 A, 1 B) from the segment's arc record, or its node record for the
    // last piece of a chain, at the level; 0 when unreadable.
    virtual int GetJunctionWords(const CRoadSegment& segment, int end, uint32_t level, CJunctionWords& out) = 0;
    // The segment's key byte of its own running sense at the level; 0 when unreadable.
    virtual int GetKeyByte(const CRoadSegment& segment, uint32_t level, uint8_t& key) = 0;
    // The restriction record between from and to at the time (null: none given); 0 when none
    // could be read.
    virtual int GetRestriction(const CRoadSegment& from, const CRoadSegment& to, const CDateTime* time,
                               CRestrictionFlags& out) = 0;

    // Sign tiles: loads the tile of the layer at a point (map units); then its records in tile
    // order and its bytes by position. 0 when the tile cannot be loaded.
    virtual int LoadSignTile(GeoMapPoint point, uint32_t layer) = 0;
    virtual uint32_t GetSignRecordCount() = 0;
    virtual const CSignRecord* GetSignRecord(uint32_t index) = 0;
    virtual uint8_t GetTileByte(uint32_t position) = 0;
    // The arc of the layer leaving point with the key byte at the level, decoded to start there.
    virtual int FindArcLeaving(GeoMapPoint point, uint32_t layer, uint8_t key, uint32_t level, CRoadSegment& out) = 0;
    // The restriction key pairs (from key, to key) of a junction from the layer's tile: at
    // most room of them into pairs, their number into count; 0 when the tile cannot be read.
    virtual int GetKeyPairs(GeoMapPoint junction, uint32_t layer, uint8_t (*pairs)[2], uint32_t room,
                            uint32_t& count) = 0;
    // The arcs meeting at a junction at the level, one per NextArcAt: decoded to end at the
    // junction, with their key byte there; NextArcAt gives 0 after the last.
    virtual int BeginArcsAt(GeoMapPoint junction, uint32_t layer, uint32_t level) = 0;
    virtual int NextArcAt(CRoadSegment& arc, uint8_t& key) = 0;
    // The sign blocks of the segment's arc record at its level slot; 0 when it is not found.
    virtual int GetSignBlocks(const CRoadSegment& segment, CArcSignBlocks& out) = 0;
    // Loads the arc a present block addresses (its second word, with the record in its third)
    // in the layer and level slot, with its sign blocks; then DecodeSignArc gives it as a
    // segment (with the direction flag it ends at the arc's first point). 0 when it cannot be
    // loaded.
    virtual int LoadSignArc(const CSignBlock& block, uint32_t layer, uint32_t levelSlot, CArcSignBlocks& out) = 0;
    virtual int DecodeSignArc(bool directionFlag, CRoadSegment& out) = 0;
    // The symbol byte of the segment's attribute record; 0 when it has none.
    virtual int GetSymbolByte(const CRoadSegment& segment, uint8_t& symbol) = 0;
};
