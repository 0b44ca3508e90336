// The on-road routing side as the calculation manager reaches it in process. Where the manager
// would send its request items (calculate, cancel, the active-trip list) it calls the installed
// service; the service answers on its own thread and hands back what the result items would
// carry through the deliver function, queued to the manager's thread. No service installed:
// every request is refused, as the bus refuses it.
//
// Also the message-box flow the route side asks its questions through (installed by main, a
// recorder in tests): without one, a question is not shown and never answered.
#pragma once

#include "CRoutePath.h"
#include "MapRoadRouteLines.h"
#include "cvnCDataSmartPtr.h"
#include "cvnRCManeuverRecord.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QObject;

namespace RouteCalculation {

// Route-type flags of requests and results.
constexpr int32_t kFastest = 16;
constexpr int32_t kShortest = 32;
constexpr int32_t kLeastFreeways = 64;
constexpr int32_t kMostlyFreeways = 128;
constexpr int32_t kPedestrian = 256;
constexpr int32_t kBike = 512;

// The routing profile index of a route-type flag; -1 for none.
int ProfileOfRouteType(int32_t routeType);

// Request kinds.
constexpr int kCalculate = 2;
constexpr int kStartGuidance = 3;

struct Request {
    uint32_t handle = 0;
    int kind = kCalculate;
    uint16_t option = 0x0C00;
    // Current position, integer microdegrees.
    int32_t startLatitude = 0;
    int32_t startLongitude = 0;
    // The route point, degrees.
    double destinationLatitude = 0.0;
    double destinationLongitude = 0.0;
    // The route point's name, the arrival's text.
    QString destinationName;
    int32_t routeType = kFastest;
};

// What the result items carry, for one handle.
struct Outcome {
    enum Kind : int {
        kPreview = 0,      // 0x05000002 partial, 0x05000004 path lists, 0x05000003 final
        kActiveTrip = 1,   // 0x03000015 path lists, 0x03000014 route result (or 0x03000017)
    };
    Kind kind = kPreview;
    uint32_t handle = 0;
    int32_t routeType = kFastest;
    // 2 complete, 0 failed.
    int32_t status = 0;
    // Failure reason: 10 start not found, 11 destination not found, others general.
    int32_t reason = 0;
    cvnCDataSmartPtr<cvnRCPathListsData_t> paths;
    cvnCDataSmartPtr<cvnRCManeuverListData_t> maneuvers;
    cvnCDataSmartPtr<cvnRCRouteData_t> route;
};

// Maneuver types of a road route's turn list (the icon numbers follow from type and sub-type).
constexpr int kManeuverUTurn = 3;
constexpr int kManeuverStraight = 4;
constexpr int kManeuverLeft = 7;
constexpr int kManeuverRight = 8;
constexpr int kManeuverArrival = 19;
// Sub-types of a left or right turn.
constexpr int kTurnNormal = 0;
constexpr int kTurnSlight = 1;
constexpr int kTurnSharp = 2;

// One maneuver of a calculated road path: it lies at the start of segment (the one it turns
// onto; for the arrival, the last), after the segments from the previous maneuver.
struct PathManeuver {
    uint32_t segment = 0;
    uint32_t lastSegment = 0;
    int type = kManeuverStraight;
    int subType = kTurnNormal;
    // Degrees from the heading before the junction to the one after it, clockwise positive.
    double headingChange = 0.0;
    // The road it turns onto, or the destination's name for the arrival.
    QString name;
    // Metres and seconds from the previous maneuver (or the start) to this one.
    int32_t distance = 0;
    int32_t time = 0;
};

// The maneuver list of a calculated road route, in path order, with what the turn list shows.
// Its maneuver table holds one record per entry, as the readers of the list take them.
class ManeuverList final : public cvnRCManeuverListData_t {
public:
    ManeuverList(std::vector<PathManeuver> maneuvers, uint32_t handle, int32_t routeType);

    const std::vector<PathManeuver>& Entries() const { return m_entries; }
    const cvnRCManeuverTable& Table() const { return m_table; }

private:
    std::vector<PathManeuver> m_entries;
    cvnRCManeuverTable m_table;
};

// Path lists of a calculated road route: the drawn path, its length and, for the destination
// end, where the road ends and the destination itself (degrees).
class PathLists final : public cvnRCPathListsData_t {
public:
    PathLists(RoadRoutePath path, uint32_t handle, int32_t routeType, double lengthMetres, double roadEndLatitude,
              double roadEndLongitude, double destinationLatitude, double destinationLongitude,
              CRoutePath calculated = CRoutePath());

    // The calculated path of road segments.
    const CRoutePath& Calculated() const { return m_calculated; }
    double Length() const { return m_length; }
    double RoadEndLatitude() const { return m_roadEnd[0]; }
    double RoadEndLongitude() const { return m_roadEnd[1]; }
    double DestinationLatitude() const { return m_destination[0]; }
    double DestinationLongitude() const { return m_destination[1]; }

private:
    CRoutePath m_calculated;
    double m_length;
    double m_roadEnd[2];
    double m_destination[2];
};

// The route data of a calculated route: travel time and distance.
class RouteData final : public cvnRCRouteData_t {
public:
    RouteData(uint32_t handle, int32_t routeType, cvnRCPathListsData_t* paths, double seconds, double metres);

    double TravelSeconds() const { return m_seconds; }
    double DistanceMetres() const { return m_metres; }

private:
    double m_seconds;
    double m_metres;
};

using Deliver = std::function<void(const Outcome&)>;

class IRoutingService {
public:
    virtual ~IRoutingService() = default;
    // The handle of the next request (never 0).
    virtual uint32_t NewHandle() = 0;
    // Whether the open map set has a road network.
    virtual bool HasRoutingData() = 0;
    // Calculate (kind 2): 0 taken, -1 refused. Results of the handle go to deliver, run in the
    // context object's thread (dropped once it is gone). A newer request cancels the running one.
    virtual int Send(const Request& request, QObject* context, Deliver deliver) = 0;
    virtual void Cancel(uint32_t handle) = 0;
    // The active trip is the handle's calculation (0: no active trip); its results come as
    // active-trip outcomes from now on, one already delivered as a preview once more.
    virtual void SetActiveTrip(uint32_t handle) = 0;
};

// Not owned; null removes it. Installed and read in the interface thread.
void InstallRoutingService(IRoutingService* service);
IRoutingService* InstalledRoutingService();

}  // namespace RouteCalculation

namespace RouteManager {

// One request of the message-box flow: the answer goes to receiver's slot (SLOT text, an int).
struct MessageBoxRequest {
    QString text;
    QString title;
    unsigned short buttons = 0;
    QPointer<QObject> receiver;
    QByteArray slot;
    unsigned int timeoutMs = 0;
};
using MessageBoxFlow = std::function<void(const MessageBoxRequest&)>;
void SetMessageBoxFlow(MessageBoxFlow flow);
// False when no flow is installed.
bool ExecMessageBox(const MessageBoxRequest& request);
// Asks, with Yes and No, whether to switch to point to point routing this close to the
// destination (300 m or 1000 ft by DISTANCE_UNITS); context: the asker's translation context.
bool AskShortDistanceSwitch(const char* context, QObject* receiver, const char* slot);

}  // namespace RouteManager
