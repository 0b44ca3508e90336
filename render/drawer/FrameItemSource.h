// What a frame reads of the map service: the map items of the frame in display order, their
// layer descriptions, the feature queries of layer items, contour tracing and the point lists
// of session items. The calls keep the map service's names.
#pragma once

#include "Painter.h"

#include <cstdint>
#include <vector>

class CFeatureHandle;
class ContourDrawer;
struct CMapItemRef;
struct FrameRect;
struct RasterViewArea;

// A layer description as the frame reads it; the texts and codes are the service's.
struct FrameLayerInfo {
    const char* name = "";
    int32_t category = 0;
    const uint16_t* classCodes = nullptr;
    uint16_t classCodeCount = 0;
};

// One feature of a running layer query.
struct FrameFeature {
    CFeatureHandle* handle = nullptr;  // owned by the query
    int32_t category = 0;
    // The feature's box in flat screen pixels.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A layer item's feature query.
class IFrameLayerQuery {
public:
    virtual ~IFrameLayerQuery() = default;
    // Over the box, or the whole frame without one; false when it has no results.
    virtual bool Run(const RasterViewArea* box) = 0;
    // The next feature; false at the end.
    virtual bool Next(FrameFeature* out) = 0;
    virtual void Reset() = 0;
    // The layer the query reports; 0xFFFF when none.
    virtual uint16_t GetLayer() const = 0;
};

// A session item's point list, and its edge flags (one a point).
struct FramePointList {
    std::vector<PainterPoint> points;
    std::vector<uint8_t> edgeFlags;
};

class IFrameItemSource {
public:
    // Which point list of a session item.
    enum PointList : int32_t { kFirst, kNext, kCurrent };

    virtual ~IFrameItemSource() = default;

    // ---- the frame's items ----
    virtual void SetDetail(int32_t detailed) = 0;
    // The rectangle the service clips its queries to.
    virtual void SetQueryRect(const FrameRect& rect) = 0;
    // The items of the frame; moved is the second rectangle of a diagonal pan, or none.
    virtual void CollectItems(const FrameRect& frame, int32_t queryMode, const FrameRect* moved) = 0;
    virtual uint16_t GetItemCount() const = 0;
    // Null while there are none.
    virtual const CMapItemRef* GetItems() const = 0;
    // The description of a layer item; false when the item has none.
    virtual bool QueryMapItem(const CMapItemRef& item, FrameLayerInfo* out) = 0;

    // ---- layer steps ----
    // The feature query of a kind 4 item; none when it does not resolve, is of another kind or
    // has no query. The query stays the source's.
    virtual IFrameLayerQuery* ResolveLayerQuery(const CMapItemRef& item) = 0;
    // The far limit the layer information gives for a layer; false when it gives none.
    virtual bool GetLayerInfo(const CMapItemRef& item, double* farLimit) = 0;
    // The kind value of the item's topography handle; -1 when it has none.
    virtual int32_t GetTopographyKind(const CMapItemRef& item) = 0;
    // The area of the next contour tracing, in screen pixels.
    virtual void SetContourBox(const FrameRect& rect) = 0;
    // Traces the item's contours, handing every segment to the drawer.
    virtual void TraceContours(const CMapItemRef& item, ContourDrawer& drawer) = 0;
    // The contour value of a traced contour's index; false when there is none.
    virtual bool GetContourValue(int32_t index, int32_t* value) = 0;
    // One point list of a session item; false when the item does not resolve.
    virtual bool GetSessionPoints(const CMapItemRef& item, PointList list, FramePointList* out) = 0;
    // The class in the map database's description of a session item.
    virtual int32_t GetSessionItemClass(const CMapItemRef& item) = 0;
    // The count of the object the map database gives for the description's map.
    virtual int32_t GetSessionObjectCount(const CMapItemRef& item) = 0;
};
