// The point-to-point guidance component (0x1C000000): off-road guidance to a chosen point or
// along a stored route's points. Commands from the route objects and the detailed positions
// are queued for the worker (event group 28), which alone drives the point-to-point utility
// and publishes its results: the guidance record, the kind of guidance running and the
// current leg.
//
// Positions do not queue up behind a stalled utility: only the newest waits, so the queue
// always has room for the commands.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCEventGroupThread.h"
#include "cvnCLockedCommandQueue.h"
#include "cvnDataIDs.h"
#include "cvnDetailedPVTData.h"
#include "cvnIntValue.h"
#include "cvnOffRoadGuidanceData.h"
#include "cvnP2PData.h"

class cvnP2PComponent;

class cvnCP2PWorker : public cvnCEventGroupThread {
public:
    static constexpr uint32_t kStackBytes = 0x10000;
    static constexpr int kGroup = 28;
    static constexpr int kEvents = 1;
    static constexpr uint32_t kQueueWords = 512;

    explicit cvnCP2PWorker(cvnP2PComponent* owner);
    ~cvnCP2PWorker() override;

    void Run() override;
    void OnResume() override {}
    int OnStart() override { return 0; }

    cvnCLockedCommandQueue& Commands() { return m_commands; }

private:
    // Runs the queued commands; true when one of them was the quit command.
    bool Drain();

    cvnP2PComponent* m_owner;
    cvnCLockedCommandQueue m_commands;
};

class cvnP2PComponent : public cvnBCComponent {
public:
    static constexpr uint32_t kComponentId = 0x1C000000;
    // Published.
    static constexpr uint32_t kGuidance = CVN_ID_P2P_GUIDANCE;
    static constexpr uint32_t kState = 0x1C000025;
    static constexpr uint32_t kCurrentLeg = 0x1C000026;
    // Commands.
    static constexpr uint32_t kCmdPause = 0x1C000054;
    static constexpr uint32_t kCmdResume = 0x1C000055;
    static constexpr uint32_t kCmdStartGoTo = 0x1C000056;
    static constexpr uint32_t kCmdStartRoute = 0x1C000057;
    static constexpr uint32_t kCmdStop = 0x1C000058;
    static constexpr uint32_t kCmdSetLeg = 0x1C000059;
    static constexpr uint32_t kCmdNextLeg = 0x1C000063;
    static constexpr uint32_t kCmdPreviousLeg = 0x1C000064;
    // Consumed.
    static constexpr uint32_t kDetailedPvt = 0x02000004;
    static constexpr uint32_t kOffRoadThreshold = 0x1B000105;
    static constexpr uint32_t kApproachDistance = 0x1B000106;
    static constexpr uint32_t kArrivalAlarmDistance = 0x1B00052B;
    // Guidance states.
    static constexpr int32_t kStateNone = 0;
    static constexpr int32_t kStateGoTo = 1;
    static constexpr int32_t kStateRoute = 2;

    // Worker commands.
    enum Command : uint32_t {
        kPosition = 1,
        kThreshold = 2,
        kApproach = 3,
        kPause = 4,
        kResume = 5,
        kStop = 6,
        kStartGoTo = 7,
        kStartRoute = 8,
        kSetLeg = 9,
        kNextLeg = 10,
        kPreviousLeg = 11,
        kQuit = 12,
    };

    cvnP2PComponent();
    ~cvnP2PComponent() override;

    // A new component entered in the manager's table: 0, -1.
    static int RegisterInManager();

    int Init() override;
    void ProcessData(cvnData* item) override;
    cvnData* GetDataObject(uint32_t dataId) override;
    cvnDataCallback GetCallback(uint32_t dataId) override;
    static int OnData(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);

    // The first position the process hands to the utility is taken even when it is not marked
    // valid; the mark is the process's, not one component's. Rearming puts it back as at
    // program start, for programs that build one component after another.
    static void RearmFirstPosition();

private:
    friend class cvnCP2PWorker;

    // Caller's side.
    void Queue(uint32_t code, cvnData* item, bool urgent);
    void QueuePosition(cvnData* item);

    // Worker's side.
    void RunCommand(uint32_t code, const cvnSerialObject* payload);
    void Position();
    void Parameter(uint32_t code, const cvnSerialObject* payload);
    void Stop();
    void StartGoTo(const cvnP2PGoToParams_t& params);
    void StartRoute(const cvnP2PRouteParams_t& params);
    void Leg(uint32_t code, const cvnSerialObject* payload);
    int PublishGuidance();
    void PublishLeg();
    void Reset();
    void SubscribePositions();
    void WriteGuidance(const cvnOffRoadGuidanceData_t& record);
    void WriteLeg(int32_t leg);
    void WriteState(int32_t state);

    cvnCDataItem<cvnOffRoadGuidanceData_t> m_guidance{kGuidance, true};
    cvnCDataItem<cvnIntValue_t> m_state{kState, true};
    cvnCDataItem<cvnP2PLegData_t> m_leg{kCurrentLeg, true};

    // Guards m_worker for the callers, so that none posts to a worker being deleted.
    std::mutex m_workerLock;
    cvnCP2PWorker* m_worker = nullptr;
    std::atomic<bool> m_closing{false};

    // The newest position not yet taken by the worker; at most one command 1 is queued.
    std::mutex m_positionLock;
    cvnDetailedPVTData_t m_pendingPosition;
    bool m_positionQueued = false;

    // The worker's own.
    cvnOffRoadGuidanceData_t m_working;
    uint32_t m_parameters[4] = {0, 0, 0, 0};
    uint8_t m_paused = 0;
    uint8_t m_started = 0;
};
