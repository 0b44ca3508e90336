// A test description of a road network: layers of road features (kind 13), arc records
// (kind 17), chain records (kind 18) and speed-limit tiles (kind 21) with their positions,
// served to the road-record holders through IRoadRecordAccess and decoded by fake decoders of
// those kinds installed as the record kinds. Counts the point queries and loads, so tests see
// when a holder answered without reading.
#pragma once

#include "CCoordSystem.h"
#include "CRoadNetworkView.h"
#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"
#include "CSegmentGeometry.h"
#include "GeoMetric.h"
#include "CTextRecordDecoder.h"
#include "IRoadRecordAccess.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

namespace cvnMapTesting {

class CFixtureRoadNetwork final : public IRoadRecordAccess,
                                  public IRecordDecoderKinds,
                                  public ISegmentIndex,
                                  public ICellAttributeSource {
public:
    // A fixture decoder as the layer query leaves it once read, and one just made for a kind
    // (null when the pool refuses); the junction fixture's decoders use them too.
    static void Loaded(CRecordDecoder* d)
    {
        d->failed = 0;
        d->state = CRecordDecoder::kStateParsed;
    }
    static CRecordDecoder* Made(CRecordDecoder* d, int kind)
    {
        if (d == nullptr || !CRecordDecoder::Reset(d, 2)) {
            CRecordDecoder::Destroy(d);
            return nullptr;
        }
        d->kind = static_cast<uint8_t>(kind);
        return d;
    }

    struct Layer {
        uint8_t kind = 0;
        uint16_t layerId = 0;
        uint16_t mapIndex = 0;
    };
    struct Arc {
        uint32_t layer = 0;        // engine layer index
        uint32_t cell = 0;
        uint32_t record = 1;
        CArcRecordValues values{};
        bool broken = false;       // the record fails to load
    };
    struct Chain {
        uint32_t layer = 0;
        uint32_t cell = 0;
        uint32_t record = 1;
        std::vector<GeoMapPoint> points;     // first end, inner points, last end
        std::vector<CChainEntry> entries;    // points.size() - 1 of them
        uint8_t oneWay = 0;
        bool broken = false;
        uint32_t length = 0;
        uint32_t cost = 0;
        uint32_t flagWord = 0;
        uint8_t armFirst = 255;
        uint8_t armLast = 255;
        uint32_t turnMasks[4] = {};
    };

    static constexpr uint8_t kDefaultSpeedCategory = 5;

    // A road feature record: shape points and attribute block.
    struct Feature {
        uint32_t layer = 0;
        uint32_t cell = 0;
        uint32_t record = 1;
        std::vector<GeoMapPoint> points;
        CFeatureAttributeBlock block;
        uint32_t typeInfo = 0;
        uint8_t recordByte = 0;
        bool broken = false;
        uint8_t typeByte = 0;
        uint8_t attributeMask = 0;   // bit 2: the record has a class code
        uint8_t classByte = 0;
        // Bits set on every segment of the feature: the layer word (level, INTERINTER), the
        // top bits of the two end-node words and the attribute word; with headings the
        // segments carry the heading codes of their edges (else "no headings").
        uint16_t layerBits = 0;
        uint16_t endBitsA = 0;
        uint16_t endBitsB = 0;
        uint32_t attributeBits = 0;
        bool headings = false;
        // Written into the route bytes of the feature's arcs; 5 is the standard layout's default.
        uint8_t speedCategory = kDefaultSpeedCategory;
    };
    // A speed-limit tile at a point: pairs of end code and speed byte.
    struct SpeedTile {
        uint32_t layer = 0;
        uint32_t cell = 0;
        uint32_t record = 1;
        GeoMapPoint point{0, 0};
        std::vector<uint8_t> entries;
    };

    void AddLayer(uint32_t index, uint8_t kind, uint16_t layerId, uint16_t mapIndex)
    {
        m_layers[index] = Layer{kind, layerId, mapIndex};
    }
    void AddArc(const Arc& arc) { m_arcs.push_back(arc); }
    void AddChain(const Chain& chain) { m_chains.push_back(chain); }
    void AddFeature(const Feature& feature) { m_features.push_back(feature); }
    void AddSpeedTile(const SpeedTile& tile) { m_tiles.push_back(tile); }
    void ClearSpeedTiles() { m_tiles.clear(); }
    void ClearFeatures() { m_features.clear(); }
    std::vector<Arc>& Arcs() { return m_arcs; }
    const std::vector<Feature>& Features() const { return m_features; }

    // ---- IRoadRecordAccess
    int FindAtPoint(uint32_t layerIndex, GeoMapPoint p, std::vector<CFeaturePos>& out) override
    {
        ++pointQueries;
        out.clear();
        auto layer = m_layers.find(layerIndex);
        if (layer == m_layers.end()) {
            return 0;
        }
        const Layer& l = layer->second;
        for (const Arc& a : m_arcs) {
            const GeoMapPoint pts[2] = {a.values.endA, a.values.endB};
            if (a.layer == layerIndex && Holds(pts, 2, p)) {
                out.push_back(CFeaturePos{l.mapIndex, l.layerId, a.cell, a.record});
            }
        }
        for (const Chain& c : m_chains) {
            if (c.layer == layerIndex && Holds(c.points.data(), c.points.size(), p)) {
                out.push_back(CFeaturePos{l.mapIndex, l.layerId, c.cell, c.record});
            }
        }
        for (const SpeedTile& t : m_tiles) {
            if (t.layer == layerIndex && t.point.x == p.x && t.point.y == p.y) {
                out.push_back(CFeaturePos{l.mapIndex, l.layerId, t.cell, t.record});
            }
        }
        return 1;
    }
    // Features whose points' box meets the box; needs scale.
    int FindInGeoBox(uint32_t layerIndex, const CGeoBox& box, std::vector<CFeaturePos>& out) override
    {
        ++boxQueries;
        out.clear();
        auto layer = m_layers.find(layerIndex);
        if (layer == m_layers.end() || scale == nullptr) {
            return 0;
        }
        for (const Feature& f : m_features) {
            if (f.layer != layerIndex || f.points.empty()) {
                continue;
            }
            CGeoBox b{1e9, -1e9, 1e9, -1e9};
            for (GeoMapPoint mp : f.points) {
                const GeoPoint g = CCoordSystem::ToDegrees(*scale, mp);
                b = CGeoBox{std::min(b.minX, g.x), std::max(b.maxX, g.x), std::min(b.minY, g.y), std::max(b.maxY, g.y)};
            }
            if (!(b.maxX < box.minX || b.minX > box.maxX || b.maxY < box.minY || b.minY > box.maxY)) {
                out.push_back(CFeaturePos{layer->second.mapIndex, layer->second.layerId, f.cell, f.record});
            }
        }
        return 1;
    }
    void Load(CRecordDecoder* decoder, const CFeaturePos& pos) override
    {
        ++loads;
        decoder->key = pos;
        decoder->failed = 1;
        decoder->state = CRecordDecoder::kStateEmpty;
        uint32_t layerIndex = 0;
        if (!LayerOf(pos, &layerIndex)) {
            return;
        }
        if (auto* arc = dynamic_cast<CArcRecordDecoder*>(decoder)) {
            for (const Arc& a : m_arcs) {
                if (a.layer == layerIndex && a.cell == pos.cellNumber && a.record == pos.recordIndex && !a.broken) {
                    static_cast<CArcRecordValues&>(*arc) = a.values;
                    Loaded(decoder);
                    return;
                }
            }
        }
        if (auto* feature = dynamic_cast<CRoadFeatureRecordDecoder*>(decoder)) {
            for (const Feature& f : m_features) {
                if (f.layer == layerIndex && f.cell == pos.cellNumber && f.record == pos.recordIndex && !f.broken) {
                    feature->points = const_cast<GeoMapPoint*>(f.points.data());
                    feature->pointCount = static_cast<uint16_t>(f.points.size());
                    feature->block = f.block;
                    feature->typeInfo = f.typeInfo;
                    feature->recordByte = f.recordByte;
                    feature->typeByte = f.typeByte;
                    feature->attributes.mask = f.attributeMask;
                    feature->attributes.classByte = f.classByte;
                    if (scale != nullptr) {
                        feature->scale = *scale;
                        feature->coords.scale = &feature->scale;
                    }
                    Loaded(decoder);
                    return;
                }
            }
        }
        if (auto* tile = dynamic_cast<CSpeedLimitRecordDecoder*>(decoder)) {
            for (const SpeedTile& t : m_tiles) {
                if (t.layer == layerIndex && t.cell == pos.cellNumber && t.record == pos.recordIndex) {
                    tile->entries = t.entries.data();
                    tile->entryCount = static_cast<uint16_t>(t.entries.size() / 2);
                    Loaded(decoder);
                    return;
                }
            }
        }
        if (auto* chain = dynamic_cast<CChainRecordDecoder*>(decoder)) {
            for (const Chain& c : m_chains) {
                if (c.layer == layerIndex && c.cell == pos.cellNumber && c.record == pos.recordIndex && !c.broken &&
                    c.points.size() >= 2 && c.entries.size() == c.points.size() - 1) {
                    chain->firstEnd = c.points.front();
                    chain->lastEnd = c.points.back();
                    chain->innerPoints = c.points.data() + 1;
                    chain->entries = c.entries.data();
                    chain->entryCount = static_cast<uint16_t>(c.entries.size());
                    chain->oneWay = c.oneWay;
                    chain->length = c.length;
                    chain->cost = c.cost;
                    chain->flagWord = c.flagWord;
                    chain->armFirst = c.armFirst;
                    chain->armLast = c.armLast;
                    std::copy(std::begin(c.turnMasks), std::end(c.turnMasks), chain->turnMasks);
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
            return 0;
        }
        *recordKind = layer->second.kind;
        *layerId = layer->second.layerId;
        *mapIndex = layer->second.mapIndex;
        return 1;
    }

    // ---- IRecordDecoderKinds
    CRecordDecoder* Create(int kind) override
    {
        if (kind == CArcRecordDecoder::kKind) {
            return Made(NewPooledDecoder<CArcRecordDecoder>(), kind);
        }
        if (kind == CRoadFeatureRecordDecoder::kKind) {
            CRecordDecoder* d = Made(NewPooledDecoder<CRoadFeatureRecordDecoder>(), kind);
            if (d != nullptr) {
                CRecordDecoder::Push<CRecordDecoder::DistanceOp>(d, d->distance, &FeatureDistance);
            }
            return d;
        }
        if (kind == CSpeedLimitRecordDecoder::kKind) {
            return Made(NewPooledDecoder<CSpeedLimitRecordDecoder>(), kind);
        }
        if (kind == CChainRecordDecoder::kKind) {
            return Made(NewPooledDecoder<CChainRecordDecoder>(), kind);
        }
        return nullptr;
    }
    int Rewind(CPointRecordDecoder*, uint16_t) override { return 0; }

    // The squared distance in degrees from p to a feature's polyline.
    static double FeatureDistance(CRecordDecoder* d, GeoPoint p)
    {
        const auto* f = static_cast<CRoadFeatureRecordDecoder*>(d);
        double best = 1e300;
        for (uint32_t i = 0; i + 1 < f->pointCount; ++i) {
            // Already squared.
            best = std::min(best, GeomDistancePointToSegmentMap(d->coords, p, f->points[i], f->points[i + 1]));
        }
        return best;
    }

    // ---- ISegmentIndex: the features of the layer set's group layers with a shape point at p.
    int Query(uint32_t layerSet, uint32_t firstGroup, uint32_t endGroup, GeoMapPoint p,
              std::vector<Hit>& out) override
    {
        ++indexQueries;
        out.clear();
        const CRoutingConfig* config = CRoutingConfig::GetCurrent();
        if (config == nullptr || layerSet >= config->records.size()) {
            return 0;
        }
        for (uint32_t g = firstGroup; g < endGroup && g < kRoutingMaxGroups; ++g) {
            const uint16_t layer = config->records[layerSet].groupLayers[g];
            for (const Feature& f : m_features) {
                if (f.layer != layer) {
                    continue;
                }
                for (size_t i = 0; i < f.points.size(); ++i) {
                    if (f.points[i].x == p.x && f.points[i].y == p.y) {
                        Hit hit;
                        hit.recordNumber = f.cell;
                        hit.value = static_cast<uint16_t>(f.record);
                        hit.group = static_cast<uint8_t>(g);
                        hit.pointIndex = static_cast<int32_t>(i);
                        hit.pointCount = static_cast<uint16_t>(f.points.size());
                        hit.block = f.block;
                        out.push_back(hit);
                        break;
                    }
                }
            }
        }
        return 1;
    }

    // ---- ICellAttributeSource: side-table records by layer, cell, record, selector and index.
    void AddSideRecord(uint32_t layer, uint32_t cell, uint32_t record, uint32_t selector, uint32_t index,
                       std::vector<uint8_t> bytes)
    {
        m_side[{layer, cell, record, selector, index}] = std::move(bytes);
    }
    int ReadCellAttribute(uint32_t layer, const CFeaturePos& f, uint32_t selector, uint32_t index, uint8_t* out,
                          uint32_t size, uint32_t* length) override
    {
        auto found = m_side.find({layer, f.cellNumber, f.recordIndex, selector, index});
        if (found == m_side.end()) {
            return 0;
        }
        *length = std::min<uint32_t>(size, static_cast<uint32_t>(found->second.size()));
        std::memcpy(out, found->second.data(), *length);
        return 1;
    }
    uint8_t LayerKind(uint32_t layer) override
    {
        auto found = m_layers.find(layer);
        return found != m_layers.end() ? found->second.kind : 0;
    }

    // A junction of a detail map: at centre, one road feature per arm
    // running outward (three shape points, armLength map units long) with its arc from the
    // centre (end A, the arm's number) to a dead end (end B, arm 0). The same junction can be
    // laid on the level-0 and the level-1 layers of a map.
    struct Junction {
        uint32_t featureLayer = 0;
        uint32_t arcLayer = 0;
        uint8_t level = 0;           // the arcs' level
        GeoMapPoint centre{0, 0};
        std::vector<uint8_t> arms;   // arm numbers, one road each
        int32_t armLength = 100;
        uint32_t cell = 1;
        uint8_t oneWay = 2;
    };
    // Adds the junction's features and arcs; their record indexes follow on from nextRecord,
    // which is advanced. The features of arm i get record nextRecord + i.
    void AddJunction(const Junction& j, uint32_t& nextRecord)
    {
        const double step = 2.0 * M_PI / static_cast<double>(j.arms.size());
        for (size_t i = 0; i < j.arms.size(); ++i) {
            const double angle = step * static_cast<double>(i);
            const auto at = [&](double fraction) {
                return GeoMapPoint{j.centre.x + static_cast<int32_t>(std::lround(j.armLength * fraction * std::cos(angle))),
                                   j.centre.y + static_cast<int32_t>(std::lround(j.armLength * fraction * std::sin(angle)))};
            };
            const uint32_t record = nextRecord++;
            Feature f;
            f.layer = j.featureLayer;
            f.cell = j.cell;
            f.record = record;
            f.points = {j.centre, at(0.5), at(1.0)};
            f.block.presence = 1;
            AddFeature(f);
            Arc a;
            a.layer = j.arcLayer;
            a.cell = j.cell;
            a.record = record;
            a.values.endA = j.centre;
            a.values.endB = f.points.back();
            a.values.recordNumber = j.cell;
            a.values.value = static_cast<uint16_t>(record);
            a.values.level = j.level;
            a.values.nodeA = 0;
            a.values.nodeB = 2;
            a.values.oneWay = j.oneWay;
            a.values.length = static_cast<uint32_t>(j.armLength);
            a.values.cost = static_cast<uint32_t>(j.armLength) * 10;
            a.values.armA = j.arms[i];
            a.values.armB = 0;
            AddArc(a);
        }
    }

    const CCoordScale* scale = nullptr;   // of the features' map units
    int boxQueries = 0;
    int pointQueries = 0;
    int loads = 0;
    int indexQueries = 0;

private:
    static bool Holds(const GeoMapPoint* pts, size_t n, GeoMapPoint p)
    {
        int32_t box[4] = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
        for (size_t i = 1; i < n; ++i) {
            box[0] = std::min(box[0], pts[i].x);
            box[1] = std::min(box[1], pts[i].y);
            box[2] = std::max(box[2], pts[i].x);
            box[3] = std::max(box[3], pts[i].y);
        }
        return p.x >= box[0] && p.x <= box[2] && p.y >= box[1] && p.y <= box[3];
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

    std::map<uint32_t, Layer> m_layers;
    std::vector<Arc> m_arcs;
    std::vector<Chain> m_chains;
    std::vector<SpeedTile> m_tiles;
    std::vector<Feature> m_features;
    std::map<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>, std::vector<uint8_t>> m_side;
};

}  // namespace cvnMapTesting
