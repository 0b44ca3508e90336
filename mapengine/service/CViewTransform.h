// The handle through which the renderer, the map views and the line clipper use a view's
// projection: it borrows the session's projection or owns a private copy. Every conversion
// tolerates a missing or not valid projection and then yields zeros (0 for the tests).
//
// Map units are the map database's integer grid coordinates; they go to pixels through the
// projection's grid path (its fixed-point step when that is usable, else the exact one).
// A transform is used on the thread that owns its view.
#pragma once

#include <cstddef>
#include <cstdint>

#include "CProjection.h"

class CViewTransform {
public:
    CViewTransform() = default;
    // Borrows projection (null allowed); never deletes it.
    explicit CViewTransform(CProjection* projection) : m_projection(projection) {}
    // Owns a private copy of other's projection; without memory the copy has none.
    CViewTransform(const CViewTransform& other);
    CViewTransform& operator=(const CViewTransform& other);
    virtual ~CViewTransform();

    CProjection* Projection() const { return m_projection; }
    // Borrows projection (null allowed) from here on; an owned one is deleted first.
    void Borrow(CProjection* projection);
    bool IsOwned() const { return m_owned; }

    // Stores the map box and the rectangle that shows it (CProjection::SetView).
    void SetView(const MapBox& box, const IntRect& rect);

    MapPoint ViewToGeo(ScreenPoint view) const;
    ScreenPoint GeoToView(MapPoint geo) const;
    int ViewToGeoPoints(const ScreenPoint* view, std::size_t count, MapPoint* out) const;
    int GeoToViewPoints(const MapPoint* geo, std::size_t count, ScreenPoint* out) const;
    // Map units to pixels.
    ScreenPoint MapToView(int32_t x, int32_t y) const;
    int MapToViewPoints(const GridPoint* map, std::size_t count, ScreenPoint* out) const;

    // The box enclosing the rectangle's four corners.
    MapBox ViewRectToGeo(const IntRect& rect) const;
    // The same box through the projection's rotation-aware box operation when it succeeds.
    MapBox ViewRectToGeoFull(const IntRect& rect) const;
    IntRect GeoBoxToView(const MapBox& box) const;
    // The enclosing pixel rectangle of a map-unit box's four corners.
    IntRect MapBoxToView(const IntRect& mapBox) const;

    // Re-maps the transform so that points given in the source box land where the target box
    // lies: from here on a point p is taken as target.min + (p - source.min) x (target size /
    // source size). A borrowed projection is copied first, so the session's stays as it was.
    // 0, changing nothing, for an empty source box or a transform that is not set up.
    int ProjectPoint(const MapBox& source, const MapBox& target);

    IntRect GetPixelRect() const;
    MapBox GetGeoBox() const;
    // Map units per pixel; 0.0 without a projection.
    double GetScale() const;
    double GetRotation() const;
    void SetFastMode(int enabled);
    int IsFastMode() const;

private:
    bool Usable() const { return m_projection != nullptr && m_projection->IsValid(); }

    CProjection* m_projection = nullptr;
    bool m_owned = false;
};
