// A named place at a fixed distance and nothing else, the row the place-list benchmarks sort,
// merge and page through.
#pragma once

#include "PlaceSearchObjects.h"

#include <utility>

namespace ns_PlaceSearch {

class cvnBenchPlaceRow : public ISearchableMapObject {
public:
    cvnBenchPlaceRow(QString name, double distance) : m_name(std::move(name)), m_distance(distance) {}
    int IsMapObject() override { return 1; }
    ISearchableMapObject* AsMapObject() override { return this; }
    int GetType() override { return 7; }
    QString& GetName(QString& out) override
    {
        out = m_name;
        return out;
    }
    QPixmap& GetIcon(QPixmap& out, int, int) override { return out; }
    CPositionInfo_Ptr GetPositionInfo() override { return {}; }
    void GetDescription(QString& out) override { out.clear(); }
    void GetAttributeValue(QString& out, const QString&) override { out.clear(); }
    int GetAttachmentCount(int) override { return 0; }
    void GetAttachment(IAttachment_Ptr& out, int, int) override { out.reset(); }
    double GetDistance() override { return m_distance; }
    double GetLatitude() override { return 0.0; }
    double GetLongitude() override { return 0.0; }
    double GetAltitude() override { return 0.0; }
    void GetPosition(GeoPosition3D&) override {}
    void CreateWaypoint(Waypoints::IWaypointPtr& out, Waypoints::IWaypointsDataManager*) override { out.reset(); }
    void CreateGotoRoute(IRoute_Ptr& out) override { out.reset(); }
    void GetAddressData(IPOIAddressData_Ptr& out) override { out.reset(); }

private:
    QString m_name;
    double m_distance;
};

}  // namespace ns_PlaceSearch
