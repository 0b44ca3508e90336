// The point-to-point utility as the guidance component drives it: straight-line guidance to
// a point or along a stored route's points. The application creates the process-wide utility
// and fills the slot; until then (and after shutdown) there is no interface.
#pragma once

#include <atomic>
#include <cstdint>

class cvnDetailedPVTData_t;
class cvnOffRoadGuidanceData_t;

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

class cvnCPointToPointUtility {
public:
    static IPointToPointProcess* GetProcessInterface() { return Slot().load(std::memory_order_acquire); }
    // Filled by the utility when it is created, emptied (null) when it goes.
    static void SetProcessInterface(IPointToPointProcess* process) { Slot().store(process, std::memory_order_release); }

private:
    static std::atomic<IPointToPointProcess*>& Slot()
    {
        static std::atomic<IPointToPointProcess*> slot{nullptr};
        return slot;
    }
};
