#include "CActiveTrackRecorder.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "UgdsApi.h"
#include "cvnGeodesy.h"
#include "cvnGpsWeek.h"

namespace {

// Logging modes (TRACK_LOGGING_MODE).
constexpr int32_t kModeCoarse = 0;
constexpr int32_t kModeContinuous = 1;
constexpr int32_t kModeByTime = 2;
constexpr int32_t kModeByDistance = 3;

// States.
constexpr int32_t kStopped = 0;
constexpr int32_t kRecording = 1;
constexpr int32_t kSinglePoint = 2;

constexpr int32_t kSourceReceiver = 1;
constexpr int32_t kSourceReplay = 2;

// The filter's thresholds: turn angle (degrees), minimum and maximum step (metres).
constexpr int kStartAngle = 5;
constexpr float kStartMinimum = 10.0f;
constexpr float kContinuousAngle = 5.0f;
constexpr float kContinuousMinimum = 10.0f;
constexpr float kContinuousMaximum = 75.0f;
constexpr float kCoarseAngle = 25.0f;
constexpr float kCoarseMinimum = 20.0f;
constexpr float kCoarseMaximum = 250.0f;

// The elevation field holds 24 signed bits of 1/256 m.
constexpr double kElevationLimit = 32767.0;

int32_t ElevationBits(double metres)
{
    if (!std::isfinite(metres))
        return 0;
    const double bounded = std::fmax(-kElevationLimit, std::fmin(kElevationLimit, metres));
    const auto units = static_cast<int32_t>(bounded * 256.0);  // toward zero
    return static_cast<int32_t>(static_cast<uint32_t>(units) << 8);
}

std::mutex& SingletonLock()
{
    static std::mutex lock;
    return lock;
}
CActiveTrackRecorder* g_recorder = nullptr;

}  // namespace

CActiveTrackRecorder::CActiveTrackRecorder() : m_filter(std::make_unique<CTrackPointFilter>())
{
    m_filter->Init(kStartAngle, kStartMinimum);
}

CActiveTrackRecorder::~CActiveTrackRecorder()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_settings.state == kRecording && m_segmentOpen)
        EndSegment(TrackFlags::kSegmentEnd);
}

void CActiveTrackRecorder::SetStore(UgdsApi* store)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (store == m_store)
        return;
    if (m_settings.state == kRecording && m_segmentOpen)
        EndSegment(TrackFlags::kSegmentEnd);
    // The next fix opens a segment in the new store.
    m_segmentOpen = false;
    m_store = store;
}

UgdsApi* CActiveTrackRecorder::Store() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_store;
}

int32_t CActiveTrackRecorder::GetState() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_settings.state;
}

int CActiveTrackRecorder::Failure() const
{
    // A medium that fails while the store grows its file is reported as a full store.
    const int error = m_store != nullptr ? m_store->GetLastError() : UGDS_OK;
    return error == UGDS_ERR_IO || error == UGDS_ERR_STORE_FULL ? kStoreFull : -1;
}

int CActiveTrackRecorder::Append(const TrackPoint& point, int32_t source)
{
    const int added = source == kSourceMonotonic ? m_store->TRK_AddActivePointAlt(point) : m_store->TRK_AddActivePoint(point);
    return added != 0 ? 0 : Failure();
}

int CActiveTrackRecorder::EndSegment(int32_t flags)
{
    if (m_store == nullptr || !m_segmentOpen)
        return -1;
    m_current.flags = (m_current.flags & ~0xFF) | (flags & 0xFF);
    const int result = Append(m_current, kSourceReceiver);
    if (result == 0)
        m_segmentOpen = false;
    return result;
}

bool CActiveTrackRecorder::Worth(TrackPoint& point)
{
    const int32_t mode = m_settings.collectMode;
    const bool byFilter = mode == kModeCoarse || mode == kModeContinuous;
    if (!m_segmentOpen) {
        if (byFilter)
            m_filter->Start({point.lon, point.lat}, static_cast<int>(point.time));
        else
            m_lastRecorded = point;
        return true;
    }
    bool record = false;
    if (byFilter) {
        // The filter reports the turning point before this one, with its time.
        CTrackPointFilter::Record kept{point.lon, point.lat, static_cast<int>(point.time)};
        record = m_filter->FilterRecord(kept);
        if (record) {
            point.lon = kept.x;
            point.lat = kept.y;
            point.time = static_cast<uint32_t>(kept.value);
        }
        return record;
    }
    if (mode == kModeByTime) {
        record = m_sinceLastPoint >= m_settings.minimumValue;
    } else if (mode == kModeByDistance) {
        const double metres = cvnGeoInverse(UgdsApi::StoreUnitsToLat(m_lastRecorded.lat),
                                            UgdsApi::StoreUnitsToLon(m_lastRecorded.lon),
                                            UgdsApi::StoreUnitsToLat(point.lat), UgdsApi::StoreUnitsToLon(point.lon),
                                            nullptr, nullptr, 0);
        record = metres >= m_settings.minimumValue;
    }
    if (record)
        m_lastRecorded = point;
    return record;
}

int CActiveTrackRecorder::AddPosition(const cvnPVTData_t& position)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_store == nullptr)
        return -1;
    const int32_t state = m_settings.state;
    if (state == kStopped || (state == kSinglePoint && m_singleTaken))
        return 0;
    if (m_sinceLastPoint < std::numeric_limits<int16_t>::max())
        ++m_sinceLastPoint;
    const int32_t source = position.source;
    if (source != kSourceReceiver && source != kSourceReplay && source != kSourceMonotonic)
        return -1;
    const double latitude = position.position.latitude;
    const double longitude = position.position.longitude;
    if ((latitude == 0.0 && longitude == 0.0) || !std::isfinite(latitude) || !std::isfinite(longitude))
        return -1;
    const uint32_t t = cvnGpsWeekToSeconds(position.time.gpsWeek, static_cast<int32_t>(position.time.secondsOfWeek));

    // A gap (or a step back in time) ends the segment at the last point; this fix is dropped.
    if (state == kRecording && m_segmentOpen && t - m_current.time > kMaxGapSeconds)
        return EndSegment(TrackFlags::kSegmentEnd);

    UgdsStorePoint_t units;
    UgdsApi::LonToStoreUnits(units, longitude);
    UgdsApi::LatToStoreUnits(units, latitude);
    m_current = TrackPoint{units.lon, units.lat, t, ElevationBits(position.position.altitude)};

    TrackPoint point = m_current;
    bool worth = false;
    if (state == kSinglePoint) {
        m_singleTaken = true;
    } else {
        worth = Worth(point);
        m_singleTaken = false;
    }

    if (state == kSinglePoint || !m_segmentOpen) {
        m_sinceLastPoint = 0;
        const int result = Append(point, source);
        if (result != 0)
            return result;
        m_segmentOpen = true;
        return state == kSinglePoint ? EndSegment(TrackFlags::kSegmentEnd) : 0;
    }
    if (!worth)
        return 0;
    m_sinceLastPoint = 0;
    return Append(point, source);
}

int CActiveTrackRecorder::SetParameters(const ActiveTrackParameters& parameters)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_settings.collectMode = parameters.collectMode;
    m_settings.minimumValue = parameters.minimumValue;
    m_settings.interval = parameters.interval;
    m_settings.state = parameters.state;
    if (m_settings.collectMode != kModeCoarse)
        m_filter->SetThresholds(kContinuousAngle, kContinuousMinimum, kContinuousMaximum);
    else
        m_filter->SetThresholds(kCoarseAngle, kCoarseMinimum, kCoarseMaximum);
    return 0;
}

void CActiveTrackRecorder::GetParameters(ActiveTrackParameters& parameters)
{
    std::lock_guard<std::mutex> hold(m_lock);
    parameters.collectMode = m_settings.collectMode;
    parameters.minimumValue = m_settings.minimumValue;
    parameters.interval = m_settings.interval;
    parameters.state = m_settings.state;
}

int CActiveTrackRecorder::SetState(int32_t state)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (state == kRecording)
        return Reopen();
    m_settings.state = state;
    if (state != kStopped)
        return 0;
    const int result = EndSegment(TrackFlags::kSegmentEnd);
    m_sinceLastPoint = 0;
    return result;
}

int CActiveTrackRecorder::Restart()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return Reopen();
}

int CActiveTrackRecorder::Reopen()
{
    m_settings.state = kRecording;
    m_segmentOpen = false;
    m_singleTaken = false;
    return 0;
}

int CActiveTrackRecorder::Flush()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_settings.state == kStopped)
        return 0;
    if (m_store == nullptr || !m_segmentOpen)
        return Reopen();
    // The last fix again as a plain point; the next fix opens a new segment.
    m_current.flags &= ~0xFF;
    const int result = Append(m_current, kSourceReceiver);
    m_segmentOpen = false;
    return result;
}

int CActiveTrackRecorder::SetRecordingState(const ActiveTrackRecordingState& state)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_store == nullptr)
        return 0;
    const bool known = m_current.lon != 0 && m_current.lat != 0;
    m_store->TRK_SetOnRouteState(state.state, state.flag != 0, known ? &m_current : nullptr);
    return Reopen();
}

CActiveTrackRecorder* CreateActiveTrackRecorder()
{
    std::lock_guard<std::mutex> hold(SingletonLock());
    if (g_recorder == nullptr) {
        g_recorder = new CActiveTrackRecorder;
        SetActiveTrackRecorder(g_recorder);
    }
    return g_recorder;
}

CActiveTrackRecorder* ExistingActiveTrackRecorder()
{
    std::lock_guard<std::mutex> hold(SingletonLock());
    return g_recorder;
}

void DestroyActiveTrackRecorder()
{
    std::lock_guard<std::mutex> hold(SingletonLock());
    if (g_recorder == nullptr)
        return;
    if (GetActiveTrackRecorder() == g_recorder)
        SetActiveTrackRecorder(nullptr);
    delete g_recorder;
    g_recorder = nullptr;
}
