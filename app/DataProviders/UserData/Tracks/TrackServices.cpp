#include "TrackServices.h"

#include "RecordingSwitches.h"
#include "RouteManagerHelpers.h"
#include "SettingsAccess.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnPVTData.h"

namespace Tracks {

namespace {

constexpr uint32_t kMainPosition = 0x02000003;

TrackServices Filled(TrackServices s)
{
    if (!s.fixedPosition)
        s.fixedPosition = []() -> std::optional<UserDataObjects::UdoPosition> {
            cvnCDataItem<cvnPVTData_t> item(kMainPosition, true);
            if (cvnCManager::GetData(&item) != 0 || item.Lock() != 0)
                return std::nullopt;
            const cvnPVTData_t pvt = item.Record();
            item.Unlock();
            if (pvt.fixType == cvnPVTData_t::kNoFix)
                return std::nullopt;
            return UserDataObjects::UdoPosition{pvt.position.longitude, pvt.position.latitude, pvt.position.altitude};
        };
    if (!s.activeRouteSource)
        s.activeRouteSource = []() -> std::optional<UdoID_t> { return std::nullopt; };
    if (!s.stopActiveRoute)
        s.stopActiveRoute = [] { return RouteManager::StopActiveRoute(); };
    if (!s.hasActiveRoute)
        s.hasActiveRoute = [] { return RouteManager::HasActiveRoute(); };
    if (!s.startRouteToObject)
        s.startRouteToObject = [](const RouteManager::IRoutePtr& route, int mode) {
            return RouteManager::StartRouteToObject(route, mode);
        };
    if (!s.createRoute)
        s.createRoute = [](UdoID_t trackId, bool trackRoute) {
            RouteManager::IPointListRoute* route = trackRoute ? RouteManager::CreateTrackPreviewRoute(trackId)
                                                              : RouteManager::CreateP2PRoute(trackId, false);
            return route != nullptr ? RouteManager::IRoutePtr(static_cast<RouteManager::IRoute*>(route))
                                    : RouteManager::IRoutePtr();
        };
    if (!s.writeIntSetting)
        s.writeIntSetting = [](uint32_t id, int value) { WriteIntSetting(id, value, false); };
    return s;
}

TrackServices& Current()
{
    static TrackServices services = Filled({});
    return services;
}

}  // namespace

const TrackServices& Services()
{
    return Current();
}

void SetTrackServices(const TrackServices& services)
{
    Current() = Filled(services);
}

unsigned ReadAverageSetting(uint32_t id)
{
    const std::optional<QString> text = UserDataObjects::Services().readTextSetting(id);
    return text ? AverageOfText(std::u16string_view(reinterpret_cast<const char16_t*>(text->utf16()),
                                                    static_cast<size_t>(text->size())))
                : 0;
}

}  // namespace Tracks
