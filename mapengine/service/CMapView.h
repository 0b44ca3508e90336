// One client's map view: its map session and the parts through which the client reads and
// moves the map (features and places, picking, view control, layers, elevation, the screen
// transform). The view owns the session; everything the parts hand out dies with it.
#pragma once

#include "CElevationAccess.h"
#include "CFeatureAccess.h"
#include "CLayerAccess.h"
#include "CMapSession.h"
#include "CMapViewHandles.h"
#include "CPicker.h"
#include "CViewControl.h"
#include "CViewTransform.h"

#include <cstdint>

class IElevationSource;
class IMapLegend;
class IPlaceTables;

// What a view's parts read beside the session; none is owned and each may be null.
struct MapViewSources {
    ILayerAttrTables* attrTables = nullptr;
    CLayerScaleRanges* scaleRanges = nullptr;
    IPlaceTables* places = nullptr;
    const CMapList* mapList = nullptr;   // null: the open map set's
    const IMapLayerCodes* layerCodes = nullptr;
    const IMapLegend* legend = nullptr;
};

class CMapView {
public:
    // Null when the session cannot be opened or memory runs out: a view always has one.
    static CMapView* Open(const MapSessionSet& set, const MapSessionViewParams& params, const char* clientName,
                          bool withElevation, const MapViewSources& sources);
    virtual ~CMapView();
    CMapView(const CMapView&) = delete;
    CMapView& operator=(const CMapView&) = delete;

    CMapSession& Session() { return *m_session; }
    CFeatureAccess& GetFeatureAccess() { return m_features; }
    CPicker& GetPicker() { return m_picker; }
    CViewControl& GetViewControl() { return m_control; }
    CLayerAccess& GetLayerAccess() { return m_layers; }
    CElevationAccess& GetElevationAccess() { return m_elevation; }
    CViewTransform& GetTransform() { return m_transform; }
    CLayerWalkAccess& GetLayerWalkAccess() { return m_layerWalks; }
    CObjectWalkerHandle& GetObjectWalkerHandle() { return m_objects; }
    // Null when the map set has no elevation data.
    IElevationSource* GetElevationSource() const { return m_elevationSource; }

    // The engine-wide unit system.
    static void SetUnitSystem(int32_t system);
    // A fresh drawing-parameter record of the values (kept as magnitudes), mode (2 and 0 each
    // set a word), switch (1 sets its word) and the three low bytes of the flags, made the
    // engine-wide one.
    static void SetDrawParams(double first, double second, double third, double fourth, int32_t mode,
                              int32_t switchValue, uint32_t flags);
    // A new access on elevation data opened anew for it and closed with it, the caller's; on no
    // data when the map engine has none. Null on no memory.
    CElevationAccess* CreateElevationAccess();
    // The session's view rectangle, then a full redraw.
    void SetViewRect(const IntRect& rect);
    IntRect GetViewBox() const { return m_session->ViewRect(); }
    const CMapMediaReader* GetMultimediaReader() { return m_session->GetMultimediaReader(); }

private:
    CMapView(CMapSession* session, const MapViewSources& sources);

    CMapSession* m_session;   // owned
    CViewTransform m_transform;
    CFeatureAccess m_features;
    CObjectWalkerHandle m_objects;
    CPicker m_picker;
    CViewControl m_control;
    CLayerAccess m_layers;
    CElevationAccess m_elevation;
    CLayerWalkAccess m_layerWalks;
    IElevationSource* m_elevationSource = nullptr;   // owned
};
