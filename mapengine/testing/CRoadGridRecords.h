// A seeded grid road network as the road records of a detailed map hold it: one road feature
// (kind 13, two shape points) and one arc per road, written as a kind-17 road-link record
// (link word with the ends' corner code, header with node numbers and one-way code, the
// feature's cell and record as its link values, short tail, extra byte with the level, route
// bytes with speed category, controlled access, toll way and ferry) and read back by the map
// database's own link decoder. Lengths, costs, turn masks, end words and junction arm numbers
// have no place in that record: they come out as the decoder leaves them (0, arms 255).
// Served to the road-record holders through IRoadRecordAccess with a point index, so that
// grids of 10^5 junctions answer quickly. The link decoder reads its ends relative to a cell:
// a test gives one (origin 0, 0) for as long as records are loaded.
#pragma once

#include "BoxLinkDecoders.h"
#include "CFixtureRoadNetwork.h"
#include "CLayerCell.h"
#include "CLayerRecordField.h"
#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"
#include "CRecordPayloadWriter.h"
#include "IRoadRecordAccess.h"
#include "RouteAttributes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace cvnMapTesting {

class CRoadGridRecords final : public IRoadRecordAccess, public IRecordDecoderKinds {
public:
    static constexpr uint32_t kFeatureLayer = 40;
    static constexpr uint32_t kArcLayer = 41;
    static constexpr uint16_t kFeatureLayerId = 60;
    static constexpr uint16_t kArcLayerId = 61;

    struct Road {
        uint32_t a = 0, b = 0;   // junctions; the feature is drawn a -> b
        uint8_t oneWay = 2;      // 0 a -> b only, 1 b -> a only, 2 both
        uint8_t speedCategory = 0;
        bool ferry = false, toll = false, access = false;
    };

    // width x height junctions 1000 map units apart, each moved by up to 400 units; a road to
    // the right and one upwards from each but one in twenty; one-way codes, speed categories,
    // ferries, tolls and controlled access drawn from the seed.
    CRoadGridRecords(uint32_t width, uint32_t height, uint32_t seed)
    {
        std::mt19937 random(seed);
        m_points.resize(static_cast<size_t>(width) * height);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                m_points[y * width + x] = {static_cast<int32_t>(x * 1000 + random() % 400),
                                           static_cast<int32_t>(y * 1000 + random() % 400)};
            }
        }
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t j = y * width + x;
                if (x + 1 < width && random() % 20 != 0) {
                    AddRoad(j, j + 1, random);
                }
                if (y + 1 < height && random() % 20 != 0) {
                    AddRoad(j, j + width, random);
                }
            }
        }
    }

    uint32_t JunctionCount() const { return static_cast<uint32_t>(m_points.size()); }
    uint32_t RoadCount() const { return static_cast<uint32_t>(m_roads.size()); }
    const Road& RoadAt(uint32_t r) const { return m_roads[r]; }
    GeoMapPoint Point(uint32_t j) const { return m_points[j]; }
    // Road r's feature and arc sit in cell r + 1, record 1.
    static uint32_t CellOf(uint32_t road) { return road + 1; }

    // The configuration's map record: one detailed map whose routing set 0 reads the arc
    // layer, the feature layer its group layer, with the standard route-byte layout.
    static void ConfigureRecord(CMapRoutingRecord& r)
    {
        r.mapType = CMapRoutingRecord::kDetail;
        ApplyStandardRouteLayout(r);
        r.ResetDirections();
        r.groupCount = 1;
        r.groupLayers[0] = kFeatureLayer;
        r.routingSetCount = 1;
        r.routingSets[0] = 1;
        r.rdbLayers[0] = kArcLayer;
        r.primLsQty = 1;
        // The standard layout has no ferry bit: the map's layout places it in route byte 2.
        RouteLayoutSetField(r, kRouteLayoutRouteBytes, 2, Attribute("FERRY"), 1, 0);
    }
    // Writes the arc records; route bytes are laid out by the map record.
    void WriteArcRecords(const CMapRoutingRecord& record)
    {
        m_records.assign(m_roads.size(), std::string());
        for (uint32_t r = 0; r < m_roads.size(); ++r) {
            const Road& road = m_roads[r];
            CLayerRecordField field;
            field.Init(&record);
            field.SetValue(Attribute("SPEED_CAT"), road.speedCategory);
            field.SetValue(Attribute("CONTRACC"), road.access ? 1 : 0);
            field.SetValue(Attribute("TOLLWAY"), road.toll ? 1 : 0);
            field.SetValue(Attribute("FERRY"), road.ferry ? 1 : 0);
            const GeoMapPoint a = m_points[road.a];
            const GeoMapPoint b = m_points[road.b];
            using Writer = CRecordPayloadWriter;
            Writer::LinkHeader header;
            header.firstNode = 0;
            header.secondNode = 1;
            header.linkValue = road.oneWay;
            header.bit31 = true;   // the extra byte follows the tail
            header.longValue = CellOf(r);
            header.shortValue = 1;
            std::string payload = Writer::LinkWord(r + 1, (a.x > b.x ? 1 : 0) + (a.y > b.y ? 2 : 0)) +
                                  Writer::LinkHeaderBytes(header) + Writer::ShortTail({});
            payload += '\0';   // extra byte: level 0
            payload.append(reinterpret_cast<const char*>(field.RouteBytes()), kRouteByteCount);
            const RecordBox box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
            m_records[r] = Writer::Frame(box, payload, MapPoint{0, 0});
        }
    }
    // The cell the link decoder reads relative to (origin 0, 0); null stops arc loads.
    void SetCell(const CLayerCell* cell) { m_cell = cell; }

    // ---- IRoadRecordAccess
    int FindAtPoint(uint32_t layerIndex, GeoMapPoint p, std::vector<CFeaturePos>& out) override
    {
        ++pointQueries;
        out.clear();
        if (layerIndex != kArcLayer && layerIndex != kFeatureLayer) {
            return 0;
        }
        const auto it = m_byPoint.find(Key(p));
        if (it != m_byPoint.end()) {
            for (const uint32_t r : it->second) {
                out.push_back(Position(layerIndex, r));
            }
        }
        return 1;
    }
    int FindInGeoBox(uint32_t, const CGeoBox&, std::vector<CFeaturePos>& out) override
    {
        out.clear();
        return 0;
    }
    void Load(CRecordDecoder* decoder, const CFeaturePos& pos) override
    {
        decoder->key = pos;
        decoder->failed = 1;
        decoder->state = CRecordDecoder::kStateEmpty;
        if (pos.mapIndex != 0 || pos.recordIndex != 1 || pos.cellNumber == 0 || pos.cellNumber > m_roads.size()) {
            return;
        }
        const uint32_t r = pos.cellNumber - 1;
        if (auto* arc = dynamic_cast<CLinkRecordDecoder*>(decoder); arc != nullptr && pos.layerId == kArcLayerId) {
            if (m_cell != nullptr && r < m_records.size()) {
                const std::string& bytes = m_records[r];
                decoder->layerFlags[0] = 0;
                decoder->layerFlags[1] = 0;   // no link detail
                CRecordDecoder::LoadRecord(decoder, reinterpret_cast<const uint8_t*>(bytes.data()),
                                           static_cast<uint32_t>(bytes.size()), pos, m_cell);
            }
        } else if (auto* f = dynamic_cast<CRoadFeatureRecordDecoder*>(decoder); f != nullptr && pos.layerId == kFeatureLayerId) {
            f->points = m_shapes[r].data();
            f->pointCount = 2;
            f->block = CFeatureAttributeBlock{};
            f->block.presence = 1;
            f->typeInfo = 0;
            f->recordByte = 0;
            CFixtureRoadNetwork::Loaded(decoder);
        }
    }
    int GetLayerInfo(uint32_t layerIndex, uint8_t* recordKind, uint16_t* layerId, uint16_t* mapIndex) override
    {
        if (layerIndex == kArcLayer) {
            *recordKind = CArcRecordDecoder::kKind;
            *layerId = kArcLayerId;
        } else if (layerIndex == kFeatureLayer) {
            *recordKind = CRoadFeatureRecordDecoder::kKind;
            *layerId = kFeatureLayerId;
        } else {
            return 0;
        }
        *mapIndex = 0;
        return 1;
    }

    // ---- IRecordDecoderKinds
    CRecordDecoder* Create(int kind) override
    {
        if (kind == CArcRecordDecoder::kKind) {
            return CreateLinkDecoder();
        }
        if (kind == CRoadFeatureRecordDecoder::kKind) {
            return CFixtureRoadNetwork::Made(NewPooledDecoder<CRoadFeatureRecordDecoder>(), kind);
        }
        return nullptr;
    }
    int Rewind(CPointRecordDecoder*, uint16_t) override { return 0; }

    uint64_t pointQueries = 0;

private:
    static uint32_t Attribute(const char* name)
    {
        for (uint32_t i = 0; RouteAttributeName(i) != nullptr; ++i) {
            if (std::strcmp(RouteAttributeName(i), name) == 0) {
                return i;
            }
        }
        return 0xFFFFFFFFu;
    }
    static uint64_t Key(GeoMapPoint p)
    {
        return static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32 | static_cast<uint32_t>(p.y);
    }
    static CFeaturePos Position(uint32_t layer, uint32_t road)
    {
        return CFeaturePos{0, layer == kArcLayer ? kArcLayerId : kFeatureLayerId, CellOf(road), 1};
    }

    void AddRoad(uint32_t a, uint32_t b, std::mt19937& random)
    {
        Road road;
        road.a = a;
        road.b = b;
        road.speedCategory = static_cast<uint8_t>(random() % 8);
        const uint32_t kind = random() % 100;
        road.oneWay = kind < 6 ? 0 : kind < 12 ? 1 : 2;
        road.ferry = random() % 40 == 0;
        road.toll = random() % 25 == 0;
        road.access = random() % 25 == 0;
        const auto r = static_cast<uint32_t>(m_roads.size());
        m_roads.push_back(road);
        m_shapes.push_back({m_points[a], m_points[b]});
        m_byPoint[Key(m_points[a])].push_back(r);
        m_byPoint[Key(m_points[b])].push_back(r);
    }

    std::vector<GeoMapPoint> m_points;
    std::vector<Road> m_roads;
    std::vector<std::vector<GeoMapPoint>> m_shapes;
    std::vector<std::string> m_records;   // framed kind-17 records, one per road
    const CLayerCell* m_cell = nullptr;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_byPoint;
};

}  // namespace cvnMapTesting
