#include "CRoadPositionFinder.h"

#include "CChainConnections.h"
#include "CCoordSystem.h"
#include "CNodeDecoder.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "EngMemory.h"
#include "GeoMetric.h"
#include "EngScaleToInt.h"
#include "GeoManhattan.h"
#include "IRoadRecordAccess.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr double kEarthRadiusMetres = 6370000.0;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

bool GeoBoxAround(GeoPoint centre, double radiusMetres, CGeoBox& out)
{
    const double halfHeight = radiusMetres / (kEarthRadiusMetres * kPi / 180.0);
    const double c = std::cos(centre.y * kPi / 180.0);
    if (!(c > 1e-9)) {
        return false;
    }
    const double halfWidth = halfHeight / c;
    out = CGeoBox{centre.x - halfWidth, centre.x + halfWidth, centre.y - halfHeight, centre.y + halfHeight};
    return true;
}

bool GeoToRoutingMapPoint(GeoPoint g, GeoMapPoint& out)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || config->coordScale.scale[0] == 0.0 || config->coordScale.scale[1] == 0.0) {
        return false;
    }
    const CCoordScale& s = config->coordScale;
    out = GeoMapPoint{EngScaleToInt(s.origin[0], s.scale[0], g.x), EngScaleToInt(s.origin[1], s.scale[1], g.y)};
    return true;
}

CConnectionPointLoader::CConnectionPointLoader(CLayerData* layerData, IRoadRecordAccess* access)
    : m_access(access), m_loader(layerData, CConnectionPointRecordDecoder::kKind, access)
{
}

uint32_t CConnectionPointLoader::Layer() const
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || config->approximated.connectPoints < 0) {
        return CTileLoader::kNoLayer;
    }
    return static_cast<uint32_t>(config->approximated.connectPoints);
}

const CConnectionPointRecordDecoder* CConnectionPointLoader::Record() const
{
    const CRecordDecoder* d = m_loader.Decoder();
    if (d == nullptr || d->failed || d->kind != CConnectionPointRecordDecoder::kKind) {
        return nullptr;
    }
    // The kind says nothing of the layout: another decoder of the kind is read as no record.
    return dynamic_cast<const CConnectionPointRecordDecoder*>(d);
}

int CConnectionPointLoader::LoadAt(GeoMapPoint point)
{
    return m_loader.Load(point, Layer()) != 0 && Record() != nullptr ? 1 : 0;
}

int CConnectionPointLoader::LoadRange(const CFeaturePos& pos)
{
    CRecordDecoder* d = m_loader.Decoder();
    if (d == nullptr || m_access == nullptr) {
        return 0;
    }
    m_access->Load(d, pos);
    return Record() != nullptr ? 1 : 0;
}

int CConnectionPointLoader::Read(int direction, CRoadPosition& out) const
{
    const CConnectionPointRecordDecoder* r = Record();
    if (r == nullptr || !UsableFor(r->direction, direction)) {
        return 0;
    }
    out = CRoadPosition{};
    out.x = r->point.x;
    out.y = r->point.y;
    out.chainCell = r->chainCell;
    out.chainRecord = r->chainRecord;
    out.entryIndex = r->entryIndex;
    out.node = r->node;
    out.entryFraction = r->entryFraction;
    out.chainFraction = r->chainFraction;
    out.atJunction = r->atJunction;
    out.side = r->side;
    out.turnMask = direction ? r->turnMasks[0] : r->turnMasks[1];
    return 1;
}

CRoadPositionFinder::CRoadPositionFinder(CLayerData* layerData, IRoadRecordAccess& access)
    : m_access(access), m_points(layerData, &access)
{
}

CRoadPositionFinder::CRoadPositionFinder(CLayerData* layerData, IRoadRecordAccess& access,
                                         IRoadNetworkGeometry* network, CNodeDecoder* chains,
                                         CSegmentAttributeReader* attributes, CChainConnections* connections,
                                         std::unique_ptr<Seams> seams)
    : m_seams(std::move(seams)), m_access(access), m_points(layerData, &access), m_network(network), m_chains(chains),
      m_attributes(attributes), m_connections(connections)
{
}

int CRoadPositionFinder::MakePosition(GeoPoint g, const CRoadSegment& s, CRoadPosition& out, int* outFlag)
{
    if (m_network == nullptr) {
        return 0;
    }
    int reversed = 0;
    if (!m_network->GetSegmentAttributeRecord(s, out.chainCell, out.chainRecord, out.entryIndex, reversed)) {
        return 0;
    }
    if (outFlag != nullptr) {
        *outFlag = reversed;
    }
    GeoPoint foot{0.0, 0.0};
    if (!m_network->GetSegmentBox(s, g, foot, out.node)) {
        return 0;
    }
    const double fraction = m_network->GetSegmentShape(s, foot, out.node);
    if (!(fraction >= 0.0 && fraction <= 1.0)) {
        return 0;
    }
    out.entryFraction = fraction;
    if (!MeasureAlongChain(foot, out)) {
        return 0;
    }
    GeoMapPoint m{0, 0};
    if (!GeoToRoutingMapPoint(foot, m)) {
        return 0;
    }
    out.turnMask = 0;
    out.atJunction = 0;
    out.side = 0;
    out.x = m.x;
    out.y = m.y;
    return 1;
}

int CRoadPositionFinder::MeasureAlongChain(GeoPoint f, CRoadPosition& p)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (m_chains == nullptr || m_attributes == nullptr || config == nullptr ||
        !m_chains->LoadBorderNode(p.chainCell, p.chainRecord)) {
        return 0;
    }
    const CChainRecordDecoder& chain = *m_chains->Decoder();
    if (chain.entries == nullptr || p.entryIndex >= chain.entryCount) {
        return 0;
    }
    // The chain's points and the index of the position's node among them.
    uint32_t count = 1;
    uint32_t nodeIndex = 0;
    for (uint32_t i = 0; i < chain.entryCount; ++i) {
        const CChainEntry& e = chain.entries[i];
        const uint16_t a = e.firstNode & 0x1FFF;
        const uint16_t b = e.secondNode & 0x1FFF;
        const uint32_t lo = a < b ? a : b;
        const uint32_t hi = a < b ? b : a;
        if (i == p.entryIndex) {
            const uint32_t before = count - 1;
            nodeIndex = a < b ? before + p.node - a : before + hi - p.node - 1;
        }
        count += hi - lo;
    }
    if (count < 2 || nodeIndex + 1 >= count) {
        return 0;
    }
    auto release = [](GeoMapPoint* block) { EngPoolFree(block); };
    std::unique_ptr<GeoMapPoint, decltype(release)> polyline(
        static_cast<GeoMapPoint*>(EngPoolAlloc(count * sizeof(GeoMapPoint), 0)), release);
    if (!polyline) {
        return 0;
    }
    GeoMapPoint* points = polyline.get();
    uint32_t filled = 0;
    points[filled++] = chain.firstEnd;
    CFeatureKey previous;
    CSegmentAttributeRecord record;
    bool haveRecord = false;
    for (uint32_t i = 0; i < chain.entryCount; ++i) {
        const CChainEntry& e = chain.entries[i];
        CFeatureKey key;
        key.recordNumber = e.recordNumber;
        key.value = e.value;
        key.mapIndex = static_cast<uint8_t>(e.featureWord & 0x7F);
        key.level = static_cast<uint8_t>((e.featureWord >> 7) & 0x7);
        if (!haveRecord || !(key == previous)) {
            if (!m_attributes->GetRecord(key, &record) || record.points == nullptr) {
                return 0;
            }
            haveRecord = true;
            previous = key;
        }
        const uint16_t a = e.firstNode & 0x1FFF;
        const uint16_t b = e.secondNode & 0x1FFF;
        const uint32_t lo = a < b ? a : b;
        const uint32_t hi = a < b ? b : a;
        // Shape indexes come from the chain record: they must lie within the feature's points.
        if (hi >= record.pointCount || filled + (hi - lo) > count) {
            return 0;
        }
        if (a < b) {
            for (uint32_t k = lo + 1; k <= hi; ++k) {
                points[filled++] = record.points[k];
            }
        } else {
            for (uint32_t k = hi; k-- > lo;) {
                points[filled++] = record.points[k];
            }
        }
    }
    if (filled != count) {
        return 0;
    }
    CCoordSystem cs(1.0, &config->coordScale);
    if (f.x != kNoPoint || f.y != kNoPoint) {
        GeoSetLatitudeFactor(cs, f);
    }
    const double fraction = GeoPolylineFraction(cs, points, count, nodeIndex, f);
    if (!(fraction >= 0.0 && fraction <= 1.0)) {
        return 0;
    }
    p.chainFraction = fraction;
    return 1;
}

int CRoadPositionFinder::GetEntrySegment(const CRoadPosition& p, CRoadSegment& out)
{
    return m_chains != nullptr && m_chains->LoadBorderNode(p.chainCell, p.chainRecord) &&
                   m_chains->GetEntrySegment(p.entryIndex, &out, 0, nullptr)
               ? 1
               : 0;
}

int CRoadPositionFinder::FillFromSegmentEnd(const CRoadSegment& s, CRoadPosition& p)
{
    int reversed = 0;
    if (m_network == nullptr ||
        !m_network->GetSegmentAttributeRecord(s, p.chainCell, p.chainRecord, p.entryIndex, reversed)) {
        return 0;
    }
    p.node = s.endWordA & 0x1FFF;
    const bool atFirst = p.x == (s.endAx >> 1) && p.y == (s.endAy >> 1);
    const double end = atFirst != (reversed != 0) ? 1.0 : 0.0;
    p.chainFraction = end;
    p.entryFraction = end;
    return 1;
}

int CRoadPositionFinder::QueryConnections(const CRoadPosition& p, int mode, uint32_t mask, CWalkResult& collector)
{
    return m_connections != nullptr ? m_connections->QueryConnections(p, mode, mask, collector) : 0;
}

int CRoadPositionFinder::FindNearest(int direction, GeoPoint g, double radius, uint32_t max, CRoadPosition* out,
                                     uint32_t* count)
{
    if (count != nullptr) {
        *count = 0;
    }
    GeoMapPoint centre{0, 0};
    CGeoBox box{};
    const uint32_t layer = m_points.Layer();
    if (!GeoToRoutingMapPoint(g, centre) || !GeoBoxAround(g, radius, box) || layer == CTileLoader::kNoLayer) {
        return 0;
    }
    CNearestSet set(max);
    std::vector<CFeaturePos> found;
    if (!set.Valid() || !m_access.FindInGeoBox(layer, box, found)) {
        return 0;
    }
    const CManhattanTable table = CManhattanTable::FromRoutingConfig();
    bool complete = true;
    for (const CFeaturePos& pos : found) {
        if (!m_points.LoadRange(pos)) {
            complete = false;
            break;
        }
        CNearestCandidate c;
        if (!m_points.Read(direction, c.position)) {
            continue;   // not for this direction
        }
        const GeoMapPoint p{c.position.x, c.position.y};
        c.distance = GeoManhattanDistance(table, centre, p);
        if (!set.Offer(c, CNearestKey{p.x, p.y})) {
            complete = false;
            break;
        }
    }
    const uint32_t held = set.GetCount() < max ? set.GetCount() : max;
    if (count != nullptr) {
        *count = held;
    }
    if (!complete) {
        return 0;
    }
    // Nearest first: the set's heap order would put the nearest anywhere, even past the first N
    // while ties at the worst distance are held.
    std::vector<CNearestEntry> nearest(held);
    const uint32_t n = held == 0 ? 0 : set.CopyNearest(nearest.data(), held);
    for (uint32_t i = 0; i < n && out != nullptr; ++i) {
        out[i] = nearest[i].candidate.position;
    }
    return 1;
}
