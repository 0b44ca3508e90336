// What the screens see of stored routes: the route with its summary and points, the point
// views, the route list, the data manager and the list settings, each as a shared pointer made
// by the factories below.
#pragma once

#include "CMediaAttachments.h"
#include "POIAddressData.h"
#include "RouteServices.h"
#include "UdoFramework.h"

#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <functional>

struct RoutePoint;

namespace Routes {

using UserDataObjects::UdoID_t;
using UserDataObjects::UgdsManager;

class IRoutePoint : public UserDataObjects::IUdoPoint {
public:
    // At most 119 characters are kept.
    virtual bool SetName(const QString& name) = 0;
    // No further object is linked to a route point: always null.
    virtual QSharedPointer<UserDataObjects::IUdoObject> GetLinkedObject() = 0;
};
using IRoutePointPtr = QSharedPointer<IRoutePoint>;

class IRoutePoints {
public:
    virtual int Count() = 0;
    // A snapshot: changing it does not change the route. Null outside 0 .. Count() - 1.
    virtual IRoutePointPtr GetPoint(int index) = 0;
    virtual ~IRoutePoints() = default;
};
using IRoutePointsPtr = QSharedPointer<IRoutePoints>;

// The point records of a route, in order.
class IRoutePointRecords {
public:
    virtual ~IRoutePointRecords() = default;
    virtual QVector<RoutePoint> GetRecords() = 0;
};

// The read side of one route, as lists hand it out.
class IRouteDataInfo : public UserDataObjects::IUdoObject {
public:
    virtual QString GetName() = 0;
    virtual QString GetTimeText() = 0;
    virtual QString GetComment() = 0;
    virtual bool IsFavorite() = 0;
    virtual bool HasMedia() = 0;
    virtual QString GetFilePath() = 0;
    virtual QString GetPointCountText() = 0;
    virtual QString GetLengthText() = 0;
    virtual QString GetElevationDifferenceText() = 0;
    virtual QString GetPerimeterText() = 0;
    virtual QString GetAreaText() = 0;
    virtual void GetAreaCostTexts(QString& cost, QString& rate) = 0;
    virtual IRoutePointsPtr GetPoints() = 0;
    virtual bool HasMoreThanOnePoint() = 0;
    virtual int GetMaxPointCount() = 0;
    virtual QPixmap GetIcon(int width, int height) = 0;
};
using IRouteDataInfoPtr = QSharedPointer<IRouteDataInfo>;

class IRouteData : public IRouteDataInfo {
public:
    virtual void SetName(const QString& name) = 0;
    virtual void SetComment(const QString& comment) = 0;
    virtual void SetFavorite(bool on) = 0;
    virtual IRoutePointPtr CreatePointFromPlace(ns_PlaceSearch::IPOIAddressData_Ptr place) = 0;
    virtual IRoutePointPtr CreatePointFromObject(UdoID_t id) = 0;
    virtual IRoutePointPtr CreatePoint(double latitude, double longitude, double elevation, const QString& name) = 0;
    virtual IRoutePointPtr CreatePointHere(const QString& name) = 0;
    virtual QString GetSymbolName() = 0;
    virtual void SetSymbolName(const QString& name) = 0;
    // index outside 0 .. count appends; null for a point of this route or a full route.
    virtual IRoutePointPtr InsertPoint(IRoutePointPtr point, int index) = 0;
    virtual IRoutePointPtr GetPointForEdit(int index) = 0;
    virtual bool MovePoint(int from, int to) = 0;
    virtual bool DeletePoint(int index) = 0;
    virtual bool Save() = 0;
    virtual bool Delete() = 0;
    virtual bool ConnectPointInfoChanged(const QObject* receiver, const char* member) = 0;
    virtual bool DisconnectPointInfoChanged(const QObject* receiver, const char* member) = 0;
    // Null while the points are not loaded.
    virtual IRoutePointRecords* GetPointRecords() = 0;
};
using IRouteDataPtr = QSharedPointer<IRouteData>;

using IRouteDataInfoList = UserDataObjects::IUdoListOf<IRouteDataInfoPtr>;
using IRouteDataInfoListPtr = QSharedPointer<IRouteDataInfoList>;

class IRoutesDataManager : public UserDataObjects::IUdoDataManager<IRouteDataPtr, IRouteDataInfoListPtr> {
public:
    // Lists hand out the read side; editing gives the same object.
    virtual IRouteDataPtr EditObject(IRouteDataInfoPtr object) = 0;
    using UserDataObjects::IUdoDataManager<IRouteDataPtr, IRouteDataInfoListPtr>::EditObject;
    virtual bool GetRouteBoundingBox(UdoID_t id, double* minLat, double* minLon, double* maxLat, double* maxLon) = 0;
};
using IRoutesDataManagerPtr = QSharedPointer<IRoutesDataManager>;

class IRoutesSSManager : public UserDataObjects::IUdoSSProvider {
public:
    virtual bool GetFavoritesOnly(bool* out) = 0;
    virtual bool SetFavoritesOnly(const bool* on) = 0;
    virtual bool GetSortKind(int* out) = 0;
    virtual bool SetSortKind(const int* kind) = 0;
    virtual bool GetNameFilter(QString* out) = 0;
    virtual bool SetNameFilter(const QString& name) = 0;
    virtual UserDataObjects::IUdoQueryText* QueryText() = 0;
};
using IRoutesSSManagerPtr = QSharedPointer<IRoutesSSManager>;

// Each call makes a new, independent object.
void CreateRoutesDataManager(IRoutesDataManagerPtr& out);
void CreateRoutesSSManager(IRoutesSSManagerPtr& out);

// The name prefix of new routes (the last saved route's name without its trailing number).
inline constexpr uint32_t kRouteNamePrefix = 0x1B002702;


}  // namespace Routes
