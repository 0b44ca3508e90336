// Doubles of the place search's station objects as the tide and current flows and screens read
// them: a map object with the marine chart object of its kind, its position information, its
// position and the go-to route it makes.
#pragma once

#include "CPositionInfo.h"
#include "IRoute.h"
#include "SearchableObjects.h"

#include <QColor>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>

#include <functional>

namespace cvnStationTesting {

// What a reader of the stations' detailed information finds on the object.
class MarineObjectDouble : public ns_PlaceSearch::IMarineChartObject {
public:
    explicit MarineObjectDouble(int kind) : kind(kind) {}
    int GetKind() override { return kind; }
    QString GetCategoryName() override { return {}; }
    QString GetName() override { return name; }
    double GetLongitude() override { return longitude; }
    double GetLatitude() override { return latitude; }
    QPixmap GetIcon() override { return {}; }
    ns_PlaceSearch::IMarineObjectDetails_Ptr GetDetails() override { return {}; }
    INavFeatureDetailedInfo_Ptr GetDetailedInfo() override { return detailedInfo ? detailedInfo(*this) : nullptr; }

    int kind;
    // Empty: the object carries no predictors.
    std::function<INavFeatureDetailedInfo_Ptr(MarineObjectDouble& self)> detailedInfo;
    QString name;
    double latitude = 0.0;
    double longitude = 0.0;
    bool currents = false;
    bool tides = false;
};

// The texts of the object's relation to the user, without a provider behind them.
class PositionInfoDouble : public UserDataObjects::CPositionInfo {
public:
    PositionInfoDouble() : CPositionInfo(nullptr, nullptr, nullptr) {}
    QString GetDistanceText() override { return distance; }
    QString GetCoordinatesText(bool primary) override { return primary ? location : QStringLiteral("secondary"); }
    bool IsMoving() override { return moving; }
    int GetRelativeSector() override { return arrowSector; }
    int GetBearingSector() override { return compassSector; }

    QString distance;
    QString location;
    bool moving = true;
    int arrowSector = 0;
    int compassSector = 0;
};

class StationObjectDouble : public ns_PlaceSearch::ISearchableMapObject {
public:
    // The place search's type number of a marine item.
    static constexpr int kMarineItemType = 9;

    int GetType() override { return kMarineItemType; }
    QString& GetName(QString& out) override { return out = name; }
    QPixmap& GetIcon(QPixmap& out, int width, int height) override
    {
        out = QPixmap();
        if (iconColour.isValid()) {
            out = QPixmap(width, height);
            out.fill(iconColour);
        }
        return out;
    }
    ns_PlaceSearch::CPositionInfo_Ptr GetPositionInfo() override { return position; }
    void GetDescription(QString& out) override { out.clear(); }
    void GetAttributeValue(QString& out, const QString&) override { out.clear(); }
    int GetAttachmentCount(int) override { return 0; }
    void GetAttachment(ns_PlaceSearch::IAttachment_Ptr& out, int, int) override { out.reset(); }
    void GetMarineObject(ns_PlaceSearch::IMarineChartObject_Ptr& out) override { out = marine; }
    double GetDistance() override { return -1.0; }
    double GetLatitude() override { return latitude; }
    double GetLongitude() override { return longitude; }
    void CreateWaypoint(Waypoints::IWaypointPtr& out, Waypoints::IWaypointsDataManager*) override { out.reset(); }
    void CreateGotoRoute(ns_PlaceSearch::IRoute_Ptr& out) override
    {
        ++routesMade;
        out = route;
    }
    void GetAddressData(ns_PlaceSearch::IPOIAddressData_Ptr& out) override { out.reset(); }

    QString name;
    // Invalid: no icon.
    QColor iconColour;
    ns_PlaceSearch::IMarineChartObject_Ptr marine;
    // Null: the object's position is not known against the user's.
    QSharedPointer<PositionInfoDouble> position;
    double latitude = 0.0;
    double longitude = 0.0;
    RouteManager::IRoutePtr route;
    int routesMade = 0;
};

}  // namespace cvnStationTesting
