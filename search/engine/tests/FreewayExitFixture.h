// A written freeway for the exit list: carriageway segments along x (one map unit is 1e-5
// degrees, about 1.11 m at the equator), exit ramps joined at segment ends with their names,
// and a place layer of categories whose near search hands back fixed POIs.
#pragma once

#include "CFreewayExitList.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace freeway_fixture {

class WrittenRoads final : public IFreewayRoads {
public:
    struct Road {
        CRoadSegment segment;
        std::vector<uint32_t> joined;  // record numbers joined at the end
        std::vector<std::string> names;
        bool unreadable = false;
    };

    // A segment of record `id` from (x0, y) to (x1, y); freeway level 0 or a ramp.
    CRoadSegment& Add(uint32_t id, int32_t x0, int32_t x1, int32_t y, bool ramp, uint32_t direction = 0)
    {
        Road& road = m_roads[id];
        CRoadSegment& s = road.segment;
        s.featureId.recordNumber = id;
        s.featureId.elementIndex = 0;
        s.featureId.layerWord = static_cast<uint16_t>(1 | (ramp ? 2u : 0u) << 7);
        s.endWordA = 0;
        s.endWordB = static_cast<uint16_t>(1 | (ramp ? 0x8000u : 0u));
        s.endAx = x0 * 2;
        s.endAy = y * 2;
        s.endBx = x1 * 2;
        s.endBy = y * 2;
        s.attributes = CRoadSegment::kFilled | direction << 3;
        return s;
    }
    void Join(uint32_t from, uint32_t to) { m_roads[from].joined.push_back(to); }
    void Name(uint32_t id, std::vector<std::string> names) { m_roads[id].names = std::move(names); }
    const CRoadSegment& Segment(uint32_t id) { return m_roads[id].segment; }
    Road& RoadOf(uint32_t id) { return m_roads[id]; }

    uint32_t ReadSegment(const CRoadSegment& segment, FreewaySegmentInfo* out) override
    {
        auto it = m_roads.find(segment.featureId.recordNumber);
        if (it == m_roads.end() || it->second.unreadable)
            return 0x80040003u;
        out->startX = segment.endAx >> 1;
        out->startY = segment.endAy >> 1;
        out->endX = segment.endBx >> 1;
        out->endY = segment.endBy >> 1;
        out->layerId = static_cast<uint16_t>(segment.LayerId());
        out->level = static_cast<uint16_t>(segment.Level());
        out->feature = segment.featureId;
        out->directionCode = segment.DirectionCode();
        out->flagA = (segment.endWordA & 0x2000u) != 0;
        out->flagB = (segment.endWordB & 0x8000u) != 0;
        return 0;
    }
    void JoinedAtEnd(const CRoadSegment& segment, std::vector<CRoadSegment>& out) override
    {
        auto it = m_roads.find(segment.featureId.recordNumber);
        if (it == m_roads.end())
            return;
        for (uint32_t id : it->second.joined)
            out.push_back(m_roads[id].segment);
    }
    // A route segment's counterpart is the segment itself.
    void Linked(const CRoadSegment& segment, bool, std::vector<CRoadSegment>& out) override { out.push_back(segment); }
    void TurnNames(const CRoadSegment& segment, std::vector<std::vector<char>>& out) override
    {
        for (const std::string& name : m_roads[segment.featureId.recordNumber].names) {
            std::vector<char> text(name.begin(), name.end());
            text.push_back('\0');
            out.push_back(text);
        }
    }
    bool ToDegrees(int32_t x, int32_t y, MapPoint* out) override
    {
        *out = MapPoint{x * 1e-5, y * 1e-5};
        return true;
    }

private:
    std::map<uint32_t, Road> m_roads;
};

class WrittenPlaces final : public IExitPlaces {
public:
    struct Entry {
        std::string name;
        uint16_t code;
    };
    std::vector<Entry> categories;
    std::vector<MapPoint> centres;  // one per search
    std::vector<int16_t> searchedCategories;

    int CategoryCount() override { return static_cast<int>(categories.size()); }
    bool CategoryName(int16_t category, char* out, size_t size) override
    {
        std::snprintf(out, size, "%s", categories.at(category).name.c_str());
        return true;
    }
    uint16_t DisplayCode(int16_t category) override { return categories.at(category).code; }
    // Two POIs per search, named after the category and the search's number.
    bool SearchNear(const MapPoint& centre, int16_t category, int wanted, double radiusKm,
                    std::vector<FreewayExitPOI>& out) override
    {
        centres.push_back(centre);
        searchedCategories.push_back(category);
        lastWanted = wanted;
        lastRadius = radiusKm;
        for (int i = 0; i < 2; ++i) {
            FreewayExitPOI poi;
            std::snprintf(poi.name, sizeof poi.name, "%s %zu.%d", categories.at(category).name.c_str(),
                          centres.size(), i);
            poi.position = MapPoint{centre.x + 0.001 * (i + 1), centre.y};
            poi.category = static_cast<uint16_t>(category);
            out.push_back(poi);
        }
        return true;
    }
    const bvCDbStringComparator* TextCodec() override { return nullptr; }

    int lastWanted = 0;
    double lastRadius = 0.0;
};

// Carriageway segments 1..n of 150 units each (about 167 m) from x = 0 at y = 0; a ramp 100 + k
// leaves the end of segment k when ramps[k] is set, named "EXIT k".
inline void WriteFreeway(WrittenRoads& roads, int n, const std::vector<int>& rampsAt)
{
    for (int k = 1; k <= n; ++k) {
        roads.Add(static_cast<uint32_t>(k), (k - 1) * 150, k * 150, 0, false);
        if (k > 1)
            roads.Join(static_cast<uint32_t>(k - 1), static_cast<uint32_t>(k));
    }
    for (int k : rampsAt) {
        const uint32_t ramp = 100u + static_cast<uint32_t>(k);
        roads.Add(ramp, k * 150, k * 150 + 50, -60, true);
        roads.Name(ramp, {"EXIT " + std::to_string(k)});
        // The ramp is listed first, as a junction lists its ways.
        auto& joined = roads.RoadOf(static_cast<uint32_t>(k)).joined;
        joined.insert(joined.begin(), ramp);
    }
}

}  // namespace freeway_fixture
