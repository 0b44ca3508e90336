// The worker of the navigation-information component: carries out the queued commands in
// order, feeds the trip computer and the active-track recorder, and publishes the component's
// items on its own thread.
#pragma once

#include <cstdint>

#include "NavInfoTripData.h"
#include "cvnCEventGroupThread.h"
#include "cvnCLockedCommandQueue.h"
#include "cvnTripComputer.h"

class cvnNavInfoComponent;
class cvnCSettingValue;
class cvnDetailedPVTData_t;
class cvnSerialObject;

class cvnNavInfoThread : public cvnCEventGroupThread {
public:
    // Worker command codes.
    static constexpr uint32_t kCmdTripAndRecorder = 1;
    static constexpr uint32_t kCmdRecorderOnly = 2;
    static constexpr uint32_t kCmdResetCurrent = 3;
    static constexpr uint32_t kCmdResetCumulative = 4;
    static constexpr uint32_t kCmdSetPaused = 5;
    static constexpr uint32_t kCmdRecorderStart = 6;
    static constexpr uint32_t kCmdRecorderStop = 7;
    static constexpr uint32_t kCmdRecorderRestart = 8;
    static constexpr uint32_t kCmdRecorderHold = 9;
    static constexpr uint32_t kCmdRecorderResume = 10;
    static constexpr uint32_t kCmdRecorderFlush = 11;
    static constexpr uint32_t kCmdRecordingState = 12;
    static constexpr uint32_t kCmdRecorderParameters = 13;
    static constexpr uint32_t kCmdCollectMode = 14;
    static constexpr uint32_t kCmdMinValue = 15;
    static constexpr uint32_t kCmdRecorderState = 16;
    static constexpr uint32_t kCmdAltitudeSource = 17;
    static constexpr uint32_t kCmdRefPressure = 18;
    static constexpr uint32_t kCmdStop = 19;

    static constexpr uint32_t kStackBytes = 65536;
    static constexpr int kEventGroup = 0;
    static constexpr int kEventCount = 1;
    static constexpr int kCommandEvent = 0;
    // Capacity of the command queue in nominal words.
    static constexpr uint32_t kQueueWords = 16384;

    explicit cvnNavInfoThread(cvnNavInfoComponent* component);
    // Stops the thread, then stops and deletes the trip computer (which writes its files).
    ~cvnNavInfoThread() override;

    void Run() override;
    void OnResume() override {}
    void OnSuspend() override {}
    // Creates and starts the trip computer, restores the barometer history. 0; -1 when the
    // trip computer cannot be created; the start's failure otherwise.
    int OnStart() override;

    cvnCLockedCommandQueue& Commands() { return m_commands; }
    bool IsReady() const { return m_ready; }

private:
    // Carries out every queued command; true once the stop command was among them.
    bool Drain();
    void Execute(uint32_t code, cvnSerialObject* payload);
    void TripUpdate(const cvnDetailedPVTData_t& position);
    void RecorderPosition(const cvnDetailedPVTData_t& position);
    // Publishes a change of the store status between 0 and 504; other results change nothing.
    void StatusRule(int status);
    void Setting(uint32_t code, const cvnCSettingValue& value);
    void PublishCurrent();
    void PublishCumulative();
    void RestoreBarometer();

    cvnNavInfoComponent* m_component;
    cvnCLockedCommandQueue m_commands;
    cvnTripComputer* m_trip = nullptr;
    bool m_ready = false;
    NavInfoTripData m_current;
    NavInfoTripData m_cumulative;
    int32_t m_collectMode = 1;
    int32_t m_thresholdSelector = 0;
    int32_t m_storeStatus = 0;
};
