// The road network's segment geometry over a map set's own readers: shapes and segments of
// features from the segment geometry, box collections and connected segments from its box
// queries and expansions, nearest candidates from the nearest-road search. One query
// session's thread only; the readers must outlive the adapter.
#pragma once

#include "CCoordSystem.h"
#include "CNearestRoads.h"
#include "ISegmentGeometry.h"

#include <cstdint>
#include <vector>

class CSegmentAttributeReader;
class CSegmentGeometry;
class IRoadRecordAccess;

class CMapSegmentGeometry final : public ISegmentGeometry {
public:
    CMapSegmentGeometry(CSegmentGeometry& geometry, CSegmentAttributeReader& features, IRoadRecordAccess& access);

    // Which records the nearest search keeps (the map's road filter, e.g. MakeNearestRoadFilter)
    // and the search type it is given; without a filter every record within the radius counts.
    void SetRoadFilter(CNearestRoadSearch::Filter filter, uint32_t searchType);

    const GeoMapPoint* GetEnds(const CRoadSegment& segment, uint32_t& count) override;
    // Every segment once, in its stored sense (end A at the smaller point index); mode 1
    // collects the approximated network. The road filter value is not used.
    int CollectInBox(const CMapBox& box, uint32_t level, uint32_t value, ISegmentList& list, bool& cutShort,
                     int mode) override;
    // The search itself keeps only the records that tie for the smallest distance: every
    // record within the radius is collected here instead, ordered by distance (ties in search
    // order) and the first 20 kept.
    int FindCandidates(double lon, double lat, double radius, uint32_t level, bool approximated,
                       CCandidateTable& table) override;
    int FindAtEdge(const CFeatureId& feature, uint32_t edge, uint32_t level, CRoadSegment& segment,
                   uint32_t& featurePoints) override;
    // The segments leaving the end's junction (end A at it), the segment itself in either sense
    // left out; one-way codes and turn masks do not hide any.
    int BeginConnected(const CRoadSegment& segment, int end) override;
    // The query's mode chooses whether one-way codes and turn masks hide connections, its
    // level the level they are read at. The option words have no counterpart in the
    // expansion's request.
    int BeginConnectedWith(const CRoadSegment& segment, const CConnectedQuery& query) override;
    int NextConnected(CRoadSegment& segment) override;

private:
    struct Found {
        double metres;
        uint32_t layerSet;
        uint32_t groupLevel;
        CFeaturePos position;
    };

    CSegmentGeometry& m_geometry;
    CSegmentAttributeReader& m_features;
    CCoordSystem m_coords;
    CNearestRoadSearch m_search;
    CNearestRoadSearch::Filter m_filter;
    uint32_t m_searchType = 0;
    std::vector<Found> m_found;
    std::vector<CRoadSegment> m_connected;
    size_t m_next = 0;
};
