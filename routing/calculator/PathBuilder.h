// The path of one leg from a found search result: the start endpoint's segment, the chain the
// search reports, the destination endpoint's segment turned around, and the extra segments of
// an endpoint on a secondary layer; with the leg's length and time totals.
#pragma once

#include "CRoutePath.h"
#include "ISegmentList.h"
#include "RouteEndpoint.h"

#include <cstdint>
#include <vector>

class IRCPathMap;
class cvnRCPathPieces;
struct cvnRCSearchResult;

// What the builder reads of a finished search.
struct cvnRCFoundRoute {
    static constexpr uint32_t kFound = 4;

    cvnRCPathPieces* pieces = nullptr;           // feeds the chain in route order
    const cvnRCSearchResult* result = nullptr;
    uint32_t chainCount = 0;                     // segments of the found chain
    uint32_t resultKind = 0;
    uint32_t direct = 0;                         // start and destination segments join directly
};

// A sink over records it does not own; it refuses a segment once full.
class FixedSegmentSink final : public ISegmentList {
public:
    FixedSegmentSink(CRoadSegment* data, uint32_t capacity) : m_data(data), m_capacity(capacity) {}
    void Clear() override { m_count = 0; }
    uint32_t GetCount() const override { return m_count; }
    int Add(const CRoadSegment& segment) override;
    const CRoadSegment* GetAtConst(uint32_t index) const override { return m_data + index; }
    CRoadSegment* GetAt(uint32_t index) override { return m_data + index; }
    CRoadSegment* GetData() override { return m_data; }

private:
    CRoadSegment* m_data;
    uint32_t m_capacity;
    uint32_t m_count = 0;
};

// A stored length as a distance added to the totals, its time by the speed of the segment's
// category; without a routing configuration nothing is added.
void cvnRC_AddByTimeRule(const CRoadSegment& segment, uint32_t length, double& lengthTotal, double& timeTotal);

class PathBuilder {
public:
    // recordSwitch: the router options' restriction option.
    PathBuilder(const cvnRCFoundRoute& search, IRCPathMap& map, uint32_t recordSwitch = 0)
        : m_search(search), m_map(map), m_recordSwitch(recordSwitch)
    {
    }

    // 1 when the path was built; otherwise the path is cleared and the result 0.
    int Build(const EndpointRecord& start, const EndpointRecord& destination, CRoutePath& path);
    void GetTotals(double& length, double& time) const
    {
        length = m_length;
        time = m_time;
    }

private:
    int Fill(const EndpointRecord& start, const EndpointRecord& destination, CRoutePath& path);
    // The endpoint's extra segments: those of its link segment's restriction chain after the
    // candidate's segment. 0 when they cannot be told.
    int ExtraSegments(const EndpointRecord& record, std::vector<CRoadSegment>& extra);
    int InsertExtra(const EndpointRecord& record, const std::vector<CRoadSegment>& extra, bool isStart,
                    CRoutePath& path, uint32_t& p);

    cvnRCFoundRoute m_search;
    IRCPathMap& m_map;
    uint32_t m_recordSwitch;
    double m_length = 0.0;
    double m_time = 0.0;
};
