// Turning a front's parent chain into plain road segments: counting the segments of a chain,
// unpacking it into a path piece (composite segments expanded, segments mapped to their linked
// routable counterpart, gaps between consecutive nodes filled by walking unique continuations)
// and appending segments to a piece with its running length and time.
#pragma once

#include "CRoadSegment.h"
#include "cvnRCSuccessor.h"
#include "cvnRCSuperArc.h"
#include "cvnRCWorkSet.h"

#include <atomic>
#include <cstdint>
#include <vector>

// A run of road segments with its running totals (kilometres and the speed-table time).
struct cvnRCPathPiece {
    std::vector<CRoadSegment> segments;
    double length = 0.0;
    double time = 0.0;

    uint32_t Count() const { return static_cast<uint32_t>(segments.size()); }
    void Clear()
    {
        segments.clear();
        length = 0.0;
        time = 0.0;
    }
};

// What the unpacking reads of the map set besides the connected-segment query. Lists are
// appended to; every query answers 0 when it cannot be read.
class IRCPathMap {
public:
    virtual ~IRCPathMap() = default;
    virtual bool IsRoutableRoadLayer(uint32_t layer) = 0;
    // The base segments of a composite segment's restriction record, in the composite's running
    // sense; recordSwitch is the router options' restriction option.
    virtual int GetBaseSegments(const CRoadSegment& composite, uint32_t recordSwitch,
                                std::vector<CRoadSegment>& out) = 0;
    // The routable segments the connection finder links to the segment.
    virtual int GetLinkedSegments(const CRoadSegment& segment, std::vector<CRoadSegment>& out) = 0;
    // The segment's counterparts at a search level, in its running sense.
    virtual int MapToLevel(const CRoadSegment& segment, uint32_t level, std::vector<CRoadSegment>& out) = 0;
    // The super arcs that start at a connect point at the segment's end.
    virtual int GetSuperArcs(const CRoadSegment& from, uint32_t restrictions, uint8_t exitKey,
                             std::vector<cvnRCSuperArc>& out) = 0;
    // The routing configuration's node-segment flag of the layer.
    virtual bool LayerHasNodeSegments(uint32_t layer) = 0;
    // Bit j set for every search level j whose threshold on the segment's layer is at least the
    // segment's level bits.
    virtual uint32_t CountedLevels(const CRoadSegment& segment) = 0;
};

struct cvnRCUnpackContext {
    ISuccessorSource* network = nullptr;   // the connected-segment enumeration
    IRCPathMap* map = nullptr;
    const std::atomic<uint32_t>* cancel = nullptr;
    uint32_t recordSwitch = 0;             // the router options' restriction option
    bool pedestrian = false;
    // A gap walk that has not reached its point after this many segments, or comes back to a
    // segment it took, gives up: map data may lead it round a ring.
    uint32_t stepLimit = 1u << 16;
};

void cvnRC_AppendSegment(cvnRCPathPiece& piece, const CRoadSegment& segment);
// The length (stored units) is converted through the current routing configuration; without
// one the totals stay.
void cvnRC_AppendSegmentWithTotals(cvnRCPathPiece& piece, const CRoadSegment& segment, uint32_t length);

// A segment of a non-routable link layer that stands for a list of base segments.
bool cvnRC_IsComposite(const CRoadSegment& segment, IRCPathMap& map);

// Segments of the chain from the node up to its root (the root not counted), composite
// segments counted by their base segments. 0 when a record cannot be read or the parent links
// are damaged (an index past the set, or a loop).
int cvnRC_CountChainSegments(const cvnRCUnpackContext& context, const cvnRCWorkSet& set, uint32_t node,
                             uint32_t& count, uint32_t& root);

// Appends the chain's segments from the node towards the root; with forward each is turned
// around (the destination side). 0 on failure or cancellation; the piece then holds what was
// appended so far.
int cvnRC_UnpackChain(const cvnRCUnpackContext& context, const cvnRCWorkSet& set, uint32_t node,
                      cvnRCPathPiece& piece, uint32_t callerValue, bool forward);

// Walks back from the start of segment through junctions with exactly one continuation until
// the parent's end point, appending what it passes (no length). 1 when the point was reached.
int cvnRC_WalkToPoint(const cvnRCUnpackContext& context, const cvnRCNode& parent, const CRoadSegment& segment,
                      bool forward, uint32_t callerValue, cvnRCPathPiece& piece);
