// The location data processing component: the positioning items on the data bus, the
// working records of an epoch, the worker thread and the operations the receiver link
// implements. cvnCLDP_COM is the component for a receiver on a serial port.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnDetailedPVTData.h"
#include "cvnGPSTime.h"
#include "cvnCDataSmartPtr.h"
#include "cvnLDPFilters.h"
#include "cvnLDPGuidance.h"
#include "cvnLDPParts.h"
#include "cvnLDPRecords.h"
#include "cvnManeuverText.h"
#include "cvnMapMatchingSimulator.h"
#include "cvnMMParams.h"
#include "cvnMMResult.h"
#include "cvnPVTData.h"
#include "cvnPositionPropagation.h"
#include "cvnPositionData.h"
#include "cvnRecorder.h"
#include "cvnSatelliteInfo.h"

class cvnCIniFile;
class cvnLDPWorker;

class cvnBCLDP : public cvnBCComponent {
public:
    static constexpr uint32_t kGpsTime = 0x02000001;
    static constexpr uint32_t kPosition = 0x02000002;
    static constexpr uint32_t kPvt = 0x02000003;
    static constexpr uint32_t kDetailedPvt = 0x02000004;
    static constexpr uint32_t kSatellites = 0x02000005;
    static constexpr uint32_t kPvtSatellites = 0x02000006;
    static constexpr uint32_t kMMResult = 0x02000007;
    static constexpr uint32_t kReceiverInfo = 0x02000008;
    static constexpr uint32_t kStatus = 0x0200000A;
    static constexpr uint32_t kMMResult2 = 0x0200000B;
    static constexpr uint32_t kManeuvers = 0x0200000C;
    static constexpr uint32_t kManeuverText = 0x0200000D;
    static constexpr uint32_t kOnFlaggedRoad = 0x0200000E;
    static constexpr uint32_t kUpcomingSegments = 0x0200000F;
    static constexpr uint32_t kSpeedLimit = 0x02000010;
    static constexpr uint32_t kExtSimState = 0x02000011;
    static constexpr uint32_t kReceiverActivity = 0x02000014;
    static constexpr uint32_t kActiveRouteList = 0x03000015;
    static constexpr uint32_t kManeuverConfig = 0x02007001;
    static constexpr uint32_t kSpeedLimitSettings = 0x0D000034;
    // The last known position in the saved settings (SM_SETTING_LDP_*).
    static constexpr uint32_t kLongitudeSetting = 0x1B00020D;
    static constexpr uint32_t kLatitudeSetting = 0x1B00020E;
    static constexpr uint32_t kAltitudeSetting = 0x1B00020F;
    static constexpr uint32_t kHeadingSetting = 0x1B000210;
    static constexpr uint32_t kGpsWeekSetting = 0x1B000211;
    static constexpr uint32_t kGpsSecondSetting = 0x1B000212;

    // Recorder states.
    static constexpr int kRecorderIdle = 0;
    static constexpr int kReplayPvt = 1;
    static constexpr int kReplayLog = 2;
    static constexpr int kReplayPvtLoop = 3;
    static constexpr int kReplayLogLoop = 4;
    static constexpr int kRecording = 5;

    // Worker events.
    static constexpr int kWorkerTakeRoute = 0;
    static constexpr int kWorkerDropRoute = 1;
    static constexpr int kWorkerStopPlayer = 2;
    static constexpr int kWorkerSentences = 3;
    static constexpr int kWorkerTimer = 4;
    static constexpr int kWorkerStartTimer = 5;
    static constexpr int kWorkerStopTimer = 6;
    static constexpr int kWorkerStop = 7;
    static constexpr int kWorkerSimulationParams = 8;
    static constexpr int kWorkerNothing = 9;
    static constexpr int kWorkerManeuvers = 10;
    static constexpr int kWorkerSpeedLimit = 11;

    // The last known position: restored at Init, then kept by every fix.
    struct LastKnown {
        double longitude = 0.0;
        double latitude = 0.0;
        double altitude = 0.0;
        int32_t longitudeMicro = 0;
        int32_t latitudeMicro = 0;
        float heading = 0.0f;
    };

    // The working records of the epoch whose sentences are arriving, and what came of it.
    struct Epoch {
        cvnPositionData_t position;
        cvnPVTData_t pvt;
        cvnDetailedPVTData_t detailed;
        bool rmc = false;
        bool gga = false;
        bool gsa = false;
        bool gsv = false;
        bool vtg = false;
        bool rmcValid = false;       // the epoch's RMC reported a valid fix
        bool altitudeStale = false;  // GGA gave no altitude: the last one stands in
        double ggaTime = -1.0;       // UTC hhmmss.sss of the epoch's GGA, -1 without one
        bool rawFix = false;         // the RMC's own, unsmoothed fix below was taken
        int32_t rawLatitude = 0;     // 1e-6 degrees
        int32_t rawLongitude = 0;
        int32_t rawCourse = 0;       // whole degrees
    };

    explicit cvnBCLDP(int navigationMode);
    ~cvnBCLDP() override;

    int OnStart() override { return 0; }
    int OnStop() override { return 0; }
    int OnItemStart(uint32_t dataId) override;
    int OnItemStop(uint32_t dataId) override;
    cvnData* GetDataObject(uint32_t dataId) override;
    cvnDataCallback GetCallback(uint32_t dataId) override;
    // The command items, on the sender's thread.
    void ProcessData(cvnData* item) override;
    int Init() override;
    virtual int Uninit();
    virtual int Shutdown();

    // The receiver link, in slot order.
    virtual void ProcessSentences() = 0;
    virtual void SetAidingData(const cvnPositionData_t& position, uint16_t week, double secondsOfWeek) = 0;
    virtual void SetNavigationMode(int mode) = 0;
    virtual void SetExternalEphemeris(int mode) = 0;
    virtual void RestartReceiver(int kind) = 0;
    virtual void SetStaticNavigation(int on) = 0;
    virtual void SetReceiverOption205(int on) = 0;
    virtual void SetReceiverOption207(int on) = 0;
    virtual void RelaxDopMask() = 0;
    virtual void TightenDopMask() = 0;
    virtual void ResetDopMask() = 0;
    // The controller's open and close operations (commands 0x02002002, 0x02002003).
    virtual void OpenLink() {}
    virtual void CloseLink() {}

    // Reader thread entry points.
    void SetReceiverInfo(const cvnLDPReceiverInfo_t& info);
    void SetReceiverActivity(uint8_t active);
    void UpdateStatus(bool publish);
    // At Init, while no position is known: the saved position becomes the last known one,
    // goes to the receiver as aiding data and is published as restored.
    void RestoreLastPosition();

    // Per-fix processing, on the worker under the LDP lock.
    Epoch& WorkingEpoch() { return m_epoch; }
    // The epoch pipeline: smoothing, publication, the unmatched result. True when complete.
    virtual bool OnEpochComplete();
    // UTC hhmmss.sss and ddmmyy into the time item.
    void SetGpsTime(double utcTime, int32_t date);
    // A time of day without a date (a second whose RMC was lost): the date of the last one,
    // a day on when the clock went past midnight since.
    void SetGpsTimeOfDay(double utcTime);
    // Publishes the item unless it went out in this epoch or nobody wants it; the PVT also
    // saves the last position.
    void PublishOnce(uint32_t dataId);
    // A position given by command: published as a restored epoch.
    void SetManualPosition(double longitude, double latitude, double altitude);
    // Writes the last position to the six saved settings.
    void SaveLastPosition();
    virtual bool AcceptNofixPosition() const { return false; }
    bool ReceiverInput() const { return m_receiverInput.load(std::memory_order_acquire); }
    cvnCDataItem<cvnSatelliteInfo_t>& SatellitesItem() { return m_satellites; }
    // The satellites-used count of the detailed record as last published.
    uint8_t PublishedSatellitesUsed();
    // Course and speed of the PVT as last published, for fields a sentence left empty.
    void PublishedMotion(float& course, float& speed);
    // Altitude of the position as last published, for a GGA without one.
    double PublishedAltitude();
    // Quality byte of a fix from its HDOP: 100 - 30 log10(HDOP), 101 for a good differential
    // fix, 255 unknown (no fix state or no HDOP).
    static uint8_t QualityFromHdop(double hdop, int32_t fixType, int fixState);
    // Whole degrees of a heading for the 16-bit record fields; values past their range are
    // first brought into 0..360.
    static int16_t WholeDegrees(double degrees);
    void SetMapMatchingMode(bool on) { m_mapMatching = on; }
    void SetSnapToRoad(bool on) { m_snapToRoad = on; }

    // Route, simulation and guidance outputs, on the worker under the LDP lock unless said.
    // PlayerRuns: the track and route player drives the position. SimulatorReady: route
    // simulation runs with a ready simulator.
    virtual bool PlayerRuns() const { return m_playerRuns.load(std::memory_order_acquire); }
    virtual bool SimulatorReady() const
    {
        return m_routeSimulation.load(std::memory_order_acquire) && m_simulator.Ready();
    }
    // Once a second while either drives the position: 0, or -1 when it failed.
    virtual int SimulationStep();
    // After each match and on worker event 10: the maneuver items from the generator.
    virtual void GenerateManeuvers();
    // After each match and on worker event 11: the speed-limit item of the matched road.
    void UpdateSpeedLimit();
    // The ACTIVE_ROUTELIST delivery, on the producer's thread.
    static int OnRouteListData(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* item);
    void TakeRouteList();
    void DropRoute();
    void ReleaseRouteLists();
    void ResetSimulator();
    // The caller set the player flag and kept the object and start index.
    void StartExternalSimulation(int32_t kind);
    // The player stops: receiver input back to its value from before, the player's stop.
    void StopPlayer();
    // The worker's map session for the simulator and the map queries; none without a handle.
    virtual IMapDbSession* WorkerSession();
    cvnMapMatchingSimulator& Simulator() { return m_simulator; }
    bool RouteSimulation() const { return m_routeSimulation.load(std::memory_order_acquire); }
    const cvnILDPRouteList* CurrentRouteList() const { return m_currentRoute.Get(); }
    const cvnILDPRouteList* PendingRouteList() const { return m_pendingRoute.Get(); }
    cvnIManeuverGenerator* ManeuverGenerator() const { return m_generator.get(); }
    cvnCDataItem<cvnMGConfig_t>& ManeuverConfig() { return m_mgConfig; }
    // The propagation flag of the travel mode: no propagation while set.
    bool PropagationHold() const { return m_propagationHold; }
    // The map matcher, made on first need from the worker's session; none before. Callers
    // hold the LDP lock around every matcher call.
    bool EnsureMatcher();
    cvnMMHandle Matcher() const { return m_matcher; }
    void ResetMatcher();
    // After the worker obtained a new session: the generator and the matcher are bound to it,
    // the matcher given the route again.
    void RebindSession();

    // Fills the per-mode table of the tuning block from the MM_* sections.
    void ReadMatchingSections(const cvnCIniFile& ini);

    // A parser in place of the NMEA parser (tests watch the sentences the worker hands on).
    void SetSentenceParser(cvnILDPSentenceParser* parser) { m_parser.store(parser, std::memory_order_release); }
    cvnILDPSentenceParser* SentenceParser() const { return m_parser.load(std::memory_order_acquire); }

    cvnOSCriticalSection_t* LdpLock() { return m_lockReady ? &m_ldpLock : nullptr; }
    cvnRecorder* Recorder() const { return m_recorder.get(); }
    std::atomic<int>& RecorderState() { return m_recorderState; }
    bool ReplayPaused() const { return m_paused.load(std::memory_order_acquire); }
    void SetReplayPaused(bool paused) { m_paused.store(paused, std::memory_order_release); }
    int NavigationMode() const { return m_navigationMode; }
    uint32_t WantedMask() const { return m_wanted.load(std::memory_order_acquire); }
    const cvnMMParams_t& MatcherParams() const { return m_mmParams; }
    cvnLDPWorker* Worker() const { return m_worker.load(std::memory_order_acquire); }
    cvnPositionPropagation* Propagation() const { return m_propagation.get(); }
    const LastKnown& LastKnownPosition() const { return m_lastKnown; }
    // The published items in the order Init declared them.
    const std::vector<uint32_t>& DeclaredItems() const { return m_declared; }

protected:
    bool EnsureRecorder();
    // The record's coordinates become the last known position, or, when it has none, the
    // last known position fills it and the epoch counts as restored.
    void ExchangeLastKnown(cvnPositionData_t& position, float* heading);
    void ExchangeLastKnown(cvnMMResult_t& result);
    void SmoothFix();
    void PublishEpoch();
    bool MatchFix();
    cvnMMPosition_t BuildMatchInput() const;
    void SnapToRoad();
    void DestroyMatcher();
public:
    // Under the LDP lock, before a worker event or a command: a propagation object whose
    // item was given up goes now, when no call of it can be under way.
    void ReleaseGivenUpPropagation();

protected:
    void FinishEpoch(bool withTime);
    void UpdatePropagation();
    void ClearEpoch();
    void ConfigureFilters();
    static uint32_t WantedBit(uint32_t dataId);

    int m_navigationMode;
    int m_engineMode = 1;
    std::atomic<bool> m_receiverInput{true};
    std::atomic<int> m_recorderState{kRecorderIdle};
    std::atomic<bool> m_paused{false};
    std::atomic<uint32_t> m_wanted{0};
    cvnMMParams_t m_mmParams{};
    float m_gpsDelay = 0.0f;
    float m_lastHeading = 0.0f;
    LastKnown m_lastKnown;
    std::vector<uint32_t> m_declared;

    // Per-fix state: the working records, the last accepted epoch, the filters.
    Epoch m_epoch;
    cvnPVTData_t m_previousPvt;
    cvnPositionData_t m_previousPosition;
    cvnMMResult_t m_match;
    uint32_t m_publishedOnce = 0;  // the items' wanted bits, once per epoch
    double m_lastUtcTime = -1.0;   // the last time and date given to SetGpsTime
    int32_t m_lastUtcDate = 0;
    bool m_matchDone = false;
    bool m_matcherMatched = false;   // the last MatchFix made a match
    bool m_restored = false;
    bool m_headingPrimed = false;
    bool m_mapMatching = true;
    bool m_snapToRoad = false;
    // Route handling, simulation and the player (Parts of route, simulation and guidance).
    cvnCDataSmartPtr<cvnILDPRouteList> m_pendingRoute;
    cvnCDataSmartPtr<cvnILDPRouteList> m_currentRoute;
    cvnMapMatchingSimulator m_simulator{1.0f, 1.0f};
    std::atomic<bool> m_routeSimulation{false};
    std::atomic<bool> m_playerRuns{false};
    bool m_inputBeforePlayer = true;
    int32_t m_playerObject = 0;
    int32_t m_playerStartIndex = 0;
    bool m_propagationHold = false;   // the propagation flag: 1 no propagation
    std::unique_ptr<cvnIManeuverGenerator> m_generator;
    int32_t m_lastManeuverState = 0;
    uint16_t m_textCapacity = 80;
    CRoadSegment m_lastLimitSegment;
    bool m_extSimChanged = false;
    // Commands.
    int32_t m_lastTravelMode = -1;
    bool m_staticNavigation = false;
    void SetTravelMode(int32_t mode);
    void StopRouteSimulationForReplay();
    cvnLDPWindowFilter m_speedWindow;
    cvnLDPAdaptiveExpFilter m_speedAdaptive;
    cvnLDPMeanFilter m_meanLongitude;
    cvnLDPMeanFilter m_meanLatitude;
    cvnLDPMeanFilter m_meanAltitude;
    cvnLDPExpFilter m_headingFilter;

    std::unique_ptr<cvnRecorder> m_recorder;
    std::unique_ptr<cvnPositionPropagation> m_propagation;
    cvnMMHandle m_matcher = nullptr;
    // Set by the stop of 0x02000007 on the bus's thread, which may not take the LDP lock.
    std::atomic<bool> m_propagationGivenUp{false};
    // Set from another thread than the worker that parses (tests plug theirs in while it runs).
    std::atomic<cvnILDPSentenceParser*> m_parser{nullptr};
    // Read by the reader and the bus's threads, set by Init and Shutdown.
    std::atomic<cvnLDPWorker*> m_worker{nullptr};
    cvnOSCriticalSection_t m_ldpLock{};
    bool m_lockReady = false;

    cvnCDataItem<cvnGPSTime_t> m_gpsTime{kGpsTime, true};
    cvnCDataItem<cvnPositionData_t> m_position{kPosition, true};
    cvnCDataItem<cvnPVTData_t> m_pvt{kPvt, true};
    cvnCDataItem<cvnDetailedPVTData_t> m_detailed{kDetailedPvt, true};
    cvnCDataItem<cvnSatelliteInfo_t> m_satellites{kSatellites, true};
    cvnCDataItem<cvnPVTSatellitesData_t> m_pvtSatellites{kPvtSatellites, true};
    cvnCDataItem<cvnMMResult_t> m_mmResult{kMMResult, true};
    cvnCDataItem<cvnLDPReceiverInfo_t> m_receiverInfo{kReceiverInfo, true};
    cvnCDataItem<cvnLDPStatus_t> m_status{kStatus, true};
    cvnCDataItem<cvnMMResult_t> m_mmResult2{kMMResult2, true};
    cvnCDataItem<cvnManeuverItem_t> m_maneuvers{kManeuvers, true};
    cvnCDataItem<cvnManeuverText_t> m_maneuverText{kManeuverText, true};
    cvnCDataItem<cvnLDPByte_t> m_onFlaggedRoad{kOnFlaggedRoad, true};
    cvnCDataItem<cvnSegmentListData_t> m_upcoming{kUpcomingSegments, true};
    cvnCDataItem<cvnSpeedLimitData_t> m_speedLimit{kSpeedLimit, true};
    cvnCDataItem<cvnExtSimState_t> m_extSimState{kExtSimState, true};
    cvnCDataItem<cvnLDPByte_t> m_activity{kReceiverActivity, true};
    cvnCDataItem<cvnMGConfig_t> m_mgConfig{kManeuverConfig, true};
};
