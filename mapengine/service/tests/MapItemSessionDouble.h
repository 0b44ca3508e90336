// A session and map data double for the map-item list: layers, item types and their
// phases as plain vectors, the layer state's switches as fields, and a feature walk over a
// vector of features.
#pragma once

#include "CMapItemList.h"
#include "CProjection.h"
#include "IMapItemSources.h"

#include <utility>
#include <vector>

namespace cvnItemTesting {

class WalkDouble final : public IMapItemFeatureWalk {
public:
    int Open(uint16_t itemType, uint16_t* layerId, uint8_t* flagByte) override
    {
        opened = itemType;
        *layerId = 3;
        *flagByte = flag;
        return 1;
    }
    int Position(const int32_t*, const int32_t*) override
    {
        ++positions;
        index = 0;
        return features.empty() ? 0 : 1;
    }
    const MapItemFeature* Current() override { return index < features.size() ? &features[index] : nullptr; }
    void Advance() override { ++index; }

    std::vector<MapItemFeature> features;
    size_t index = 0;
    int positions = 0;
    uint16_t opened = 0xFFFF;
    uint8_t flag = 0;
};

// A cursor over records by record number; what it was told is kept for the test.
class ShapeSourceDouble final : public IShapeFeatureSource {
public:
    struct Log {
        int moves = 0;
        int invalidated = 0;
        uint16_t layer = 0xFFFF;
    };
    ShapeSourceDouble(const std::vector<std::pair<uint32_t, ShapeFeatureRecord>>* records, Log* log)
        : m_records(records), m_log(log)
    {
    }
    bool MoveToFeature(const CFeatureId& id, uint16_t layer) override
    {
        ++m_log->moves;
        m_log->layer = layer;
        m_current = nullptr;
        for (const auto& r : *m_records)
            if (r.first == id.recordNumber)
                m_current = &r.second;
        return m_current != nullptr;
    }
    void Invalidate() override
    {
        ++m_log->invalidated;
        m_current = nullptr;
    }
    const ShapeFeatureRecord* Current() const override { return m_current; }

private:
    const std::vector<std::pair<uint32_t, ShapeFeatureRecord>>* m_records;
    Log* m_log;
    const ShapeFeatureRecord* m_current = nullptr;
};

class ItemSession final : public IMapItemSession, public IMapItemData {
public:
    ItemSession() { projection.SetupFromScale({120, 160}, {10.0, 50.0}, 1000.0, CProjection::kPixelsPerUnit); }

    bool ItemSessionUsable() const override { return usable; }
    const IMapItemData* ItemData() const override { return this; }
    CProjection* ItemProjection() override { return &projection; }
    void PropagateView() override { ++propagated; }
    void ItemWords(int32_t* m, int32_t* l, int32_t* t) const override
    {
        *m = mode;
        *l = layerWord;
        *t = lastWord;
    }
    double ItemScale() const override { return scale; }
    MapBox ItemGeoBox() const override { return {9.0, 11.0, 49.0, 51.0}; }
    void HideItemTypeRanges() override { ++hidden; }
    bool ShowsItemType(uint16_t index) const override { return index < shown.size() && shown[index]; }
    MapItemElevationSwitches ElevationSwitches() const override { return elevation; }
    uint16_t ElevationOrdering() const override { return elevationOrdering; }
    bool ObjectFilterOn() const override { return filterOn; }
    bool ObjectFilterShowsExcluded() const override { return showExcluded; }
    IMapItemFeatureWalk* FeatureWalk() override { return &walk; }
    IShapeFeatureSource* CreateShapeSource() override
    {
        return withShapes ? new ShapeSourceDouble(&shapeRecords, &shapeLog) : nullptr;
    }
    int DescribeFeature(const CFeatureId& id, MapItemFeature* out) override
    {
        for (const MapItemFeature& f : described)
            if (f.id.recordNumber == id.recordNumber) {
                *out = f;
                return 1;
            }
        return 0;
    }
    void TraceContours(const IntRect& rect, const MapItemVisitor& visitor) override
    {
        traced = rect;
        const ScreenPoint a{rect.left, rect.top};
        const ScreenPoint b{rect.right, rect.bottom};
        visited = visitor.visit(visitor.user, a, b, 7);
    }

    const MapItemLayer* ItemLayer(uint16_t layer) const override
    {
        return layer < layers.size() && present[layer] ? &layers[layer] : nullptr;
    }
    uint16_t ItemTypeCount() const override { return static_cast<uint16_t>(types.size()); }
    const MapItemType* ItemType(uint16_t index) const override { return index < types.size() ? &types[index] : nullptr; }
    uint16_t ItemTypeAt(uint16_t position) const override
    {
        return position < positions.size() ? positions[position] : 0xFFFF;
    }
    bool OrderingFlag() const override { return ordering; }
    void ItemTypeScaleRanges(uint16_t, double ranges[4]) const override
    {
        ranges[0] = 0.0;
        ranges[1] = 10000.0;
        ranges[2] = 4000.0;
        ranges[3] = 6000.0;
    }

    CProjection projection;
    double scale = 5000.0;
    bool usable = true;
    int propagated = 0;
    int hidden = 0;
    int32_t mode = 0;
    int32_t layerWord = 0;
    int32_t lastWord = 1;
    bool ordering = false;
    uint16_t elevationOrdering = 0;
    MapItemElevationSwitches elevation{0, 0, 0};
    IntRect traced{0, 0, 0, 0};
    int32_t visited = 0;
    bool filterOn = false;
    bool showExcluded = false;
    std::vector<MapItemLayer> layers;
    std::vector<bool> present;
    std::vector<MapItemType> types;
    std::vector<uint16_t> positions;
    std::vector<bool> shown;
    WalkDouble walk;
    bool withShapes = false;
    std::vector<std::pair<uint32_t, ShapeFeatureRecord>> shapeRecords;
    ShapeSourceDouble::Log shapeLog;
    std::vector<MapItemFeature> described;
};

inline MapItemLayer PlainLayer()
{
    return {1, 0, 0, 0.0, 0.0, {0, 0, 0, 0}, {}, nullptr, {}};
}

// An area layer whose box meets the session's view and reaches less far, shown at its scale.
inline MapItemLayer AreaLayer()
{
    return {MapItemLayer::kKindArea, 0, 0, 1000.0, 10000.0, {9.5, 10.5, 49.5, 50.5}, {}, nullptr, {}};
}

inline MapItemType Type(uint8_t itemKind, uint16_t layer, uint16_t ordering = 0)
{
    return {0, itemKind, MapItemType::kNoCode, layer, ordering, 1, {-180.0, 180.0, -90.0, 90.0}};
}

inline MapItemFeature Feature(uint32_t id, uint8_t recordKind = MapItemFeature::kRecordClassed)
{
    MapItemFeature f{};
    f.id.recordNumber = id;
    f.recordKind = recordKind;
    f.classWord = static_cast<uint16_t>(100 + id);
    f.subKind = 7;
    f.drawable = true;
    f.labelAccepted = true;
    f.scaleAdmitted = true;
    return f;
}

// Item type 0 lists the point layer's features (kind 11), item type 1 the line layer's (kind 13),
// each in phase 1 of its layer.
inline void ListPointsAndLines(ItemSession& items, uint16_t pointLayer, uint16_t lineLayer)
{
    items.layers = {PlainLayer(), PlainLayer()};
    items.layers[pointLayer].phases[1] = {0, 1};
    items.layers[lineLayer].phases[1] = {1, 1};
    items.present = {true, true};
    items.types = {Type(11, pointLayer), Type(13, lineLayer)};
    items.positions = {0, 1};
}

}  // namespace cvnItemTesting
