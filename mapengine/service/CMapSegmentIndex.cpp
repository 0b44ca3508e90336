#include "CMapSegmentIndex.h"

#include "CCoordSystem.h"
#include "CDecoderSet.h"
#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"
#include "IRoadRecordAccess.h"

#include <algorithm>
#include <cstdint>

CMapSegmentIndex::CMapSegmentIndex(IRoadRecordAccess& access) : m_access(access)
{
    m_decoder = static_cast<CRoadFeatureRecordDecoder*>(CreateRecordDecoder(CRoadFeatureRecordDecoder::kKind));
}

CMapSegmentIndex::~CMapSegmentIndex()
{
    if (m_decoder != nullptr) {
        CRecordDecoder::Destroy(m_decoder);
    }
}

int CMapSegmentIndex::Query(uint32_t layerSet, uint32_t firstGroup, uint32_t endGroup, GeoMapPoint point,
                            std::vector<Hit>& out)
{
    out.clear();
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (m_decoder == nullptr || config == nullptr || layerSet >= config->records.size()) {
        return 0;
    }
    const CMapRoutingRecord& record = config->records[layerSet];
    // The point as a box of one point, as the layer's record boxes are searched.
    const GeoPoint g = CCoordSystem::ToDegrees(config->coordScale, point);
    const CGeoBox box{g.x, g.x, g.y, g.y};
    const uint32_t end = std::min<uint32_t>({endGroup, record.groupCount, kRoutingMaxGroups});
    for (uint32_t group = firstGroup; group < end; ++group) {
        const uint16_t layer = record.groupLayers[group];
        if (layer == kRoutingNoValue || !m_access.FindInGeoBox(layer, box, m_positions)) {
            continue;
        }
        for (const CFeaturePos& pos : m_positions) {
            // A hit names its record by a 16-bit index.
            if (pos.recordIndex > UINT16_MAX) {
                continue;
            }
            m_access.Load(m_decoder, pos);
            if (m_decoder->failed != 0 || (m_decoder->pointCount != 0 && m_decoder->points == nullptr)) {
                out.clear();
                return 0;
            }
            for (uint16_t i = 0; i < m_decoder->pointCount; ++i) {
                if (m_decoder->points[i].x != point.x || m_decoder->points[i].y != point.y) {
                    continue;
                }
                Hit hit;
                hit.recordNumber = pos.cellNumber;
                hit.value = static_cast<uint16_t>(pos.recordIndex);
                hit.group = static_cast<uint8_t>(group);
                hit.pointIndex = i;
                hit.pointCount = m_decoder->pointCount;
                hit.block = m_decoder->block;
                out.push_back(hit);
                break;
            }
        }
    }
    return 1;
}
