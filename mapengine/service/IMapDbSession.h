// What the road-network client reads of a map session: the road network of its map set, the
// connection finder, the segment-name reader and the name record of a segment's own name.
// The default session of a map set implements it; tests install their own.
#pragma once

#include "CConnectionFinder.h"
#include "CRoadSegment.h"

#include <cstdint>

class CRoadNetwork;
class IDbCollation;
class bvCDbStringComparator;

// Room of the engine's name fields: 100 characters and the zero.
constexpr uint32_t kEngNameRoom = 101;

// A segment's own name as the road network reads it from the segment's attribute record.
struct CSegmentNameRecord {
    int32_t nameId = -1;
    uint16_t firstCode = 0;    // the decoded class code of the record
    uint16_t secondCode = 5;
    char text[kEngNameRoom] = {};
};

// The address record of a road feature: its two address sides, each six texts (the house
// numbers at the two ends of the side's range, further address texts, the area name) and a
// value. The texts are the reader's, valid until its next read; null ones count as empty.
struct CAddressRecord {
    struct Side {
        const char* texts[6] = {};
        int32_t value = 0;
    };
    uint8_t flag = 0;
    Side sides[2];
};

// One name of a segment from the name reader.
struct CSegmentNameEntry {
    char name[kEngNameRoom] = {};
    int32_t recordType = -1;       // -1 for the segment's own name
    uint16_t attributeType = 255;  // 255 for the own name
    uint16_t classCode = 255;      // 255 for the own name
};

// The per-map-set reader of every name of a segment: its own name first, then the names of
// the attribute records attached to it, each once.
class ISegmentNameReader {
public:
    virtual ~ISegmentNameReader() = default;
    // Whether Open reads the segment's shape points (the client asks it to).
    virtual void SetReadShape(bool read) = 0;
    // 1 when the first attribute record was read.
    virtual int Open(const CRoadSegment& segment, int textMode) = 0;
    // 1 with the next distinct name, 0 at the end.
    virtual int NextName(CSegmentNameEntry& out) = 0;
};

class IMapDbSession {
public:
    virtual ~IMapDbSession() = default;
    // Null when the map set cannot make it.
    virtual CRoadNetwork* GetRoadNetwork() = 0;
    // A holder of the map set's connection finder; null, or holding null, without one.
    virtual CConnectionFinderHolder* GetConnectionFinder() = 0;
    virtual ISegmentNameReader* GetConnectionState() = 0;
    // The segment's own name record; 1 when the text was read or nothing had to be read.
    virtual int GetSegmentNameRecord(const CRoadSegment& segment, CSegmentNameRecord& out, int flag) = 0;
    // The code the map set's attribute table holds for an engine layer; 0 without an
    // attribute table or for a layer outside it.
    virtual int GetLayerCode(uint32_t layer, uint16_t& code) = 0;
    // The name offset of the text record of the segment's feature in its level layer; 0 when
    // the feature or its text record cannot be read.
    virtual int GetSegmentNameOffset(const CRoadSegment& segment, uint32_t levelLayer, int32_t& offset) = 0;
    // The address record at a name offset of the layer's text table; 0 when none is read.
    virtual int ReadAddressRecord(uint32_t layer, int32_t nameOffset, CAddressRecord& out) = 0;
    // The code page of the layer's text table; null when it has none.
    virtual IDbCollation* GetLayerCodePage(uint32_t layer) = 0;
    virtual bool IsMetroAreaName(const char* name, const bvCDbStringComparator& comparator) = 0;
    // The tiles of the map set's tile index; a map set without one has none.
    virtual uint32_t GetTileCount() const { return 0; }
};
