// Moves road segments between the representations of a routable map set: the arc of a segment
// on another level of its detailed map, the detailed arcs a chain entry of the approximated map
// stands for, and the arcs linked to a chain segment. One query session's thread only; the
// decoders it shares with the map set may hold other records after any call.
#pragma once

#include "CArcDecoder.h"
#include "CMapSet.h"
#include "CNodeDecoder.h"
#include "ISegmentList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CSegmentAttributeReader;
class ILevelQuerySources;
class IRoadRecordAccess;

// A stretch of a feature of the approximated map that a detailed segment runs along.
struct CLinkItem {
    GeoMapPoint start;   // doubled, made odd
    GeoMapPoint end;
    CFeatureAttributeBlock block;
    uint32_t chainRecord;
    uint16_t chainValue;
    uint16_t mapIndex;
    uint16_t readerCount;
    uint16_t startIndex;   // point indexes of the start and end in the record
    uint16_t endIndex;
};

class CConnectionFinderImpl final : public CMapSetPart {
public:
    // A chain of continuations longer than a feature's nodes can make has run into a loop.
    static constexpr uint32_t kMaxSteps = 0x2000;

    // All must outlive the finder; attributes may be null (no linked segments then).
    CConnectionFinderImpl(CArcDecoder& arcs, CNodeDecoder& nodes, CSegmentAttributeReader* attributes,
                          IRoadRecordAccess& access);
    // On the engine heap; null when it is exhausted.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // The segment's counterpart on a level of its detailed map; 1 when one was added.
    int MapToLevel(const CRoadSegment& segment, uint32_t level, ISegmentList& list);
    // The detailed arcs of a chain segment, on level 0 (mode 0) or collected on level mode.
    int GetLinkedSegments(const CRoadSegment& segment, uint32_t mode, ISegmentList& list);
    // The arcs at the chain entry the loaded chain record holds; 1 when the visitor holds any.
    int CollectArcsAtChainEntry(CNodeDecoder& chain, uint32_t entry, int reversed, ISegmentList& visitor);
    // For the first or last entry of the loaded chain: the loaded arc's end code at the chain's
    // end equals the chain's.
    static int ArcMatchesChainEnd(const CNodeDecoder& chain, uint32_t entry, const CArcDecoder& arcs);

    // The chain entries a segment of a detailed map runs along; 1 when the visitor holds any.
    // Needs the segment index (SetSegmentIndex).
    int VisitLinks(const CRoadSegment& segment, ISegmentList& visitor);
    void SetSegmentIndex(ILevelQuerySources* index) { m_index = index; }
    int CollectLinkRecords(const CRoadSegment& segment, uint32_t map, std::vector<CLinkItem>& links);
    int ResolveLink(const CLinkItem& link, CRoadSegment& out, int& matches);

    int FindContinuation(const CRoadSegment& segment, uint32_t level, CRoadSegment& out);
    int CollectAtLevel(const CRoadSegment& segment, uint32_t level, ISegmentList& list);
    int FindAtLevel(const CRoadSegment& segment, uint32_t fromLevel, uint32_t toLevel, CRoadSegment& out);

private:
    CArcDecoder& m_arcs;
    CNodeDecoder& m_nodes;
    CSegmentAttributeReader* m_attributes;
    IRoadRecordAccess& m_access;
    ILevelQuerySources* m_index = nullptr;
};
