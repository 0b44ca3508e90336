#include "CSegmentIndexReader.h"

#include "CCoordSystem.h"
#include "CDecoderSet.h"
#include "CRoutingConfig.h"

namespace {

bool SameFeature(const CFeaturePos& a, const CFeaturePos& b)
{
    return a.mapIndex == b.mapIndex && a.layerId == b.layerId && a.cellNumber == b.cellNumber &&
           a.recordIndex == b.recordIndex;
}

}  // namespace

CSegmentIndexReader::CSegmentIndexReader(IRoadRecordAccess& access, uint32_t layerIndex)
    : m_access(access), m_layer(layerIndex)
{
    CRecordDecoder* d = CreateRecordDecoder(CRoadFeatureRecordDecoder::kKind);
    m_decoder = static_cast<CRoadFeatureRecordDecoder*>(d);
}

CSegmentIndexReader::~CSegmentIndexReader()
{
    Close();
    if (m_decoder != nullptr)
        CRecordDecoder::Destroy(m_decoder);
}

void CSegmentIndexReader::Begin(const int16_t* cells, uint32_t count, int32_t doubledX, int32_t doubledY,
                                const CFeaturePos* excluded)
{
    Close();
    m_cells = cells;
    m_cellCount = cells == nullptr ? 0 : count;
    m_node = {doubledX >> 1, doubledY >> 1};
    m_hasExcluded = excluded != nullptr;
    if (m_hasExcluded)
        m_excluded = *excluded;
}

bool CSegmentIndexReader::OpenCell(uint32_t listIndex)
{
    Close();
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || m_decoder == nullptr || listIndex >= m_cellCount)
        return false;
    // The node as a box of one point.
    const GeoPoint g = CCoordSystem::ToDegrees(config->coordScale, m_node);
    std::vector<CFeaturePos> inBox;
    if (!m_access.FindInGeoBox(m_layer, CGeoBox{g.x, g.x, g.y, g.y}, inBox))
        return false;
    const uint32_t cell = static_cast<uint32_t>(static_cast<uint16_t>(m_cells[listIndex]));
    m_found.clear();
    for (const CFeaturePos& pos : inBox) {
        if (pos.cellNumber == cell)
            m_found.push_back(pos);
    }
    m_listIndex = listIndex;
    m_next = 0;
    m_open = true;
    return true;
}

bool CSegmentIndexReader::Start() { return m_cellCount != 0 && OpenCell(0); }

bool CSegmentIndexReader::Next(CRoadFeatureRecordDecoder*& decoder, uint32_t& vertex)
{
    while (m_open) {
        while (m_next < m_found.size()) {
            const CFeaturePos pos = m_found[m_next++];
            if (m_hasExcluded && SameFeature(pos, m_excluded))
                continue;
            m_access.Load(m_decoder, pos);
            if (m_decoder->failed) {
                Close();
                return false;
            }
            for (uint32_t i = 0; i < m_decoder->pointCount; ++i) {
                if (m_decoder->points[i].x == m_node.x && m_decoder->points[i].y == m_node.y) {
                    decoder = m_decoder;
                    vertex = i;
                    return true;
                }
            }
        }
        if (m_listIndex + 1 >= m_cellCount || !OpenCell(m_listIndex + 1)) {
            Close();
            return false;
        }
    }
    return false;
}

void CSegmentIndexReader::Close()
{
    m_open = false;
    m_found.clear();
    m_next = 0;
}
