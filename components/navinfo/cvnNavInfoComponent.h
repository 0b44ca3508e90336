// The navigation-information component (0x04000000): turns the detailed position feed into
// trip statistics and active-track points on a worker thread of its own, publishes the trip
// records, the barometer history and the state of the active-track store, and carries out
// the trip and active-track commands other parts of the program send to it.
//
// Deliveries and commands are never acted on in place: the callback and ProcessData copy the
// value into a command record of the worker's queue and wake it. While position buffering is
// on, live positions wait in the component's own buffer instead.
#pragma once

#include <atomic>
#include <cstdint>

#include "BarometerHistory.h"
#include "NavInfoTripData.h"
#include "cvnAltimeterData.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCLockedCommandQueue.h"
#include "cvnIntValue.h"

class cvnNavInfoThread;

class cvnNavInfoComponent : public cvnBCComponent {
public:
    // Published items.
    static constexpr uint32_t kCurrentTrip = 0x04000001;
    static constexpr uint32_t kCumulativeTrip = 0x04000002;
    static constexpr uint32_t kBarometerReading = 0x04000003;
    static constexpr uint32_t kBarometerHistory = 0x04000004;
    static constexpr uint32_t kStoreStatus = 0x04000005;
    static constexpr uint32_t kBufferedStoreStatus = 0x04000006;

    // Command items.
    static constexpr uint32_t kSetTripPaused = 0x04001000;
    static constexpr uint32_t kResetCurrentTrip = 0x04001001;
    static constexpr uint32_t kResetCumulativeTrip = 0x04001002;
    static constexpr uint32_t kRecorderStop = 0x04002000;
    static constexpr uint32_t kRecorderStart = 0x04002001;
    static constexpr uint32_t kRecorderRestart = 0x04002002;
    static constexpr uint32_t kRecorderParameters = 0x04002003;
    static constexpr uint32_t kRecorderHold = 0x04002004;
    static constexpr uint32_t kRecorderResume = 0x04002005;
    static constexpr uint32_t kRecorderFlush = 0x04002006;
    static constexpr uint32_t kRecordingState = 0x04002007;
    static constexpr uint32_t kStartBuffering = 0x04003001;

    // Subscribed items.
    static constexpr uint32_t kDetailedPosition = 0x02000004;
    static constexpr uint32_t kRetrievalStart = 0x1F000001;
    static constexpr uint32_t kRetrievedPosition = 0x1F000002;
    static constexpr uint32_t kRetrievalEnd = 0x1F000004;
    static constexpr uint32_t kCollectModeSetting = 0x1B000641;     // SM_SETTING_ACTTRK_COLLECT_MODE
    static constexpr uint32_t kMinValueSetting = 0x1B000642;        // SM_SETTING_ACTTRK_MIN_VALUE
    static constexpr uint32_t kStateSetting = 0x1B000643;           // SM_SETTING_ACTTRK_STATE
    static constexpr uint32_t kAltitudeSourceSetting = 0x1B000644;  // SM_SETTING_ALTITUDE_SOURCE
    static constexpr uint32_t kRefPressureSetting = 0x1B000645;     // SM_SETTING_REF_PRESSURE

    // Live positions held back while buffering, in nominal words.
    static constexpr uint32_t kBufferWords = 4096;

    cvnNavInfoComponent();
    ~cvnNavInfoComponent() override;

    int OnStart() override { return 0; }
    int OnStop() override { return 0; }
    int OnItemStart(uint32_t) override { return 0; }
    int OnItemStop(uint32_t) override { return 0; }
    // The item objects of 0x04000001 to 0x04000006; null for any other identifier.
    cvnData* GetDataObject(uint32_t dataId) override;
    // The commands of the table above; nothing happens before the worker exists.
    void ProcessData(cvnData* item) override;
    // Creates and starts the worker, then subscribes. 0; -1 when the worker cannot be
    // created or started, or no component answers for the active-track settings.
    int Init() override;
    int Terminate() override { return 0; }
    cvnDataCallback GetCallback(uint32_t dataId) override;
    void OnSuspended() override {}

    bool IsStarted() const { return m_started.load(); }
    static bool IsBuffering() { return s_buffering.load(); }

    // For the worker: set an item's value under its lock, then publish it.
    void PublishCurrentTrip(const NavInfoTripData& trip);
    void PublishCumulativeTrip(const NavInfoTripData& trip);
    void PublishBarometerHistory(const BarometerHistoryRecord& history);
    void PublishBarometerReading(double reading);
    // Into 0x04000006 while buffering, else 0x04000005.
    void PublishStoreStatus(int32_t status);

private:
    static int OnData(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);
    void OnPosition(cvnData* item);
    void OnRetrievalStart();
    void OnRetrievedPosition(cvnData* item);
    void OnRetrievalEnd();
    // Moves the buffered records, oldest first, into the worker's queue with their codes.
    void MoveBuffered();
    // Wakes the worker after a post, or logs the lost command.
    void Posted(int result);
    // Subscribes to dataId at the component answering for it: the bus result, 701 without one.
    int SubscribeAt(uint32_t dataId);

    template <class TRecord>
    void Store(cvnCDataItem<TRecord>& item, const TRecord& value)
    {
        if (item.Lock() != 0) {
            return;  // logged by the item; nothing new to publish
        }
        item.SetRecord(value);
        item.Unlock();
        Publish(item.GetDataID());
    }

    // Process-wide: the retrieval producer switches it for the one component there is.
    static std::atomic<bool> s_buffering;

    cvnNavInfoThread* m_worker = nullptr;
    cvnCDataItem<NavInfoTripData> m_currentTrip;
    cvnCDataItem<NavInfoTripData> m_cumulativeTrip;
    cvnCDataItem<cvnAltimeterData_t> m_barometerReading;
    cvnCDataItem<BarometerHistoryRecord> m_barometerHistory;
    cvnCDataItem<cvnIntValue_t> m_storeStatus;
    cvnCDataItem<cvnIntValue_t> m_bufferedStoreStatus;
    cvnCLockedCommandQueue m_buffer;
    std::atomic<bool> m_started{false};
};
