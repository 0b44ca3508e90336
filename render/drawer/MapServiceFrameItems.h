// The frame's items read from a map view: its map-item list, the per-kind queries behind the
// items, the elevation part's contours and the map list's layer descriptions. What this map
// data does not hold reads as none (see the .cpp for each call).
#pragma once

#include "FrameItemSource.h"

#include <cstdint>

class CLayerFeatureHandle;
class CMapView;

class MapServiceFrameItems final : public IFrameItemSource {
public:
    // The category of a layer the map list does not describe: neither switched off, a road nor
    // a base layer.
    static constexpr int32_t kNoCategory = -1;

    // Not owned; the view outlives the source.
    explicit MapServiceFrameItems(CMapView& view) : m_view(view) {}

    void SetDetail(int32_t detailed) override;
    void SetQueryRect(const FrameRect& rect) override;
    void CollectItems(const FrameRect& frame, int32_t queryMode, const FrameRect* moved) override;
    uint16_t GetItemCount() const override;
    const CMapItemRef* GetItems() const override;
    bool QueryMapItem(const CMapItemRef& item, FrameLayerInfo* out) override;
    IFrameLayerQuery* ResolveLayerQuery(const CMapItemRef& item) override;
    bool GetLayerInfo(const CMapItemRef& item, double* farLimit) override;
    int32_t GetTopographyKind(const CMapItemRef& item) override;
    void SetContourBox(const FrameRect& rect) override;
    void TraceContours(const CMapItemRef& item, ContourDrawer& drawer) override;
    bool GetContourValue(int32_t index, int32_t* value) override;
    bool GetSessionPoints(const CMapItemRef& item, PointList list, FramePointList* out) override;
    int32_t GetSessionItemClass(const CMapItemRef& item) override;
    int32_t GetSessionObjectCount(const CMapItemRef& item) override;

private:
    // The features of one item type, each with its drawing category and screen box.
    class LayerQuery final : public IFrameLayerQuery {
    public:
        bool Run(const RasterViewArea* box) override;
        bool Next(FrameFeature* out) override;
        void Reset() override;
        uint16_t GetLayer() const override;

        CLayerFeatureHandle* features = nullptr;
        CMapView* view = nullptr;
    };

    CMapView& m_view;
    LayerQuery m_query;
};
