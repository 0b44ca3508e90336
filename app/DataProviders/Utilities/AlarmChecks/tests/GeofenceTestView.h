// A map view for the geofence alarm's tests and benchmark: layers of rectangular areas given
// in degrees, found when their rectangle meets the query and tested on a flat local plane
// (111120 m per degree, the longitude scaled by the cosine), the distance always to the border.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "IGeofenceMapView.h"

namespace geofencetest {

constexpr double kMetresPerDegree = 111120.0;

struct Area {
    GeofenceFeature feature;
    double west = 0.0, east = 0.0, south = 0.0, north = 0.0;  // degrees
    std::u16string name;
};

struct Layer {
    int32_t kind = IGeofenceMapView::kAreaLayerKind;
    int32_t level = IGeofenceMapView::kDetailMapLevel;
    std::vector<int16_t> typeCodes;
    std::vector<Area> areas;
};

// What the alarm asked of the views, over all of them.
struct ViewLog {
    int searches = 0;  // ForEachFeature calls
    int hitTests = 0;
    // The last query rectangle: x (longitude) and y (minus the latitude).
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
};

class TestView : public IGeofenceMapView {
public:
    TestView(const std::vector<Layer>& layers, ViewLog& log) : m_layers(layers), m_log(log) {}

    uint16_t GetLayerCount() override { return static_cast<uint16_t>(m_layers.size()); }
    int32_t GetLayerKind(uint16_t layer) override { return m_layers.at(layer).kind; }
    int32_t GetLayerLevel(uint16_t layer) override { return m_layers.at(layer).level; }
    const int16_t* GetLayerTypeCodes(uint16_t layer, int32_t& count) override
    {
        count = static_cast<int32_t>(m_layers.at(layer).typeCodes.size());
        return count == 0 ? nullptr : m_layers.at(layer).typeCodes.data();
    }
    void ForEachFeature(uint16_t layer, double xMin, double xMax, double yMin, double yMax,
                        const std::function<void(const GeofenceFeature&)>& visit) override
    {
        ++m_log.searches;
        m_log.xMin = xMin;
        m_log.xMax = xMax;
        m_log.yMin = yMin;
        m_log.yMax = yMax;
        for (const Area& area : m_layers.at(layer).areas) {
            if (area.east >= xMin && area.west <= xMax && -area.south >= yMin && -area.north <= yMax) {
                visit(area.feature);
            }
        }
    }
    bool HitTest(const GeofenceFeature& feature, double longitude, double latitude, GeofenceHit& out) override
    {
        ++m_log.hitTests;
        const Area* area = Find(feature);
        if (area == nullptr) {
            return false;
        }
        const double scale = kMetresPerDegree * std::cos(latitude * std::numbers::pi / 180.0);
        const double toWest = (longitude - area->west) * scale;
        const double toEast = (area->east - longitude) * scale;
        const double toSouth = (latitude - area->south) * kMetresPerDegree;
        const double toNorth = (area->north - latitude) * kMetresPerDegree;
        out.inside = toWest > 0.0 && toEast > 0.0 && toSouth > 0.0 && toNorth > 0.0;
        double metres = 0.0;
        if (out.inside) {
            metres = std::min({toWest, toEast, toSouth, toNorth});
        } else {
            const double dx = std::max({-toWest, -toEast, 0.0});
            const double dy = std::max({-toSouth, -toNorth, 0.0});
            metres = std::hypot(dx, dy);
        }
        out.squaredDistance = (metres / 1000.0) * (metres / 1000.0);
        out.record[0] = static_cast<int32_t>(feature.id[0]);
        out.record[1] = 7;
        return true;
    }
    std::u16string GetName(const GeofenceFeature& feature) override
    {
        const Area* area = Find(feature);
        return area != nullptr ? area->name : std::u16string();
    }

private:
    const Area* Find(const GeofenceFeature& feature) const
    {
        for (const Layer& layer : m_layers) {
            for (const Area& area : layer.areas) {
                if (std::equal(std::begin(area.feature.id), std::end(area.feature.id), std::begin(feature.id))) {
                    return &area;
                }
            }
        }
        return nullptr;
    }

    const std::vector<Layer>& m_layers;
    ViewLog& m_log;
};

}  // namespace geofencetest
