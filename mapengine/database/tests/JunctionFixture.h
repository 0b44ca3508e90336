// Junction rule (kind 20) and lane traversal (kind 23) records at points of their layers, over
// the fixture road network for every other kind: one record access and one set of decoder
// kinds for the tests of junction rules and lanes.
#pragma once

#include "CFixtureRoadNetwork.h"
#include "CJunctionRecordDecoders.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace junction_fixture {

inline CJunctionTimeRule TimeRule(uint8_t arm, uint32_t kind, const std::string& rule)
{
    CJunctionTimeRule r{};
    r.arm = arm;
    r.kind = kind;
    std::memcpy(r.rule, rule.data(), std::min(rule.size(), sizeof r.rule));
    return r;
}

inline CTimedProhibition Prohibition(uint8_t from, uint8_t to, const std::string& rule)
{
    CTimedProhibition p{};
    p.fromArm = from;
    p.toArm = to;
    std::memcpy(p.rule, rule.data(), std::min(rule.size(), sizeof p.rule));
    return p;
}

class JunctionFixture final : public IRoadRecordAccess, public IRecordDecoderKinds {
public:
    struct RuleRecord {
        uint32_t layer = 0;
        uint32_t cell = 0;
        uint32_t record = 1;
        GeoMapPoint point{0, 0};
        std::vector<CJunctionTimeRule> timeRules;
        std::vector<CTimedProhibition> prohibitions;
        std::vector<CTurnRule> turnRules;
    };
    struct SubJunction {
        int8_t dx = 0;
        int8_t dy = 0;
        std::vector<CLaneItem> items;
    };
    struct Descriptor {
        std::vector<uint8_t> pairs;   // byte pairs
        uint16_t value = 0;
        uint8_t arm = 0;
    };
    struct LaneRecord {
        uint32_t layer = 0;
        uint32_t cell = 0;
        uint32_t record = 1;
        GeoMapPoint point{0, 0};
        std::vector<CLaneItem> items;
        std::vector<SubJunction> subJunctions;
        std::vector<Descriptor> descriptors;
    };

    // A connection point; its fields as the kind-19 decoder gives them.
    struct ConnectionPoint {
        uint32_t layer = 0;
        uint32_t cell = 0;
        uint32_t record = 1;
        GeoMapPoint point{0, 0};
        uint32_t chainCell = 0;
        uint32_t chainRecord = 0;
        uint16_t entryIndex = 0;
        uint16_t node = 0;
        float entryFraction = 0.0f;
        float chainFraction = 0.0f;
        uint8_t direction = 2;
        uint32_t atJunction = 0;
        uint32_t side = 0;
        uint32_t turnMasks[2] = {0, 0};
        bool broken = false;
    };

    cvnMapTesting::CFixtureRoadNetwork net;

    void AddConnectionPoint(const ConnectionPoint& p) { m_points.push_back(p); }
    std::vector<ConnectionPoint>& ConnectionPoints() { return m_points; }

    void AddLayer(uint32_t index, uint8_t kind, uint16_t layerId, uint16_t mapIndex)
    {
        m_layers[index] = Layer{kind, layerId, mapIndex};
    }
    void AddRules(const RuleRecord& r) { m_rules.push_back(r); }
    void AddLanes(const LaneRecord& r)
    {
        m_lanes.push_back(r);
        Rebuild();
    }
    std::vector<LaneRecord>& Lanes() { return m_lanes; }

    int FindAtPoint(uint32_t layerIndex, GeoMapPoint p, std::vector<CFeaturePos>& out) override
    {
        auto layer = m_layers.find(layerIndex);
        if (layer == m_layers.end()) {
            return net.FindAtPoint(layerIndex, p, out);
        }
        ++pointQueries;
        out.clear();
        const Layer& l = layer->second;
        for (const RuleRecord& r : m_rules) {
            if (r.layer == layerIndex && r.point.x == p.x && r.point.y == p.y) {
                out.push_back(CFeaturePos{l.mapIndex, l.layerId, r.cell, r.record});
            }
        }
        for (const LaneRecord& r : m_lanes) {
            if (r.layer == layerIndex && r.point.x == p.x && r.point.y == p.y) {
                out.push_back(CFeaturePos{l.mapIndex, l.layerId, r.cell, r.record});
            }
        }
        return 1;
    }
    // Connection points whose point lies in the box (needs net.scale), in the order added.
    int FindInGeoBox(uint32_t layerIndex, const CGeoBox& box, std::vector<CFeaturePos>& out) override
    {
        auto layer = m_layers.find(layerIndex);
        if (layer == m_layers.end()) {
            return net.FindInGeoBox(layerIndex, box, out);
        }
        ++boxQueries;
        out.clear();
        if (net.scale == nullptr) {
            return 0;
        }
        for (const ConnectionPoint& p : m_points) {
            const GeoPoint g = CCoordSystem::ToDegrees(*net.scale, p.point);
            if (p.layer == layerIndex && g.x >= box.minX && g.x <= box.maxX && g.y >= box.minY && g.y <= box.maxY) {
                out.push_back(CFeaturePos{layer->second.mapIndex, layer->second.layerId, p.cell, p.record});
            }
        }
        return 1;
    }
    void Load(CRecordDecoder* decoder, const CFeaturePos& pos) override
    {
        uint32_t layerIndex = 0;
        if (!LayerOf(pos, &layerIndex)) {
            net.Load(decoder, pos);
            auto extra = chainExtras.find({pos.cellNumber, pos.recordIndex});
            auto* chain = dynamic_cast<CChainRecordDecoder*>(decoder);
            if (chain != nullptr && !decoder->failed && extra != chainExtras.end()) {
                const ChainExtra& e = extra->second;
                chain->endCodes[0] = e.endCodes.first;
                chain->endCodes[1] = e.endCodes.second;
                for (int i = 0; i < 4; ++i) {
                    chain->turnMasks[i] = e.turnMasks[i];
                }
                chain->armFirst = e.armFirst;
                chain->armLast = e.armLast;
                chain->length = e.length;
                chain->cost = e.cost;
                chain->flagWord = e.flagWord;
            }
            return;
        }
        ++loads;
        decoder->key = pos;
        decoder->failed = 1;
        if (auto* d = dynamic_cast<CJunctionRuleRecordDecoder*>(decoder)) {
            for (const RuleRecord& r : m_rules) {
                if (r.layer == layerIndex && r.cell == pos.cellNumber && r.record == pos.recordIndex) {
                    d->timeRules = r.timeRules.data();
                    d->timeRuleCount = static_cast<uint16_t>(r.timeRules.size());
                    d->prohibitions = r.prohibitions.data();
                    d->prohibitionCount = static_cast<uint16_t>(r.prohibitions.size());
                    d->turnRules = r.turnRules.data();
                    d->turnRuleCount = static_cast<uint16_t>(r.turnRules.size());
                    Loaded(decoder);
                    return;
                }
            }
        }
        if (auto* d = dynamic_cast<CConnectionPointRecordDecoder*>(decoder)) {
            for (const ConnectionPoint& p : m_points) {
                if (p.layer == layerIndex && p.cell == pos.cellNumber && p.record == pos.recordIndex && !p.broken) {
                    d->point = p.point;
                    d->chainCell = p.chainCell;
                    d->chainRecord = p.chainRecord;
                    d->entryIndex = p.entryIndex;
                    d->node = p.node;
                    d->entryFraction = p.entryFraction;
                    d->chainFraction = p.chainFraction;
                    d->direction = p.direction;
                    d->atJunction = p.atJunction;
                    d->side = p.side;
                    d->turnMasks[0] = p.turnMasks[0];
                    d->turnMasks[1] = p.turnMasks[1];
                    Loaded(decoder);
                    return;
                }
            }
        }
        if (auto* d = dynamic_cast<CLaneRecordDecoder*>(decoder)) {
            for (size_t i = 0; i < m_lanes.size(); ++i) {
                const LaneRecord& r = m_lanes[i];
                if (r.layer == layerIndex && r.cell == pos.cellNumber && r.record == pos.recordIndex) {
                    d->mainPoint = r.point;
                    d->itemCount = static_cast<uint8_t>(r.items.size());
                    d->items = r.items.data();
                    d->subJunctionCount = static_cast<uint8_t>(m_subs[i].size());
                    d->subJunctions = m_subs[i].data();
                    d->descriptorCount = static_cast<uint8_t>(m_descriptors[i].size());
                    d->descriptors = m_descriptors[i].data();
                    Loaded(decoder);
                    return;
                }
            }
        }
    }
    int GetLayerInfo(uint32_t layerIndex, uint8_t* recordKind, uint16_t* layerId, uint16_t* mapIndex) override
    {
        auto layer = m_layers.find(layerIndex);
        if (layer == m_layers.end()) {
            return net.GetLayerInfo(layerIndex, recordKind, layerId, mapIndex);
        }
        *recordKind = layer->second.kind;
        *layerId = layer->second.layerId;
        *mapIndex = layer->second.mapIndex;
        return 1;
    }

    CRecordDecoder* Create(int kind) override
    {
        if (kind == CJunctionRuleRecordDecoder::kKind) {
            return Made(NewPooledDecoder<CJunctionRuleRecordDecoder>(), kind);
        }
        if (kind == CLaneRecordDecoder::kKind) {
            return Made(NewPooledDecoder<CLaneRecordDecoder>(), kind);
        }
        if (kind == CConnectionPointRecordDecoder::kKind) {
            return Made(NewPooledDecoder<CConnectionPointRecordDecoder>(), kind);
        }
        return net.Create(kind);
    }
    int Rewind(CPointRecordDecoder* d, uint16_t capacity) override { return net.Rewind(d, capacity); }

    int pointQueries = 0;
    int boxQueries = 0;
    int loads = 0;
    // Values of the fixture's chain records it does not hold, by (cell, record).
    struct ChainExtra {
        std::pair<uint8_t, uint8_t> endCodes{0, 0};
        uint32_t turnMasks[4] = {};
        uint8_t armFirst = 255;
        uint8_t armLast = 255;
        uint32_t length = 0;
        uint32_t cost = 0;
        uint32_t flagWord = 0;
    };
    std::map<std::pair<uint32_t, uint32_t>, ChainExtra> chainExtras;

private:
    struct Layer {
        uint8_t kind = 0;
        uint16_t layerId = 0;
        uint16_t mapIndex = 0;
    };

    // The decoder's views of the lane records, rebuilt whenever a record is added.
    void Rebuild()
    {
        m_subs.clear();
        m_descriptors.clear();
        for (const LaneRecord& r : m_lanes) {
            std::vector<CLaneSubJunction> subs;
            for (const SubJunction& s : r.subJunctions) {
                subs.push_back(CLaneSubJunction{s.dx, s.dy, static_cast<uint8_t>(s.items.size()), s.items.data()});
            }
            m_subs.push_back(subs);
            std::vector<CLaneArmDescriptor> descriptors;
            for (const Descriptor& d : r.descriptors) {
                descriptors.push_back(
                    CLaneArmDescriptor{d.pairs.data(), d.value, d.arm, static_cast<uint8_t>(d.pairs.size() / 2)});
            }
            m_descriptors.push_back(descriptors);
        }
    }
    bool LayerOf(const CFeaturePos& pos, uint32_t* index) const
    {
        for (const auto& [i, l] : m_layers) {
            if (l.mapIndex == pos.mapIndex && l.layerId == pos.layerId) {
                *index = i;
                return true;
            }
        }
        return false;
    }
    static void Loaded(CRecordDecoder* d) { cvnMapTesting::CFixtureRoadNetwork::Loaded(d); }
    static CRecordDecoder* Made(CRecordDecoder* d, int kind) { return cvnMapTesting::CFixtureRoadNetwork::Made(d, kind); }

    std::map<uint32_t, Layer> m_layers;
    std::vector<RuleRecord> m_rules;
    std::vector<LaneRecord> m_lanes;
    std::vector<ConnectionPoint> m_points;
    std::vector<std::vector<CLaneSubJunction>> m_subs;
    std::vector<std::vector<CLaneArmDescriptor>> m_descriptors;
};

}  // namespace junction_fixture
