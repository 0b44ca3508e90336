// The map service as a frame reads it, over a list of items and layers the test writes, and a
// frame hook that records the steps the run is asked to let through.
#pragma once

#include "CMapItemList.h"
#include "ContourDrawer.h"
#include "DrawStepHook.h"
#include "FrameItemSource.h"
#include "MapViewDrawer.h"

#include <map>
#include <string>
#include <vector>

namespace frametest {

class Query final : public IFrameLayerQuery {
public:
    bool Run(const RasterViewArea* box) override
    {
        ++runs;
        boxed = box != nullptr;
        if (box != nullptr)
            lastBox = *box;
        next = 0;
        return !features.empty();
    }
    bool Next(FrameFeature* out) override
    {
        if (next >= features.size())
            return false;
        *out = features[next++];
        return true;
    }
    void Reset() override { ++resets; }
    uint16_t GetLayer() const override { return layer; }

    std::vector<FrameFeature> features;
    uint16_t layer = 0xFFFF;
    size_t next = 0;
    int32_t runs = 0;
    int32_t resets = 0;
    bool boxed = false;
    RasterViewArea lastBox;
};

struct Layer {
    std::string name = "Land";
    int32_t category = 3;
    std::vector<uint16_t> codes;
    bool hasFarLimit = false;
    double farLimit = 0.0;
    Query query;
};

// What the drawer did with a layer or session item: its value and the bucket of its step.
struct Drawn {
    int32_t kind;
    uint16_t value;
    int32_t bucket;
    bool operator==(const Drawn&) const = default;
};

class Items final : public IFrameItemSource {
public:
    explicit Items(MapViewDrawer& drawer) : m_drawer(drawer) {}

    // Appends an item; a kind 4 item gets a layer of that category.
    Layer* Add(int32_t kind, uint16_t value, uint16_t order, int32_t category = 3)
    {
        items.push_back(CMapItemRef{kind, value, static_cast<int16_t>(order)});
        if (kind != CMapItemList::kItemType)
            return nullptr;
        Layer& layer = layers[value];
        layer.category = category;
        return &layer;
    }

    void SetDetail(int32_t detailed) override { detail = detailed; }
    void SetQueryRect(const FrameRect& rect) override { queryRect = rect; }
    void CollectItems(const FrameRect& rect, int32_t mode, const FrameRect* second) override
    {
        frame = rect;
        queryMode = mode;
        hasMoved = second != nullptr;
        if (second != nullptr)
            moved = *second;
    }
    uint16_t GetItemCount() const override { return static_cast<uint16_t>(items.size()); }
    const CMapItemRef* GetItems() const override { return items.empty() ? nullptr : items.data(); }
    bool QueryMapItem(const CMapItemRef& item, FrameLayerInfo* out) override
    {
        ++layerQueries;
        auto it = layers.find(item.value);
        if (item.kind != CMapItemList::kItemType || it == layers.end())
            return false;
        out->name = it->second.name.c_str();
        out->category = it->second.category;
        out->classCodes = it->second.codes.empty() ? nullptr : it->second.codes.data();
        out->classCodeCount = static_cast<uint16_t>(it->second.codes.size());
        return true;
    }
    IFrameLayerQuery* ResolveLayerQuery(const CMapItemRef& item) override
    {
        auto it = layers.find(item.value);
        if (item.kind != CMapItemList::kItemType || it == layers.end())
            return nullptr;
        drawn.push_back(Drawn{item.kind, item.value, m_drawer.currentBucket});
        return &it->second.query;
    }
    bool GetLayerInfo(const CMapItemRef& item, double* farLimit) override
    {
        auto it = layers.find(item.value);
        if (it == layers.end() || !it->second.hasFarLimit)
            return false;
        *farLimit = it->second.farLimit;
        return true;
    }
    int32_t GetTopographyKind(const CMapItemRef&) override { return topographyKind; }
    void SetContourBox(const FrameRect& rect) override { contourBox = rect; }
    void TraceContours(const CMapItemRef&, ContourDrawer& drawer) override
    {
        ++traces;
        for (const Segment& s : segments)
            drawer.DrawSegment(ScreenPoint{s.x0, s.y0}, ScreenPoint{s.x1, s.y1}, s.index);
    }
    bool GetContourValue(int32_t index, int32_t* value) override
    {
        *value = index;
        return true;
    }
    bool GetSessionPoints(const CMapItemRef& item, PointList list, FramePointList* out) override
    {
        drawn.push_back(Drawn{item.kind, item.value, m_drawer.currentBucket});
        lists.push_back(list);
        *out = sessionPoints;
        return true;
    }
    int32_t GetSessionItemClass(const CMapItemRef&) override { return sessionClass; }
    int32_t GetSessionObjectCount(const CMapItemRef&) override { return sessionObjects; }
    std::vector<CMapItemRef> items;
    std::map<uint16_t, Layer> layers;
    int32_t detail = -1;
    FrameRect queryRect;
    FrameRect frame;
    int32_t queryMode = -1;
    bool hasMoved = false;
    FrameRect moved;
    int32_t layerQueries = 0;
    std::vector<Drawn> drawn;
    std::vector<PointList> lists;
    int32_t topographyKind = -1;
    FrameRect contourBox;
    int32_t traces = 0;
    struct Segment {
        int32_t x0, y0, x1, y1, index;
    };
    std::vector<Segment> segments;
    FramePointList sessionPoints;
    int32_t sessionClass = 1;
    int32_t sessionObjects = 1;

private:
    MapViewDrawer& m_drawer;
};

// Records every step the run asks about, in list order, and every feature.
class Hook final : public DrawStepHook {
public:
    int32_t AcceptStep(int32_t type, int32_t value) override
    {
        if (value == kStepValue)
            steps.push_back(type);
        else
            features.push_back(value);
        return type == refuse ? 0 : 1;
    }
    int32_t OnFrame(int32_t, int32_t, const uint8_t*, const int32_t*) override { return 0; }
    int32_t CheckFrame(const FrameRect&) override { return partial; }
    int32_t GroupRoadLayers() override { return group; }

    std::vector<int32_t> steps;
    std::vector<int32_t> features;
    int32_t refuse = -1;
    int32_t partial = 0;
    int32_t group = 0;
};

}  // namespace frametest
