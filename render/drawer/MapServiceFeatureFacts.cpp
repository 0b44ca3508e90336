#include "FeatureFacts.h"

#include "CFeatureCursor.h"
#include "CFeatureHandle.h"
#include "CFeatureReader.h"
#include "CFeatureRecords.h"
#include "SessionPlane.h"

#include <memory>

namespace {

constexpr uint8_t kCentredText = 0x10;

const CFeatureAttrRecord* AttributesOf(CFeatureHandle& feature)
{
    CFeatureCursor* cursor = feature.Item() != nullptr ? feature.GetRecord()->Cursor() : nullptr;
    return cursor != nullptr ? cursor->GetAttributeRecord() : nullptr;
}

CFeatureReader* ReaderOf(CFeatureHandle& feature)
{
    return feature.Item() != nullptr ? feature.GetRecord()->GetGeometryReader() : nullptr;
}

}  // namespace

MapServiceFeatureFacts& MapServiceFeatureFacts::Instance()
{
    static MapServiceFeatureFacts facts;
    return facts;
}

uint16_t MapServiceFeatureFacts::TypeCode(CFeatureHandle& feature) { return feature.GetTypeCode(); }

int32_t MapServiceFeatureFacts::ColourNumber(CFeatureHandle& feature) { return feature.GetClass(); }

// The layer's codes of class words 256 to 263 are the map's own colours.
int32_t MapServiceFeatureFacts::MapColour(CFeatureHandle& feature) { return feature.GetLayerValue(); }

// The symbol set's classes are the map list's engine layers.
int32_t MapServiceFeatureFacts::FeatureClass(CFeatureHandle& feature)
{
    const CFeatureAttrRecord* attributes = AttributesOf(feature);
    return attributes != nullptr ? attributes->LayerIndex() : -1;
}

int32_t MapServiceFeatureFacts::LabelType(CFeatureHandle& feature)
{
    CFeatureReader* reader = ReaderOf(feature);
    return reader != nullptr && reader->HasLabelFlag() != 0 ? feature.GetLabelKind() : 0;
}

MapLabelKey MapServiceFeatureFacts::LabelKey(CFeatureHandle& feature)
{
    FeatureIdRecord id;
    feature.GetRecord()->GetId(&id);
    const CFeatureAttrRecord* attributes = AttributesOf(feature);
    MapLabelKey key;
    key.id = id.idValue;
    key.subKey = attributes != nullptr ? static_cast<uint16_t>(attributes->LayerIndex()) : 0;
    key.extra = id.idWord;
    return key;
}

const CShapeSet* MapServiceFeatureFacts::Shapes(CFeatureHandle& feature, int32_t level)
{
    return feature.GetShapeSet(level, false);
}

bool MapServiceFeatureFacts::GeometryEnds(CFeatureHandle& feature, MapPoint* first, MapPoint* last)
{
    CFeatureReader* reader = ReaderOf(feature);
    GeoPoint* points = nullptr;
    uint16_t count = 0;
    if (reader == nullptr || reader->GetPoints(&points, &count) == 0)
        return false;
    const std::unique_ptr<GeoPoint[]> owned(points);
    if (count == 0)
        return false;
    // The reader gives latitudes; the session's plane has them negated.
    *first = MapPoint{points[0].x, -points[0].y};
    *last = MapPoint{points[count - 1].x, -points[count - 1].y};
    return true;
}

bool MapServiceFeatureFacts::Bounds(CFeatureHandle& feature, MapBox* out)
{
    CFeatureReader* reader = ReaderOf(feature);
    if (reader == nullptr)
        return false;
    CGeoBox box{};
    reader->GetExtent(&box);
    if (!(box.minX <= box.maxX && box.minY <= box.maxY))
        return false;
    *out = FlipLatitudes(MapBox{box.minX, box.maxX, box.minY, box.maxY});
    return true;
}

// The feature's place in its map: map and layer, cell, record.
std::array<int32_t, 3> MapServiceFeatureFacts::GeometryExtent(CFeatureHandle& feature)
{
    CFeatureReader* reader = ReaderOf(feature);
    if (reader == nullptr)
        return {-1, -1, -1};
    const CFeaturePos& pos = reader->Position();
    return {static_cast<int32_t>((uint32_t{pos.mapIndex} << 16) | pos.layerId), static_cast<int32_t>(pos.cellNumber),
            static_cast<int32_t>(pos.recordIndex)};
}

int32_t MapServiceFeatureFacts::IconNumber(CFeatureHandle& feature) { return feature.GetSymbolRef(); }

// The map gives a text's name and its box; it is centred there, the map having no anchor codes.
bool MapServiceFeatureFacts::TextLabel(CFeatureHandle& feature, FeatureTextLabel* out)
{
    CFeatureReader* reader = ReaderOf(feature);
    const char* name = reader != nullptr ? feature.GetRecord()->GetName() : nullptr;
    if (name == nullptr || name[0] == 0)
        return false;
    CMapBox box{};
    reader->GetBoundsRaw(&box);
    if (box.minX > box.maxX || box.minY > box.maxY)
        return false;
    out->kind = feature.GetLabelKind();
    out->text = name;
    out->placement = CFeatureLabelRecord{};
    // In the session's map units, whose y runs the other way.
    out->placement.box[0] = box.minX;
    out->placement.box[1] = FlipMapUnitY(box.maxY);
    out->placement.box[2] = box.maxX;
    out->placement.box[3] = FlipMapUnitY(box.minY);
    out->placement.anchorCode = kCentredText;
    return true;
}

void MapServiceFeatureFacts::Decode(CFeatureHandle& feature, const char* text, char16_t* out, size_t units)
{
    if (out == nullptr || units == 0)
        return;
    out[0] = 0;
    if (text != nullptr)
        feature.GetRecord()->Comparator().DecodeString(text, out, units, 0);
}
