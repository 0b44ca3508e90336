// The benches' map objects. cvnBenchMapObject: a named map object with no description,
// attributes, attachments, waypoint, route or address; a bench gives it the rest.
// cvnBenchPlaceRow: on it, a place at a fixed distance and nothing else, the row the
// place-list benchmarks sort, merge and page through.
#pragma once

#include "PlaceSearchObjects.h"

#include <utility>

namespace ns_PlaceSearch {

class cvnBenchMapObject : public ISearchableMapObject {
public:
    explicit cvnBenchMapObject(QString name) : m_name(std::move(name)) {}
    int IsMapObject() override { return 1; }
    ISearchableMapObject* AsMapObject() override { return this; }
    int GetType() override { return 7; }
    QString& GetName(QString& out) override
    {
        out = m_name;
        return out;
    }
    void GetDescription(QString& out) override { out.clear(); }
    void GetAttributeValue(QString& out, const QString&) override { out.clear(); }
    int GetAttachmentCount(int) override { return 0; }
    void GetAttachment(IAttachment_Ptr& out, int, int) override { out.reset(); }
    void CreateWaypoint(Waypoints::IWaypointPtr& out, Waypoints::IWaypointsDataManager*) override { out.reset(); }
    void CreateGotoRoute(IRoute_Ptr& out) override { out.reset(); }
    void GetAddressData(IPOIAddressData_Ptr& out) override { out.reset(); }

private:
    QString m_name;
};

class cvnBenchPlaceRow : public cvnBenchMapObject {
public:
    cvnBenchPlaceRow(QString name, double distance) : cvnBenchMapObject(std::move(name)), m_distance(distance) {}
    QPixmap& GetIcon(QPixmap& out, int, int) override { return out; }
    CPositionInfo_Ptr GetPositionInfo() override { return {}; }
    double GetDistance() override { return m_distance; }
    double GetLatitude() override { return 0.0; }
    double GetLongitude() override { return 0.0; }
    double GetAltitude() override { return 0.0; }
    void GetPosition(GeoPosition3D&) override {}

private:
    double m_distance;
};

}  // namespace ns_PlaceSearch
