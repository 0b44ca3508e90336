#include "MapViewDrawer.h"

#include "CMapView.h"

CViewTransform* MapViewDrawer::ViewTransform() const
{
    return mapView != nullptr ? &mapView->GetTransform() : nullptr;
}

void MapViewDrawer::ReleaseViewClipper() const
{
    // Another owner may hold the clipper; that is no failure of the frame.
    if (mapView != nullptr)
        (void)mapView->GetFeatureAccess().ReleaseClipper();
}
