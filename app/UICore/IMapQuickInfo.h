// What the map screens ask of the object under the map cursor: its name, position texts,
// direction and distance from the current position, and the attributes of a stored object
// for the quick-information bars. The quick information of the map view implements it; the
// bubbles and the pin use only the direction.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

class IMapViewRoute;

// The place search's own holder of its objects (PlaceSearchObjects.h), which this header's
// users below the place search cannot include.
namespace ns_PlaceSearch {
class ISearchableMapObject;
using ISearchableMapObject_Ptr = QSharedPointer<ISearchableMapObject>;
}  // namespace ns_PlaceSearch

class IMapQuickInfo {
public:
    virtual ~IMapQuickInfo() = default;

    // The operations below answer neutrally unless the implementation gives them a body:
    // the bubbles' doubles need only the direction.
    virtual QString GetName() { return {}; }
    virtual QString GetTrackLengthText() { return {}; }
    virtual QString GetDistanceBetweenText() { return {}; }
    // The bearing to the object after the user's north reference.
    virtual QString GetBearingText() { return {}; }

    // The bearing to the object as one of eight sectors 0 ... 7: (bearing + 22) / 45, 360
    // wrapping to 0.
    virtual unsigned GetBearingSector() = 0;
    // (The bearing from the current position to the object + 180) modulo 360, whole degrees.
    virtual int GetReverseBearing() = 0;

    // -999999.9 when the map has no elevation there.
    virtual double GetElevation() { return -999999.9; }
    virtual QString GetElevationText() { return {}; }
    virtual QString GetCoordinateText1() { return {}; }
    virtual QString GetCoordinateText2() { return {}; }
    // A geocache's difficulty and terrain, "( %1 / %2 )".
    virtual QString GetRatingsText() { return {}; }
    virtual int GetRibbonFlag() { return 0; }
    virtual QPoint GetScreenPoint() { return {}; }
    virtual void GetPositionPair(double& latitude, double& longitude)
    {
        latitude = 0.0;
        longitude = 0.0;
    }
    // A zone, for systems that have one.
    virtual QString GetCoordinateText3() { return {}; }
    // Connects (connect true) or disconnects the map view's BitmapUpdated() to the member.
    virtual void ConnectBitmapUpdated(QObject* receiver, const char* member, bool connect)
    {
        (void)receiver;
        (void)member;
        (void)connect;
    }
    // The symbol of a stored object; null for every other object.
    virtual QPixmap GetIcon(QSize size)
    {
        (void)size;
        return {};
    }
    virtual int GetGeocacheSize() { return 0; }
    virtual int IsFavorite() { return 0; }
    virtual int GetGeocacheStatus() { return 0; }
    virtual int HasTravelBug() { return 0; }
    virtual int HasMedia() { return 0; }
    // The store id; its low four bits give the store kind. 0 for an object not stored.
    virtual uint32_t GetObjectId() { return 0; }
    virtual ns_PlaceSearch::ISearchableMapObject_Ptr GetObjectPointer() { return {}; }
    // The last QUICK_INFO and QUICK_INFO_STYLE values.
    // A route to the object: from a track, the route along it; else a go-to. Null when no
    // route can be made.
    virtual std::shared_ptr<IMapViewRoute> CreateRoute() { return nullptr; }
    virtual int GetQuickInfoMode() { return 0; }
    virtual int GetQuickInfoStyle() { return 0; }
};
