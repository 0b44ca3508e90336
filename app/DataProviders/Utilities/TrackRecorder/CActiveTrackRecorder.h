// The active track recorder: decides which position fixes go into the active track of the
// user geodata store and marks the segment ends (a gap of more than a minute, a stop, a single
// point). Four logging modes: 0 and 1 keep the turning points through the track point filter
// (coarse and continuous), 2 every n-th fix, 3 a fix at least n metres from the last recorded.
//
// The navigation-information component hands it every fix and the recording commands on its
// worker thread; creation, the store link and destruction happen on the start-up and shutdown
// path, while fixes still arrive: every entry holds the recorder's own lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "ActiveTrackRecorder.h"
#include "CTrackPointFilter.h"
#include "UgdsTrackFormat.h"

class UgdsApi;

class CActiveTrackRecorder final : public ActiveTrackRecorder {
public:
    // A fix older than the current point, or this many seconds newer, ends the segment.
    static constexpr uint32_t kMaxGapSeconds = 60;
    // Fix sources (cvnPVTData_t::source) that enter the track; the track replay sends 3.
    static constexpr int32_t kSourceMonotonic = 4;

    CActiveTrackRecorder();
    // A segment still open while recording is closed with its last point (failure ignored).
    ~CActiveTrackRecorder() override;
    CActiveTrackRecorder(const CActiveTrackRecorder&) = delete;
    CActiveTrackRecorder& operator=(const CActiveTrackRecorder&) = delete;

    // A segment still open while recording is closed with its last point in the store it was
    // recorded into before the link changes (the store closes after it is taken away): the next
    // fix opens a new segment.
    void SetStore(UgdsApi* store);
    UgdsApi* Store() const;

    // 0 taken or skipped; -1 without a store, refused (another source, 0/0) or failed;
    // kStoreFull when the store reports an input/output failure or no room.
    int AddPosition(const cvnPVTData_t& position) override;
    int SetParameters(const ActiveTrackParameters& parameters) override;
    void GetParameters(ActiveTrackParameters& parameters) override;
    // 1 restarts; 0 also closes the open segment and gives that result (-1 when none is open).
    int SetState(int32_t state) override;
    int32_t GetState() const;
    int Restart() override;
    int Flush() override;
    int SetRecordingState(const ActiveTrackRecordingState& state) override;

private:
    // The point worth recording (may be the filter's turning point instead), or not.
    bool Worth(TrackPoint& point);
    int Append(const TrackPoint& point, int32_t source);
    int EndSegment(int32_t flags);
    // Restart with the lock held.
    int Reopen();
    int Failure() const;

    mutable std::mutex m_lock;
    UgdsApi* m_store = nullptr;
    TrackPoint m_current;       // the last fix processed
    TrackPoint m_lastRecorded;  // modes 2 and 3
    std::unique_ptr<CTrackPointFilter> m_filter;
    ActiveTrackParameters m_settings;
    bool m_segmentOpen = false;
    bool m_singleTaken = false;
    int16_t m_sinceLastPoint = 0;
};

// The process-wide recorder: created on first use (by the start-up) and installed as the
// navigation-information component's recorder; destroyed and uninstalled at shutdown.
CActiveTrackRecorder* CreateActiveTrackRecorder();
// Null when it does not exist.
CActiveTrackRecorder* ExistingActiveTrackRecorder();
void DestroyActiveTrackRecorder();
