// Per-fix processing: one epoch of receiver sentences into the published items.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DegreesToMicrodegrees.h"
#include "cvnBCLDP.h"
#include "cvnCLockGuard.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnGpsWeek.h"
#include "cvnLDPWorker.h"
#include "cvnSavedSettingsComponent.h"

namespace {

constexpr double kMetresPerDegree = 111120.0;
constexpr double kSecondsPerDay = 86400.0;

double SecondsOfDay(double hhmmss)
{
    const double hours = std::trunc(hhmmss * 0.0001);
    const double minutes = std::trunc(hhmmss * 0.01) - 100.0 * hours;
    return 3600.0 * hours + 60.0 * minutes + (hhmmss - 100.0 * std::trunc(hhmmss * 0.01));
}

// ddmmyy of the day after; a date that is no calendar day stays as it is.
int32_t NextDate(int32_t date)
{
    int day = date / 10000;
    int month = date / 100 % 100;
    int year = date % 100;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) {
        return date;
    }
    const int days = kDays[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
    if (++day > days) {
        day = 1;
        if (++month > 12) {
            month = 1;
            year = (year + 1) % 100;
        }
    }
    return day * 10000 + month * 100 + year;
}

template <class T>
void Store(cvnCDataItem<T>& item, const T& value)
{
    if (item.Lock() == 0) {
        item.Record() = value;
        item.Unlock();
    }
}

void WriteSetting(uint32_t dataId, const cvnCSettingValue& value)
{
    auto* settings = dynamic_cast<cvnSavedSettingsComponent*>(cvnCManager::GetComponent(dataId));
    if (settings != nullptr) {
        settings->SetValue(dataId, value);
    }
}

// An unmatched result at a raw position, as the matcher makes one.
void MakeRawResult(int32_t latitude, int32_t longitude, int16_t heading, cvnMMResult_t& result)
{
    result.segment = CRoadSegment{};
    result.endPoint[0] = result.endPoint[1] = 0;
    result.distanceFromStart = 0;
    result.distanceToEnd = 0;
    result.routeSegment = CRoadSegment{};
    result.fraction = 0;
    result.projectedLongitude = result.matchedLongitude = longitude;
    result.projectedLatitude = result.matchedLatitude = latitude;
    result.rawLatitude = latitude;
    result.rawLongitude = longitude;
    result.rawHeading = heading;
    result.heading = heading;
    result.inputTimeWord = 0;
    result.inputTime = 0.0f;
    result.inputAltitude = 0.0f;
    result.stepDistance = 0;
    result.speed = 0;
    result.state = 2;
    result.spareByte = 0;
    result.confidence = 255;
}

}  // namespace

void cvnBCLDP::ConfigureFilters()
{
    m_speedWindow.Configure(5, 1, 80.0, 12.0, 10.0);
    m_speedAdaptive.Configure(5.0, 0.0, 0.6, 1, 80.0, 12.0, 10.0);
    m_meanLongitude.Configure(0, 0.0, 0.0, 20.0);
    m_meanLatitude.Configure(0, 0.0, 0.0, 20.0);
    m_meanAltitude.Configure(0, 0.0, 0.0, 20.0);
    m_headingFilter.Configure(0.5, 0, 45.0, 0.0, 20.0);
}

void cvnBCLDP::PublishOnce(uint32_t dataId)
{
    const uint32_t bit = WantedBit(dataId);
    if (bit == 0 || (WantedMask() & bit) == 0 || (m_publishedOnce & bit) != 0) {
        return;
    }
    m_publishedOnce |= bit;
    Publish(dataId);
    if (dataId == kPvt) {
        SaveLastPosition();
    }
}

void cvnBCLDP::PublishedMotion(float& course, float& speed)
{
    course = speed = 0.0f;
    if (m_pvt.Lock() != 0) {
        return;
    }
    course = m_pvt.Record().course;
    speed = m_pvt.Record().speed;
    m_pvt.Unlock();
}

double cvnBCLDP::PublishedAltitude()
{
    if (m_position.Lock() != 0) {
        return 0.0;
    }
    const double altitude = m_position.Record().altitude;
    m_position.Unlock();
    return altitude;
}

// An HDOP of 0 or less (an empty field) has no quality: unknown. Results are kept to 0..254
// so that no HDOP reads as unknown.
uint8_t cvnBCLDP::QualityFromHdop(double hdop, int32_t fixType, int fixState)
{
    if (fixState == 0 || !(hdop > 0.0)) {
        return cvnDetailedPVTData_t::kQualityUnknown;
    }
    const double g = 100.0 - 30.0 * std::log10(hdop);
    if (g > 75.0 && fixType == 1) {
        return 101;
    }
    if (!(g > 0.0)) {
        return 0;
    }
    return g >= 254.0 ? 254 : static_cast<uint8_t>(g);
}

int16_t cvnBCLDP::WholeDegrees(double degrees)
{
    if (!std::isfinite(degrees)) {
        return 0;
    }
    if (degrees <= -32768.0 || degrees >= 32768.0) {
        degrees = std::fmod(degrees, 360.0);
        if (degrees < 0.0) {
            degrees += 360.0;
        }
    }
    return static_cast<int16_t>(degrees);
}

uint8_t cvnBCLDP::PublishedSatellitesUsed()
{
    if (m_detailed.Lock() != 0) {
        return 0;
    }
    const uint8_t used = m_detailed.Record().satellitesUsed;
    m_detailed.Unlock();
    return used;
}

void cvnBCLDP::SetGpsTime(double utcTime, int32_t date)
{
    if ((m_publishedOnce & WantedBit(kGpsTime)) != 0) {
        return;
    }
    if (!(utcTime >= 0.0 && utcTime < 1.0e6)) {
        utcTime = 0.0;
    }
    m_lastUtcTime = utcTime;
    m_lastUtcDate = date;
    cvnGPSTime_t time;
    time.hour = static_cast<uint8_t>(static_cast<int64_t>(utcTime * 0.0001) % 256);
    time.minute = static_cast<uint8_t>(static_cast<int64_t>(utcTime * 0.01) % 100);
    time.second = static_cast<uint8_t>(static_cast<int64_t>(utcTime) % 100);
    time.milliseconds = static_cast<int32_t>(static_cast<int64_t>(utcTime * 1000.0) % 1000);
    time.year = static_cast<int16_t>(date % 100 + 2000);
    time.day = static_cast<uint8_t>(date / 10000);
    time.month = static_cast<uint8_t>(date / 100 - time.day * 100);
    int16_t week = 0;
    uint32_t seconds = 0;
    cvnDateToGpsWeek(time.year, time.month, time.day, time.hour, time.minute, time.second, &week, &seconds);
    time.gpsWeek = static_cast<uint16_t>(week);
    time.secondsOfWeek = time.milliseconds * 0.001 + seconds;
    Store(m_gpsTime, time);
    if (m_epoch.detailed.satellitesUsed != 0) {
        PublishOnce(kGpsTime);
    }
}

void cvnBCLDP::SetGpsTimeOfDay(double utcTime)
{
    int32_t date = m_lastUtcDate;
    if (m_lastUtcTime >= 0.0 && SecondsOfDay(utcTime) + kSecondsPerDay / 2 < SecondsOfDay(m_lastUtcTime)) {
        date = NextDate(date);
    }
    SetGpsTime(utcTime, date);
}

void cvnBCLDP::ExchangeLastKnown(cvnPositionData_t& position, float* heading)
{
    if (position.latitude == 0.0 && position.longitude == 0.0) {
        position.latitude = m_lastKnown.latitude;
        position.longitude = m_lastKnown.longitude;
        position.altitude = m_lastKnown.altitude;
        if (heading != nullptr) {
            *heading = m_lastKnown.heading;
        }
        m_restored = true;
        return;
    }
    m_lastKnown.latitude = position.latitude;
    m_lastKnown.longitude = position.longitude;
    m_lastKnown.altitude = position.altitude;
    m_lastKnown.latitudeMicro = DegreesToMicrodegrees(position.latitude);
    m_lastKnown.longitudeMicro = DegreesToMicrodegrees(position.longitude);
    if (heading != nullptr) {
        m_lastKnown.heading = *heading;
    }
}

void cvnBCLDP::ExchangeLastKnown(cvnMMResult_t& result)
{
    if (result.matchedLatitude == 0 && result.matchedLongitude == 0) {
        result.matchedLatitude = m_lastKnown.latitudeMicro;
        result.matchedLongitude = m_lastKnown.longitudeMicro;
        result.inputAltitude = static_cast<float>(m_lastKnown.altitude);
        result.heading = WholeDegrees(m_lastKnown.heading);
        m_restored = true;
        return;
    }
    m_lastKnown.latitudeMicro = result.matchedLatitude;
    m_lastKnown.longitudeMicro = result.matchedLongitude;
    m_lastKnown.latitude = result.matchedLatitude * 1e-6;
    m_lastKnown.longitude = result.matchedLongitude * 1e-6;
    m_lastKnown.altitude = result.inputAltitude;
    m_lastKnown.heading = result.heading;
}

bool cvnBCLDP::OnEpochComplete()
{
    Epoch& e = m_epoch;
    bool complete = e.gga && (e.rmc || e.vtg);
    if (complete && !e.gsa) {
        e.detailed.pdop = 1.6f * e.detailed.hdop;
        e.detailed.vdop = 1.3f * e.detailed.hdop;
        if (e.position.status == 1) {
            // Without an altitude of its own the fix is at most two-dimensional.
            const bool flat =
                e.altitudeStale || (e.position.altitude == 0.0 && e.detailed.satellitesUsed <= 5);
            std::memcpy(e.detailed.fixDimension, flat ? "2D" : "3D", 3);
        }
    } else if (!complete && e.rmc && e.gsa) {
        if (!e.gga) {
            // A second without GGA: the RMC's position with the RMC's fix state, rated by
            // the GSA's HDOP so that it is not taken for a poor fix. Only the GGA has an
            // altitude: the last one stands in, as for a GGA without one.
            const bool fix = e.rmcValid && e.detailed.satellitesUsed != 0;
            e.position.status = fix ? 1 : (e.position.status != 0 ? 2 : e.position.status);
            e.pvt.fixType = fix ? 0 : cvnPVTData_t::kNoFix;
            e.detailed.fixType = e.pvt.fixType;
            e.detailed.fixQuality = QualityFromHdop(e.detailed.hdop, e.pvt.fixType, fix ? 1 : 0);
            e.position.altitude = PublishedAltitude();
            e.altitudeStale = true;
        }
        complete = true;
    }
    if (complete) {
        // A GGA without HDOP is rated by the GSA's, when that has one.
        if (e.detailed.fixQuality == cvnDetailedPVTData_t::kQualityUnknown && e.detailed.hdop > 0.0f) {
            e.detailed.fixQuality = QualityFromHdop(e.detailed.hdop, e.detailed.fixType, e.position.status);
        }
        // A second whose RMC was lost still has its own time, from the GGA.
        if (e.gga && !e.rmc && e.ggaTime >= 0.0) {
            SetGpsTimeOfDay(e.ggaTime);
        }
        // Propagation counts the time since this fix from its arrival, not from an older one.
        if (m_propagation) {
            cvnCLockGuard caller(m_propagation->CallerLock());
            m_propagation->MarkFix();
        }
        SmoothFix();
        if (m_snapToRoad) {
            SnapToRoad();
        }
        PublishEpoch();
        MatchFix();
        FinishEpoch(true);
    }
    ClearEpoch();
    return complete;
}

void cvnBCLDP::ClearEpoch()
{
    const int32_t status = m_epoch.position.status;
    const int32_t source = m_epoch.pvt.source;
    m_epoch = Epoch{};
    m_epoch.position.status = status;
    m_epoch.pvt.source = source;
    m_publishedOnce = 0;
    m_matchDone = false;
}

void cvnBCLDP::SmoothFix()
{
    cvnPositionData_t& p = m_epoch.position;
    cvnPVTData_t& v = m_epoch.pvt;
    const cvnDetailedPVTData_t& d = m_epoch.detailed;
    if (p.status != 1) {
        return;
    }
    const double t = m_gpsTime.Record().secondsOfWeek;
    // The solution carries the fix's position, so that the previous one is a whole fix.
    v.position = p;
    if (m_previousPvt.position.latitude == 0.0 && m_previousPvt.position.longitude == 0.0) {
        m_previousPvt = v;
        m_previousPosition = p;
    }
    if (p.latitude == 0.0 && p.longitude == 0.0) {
        v = m_previousPvt;
        p = m_previousPosition;
        p.status = 3;
        return;
    }
    double speedTenth = 0.0;
    if (m_speedWindow.Full()) {
        speedTenth = 0.1 * m_speedWindow.LastValue();
    }
    const double n = d.satellitesUsed;
    const double e = d.horizontalError;
    // Without an error estimate (HDOP 0) the satellite term has no meaning: left out, so
    // that the rate gates stay on.
    const double threshold =
        10.0 * speedTenth * speedTenth / (speedTenth * speedTenth + 1.0) + (e > 0.0 ? 2.0 * n / e : 0.0);
    m_speedWindow.SetRateLimit(threshold);
    m_speedAdaptive.SetRateLimit(threshold);
    // Without an HDOP only the satellite count can call the fix poor: the threshold and the
    // quality byte rest on the error estimate.
    const bool rated = e > 0.0;
    const bool poor = n < 4 || (rated && (threshold < 0.5 || d.fixQuality < 50 || d.fixQuality == 255));

    double u = 0.0;
    bool rejected = false;
    if (m_mapMatching) {
        if (poor) {
            v = m_previousPvt;
            p = m_previousPosition;
            p.status = 3;
        }
        if (v.speed < 0.5f) {
            v.speed = 0.0f;
        }
        u = v.speed;
    } else {
        const double raw = v.speed;
        u = m_speedWindow.Update(v.speed, t, false);
        if (!poor && u < 2.0 && v.speed < 0.1f) {
            u = v.speed;
        }
        if (poor) {
            u = std::min(u, static_cast<double>(v.speed));
            if (u < 2.0) {
                v.speed = static_cast<float>(u);
                m_speedAdaptive.Reset();
            } else {
                v.speed = static_cast<float>(m_speedAdaptive.UpdateWith(v.speed, t, 0.8, 0.0, false, true));
            }
        } else {
            const double f = m_speedAdaptive.Update(v.speed, t, false, true);
            v.speed = static_cast<float>(f);
            if (u < 2.0 && raw - f > 0.15) {
                m_speedAdaptive.Reset();
                u = std::min(u, f);
                v.speed = static_cast<float>(u);
            }
        }
        rejected = !m_speedAdaptive.Accepted();
        if (m_navigationMode != 1) {
            if (std::fabs(m_previousPvt.position.altitude - p.altitude) > 100.0) {
                rejected = true;
            }
            m_previousPvt.position.altitude = p.altitude;
        }
    }
    if (rejected) {
        v = m_previousPvt;
        p = m_previousPosition;
        p.status = 3;
    }
    if (u < 0.5) {
        v.course = m_previousPvt.course;
        v.speed = 0.0f;
        if (!rejected) {
            if (std::fabs(p.latitude - m_meanLatitude.Mean()) * kMetresPerDegree > 30.0 ||
                std::fabs(p.longitude - m_meanLongitude.Mean()) * kMetresPerDegree > 30.0) {
                m_meanLatitude.Reset();
                m_meanLongitude.Reset();
                m_meanAltitude.Reset();
            }
            p.latitude = m_meanLatitude.Update(p.latitude, t, true);
            p.longitude = m_meanLongitude.Update(p.longitude, t, true);
            p.altitude = m_meanAltitude.Update(p.altitude, t, true);
        }
    } else if (m_meanLatitude.Count() > 0) {
        m_meanLatitude.Reset();
        m_meanLongitude.Reset();
        m_meanAltitude.Reset();
    }
    if (!m_headingPrimed) {
        m_headingPrimed = true;
        m_headingFilter.Reset();
        m_headingFilter.Update(v.course, t, false);
    }
    if (!m_mapMatching || v.speed != 0.0f) {
        double h = v.course;
        const double last = m_headingFilter.LastValue();
        if (std::fabs(h - last) > 180.0) {
            h += last > 180.0 ? 360.0 : -360.0;
        }
        const double k = 0.25 * v.speed;
        m_headingFilter.SetWeight(std::max(0.2, 0.5 / (1.0 + k * k)));
        double r = m_headingFilter.Update(h, t, false);
        m_headingFilter.SetWeight(0.5);
        if (r < 0.0) {
            r += 360.0;
        } else if (r > 360.0) {
            r -= 360.0;
        }
        v.course = static_cast<float>(r);
        m_previousPvt = v;
        m_previousPosition = p;
    }
}

void cvnBCLDP::PublishEpoch()
{
    cvnPositionData_t& p = m_epoch.position;
    cvnPVTData_t& v = m_epoch.pvt;
    cvnDetailedPVTData_t& d = m_epoch.detailed;
    ExchangeLastKnown(p, nullptr);
    Store(m_position, p);
    PublishOnce(kPosition);

    if (m_gpsTime.Lock() == 0) {
        v.time = m_gpsTime.Record();
        m_gpsTime.Unlock();
    }
    const int state = m_recorderState.load(std::memory_order_acquire);
    if (PlayerRuns() || m_restored) {
        v.source = cvnPVTData_t::kSourceRestored;
    } else if (state >= kReplayPvt && state <= kReplayLogLoop) {
        v.source = cvnPVTData_t::kSourceReplay;
    } else {
        v.source = cvnPVTData_t::kSourceReceiver;
    }
    m_restored = false;
    v.position = p;
    Store(m_pvt, v);
    PublishOnce(kPvt);

    d.pvt = v;
    d.fixType = v.fixType;
    Store(m_detailed, d);
    PublishOnce(kDetailedPvt);

    if (m_epoch.gsv && m_pvtSatellites.Lock() == 0) {
        cvnPVTSatellitesData_t& both = m_pvtSatellites.Record();
        both.detailed = d;
        if (m_satellites.Lock() == 0) {
            both.satellites = m_satellites.Record();
            m_satellites.Unlock();
        }
        m_pvtSatellites.Unlock();
        PublishOnce(kPvtSatellites);
    }
}

bool cvnBCLDP::MatchFix()
{
    if (!(m_snapToRoad || (WantedMask() & WantedBit(kMMResult)) != 0) || m_matchDone || m_epoch.position.status != 1) {
        return false;
    }
    if (!m_mapMatching) {
        FinishEpoch(true);
        return true;
    }
    // Without a propagation object (nobody wants the result) the fix goes out unmatched.
    if (!m_propagation || !EnsureMatcher()) {
        return false;
    }
    cvnPositionData_t& p = m_epoch.position;
    cvnPVTData_t& v = m_epoch.pvt;
    ExchangeLastKnown(p, nullptr);
    v.position = p;
    m_epoch.detailed.pvt = v;
    const cvnMMPosition_t input = BuildMatchInput();
    {
        // The step lock keeps a propagation request off the record while the match changes.
        cvnCLockGuard step(m_propagation->StepLock());
        cvnMMResult_t result;
        m_matcherMatched = false;
        if (cvnMM_SetPosition(&m_matcher, input) != 0 || cvnMM_GetResult(&m_matcher, result) != 0) {
            return false;
        }
        m_matcherMatched = true;
        m_match = result;
        ExchangeLastKnown(m_match);
        Store(m_mmResult, m_match);
        UpdatePropagation();
    }
    m_matchDone = true;
    GenerateManeuvers();
    UpdateSpeedLimit();
    return true;
}

// The fix takes the place of the last match on the road.
void cvnBCLDP::SnapToRoad()
{
    if (!m_matcherMatched || m_matcher == nullptr || !m_propagation) {
        return;
    }
    cvnMMResult_t r;
    {
        cvnCLockGuard step(m_propagation->StepLock());
        if (cvnMM_GetResult(&m_matcher, r) != 0) {
            return;
        }
    }
    ExchangeLastKnown(r);
    cvnPositionData_t& p = m_epoch.position;
    cvnPVTData_t& v = m_epoch.pvt;
    p.latitude = r.matchedLatitude * 1e-6;
    p.longitude = r.matchedLongitude * 1e-6;
    p.altitude = r.inputAltitude;
    v.course = r.heading;
    if (v.speed <= 1.2f) {
        v.speed = 0.0f;
    }
}

cvnMMPosition_t cvnBCLDP::BuildMatchInput() const
{
    const cvnDetailedPVTData_t& d = m_epoch.detailed;
    const cvnGPSTime_t& time = m_gpsTime.Record();
    cvnMMPosition_t in{};
    in.satellites = d.satellitesUsed;
    in.fixKind = static_cast<uint32_t>(d.fixType);
    in.time = static_cast<float>(time.secondsOfWeek);
    in.timeWord = time.gpsWeek;
    in.latitude = static_cast<float>(m_epoch.position.latitude);
    in.longitude = static_cast<float>(m_epoch.position.longitude);
    in.altitude = static_cast<float>(m_epoch.position.altitude);
    in.heading = d.pvt.course;
    in.speed = d.pvt.speed;
    in.dilution2 = 0.0f;
    in.horizontalError = d.horizontalError > 0.0f ? static_cast<uint32_t>(d.horizontalError) : 0u;
    in.vdop = d.vdop > 0.0f ? static_cast<uint32_t>(d.vdop) : 0u;
    in.hdop = d.hdop;
    return in;
}

void cvnBCLDP::FinishEpoch(bool withTime)
{
    // A match made in this epoch is not written over by the unmatched result, published or not.
    if ((m_publishedOnce & WantedBit(kMMResult)) != 0 || m_matchDone) {
        return;
    }
    cvnPositionData_t& p = m_epoch.position;
    cvnPVTData_t& v = m_epoch.pvt;
    ExchangeLastKnown(p, &v.course);
    v.position = p;
    m_epoch.detailed.pvt = v;

    MakeRawResult(DegreesToMicrodegrees(p.latitude), DegreesToMicrodegrees(p.longitude),
                  WholeDegrees(v.course), m_match);
    // The fix's altitude goes on with it, not the 0 of an empty result.
    m_match.inputAltitude = static_cast<float>(p.altitude);
    // Whole m/s, bounded to the 16-bit field.
    m_match.speed = v.speed > 0.0f ? static_cast<int16_t>(std::min(v.speed, 32767.0f)) : int16_t{0};
    m_match.qualityClass = p.status == 1 ? 7 : 0;
    if (withTime) {
        m_match.inputTimeWord = static_cast<int16_t>(m_gpsTime.Record().gpsWeek);
        m_match.inputTime = static_cast<float>(m_gpsTime.Record().secondsOfWeek);
    } else {
        m_match.inputTimeWord = 1;
        m_match.inputTime = 0.0f;
    }
    ExchangeLastKnown(m_match);
    Store(m_mmResult, m_match);
    UpdatePropagation();
    m_matchDone = true;
}

void cvnBCLDP::UpdatePropagation()
{
    PublishOnce(kMMResult);
    if (!m_propagation) {
        return;
    }
    // The propagation starts from what the receiver itself reported in this epoch's RMC, not
    // from the smoothed fix; an epoch without one keeps its own (never an older second's).
    if (!RouteSimulation() && !PlayerRuns() && m_epoch.rawFix) {
        m_match.rawLatitude = m_epoch.rawLatitude;
        m_match.rawLongitude = m_epoch.rawLongitude;
        m_match.rawHeading = static_cast<int16_t>(m_epoch.rawCourse);
    }
    // The simulator's one candidate carries the road's shape while it drives; otherwise the
    // matcher's candidates do.
    cvnMMCandidateList_t candidates{};
    const bool found = RouteSimulation() ? m_simulator.GetCandidateList(candidates) == 0
                                         : m_matcher != nullptr && cvnMM_GetCandidateList(&m_matcher, candidates) == 0;
    cvnCLockGuard caller(m_propagation->CallerLock());
    m_propagation->SetDbSession(WorkerSession());
    m_propagation->Update(&m_match, found ? &candidates : nullptr, m_propagationHold ? 1 : 0);
}

void cvnBCLDP::SaveLastPosition()
{
    cvnDetailedPVTData_t d;
    if (m_detailed.Lock() != 0) {
        return;
    }
    d = m_detailed.Record();
    m_detailed.Unlock();
    // The copy saved here is no record of the epoch: an empty one (the first fix, published
    // before its detailed record) must not mark the next fix as restored.
    const bool restored = m_restored;
    ExchangeLastKnown(d.pvt.position, &d.pvt.course);
    m_restored = restored;
    WriteSetting(kLatitudeSetting, cvnCSettingValue(d.pvt.position.latitude));
    WriteSetting(kLongitudeSetting, cvnCSettingValue(d.pvt.position.longitude));
    WriteSetting(kAltitudeSetting, cvnCSettingValue(d.pvt.position.altitude));
    WriteSetting(kHeadingSetting, cvnCSettingValue(static_cast<double>(d.pvt.course)));
    WriteSetting(kGpsWeekSetting, cvnCSettingValue(static_cast<int32_t>(d.pvt.time.gpsWeek)));
    WriteSetting(kGpsSecondSetting, cvnCSettingValue(d.pvt.time.secondsOfWeek));
}
