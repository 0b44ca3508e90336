// A north-up test map of equal degrees a pixel on both axes about a centre pixel, for taps that
// the quick information turns into positions.
#pragma once

#include "cvnMapQuickInfo.h"

#include <QPoint>

#include <cmath>
#include <memory>
#include <vector>

class LinearMapView final : public IMapQuickInfoView {
public:
    LinearMapView(double longitude, double latitude, double degreesPerPixel, int centreY = 120, int zoom = 0)
        : m_longitude(longitude), m_latitude(latitude), m_step(degreesPerPixel), m_centreY(centreY), m_zoom(zoom)
    {
    }
    bool HasRenderer() override { return true; }
    bool ScreenToGeo(int x, int y, double& longitude, double& latitude) override
    {
        longitude = m_longitude + (x - 120) * m_step;
        latitude = m_latitude - (y - m_centreY) * m_step;
        return true;
    }
    QPoint GeoToScreen(double longitude, double latitude) override
    {
        return {static_cast<int>(std::lround(120 + (longitude - m_longitude) / m_step)),
                static_cast<int>(std::lround(m_centreY - (latitude - m_latitude) / m_step))};
    }
    bool IsPerspective() override { return false; }
    int ZoomLevel() override { return m_zoom; }
    void VisibleLongitudes(double& west, double& east) override
    {
        west = m_longitude - 120 * m_step;
        east = m_longitude + 120 * m_step;
    }
    QString PickObjectName(int, int) override { return {}; }
    double ElevationAt(int, int) override { return cvnMapQuickInfo::kNoElevation; }
    std::vector<std::unique_ptr<MapQuickInfoUserRecord>> PickUserRecords(int, int) override { return {}; }
    void FindObjectsNear(int, int, int, std::vector<uint32_t>&) override {}
    void PickUserLayer(int, int, int, int, std::vector<uint32_t>&) override {}
    bool CurrentPosition(double& latitude, double& longitude) override
    {
        latitude = m_latitude;
        longitude = m_longitude;
        return true;
    }
    void ConnectBitmapUpdated(QObject*, const char*, bool) override {}

private:
    double m_longitude;
    double m_latitude;
    double m_step;
    int m_centreY;
    int m_zoom;
};
