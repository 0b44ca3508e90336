// What the tide and current tables ask of the place search: a tide or current station chosen
// on the map or in a list is a searchable map object of the place search, and only the place
// search can read its detailed information. The place search installs the link at start-up;
// until then no object is a station and the tables stay empty.
#pragma once

#include "cvnHostDevice.h"

#include <QSharedPointer>
#include <QString>

#include <memory>
#include <vector>

// The place search's own holder of its objects (PlaceSearchObjects.h), which the providers
// below the place search cannot include.
namespace ns_PlaceSearch {
class ISearchableMapObject;
using ISearchableMapObject_Ptr = QSharedPointer<ISearchableMapObject>;
}  // namespace ns_PlaceSearch

struct TideEvent {
    double height = 0.0;
    int time = 0;  // minutes after midnight
};

struct CurrentEvent {
    double speed = 0.0;      // knots
    double direction = 0.0;  // degrees
    int time = 0;            // minutes after midnight
};

// A tide station's events of a date.
class ITideStationEvents {
public:
    virtual ~ITideStationEvents() = default;
    virtual void GetEvents(const cvnHost::SystemTime& date, std::vector<TideEvent>& lows,
                           std::vector<TideEvent>& highs) = 0;
};

// A current station's events of a date.
class ICurrentStationEvents {
public:
    virtual ~ICurrentStationEvents() = default;
    virtual void GetEvents(const cvnHost::SystemTime& date, std::vector<CurrentEvent>& floods,
                           std::vector<CurrentEvent>& ebbs, std::vector<CurrentEvent>& slacks) = 0;
};

// The detailed information of a station; an event source is null when the station has no
// such data.
struct TideCurrentStationInfo {
    QString name;
    double latitude = 0.0;
    double longitude = 0.0;
    std::shared_ptr<ITideStationEvents> tides;
    std::shared_ptr<ICurrentStationEvents> currents;
};

class ITideStationLink {
public:
    virtual ~ITideStationLink() = default;
    // False when the object is not a tide or current station.
    virtual bool GetStationInfo(const ns_PlaceSearch::ISearchableMapObject_Ptr& station,
                                TideCurrentStationInfo& info) = 0;
};

// Not owned; null removes it.
void SetTideStationLink(ITideStationLink* link);
ITideStationLink* GetTideStationLink();
