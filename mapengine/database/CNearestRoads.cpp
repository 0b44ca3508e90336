#include "CNearestRoads.h"

#include "CDecoderSet.h"
#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "GeoMetric.h"
#include "IRoadRecordAccess.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kEarthRadius = 6370000.0;   // metres
constexpr double kDegree = M_PI / 180.0;

}  // namespace

void CNearestRoads::Clear()
{
    m_count = 0;
    m_best = DBL_MAX;
}

int CNearestRoads::Offer(double d, const Entry& entry)
{
    if (m_count != 0 && d >= m_best && std::fabs(d - m_best) >= kTie) {
        return 0;
    }
    if (m_count == 0 || d < m_best - kTie) {
        m_count = 0;
        m_best = d;
    }
    if (m_count >= kMaxEntries) {
        return 0;
    }
    m_entries[m_count++] = entry;
    return 1;
}

void CNearestRoads::RemoveAt(uint32_t index)
{
    if (index >= m_count) {
        return;
    }
    for (uint32_t i = index + 1; i < m_count; ++i) {
        m_entries[i - 1] = m_entries[i];
    }
    --m_count;
}

CNearestRoadSearch::CNearestRoadSearch(IRoadRecordAccess& access, CSegmentAttributeReader& features,
                                       CCoordSystem& coords)
    : m_access(access), m_features(features), m_coords(coords)
{
}

int CNearestRoadSearch::FindNearestInLayerSet(GeoPoint p, const CNearestRoadRequest& request, uint32_t layerSet,
                                              CNearestRoads& out)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || layerSet >= config->records.size()) {
        return 0;
    }
    const CMapRoutingRecord& record = config->records[layerSet];
    const double halfHeight = request.radius / (kEarthRadius * kDegree);
    const double halfWidth = halfHeight / std::cos(p.y * kDegree);
    const CGeoBox box{p.x - halfWidth, p.x + halfWidth, p.y - halfHeight, p.y + halfHeight};
    if (request.routingSet >= record.routingSetCount || request.routingSet >= kRoutingMaxSets) {
        return 0;
    }
    const uint32_t levels = std::min<uint32_t>(record.routingSets[request.routingSet], kRoutingMaxGroups);
    CRecordDecoder* decoder = CreateRecordDecoder(CRoadFeatureRecordDecoder::kKind);
    if (decoder == nullptr) {
        return 0;
    }
    std::vector<CFeaturePos> found;
    int ran = 1;
    for (uint32_t g = levels; g-- > 0 && ran;) {
        if (request.searchType == 0 && record.layerDirections[g] == CMapRoutingRecord::kDirBoth) {
            continue;
        }
        const uint16_t layer = record.groupLayers[g];
        if (layer == kRoutingNoValue || !m_access.FindInGeoBox(layer, box, found)) {
            ran = 0;   // the entries already found stay
            break;
        }
        for (const CFeaturePos& pos : found) {
            m_access.Load(decoder, pos);
            if (decoder->failed || (m_filter && m_filter(*decoder, g, request.searchType) != 0)) {
                continue;
            }
            const double d = CRecordDecoder::Distance(decoder, p) * kDegree * kEarthRadius;
            if (d > request.radius) {
                continue;
            }
            CNearestRoads::Entry entry;
            entry.groupLevel = g;
            entry.layerSet = layerSet;
            entry.position = pos;
            out.Offer(d, entry);
        }
    }
    CRecordDecoder::Destroy(decoder);
    return ran && out.Count() != 0 ? 1 : 0;
}

int CNearestRoadSearch::FindNearestRoadsAll(GeoPoint p, const CNearestRoadRequest& request, CNearestRoads& out)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < config->records.size(); ++i) {
        if (config->records[i].mapType == CMapRoutingRecord::kDetail) {
            FindNearestInLayerSet(p, request, i, out);
        }
    }
    return out.Count() != 0 ? 1 : 0;
}

int CNearestRoadSearch::FindNearestRoads(GeoPoint p, const CNearestRoadRequest& request, CNearestRoads& out)
{
    out.Clear();
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return 0;
    }
    const int16_t approx = config->approximated.mapIndex;
    const int found = request.approximatedOnly && approx >= 0
                          ? FindNearestInLayerSet(p, request, static_cast<uint32_t>(approx), out)
                          : FindNearestRoadsAll(p, request, out);
    if (!found) {
        return 0;
    }
    m_coords.scale = &config->coordScale;
    for (uint32_t i = 0; i < out.Count(); ++i) {
        CNearestRoads::Entry& e = out.At(i);
        CFeatureKey key;
        key.recordNumber = e.position.cellNumber;
        key.value = static_cast<uint16_t>(e.position.recordIndex);
        key.mapIndex = static_cast<uint8_t>(e.layerSet);
        key.level = static_cast<uint8_t>(e.groupLevel);
        CSegmentAttributeRecord record;
        if (!m_features.GetRecord(key, &record)) {
            return 0;
        }
        GeoSetLatitudeFactor(m_coords, p);
        uint32_t segment = 0;
        GeoNearestOnPolyline(e.nearest, m_coords, record.points, record.pointCount, p, &segment);
        e.segment = static_cast<uint16_t>(segment);
    }
    return 1;
}
