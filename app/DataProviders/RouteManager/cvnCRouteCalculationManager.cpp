#include "cvnCRouteCalculationManager.h"

#include "ActiveRouteServices.h"
#include "AddressSearchLink.h"
#include "CRouteProfileTable.h"
#include "CvnDataConsumer.h"
#include "RouteGuidanceComponent.h"
#include "RouteObjects.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "bvErrorLog.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnSavedSettingsComponent.h"

#include <QCoreApplication>

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kRoutingMethodId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ROUTING_METHOD);
constexpr uint32_t kVehicleRoutingId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::VEHICLE_ROUTING);
constexpr int32_t kNoShortDistance = cvnCRouteCalculationManager::kNoShortDistance;
constexpr uint32_t kMapMatchResultId = 0x02000007;

int32_t Microdegrees(double degrees)
{
    return static_cast<int32_t>(degrees < 0 ? std::ceil(degrees * 1e6 - 0.5) : std::floor(degrees * 1e6 + 0.5));
}

// Flat earth: the longitude difference scaled by the cosine of the mean latitude, 0.11112 m per
// microdegree.
int32_t FlatDistanceMetres(int32_t lat1, int32_t lon1, int32_t lat2, int32_t lon2)
{
    const double meanLatitude = (static_cast<double>(lat1) + lat2) / 2.0 * 1e-6 * M_PI / 180.0;
    const double dx = (static_cast<double>(lon2) - lon1) * std::cos(meanLatitude);
    const double dy = static_cast<double>(lat2) - lat1;
    return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy) * 0.11112);
}

// Route request flags: with the address search available, and without.
constexpr uint16_t kOptionsWithAddressSearch = 0x2C00;
constexpr uint16_t kOptionsWithoutAddressSearch = 0x0C00;

// The turn list's view of a calculated maneuver list: its maneuver table; holds the list.
class ManeuverTable final : public IRouteManeuverTable {
public:
    explicit ManeuverTable(const cvnCDataSmartPtr<cvnRCManeuverListData_t>& list)
        : m_list(list), m_entries(dynamic_cast<const RouteCalculation::ManeuverList*>(m_list.Get()))
    {
    }
    int Count() const override
    {
        return m_entries != nullptr ? static_cast<int>(m_entries->Table().GetCount()) : 0;
    }
    bool Read(int index, RouteManeuverRecord& record) const override
    {
        if (m_entries == nullptr || index < 0)
            return false;
        cvnRCManeuverRecord m;
        if (m_entries->Table().GetManeuver(m, static_cast<uint32_t>(index)) != 0)
            return false;
        const char16_t* text = m.GetText();
        record.name = text != nullptr ? QString::fromUtf16(text) : QString();
        record.distance = m.GetDistance();
        record.time = m.GetDuration();
        record.type = m.GetType();
        record.subType = m.GetSubtype();
        record.flag = m.GetFlag();
        return true;
    }

private:
    cvnCDataSmartPtr<cvnRCManeuverListData_t> m_list;
    const RouteCalculation::ManeuverList* m_entries;
};

QString Tr(const char* text) { return QCoreApplication::translate("cvnCRouteCalculationManager", text); }

const char* FailureText(int32_t reason, int32_t routeType)
{
    using namespace RouteCalculation;
    if (routeType == kPedestrian && !cvnRC_IsProfileAvailable(8))
        return "Pedestrian routing is not supported by this map.";
    if (routeType == kBike && !cvnRC_IsProfileAvailable(9))
        return "Bike routing is not supported by this map.";
    if (reason >= 6 && reason <= 9)
        return "Unable to build turn-by-turn route.";
    if (reason == 12)
        return "Map Is Locked!";
    if (routeType == kPedestrian) {
        if (reason == 10)
            return "Pedestrian routing from current start point cannot be generated using this map.";
        if (reason == 11)
            return "Pedestrian routing to destination cannot be generated using this map.";
        return "Pedestrian routing cannot be generated using this map using the current settings/conditions.";
    }
    if (routeType == kBike) {
        if (reason == 10)
            return "Bike routing from current start point cannot be generated using this map.";
        if (reason == 11)
            return "Bike routing to destination cannot be generated using this map.";
        return "Bike routing cannot be generated using this map using the current settings/conditions.";
    }
    if (reason == 10)
        return "Vehicle routing from current start point cannot be generated using this map.";
    if (reason == 11)
        return "Vehicle routing to destination cannot be generated using this map.";
    return "Vehicle routing cannot be generated using this map using the current settings/conditions.";
}

}  // namespace

// ---------------------------------------------------------------------------------------------

cvnATCHelper& cvnATCHelper::operator=(const cvnATCHelper& other)
{
    if (&other == this)
        return *this;
    std::scoped_lock both(m_lock, other.m_lock);
    m_entries = other.m_entries;
    return *this;
}

int cvnATCHelper::Add(const RouteCalculation::Request& request)
{
    if (request.kind != RouteCalculation::kCalculate || request.handle == 0) {
        bvErrorLog_Write("cvnATCHelper", __LINE__, "Route Pre-View Request error");
        return -1;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries.erase(request.handle);
    m_entries[request.handle].request = request;
    return 0;
}

cvnATCHelper::Triple* cvnATCHelper::Find(uint32_t handle, int32_t routeType, bool make)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto entry = m_entries.find(handle);
    if (entry == m_entries.end())
        return nullptr;
    const auto triple = entry->second.results.find(routeType);
    if (triple != entry->second.results.end())
        return &triple->second;
    return make ? &entry->second.results[routeType] : nullptr;
}

bool cvnATCHelper::Has(uint32_t handle) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_entries.count(handle) != 0;
}

std::vector<uint32_t> cvnATCHelper::Handles() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<uint32_t> handles;
    for (const auto& entry : m_entries)
        handles.push_back(entry.first);
    return handles;
}

void cvnATCHelper::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries.clear();
}

bool cvnATCHelper::IsEmpty() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_entries.empty();
}

// ---------------------------------------------------------------------------------------------

// The calculated routes of the current preview, best first, as the map view's preview draws
// them; read on the map's pass, set by the manager.
class cvnCRouteCalculationManager::PreviewAlternatives final : public IRoadRouteAlternatives {
public:
    uint32_t ChangeStamp() const override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_stamp;
    }
    std::vector<RoadRouteDataPtr> Alternatives() const override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_list;
    }
    void Set(std::vector<RoadRouteDataPtr> list)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (list.empty() && m_list.empty())
            return;
        m_list = std::move(list);
        ++m_stamp;
    }

private:
    mutable std::mutex m_lock;
    uint32_t m_stamp = 0;
    std::vector<RoadRouteDataPtr> m_list;
};

cvnCRouteCalculationManager::cvnCRouteCalculationManager(QObject* parent)
    : QObject(parent), m_alternatives(std::make_shared<PreviewAlternatives>())
{
}

cvnCRouteCalculationManager::~cvnCRouteCalculationManager()
{
    Reset();
    if (m_settings)
        m_settings->UnsubscribeAll();
    if (InstalledRoadRouteAlternatives() == m_alternatives)
        SetRoadRouteAlternatives(nullptr);
}

void cvnCRouteCalculationManager::InstallPreviewAlternatives() { SetRoadRouteAlternatives(m_alternatives); }

void cvnCRouteCalculationManager::UpdateAlternatives()
{
    std::vector<RoadRouteDataPtr> list;
    if (m_handle != 0) {
        for (const int32_t type : m_preferences) {
            const cvnATCHelper::Triple* triple = type != 0 ? m_requests.Find(m_handle, type) : nullptr;
            if (triple != nullptr && !triple->route.IsEmpty())
                list.push_back(triple->route);
        }
    }
    m_alternatives->Set(std::move(list));
}

int cvnCRouteCalculationManager::Init()
{
    m_shortDistance = kNoShortDistance;
    m_restoring = false;
    connect(this, &cvnCRouteCalculationManager::VehicleRoutingChanged, this,
            &cvnCRouteCalculationManager::OnVehicleRoutingChanged, Qt::UniqueConnection);
    connect(this, &cvnCRouteCalculationManager::RoutingMethodChanged, this,
            &cvnCRouteCalculationManager::OnRoutingMethodChanged, Qt::UniqueConnection);
    connect(this, qOverload<>(&cvnCRouteCalculationManager::sigActiveTripCompleted), this,
            &cvnCRouteCalculationManager::OnActiveTripCompleted, Qt::UniqueConnection);
    connect(this, &cvnCRouteCalculationManager::sigShortDistance, this, &cvnCRouteCalculationManager::OnShortDistance,
            Qt::UniqueConnection);
    // Positioning publishes its map-match result only once it is active.
    cvnCManager::ActivateData(kMapMatchResultId);
    if (!m_settings) {
        m_settings = std::make_unique<CvnDataConsumer>(MakeSettingItems({kVehicleRoutingId, kRoutingMethodId}));
        // Queued: the store publishes from its worker.
        connect(m_settings.get(), &CvnDataConsumer::DataArrived, this, &cvnCRouteCalculationManager::OnSettingArrived,
                Qt::QueuedConnection);
    }
    m_settings->SubscribeAll();
    InstallPreviewAlternatives();
    // No component answers the route result items.
    return -1;
}

void cvnCRouteCalculationManager::OnSettingArrived(int dataId, int index)
{
    cvnCSettingValue value;
    if (!m_settings || !ReadSettingItem(m_settings->FindData(static_cast<uint32_t>(dataId), index), value) ||
        value.GetKind() != cvnCSettingValue::kInt)
        return;
    if (static_cast<uint32_t>(dataId) == kRoutingMethodId)
        emit RoutingMethodChanged(value.GetInt());
    else if (static_cast<uint32_t>(dataId) == kVehicleRoutingId)
        emit VehicleRoutingChanged(value.GetInt());
}

bool cvnCRouteCalculationManager::HasRoutingData()
{
    RouteCalculation::IRoutingService* service = RouteCalculation::InstalledRoutingService();
    return service != nullptr && service->HasRoutingData();
}

void cvnCRouteCalculationManager::WriteRoutingMethod(int method)
{
    if (cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance())
        settings->SetValue(kRoutingMethodId, cvnCSettingValue(static_cast<int32_t>(method)));
}

void cvnCRouteCalculationManager::SetTripFlags(uint32_t flags)
{
    m_tripFlags = flags;
    emit ActiveTripStatus(static_cast<int>(flags));
}

void cvnCRouteCalculationManager::ReportNoRoutingData()
{
    emit RouteCalculationFailed(Tr("Routing Failed"), Tr("This map doesn't support routing"), 50000, 0, 0, false);
    WriteRoutingMethod(0);
    OnRoutingMethodChanged(0);
}

void cvnCRouteCalculationManager::ReportFailure(int32_t reason, int32_t routeType)
{
    emit RouteCalculationFailed(Tr("Routing Failed"), Tr(FailureText(reason, routeType)), 50000, 0, 0, false);
    SetTripFlags(0);
    // The settings notice switches to off-road.
    WriteRoutingMethod(0);
}

void cvnCRouteCalculationManager::CancelOutstanding()
{
    RouteCalculation::IRoutingService* service = RouteCalculation::InstalledRoutingService();
    if (service == nullptr)
        return;
    for (const uint32_t handle : m_requests.Handles())
        service->Cancel(handle);
}

void cvnCRouteCalculationManager::WithdrawPreview()
{
    CancelOutstanding();
    m_requests.Clear();
    UpdateAlternatives();
    emit PreviewRouteCalculated(false);
    m_previewStatus = 0;
    m_failures = 0;
}

void cvnCRouteCalculationManager::ClearActiveData()
{
    m_guidanceState = 0;
    const bool shown = !m_activeRoute.IsEmpty() || !m_activePaths.IsEmpty() || !m_activeManeuvers.IsEmpty();
    m_activeManeuvers.Reset();
    m_activeTable.reset();
    m_activePaths.Reset();
    m_activeRoute.Reset();
    if (shown)
        PublishActiveRoadRoute({}, {}, {});
    if (cvnRouteGuidanceComponent* guidance = cvnRouteGuidanceComponent::Registered())
        guidance->SetRoute({}, {}, 0.0, nullptr);
}

int cvnCRouteCalculationManager::CalculatePreview(const RouteManager::IRoutePtrConst& route)
{
    if (!route.isNull() && route == m_preview && route == m_activeTrip &&
        route->GetCurrentPointIndex() == m_calculatedIndex)
        return kNothingToDo;
    WithdrawPreview();
    m_preview = route;
    if (route.isNull())
        return kNoRoute;
    if (m_routingMethod == 0)
        return kNoOnRoadRouting;
    if (!HasRoutingData()) {
        ReportNoRoutingData();
        return kNoOnRoadRouting;
    }

    RouteCalculation::Request request;
    request.kind = RouteCalculation::kCalculate;
    request.option = AddressSearchLink::IsAddressSearchAvailable() ? kOptionsWithAddressSearch
                                                                    : kOptionsWithoutAddressSearch;
    request.routeType = m_preferences[0];
    m_requestedIndex = route->GetRouteType() == RouteManager::kSavedRoute ? std::max(0, route->GetCurrentPointIndex()) : 0;
    PointInfo destination;
    if (!route->GetPoint(m_requestedIndex, destination))
        return kNotSent;
    request.destinationLatitude = destination.latitude;
    request.destinationLongitude = destination.longitude;
    request.destinationName = destination.name;
    const RouteManager::RoutePosition here = RouteObjects::CurrentPosition();
    request.startLatitude = Microdegrees(here.latitude);
    request.startLongitude = Microdegrees(here.longitude);
    RouteCalculation::IRoutingService* service = RouteCalculation::InstalledRoutingService();
    m_handle = service != nullptr ? service->NewHandle() : 0;
    return SendRequest(request);
}

int cvnCRouteCalculationManager::SendRequest(const RouteCalculation::Request& request)
{
    WithdrawPreview();
    if (request.kind != RouteCalculation::kCalculate)
        return kNotSent;
    if (!m_current)
        m_current = std::make_unique<RouteCalculation::Request>();
    *m_current = request;
    m_current->handle = m_handle;
    if (m_requests.Add(*m_current) != 0)
        return kNotSent;
    RouteCalculation::IRoutingService* service = RouteCalculation::InstalledRoutingService();
    if (service == nullptr)
        return kNotSent;
    QPointer<cvnCRouteCalculationManager> self(this);
    return service->Send(*m_current, this, [self](const RouteCalculation::Outcome& outcome) {
        if (self)
            self->Deliver(outcome);
    });
}

void cvnCRouteCalculationManager::Reset()
{
    CancelOutstanding();
    if (RouteCalculation::IRoutingService* service = RouteCalculation::InstalledRoutingService())
        service->SetActiveTrip(0);
    m_activeHandle = 0;
    m_current.reset();
    ClearActiveData();
    m_requests.Clear();
    m_handle = 0;
    UpdateAlternatives();
    emit PreviewRouteCalculated(false);
    m_previewStatus = 0;
    m_failures = 0;
    m_preview.reset();
}

void cvnCRouteCalculationManager::CleanPreview()
{
    WithdrawPreview();
    m_preview.reset();
}

void cvnCRouteCalculationManager::OnPreviewRoute(RouteManager::IRoutePtrConst route)
{
    CalculatePreview(route);
    m_previewStatus = 1;
    emit PreviewRouteStatus(1);
}

int cvnCRouteCalculationManager::OnRunActiveTrip(RouteManager::IRoutePtrConst route)
{
    if (route.isNull())
        return kEmptyRoute;
    m_activeTrip = route;
    if (m_routingMethod == 0)
        return kNoOnRoadRouting;
    if (!HasRoutingData()) {
        SetTripFlags(0);
        ReportNoRoutingData();
        return kNoOnRoadRouting;
    }
    SetTripFlags(1);
    if (CalculatePreview(route) == kSent)
        m_calculatedIndex = m_requestedIndex;
    if (m_connectedRoute != route.data()) {
        if (route->ConnectCurrentPointModified(this, SLOT(OnPTPPointIndexModified())))
            m_connectedRoute = route.data();
    }
    if (m_restoring) {
        m_restoring = false;
    } else if (m_current) {
        m_shortDistance = FlatDistanceMetres(m_current->startLatitude, m_current->startLongitude,
                                             Microdegrees(m_current->destinationLatitude),
                                             Microdegrees(m_current->destinationLongitude));
    }
    // Guidance along the calculated route (kind 3) has no engine: the route objects guide.
    if (!m_current)
        return kSent;
    RouteCalculation::IRoutingService* service = RouteCalculation::InstalledRoutingService();
    // Already the trip's calculation (nothing new was asked): clearing the list first would end
    // it; the service hands its result over again instead.
    if (m_activeHandle != 0 && m_activeHandle == m_current->handle) {
        if (service != nullptr)
            service->SetActiveTrip(m_activeHandle);
        return kSent;
    }
    if (service != nullptr)
        service->SetActiveTrip(0);
    ClearActiveData();
    m_requests.Clear();
    UpdateAlternatives();
    emit PreviewRouteCalculated(false);
    m_previewStatus = 0;
    m_activeHandle = m_current->handle;
    if (service != nullptr && m_activeHandle != 0)
        service->SetActiveTrip(m_activeHandle);
    return kSent;
}

void cvnCRouteCalculationManager::OnStopActiveTrip()
{
    Reset();
    m_activeTrip.reset();
    SetTripFlags(0);
}

void cvnCRouteCalculationManager::OnPTPPointIndexModified()
{
    // The active trip is the route manager's active route.
    if (!m_activeTrip.isNull())
        OnRunActiveTrip(m_activeTrip);
}

void cvnCRouteCalculationManager::ApplyPreferences()
{
    if (m_routingMethod == 1) {
        m_preferences = {RouteCalculation::kPedestrian, 0, 0, 0};
        return;
    }
    if (m_routingMethod == 2) {
        m_preferences = {RouteCalculation::kBike, 0, 0, 0};
        return;
    }
    switch (m_vehicleRouting) {
    case 1:
        m_preferences = {32, 16, 128, 64};
        break;
    case 2:
        m_preferences = {128, 16, 32, 64};
        break;
    case 3:
        m_preferences = {64, 16, 32, 128};
        break;
    default:
        m_preferences = {16, 32, 128, 64};
        break;
    }
}

void cvnCRouteCalculationManager::OnRoutingMethodChanged(int method)
{
    if (method == m_routingMethod)
        return;
    const RouteManager::IRoutePtrConst preview = m_preview;
    Reset();
    m_routingMethod = method;
    m_previewStatus = 0;
    m_tripFlags = 0;
    m_preview = preview;
    if (method != 0) {
        const int routing = m_vehicleRouting;
        m_vehicleRouting = 6;
        OnVehicleRoutingChanged(routing);
    }
}

void cvnCRouteCalculationManager::OnVehicleRoutingChanged(int routing)
{
    if (routing == m_vehicleRouting)
        return;
    m_vehicleRouting = routing;
    ApplyPreferences();
    const RouteManager::IRoutePtrConst preview = m_preview;
    if (m_routingMethod != 0) {
        Reset();
        m_restoring = true;
        OnRunActiveTrip(m_activeTrip);
        CalculatePreview(preview);
        if (!preview.isNull())
            m_previewStatus = 1;
    } else {
        m_preview = preview;
    }
    emit PreviewRouteStatus(static_cast<int>(m_previewStatus));
    emit ActiveTripStatus(static_cast<int>(m_tripFlags));
}

void cvnCRouteCalculationManager::SwitchToOffRoad()
{
    SetTripFlags(0);
    WriteRoutingMethod(0);
    OnRoutingMethodChanged(0);
}

cvnCDataSmartPtr<cvnRCManeuverListData_t> cvnCRouteCalculationManager::GetActiveManeuverList() const
{
    return m_activeManeuvers;
}

const cvnATCHelper::Triple* cvnCRouteCalculationManager::FindRequestData(uint32_t handle, int32_t routeType)
{
    if (handle == 0 && routeType == 0) {
        handle = m_handle;
        routeType = m_preferences[0];
    }
    return m_requests.Find(handle, routeType);
}

// ---------------------------------------------------------------------------------------------
// Results.

void cvnCRouteCalculationManager::Deliver(const RouteCalculation::Outcome& outcome)
{
    if (outcome.kind == RouteCalculation::Outcome::kActiveTrip)
        DeliverActiveTrip(outcome);
    else
        DeliverPreview(outcome);
}

void cvnCRouteCalculationManager::DeliverPreview(const RouteCalculation::Outcome& outcome)
{
    const uint32_t handle = outcome.handle;
    const int32_t status = outcome.status;
    if (handle == 0 || !m_requests.Has(handle))
        return;   // a late result of a withdrawn request
    const bool usable = status != 0 && status != 3;
    if (usable) {
        // Partial result, then the path lists.
        m_requests.Find(handle, outcome.routeType, true);
        m_previewStatus |= 4;
        emit PreviewRouteStatus(static_cast<int>(m_previewStatus));
        if (cvnATCHelper::Triple* triple = m_requests.Find(handle, outcome.routeType, true))
            triple->paths = outcome.paths;
        if (status == 2) {
            m_previewStatus |= 2;
            emit PreviewRouteStatus(static_cast<int>(m_previewStatus));
        }
        emit PreviewRouteCalculated(status == 2);
    }
    // The final result.
    cvnATCHelper::Triple* triple = m_requests.Find(handle, outcome.routeType, true);
    if (triple == nullptr)
        return;
    if (usable) {
        triple->route = outcome.route;
        triple->maneuvers = outcome.maneuvers;
        UpdateAlternatives();
    }
    if (status == 2) {
        m_previewStatus |= 8;
        emit PreviewRouteStatus(static_cast<int>(m_previewStatus));
    } else if (status == 0) {
        ++m_failures;
        ReportFailure(outcome.reason, outcome.routeType);
    } else if (status == 3) {
        ReportFailure(outcome.reason, outcome.routeType);
    }
}

void cvnCRouteCalculationManager::DeliverActiveTrip(const RouteCalculation::Outcome& outcome)
{
    if (outcome.handle == 0 || outcome.handle != m_activeHandle || m_activeTrip.isNull())
        return;
    const int32_t status = outcome.status;
    if (status == 0 || status == 3) {
        OnActiveFailure(4, 1, true, outcome.routeType, outcome.reason);
        return;
    }
    // The path lists.
    m_activePaths = outcome.paths;
    if (const auto* paths = dynamic_cast<const RouteCalculation::PathLists*>(m_activePaths.Get())) {
        m_destinationOnRoad =
            std::abs(Microdegrees(paths->RoadEndLatitude()) - Microdegrees(paths->DestinationLatitude())) < 5 &&
            std::abs(Microdegrees(paths->RoadEndLongitude()) - Microdegrees(paths->DestinationLongitude())) < 5;
        const int32_t reference = m_shortDistance;
        if (reference <= kShortDistanceMetres) {
            if (paths->Length() > 3.0 * reference)
                emit sigShortDistance(reference);
            m_shortDistance = kNoShortDistance;
        }
    }
    // The route result.
    m_activeRoute = outcome.route;
    if (status == 2) {
        SetTripFlags(3);
        emit ActiveRouteCalculated(true);
    } else {
        emit ActiveRouteCalculated(false);
    }
    // The maneuver list: the turn list and the guidance read it from now on.
    m_activeManeuvers = outcome.maneuvers;
    m_activeTable.reset();
    if (!m_activeManeuvers.IsEmpty()) {
        m_activeTable = std::make_shared<ManeuverTable>(m_activeManeuvers);
        // Bit 16 only with a complete list: the map view pauses its redraws until then.
        SetTripFlags(status == 2 ? m_tripFlags | 4u | 16u : (m_tripFlags | 4u) & ~16u);
    }
    // No bus component carries the active route to the map: it is handed over in process.
    PublishActiveRoadRoute(m_activeRoute, m_activeManeuvers, m_activePaths);
    // Guidance along it: the current maneuver as the positions move, a new route when they
    // leave it.
    if (cvnRouteGuidanceComponent* guidance = cvnRouteGuidanceComponent::Registered()) {
        const auto* data = dynamic_cast<const RouteCalculation::RouteData*>(m_activeRoute.Get());
        QPointer<cvnCRouteCalculationManager> self(this);
        guidance->SetRoute(m_activePaths, m_activeManeuvers, data != nullptr ? data->TravelSeconds() : 0.0, [self] {
            QMetaObject::invokeMethod(
                self.data(), [self] {
                    if (self)
                        self->RecalculateActiveTrip();
                },
                Qt::QueuedConnection);
        });
    }
}

void cvnCRouteCalculationManager::RecalculateActiveTrip()
{
    if (m_activeTrip.isNull() || m_routingMethod == 0)
        return;
    // A new calculation from where the receiver is now, to the same point; no question about
    // short distances again.
    const RouteManager::IRoutePtrConst trip = m_activeTrip;
    m_calculatedIndex = -1;
    m_restoring = true;
    ++m_recalculations;
    OnRunActiveTrip(trip);
}

void cvnCRouteCalculationManager::OnGuidanceState(int32_t state)
{
    const uint32_t before = m_tripFlags;
    if (state == 1 || state == 3 || state == 4 || state == 5)
        m_tripFlags |= 4;
    else if (state == 0 || state == 2 || state == 6)
        m_tripFlags &= ~4u;
    if (m_tripFlags != before)
        emit ActiveTripStatus(static_cast<int>(m_tripFlags));
}

void cvnCRouteCalculationManager::OnTripState(int32_t state)
{
    m_guidanceState = state;
    if (state == 7)
        emit sigActiveTripCompleted();
}

void cvnCRouteCalculationManager::OnActiveFailure(int32_t kind, int32_t state, bool valid, int32_t routeType,
                                                  int32_t reason)
{
    if (kind != 4 || state != 1 || !valid)
        return;
    ReportFailure(reason, routeType);
}

// ---------------------------------------------------------------------------------------------
// Questions and completion.

void cvnCRouteCalculationManager::OnShortDistance(int)
{
    RouteManager::AskShortDistanceSwitch("cvnCRouteCalculationManager", this, SLOT(OnHandleShortDistance(int)));
}

void cvnCRouteCalculationManager::OnHandleShortDistance(int answer)
{
    if (answer == 4)
        SwitchToOffRoad();
}

void cvnCRouteCalculationManager::OnActiveTripCompleted()
{
    if (!m_activeTrip.isNull() && m_activeTrip->GetRouteType() == RouteManager::kSavedRoute &&
        m_calculatedIndex < m_activeTrip->GetPointCount() - 1) {
        // The next point follows through the route's point change.
        OnStopActiveTrip();
        return;
    }
    emit sigActiveTripCompleted(m_routingMethod, m_destinationOnRoad);
}
