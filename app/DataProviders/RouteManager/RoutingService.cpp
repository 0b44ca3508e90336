#include "RoutingService.h"

#include "SettingsSchema.h"
#include "cvnSavedSettingsComponent.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <memory>
#include <new>
#include <utility>

namespace RouteCalculation {

namespace {
IRoutingService* g_service = nullptr;
}  // namespace

int ProfileOfRouteType(int32_t routeType)
{
    switch (routeType) {
    case kFastest:
        return 0;
    case kShortest:
        return 1;
    case kLeastFreeways:
        return 2;
    case kMostlyFreeways:
        return 3;
    case kPedestrian:
        return 8;
    case kBike:
        return 9;
    default:
        return -1;
    }
}

PathLists::PathLists(RoadRoutePath path, uint32_t handle, int32_t routeType, double lengthMetres,
                     double roadEndLatitude, double roadEndLongitude, double destinationLatitude,
                     double destinationLongitude, CRoutePath calculated)
    : cvnRCPathListsData_t(std::move(path), handle, static_cast<uint32_t>(routeType), 2),
      m_calculated(std::move(calculated)), m_length(lengthMetres),
      m_roadEnd{roadEndLatitude, roadEndLongitude}, m_destination{destinationLatitude, destinationLongitude}
{
}

RouteData::RouteData(uint32_t handle, int32_t routeType, cvnRCPathListsData_t* paths, double seconds, double metres)
    : cvnRCRouteData_t(handle, static_cast<uint32_t>(routeType), paths, 2), m_seconds(seconds), m_metres(metres)
{
}

namespace {

std::vector<RoadRouteManeuver> SegmentRanges(const std::vector<PathManeuver>& maneuvers)
{
    std::vector<RoadRouteManeuver> ranges;
    ranges.reserve(maneuvers.size());
    for (const PathManeuver& m : maneuvers)
        ranges.push_back({m.segment, m.lastSegment});
    return ranges;
}

}  // namespace

ManeuverList::ManeuverList(std::vector<PathManeuver> maneuvers, uint32_t handle, int32_t routeType)
    : cvnRCManeuverListData_t(SegmentRanges(maneuvers), handle, static_cast<uint32_t>(routeType), 2),
      m_entries(std::move(maneuvers))
{
    for (const PathManeuver& m : m_entries) {
        std::unique_ptr<cvnRCManeuverRecord> record(new (std::nothrow) cvnRCManeuverRecord);
        if (record) {
            record->type = m.type;
            record->subtype = m.subType;
            record->distance = m.distance;
            record->duration = m.time;
            record->segmentIndex = static_cast<int32_t>(m.segment);
            // Out of memory leaves the record without its text.
            record->SetText(reinterpret_cast<const char16_t*>(m.name.utf16()));
        }
        // A record memory ran out for stays an empty slot: its read fails, the others keep
        // their indexes.
        m_table.Append(std::move(record));
    }
}

void InstallRoutingService(IRoutingService* service) { g_service = service; }

IRoutingService* InstalledRoutingService() { return g_service; }

}  // namespace RouteCalculation

namespace RouteManager {

namespace {
MessageBoxFlow& Flow()
{
    static MessageBoxFlow flow;
    return flow;
}
}  // namespace

void SetMessageBoxFlow(MessageBoxFlow flow) { Flow() = std::move(flow); }

bool ExecMessageBox(const MessageBoxRequest& request)
{
    if (!Flow())
        return false;
    Flow()(request);
    return true;
}

bool AskShortDistanceSwitch(const char* context, QObject* receiver, const char* slot)
{
    bool metres = false;
    if (cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance()) {
        const cvnCSettingValue units =
            settings->GetValue(SettingsSchema::CurrentSettingId(SettingsSchema::Key::DISTANCE_UNITS));
        metres = units.GetKind() == cvnCSettingValue::kInt && units.GetInt() == 0;
    }
    MessageBoxRequest request;
    request.text = QCoreApplication::translate(
        context, metres ? "You are within 300 meters of your destination. Would you like to switch to point to "
                          "point routing?"
                        : "You are within 1000ft of your destination. Would you like to switch to point to "
                          "point routing? ");
    request.buttons = 8204;   // Yes and No
    request.receiver = receiver;
    request.slot = slot;
    return ExecMessageBox(request);
}

}  // namespace RouteManager
