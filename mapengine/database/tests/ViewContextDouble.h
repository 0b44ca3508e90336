// A map view of 240 x 320 pixels, north up, showing at scale 50000 a thousand pixels per degree
// about its centre (10 E 50 N at first); the resolution is its pixels per degree. It records
// what the map database tells it and shows the layers it is told to.
#pragma once

#include <set>
#include <vector>

#include "IMapViewContext.h"

class ViewContextDouble : public IMapViewContext {
public:
    static constexpr double kBaseScale = 50000.0;
    static constexpr double kBasePixelsPerDegree = 1000.0;

    ViewContextDouble() { Rebuild(); }

    MapViewTransform Transform() const override { return {&projection, scale, PixelsPerDegree()}; }
    CGeoBox ViewBox() const override
    {
        const double hx = 120.0 / PixelsPerDegree();
        const double hy = 160.0 / PixelsPerDegree();
        return {centre.x - hx, centre.x + hx, centre.y - hy, centre.y + hy};
    }
    IntRect ScreenRect() const override { return rect; }
    void OnSelectionBox(const CGeoBox& box) override { told.push_back(box); }
    void RefreshVisibility() override { ++refreshes; }
    bool IsLayerShown(uint16_t engineLayer) const override { return shown.count(engineLayer) != 0; }
    void ZoomBy(double factor) override
    {
        zooms.push_back(factor);
        scale /= factor;
        Rebuild();
    }
    void SetCentreAndScale(GeoPoint c, double s) override
    {
        ++moves;
        centre = c;
        scale = s;
        Rebuild();
    }

    double PixelsPerDegree() const { return kBasePixelsPerDegree * kBaseScale / scale; }
    void Rebuild()
    {
        projection.SetupFromScale({120, 160}, {centre.x, centre.y}, PixelsPerDegree(), CProjection::kPixelsPerUnit);
        projection.SetBounds(rect);
        projection.SetGrid({1e-4, 1e-4, 0.0, 0.0}, {9.0, 11.0, 49.0, 51.0});
    }

    CProjection projection;
    IntRect rect{0, 0, 240, 320};
    GeoPoint centre{10.0, 50.0};
    double scale = kBaseScale;
    std::set<uint16_t> shown;
    std::vector<CGeoBox> told;
    std::vector<double> zooms;
    int refreshes = 0;
    int moves = 0;
};
