// What every kind of stored user data (waypoints, geocaches, tracks, routes, address book,
// shapes) builds on: the kind codes of the object managers and their one mapping from the
// store's kinds, the interfaces the screens see, the services the objects ask of the rest of
// the application, the go-to point record and the bounding box of part of a list.
//
// Interface thread only.
#pragma once

#include "CCurrentPositionProvider.h"
#include "CPositionInfo.h"
#include "IRecordTextSource.h"
#include "IRoute.h"
#include "PointInfo.h"
#include "UgdsManager.h"

#include <QObject>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class UnitFormatter;

namespace UserDataObjects {

using UdoID_t = UgdsManager::UgdsID_t;

// The kind of an object manager and of its objects. Not the store's kind: see UdoKindOf.
enum class UdoKind : uint32_t {
    None = 0,
    Waypoints = 0x1,
    Geocaches = 0x2,
    MediaPoints = 0x4,
    SpeedTraps = 0x8,
    Shapes = 0x10,
    GeocacheChildren = 0x20,
    Tracks = 0x40,
    Routes = 0x80,
    AddressBook = 0x100,
    AddressPoints = 0x200,
    Categories = 0x400,
};

// The one conversion from the store's kind to a manager's; None for a kind no manager has.
UdoKind UdoKindOf(UGDS_Object_e storeKind);
// The store kind of an id: 1 << (id & 0xF).
inline UGDS_Object_e StoreKindOfId(UdoID_t id)
{
    return static_cast<UGDS_Object_e>(1u << (id & 0xFu));
}

// Longitude, latitude (degrees), altitude (metres; -9999 when missing).
using UdoPosition = GeoPosition;
inline constexpr double kNoAltitude = -9999.0;

// The route of a go-to: the route manager's object, shared.
using RoutePtr = RouteManager::IRoutePtr;

// What the objects ask of the application. Each empty member is the application's own: the
// process's user-data manager and unit formatter, the bus's position item and settings, the
// host layer's files, the route manager's link; tests put their own in place.
struct UdoServices {
    std::function<UgdsManager*()> ugds;
    std::function<UnitFormatter*()> formatter;
    // The current position (item 0x02000003); false when it cannot be read.
    std::function<bool(UdoPosition&)> currentPosition;
    // The altitude a manager's provider gives for the current position (its altitude source).
    std::function<double(CCurrentPositionProvider* provider, const UdoPosition& current)> currentAltitude;
    std::function<std::optional<int>(uint32_t id)> readIntSetting;
    std::function<std::optional<QString>(uint32_t id)> readTextSetting;
    // saveNow: the settings store also writes its file. False when the store refused.
    std::function<bool(uint32_t id, const QString& text, bool saveNow)> writeTextSetting;
    // As writeTextSetting, for an integer value.
    std::function<bool(uint32_t id, int value, bool saveNow)> writeIntSetting;
    // The store's search; a list's every query goes through it.
    std::function<bool(const QString& query, QVector<UdoID_t>& ids)> search;
    // A device path names an existing file.
    std::function<bool(const QString& path)> fileExists;
    // A go-to route to the point; null when the route manager cannot make one.
    std::function<RoutePtr(const PointInfo& destination)> createGotoRoute;
    // The navigation-fields provider for the north reference; null when there is none.
    std::function<INavigationFieldsAccess*()> navigation;
};

// The services in use, every empty member filled with the application's own.
const UdoServices& Services();
// Replaces the services (members left empty take the application's own).
void SetUdoServices(const UdoServices& services);

// The point record of a stored object as a go-to route's destination.
PointInfo MakePointInfo(const QString& name, const UdoPosition& position, int pointType, const ObjectIconRef& icon,
                        UdoID_t id);

// A number in a record field; texts that are no number read as 0.
double FieldNumber(const QString& text);
// Locale-independent fixed-point text.
QString FixedText(double value, int decimals);
// A record's ISO time as the formatter writes it, now where the record has none; the text as
// it is without a formatter.
QString RecordTimeText(UnitFormatter* formatter, const QString& isoTime);
// A list query with its "NEAREST(%1, %2)" filled with the receiver's current position (six
// decimals); a query without it comes back as it is.
QString WithCurrentPosition(QString query);

// ---- interfaces --------------------------------------------------------------------------------

class IUdoObject {
public:
    virtual int GetKind() = 0;
    virtual UdoID_t GetId() = 0;
    virtual ~IUdoObject() = default;
};

class IPositionInfo;

class IUdoPoint : public IUdoObject {
public:
    virtual QString GetName() = 0;
    virtual QString GetTimeText() = 0;
    virtual QString GetComment() = 0;
    virtual bool IsFavorite() = 0;
    virtual bool HasMedia() = 0;
    virtual QString GetFilePath() = 0;
    virtual uint16_t GetSymbolId() = 0;
    virtual QPixmap GetIcon(int width, int height) = 0;
    virtual RoutePtr CreateGotoRoute() = 0;
    virtual QSharedPointer<CPositionInfo> GetPositionInfo() = 0;
    virtual QString GetText() { return QString(); }
    virtual UdoPosition GetPosition() = 0;
};

class IUdoList {
public:
    virtual int Count() = 0;
    virtual ~IUdoList() = default;
    virtual bool SetQuery(const QString& queryText) = 0;
    virtual UdoID_t GetID(int index) = 0;
    virtual bool GetIDs(std::vector<UdoID_t>& ids) = 0;
    virtual bool ConnectListChanged(const QObject* receiver, const char* member) = 0;
    virtual bool DisconnectListChanged(const QObject* receiver, const char* member) = 0;
};

// A kind's list: GetItem gives its object pointer (null outside 0 .. Count() - 1).
template <class ItemPtr>
class IUdoListOf : public IUdoList {
public:
    virtual ItemPtr GetItem(int index) = 0;
};

// The first operations of every kind's data manager.
template <class ObjectPtr, class ListPtr>
class IUdoDataManager {
public:
    virtual ~IUdoDataManager() = default;
    virtual ListPtr CreateList(const QString& queryText) = 0;
    virtual ObjectPtr GetObject(UdoID_t id) = 0;
    virtual ObjectPtr EditObject(ObjectPtr object) = 0;
    virtual ObjectPtr CreateObject() = 0;
    virtual bool DeleteAll() = 0;
    virtual bool GetBoundingBox(ListPtr list, int start, int count, double* minLat, double* minLon, double* maxLat,
                                double* maxLon)
    {
        (void)list, (void)start, (void)count, (void)minLat, (void)minLon, (void)maxLat, (void)maxLon;
        return false;
    }
    virtual bool HasFreeSpace() = 0;
    virtual bool IsBelowLimit() = 0;
};

// The current-position provider's listener is the position listener.
using IPositionListener = IMovingStateListener;

class ISymbolItem {
public:
    virtual QString GetName() = 0;
    virtual QPixmap GetPixmap(int width, int height) = 0;
    virtual uint16_t GetId() = 0;
    virtual ~ISymbolItem() = default;
};
using ISymbolItemPtr = QSharedPointer<ISymbolItem>;

class ISymbolList {
public:
    virtual int Count() = 0;
    virtual ISymbolItemPtr GetItem(int index) = 0;
    virtual ~ISymbolList() = default;
    virtual bool IsWaypointKind() = 0;
};
using ISymbolListPtr = QSharedPointer<ISymbolList>;

class IUdoSSProvider {
public:
    virtual ~IUdoSSProvider() = default;
    virtual void Reset() = 0;
    virtual ISymbolListPtr GetSymbolList() = 0;
    virtual bool AddRecentSymbol(int symbolId)
    {
        (void)symbolId;
        return false;
    }
};

class IUdoQueryText {
public:
    virtual ~IUdoQueryText() = default;
    // The setting's text with every "&amp;" read as "&", then Parse.
    virtual bool LoadFromSetting(int settingId);
    virtual bool Parse(const QString& text) = 0;
    // BuildQuery's text into the setting (no file write); false without a text or when refused.
    virtual bool SaveToSetting(int settingId);
    virtual bool BuildQuery(QString& out) = 0;
    virtual QString BuildQueryWithPosition() = 0;
};

// The bounding box of the positions of items start .. start + count - 1 (count cut at the
// list's end) and the current position, where it starts. False for a bad range.
bool BoundingBoxOf(int listCount, int start, int count, const std::function<UdoPosition(int index)>& positionOf,
                   double* minLat, double* minLon, double* maxLat, double* maxLon);

}  // namespace UserDataObjects

Q_DECLARE_METATYPE(UserDataObjects::UdoKind)
