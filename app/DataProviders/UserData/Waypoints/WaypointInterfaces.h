// What the screens see of stored waypoints: the waypoint, its list, the data manager and the
// sort-and-search provider, each as a shared pointer made by the factories below.
#pragma once

#include "CMediaAttachments.h"
#include "UdoFramework.h"

#include <QSharedPointer>
#include <QString>

namespace Waypoints {

using UserDataObjects::UdoID_t;
using UserDataObjects::UgdsManager;

class IWaypoint : public UserDataObjects::IUdoPoint {
public:
    virtual bool IsChildWaypoint() = 0;
    // The name field of a geocache child waypoint; empty otherwise.
    virtual QString GetChildCode() = 0;
    virtual bool SetName(const QString& name) = 0;
    virtual bool SetSymbol(int symbolId) = 0;
    virtual bool SetComment(const QString& comment) = 0;
    virtual void SetAltitude(const double* metres) = 0;
    virtual void SetAltitudeText(const QString& text) = 0;
    virtual void SetPositionFromTexts(const QString& first, const QString& second, const QString& third,
                                      int zoneIndex, uint8_t primary) = 0;
    virtual void SetPosition(double latitude, double longitude) = 0;
    virtual void SetFavorite(bool on) = 0;
    // unitIndex: 0 metres, 1 .. 5 the other distance units.
    virtual void Project(const QString& bearingText, const QString& distanceText, int unitIndex) = 0;
    // 0 on success, else the user-data manager's last error.
    virtual int Save() = 0;
    virtual int Delete() = 0;
    // The media attachments of the waypoint's record.
    virtual UserDataObjects::CMediaAttachments* Media() = 0;
};
using IWaypointPtr = QSharedPointer<IWaypoint>;

using IWaypointList = UserDataObjects::IUdoListOf<IWaypointPtr>;
using IWaypointListPtr = QSharedPointer<IWaypointList>;

class IWaypointsDataManager : public UserDataObjects::IUdoDataManager<IWaypointPtr, IWaypointListPtr> {
public:
    virtual IWaypointPtr CreateWaypoint(double latitude, double longitude, double altitude, const QString& name) = 0;
    virtual bool ConnectPointInfoChanged(const QObject* receiver, const char* member) = 0;
    virtual bool DisconnectPointInfoChanged(const QObject* receiver, const char* member) = 0;
    virtual bool ConnectPositionAveraged(const QObject* receiver, const char* member) = 0;
    virtual bool DisconnectPositionAveraged(const QObject* receiver, const char* member) = 0;
};
using IWaypointsDataManagerPtr = QSharedPointer<IWaypointsDataManager>;

class IWaypointsSSProvider : public UserDataObjects::IUdoSSProvider {
public:
    virtual bool GetFavoritesOnly(bool* out) = 0;
    virtual bool SetFavoritesOnly(const bool* on) = 0;
    virtual bool GetSortKind(int* out) = 0;
    virtual bool SetSortKind(const int* kind) = 0;
    virtual bool GetNameFilter(QString* out) = 0;
    virtual bool SetNameFilter(const QString& name) = 0;
    virtual void SetParentFilter(const QString& code) = 0;
    virtual bool HasParentFilter() = 0;
    // The provider's query text (the provider is also its kind's query text).
    virtual UserDataObjects::IUdoQueryText* QueryText() = 0;
};
using IWaypointsSSProviderPtr = QSharedPointer<IWaypointsSSProvider>;

// Each call makes a new, independent object.
void CreateWaypointsDataManager(IWaypointsDataManagerPtr& out);
void CreateWaypointsSSProvider(IWaypointsSSProviderPtr& out);

// Settings.
inline constexpr uint32_t kWaypointNamePrefix = 0x1B002700;
inline constexpr uint32_t kMruWaypointIconsToSave = 0x1B00114A;
inline constexpr uint32_t kMruWaypointIcons = 0x1B00114B;

}  // namespace Waypoints
