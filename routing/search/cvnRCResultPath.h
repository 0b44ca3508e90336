// The route of a finished search as path pieces: one piece of road segments per front and
// level, built from the parent chains of the fronts' work sets and the node-to-origin maps
// between the levels, fed in route order into a segment sink; and the base-network walk with
// which a meeting joins two nodes at different points.
#pragma once

#include "cvnRCLevelSeeding.h"
#include "cvnRCLift.h"
#include "cvnRCPathUnpack.h"

#include <cstdint>
#include <vector>

class IRCSegmentVisitor;
class ISegmentList;
class cvnRCSearchStats;
class cvnRCTransitionEvaluator;

constexpr uint32_t kRCPieceFailed = 0xFFFF;

// What the pieces read of a finished search.
struct cvnRCSearchResult {
    uint32_t levels = 0;                 // search levels used; levels - 1 is the base level
    const uint8_t* levelMap = nullptr;   // per level the next admitted level up, 255 none
    uint32_t meetLevel = 0;
    uint32_t meetStart = 0;              // meeting nodes in the start and destination work sets
    uint32_t meetDest = 0;
    bool resultEmpty = false;
    const cvnRCPathPiece* bestPiece = nullptr;   // the meeting's walk between two points, or none
    // Two per level: the destination side's front at 2L, the start side's at 2L + 1.
    cvnRCFrontLevel* fronts = nullptr;
    uint32_t frontCount = 0;
};

// The route's sums as the sink receives them.
struct cvnRCRouteTotals {
    double length = 0.0;
    double time = 0.0;
    bool cancelled = false;
};

struct cvnRCPathPieceServices {
    cvnRCUnpackContext unpack;                        // network, map, cancel flag, record switch
    cvnRCTransitionEvaluator* evaluator = nullptr;   // for the meeting's walk
    IRCSegmentLevels* segmentLevels = nullptr;
    cvnRCSearchStats* stats = nullptr;
    IRCSegmentVisitor* segmentCheck = nullptr;        // the request's, asked about traffic stretches
    uint32_t configuredLevels = 0;                    // the routing configuration's search levels
    uint32_t profileIndex = 0;
    bool countLevels = false;                         // the active profile's first word
};

// The level below L that climbs to L: the highest level index whose map entry is L; 255 none.
uint32_t cvnRC_LevelBelow(const uint8_t* levelMap, uint32_t levels, uint32_t level);

// Appends the other piece's segments, from the last to the first when reversed, and its totals.
void cvnRC_AppendPiece(cvnRCPathPiece& piece, const cvnRCPathPiece& other, bool reversed);

class cvnRCPathPieces {
public:
    explicit cvnRCPathPieces(const cvnRCPathPieceServices& services) : m_s(services) {}

    // Builds every front's piece from the meeting down to both endpoints; the number of
    // segments of all pieces, or kRCPieceFailed.
    uint32_t CollectPieces(const cvnRCSearchResult& result);
    // One front's piece at one level; the index becomes the origin in the level below. 0 when
    // the front has no nodes there, kRCPieceFailed on failure.
    uint32_t BuildLevelPiece(const cvnRCSearchResult& result, uint32_t level, cvnRCSide side, uint32_t& index,
                             const cvnRCPathPiece* extra);
    // What lies between lifted node r of the level and its origin in the level below.
    bool AppendBelow(const cvnRCSearchResult& result, uint32_t level, cvnRCSide side, uint32_t node,
                     cvnRCPathPiece& piece, uint32_t& origin);
    // A segment list appended from its last segment to its first, each turned around unless
    // forward, link segments expanded under the restriction option.
    bool AppendSegmentList(const std::vector<CRoadSegment>& list, uint32_t firstLength, bool forward,
                           cvnRCPathPiece& piece);
    // From start node S along first segment f over roads of level index B or below to the
    // point of destination node D, taking the first usable move at every junction. The piece
    // holds the walk in route order, empty on failure. Bounded: a walk that comes back to a
    // road it took or runs past the step limit fails.
    bool WalkBetween(const cvnRCNode& start, const cvnRCNode& destination, const CRoadSegment& first,
                     uint32_t level, cvnRCPathPiece& piece, uint32_t& addedCost);
    // Every segment of the route in order into the sink, the pieces' totals added up. 0 when the
    // route is empty or the sink refused a segment.
    int FeedRoute(const cvnRCSearchResult& result, ISegmentList& sink, cvnRCRouteTotals& totals);

    // The front's piece at the level (made on first use).
    cvnRCPathPiece& Piece(uint32_t level, cvnRCSide side);

private:
    cvnRCFrontLevel* Front(const cvnRCSearchResult& result, uint32_t level, cvnRCSide side) const;

    cvnRCPathPieceServices m_s;
    std::vector<cvnRCPathPiece> m_pieces;
};
