// The engine's map face over the map service: a map view port over a real CMapView (its view
// control, transform, picker and elevation part) and the opener that opens such views on one
// map session set. View-plane points go to the map service as they are.
#pragma once

#include "CMapView.h"
#include "CViewControlValues.h"
#include "MapDrawEngine.h"
#include "MapViewPort.h"

#include <memory>

class MapServiceViewPort final : public IMapViewPort {
public:
    // Owns the view.
    explicit MapServiceViewPort(CMapView* view) : m_view(view) {}

    void SetCenter(double x, double y, int32_t zoomLevel, double rotationDegrees) override;
    void SetCenterAndRotation(double x, double y, double scale, double rotationDegrees) override;
    void PanBy(int32_t dx, int32_t dy, int32_t* appliedX, int32_t* appliedY) override;
    void SetScreenOffset(double value) override { m_values.screenOffset = value; }
    void SetScreenSize(double value) override { m_values.screenSize = value; }
    void SetDataFlag(int32_t value) override { m_values.dataFlag = value; }
    void SetProjectionBox(double x1, double x2, double y1, double y2) override;
    void GetCenter(double* x, double* y) const override;
    void GeoToView(double x, double y, int32_t* sx, int32_t* sy) const override;
    void ScreenToPlane(int32_t sx, int32_t sy, double* x, double* y) const override;
    double GetScale() const override { return m_view->GetTransform().GetScale(); }
    double GetRotation() const override { return m_view->GetTransform().GetRotation(); }
    void SetViewRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void SetUnitType(int32_t unitSystem) override { CMapView::SetUnitSystem(unitSystem); }
    // Set: the engine's elevation unit 2 (metres), else 1 (feet).
    void SetElevationUnits(bool flag) override;
    bool GetElevationAt(int32_t x, int32_t y, double* elevation) override;
    bool DescribeAt(double x, double y, double halfSize, int32_t mode, int32_t flags,
                    std::u16string* text = nullptr) override;
    void SetUserPosition(double value) override { m_values.userPosition = value; }

    CMapView& View() { return *m_view; }
    const CViewControlValues& Values() const { return m_values; }

private:
    std::unique_ptr<CMapView> m_view;
    CViewControlValues m_values;
};

// The layer items of the engine's current view: a layer object is a layer type list that the
// view's layer reference binds to its attribute table; items are the table's fields and
// sub-items their values, shown and hidden in the view session's attribute filter. An item's
// id is its index + 1, a sub-item's likewise. The engine must have been opened through a
// MapServiceOpener.
class MapServiceLayerItems final : public ILayerItems {
public:
    // Not owned; none binds nothing.
    void SetEngine(MapDrawEngine* engine) { m_engine = engine; }

    bool Bind(void* layerObject) override;
    int32_t GetItemCount() override;
    int32_t GetItemCountAt(int32_t item) override;
    uint16_t GetItemId(int32_t item) override { return static_cast<uint16_t>(item + 1); }
    uint16_t GetSubItemId(int32_t, int32_t subItem) override { return static_cast<uint16_t>(subItem + 1); }
    void SetItemVisible(int32_t item, bool visible) override;
    void SetSubItemVisible(int32_t item, int32_t subItem, bool visible) override;

private:
    MapDrawEngine* m_engine = nullptr;
    CLayerRef* m_ref = nullptr;   // the view's, while bound
};

// Opens the engine's views on one map's session set; the set and the sources outlive it. The
// two extent values become the session's display factors; flag 1 attaches the elevation data.
class MapServiceOpener final : public IMapViewOpener {
public:
    MapServiceOpener(const MapSessionSet& set, const MapViewSources& sources) : m_set(set), m_sources(sources) {}

    std::unique_ptr<IMapViewPort> Open(double extent1, double extent2, const char* name, int32_t flags) override;
    void SetDrawParams(double a, double b, double c, double d, int32_t e, int32_t f, uint32_t options) override
    {
        CMapView::SetDrawParams(a, b, c, d, e, f, options);
    }

private:
    MapSessionSet m_set;
    MapViewSources m_sources;
};
