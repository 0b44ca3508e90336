#include "CSelectionFeatures.h"

#include "CCellRef.h"
#include "CCoordSystem.h"
#include "CDecoderSet.h"
#include "CLayerCache.h"
#include "CLayerCell.h"
#include "CLayerScaleRanges.h"
#include "CLayerShared.h"
#include "CTextRecordDecoder.h"
#include "EngSettings.h"

namespace {

int32_t I32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The layer record of a map's layer id, or null.
const CLayerShared* LayerOf(uint16_t mapIndex, uint16_t layerId)
{
    CLayerCache* cache = CLayerCache::Instance();
    const CLayerShared* layer = cache != nullptr ? cache->GetCellRecord(mapIndex, layerId) : nullptr;
    return layer != nullptr && layer != CLayerShared::Empty() ? layer : nullptr;
}

}  // namespace

bool CSelectionFeatures::FeatureBox(const CFeaturePos& pos, CGeoBox& out) const
{
    CCellRef ref;
    if (!CCellRef::Make(&ref, m_layerData, pos)) {
        return false;
    }
    const CLayerCell* cell = ref.Cell();
    const CLayerShared* layer = cell->table != nullptr ? cell->table->record : nullptr;
    const uint8_t* r = ref.Record();
    if (layer == nullptr || r == nullptr || ref.Available() < CRecordDecoder::kHeaderSize) {
        return false;
    }
    // The record's box is relative to the cell's origin; the layer's scale record makes degrees.
    const int64_t ox = static_cast<int32_t>(cell->header[0]);
    const int64_t oy = static_cast<int32_t>(cell->header[1]);
    const double minX = static_cast<double>(I32(r + 4) + ox);
    const double minY = static_cast<double>(I32(r + 8) + oy);
    const double maxX = static_cast<double>(I32(r + 12) + ox);
    const double maxY = static_cast<double>(I32(r + 16) + oy);
    out = {minX * layer->xScale + layer->xOffset, maxX * layer->xScale + layer->xOffset,
           minY * layer->yScale + layer->yOffset, maxY * layer->yScale + layer->yOffset};
    return true;
}

bool CSelectionFeatures::FirstPoint(const CFeaturePos& pos, GeoPoint& out) const
{
    const CLayerShared* layer = LayerOf(pos.mapIndex, pos.layerId);
    const int kind = layer != nullptr ? layer->recordKind : CLayerShared::kNoKind;
    if (kind != 11 && kind != 12 && kind != 13 && kind != 16) {
        return false;
    }
    CRecordDecoder* decoder = CreateRecordDecoder(kind);
    if (decoder == nullptr) {
        return false;
    }
    decoder->owner = m_layerData;
    CRecordDecoder::Load(decoder, pos, nullptr);
    bool found = false;
    if (!decoder->failed && decoder->state == CRecordDecoder::kStateParsed) {
        if (kind == 11 || kind == 16) {
            out = CCoordSystem::ToDegrees(decoder->scale, static_cast<const CPointRecordDecoder*>(decoder)->point);
            found = true;
        } else {
            const auto* shape = static_cast<const CShapeRecordDecoder*>(decoder);
            if (shape->points != nullptr && shape->pointCount > 0) {
                out = CCoordSystem::ToDegrees(decoder->scale, shape->points[0]);
                found = true;
            }
        }
    }
    CRecordDecoder::Destroy(decoder);
    return found;
}

bool CSelectionFeatures::FindLayer(uint16_t mapIndex, uint16_t layerId, LayerInfo& out) const
{
    const CLayerShared* layer = LayerOf(mapIndex, layerId);
    if (layer == nullptr || layer->layerIndex > 0xFFFE) {
        return false;
    }
    out.engineLayer = static_cast<uint16_t>(layer->layerIndex);
    out.recordKind = layer->recordKind;
    const CScaleList* list = m_ranges != nullptr && m_ranges->enabled ? m_ranges->LayerList(out.engineLayer) : nullptr;
    out.scaleControlled = list != nullptr && list->RowCount() > 0;
    return true;
}

bool CSelectionFeatures::FindScaleWithLevel(uint16_t engineLayer, double scale, bool upward, double& out) const
{
    if (m_ranges == nullptr) {
        return false;
    }
    uint8_t row = 0;
    EngGetSetting(kEngSettingDetailIndex, &row);
    return m_ranges->FindScaleWithLevel(engineLayer, scale, 1, upward ? 1 : 0, out, row) != 0;
}
