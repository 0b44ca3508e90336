// The NMEA output component (0x14000000): the positioning component's epochs and the
// point-to-point guidance become NMEA 0183 texts on ten sentence items, chosen by the
// SM_SETTING_NMEA_PROTOCOL setting (0 writes nothing). The application forwards the texts;
// this component never touches a port. One worker builds and publishes; the producers'
// callbacks only copy into the target items and wake it.
#pragma once

#include <atomic>
#include <cstdint>

#include "cvnAlarmsGuidance.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCEventGroupThread.h"
#include "cvnCSettingValue.h"
#include "cvnDataIDs.h"
#include "cvnDetailedPVTData.h"
#include "cvnIntValue.h"
#include "cvnLDPRecords.h"
#include "cvnNMEAFormatter.h"

// The texts of one sentence item: sentences one after another, zero bytes after the last.
// Byte form: length (2 bytes), then the 256 text bytes.
class cvnNMEASentence_t : public cvnSerialObject {
public:
    static constexpr int16_t kTextBytes = cvnNMEAFormatter::kTextBytes;

    int Serialize(cvnCSerialBuffer& buffer) const override { return cvnWriteFields(buffer, length, text); }
    // A length outside 0..256 is refused and changes nothing.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        int16_t count = 0;
        char bytes[kTextBytes] = {};
        if (cvnReadFields(buffer, count, bytes) != 0 || count < 0 || count > kTextBytes) {
            return -1;
        }
        length = count;
        std::memcpy(text, bytes, sizeof text);
        return 0;
    }

    char text[kTextBytes] = {};
    int16_t length = 0;
};

class cvnNMEAComponent;

class cvnNMEAThread : public cvnCEventGroupThread {
public:
    static constexpr int kGroup = 20;
    static constexpr int kEvents = 6;
    static constexpr uint32_t kStackBytes = 64 * 1024;
    explicit cvnNMEAThread(cvnNMEAComponent& owner);
    ~cvnNMEAThread() override;
    void Run() override;
    void OnResume() override {}
    int OnStart() override { return 0; }

private:
    cvnNMEAComponent& m_owner;
};

class cvnNMEAComponent : public cvnBCComponent {
public:
    static constexpr uint32_t kComponentId = 0x14000000;
    static constexpr uint32_t kGll = 0x14000001;
    static constexpr uint32_t kGgaRmc = 0x14000002;
    static constexpr uint32_t kRmb = 0x14000003;
    static constexpr uint32_t kGsa = 0x14000004;
    static constexpr uint32_t kGsv = 0x14000005;
    static constexpr uint32_t kBwc = 0x14000006;
    static constexpr uint32_t kApa = 0x14000007;
    static constexpr uint32_t kApb = 0x1400000A;
    static constexpr uint32_t kXte = 0x1400000B;
    static constexpr uint32_t kUnused = 0x1400000C;
    // Consumed items, and the worker event each one signals.
    static constexpr uint32_t kDetailedPvt = 0x02000004;
    static constexpr uint32_t kPvtSatellites = 0x02000006;
    static constexpr uint32_t kGuidance = CVN_ID_P2P_GUIDANCE;
    static constexpr uint32_t kGuidanceActive = 0x1C000025;
    static constexpr uint32_t kProtocolSetting = 0x1B000746;
    static constexpr int kEventDetailed = 0;
    static constexpr int kEventPosition = 1;
    static constexpr int kEventGuidance = 2;
    static constexpr int kEventGuidanceActive = 3;
    static constexpr int kEventProtocol = 4;
    static constexpr int kEventStop = 5;

    cvnNMEAComponent();
    ~cvnNMEAComponent() override;

    // Enters a new component in the manager's table: 0, or -1 (the component is deleted).
    static int RegisterInManager();

    // While nobody takes a sentence item the detailed record is not wanted either: the first
    // subscriber to any item takes it again, the last one to leave drops it.
    int OnStart() override;
    int OnStop() override;
    int OnItemStart(uint32_t) override { return 0; }
    int OnItemStop(uint32_t) override { return 0; }
    cvnData* GetDataObject(uint32_t dataId) override;
    cvnDataCallback GetCallback(uint32_t dataId) override;
    void ProcessData(cvnData*) override {}
    // Starts the worker and subscribes the five consumed items: 0; -1 when the worker cannot
    // start or Init ran before.
    int Init() override;

    // Worker side.
    void OnPositionData();
    void OnGuidanceData();
    void OnGuidanceActive();
    void OnProtocolSetting();
    int Protocol() const { return m_protocol.load(std::memory_order_acquire); }
    bool GuidanceActive() const { return m_guidanceActive.load(std::memory_order_acquire); }

private:
    static int OnData(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);
    cvnCDataItem<cvnNMEASentence_t>* Sentence(uint32_t dataId);
    // Builds one item's text fresh, stores it and publishes the item.
    template <class TBuild>
    void Write(uint32_t dataId, TBuild build);
    void BuildPosition(const cvnDetailedPVTData_t& fix, const cvnSatelliteInfo_t& satellites);
    void BuildNavigation(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& guidance);
    void Unsubscribe();

    cvnCDataItem<cvnDetailedPVTData_t> m_detailedIn{kDetailedPvt, true};
    cvnCDataItem<cvnPVTSatellitesData_t> m_positionIn{kPvtSatellites, true};
    cvnCDataItem<cvnOffRoadGuidanceData_t> m_guidanceIn{kGuidance, true};
    cvnCDataItem<cvnIntValue_t> m_guidanceActiveIn{kGuidanceActive, true};
    cvnCDataItem<cvnCSettingValue> m_protocolIn{kProtocolSetting, true};

    cvnCDataItem<cvnNMEASentence_t> m_sentences[10] = {
        {kGll, true}, {kGgaRmc, true}, {kRmb, true}, {kGsa, true}, {kGsv, true},
        {kBwc, true}, {kApa, true},    {kApb, true}, {kXte, true}, {kUnused, true},
    };

    // Worker state.
    std::atomic<int> m_protocol{0};
    std::atomic<bool> m_guidanceActive{false};
    cvnDetailedPVTData_t m_lastDetailed;
    cvnNMEAFormatter m_formatter;

    cvnNMEAThread* m_worker = nullptr;
    bool m_subscribed = false;
};
