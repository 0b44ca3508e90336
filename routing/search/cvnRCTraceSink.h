// Where the route search narrates its decisions when a request asks for it. The texts are
// fixed; numbers go to the sink as numbers and the sink formats them. Without a sink nothing
// is written and nothing else changes.
#pragma once

#include "CRoadSegment.h"

#include <cstdint>

struct cvnRCNode;
class cvnRCWorkSet;

class cvnRCTraceSink {
public:
    // Phase codes of BeginPhase.
    enum Phase : uint32_t {
        kBidirectionalRun = 0,
        kDumpBeforeBidirectional = 1,
        kPreparationExpansion = 2,
        kUnidirectionalRun = 3,
        kDumpBeforeUnidirectional = 4,
        kLifting = 5,
        kExtremeRun = 6,
        kDumpBeforeExtreme = 7,
    };

    virtual ~cvnRCTraceSink() = default;
    // side: 1 start side, 0 destination side.
    virtual void BeginPhase(uint32_t phase, uint32_t level, uint32_t side) = 0;
    // forward: 1 for the forward front.
    virtual void NodeExtracted(uint32_t forward, const cvnRCNode& node) = 0;
    virtual void EndPhase() = 0;
    virtual cvnRCTraceSink& Text(const char* text) = 0;
    virtual cvnRCTraceSink& Signed(int32_t value) = 0;
    virtual cvnRCTraceSink& Unsigned(uint32_t value) = 0;
    virtual cvnRCTraceSink& Index(int32_t value) = 0;
    virtual cvnRCTraceSink& Short(uint16_t value) = 0;
};

// The search's fixed lines; each does nothing without a sink.
namespace cvnRCTrace {

void Message(cvnRCTraceSink* sink, const char* text);
// "Start angle = ..., End angle = ...\n\n" from a segment's heading codes.
void Angles(cvnRCTraceSink& sink, const CRoadSegment& segment);
void DumpWorkSet(cvnRCTraceSink* sink, const cvnRCWorkSet& set, uint32_t phase, uint32_t level, uint32_t side);
void NodeExtracted(cvnRCTraceSink* sink, uint32_t forward, const cvnRCNode& node, int32_t index);
void Successor(cvnRCTraceSink* sink, const CRoadSegment& nodeSegment, uint32_t restrictionMask);
void Admission(cvnRCTraceSink* sink, uint32_t distance, uint32_t penalty);
void LiftCandidate(cvnRCTraceSink* sink, uint16_t n, const cvnRCNode& node);
// "(x, y). Restrictions = r\nDistance = d\n"
void LiftedNode(cvnRCTraceSink* sink, const cvnRCNode& node);
// Mapped nodes of a lift: the count, each one's header, an excluded one.
void MappedCount(cvnRCTraceSink* sink, uint16_t count);
void MappedNode(cvnRCTraceSink* sink, uint16_t i);
void MappedNodeExcluded(cvnRCTraceSink* sink);
// Entering the next work set: added (index), or a cheaper copy of one found there; a failed
// insertion writes only the closing line feed.
void AddedToNextSet(cvnRCTraceSink* sink, bool mapped, bool inserted, uint32_t index);
void FoundInNextSet(cvnRCTraceSink* sink, bool mapped, int32_t index);
void Connection(cvnRCTraceSink* sink, int32_t x, int32_t y, uint32_t minPathLength);
void ConnectionTooCostly(cvnRCTraceSink* sink, int32_t x, int32_t y, uint32_t cost, uint32_t minPathLength);

}  // namespace cvnRCTrace
