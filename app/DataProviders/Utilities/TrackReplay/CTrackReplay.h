// The track replay: a stored track or route as a moving position for the positioning
// component's replay mode. At each fix period the component asks for the next fix; the replay
// answers with the place reached along the stored points at the recorded pace (a route at
// walking pace), or at a fixed speed, stops for a set time at marked points, holds still and
// steps between marked points, and can be moved to another point.
//
// Points are read one at a time from the user geodata store. All operations run on the
// positioning component's worker thread; creation, the store link and destruction on the
// start-up and shutdown path. No lock; time is the host's millisecond tick count.
#pragma once

#include <cstdint>

#include "cvnLDPGuidance.h"
#include "cvnMicroDegPoint.h"

class UgdsApi;

class CTrackReplay final : public cvnILDPTrackPlayer {
public:
    // A route has no times: it is walked at 5 km/h.
    static constexpr float kRouteSpeed = 1.389f;
    // Segments slower than this (m/s) are merged into the next one unless it ends at a mark.
    static constexpr float kSlowestSpeed = 0.5f;
    // The next point counts as reached this close (metres).
    static constexpr double kArrivalMetres = 0.5;
    static constexpr int32_t kMaxWaitSeconds = 30;
    // The kind of the fixes it gives (cvnPVTData_t::source): simulated, never recorded.
    static constexpr int32_t kFixSource = 3;
    static constexpr uint8_t kMarked = 0x01;

    CTrackReplay() = default;

    void SetStore(UgdsApi* store) { m_store = store; }
    UgdsApi* Store() const { return m_store; }

    // kind 1 a stored route, otherwise a track. 0 started; -1 without a store, at or past the
    // last segment, or when no point can be read.
    int Start(int32_t object, int32_t startIndex, int32_t kind) override;
    // Non-positive factors are ignored.
    void SetSpeedFactor(float factor) override;
    // Metres per second; 0 the recorded pace.
    void SetOption1(int32_t speed) override { SetFixedSpeed(speed); }
    void SetOption2(int32_t hold) override { SetHold(hold); }
    // Seconds at marked points: up to 30, 0 none, negative until the next seek.
    void SetInterval(int32_t seconds) override { SetWaitTime(seconds); }
    void Seek(int32_t amount, int32_t kind) override { SeekTo(amount, kind); }
    // 1 with the fix and the replay position; -1 at the end or without a store.
    int NextPosition(cvnPVTData_t& out, cvnExtSimState_t& state) override { return GetNextFix(out, state); }
    void Stop() override { Pause(); }

    void SetFixedSpeed(int32_t speed) { m_fixedSpeed = speed; }
    // Ending a hold does not count the time held as travel.
    void SetHold(int32_t hold);
    void SetWaitTime(int32_t seconds);
    // Kind 0 to index amount, 1 by amount points, 2 to amount points before the last; while
    // holding 1 and 2 go to a marked point instead and give whether one was found (0, -1).
    // A target where no segment starts (before the first point, at or past the last leg)
    // falls back to the point the replay was at.
    int SeekTo(int32_t amount, int32_t kind);
    int GetNextFix(cvnPVTData_t& out, cvnExtSimState_t& state);
    void Pause();
    void ResetState();

    int32_t CurrentIndex() const { return m_currentIndex; }
    bool Ended() const { return m_ended; }
    bool Paused() const { return m_paused; }

private:
    struct Point {
        double longitude = 0.0;  // radians
        double latitude = 0.0;
        double elevation = 0.0;  // metres
        cvnMicroDegPoint micro{0, 0};
        uint32_t time = 0;
        uint8_t flags = 0;
    };

    bool Read(int32_t index, Point& point) const;
    bool LoadNext(int32_t index);
    int NextSegment(bool step);
    void Advance(double& latitude, double& longitude);
    int FindMarked(int32_t from, int32_t direction);
    void ClearCounters();

    UgdsApi* m_store = nullptr;
    uint32_t m_object = 0;
    int32_t m_currentIndex = 0;
    int32_t m_nextIndex = 0;
    int32_t m_lastIndex = -1;
    int32_t m_fixedSpeed = 0;
    int32_t m_hold = 0;
    int32_t m_waitTime = 0;
    uint32_t m_pauseStart = 0;
    Point m_current;
    Point m_next;
    double m_deltaLongitude = 0.0;
    double m_deltaLatitude = 0.0;
    uint32_t m_segmentStartTick = 0;
    uint32_t m_lastUpdateTick = 0;
    double m_elapsed = 0.0;
    double m_segmentLength = 0.0;
    double m_travelled = 0.0;
    float m_speedFactor = 1.0f;
    float m_segmentSpeed = 0.0f;
    float m_bearing = 0.0f;
    bool m_ended = false;
    bool m_paused = false;
    bool m_route = false;
};

// The process-wide replay: created on first use (by the start-up) and installed as the
// positioning component's player; destroyed and uninstalled at shutdown.
CTrackReplay* GetTrackReplay();
// Null when it does not exist.
CTrackReplay* ExistingTrackReplay();
cvnILDPTrackPlayer* GetTrackReplayInterface();
void DestroyTrackReplay();
