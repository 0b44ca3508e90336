// A written grid of named roads for the cross-street search: roads of one feature each, the
// street records of a street index, and a case-insensitive collation.
#pragma once

#include "CCrossStreetSearch.h"

#include <cstdio>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

namespace cross_grid {

// Roads of one feature each; their segments join consecutive points. One map unit is 1e-5
// degrees.
class WrittenGrid final : public ICrossStreetMap {
public:
    struct Road {
        std::vector<std::string> names;
        int32_t nameIndex = -1;
        std::vector<std::pair<int32_t, int32_t>> points;
    };
    struct Street {
        std::vector<uint32_t> roads;
        std::string name;
        std::string areas[4];
        int extraFeatures = 0;
    };
    std::map<uint32_t, Road> roads;
    std::map<int32_t, Street> streets;           // by record
    std::map<int32_t, std::vector<int32_t>> byIndex;
    std::vector<CrossStreetPrefixWord> prefixes = {{"N", 1}, {"S", 2}, {"NORTH", 1}, {"SOUTH", 2}};

    static CRoadSegment Segment(uint32_t road, uint16_t i, std::pair<int32_t, int32_t> a, std::pair<int32_t, int32_t> b)
    {
        CRoadSegment s;
        s.featureId.recordNumber = road;
        s.featureId.layerWord = 1;
        s.endWordA = i;
        s.endWordB = static_cast<uint16_t>(i + 1);
        s.endAx = a.first * 2;
        s.endAy = a.second * 2;
        s.endBx = b.first * 2;
        s.endBy = b.second * 2;
        s.attributes = CRoadSegment::kFilled | CRoadSegment::kBothWays << 3;
        return s;
    }
    std::vector<CRoadSegment> SegmentsOf(uint32_t id)
    {
        std::vector<CRoadSegment> out;
        const Road& road = roads.at(id);
        for (size_t i = 0; i + 1 < road.points.size(); ++i)
            out.push_back(Segment(id, static_cast<uint16_t>(i), road.points[i], road.points[i + 1]));
        return out;
    }

    int32_t StreetRecordsOfIndex(int32_t streetIndex, std::vector<int32_t>& records) override
    {
        auto it = byIndex.find(streetIndex);
        if (it == byIndex.end())
            return static_cast<int32_t>(0x80040007u);
        records = it->second;
        return 0;
    }
    bool StreetRecordsOfKey(const uint32_t key[2], std::vector<std::vector<int32_t>>& groups) override
    {
        auto it = byIndex.find(static_cast<int32_t>(key[0]));
        if (it != byIndex.end())
            groups.push_back(it->second);
        return true;
    }
    int32_t StreetFeatures(int32_t record, CrossStreetFeature* out, int capacity, int* count) override
    {
        const Street& street = streets.at(record);
        std::vector<uint32_t> ids = street.roads;
        for (int i = 0; i < street.extraFeatures; ++i)
            ids.push_back(ids.front());
        *count = 0;
        for (uint32_t id : ids) {
            if (*count == capacity)
                return static_cast<int32_t>(0x80040008u);
            out[(*count)++].words[0] = static_cast<int32_t>(id);
        }
        return 0;
    }
    bool StreetTexts(int32_t record, char (&name)[101], char (&areas)[4][101]) override
    {
        const Street& street = streets.at(record);
        std::snprintf(name, sizeof name, "%s", street.name.c_str());
        for (int i = 0; i < 4; ++i)
            std::snprintf(areas[i], sizeof areas[i], "%s", street.areas[i].c_str());
        return true;
    }
    bool IsMetroAreaName(const char* text) override { return std::string(text) == "Metro"; }
    int32_t FeatureNameIndex(const CrossStreetFeature& f) override { return roads.at(f.words[0]).nameIndex; }
    bool HasRoutingLayer(const CrossStreetFeature&) override { return routable; }
    void FeatureSegments(const CrossStreetFeature& f, std::vector<CRoadSegment>& out) override
    {
        out = SegmentsOf(static_cast<uint32_t>(f.words[0]));
    }
    bool ReadSegment(const CRoadSegment&) override { return true; }
    // Every other segment with an end at this one's end, turned to lead away from it.
    void ConnectedAtEnd(const CRoadSegment& segment, std::vector<CRoadSegment>& out) override
    {
        int32_t end[2];
        CRoadSegment::GetEndPoint(end, segment);
        for (auto& [id, road] : roads) {
            for (const CRoadSegment& s : SegmentsOf(id)) {
                if (s.SameSegment(segment) != CRoadSegment::kDifferent)
                    continue;
                int32_t a[2], b[2];
                CRoadSegment::GetStartPoint(a, s);
                CRoadSegment::GetEndPoint(b, s);
                if (a[0] == end[0] && a[1] == end[1])
                    out.push_back(s);
                else if (b[0] == end[0] && b[1] == end[1])
                    out.push_back(s.Reversed());
            }
        }
    }
    int32_t SegmentNameIndex(const CRoadSegment& s) override { return roads.at(s.featureId.recordNumber).nameIndex; }
    void SegmentNames(const CRoadSegment& s, std::vector<std::string>& out) override
    {
        out = roads.at(s.featureId.recordNumber).names;
    }
    bool ToDegrees(int32_t x, int32_t y, MapPoint* out) override
    {
        *out = MapPoint{x * 1e-5, y * 1e-5};
        return true;
    }
    int Compare(const char* a, const char* b) override { return strcasecmp(a, b); }
    int CompareN(const char* a, const char* b, size_t n) override { return strncasecmp(a, b, n); }
    const std::vector<CrossStreetPrefixWord>& PrefixWords(size_t* split) override
    {
        *split = 2;
        return prefixes;
    }

    bool routable = true;
};

// Main St (record 1, street index 10) runs along y = 0 from x = 0 to 400. Pine (its name has
// P1 but no P2) crosses at 0, N Oak Ave at 100 (both arms meet Main there), Elm Rd is a loop
// that crosses at 200 and 300, and Main St goes on past 400 as another name record.
inline void WriteGrid(WrittenGrid& grid)
{
    grid.roads[1] = {{"Main\tSt"}, 10, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}};
    grid.roads[2] = {{"Pine\x11W"}, 40, {{0, -100}, {0, 0}, {0, 100}}};
    grid.roads[3] = {{"Oak\tAve\x10N"}, 20, {{100, -100}, {100, 0}, {100, 100}}};
    grid.roads[4] = {{"Elm\tRd"}, 30, {{200, 100}, {200, 0}, {200, -100}, {300, -100}, {300, 0}, {300, 100}}};
    grid.roads[5] = {{"  Main\tSt "}, 11, {{400, 0}, {500, 0}}};
    grid.streets[1] = {{1}, "Main\tSt", {"Area1", "Area2", "Metro", "Area4"}, 0};
    grid.byIndex[10] = {1};
}

}  // namespace cross_grid
