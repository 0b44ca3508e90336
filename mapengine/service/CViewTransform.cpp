#include "CViewTransform.h"

#include <algorithm>
#include <cmath>
#include <new>

CViewTransform::CViewTransform(const CViewTransform& other)
{
    if (other.m_projection != nullptr) {
        m_projection = new (std::nothrow) CProjection(*other.m_projection);
        m_owned = m_projection != nullptr;
    }
}

CViewTransform& CViewTransform::operator=(const CViewTransform& other)
{
    if (this == &other) {
        return *this;
    }
    if (other.m_projection == nullptr) {
        if (m_owned) {
            delete m_projection;
        }
        m_projection = nullptr;
        m_owned = false;
        return *this;
    }
    if (m_owned) {
        m_projection->Assign(*other.m_projection);
        return *this;
    }
    // A borrowed projection belongs to its session: the copy goes into a projection of our own.
    m_projection = new (std::nothrow) CProjection(*other.m_projection);
    m_owned = m_projection != nullptr;
    return *this;
}

CViewTransform::~CViewTransform()
{
    if (m_owned) {
        delete m_projection;
    }
}

void CViewTransform::Borrow(CProjection* projection)
{
    if (m_owned && projection != m_projection) {
        delete m_projection;
    }
    m_projection = projection;
    m_owned = false;
}

void CViewTransform::SetView(const MapBox& box, const IntRect& rect)
{
    if (Usable()) {
        m_projection->SetView(box, rect);
    }
}

int CViewTransform::ProjectPoint(const MapBox& source, const MapBox& target)
{
    const double width = source.maxX - source.minX;
    const double height = source.maxY - source.minY;
    if (!Usable() || !(std::fabs(width) > 0.0) || !(std::fabs(height) > 0.0)) {
        return 0;
    }
    const double kx = (target.maxX - target.minX) / width;
    const double ky = (target.maxY - target.minY) / height;
    if (!std::isfinite(kx) || !std::isfinite(ky)) {
        return 0;
    }
    if (!m_owned) {
        auto* own = new (std::nothrow) CProjection(*m_projection);
        if (own == nullptr) {
            return 0;
        }
        m_projection = own;
        m_owned = true;
    }
    // The forward matrix after the box step x' = tx + (x - sx) kx, y' = ty + (y - sy) ky.
    const AffineMatrix& m = m_projection->Forward();
    const double ex = target.minX - source.minX * kx;
    const double ey = target.minY - source.minY * ky;
    const AffineMatrix remapped{m.a * kx, m.b * ky, m.a * ex + m.b * ey + m.e,
                                m.c * kx, m.d * ky, m.c * ex + m.d * ey + m.f};
    return m_projection->SetMatrix(remapped, CProjection::kForward);
}

MapPoint CViewTransform::ViewToGeo(ScreenPoint view) const
{
    return Usable() ? m_projection->Unproject(view) : MapPoint{0.0, 0.0};
}

ScreenPoint CViewTransform::GeoToView(MapPoint geo) const
{
    return Usable() ? m_projection->ApplyAffine(geo) : ScreenPoint{0, 0};
}

int CViewTransform::ViewToGeoPoints(const ScreenPoint* view, std::size_t count, MapPoint* out) const
{
    if (!Usable()) {
        std::fill(out, out + count, MapPoint{0.0, 0.0});
        return 0;
    }
    return m_projection->ScreenToMapPoints(view, count, out);
}

int CViewTransform::GeoToViewPoints(const MapPoint* geo, std::size_t count, ScreenPoint* out) const
{
    if (!Usable()) {
        std::fill(out, out + count, ScreenPoint{0, 0});
        return 0;
    }
    return m_projection->MapToScreenPoints(geo, count, out);
}

ScreenPoint CViewTransform::MapToView(int32_t x, int32_t y) const
{
    const GridPoint map{x, y};
    ScreenPoint out{0, 0};
    MapToViewPoints(&map, 1, &out);
    return out;
}

int CViewTransform::MapToViewPoints(const GridPoint* map, std::size_t count, ScreenPoint* out) const
{
    if (!Usable()) {
        std::fill(out, out + count, ScreenPoint{0, 0});
        return 0;
    }
    return m_projection->GridToScreenPoints(map, count, out);
}

MapBox CViewTransform::ViewRectToGeo(const IntRect& rect) const
{
    return Usable() ? m_projection->ScreenRectToMapBox(rect) : MapBox{0.0, 0.0, 0.0, 0.0};
}

MapBox CViewTransform::ViewRectToGeoFull(const IntRect& rect) const
{
    MapBox outer{0.0, 0.0, 0.0, 0.0};
    if (Usable() && m_projection->ScreenRectToMapBoxes(rect, &outer, nullptr, nullptr)) {
        return outer;
    }
    return ViewRectToGeo(rect);
}

IntRect CViewTransform::GeoBoxToView(const MapBox& box) const
{
    return Usable() ? m_projection->ProjectBox(box) : IntRect{0, 0, 0, 0};
}

IntRect CViewTransform::MapBoxToView(const IntRect& mapBox) const
{
    if (!Usable()) {
        return {0, 0, 0, 0};
    }
    return m_projection->GridRectToScreenRect(mapBox);
}

IntRect CViewTransform::GetPixelRect() const
{
    return Usable() ? m_projection->ScreenRect() : IntRect{0, 0, 0, 0};
}

MapBox CViewTransform::GetGeoBox() const
{
    return Usable() ? m_projection->VisibleBox() : MapBox{0.0, 0.0, 0.0, 0.0};
}

double CViewTransform::GetScale() const
{
    return m_projection != nullptr ? m_projection->MeanScale() : 0.0;
}

double CViewTransform::GetRotation() const
{
    return Usable() ? m_projection->GetRotationDegrees() : 0.0;
}

void CViewTransform::SetFastMode(int enabled)
{
    if (Usable()) {
        m_projection->SetFastPathEnabled(enabled);
    }
}

int CViewTransform::IsFastMode() const
{
    return Usable() ? m_projection->IsFastPathEnabled() : 0;
}
