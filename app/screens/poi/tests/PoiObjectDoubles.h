// The objects the POI screens' and flows' tests hand around: a go-to route never read point by
// point, and results and places on the map with the name, type, icon colour (and position) the
// test gives them.
#pragma once

#include "IRoute.h"
#include "PlaceSearchObjects.h"

#include <QColor>
#include <QPixmap>
#include <QString>

namespace poiscreentest {

class RouteDouble : public RouteManager::IRoute {
public:
    explicit RouteDouble(int points = 1, bool keepsState = false) : points(points), keepsState(keepsState) {}
    int GetPointCount() const override { return points; }
    int GetRouteType() const override { return RouteManager::kGotoRoute; }
    bool SaveState(int) const override { return keepsState; }
    bool RestoreState(int) override { return keepsState; }
    bool GetPoint(int, PointInfo&) const override { return false; }
    int GetCurrentPointIndex() const override { return 0; }

    int points;
    bool keepsState;
};

// A name, a type and an icon of one colour, over the object interface given.
template <class Object>
class NamedObjectDouble : public Object {
public:
    NamedObjectDouble(QString name, int type, QColor color) : name(std::move(name)), type(type), color(color) {}
    int GetType() override { return type; }
    QString& GetName(QString& out) override
    {
        out = name;
        return out;
    }
    QPixmap& GetIcon(QPixmap& out, int width, int height) override
    {
        out = QPixmap(width, height);
        out.fill(color);
        return out;
    }

    QString name;
    int type;
    QColor color;
};

// No description; the rest of the map object as the base answers it.
class MapObjectDouble : public NamedObjectDouble<ns_PlaceSearch::CMapObjectBase> {
public:
    MapObjectDouble(QString name, int type, double latitude, double longitude, QColor color)
        : NamedObjectDouble(std::move(name), type, color), latitude(latitude), longitude(longitude)
    {
    }
    void GetDescription(QString& out) override { out.clear(); }
    double GetLatitude() override { return latitude; }
    double GetLongitude() override { return longitude; }

    double latitude;
    double longitude;
};

}  // namespace poiscreentest
