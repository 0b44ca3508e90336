// A point picked on the map, as the route flows' tests hand it to the flows.
#pragma once

#include "IMapQuickInfo.h"

#include <QString>

#include <utility>

namespace routeflowdoubles {

class MapPick final : public IMapQuickInfo {
public:
    MapPick(QString name, double latitude, double longitude, double elevation)
        : m_name(std::move(name)), m_lat(latitude), m_lon(longitude), m_elevation(elevation)
    {
    }
    QString GetName() override { return m_name; }
    unsigned GetBearingSector() override { return 0; }
    int GetReverseBearing() override { return 180; }
    double GetElevation() override { return m_elevation; }
    void GetPositionPair(double& latitude, double& longitude) override
    {
        latitude = m_lat;
        longitude = m_lon;
    }

private:
    QString m_name;
    double m_lat;
    double m_lon;
    double m_elevation;
};

}  // namespace routeflowdoubles
