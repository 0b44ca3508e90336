#include "RouteStateListener.h"

#include "ActiveRouteServices.h"
#include "ActiveTrackRecorder.h"
#include "BusSettings.h"
#include "CRouteProfileTable.h"
#include "RecordingSwitches.h"
#include "RouteObjectLinks.h"
#include "SettingsSchema.h"
#include "SettingsServices.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnSavedSettingsComponent.h"

#include <QMetaObject>

#include <optional>

namespace {

using SettingsSchema::CurrentSettingId;
namespace Key = SettingsSchema::Key;

constexpr uint32_t kRememberedRouteType = SettingsSchema::SettingId(SettingsSchema::kCurrentRouteInternal, 0);
constexpr int kRouteSection = SettingsSchema::kCurrentRouteInternal;

// Routing methods.
constexpr int kKeepRoutingMethod = -1;
constexpr int kOffRoad = 0;
constexpr int kPedestrianRouting = 1;
constexpr int kBikeRouting = 2;
constexpr int kVehicleRouting = 3;
// Routing profiles of the routing engine behind the pedestrian and bike methods.
constexpr uint32_t kPedestrianProfile = 8;
constexpr uint32_t kBikeProfile = 9;

std::optional<int32_t> ReadIntSetting(uint32_t id)
{
    const std::optional<cvnCSettingValue> value = ReadBusSetting(id);
    if (!value || value->GetKind() != cvnCSettingValue::kInt)
        return std::nullopt;
    return value->GetInt();
}

int WriteSetting(uint32_t id, const cvnCSettingValue& value)
{
    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    return store != nullptr ? store->SetValue(id, value) : -1;
}

void SendTripSwitch(bool on)
{
    cvnCDataItem<ActiveTrackRecordingState> item(RecordingIds::kTripSwitch, true);
    item.Record().state = 1;
    item.Record().flag = on ? 1 : 0;
    cvnCManager::SendDataTo(RecordingIds::kTripSwitch, &item);
}

// The routing method the active profile stands for; kKeepRoutingMethod when it names none.
int RoutingMethodOfProfile(int32_t profile)
{
    switch (profile) {
    case SettingsSchema::kProfileHiking:
    case SettingsSchema::kProfileGeocaching:
    case SettingsSchema::kProfileMarine:
        return kOffRoad;
    case SettingsSchema::kProfileVehicle:
        return kVehicleRouting;
    case SettingsSchema::kProfilePedestrian:
        return cvnRC_IsProfileAvailable(kPedestrianProfile) ? kPedestrianRouting : kKeepRoutingMethod;
    case SettingsSchema::kProfileBike:
        return cvnRC_IsProfileAvailable(kBikeProfile) ? kBikeRouting : kKeepRoutingMethod;
    default:
        return kKeepRoutingMethod;
    }
}

}  // namespace

RouteManager::IRoutePtr RouteStateListener::RestoreRoute(CRouteManager*, int& routingMethod)
{
    routingMethod = kKeepRoutingMethod;
    if (GetSettingsServices().GetMapDisplayState() != 0) {
        if (const std::optional<int32_t> profile = ReadIntSetting(CurrentSettingId(Key::ACTIVE_PROFILE)))
            routingMethod = RoutingMethodOfProfile(*profile);
    } else {
        // Without map display settings only off-road routing is possible.
        WriteSetting(CurrentSettingId(Key::ROUTING_METHOD), cvnCSettingValue(static_cast<int32_t>(kOffRoad)));
        if (QObject* calculation = GetActiveRouteServices().RouteCalculationManager())
            QMetaObject::invokeMethod(calculation, "OnRoutingMethodChanged", Qt::DirectConnection,
                                      Q_ARG(int, kOffRoad));
    }
    const std::optional<int32_t> type = ReadIntSetting(kRememberedRouteType);
    if (!type || (*type != RouteManager::kGotoRoute && *type != RouteManager::kSavedRoute &&
                  *type != RouteManager::kTrackRoute))
        return {};
    RouteManager::IRoutePtr route = MakeRouteOfType(*type);
    if (route.isNull() || !route->RestoreState(kRouteSection))
        return {};
    return route;
}

void RouteStateListener::SaveRouteState(CRouteManager*, const RouteManager::IRoutePtrConst& route)
{
    const int32_t type = route.isNull() ? kNoRoute : route->GetRouteType();
    if (WriteSetting(kRememberedRouteType, cvnCSettingValue(type)) != 0)
        return;
    if (!route.isNull())
        route->SaveState(kRouteSection);
}

RouteManager::IRoutePtr RouteStateListener::OnRouteStarting(CRouteManager*, const RouteManager::IRoutePtr& route,
                                                            bool)
{
    if (route.isNull())
        return route;
    // A route over a track's points held in memory starts as the route it converts to; none
    // means nothing starts.
    RouteManager::IPointListRoute* points = route->AsPointListRoute();
    if (points != nullptr && points->NeedsConversion())
        return points->Convert();
    return route;
}

void RouteStateListener::OnRouteStarted(CRouteManager*, const RouteManager::IRoutePtrConst&, bool restoring)
{
    // A resumed route keeps the trip it had; the user's own trip recording is left alone.
    if (IsTripRecordingStarted() || restoring)
        return;
    SendTripSwitch(true);
    WriteSetting(RecordingIds::kTripAverageTimeToFind, cvnCSettingValue(u"0(0)"));
}

void RouteStateListener::OnRouteStopped(CRouteManager*, const RouteManager::IRoutePtrConst&, bool)
{
    if (!IsTripRecordingStarted())
        SendTripSwitch(false);
    if (IsBacktrackMode()) {
        ClearBacktrack();
        return;
    }
    if (!IsTrackRecordingPaused() || IsTripRecordingStarted())
        return;
    ClearBacktrack();
}

void RouteStateListener::AddRecentDestination(const RouteManager::IRoutePtrConst& route)
{
    if (route.isNull())
        return;
    const RecentDestinationLinks::IAddressBookDataManagerPtr addresses = MakeAddressBookDataManager();
    if (addresses == nullptr)
        return;
    addresses->SetMode(RecentDestinationLinks::kPreviousDestinations);
    // A route that gives no current point has no destination to keep: an entry without a name
    // at 0/0 would stay in the list.
    PointInfo point;
    if (!route->GetPoint(route->GetCurrentPointIndex(), point))
        return;
    const QString icon = point.icon.ToText();
    if (RecentDestinationLinks::IAbItemPtr known = addresses->Find(point.name, icon, point.latitude, point.longitude)) {
        addresses->Update(known);
        addresses->Save(known);
        return;
    }
    const RecentDestinationLinks::IAbItemPtr entry = addresses->NewItem();
    if (entry == nullptr)
        return;
    entry->SetType(0);
    entry->SetName(point.name);
    entry->SetIconText(icon);
    entry->SetDescription(point.secondText);
    entry->SetPosition(point.latitude, point.longitude);
    addresses->Save(entry);
}
