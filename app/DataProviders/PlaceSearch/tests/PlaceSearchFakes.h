// Result doubles that count what they are asked, and the position item on the bus.
#pragma once

#include "PlaceSearchObjects.h"
#include "ProviderTestBus.h"
#include "SearchLocation.h"
#include "cvnPVTData.h"

#include <QPixmap>

#include <map>
#include <string>

namespace placesearchtest {

// A map object at a position; counts every question by name.
class CountingMapObject : public ns_PlaceSearch::CMapObjectBase {
public:
    CountingMapObject(QString name, double latitude, double longitude)
        : name(std::move(name)), latitude(latitude), longitude(longitude)
    {
    }
    int GetType() override { return 4; }
    QString& GetName(QString& out) override
    {
        ++asked["name"];
        out = name;
        return out;
    }
    QPixmap& GetIcon(QPixmap& out, int width, int height) override
    {
        ++asked["icon"];
        out = QPixmap(width, height);
        out.fill(Qt::red);
        return out;
    }
    void GetDescription(QString& out) override
    {
        ++asked["description"];
        out = description;
    }
    double GetDistance() override
    {
        ++asked["distance"];
        return fixedDistance.has_value() ? *fixedDistance : CMapObjectBase::GetDistance();
    }
    double GetLatitude() override
    {
        ++asked["latitude"];
        return latitude;
    }
    double GetLongitude() override
    {
        ++asked["longitude"];
        return longitude;
    }
    void GetCategoryCodes(QList<uint32_t>& out) override
    {
        ++asked["codes"];
        out = codes;
    }
    ns_PlaceSearch::CPositionInfo_Ptr GetPositionInfo() override
    {
        ++asked["positionInfo"];
        return CMapObjectBase::GetPositionInfo();
    }

    QString name;
    QString description;
    double latitude;
    double longitude;
    std::optional<double> fixedDistance;
    QList<uint32_t> codes;
    std::map<std::string, int> asked;
};

// A result without a position.
class PlainObject : public ns_PlaceSearch::ISearchableObject {
public:
    explicit PlainObject(QString name) : name(std::move(name)) {}
    int GetType() override { return 10; }
    QString& GetName(QString& out) override
    {
        out = name;
        return out;
    }
    QPixmap& GetIcon(QPixmap& out, int, int) override
    {
        out = QPixmap();
        return out;
    }
    QString name;
};

using PositionNode = providertest::RecordNode<cvnPVTData_t>;

inline cvnPVTData_t Fix(double longitude, double latitude)
{
    cvnPVTData_t pvt;
    pvt.position.longitude = longitude;
    pvt.position.latitude = latitude;
    pvt.position.altitude = 100.0;
    return pvt;
}

// The bus with a position producer holding the receiver's position item.
class PositionBus {
public:
    PositionBus()
    {
        node = new PositionNode;
        registered = cvnCManager::RegisterComponent(0x02000000, node) == 0;
        node->DeclareData(ns_PlaceSearch::kPositionItemId);
        node->ActivateData(ns_PlaceSearch::kPositionItemId);
    }
    ~PositionBus() { bus.Shutdown(); }
    void MoveTo(double longitude, double latitude) { node->Send(ns_PlaceSearch::kPositionItemId, Fix(longitude, latitude)); }

    providertest::BusManager bus;
    PositionNode* node = nullptr;
    bool registered = false;
};

}  // namespace placesearchtest
