// The arc layer of a fixture road network, as a detailed map holds it: one kind-17 arc per
// shape edge of each road feature (its nodes the edge's point indexes), with the route bytes
// of the road (speed category on the layout's defaults) and the field byte with the edge's
// heading codes at both ends. Lengths, costs, turn masks and arms are not in it: the geometry
// measures, the junction data turns. The arcs are written on first use from the features
// then present, and again whenever features were added. As record kinds it makes the kind-17
// decoder the map set's arc decoder holds, for programs that install no kinds of their own.
#pragma once

#include "CFixtureRoadNetwork.h"
#include "CFixtureSegmentGeometry.h"
#include "CLayerRecordField.h"
#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"
#include "CTextRecordDecoder.h"
#include "IRoadRecordAccess.h"
#include "RouteAttributes.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace cvnMapTesting {

class CFixtureArcLayer final : public IRoadRecordAccess, public IRecordDecoderKinds {
public:
    // The engine layer the fixture configuration names as routing set 0's arc layer.
    static constexpr uint16_t kLayerIndex = CFixtureSegmentGeometry::kArcLayerIndex;
    static constexpr uint16_t kLayerId = 2033;

    explicit CFixtureArcLayer(const CFixtureRoadNetwork& network) : m_network(network) {}

    // The arc written for edge e of a feature, on the current configuration's map record.
    static CArcRecordValues WriteArc(const CFixtureRoadNetwork::Feature& f, uint32_t e)
    {
        CArcRecordValues a{};
        a.endA = f.points[e];
        a.endB = f.points[e + 1];
        a.recordNumber = f.record;
        a.value = 0;
        a.level = static_cast<uint16_t>((f.layerBits >> 7) & 7u);
        a.nodeA = static_cast<uint16_t>(e);
        a.nodeB = static_cast<uint16_t>(e + 1);
        a.oneWay = static_cast<uint8_t>(CFixtureSegmentGeometry::Segment(f, e).DirectionCode());
        a.armA = CArcRecordDecoder::kNoArm;
        a.armB = CArcRecordDecoder::kNoArm;
        const CRoutingConfig* config = CRoutingConfig::GetCurrent();
        const uint32_t map = f.layerBits & 0x7Fu;
        if (config == nullptr || map >= config->records.size())
            return a;
        const CMapRoutingRecord& record = config->records[map];
        uint8_t bytes[kRouteByteCount] = {};
        uint32_t presence[kRouteByteCount] = {};
        for (uint32_t b = 0; b < kRouteByteCount; ++b) {
            bytes[b] = record.routeByteDefaults[b];
            presence[b] = 1;
        }
        // Canonical orientation: end A has the smaller point index.
        const uint8_t headings = static_cast<uint8_t>(CFixtureSegmentGeometry::HeadingCode(a.endA, a.endB) |
                                                      CFixtureSegmentGeometry::HeadingCode(a.endB, a.endA) << 3);
        CLayerRecordField field;
        field.Bind(&record, bytes, presence, 1, headings);
        field.SetValue(Attribute("SPEED_CAT"), f.speedCategory);
        std::memcpy(a.routeBytes, field.RouteBytes(), kRouteByteCount);
        a.routePresence = (1u << kRouteByteCount) - 1;
        a.flagPresent = 1;
        a.flagByte = headings;
        return a;
    }

    // ---- IRoadRecordAccess
    int FindAtPoint(uint32_t layerIndex, GeoMapPoint p, std::vector<CFeaturePos>& out) override
    {
        out.clear();
        if (layerIndex != kLayerIndex)
            return 0;
        Write();
        const auto it = m_byPoint.find(Key(p));
        if (it != m_byPoint.end()) {
            for (const uint32_t i : it->second)
                out.push_back(CFeaturePos{0, kLayerId, i + 1, 1});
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
        ++loads;
        decoder->key = pos;
        decoder->failed = 1;
        decoder->state = CRecordDecoder::kStateEmpty;
        auto* arc = dynamic_cast<CArcRecordDecoder*>(decoder);
        Write();
        if (arc == nullptr || pos.mapIndex != 0 || pos.layerId != kLayerId || pos.recordIndex != 1 ||
            pos.cellNumber == 0 || pos.cellNumber > m_arcs.size())
            return;
        static_cast<CArcRecordValues&>(*arc) = m_arcs[pos.cellNumber - 1];
        CFixtureRoadNetwork::Loaded(decoder);
    }
    int GetLayerInfo(uint32_t layerIndex, uint8_t* recordKind, uint16_t* layerId, uint16_t* mapIndex) override
    {
        if (layerIndex != kLayerIndex)
            return 0;
        *recordKind = CArcRecordDecoder::kKind;
        *layerId = kLayerId;
        *mapIndex = 0;
        return 1;
    }

    // ---- IRecordDecoderKinds: the arc kind only.
    CRecordDecoder* Create(int kind) override
    {
        return kind == CArcRecordDecoder::kKind
                   ? CFixtureRoadNetwork::Made(NewPooledDecoder<CArcRecordDecoder>(), kind)
                   : nullptr;
    }
    int Rewind(CPointRecordDecoder*, uint16_t) override { return 0; }

    uint32_t loads = 0;

private:
    static uint32_t Attribute(const char* name)
    {
        for (uint32_t i = 0; RouteAttributeName(i) != nullptr; ++i) {
            if (std::strcmp(RouteAttributeName(i), name) == 0)
                return i;
        }
        return 0xFFFFFFFFu;
    }
    static uint64_t Key(GeoMapPoint p)
    {
        return static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32 | static_cast<uint32_t>(p.y);
    }

    void Write()
    {
        const auto& features = m_network.Features();
        if (features.size() == m_written)
            return;
        m_written = features.size();
        m_arcs.clear();
        m_byPoint.clear();
        for (const auto& f : features) {
            for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
                const auto i = static_cast<uint32_t>(m_arcs.size());
                m_arcs.push_back(WriteArc(f, e));
                m_byPoint[Key(f.points[e])].push_back(i);
                if (Key(f.points[e + 1]) != Key(f.points[e]))
                    m_byPoint[Key(f.points[e + 1])].push_back(i);
            }
        }
    }

    const CFixtureRoadNetwork& m_network;
    size_t m_written = 0;
    std::vector<CArcRecordValues> m_arcs;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_byPoint;
};

}  // namespace cvnMapTesting
