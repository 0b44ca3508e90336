#include "CFeatureHandle.h"
#include "CFeatureCursor.h"
#include "CFeatureRecords.h"
#include "IMapLayerCodes.h"
#include "IMapLegend.h"

#include <utility>

namespace {

constexpr int32_t kFirstSymbolClass = 256;
constexpr int32_t kLastLayerValueClass = 263;

// The class word as the tables store it (unsigned) and the record's layer; false without a
// record.
bool ClassAndLayer(CFeatureHandle& handle, int32_t* classWord, int32_t* layer)
{
    CFeatureCursor* cursor = handle.Item() != nullptr ? handle.GetRecord()->Cursor() : nullptr;
    const CFeatureAttrRecord* attr = cursor != nullptr ? cursor->GetAttributeRecord() : nullptr;
    if (attr == nullptr)
        return false;
    *classWord = static_cast<uint16_t>(attr->ClassWord());
    *layer = attr->LayerIndex();
    return true;
}

}  // namespace

int32_t CFeatureHandle::LayerValueOf(const IMapLayerCodes* codes, int32_t classWord, int32_t layer)
{
    if (codes == nullptr || classWord < kFirstSymbolClass || classWord > kLastLayerValueClass || layer < 0 ||
        layer > 0xFFFF)
        return -1;
    uint16_t count = 0;
    const uint16_t* values = codes->GetLayerCodes(static_cast<uint16_t>(layer), &count);
    const int32_t position = classWord - kFirstSymbolClass;
    // A layer's list may be shorter than the eight classes name.
    if (values == nullptr || position >= count)
        return -1;
    return values[position];
}

int CFeatureHandle::LegendEntryOf(const IMapLegend* legend, int32_t classWord, int32_t layer, MapLegendEntry* out)
{
    if (legend == nullptr || out == nullptr || classWord < kFirstSymbolClass || classWord == 0xFFFF)
        return -1;
    MapLegendEntry entry;
    if (legend->GetEntry(&entry, classWord - kFirstSymbolClass, layer) != 0)
        return -1;
    *out = std::move(entry);
    return 0;
}

int32_t CFeatureHandle::GetLayerValue()
{
    int32_t classWord = 0;
    int32_t layer = -1;
    if (!ClassAndLayer(*this, &classWord, &layer))
        return -1;
    return LayerValueOf(m_layerCodes, classWord, layer);
}

int32_t CFeatureHandle::GetLegendEntry(MapLegendEntry* out)
{
    int32_t classWord = 0;
    int32_t layer = -1;
    if (!ClassAndLayer(*this, &classWord, &layer) || LegendEntryOf(m_legend, classWord, layer, out) != 0)
        return -1;
    return GetSymbolRef();
}
