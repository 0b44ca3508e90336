// What a client holds of an opened map item: the query-result container binds one per-kind
// query of the map-item list and hands out one small handle per kind, each forwarding to the
// query's typed interface. The queries stay the list's; a handle is valid until the container
// is bound again, and then stands on the new query. Used on the view's thread only.
#pragma once

#include "CFeatureHandle.h"
#include "CLineClipper.h"
#include "CMapItemQueries.h"
#include "CViewTransform.h"
#include "IntRect.h"
#include "MapBox.h"

#include <cstdint>

// A client's visitor of elevation contours: two points and an argument.
class CItemVisitor {
public:
    virtual ~CItemVisitor() = default;
    virtual int32_t Visit(const ScreenPoint& first, const ScreenPoint& second, int32_t argument) = 0;
};

class CElevationItemHandle {
public:
    virtual ~CElevationItemHandle() = default;
    int32_t GetCurrentLevelKind() const;
    // 1 when the query traced the contours for the visitor.
    int Visit(CItemVisitor& visitor);
    CElevationQuery* query = nullptr;
};

class CAreaLayerItemHandle {
public:
    virtual ~CAreaLayerItemHandle() = default;
    const CLineClipper::PolygonResult* GetClippedArea() const;
    const CClipShape* GetOutline() const;
    uint16_t GetLayerIndex() const;
    CAreaLayerQuery* query = nullptr;
};

class CLateAreaLayerItemHandle final : public CAreaLayerItemHandle {};

class CLayerFrameItemHandle {
public:
    virtual ~CLayerFrameItemHandle() = default;
    const CLineClipper::PolygonResult* GetClippedFrame() const;
    uint16_t GetLayerIndex() const;
    void GetFrame(int32_t out[8]) const;
    CLayerFrameQuery* query = nullptr;
};

class CSearchBoxItemHandle {
public:
    virtual ~CSearchBoxItemHandle() = default;
    void GetBox(IntRect* out) const;
    CSearchBoxQuery* query = nullptr;
};

class CSearchBoxBItemHandle {
public:
    virtual ~CSearchBoxBItemHandle() = default;
    CSearchBoxQuery* query = nullptr;
};

class CLayerFeatureHandle {
public:
    static constexpr uint16_t kNoTypeCode = 0xFFFF;

    virtual ~CLayerFeatureHandle() = default;
    // Stands on query; the transform borrows its projection.
    void Bind(CLayerFeatureQuery* query);
    CLayerFeatureQuery* Query() const { return m_query; }
    // Starts the walk in the box (null: the list's own search and filter boxes); 1 when it
    // stands on a feature.
    int Run(const MapBox* box, const MapBox* filter);
    int Reset();
    uint16_t GetItemType() const;
    // The drawing type of the current item type; not the feature record's type code.
    uint16_t GetTypeCode() const;
    uint16_t GetLayerClass() const;
    int IsPrimary() const;
    int32_t GetScaleBand() const;
    // The handle, bound to the next feature that passes; null at the end. The handle is this
    // object's and is rebound by the next call.
    CFeatureHandle* CreateFeatureHandle();
    const CViewTransform& Transform() const { return m_transform; }
    // The handle that CreateFeatureHandle rebinds, whatever the query.
    CFeatureHandle& Feature() { return m_feature; }

private:
    CLayerFeatureQuery* m_query = nullptr;
    CFeatureHandle m_feature;
    CViewTransform m_transform;
};

class CItemQueryResult {
public:
    CItemQueryResult() = default;
    CItemQueryResult(const CItemQueryResult&) = delete;
    CItemQueryResult& operator=(const CItemQueryResult&) = delete;

    CItemQueryResult* Bind(CMapItemQuery* query);
    CMapItemQuery* Query() const { return m_query; }
    // 0 without a query.
    int32_t GetKind() const;
    CElevationItemHandle* AsElevation();
    CAreaLayerItemHandle* AsAreaLayer();
    CLateAreaLayerItemHandle* AsAreaLayerLate();
    CLayerFrameItemHandle* AsLayerFrame();
    CSearchBoxItemHandle* AsSearchBox();
    CSearchBoxBItemHandle* AsSearchBoxB();
    CLayerFeatureHandle* AsLayerFeatures();
    // The kind-4 handle whatever the bound query, for setting it up.
    CLayerFeatureHandle& LayerFeatures() { return m_features; }

private:
    CMapItemQuery* m_query = nullptr;
    CElevationItemHandle m_elevation;
    CAreaLayerItemHandle m_area;
    CLateAreaLayerItemHandle m_lateArea;
    CLayerFrameItemHandle m_frame;
    CSearchBoxItemHandle m_box;
    CSearchBoxBItemHandle m_boxB;
    CLayerFeatureHandle m_features;
};
