#include "CRoadPositionFinder.h"

#include "CRoutingConfig.h"
#include "EngScaleToInt.h"
#include "GeoManhattan.h"
#include "IRoadRecordAccess.h"

#include <cmath>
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
    return static_cast<const CConnectionPointRecordDecoder*>(d);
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
