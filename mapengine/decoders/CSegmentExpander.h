// Expands location segment references into the road segments behind them, one by one to a
// visitor, with the box of every point run touched and, for links seen from neighbouring
// cells, attribute entries for the map database's list. References of the primary layer set
// are walked through the road network; others link by link from the cell's first point.
//
// The map set's parts it reads (the cell's segment layer, the road network, the link decoder,
// the layer record) come through ISegmentExpansionSource, which the map database implements.
#pragma once

#include "BoxLinkDecoders.h"
#include "CIntBox.h"
#include "CLocationReference.h"
#include "CRoadSegment.h"

#include <cstdint>

// A cell's segment layer as the expansion reads it: the point array and the layer's highest
// level.
struct CExpansionCell {
    const GeoMapPoint* points = nullptr;
    uint32_t count = 0;
    uint8_t highestLevel = 0;
};

// A link record that the link decoder found, as decoded.
struct CExpansionLink {
    uint16_t firstNode = 0;    // where the run ends
    uint16_t secondNode = 0;   // where the run starts
    CRoadSegment segment;
    uint32_t linkId = 0;
    uint32_t secondId = 0;
    uint32_t thirdId = 0;
    uint32_t key = 0;
    CLinkDetailHalf halves[2] = {};
};

// One entry of the out list: a link's own entry, or one of the two entries of its detail
// halves.
struct CExpansionAttribute {
    static constexpr uint8_t kLink = 0;
    static constexpr uint8_t kDetailHalf = 1;
    // Flags byte: bits 0-6 the level, bit 7 set unless a reference starting before the link's
    // end runs in direction 0.
    static constexpr uint8_t kLevelMask = 0x7F;
    static constexpr uint8_t kNoReverse = 0x80;

    uint8_t kind = kLink;
    uint32_t secondId = 0;
    uint32_t thirdId = 0;
    uint32_t key = 0;
    uint8_t flags = 0;
    // Detail halves only.
    uint32_t otherCell = 0;
    uint32_t otherWord = 0;
    uint32_t linkId = 0;
    uint32_t combined = 0;
    uint8_t fieldByte = 0;
};

class ISegmentExpansionSource {
public:
    static constexpr uint16_t kNoLayerSet = 0xFFFF;

    virtual ~ISegmentExpansionSource() = default;
    // The routing configuration's primary layer set; kNoLayerSet when none.
    virtual uint16_t PrimaryLayerSet() = 0;
    // Loads the segment layer of the reference's cell; 0 on failure. The points stay valid
    // until the next load.
    virtual int LoadCell(const CLocSegmentRef& reference, CExpansionCell& cell) = 0;
    // The road network's segment that starts at the point index on the level; 0 when none.
    virtual int SegmentAt(const CLocSegmentRef& reference, uint32_t level, uint32_t pointIndex,
                          CRoadSegment& segment) = 0;
    // The link record at a point (coordinates doubled plus one) of the reference's layer on the
    // level; 0 when none is there.
    virtual int FindLink(const CLocSegmentRef& reference, uint32_t level, GeoMapPoint point,
                         CExpansionLink& link) = 0;
    // A segment's identifiers and key from the road network's attribute record; 0 on failure.
    virtual int SegmentAttribute(const CRoadSegment& segment, CExpansionAttribute& attribute) = 0;
    // The byte of the layer record's field 1 for the reference's layer.
    virtual uint8_t LayerFieldByte(const CLocSegmentRef& reference) = 0;
};

class ISegmentExpansionVisitor {
public:
    virtual ~ISegmentExpansionVisitor() = default;
    // 0 ends the expansion.
    virtual int Visit(const CRoadSegment& segment) = 0;
};

class IExpansionAttributeList {
public:
    virtual ~IExpansionAttributeList() = default;
    // 0 when the entry could not be kept.
    virtual int Append(const CExpansionAttribute& attribute) = 0;
};

class CSegmentExpander {
public:
    static constexpr uint16_t kNodeMask = 0x1FFF;

    explicit CSegmentExpander(ISegmentExpansionSource& source);

    // 1 when every lookup, visit and append succeeded; 0 at the first that failed, what was
    // visited and appended so far kept. A link or segment that does not carry the walk past the
    // current point index ends it with 0, so damaged node numbers cannot loop. The reference's
    // condition byte is read as the level to start from.
    int Expand(const CLocSegmentRef* references, uint32_t count, ISegmentExpansionVisitor& visitor,
               IExpansionAttributeList& attributes, CIntBox& box);

private:
    // Whether b continues a's group: same cell, layer word, layer and level byte.
    static bool SameGroup(const CLocSegmentRef& a, const CLocSegmentRef& b);
    int WalkSegments(const CLocSegmentRef& reference, uint32_t level);
    int WalkLinks(const CLocSegmentRef* group, uint32_t count, uint32_t level);
    // The link's flags byte and its attribute entries; 0 when an append failed.
    int AppendLinkEntries(const CLocSegmentRef* group, uint32_t count, uint32_t level, uint32_t end,
                          const CExpansionLink* link, const CRoadSegment& segment);
    // The point run lo .. hi united into the box; 0 when it lies outside the cell.
    int UniteRun(uint32_t lo, uint32_t hi);

    ISegmentExpansionSource& source_;
    CExpansionCell cell_;
    ISegmentExpansionVisitor* visitor_ = nullptr;
    IExpansionAttributeList* attributes_ = nullptr;
    CIntBox* box_ = nullptr;
    uint32_t current_ = 0;
    uint32_t highestLevel_ = 0;
};
