#include "FeaturePicker.h"

#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CFeatureRecord.h"
#include "CFeatureRecords.h"
#include "CPicker.h"
#include "GeoTypes.h"
#include "bvCDbStringComparator.h"

#include <vector>

namespace {

// The map service's picking filter of the map's information pop-ups.
constexpr int kPickFilter = 1;
// Characters of a decoded text, the terminating zero included.
constexpr size_t kMaxTextChars = 256;

}  // namespace

int32_t MapServiceFeaturePicker::PickAt(ScreenPoint point, int32_t radius)
{
    return m_picker.PickAt(point, radius, kPickFilter, 0);
}

bool MapServiceFeaturePicker::GetAt(int32_t index, PickCandidate* out)
{
    CFeatureRecord* record = index >= 0 ? m_picker.GetAt(static_cast<uint32_t>(index)) : nullptr;
    if (record == nullptr || out == nullptr)
        return false;
    *out = PickCandidate{};
    out->category = record->GetGeometryKind();
    FeatureIdRecord id;
    record->GetId(&id);
    // The map service's identifier of the feature, as its handles take it back: the cell, the
    // record in it with the engine layer; then the map it belongs to.
    const CFeatureAttrRecord* attr = record->Cursor() != nullptr ? record->Cursor()->GetAttributeRecord() : nullptr;
    if (attr != nullptr && attr->LayerIndex() >= 0) {
        const CFeaturePos& pos = attr->Position();
        const uint32_t element = (pos.recordIndex & 0xFFFFu) | (static_cast<uint32_t>(attr->LayerIndex()) & 0xFFFFu) << 16;
        out->extent = {static_cast<int32_t>(pos.cellNumber), static_cast<int32_t>(element), pos.mapIndex};
    }
    out->objectNumber = id.recordNumber;
    out->typeCode = record->GetTypeCode();
    out->nameKind = record->GetNameKind();
    out->nameFlags = record->GetNameFlags();
    const char* name = record->GetFullName();
    out->description = name != nullptr && name[0] != 0 ? name : record->GetName();
    // The name of the feature's layer class; the quick information shows it with the feature.
    out->layerName = record->GetLayerName();
    if (CFeatureReader* reader = record->GetGeometryReader()) {
        CGeoBox box{};
        reader->GetExtent(&box);
        // The reader gives latitudes; the box is the view plane's.
        out->box = {box.minX, -box.maxY, box.maxX, -box.minY};
    }
    return true;
}

std::u16string MapServiceFeaturePicker::Decode(int32_t index, const char* text)
{
    CFeatureRecord* record = index >= 0 ? m_picker.GetAt(static_cast<uint32_t>(index)) : nullptr;
    if (record == nullptr || text == nullptr)
        return {};
    std::vector<char16_t> wide(kMaxTextChars);
    const size_t length = record->Comparator().DecodeString(text, wide.data(), wide.size(), 0);
    return std::u16string(wide.data(), length < wide.size() ? length : wide.size() - 1);
}

void MapServiceFeaturePicker::Clear() { m_picker.Clear(); }
