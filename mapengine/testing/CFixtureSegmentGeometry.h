// The segment geometry of a fixture road network: its road features cut into one segment per
// shape edge; searches look at the edges of the buckets (256 units square) that the query
// box meets, in feature and edge order, so they answer as a scan of every feature would. MakeGrid adds a generated street grid (10^4 segments and
// more) that the road-network, positioning and routing tests share.
#pragma once

#include "CFixtureRoadNetwork.h"
#include "CRoutingConfig.h"
#include "IniContent.h"
#include "RoutingMapConfigServices.h"
#include "IJunctionData.h"
#include "ISegmentGeometry.h"
#include "RouteAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace cvnMapTesting {

// Junction data of the grid: a segment's key byte in its running sense is the compass way it
// travels (0 east, 1 north, 2 west, 3 south); turn masks and restriction records are set by
// the tests, every other one is 0.
class CFixtureSegmentGeometry final : public ISegmentGeometry, public IJunctionData {
public:
    // Degrees per map unit of the fixture maps (about 1.1 m), origin at 0/0.
    static constexpr double kDegreesPerUnit = 1e-5;
    static constexpr double kKilometresPerUnit = kDegreesPerUnit * 6370.0 * 0.017453292519943278;

    // The engine layer of the fixture maps' arcs (served by CFixtureArcLayer).
    static constexpr uint16_t kArcLayerIndex = 2032;

    explicit CFixtureSegmentGeometry(const CFixtureRoadNetwork& network) : m_network(network) {}

    const CFixtureRoadNetwork& Network() const { return m_network; }

    // columns x rows crossings spacing units apart, rows first then columns, each a feature
    // of layer 0 in record order from firstRecord; every seventh one-way against its drawing
    // order, speed categories 0-7 in turn.
    static void MakeGrid(CFixtureRoadNetwork& network, uint32_t columns, uint32_t rows, int32_t spacing,
                         uint32_t firstRecord = 1)
    {
        uint32_t record = firstRecord;
        for (uint32_t r = 0; r < rows; ++r) {
            CFixtureRoadNetwork::Feature f;
            f.record = record++;
            for (uint32_t c = 0; c < columns; ++c)
                f.points.push_back({static_cast<int32_t>(c) * spacing, static_cast<int32_t>(r) * spacing});
            network.AddFeature(f);
        }
        for (uint32_t c = 0; c < columns; ++c) {
            CFixtureRoadNetwork::Feature f;
            f.record = record++;
            for (uint32_t r = 0; r < rows; ++r)
                f.points.push_back({static_cast<int32_t>(c) * spacing, static_cast<int32_t>(r) * spacing});
            network.AddFeature(f);
        }
    }

    // The fixture maps' "routing.cfg": a cosine-of-latitude table of one row, scaled by 4096
    // as the multiplier (2^12) that weighs y, one routing set, five speed categories of 130 to
    // 60 km/h followed by 20, 10 and 5.
    static IniContent RoutingCfg()
    {
        return IniContent{{{"COS_LAT_TABLE_INFO", {{"STEP", "100"}, {"BITS_QTY", "12"}, {"ORIGIN_INDEX", "0"},
                                                   {"TABLE_SIZE", "1"}}},
                           {"COS_LAT_TABLE", {{"0", "4096"}}},
                           {"ROUTING", {{"ROUTING_SETS", "1 1"}}},
                           {"SPEED", {{"CATEGORIES_QTY", "8"}, {"V_CAT_0", "130"}, {"V_CAT_1", "115"},
                                      {"V_CAT_2", "95"}, {"V_CAT_3", "80"}, {"V_CAT_4", "60"}, {"V_CAT_5", "20"},
                                      {"V_CAT_6", "10"}, {"V_CAT_7", "5"}}}}};
    }

    // A configuration file over a description, as the configuration readers see one.
    class CIniContentFile final : public IRoutingConfigFile {
    public:
        explicit CIniContentFile(IniContent content) : m_content(std::move(content)) {}
        int Open(const char*) override { return 1; }
        size_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                         size_t size) override
        {
            std::string value = defaultValue;
            for (const IniSection& s : m_content.sections) {
                if (s.name != section)
                    continue;
                for (const IniKey& k : s.keys) {
                    if (k.key == key)
                        value = k.value;
                }
            }
            const size_t n = value.size() < size - 1 ? value.size() : size - 1;
            std::memcpy(buffer, value.data(), n);
            buffer[n] = '\0';
            return n;
        }

    private:
        IniContent m_content;
    };

    // A routing configuration for the fixture maps: the settings read from RoutingCfg, one
    // detailed layer with the standard attribute layout whose routing set reads the arc
    // layer, the fixture's scale. False when the
    // settings were refused.
    static bool MakeConfig(CRoutingConfig& config)
    {
        CIniContentFile file(RoutingCfg());
        if (!config.settings.Load(file))
            return false;
        config.AllocMapRecords(1);
        CMapRoutingRecord& r = config.records[0];
        r.mapType = CMapRoutingRecord::kDetail;
        ApplyStandardRouteLayout(r);
        r.routingSetCount = config.settings.routingSetCount;
        r.routingSets[0] = 1;
        r.rdbLayers[0] = kArcLayerIndex;
        return config.SetCoordScale(CCoordScale{{kDegreesPerUnit, kDegreesPerUnit}, {0.0, 0.0}}) != 0;
    }

    // The segment of edge e (points e to e + 1) of a feature, in drawing order.
    static CRoadSegment Segment(const CFixtureRoadNetwork::Feature& f, uint32_t e)
    {
        CRoadSegment s;
        s.featureId = {f.record, 0, static_cast<uint16_t>((f.record % 8) << 10)};
        s.endWordA = static_cast<uint16_t>(e);
        s.endWordB = static_cast<uint16_t>(e + 1);
        s.endAx = 2 * f.points[e].x;
        s.endAy = 2 * f.points[e].y;
        s.endBx = 2 * f.points[e + 1].x;
        s.endBy = 2 * f.points[e + 1].y;
        const uint32_t direction = f.record % 7 == 0 ? CRoadSegment::kOneWayBToA : CRoadSegment::kBothWays;
        s.attributes = CRoadSegment::kFilled | direction << 3 | CRoadSegment::kSourceArc << 5 | CRoadSegment::kNoHeadings;
        s.featureId.layerWord |= f.layerBits;
        s.endWordA |= f.endBitsA;
        s.endWordB |= f.endBitsB;
        s.attributes |= f.attributeBits;
        if (f.headings) {
            // Each end's code is the compass way from that end into the edge.
            s.attributes &= ~(CRoadSegment::kNoHeadings | 0x3F000u);
            s.attributes |= HeadingCode(f.points[e], f.points[e + 1]) << 12 |
                            HeadingCode(f.points[e + 1], f.points[e]) << 15;
        }
        return s;
    }

    // The heading code (degrees 90 - 45 x code) nearest to the way from a to b; y runs north.
    static uint32_t HeadingCode(GeoMapPoint a, GeoMapPoint b)
    {
        const double degrees = std::atan2(double(b.x) - a.x, double(b.y) - a.y) * 180.0 / 3.14159265358979323846;
        const int compass = (static_cast<int>(std::lround(degrees / 45.0)) * 45 + 360) % 360;
        return static_cast<uint32_t>(((450 - compass) / 45) % 8);
    }

    uint32_t SegmentCount() const
    {
        uint32_t n = 0;
        for (const auto& f : m_network.Features())
            n += f.points.size() < 2 ? 0 : static_cast<uint32_t>(f.points.size() - 1);
        return n;
    }

    // Kilometres from a point in map units to edge a-b, with the nearest point.
    static double EdgeDistance(double px, double py, GeoMapPoint a, GeoMapPoint b, double& nx, double& ny)
    {
        const double dx = double(b.x) - a.x;
        const double dy = double(b.y) - a.y;
        const double len2 = dx * dx + dy * dy;
        double t = len2 == 0.0 ? 0.0 : ((px - a.x) * dx + (py - a.y) * dy) / len2;
        t = std::clamp(t, 0.0, 1.0);
        nx = a.x + t * dx;
        ny = a.y + t * dy;
        return std::hypot(px - nx, py - ny) * kKilometresPerUnit;
    }

    // ---- ISegmentGeometry
    const GeoMapPoint* GetEnds(const CRoadSegment& segment, uint32_t& count) override
    {
        const CFixtureRoadNetwork::Feature* f = Find(segment.featureId);
        const uint32_t lo = std::min(segment.PointIndexA(), segment.PointIndexB());
        const uint32_t hi = std::max(segment.PointIndexA(), segment.PointIndexB());
        if (f == nullptr || hi >= f->points.size())
            return nullptr;
        ++getEndsCalls;
        count = hi - lo + 1;
        return &f->points[lo];
    }

    int CollectInBox(const CMapBox& box, uint32_t level, uint32_t, ISegmentList& list, bool& cutShort,
                     int mode) override
    {
        collections.push_back({level, mode});
        if (failCollections)
            return 0;
        cutShort = false;
        const auto& features = m_network.Features();
        for (const auto& [fi, e] : EdgesIn(box.minX, box.minY, box.maxX, box.maxY)) {
            const auto& f = features[fi];
            const GeoMapPoint a = f.points[e];
            const GeoMapPoint b = f.points[e + 1];
            if (std::max(a.x, b.x) < box.minX || std::min(a.x, b.x) > box.maxX || std::max(a.y, b.y) < box.minY ||
                std::min(a.y, b.y) > box.maxY)
                continue;
            if (list.Add(Segment(f, e)) != 1) {
                cutShort = true;
                return 1;
            }
        }
        return 1;
    }

    int FindCandidates(double lon, double lat, double radius, uint32_t, bool approximated,
                       CCandidateTable& table) override
    {
        if (approximated)
            return 0;
        const double px = lon / kDegreesPerUnit;
        const double py = lat / kDegreesPerUnit;
        const double reach = radius / kKilometresPerUnit + 1.0;
        const auto clampUnits = [](double v) {
            return static_cast<int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
        };
        struct Found {
            double distance;
            CSegmentCandidate candidate;
        };
        std::vector<Found> found;
        const auto& features = m_network.Features();
        uint32_t current = UINT32_MAX;
        Found best{};
        auto close = [&]() {
            if (current != UINT32_MAX && best.distance <= radius)
                found.push_back(best);
        };
        // Edges come grouped by feature in feature order, each feature's in edge order: the
        // same first nearest edge as a scan of every feature.
        for (const auto& [fi, e] : EdgesIn(clampUnits(px - reach), clampUnits(py - reach), clampUnits(px + reach),
                                           clampUnits(py + reach))) {
            if (fi != current) {
                close();
                current = fi;
                best = Found{radius + 1.0, {}};
            }
            const auto& f = features[fi];
            double nx = 0;
            double ny = 0;
            const double d = EdgeDistance(px, py, f.points[e], f.points[e + 1], nx, ny);
            if (d < best.distance) {
                best.distance = d;
                best.candidate.feature = {f.record, 0, 0};
                best.candidate.edge = static_cast<uint16_t>(e);
                best.candidate.lon = nx * kDegreesPerUnit;
                best.candidate.lat = ny * kDegreesPerUnit;
            }
        }
        close();
        std::stable_sort(found.begin(), found.end(),
                         [](const Found& a, const Found& b) { return a.distance < b.distance; });
        table.count = 0;
        for (const Found& f : found) {
            if (table.count == CCandidateTable::kSlots)
                break;
            table.entries[table.count++] = f.candidate;
            table.best = std::min(table.best, f.distance);
        }
        return 1;
    }

    int FindAtEdge(const CFeatureId& feature, uint32_t edge, uint32_t, CRoadSegment& segment,
                   uint32_t& featurePoints) override
    {
        const CFixtureRoadNetwork::Feature* f = Find(feature);
        if (f == nullptr || edge + 1 >= f->points.size())
            return 0;
        segment = Segment(*f, edge);
        featurePoints = static_cast<uint32_t>(f->points.size());
        return 1;
    }

    int BeginConnected(const CRoadSegment& segment, int end) override
    {
        m_connected.clear();
        m_next = 0;
        const GeoMapPoint at = end == 0 ? GeoMapPoint{segment.endAx >> 1, segment.endAy >> 1}
                                        : GeoMapPoint{segment.endBx >> 1, segment.endBy >> 1};
        for (const auto& f : m_network.Features()) {
            for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
                CRoadSegment s = Segment(f, e);
                if (s.SameSegment(segment) != CRoadSegment::kDifferent)
                    continue;
                if (f.points[e + 1].x == at.x && f.points[e + 1].y == at.y)
                    s.Reverse();   // leaving the node: end A at it
                else if (f.points[e].x != at.x || f.points[e].y != at.y)
                    continue;
                m_connected.push_back(s);
            }
        }
        return 1;
    }

    // The fixture's network hides no connection; the last query's words are kept for the tests.
    int BeginConnectedWith(const CRoadSegment& segment, const CConnectedQuery& query) override
    {
        lastConnectedQuery = query;
        ++connectedQueries;
        return BeginConnected(segment, query.end);
    }

    int NextConnected(CRoadSegment& segment) override
    {
        if (m_next >= m_connected.size())
            return 0;
        segment = m_connected[m_next++];
        return 1;
    }

    // ---- IJunctionData
    int GetJunctionWords(const CRoadSegment& segment, int end, uint32_t, CJunctionWords& out) override
    {
        ++junctionReads;
        if (failJunctions || !KeyByte(segment, out.keyByte))
            return 0;
        const auto it = turnMasks.find({segment.featureId.recordNumber, segment.PointIndexA(), segment.PointIndexB(), end});
        out.turnMask = it == turnMasks.end() ? 0 : it->second;
        return 1;
    }
    int GetKeyByte(const CRoadSegment& segment, uint32_t, uint8_t& key) override
    {
        ++junctionReads;
        return failJunctions ? 0 : KeyByte(segment, key);
    }
    int GetRestriction(const CRoadSegment& from, const CRoadSegment& to, const CDateTime*,
                       CRestrictionFlags& out) override
    {
        const auto it = restrictions.find({from.featureId.recordNumber, to.featureId.recordNumber});
        out = it == restrictions.end() ? CRestrictionFlags{} : it->second;
        return 1;
    }
    // The compass way from end A to end B.
    static int KeyByte(const CRoadSegment& s, uint8_t& key)
    {
        const int32_t dx = CRoadSegment::Coordinate(s.endBx) - CRoadSegment::Coordinate(s.endAx);
        const int32_t dy = CRoadSegment::Coordinate(s.endBy) - CRoadSegment::Coordinate(s.endAy);
        if (dx == 0 && dy == 0)
            return 0;
        key = static_cast<uint8_t>(dx > 0 ? 0 : dy > 0 ? 1 : dx < 0 ? 2 : 3);
        return 1;
    }

    // A sign record as the tests write it; texts by group number.
    struct SignText {
        std::string text;
        uint8_t group = 0;
        int32_t value = 0;
    };
    struct SignRecord {
        std::vector<uint8_t> keys;
        std::vector<SignText> texts;
    };
    struct SignTile {
        std::vector<SignRecord> records;
        std::map<uint32_t, uint8_t> bytes;
    };

    int LoadSignTile(GeoMapPoint point, uint32_t) override
    {
        ++signTileLoads;
        const auto it = signTiles.find({point.x, point.y});
        m_tile = it == signTiles.end() ? nullptr : &it->second;
        if (m_tile == nullptr)
            return 0;
        m_records.clear();
        m_texts.clear();
        for (const SignRecord& r : m_tile->records) {
            m_texts.emplace_back();
            for (const SignText& t : r.texts)
                m_texts.back().push_back({t.text.c_str(), t.group, {t.value, 0, 0}, 0});
        }
        for (size_t i = 0; i < m_tile->records.size(); ++i) {
            const SignRecord& r = m_tile->records[i];
            m_records.push_back({r.keys.data(), static_cast<uint32_t>(r.keys.size()), m_texts[i].data(),
                                 static_cast<uint32_t>(m_texts[i].size())});
        }
        return 1;
    }
    uint32_t GetSignRecordCount() override { return m_tile == nullptr ? 0 : static_cast<uint32_t>(m_records.size()); }
    const CSignRecord* GetSignRecord(uint32_t index) override
    {
        return m_tile == nullptr || index >= m_records.size() ? nullptr : &m_records[index];
    }
    uint8_t GetTileByte(uint32_t position) override
    {
        if (m_tile == nullptr)
            return 0;
        const auto it = m_tile->bytes.find(position);
        return it == m_tile->bytes.end() ? 0 : it->second;
    }
    int FindArcLeaving(GeoMapPoint point, uint32_t, uint8_t key, uint32_t, CRoadSegment& out) override
    {
        for (const auto& f : m_network.Features()) {
            for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
                CRoadSegment s = Segment(f, e);
                if (f.points[e + 1].x == point.x && f.points[e + 1].y == point.y)
                    s.Reverse();
                else if (f.points[e].x != point.x || f.points[e].y != point.y)
                    continue;
                // Keys name arcs in the sense that runs into the point.
                uint8_t k = 0;
                if (KeyByte(s.Reversed(), k) && k == key) {
                    out = s;
                    return 1;
                }
            }
        }
        return 0;
    }
    int GetKeyPairs(GeoMapPoint junction, uint32_t, uint8_t (*pairs)[2], uint32_t room, uint32_t& count) override
    {
        const auto it = keyPairs.find({junction.x, junction.y});
        if (it == keyPairs.end())
            return 0;
        count = static_cast<uint32_t>(it->second.size());
        for (uint32_t i = 0; i < count && i < room; ++i) {
            pairs[i][0] = it->second[i].first;
            pairs[i][1] = it->second[i].second;
        }
        return 1;
    }
    int BeginArcsAt(GeoMapPoint junction, uint32_t, uint32_t) override
    {
        m_arcs.clear();
        m_nextArc = 0;
        for (const auto& f : m_network.Features()) {
            for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
                CRoadSegment s = Segment(f, e);
                if (f.points[e].x == junction.x && f.points[e].y == junction.y)
                    s.Reverse();   // ending at the junction
                else if (f.points[e + 1].x != junction.x || f.points[e + 1].y != junction.y)
                    continue;
                m_arcs.push_back(s);
            }
        }
        return 1;
    }
    int NextArcAt(CRoadSegment& arc, uint8_t& key) override
    {
        if (m_nextArc >= m_arcs.size())
            return 0;
        arc = m_arcs[m_nextArc++];
        return KeyByte(arc, key);
    }
    int GetSignBlocks(const CRoadSegment& segment, CArcSignBlocks& out) override
    {
        ++signBlockReads;
        const auto it = signBlocks.find(segment.featureId.recordNumber);
        if (it == signBlocks.end())
            return 0;
        out = it->second;
        return 1;
    }
    int LoadSignArc(const CSignBlock& block, uint32_t, uint32_t, CArcSignBlocks& out) override
    {
        const auto it = signArcs.find(block.words[1]);
        if (it == signArcs.end())
            return 0;
        out = it->second.first;
        m_signArc = it->second.second;
        return 1;
    }
    int DecodeSignArc(bool directionFlag, CRoadSegment& out) override
    {
        out = directionFlag ? m_signArc.Reversed() : m_signArc;
        return 1;
    }
    // Sign blocks of arcs by record number; arcs by address with their blocks and segment.
    std::map<uint32_t, CArcSignBlocks> signBlocks;
    std::map<uint32_t, std::pair<CArcSignBlocks, CRoadSegment>> signArcs;
    uint32_t signBlockReads = 0;

    // Key pairs of the junctions by point.
    std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<uint8_t, uint8_t>>> keyPairs;

    int GetSymbolByte(const CRoadSegment& segment, uint8_t& symbol) override
    {
        const auto it = symbols.find(segment.featureId.recordNumber);
        if (it == symbols.end())
            return 0;
        symbol = it->second;
        return 1;
    }

    // Sign tiles by junction point; symbol bytes by record.
    std::map<std::pair<int32_t, int32_t>, SignTile> signTiles;
    CConnectedQuery lastConnectedQuery;
    uint32_t connectedQueries = 0;
    std::map<uint32_t, uint8_t> symbols;
    uint32_t signTileLoads = 0;

    // Turn masks by (record, point index A, point index B, end).
    std::map<std::tuple<uint32_t, uint32_t, uint32_t, int>, uint32_t> turnMasks;
    // Restriction records by (from record, to record).
    std::map<std::pair<uint32_t, uint32_t>, CRestrictionFlags> restrictions;
    bool failJunctions = false;
    uint32_t junctionReads = 0;

    std::vector<std::pair<uint32_t, int>> collections;   // (level, mode) of each collection
    bool failCollections = false;
    uint32_t getEndsCalls = 0;

private:
    static constexpr int32_t kBucketUnits = 256;
    static int64_t Bucket(int32_t v) { return v >= 0 ? v / kBucketUnits : (int64_t(v) - kBucketUnits + 1) / kBucketUnits; }

    // (feature index, edge) of the edges whose boxes share a bucket with the box, in feature
    // and edge order, each once. The buckets are made on first use.
    std::vector<std::pair<uint32_t, uint32_t>> EdgesIn(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY)
    {
        const auto& features = m_network.Features();
        if (m_buckets.empty()) {
            for (uint32_t fi = 0; fi < features.size(); ++fi) {
                const auto& f = features[fi];
                for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
                    const GeoMapPoint a = f.points[e];
                    const GeoMapPoint b = f.points[e + 1];
                    for (int64_t bx = Bucket(std::min(a.x, b.x)); bx <= Bucket(std::max(a.x, b.x)); ++bx)
                        for (int64_t by = Bucket(std::min(a.y, b.y)); by <= Bucket(std::max(a.y, b.y)); ++by)
                            m_buckets[{bx, by}].push_back({fi, e});
                }
            }
        }
        std::vector<std::pair<uint32_t, uint32_t>> edges;
        const int64_t x0 = Bucket(minX), x1 = Bucket(maxX), y0 = Bucket(minY), y1 = Bucket(maxY);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<int64_t>(m_buckets.size())) {
            for (const auto& [key, list] : m_buckets)
                if (key.first >= x0 && key.first <= x1 && key.second >= y0 && key.second <= y1)
                    edges.insert(edges.end(), list.begin(), list.end());
        } else {
            for (int64_t bx = x0; bx <= x1; ++bx) {
                for (int64_t by = y0; by <= y1; ++by) {
                    const auto it = m_buckets.find({bx, by});
                    if (it != m_buckets.end())
                        edges.insert(edges.end(), it->second.begin(), it->second.end());
                }
            }
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        return edges;
    }

    const CFixtureRoadNetwork::Feature* Find(const CFeatureId& id)
    {
        if (m_byRecord.empty()) {
            for (const auto& f : m_network.Features())
                m_byRecord[f.record] = &f;
        }
        const auto it = m_byRecord.find(id.recordNumber);
        return it == m_byRecord.end() ? nullptr : it->second;
    }

    const CFixtureRoadNetwork& m_network;
    const SignTile* m_tile = nullptr;
    std::vector<CRoadSegment> m_arcs;
    size_t m_nextArc = 0;
    CRoadSegment m_signArc;
    std::vector<CSignRecord> m_records;
    std::vector<std::vector<CSignRecordText>> m_texts;
    std::map<uint32_t, const CFixtureRoadNetwork::Feature*> m_byRecord;
    std::map<std::pair<int64_t, int64_t>, std::vector<std::pair<uint32_t, uint32_t>>> m_buckets;
    std::vector<CRoadSegment> m_connected;
    size_t m_next = 0;
};

}  // namespace cvnMapTesting
