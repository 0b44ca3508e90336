// The point-to-point utility as the guidance component drives it: straight-line guidance to
// a point or along a stored route's points. The application creates the process-wide utility
// (GetInstance fills the slot), hands it the store and terminates it at shutdown; until then
// (and after) there is no interface.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "cvnDetailedPVTData.h"
#include "cvnMicroDegPoint.h"
#include "cvnOffRoadGuidanceData.h"

class UgdsApi;
struct RoutePoint;

class IPointToPointProcess {
public:
    // 0; -1 when guidance is not active or the position is out of range.
    virtual int UpdatePosition(const cvnDetailedPVTData_t& position) = 0;
    virtual int StartGoTo(double originLatitude, double originLongitude, double destinationLatitude,
                          double destinationLongitude, int32_t targetKind) = 0;
    virtual int StartRouteGuidance(double latitude, double longitude, uint16_t routeId, int32_t firstLeg) = 0;
    virtual int Stop() = 0;
    // Off-road threshold, unused, approach distance, unused.
    virtual int SetParameters(const uint32_t* words) = 0;
    // compute 0: a copy, 2. Otherwise 0 computed and copied, 2 copied (nothing new), -1 none.
    virtual int GetGuidanceData(cvnOffRoadGuidanceData_t& out, int compute) = 0;
    virtual int IsActive() = 0;
    virtual int SetCurrentLeg(int32_t leg, int32_t extraDistance) = 0;
    virtual int NextLeg() = 0;
    virtual int PreviousLeg() = 0;

protected:
    virtual ~IPointToPointProcess() = default;
};

class IPointToPointInitTerm {
public:
    // Keeps the store through which route points are read.
    virtual void Initialize(UgdsApi* store) = 0;
    // Destroys the process-wide utility, whatever object it is called on.
    virtual void Terminate() = 0;

protected:
    virtual ~IPointToPointInitTerm() = default;
};

// Off-road guidance from each accepted fix: to one point (go-to) or leg by leg along a stored
// route. All guidance calls come from the guidance component's worker thread, one at a time:
// the utility takes no lock for them. Route points are read one at a time from the store.
class cvnCPointToPointUtility : public IPointToPointInitTerm, public IPointToPointProcess {
public:
    // Where route points come from: the store's reads unless another reader is put in (a test's
    // reader that fails chosen reads, as a damaged store would).
    class IPointReader {
    public:
        virtual ~IPointReader() = default;
        // As the store's RTE_ReadRoutePoints: the count read, 0 on failure; the route's point
        // count for a null buffer.
        virtual int ReadRoutePoints(uint16_t routeId, int32_t first, int32_t count, RoutePoint* buffer) = 0;
    };

    static constexpr uint32_t kCandidateCapacity = 100;
    static constexpr uint16_t kReservedRoute = 24;

    // The process-wide utility, created on the first call (null when memory runs out).
    static cvnCPointToPointUtility* GetInstance();
    // The process-wide utility when it exists; never creates it.
    static cvnCPointToPointUtility* ExistingInstance();
    // The interface of the slot; never creates the utility.
    static IPointToPointProcess* GetProcessInterface() { return Slot().load(std::memory_order_acquire); }
    // Tests put a scripted utility into the slot; the real one fills and empties it itself.
    static void SetProcessInterface(IPointToPointProcess* process) { Slot().store(process, std::memory_order_release); }

    void Initialize(UgdsApi* store) override;
    // Null: the store's reads again.
    void SetPointReader(IPointReader* reader) { m_reader = reader; }
    void Terminate() override;

    int UpdatePosition(const cvnDetailedPVTData_t& position) override;
    int StartGoTo(double originLatitude, double originLongitude, double destinationLatitude,
                  double destinationLongitude, int32_t targetKind) override;
    int StartRouteGuidance(double latitude, double longitude, uint16_t routeId, int32_t firstLeg) override;
    int Stop() override;
    int SetParameters(const uint32_t* words) override;
    int GetGuidanceData(cvnOffRoadGuidanceData_t& out, int compute) override;
    int IsActive() override { return m_active; }
    int SetCurrentLeg(int32_t leg, int32_t extraDistance) override;
    int NextLeg() override;
    int PreviousLeg() override;

    UgdsApi* Store() const { return m_store; }
    // Inspection for tests: the candidates the last off-course step collected.
    uint32_t ForwardCount() const { return m_forwardCount; }
    uint32_t BackwardCount() const { return m_backwardCount; }

    ~cvnCPointToPointUtility() override;

private:
    struct Candidate {
        int32_t index;
        int32_t distance;  // metres when collected
    };
    struct Corridor {
        double originLongitude = 0.0;
        double originLatitude = 0.0;
        double legLength = 0.0;
        double unitNormalX = 0.0;
        double unitNormalY = 0.0;
        double halfWidthAtNext = 0.0;
        double halfWidthAtOrigin = 0.0;
        double flare = 0.0;
        double nextLegSlope = 0.0;
        double approachRadius = -1.0;  // metres
    };

    cvnCPointToPointUtility() = default;
    static std::atomic<IPointToPointProcess*>& Slot()
    {
        static std::atomic<IPointToPointProcess*> slot{nullptr};
        return slot;
    }

    void Reset();
    // degrees, when given, gets the point's longitude and latitude as stored.
    bool ReadPoint(uint32_t index, cvnMicroDegPoint& point, uint16_t* type = nullptr,
                   double* degrees = nullptr) const;
    cvnMicroDegPoint StartPoint() const;
    cvnMicroDegPoint PositionPoint() const;
    void SetPrevious();
    int32_t RouteLength(uint32_t from, uint32_t to) const;
    int32_t NearestPoint(uint32_t from, uint32_t to, const cvnMicroDegPoint& at) const;
    bool BuildCorridor();
    uint32_t Classify(double longitude, double latitude) const;
    void CollectCandidates(const cvnMicroDegPoint& at);
    int32_t Relocate(const cvnMicroDegPoint& at) const;
    int Step();

    int ReadPoints(int32_t first, int32_t count, RoutePoint* buffer) const;

    UgdsApi* m_store = nullptr;
    IPointReader* m_reader = nullptr;
    uint16_t m_routeId = 0;
    cvnOffRoadGuidanceData_t m_data;
    uint32_t m_parameters[4] = {};
    cvnDetailedPVTData_t m_position;
    uint32_t m_nextIndex = 0;
    uint32_t m_lastIndex = 0;
    uint32_t m_startTick = 0;
    cvnMicroDegPoint m_destination{0, 0};
    cvnMicroDegPoint m_next{0, 0};
    cvnMicroDegPoint m_previous{0, 0};
    cvnMicroDegPoint m_afterNext{0, 0};
    int32_t m_refAfterNext = 0;
    uint8_t m_active = 0;
    uint8_t m_dataCurrent = 0;
    uint8_t m_advancePending = 0;
    uint8_t m_targetPrepared = 0;
    uint8_t m_arrivedAtNext = 0;
    uint8_t m_destinationLatched = 0;
    uint8_t m_autoLegSwitch = 1;
    uint8_t m_singlePoint = 0;
    uint8_t m_nearestPending = 0;
    int32_t m_offCourseCount = 0;
    int32_t m_refNext = 0;
    int32_t m_remainingAfterNext = 0;
    Corridor m_corridor;
    uint8_t m_corridorValid = 0;
    uint8_t m_reservedRoute = 0;
    uint32_t m_candidateCapacity = kCandidateCapacity;
    uint32_t m_forwardCount = 0;
    std::unique_ptr<Candidate[]> m_forwardList;
    uint32_t m_backwardCount = 0;
    std::unique_ptr<Candidate[]> m_backwardList;
};
