// The commands of the positioning component as data-bus sends: receiver power and SBAS, the
// initial position, the log recorder and player, the route simulator and the road mode. Each
// builds its item, sends it and is true when the send of its (last) command succeeded.
//
// The object holds no state, so a short-lived instance serves as well as the application's:
// the one remembered value, the guided-road-route flag, is process-wide.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

#include "cvnDataIDs.h"

class LdpCommandsManager : public QObject {
    Q_OBJECT
public:
    static constexpr uint32_t kGpsOn = 0x02001001;
    static constexpr uint32_t kGpsOff = 0x02001002;
    static constexpr uint32_t kSbasOn = 0x02001003;
    static constexpr uint32_t kSbasOff = 0x02001004;
    static constexpr uint32_t kGuidedRouteOn = 0x02001005;
    static constexpr uint32_t kGuidedRouteOff = 0x02001006;
    static constexpr uint32_t kInitialPosition = 0x02002001;
    static constexpr uint32_t kMapMatchingOn = 0x02003001;
    static constexpr uint32_t kMapMatchingOff = 0x02003002;
    static constexpr uint32_t kMapMatchingMode = 0x02003005;
    static constexpr uint32_t kStartRecordLog = 0x02004001;
    static constexpr uint32_t kStopRecordLog = 0x02004002;
    static constexpr uint32_t kStartPlayLog = 0x02004003;
    static constexpr uint32_t kStopPlayLog = 0x02004004;
    static constexpr uint32_t kRestartPlayLog = 0x02004005;
    static constexpr uint32_t kPlayLogForward = 0x02004006;
    static constexpr uint32_t kPlayLogBack = 0x02004007;
    static constexpr uint32_t kStartRouteSimulation = 0x02005001;
    static constexpr uint32_t kStopRouteSimulation = 0x02005002;
    static constexpr uint32_t kRestartRouteSimulation = 0x02005003;
    static constexpr uint32_t kRouteSimulationSpeed = 0x02005004;
    // Announced before the receiver power; no component owns them.
    static constexpr uint32_t kGpsOnNotice = CVN_ID_GPS_ON_NOTICE;
    static constexpr uint32_t kGpsOffNotice = CVN_ID_GPS_OFF_NOTICE;
    // The map-matching modes this side sends: guided along a road route, on-road routing.
    static constexpr int32_t kModeGuided = 1;
    static constexpr int32_t kModeOnRoad = 2;

    // Does nothing; always succeeds.
    bool Initialize() { return true; }

    bool SetGpsOnOff(bool on);
    bool SetSbasOnOff(bool on);
    // Every caller passes 0.0 as the third value.
    bool SetInitialPosition(double latitude, double longitude, double third);
    // A path of 260 text units or more does not fit the command: false, logged, nothing sent.
    bool StartRecordLog(const QString& path);
    bool StopRecordLog();
    // Stops a running replay first; a path too long as for StartRecordLog sends nothing.
    bool StartPlayLog(const QString& path, bool repeat);
    bool StopPlayLog();
    bool RestartPlayLog(bool repeat);
    // 30 seconds ahead or back in the replay.
    bool PlayLogForward();
    bool PlayLogBack();
    bool StartRouteSimulation();
    bool StopRouteSimulation();
    bool RestartRouteSimulation();
    bool SetRouteSimulationSpeed(double factor);
    // guided: 1, 0 or -1 (leave as remembered); onRoad: the on-road routing flag.
    bool SetRoadMode(int guided, int onRoad);

    // Tests only: forget the remembered guided flag, as in a new process.
    static void ResetForTest();

private:
    bool SetGuidedRouteFlag(bool on);
    bool SetMapMatchingOnOff(bool on);
    bool SetMapMatchingMode(int mode);
};
