#include "cvnCTripComputer.h"

#include <cmath>
#include <new>

#include "cvnCManager.h"
#include "cvnGeodesy.h"

namespace {

constexpr double kSecondsPerWeek = 604800.0;
constexpr double kMinStep = 1.5;         // metres: shorter steps add no distance
constexpr double kMinInterval = 0.5;     // seconds between two accepted positions
constexpr double kQuickInterval = 1.5;   // seconds: only such steps raise the maxima
constexpr double kElevationWindow = 3.5; // seconds: longer steps count no ascent or descent
constexpr double kFilterGap = 5.0;
constexpr uint8_t kMinQuality = 50;

bool IsUnset(double value) { return value == cvnTripRecord::kUnset; }

double Ratio(double part, double whole) { return whole > 0.0 ? part / whole : 0.0; }

}  // namespace

cvnCTripComputer::cvnCTripComputer(const char* configuredPath) : m_activePath(cvnTrip_ActivePath(configuredPath))
{
    m_filter.Configure(1.5, 0.0, 0.5, 2, 1.0, 12.0, kFilterGap);
}

void cvnCTripComputer::ResetRecord(cvnTripRecord& record)
{
    const uint16_t marker = record.formatMarker;
    const uint8_t reserved = record.reserved;
    record.CopyAll(cvnTripRecord());
    record.startTime = cvnTripRecord::kUnset;
    record.lastTime = cvnTripRecord::kUnset;
    record.formatMarker = marker;
    record.reserved = reserved;
}

bool cvnCTripComputer::IsRecordValid(int index) const
{
    const cvnTripRecord& r = m_records[index];
    return r.startTime > 0.0 && r.startTime <= cvnTripRecord::kUnset && r.lastTime - r.startTime > -0.1;
}

int cvnCTripComputer::Load()
{
    if (m_loaded == 0 && LoadCumulative() != 0) {
        ResetRecord(m_records[kCumulative]);
    }
    m_loaded = 1;
    ResetRecord(m_records[kCurrent]);
    if (m_activePath.empty()) {
        return 0;
    }
    const int read = cvnTrip_ReadTripFile(m_list, m_activePath);
    if (!m_list.records.empty()) {
        m_records[kCurrent] = m_list.records.front();
    }
    return read;
}

void cvnCTripComputer::Destroy()
{
    if (!m_activePath.empty()) {
        SaveActiveTrip();
    }
    SaveCumulative();
    m_list.records.clear();
}

int cvnCTripComputer::SaveActiveTrip()
{
    if (m_activePath.empty()) {
        return 0;
    }
    m_list.path = m_activePath;
    m_records[kCurrent].formatMarker = cvnTripRecord::kFormatMarker;
    if (m_list.records.empty()) {
        m_list.records.push_back(m_records[kCurrent]);
    } else {
        m_list.records.front() = m_records[kCurrent];
    }
    return cvnTrip_WriteTripFile(m_list);
}

int cvnCTripComputer::SaveCumulative()
{
    const std::u16string path = cvnTrip_CumulativePath(m_activePath);
    if (path.empty()) {
        return -1;
    }
    m_records[kCumulative].formatMarker = cvnTripRecord::kFormatMarker;
    return cvnTrip_WriteRecord(path, m_records[kCumulative]);
}

int cvnCTripComputer::LoadCumulative()
{
    const std::u16string path = cvnTrip_CumulativePath(m_activePath);
    if (path.empty()) {
        return -1;
    }
    return cvnTrip_ReadRecord(path, m_records[kCumulative]);
}

int cvnCTripComputer::SetFineAltitude(uint8_t fine)
{
    m_fineAltitude = fine;
    return 0;
}

int cvnCTripComputer::SetPaused(int value)
{
    uint16_t& flags = m_records[kCurrent].flags;
    flags = value == 1 ? flags | cvnTripRecord::kFlagPaused : flags & ~cvnTripRecord::kFlagPaused;
    return 0;
}

void cvnCTripComputer::ResetFields(cvnTripRecord& r, uint32_t mask)
{
    if ((mask & NavInfoTripReset::kTimes) != 0) {
        r.startTime = cvnTripRecord::kUnset;
        r.lastTime = cvnTripRecord::kUnset;
        r.totalTime = 0.0;
    }
    if ((mask & NavInfoTripReset::kDistance) != 0) {
        r.distance = 0.0;
    }
    if ((mask & NavInfoTripReset::kMaxSpeed) != 0) {
        r.maxSpeed = 0.0;
    }
    if ((mask & NavInfoTripReset::kMoving) != 0) {
        r.movingAverageSpeed = 0.0;
        r.movingDistance = 0.0;
        r.movingTime = 0.0;
        r.stoppedTime = 0.0;
        r.averageSpeed = 0.0;
    }
    if ((mask & NavInfoTripReset::kElevation) != 0) {
        r.netElevationChange = 0;
        r.totalAscent = 0;
        r.totalDescent = 0;
        r.ascentTime = r.ascentDistance = r.descentTime = r.descentDistance = 0.0;
        r.averageAscentSpeed = r.averageDescentSpeed = r.maxAscentSpeed = r.maxDescentSpeed = 0.0;
    }
    if ((mask & NavInfoTripReset::kTotalElevation) != 0) {
        r.absoluteElevationChange = 0.0;
    }
}

int cvnCTripComputer::ResetCurrentFields(const NavInfoTripReset& groups)
{
    ResetFields(m_records[kCurrent], groups.mask);
    return 0;
}

int cvnCTripComputer::ResetCumulativeFields(const NavInfoTripReset& groups)
{
    ResetFields(m_records[kCumulative], groups.mask);
    return 0;
}

int cvnCTripComputer::UpdateFromPvt(const cvnDetailedPVTData_t& record)
{
    const cvnPositionData_t& position = record.pvt.position;
    if (position.status != cvnPositionData_t::kStatusValid) {
        return -1;
    }
    const double speed = record.pvt.speed;
    if (speed == m_acceptedSpeed && position.longitude == m_acceptedLongitude &&
        position.latitude == m_acceptedLatitude) {
        return -1;
    }
    if (m_saveCounter < kSaveEvery) {
        ++m_saveCounter;
    } else {
        SaveActiveTrip();
        SaveCumulative();
        m_saveCounter = 0;
    }
    const double now = record.pvt.time.gpsWeek * kSecondsPerWeek + record.pvt.time.secondsOfWeek;
    const bool good = record.fixQuality > kMinQuality && record.fixQuality != cvnDetailedPVTData_t::kQualityUnknown;
    if (IsUnset(m_lastLatitude) || IsUnset(m_lastLongitude)) {
        if (!good) {
            return -1;
        }
        m_lastLongitude = position.longitude;
        m_lastLatitude = position.latitude;
        m_lastAltitude = position.altitude;
        m_lastAcceptedTime = now;
    }
    const bool backwards = now < m_lastAcceptedTime;
    if (backwards) {
        m_lastAcceptedTime = now;
    }
    const double dt = now - m_lastAcceptedTime;
    if (!good || dt < kMinInterval) {
        return -1;
    }
    m_lastAcceptedTime = now;
    m_acceptedSpeed = speed;
    m_acceptedLongitude = position.longitude;
    m_acceptedLatitude = position.latitude;

    const bool moving = speed > 0.0;
    const double movingDt = moving ? dt : 0.0;
    const double stoppedDt = moving ? 0.0 : dt;

    // The filter smooths the altitude only once the trip moves: before that it passes each
    // altitude through, so that the standing start does not drag the first climb.
    if (backwards || dt > kFilterGap || m_records[kCurrent].movingTime == 0.0) {
        m_filter.Reset();
    }
    const double d = 1.0 / (1.0 + (0.1 * speed) * (0.1 * speed));
    m_filter.SetRateLimit(1.0 + d);
    m_filter.SetJumpLimit(2.0 + 5.0 * d);
    const double filtered = m_filter.Update(position.altitude, now, false, true);
    const double dAlt = filtered - m_lastAltitude;
    m_lastAltitude = filtered;
    bool significant = std::fabs(dAlt) >= (m_fineAltitude == 1 ? 0.3 : 0.5);

    bool stepDone = false;
    double step = 0.0;
    bool quick = false;
    for (int index = kCurrent; index <= kCumulative; ++index) {
        cvnTripRecord& r = m_records[index];
        if (IsUnset(r.startTime)) {
            r.startTime = now;
        }
        if (!IsRecordValid(index)) {
            ResetRecord(r);
            r.startTime = now;
            r.lastTime = now;
            continue;
        }
        if (index == kCurrent && (r.flags & cvnTripRecord::kFlagPaused) != 0) {
            r.startTime += now - r.lastTime;
            r.lastTime = now;
            continue;
        }
        if (!stepDone) {
            stepDone = true;
            if (position.latitude != m_lastLatitude || position.longitude != m_lastLongitude) {
                step = cvnGeoInverse(m_lastLatitude, m_lastLongitude, position.latitude, position.longitude, nullptr,
                                     nullptr, 0);
            }
            if (step < kMinStep || speed == 0.0) {
                step = 0.0;
            } else {
                m_lastLongitude = position.longitude;
                m_lastLatitude = position.latitude;
            }
            quick = dt < kQuickInterval;
            significant = significant && dt < kElevationWindow;
        }
        r.totalTime += dt;
        r.movingTime += movingDt;
        r.stoppedTime += stoppedDt;
        r.distance += step;
        if (quick && speed > r.maxSpeed) {
            r.maxSpeed = speed;
        }
        if (movingDt > 0.0) {
            r.movingDistance += step;
            r.movingAverageSpeed = std::min(Ratio(r.movingDistance, r.movingTime), r.maxSpeed);
        }
        if (r.movingTime + r.stoppedTime > 0.0) {
            r.averageSpeed = std::min(r.movingDistance / (r.movingTime + r.stoppedTime), r.maxSpeed);
        }
        if (step != 0.0) {
            r.netElevationChange = static_cast<int32_t>(std::trunc(r.netElevationChange + dAlt));
            r.absoluteElevationChange += std::fabs(std::trunc(dAlt));
            if (significant && movingDt != 0.0) {
                if (dAlt < 0.0) {
                    r.descentTime += movingDt;
                    r.descentDistance += movingDt * speed;
                    if (quick && speed > r.maxDescentSpeed) {
                        r.maxDescentSpeed = speed;
                    }
                    r.averageDescentSpeed = std::min(Ratio(r.descentDistance, r.descentTime), r.maxDescentSpeed);
                    r.totalDescent = static_cast<int32_t>(std::trunc(r.totalDescent - dAlt));
                } else if (dAlt > 0.0) {
                    r.ascentTime += movingDt;
                    r.ascentDistance += movingDt * speed;
                    if (quick && speed > r.maxAscentSpeed) {
                        r.maxAscentSpeed = speed;
                    }
                    r.averageAscentSpeed = std::min(Ratio(r.ascentDistance, r.ascentTime), r.maxAscentSpeed);
                    r.totalAscent = static_cast<int32_t>(std::trunc(r.totalAscent + dAlt));
                }
            }
        }
        r.lastTime = now;
    }
    return 0;
}

void cvnTrip_InstallFactory()
{
    cvnTrip_SetFactory([]() -> cvnTripComputer* {
        return new (std::nothrow) cvnCTripComputer(cvnCManager::GetIniValue("ACTIVETRIP", "File"));
    });
}
