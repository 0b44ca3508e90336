#include "CMapLevelSources.h"

#include "CCoordSystem.h"
#include "CDecoderSet.h"
#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"
#include "CSegmentGeometry.h"
#include "IRoadRecordAccess.h"
#include "ISegmentList.h"

#include <algorithm>

namespace {

// Hands the feature's segments on to the caller's list.
class CListAppender final : public ISegmentVisitor {
public:
    explicit CListAppender(ISegmentList& out) : m_out(out) {}
    int Add(const CRoadSegment& segment) override { return m_out.Add(segment); }

private:
    ISegmentList& m_out;
};

}  // namespace

CMapLevelSources::CMapLevelSources(IRoadRecordAccess& access, CSegmentGeometry& geometry)
    : m_access(access), m_geometry(geometry)
{
    m_decoder = dynamic_cast<CRoadFeatureRecordDecoder*>(CreateRecordDecoder(CRoadFeatureRecordDecoder::kKind));
}

CMapLevelSources::~CMapLevelSources()
{
    if (m_decoder != nullptr) {
        CRecordDecoder::Destroy(m_decoder);
    }
}

int CMapLevelSources::BeginIndex(const uint16_t* layers, uint32_t layerCount, GeoMapPoint doubledPoint)
{
    CloseIndex();
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (m_decoder == nullptr || config == nullptr || layers == nullptr || layerCount == 0) {
        return 0;
    }
    const GeoMapPoint point{doubledPoint.x >> 1, doubledPoint.y >> 1};
    // The point as a box of one point, as the layers' record boxes are searched.
    const GeoPoint g = CCoordSystem::ToDegrees(config->coordScale, point);
    const CGeoBox box{g.x, g.x, g.y, g.y};
    for (uint32_t l = 0; l < layerCount; ++l) {
        uint8_t kind = 0;
        uint16_t layerId = 0;
        uint16_t mapIndex = 0;
        if (!m_access.GetLayerInfo(layers[l], &kind, &layerId, &mapIndex) || kind != CRoadFeatureRecordDecoder::kKind ||
            !m_access.FindInGeoBox(layers[l], box, m_positions)) {
            continue;
        }
        for (const CFeaturePos& pos : m_positions) {
            m_access.Load(m_decoder, pos);
            if (m_decoder->failed != 0 || (m_decoder->pointCount != 0 && m_decoder->points == nullptr)) {
                CloseIndex();
                return 0;
            }
            const GeoMapPoint* first = m_decoder->points;
            const GeoMapPoint* last = first + m_decoder->pointCount;
            const GeoMapPoint* at =
                std::find_if(first, last, [point](const GeoMapPoint& p) { return p.x == point.x && p.y == point.y; });
            if (at == last) {
                continue;   // its box holds the point, its polyline does not
            }
            Found f;
            f.points.assign(first, last);
            f.address = pos;
            f.pointIndex = static_cast<uint32_t>(at - first);
            f.block = m_decoder->block;
            m_found.push_back(std::move(f));
        }
    }
    return 1;
}

int CMapLevelSources::NextIndexRecord(CIndexedFeature& out)
{
    if (m_next >= m_found.size()) {
        return 0;
    }
    const Found& f = m_found[m_next++];
    out = CIndexedFeature{f.points.data(), static_cast<uint32_t>(f.points.size()), f.address, f.pointIndex,
                          &f.block, f.address.cellNumber, static_cast<uint16_t>(f.address.recordIndex)};
    return 1;
}

void CMapLevelSources::CloseIndex()
{
    m_found.clear();
    m_next = 0;
}

int CMapLevelSources::LevelOfLayer(uint16_t mapIndex, uint16_t layerId, uint32_t& level)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || mapIndex >= config->records.size()) {
        return 0;
    }
    const CMapRoutingRecord& r = config->records[mapIndex];
    const uint32_t groups = std::min<uint32_t>(r.groupCount, kRoutingMaxGroups);
    for (uint32_t g = 0; g < groups; ++g) {
        uint8_t kind = 0;
        uint16_t id = 0;
        uint16_t map = 0;
        if (r.groupLayers[g] != kRoutingNoValue && m_access.GetLayerInfo(r.groupLayers[g], &kind, &id, &map) &&
            id == layerId) {
            level = g;
            return 1;
        }
    }
    return 0;
}

int CMapLevelSources::QueryLayerBox(uint16_t mapIndex, uint32_t level, const CFeaturePos& address, uint8_t byte,
                                    ISegmentList& out)
{
    if (level > 0xFF || address.recordIndex > 0xFFFF) {
        return 0;
    }
    CFeatureKey key;
    key.recordNumber = address.cellNumber;
    key.value = static_cast<uint16_t>(address.recordIndex);
    key.mapIndex = static_cast<uint8_t>(mapIndex);
    key.level = static_cast<uint8_t>(level);
    CListAppender appender(out);
    return m_geometry.VisitFeatureSegments(mapIndex, level, key, byte, appender);
}
