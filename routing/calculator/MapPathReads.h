// What the route search's path unpacking and its level tests read of a map set, over the map
// set's connection finder, chain decoder and record access, interpreted with the current
// routing configuration.
//
// The map's records hold less than the search can ask for: a composite segment has no record of
// its base segments (the records behind the restriction bit hold turn rules), and no layer
// carries a node-segment flag. Those reads answer none: GetBaseSegments 0 and
// LayerHasNodeSegments false.
#pragma once

#include "cvnRCLift.h"
#include "cvnRCPathUnpack.h"

#include <cstdint>
#include <vector>

class CConnectionFinderImpl;
class CNodeDecoder;
class IRoadRecordAccess;

class MapPathReads final : public IRCPathMap, public IRCSegmentLevels {
public:
    static constexpr uint32_t kNoLevel = 255;

    // All must outlive the adapter; without a finder no segment is linked or mapped.
    MapPathReads(CConnectionFinderImpl* finder, CNodeDecoder& chains, IRoadRecordAccess& access)
        : m_finder(finder), m_chains(chains), m_access(access)
    {
    }

    // A layer id is a map index: its roads are routable on a detailed map.
    bool IsRoutableRoadLayer(uint32_t layer) override;
    int GetBaseSegments(const CRoadSegment&, uint32_t, std::vector<CRoadSegment>&) override { return 0; }
    // The detailed arcs the finder links to a segment of the approximated map; 0, nothing
    // appended, for any other segment or when a record cannot be read.
    int GetLinkedSegments(const CRoadSegment& segment, std::vector<CRoadSegment>& out) override;
    int MapToLevel(const CRoadSegment& segment, uint32_t level, std::vector<CRoadSegment>& out) override;
    // The chains of the super-arc layer with an end at the segment's end B, each from that end
    // on, with the chain's length. The records name no exit keys the search could match, so
    // restrictions and the exit key select nothing. Without a super-arc layer none and 1; 0 for
    // an unfilled segment or a record that cannot be read.
    int GetSuperArcs(const CRoadSegment& from, uint32_t restrictions, uint8_t exitKey,
                     std::vector<cvnRCSuperArc>& out) override;
    bool LayerHasNodeSegments(uint32_t) override { return false; }
    // A routing set of the segment's map holds the segment while its level bits are below the
    // set's threshold.
    uint32_t CountedLevels(const CRoadSegment& segment) override;
    // The first set that holds the segment; kNoLevel when none does.
    uint32_t LevelIndex(const CRoadSegment& segment) override;

private:
    CConnectionFinderImpl* m_finder;
    CNodeDecoder& m_chains;
    IRoadRecordAccess& m_access;
};

// The lift's super arcs over the same chain records, for the moves of one side: the chains with
// an end at the segment's end B that may be left there in the side's direction (a closed chain,
// a one-way chain against it and one without a cost are not), in leaving order with the
// chain's length and cost. The records carry no traffic reference and no exit key: the arcs
// keep the "none" values (no traffic, mask 0, key 255), as the network's moves do.
class MapSuperArcs final : public IRCMappedNodeSource {
public:
    // Both must outlive the source.
    MapSuperArcs(CNodeDecoder& chains, IRoadRecordAccess& access, cvnRCDirection direction)
        : m_chains(chains), m_access(access), m_direction(direction)
    {
    }

    // False for an unfilled segment or a record that cannot be read; true with none without a
    // super-arc layer.
    bool MappedNodes(const CRoadSegment& at, uint32_t restrictionMask, uint8_t exitKey,
                     std::vector<cvnRCSuperArc>& out) override;

private:
    CNodeDecoder& m_chains;
    IRoadRecordAccess& m_access;
    cvnRCDirection m_direction;
};
