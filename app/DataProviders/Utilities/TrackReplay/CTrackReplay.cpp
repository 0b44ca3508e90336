#include "CTrackReplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "CSunMoonCalculator.h"
#include "DegreesToMicrodegrees.h"
#include "UgdsApi.h"
#include "UgdsRouteFormat.h"
#include "UgdsTrackFormat.h"
#include "cvnGeodesy.h"
#include "cvnHost.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr uint32_t kSecondsPerWeek = 604800;

std::mutex& SingletonLock()
{
    static std::mutex lock;
    return lock;
}
CTrackReplay* g_replay = nullptr;

}  // namespace

void CTrackReplay::ClearCounters()
{
    m_ended = false;
    m_paused = false;
    m_pauseStart = 0;
    m_travelled = 0.0;
    m_elapsed = 0.0;
    m_lastUpdateTick = 0;
    m_segmentStartTick = 0;
    m_currentIndex = 0;
    m_nextIndex = 0;
    m_current.flags = 0;
    m_next.flags = 0;
}

void CTrackReplay::ResetState() { ClearCounters(); }

bool CTrackReplay::Read(int32_t index, Point& point) const
{
    if (m_store == nullptr || index < 0 || index > m_lastIndex)
        return false;
    if (m_route) {
        RoutePoint stored;
        if (m_store->RTE_ReadRoutePoints(m_object, index, index, 1, &stored, 0) != 1)
            return false;
        point.longitude = UgdsApi::StoreUnitsToLon(stored.lon) * kRadiansPerDegree;
        point.latitude = UgdsApi::StoreUnitsToLat(stored.lat) * kRadiansPerDegree;
        point.elevation = 0.0;
        point.flags = 0;
        point.time = cvnHost::TickCount() / 1000;
    } else {
        TrackPoint stored;
        if (m_store->TRK_ReadTrackPoints(m_object, index, 1, &stored) != 1)
            return false;
        point.longitude = UgdsApi::StoreUnitsToLon(stored.lon) * kRadiansPerDegree;
        point.latitude = UgdsApi::StoreUnitsToLat(stored.lat) * kRadiansPerDegree;
        point.elevation = static_cast<double>(stored.flags >> 8) / 256.0;
        point.flags = static_cast<uint8_t>(stored.flags & 0xFF);
        point.time = stored.time;
    }
    point.micro.x = DegreesToMicrodegrees(point.longitude * kDegreesPerRadian);
    point.micro.y = DegreesToMicrodegrees(point.latitude * kDegreesPerRadian);
    return true;
}

bool CTrackReplay::LoadNext(int32_t index)
{
    Point point;
    if (!Read(index, point))
        return false;
    m_next = point;
    return true;
}

int CTrackReplay::Start(int32_t object, int32_t startIndex, int32_t kind)
{
    ClearCounters();
    if (m_store == nullptr)
        return -1;
    m_route = kind == 1;
    m_object = static_cast<uint32_t>(object);
    const int count = m_route ? m_store->RTE_ReadRoutePoints(m_object, 0, 0, 0, nullptr, 0)
                              : m_store->TRK_ReadTrackPoints(m_object, 0, 0, nullptr);
    m_lastIndex = count - 1;
    // The start index comes with the command: one outside the segments starts nothing.
    if (startIndex < 0 || startIndex >= count - 1) {
        m_ended = true;
        return -1;
    }
    m_currentIndex = m_nextIndex = startIndex;
    if (!LoadNext(startIndex)) {
        m_ended = true;
        return -1;
    }
    if (NextSegment(false) != 0) {
        m_ended = true;
        return -1;
    }
    return 0;
}

int CTrackReplay::NextSegment(bool step)
{
    for (;;) {
        if (m_ended)
            return -1;
        m_current = m_next;
        m_currentIndex = m_nextIndex;
        if ((m_current.flags & kMarked) != 0 && m_waitTime != 0) {
            m_paused = true;
            m_pauseStart = cvnHost::TickCount();
        }
        m_nextIndex = m_currentIndex + (step ? 1 : 0);
        if (!LoadNext(m_nextIndex))
            return -1;
        m_segmentLength = SphereDistance(m_current.latitude, m_current.longitude, m_next.latitude, m_next.longitude);
        if (m_route) {
            m_segmentSpeed = kRouteSpeed;
        } else if (m_fixedSpeed != 0) {
            m_segmentSpeed = static_cast<float>(m_fixedSpeed);
        } else {
            const int64_t seconds = static_cast<int64_t>(m_next.time) - static_cast<int64_t>(m_current.time);
            m_segmentSpeed = seconds > 0 ? static_cast<float>(m_segmentLength / static_cast<double>(seconds)) : 0.0f;
        }
        const bool marked = (m_next.flags & kMarked) != 0;
        // Slow or short segments (under one second of travel) are merged into the next.
        if (marked || (m_segmentSpeed >= kSlowestSpeed && m_segmentLength > 0.0 && m_segmentLength >= m_segmentSpeed))
            break;
        step = true;
    }
    m_travelled = 0.0;
    m_elapsed = 0.0;
    double bearing = 0.0;
    cvnGeoInverseMicroDeg(m_current.micro, m_next.micro, &bearing, nullptr, 0);
    m_bearing = static_cast<float>(bearing);
    m_deltaLongitude = m_next.longitude - m_current.longitude;
    m_deltaLatitude = m_next.latitude - m_current.latitude;
    m_segmentStartTick = m_lastUpdateTick = cvnHost::TickCount();
    return 0;
}

void CTrackReplay::Advance(double& latitude, double& longitude)
{
    const uint32_t now = cvnHost::TickCount();
    m_elapsed = static_cast<double>(now - m_segmentStartTick) / 1000.0;
    if (m_hold != 0) {
        latitude = m_current.latitude;
        longitude = m_current.longitude;
    } else {
        if (m_lastUpdateTick != 0)
            m_travelled += static_cast<double>(now - m_lastUpdateTick) * 0.001 * m_segmentSpeed * m_speedFactor;
        // Equal times jump a track from point to point; a route's times are only load times.
        const bool jump = !m_route && m_current.time == m_next.time;
        if (jump || m_travelled >= m_segmentLength - kArrivalMetres) {
            latitude = m_next.latitude;
            longitude = m_next.longitude;
            if (NextSegment(true) != 0)
                m_ended = true;
        } else {
            // The length is above the distance travelled here, so above 0.
            const double r = m_travelled / m_segmentLength;
            latitude = m_current.latitude + m_deltaLatitude * r;
            longitude = m_current.longitude + m_deltaLongitude * r;
        }
    }
    m_lastUpdateTick = now;
}

int CTrackReplay::GetNextFix(cvnPVTData_t& out, cvnExtSimState_t& state)
{
    if (m_ended || m_store == nullptr)
        return -1;
    if (m_paused && m_waitTime > 0 && m_pauseStart != 0) {
        const uint32_t now = cvnHost::TickCount();
        if (now - m_pauseStart >= static_cast<uint32_t>(m_waitTime) * 1000u) {
            // The time waited is not travelled.
            m_paused = false;
            m_pauseStart = 0;
            m_segmentStartTick = m_lastUpdateTick = now;
        }
    }
    if (!m_paused) {
        double latitude = 0.0;
        double longitude = 0.0;
        Advance(latitude, longitude);
        out.position.latitude = latitude * kDegreesPerRadian;
        out.position.longitude = longitude * kDegreesPerRadian;
        out.position.altitude = m_current.elevation;
    }
    out.position.status = cvnPositionData_t::kStatusValid;
    out.fixType = 0;
    out.speed = m_segmentSpeed * m_speedFactor;
    out.course = m_bearing;
    const double seconds = static_cast<double>(m_current.time) + m_elapsed;
    const double weeks = std::floor(seconds / kSecondsPerWeek);
    out.time = cvnGPSTime_t{};
    out.time.gpsWeek = static_cast<uint16_t>(weeks);
    out.time.secondsOfWeek = seconds - weeks * kSecondsPerWeek;
    out.source = kFixSource;
    // The replay's place for the screens; the record's words are 16 bits.
    state.first = static_cast<int16_t>(m_ended ? 0 : m_object);
    state.second = static_cast<int16_t>(m_currentIndex);
    state.flag = static_cast<uint8_t>(m_current.flags & kMarked);
    return 1;
}

void CTrackReplay::SetSpeedFactor(float factor)
{
    // A factor that is no positive number would stop the replay or run it backwards.
    if (std::isfinite(factor) && factor > 0.0f)
        m_speedFactor = factor;
}

void CTrackReplay::SetHold(int32_t hold)
{
    if (m_hold != 0 && hold == 0)
        m_lastUpdateTick = cvnHost::TickCount();
    m_hold = hold;
}

void CTrackReplay::SetWaitTime(int32_t seconds) { m_waitTime = std::min(seconds, kMaxWaitSeconds); }

void CTrackReplay::Pause()
{
    m_paused = true;
    m_pauseStart = 0;
}

int CTrackReplay::FindMarked(int32_t from, int32_t direction)
{
    if (m_route)
        return -1;
    Point point;
    for (int32_t i = from + direction; i >= 0 && i <= m_lastIndex; i += direction) {
        if (!Read(i, point))
            return -1;
        if ((point.flags & kMarked) == 0)
            continue;
        m_current = m_next = point;
        m_currentIndex = m_nextIndex = i;
        m_segmentSpeed = 0.0f;
        m_travelled = 0.0;
        m_elapsed = 0.0;
        m_bearing = 0.0f;
        m_deltaLongitude = m_deltaLatitude = 0.0;
        m_segmentStartTick = m_lastUpdateTick = cvnHost::TickCount();
        return 0;
    }
    return -1;
}

int CTrackReplay::SeekTo(int32_t amount, int32_t kind)
{
    // A seek ends any pause; the time paused is not travelled.
    const uint32_t now = cvnHost::TickCount();
    m_segmentStartTick = m_lastUpdateTick = now;
    m_pauseStart = 0;
    m_paused = false;
    if (m_store == nullptr || amount == 0)
        return 0;
    m_ended = false;
    const bool holding = m_hold != 0;
    int64_t target = 0;
    switch (kind) {
    case 0:
        if (holding)
            return 0;
        target = amount;
        break;
    case 1:
        if (holding)
            return FindMarked(m_currentIndex, amount >= 0 ? 1 : -1);
        target = static_cast<int64_t>(m_currentIndex) + amount;
        break;
    case 2:
        if (holding)
            return FindMarked(m_lastIndex, -1);
        target = static_cast<int64_t>(m_lastIndex) - amount;
        break;
    default:
        return 0;
    }
    // No segment starts before the first point or at the last one: such a seek fails and
    // the replay starts again where it was.
    const int32_t index = target >= std::numeric_limits<int32_t>::min() && target <= std::numeric_limits<int32_t>::max()
                              ? static_cast<int32_t>(target)
                              : -1;
    const int32_t previous = m_currentIndex;
    if (Start(static_cast<int32_t>(m_object), index, m_route ? 1 : 0) != 0)
        return Start(static_cast<int32_t>(m_object), previous, m_route ? 1 : 0);
    return 0;
}

CTrackReplay* GetTrackReplay()
{
    std::lock_guard<std::mutex> hold(SingletonLock());
    if (g_replay == nullptr) {
        g_replay = new CTrackReplay;
        cvnLDP_SetTrackPlayer(g_replay);
    }
    return g_replay;
}

CTrackReplay* ExistingTrackReplay()
{
    std::lock_guard<std::mutex> hold(SingletonLock());
    return g_replay;
}

cvnILDPTrackPlayer* GetTrackReplayInterface()
{
    std::lock_guard<std::mutex> hold(SingletonLock());
    return g_replay;
}

void DestroyTrackReplay()
{
    std::lock_guard<std::mutex> hold(SingletonLock());
    if (g_replay == nullptr)
        return;
    if (cvnLDP_TrackPlayer() == g_replay)
        cvnLDP_SetTrackPlayer(nullptr);
    delete g_replay;
    g_replay = nullptr;
}
