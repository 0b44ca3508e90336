// The route manager's calculation front: turns the preview route and the active route into
// requests of the on-road routing service, follows the routing method settings, keeps the
// results that come back, derives the active-trip flags and the preview status the screens
// show, reports routing failures and offers off-road routing when the destination is close.
//
// It lives in the interface thread. The settings notices and the service's results reach it
// queued. Routing method 0 keeps it idle.
#pragma once

#include "IRoute.h"
#include "RoutingService.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CvnDataConsumer;
class IRouteManeuverTable;

// The preview requests with their result slots, by handle; one lock guards the table.
class cvnATCHelper {
public:
    struct Triple {
        cvnCDataSmartPtr<cvnRCPathListsData_t> paths;
        cvnCDataSmartPtr<cvnRCManeuverListData_t> maneuvers;
        cvnCDataSmartPtr<cvnRCRouteData_t> route;
    };
    struct Entry {
        RouteCalculation::Request request;
        std::map<int32_t, Triple> results;
    };

    cvnATCHelper() = default;
    cvnATCHelper(const cvnATCHelper& other) { *this = other; }
    cvnATCHelper& operator=(const cvnATCHelper& other);

    // -1 (logged "Route Pre-View Request error") for a request not of kind 2 or without handle;
    // an entry of the same handle goes first.
    int Add(const RouteCalculation::Request& request);
    // Null when the handle is not outstanding; the triple is made on first use.
    Triple* Find(uint32_t handle, int32_t routeType, bool make = false);
    bool Has(uint32_t handle) const;
    std::vector<uint32_t> Handles() const;
    void Clear();
    bool IsEmpty() const;

private:
    mutable std::mutex m_lock;
    std::map<uint32_t, Entry> m_entries;
};

class cvnCRouteCalculationManager : public QObject {
    Q_OBJECT

public:
    static constexpr int32_t kNoShortDistance = 40000000;
    static constexpr int kShortDistanceMetres = 300;
    // Codes of CalculatePreview and OnRunActiveTrip.
    static constexpr int kSent = 0;
    static constexpr int kNotSent = -1;
    static constexpr int kNoRoute = 1;
    static constexpr int kNothingToDo = 2;
    static constexpr int kEmptyRoute = 101;
    static constexpr int kNoOnRoadRouting = 107;

    explicit cvnCRouteCalculationManager(QObject* parent = nullptr);
    ~cvnCRouteCalculationManager() override;

    // Own connections, the settings subscriptions and the preview alternatives' source; -1 (no
    // bus component for results).
    int Init();
    // Makes the calculated preview routes the map view's road route alternatives.
    void InstallPreviewAlternatives();
    int CalculatePreview(const RouteManager::IRoutePtrConst& route);
    void SwitchToOffRoad();
    void SetRestoring(bool restoring) { m_restoring = restoring; }
    // The active route's maneuvers (empty until calculated; replaced by each new trip's).
    cvnCDataSmartPtr<cvnRCManeuverListData_t> GetActiveManeuverList() const;
    // The same as the turn list reads it; null without a list.
    std::shared_ptr<const IRouteManeuverTable> ActiveManeuverTable() const { return m_activeTable; }
    // The active route's path lists (empty until calculated).
    cvnCDataSmartPtr<cvnRCPathListsData_t> ActivePathLists() const { return m_activePaths; }
    // Handle and type both 0: the current handle and the first preference. Null for none.
    const cvnATCHelper::Triple* FindRequestData(uint32_t handle, int32_t routeType);
    std::array<int32_t, 4> GetPreferenceList() const { return m_preferences; }

    // What the result items would carry (the service's deliveries land here).
    void Deliver(const RouteCalculation::Outcome& outcome);
    void OnGuidanceState(int32_t state);
    void OnTripState(int32_t state);
    void OnActiveFailure(int32_t kind, int32_t state, bool valid, int32_t routeType, int32_t reason);
    // The positions have left the active route: calculate it again from the current position.
    void RecalculateActiveTrip();
    int RecalculationCount() const { return m_recalculations; }

    RouteManager::IRoutePtrConst PreviewRoute() const { return m_preview; }
    const RouteManager::IRoutePtrConst& ActiveTrip() const { return m_activeTrip; }
    int PreviewStatus() const { return static_cast<int>(m_previewStatus); }
    int TripFlags() const { return static_cast<int>(m_tripFlags); }
    int RoutingMethod() const { return m_routingMethod; }
    int VehicleRouting() const { return m_vehicleRouting; }
    bool Restoring() const { return m_restoring; }
    bool DestinationOnRoad() const { return m_destinationOnRoad; }
    int32_t ShortDistanceReference() const { return m_shortDistance; }
    uint32_t RequestHandle() const { return m_handle; }
    uint32_t ActiveTripHandle() const { return m_activeHandle; }
    int CalculatedPointIndex() const { return m_calculatedIndex; }
    int FailureCount() const { return m_failures; }

signals:
    void RoutingMethodChanged(int method);
    void VehicleRoutingChanged(int routing);
    void ActiveRouteCalculated(bool calculated);
    void PreviewRouteCalculated(bool calculated);
    void PreviewRouteStatus(int status);
    void ActiveTripStatus(int flags);
    void RouteCalculationFailed(QString title, QString text, int timeoutMs, int a, int b, bool c);
    void sigActiveTripCompleted(int routingMethod, bool destinationOnRoad);
    void sigActiveTripCompleted();
    void sigShortDistance(int metres);

public slots:
    void OnActiveTripCompleted();
    void OnShortDistance(int metres);
    void OnHandleShortDistance(int answer);
    void OnPreviewRoute(RouteManager::IRoutePtrConst route);
    int OnRunActiveTrip(RouteManager::IRoutePtrConst route);
    void OnStopActiveTrip();
    void CleanPreview();
    void OnRoutingMethodChanged(int method);
    void OnVehicleRoutingChanged(int routing);
    void OnPTPPointIndexModified();

private slots:
    void OnSettingArrived(int dataId, int index);

private:
    void WithdrawPreview();
    int SendRequest(const RouteCalculation::Request& request);
    void CancelOutstanding();
    void Reset();
    void ApplyPreferences();
    void ReportFailure(int32_t reason, int32_t routeType);
    void ReportNoRoutingData();
    void ClearActiveData();
    void DeliverPreview(const RouteCalculation::Outcome& outcome);
    void DeliverActiveTrip(const RouteCalculation::Outcome& outcome);
    void SetTripFlags(uint32_t flags);
    void UpdateAlternatives();
    static void WriteRoutingMethod(int method);
    static bool HasRoutingData();

    std::array<int32_t, 4> m_preferences{16, 32, 128, 64};
    uint32_t m_handle = 0;
    std::unique_ptr<RouteCalculation::Request> m_current;
    cvnATCHelper m_requests;
    // Active route data, each slot under its own lock.
    int32_t m_guidanceState = 0;
    cvnCDataSmartPtr<cvnRCManeuverListData_t> m_activeManeuvers;
    cvnCDataSmartPtr<cvnRCPathListsData_t> m_activePaths;
    cvnCDataSmartPtr<cvnRCRouteData_t> m_activeRoute;
    std::shared_ptr<const IRouteManeuverTable> m_activeTable;
    class PreviewAlternatives;
    std::shared_ptr<PreviewAlternatives> m_alternatives;
    uint32_t m_activeHandle = 0;
    int m_vehicleRouting = 0;
    int16_t m_failures = 0;
    int m_recalculations = 0;
    RouteManager::IRoutePtrConst m_preview;
    RouteManager::IRoutePtrConst m_activeTrip;
    const RouteManager::IRoute* m_connectedRoute = nullptr;
    int m_routingMethod = 0;
    uint32_t m_tripFlags = 0;
    uint32_t m_previewStatus = 0;
    bool m_destinationOnRoad = false;
    int32_t m_shortDistance = kNoShortDistance;
    bool m_restoring = false;
    int m_calculatedIndex = -1;
    int m_requestedIndex = 0;
    std::unique_ptr<CvnDataConsumer> m_settings;
};
