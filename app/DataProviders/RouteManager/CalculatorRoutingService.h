// The routing service over the route calculator, in process: one worker thread with a map
// handle of its own (a lent map serves its borrower's thread only) finds both endpoints with the
// endpoint search and calculates with the request's profile. A newer request cancels the running
// calculation unless it is the active trip's; a cancelled calculation's result is dropped. The
// map reload ends the worker, which gives its handle back; the next request starts it again.
#pragma once

#include "RoutingService.h"

#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class CMapListNode;
class CRouteProfileTable;
class cvnRCCancelHandle;

namespace RouteCalculation {

// Where the worker gets its map: obtained and released on the worker's thread.
class IRoutingMapSource {
public:
    virtual ~IRoutingMapSource() = default;
    // Null when no map can be had.
    virtual CMapListNode* Obtain() = 0;
    virtual void Release(CMapListNode* map) = 0;
    // Whether the open map set has a road network (interface thread).
    virtual bool HasRoutingData() = 0;
};

// The handle manager's maps (each thread its own handle) and the open map set's road network.
std::unique_ptr<IRoutingMapSource> MakeHandleManagerMapSource();

class CalculatorRoutingService final : public IRoutingService {
public:
    // Null profiles: the map engine's table, else one that outlives the service.
    explicit CalculatorRoutingService(std::unique_ptr<IRoutingMapSource> maps,
                                      const CRouteProfileTable* profiles = nullptr);
    ~CalculatorRoutingService() override;
    CalculatorRoutingService(const CalculatorRoutingService&) = delete;
    CalculatorRoutingService& operator=(const CalculatorRoutingService&) = delete;

    uint32_t NewHandle() override;
    bool HasRoutingData() override;
    int Send(const Request& request, QObject* context, Deliver deliver) override;
    void Cancel(uint32_t handle) override;
    void SetActiveTrip(uint32_t handle) override;

    // Before the maps close: ends the worker, which releases its map; waits for it. Until
    // MapsReloaded no worker starts (requests wait).
    void MapsReloading();
    void MapsReloaded();
    // Whether the worker thread runs (tests).
    bool WorkerRunning() const;

private:
    struct Job {
        Request request;
        QPointer<QObject> context;
        Deliver deliver;
    };
    struct Finished {
        bool valid = false;
        Job job;
        Outcome outcome;
    };
    class Worker;

    void Run();
    void StopWorker();
    // Under the lock.
    void StartWorker();
    static void Post(const Job& job, const Outcome& outcome);

    std::unique_ptr<IRoutingMapSource> m_maps;
    const CRouteProfileTable* m_profiles;
    std::atomic<uint32_t> m_nextHandle{0};

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_pending;
    bool m_stop = false;
    bool m_running = false;
    bool m_suspended = false;
    uint32_t m_runningHandle = 0;
    bool m_runningCancelled = false;
    cvnRCCancelHandle* m_cancel = nullptr;
    uint32_t m_activeHandle = 0;
    Finished m_last;
    std::thread m_thread;
};

}  // namespace RouteCalculation
