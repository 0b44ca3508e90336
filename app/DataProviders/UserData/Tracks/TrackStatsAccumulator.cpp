#include "TrackStatsAccumulator.h"

#include "CElevationRetriever.h"
#include "CoordinateConversions.h"
#include "cvnGeodesy.h"

#include <algorithm>
#include <cmath>

namespace Tracks {

namespace {

cvnMicroDegPoint MicroOf(const TrackPoint& p)
{
    return cvnMicroDegPoint{DegreesToMicrodegrees(StorePointLongitude(p)), DegreesToMicrodegrees(StorePointLatitude(p))};
}

}  // namespace

double StorePointLongitude(const TrackPoint& p)
{
    return RawLongitudeToDegrees(UgdsStorePoint_t{p.lon, p.lat});
}

double StorePointLatitude(const TrackPoint& p)
{
    return RawLatitudeToDegrees(UgdsStorePoint_t{p.lon, p.lat});
}

float StorePointElevation(const TrackPoint& p)
{
    return static_cast<float>(p.flags >> 8) / 256.0f;
}

// ---- speed filter -----------------------------------------------------------------------------

double SpeedFilter::Step(double speed, int dt)
{
    if (dt == 0)
        return speed;
    const int held = m_heldTime + dt;
    const double acceleration = std::fabs(speed - m_lastAccepted) / held;
    if (acceleration >= m_threshold && m_rejections < m_maxRejections) {
        ++m_rejections;
        m_heldTime = held;
        return m_lastAccepted;
    }
    m_lastAccepted = speed;
    m_rejections = 0;
    m_heldTime = 0;
    return speed;
}

void SpeedFilter::Reset()
{
    m_lastAccepted = 0.0;
    m_rejections = 0;
    m_heldTime = 0;
}

// ---- vertical figures -------------------------------------------------------------------------

bool VerticalStats::AddElevation(double elevation, uint32_t time, bool segmentEnd)
{
    if (firstSample) {
        firstElevation = elevation;
        firstSample = false;
    }
    if (resetPending) {
        lastElevation = elevation;
        lastTime = time;
        resetPending = segmentEnd;
        return true;
    }
    const double delta = elevation - lastElevation;
    resetPending = segmentEnd;
    if (time < lastTime)
        return false;
    const uint32_t previousTime = lastTime;
    lastElevation = elevation;
    lastTime = time;
    if (delta == 0.0)
        return true;
    const double dt = static_cast<double>(time - previousTime);
    if (time != previousTime && std::fabs(delta) / dt > TrackStatsAccumulator::kMaxSpeed)
        return true;
    if (delta > 0.0) {
        ascent += delta;
        ascentTime += dt;
    } else {
        descent += -delta;
        descentTime += dt;
    }
    return true;
}

bool VerticalStats::Finish()
{
    finalElevation = lastElevation;
    if (ascentTime == 0.0 || descentTime == 0.0)
        return false;
    ascentRate = ascent / ascentTime;
    descentRate = descent / descentTime;
    return true;
}

// ---- elevation sampler ------------------------------------------------------------------------

ElevationSampler::ElevationSampler(int capacity, VerticalStats* vertical, bool useMapElevation)
    : m_positions(static_cast<size_t>(capacity) * 2),
      m_samples(static_cast<size_t>(capacity)),
      m_elevations(static_cast<size_t>(capacity)),
      m_capacity(capacity),
      m_useMapElevation(useMapElevation),
      m_vertical(vertical)
{
    m_interpolator.SetSpacing(100, kSpacingMetres);
}

ElevationSampler::~ElevationSampler() = default;

void ElevationSampler::AddPoint(const TrackPoint& p, double distance, bool segmentEnd)
{
    const float elevation = StorePointElevation(p);
    if (!m_useMapElevation) {
        m_vertical->AddElevation(elevation, p.time, segmentEnd);
        return;
    }
    if (m_failed)
        return;
    const double longitude = StorePointLongitude(p);
    const double latitude = StorePointLatitude(p);
    if (m_firstPoint) {
        m_firstPoint = false;
        m_previous = p;
        AddSample(longitude, latitude, p.time, elevation, segmentEnd);
        return;
    }
    if (distance < kSpacingMetres) {
        AddSample(longitude, latitude, p.time, elevation, segmentEnd);
    } else {
        const StepPoint from{StorePointLongitude(m_previous), StorePointLatitude(m_previous)};
        m_interpolator.Begin(from, StepPoint{longitude, latitude}, m_previous.time, p.time, false,
                             distance * kDegreesPerMetre);
        const float previousElevation = StorePointElevation(m_previous);
        bool ok = true;
        while (ok && m_interpolator.Next()) {
            ++m_filled;
            ok = AddSample(m_interpolator.Point().x, m_interpolator.Point().y,
                           static_cast<uint32_t>(m_interpolator.Value()), previousElevation, false);
        }
        if (!m_failed)
            AddSample(longitude, latitude, p.time, elevation, segmentEnd);
    }
    m_previous = p;
}

bool ElevationSampler::AddSample(double longitude, double latitude, uint32_t time, float elevation, bool segmentEnd)
{
    const size_t at = static_cast<size_t>(m_count);
    m_positions[at * 2] = longitude;
    m_positions[at * 2 + 1] = -latitude;
    m_samples[at] = Sample{time, elevation, static_cast<uint8_t>(segmentEnd ? 1 : 0)};
    ++m_count;
    if (m_count < m_capacity)
        return true;
    const bool flushed = Flush();
    m_count = 0;
    return flushed;
}

bool ElevationSampler::Flush()
{
    if (m_count == 0)
        return true;
    if (!m_retriever)
        m_retriever = std::make_unique<CElevationRetriever>();
    ++m_lookups;
    if (!m_retriever->GetElevations(m_positions.data(), m_count, m_elevations.data())) {
        m_failed = true;
        m_vertical->valid = false;
        return false;
    }
    for (int i = 0; i < m_count; ++i) {
        const Sample& sample = m_samples[static_cast<size_t>(i)];
        int16_t& elevation = m_elevations[static_cast<size_t>(i)];
        if (elevation > -9999) {
            if (m_mode == 1)
                m_vertical->resetPending = true;
            m_mode = 2;
        } else {
            if (m_mode == 2)
                m_vertical->resetPending = true;
            elevation = static_cast<int16_t>(std::clamp(sample.elevation, -32768.0f, 32767.0f));
            m_mode = 1;
        }
        m_vertical->AddElevation(elevation, sample.time, sample.segmentEnd != 0);
    }
    return true;
}

void ElevationSampler::Finish()
{
    if (m_useMapElevation && !m_failed) {
        Flush();
        m_count = 0;
    }
}

// ---- accumulator ------------------------------------------------------------------------------

TrackStatsAccumulator::TrackStatsAccumulator(bool useMapElevation)
    : sampler(std::make_unique<ElevationSampler>(100, &vertical, useMapElevation))
{
}

TrackStatsAccumulator::~TrackStatsAccumulator() = default;

void TrackStatsAccumulator::AddPoint(const TrackPoint& p)
{
    const bool segmentEnd = (p.flags & TrackFlags::kSegmentEnd) != 0;
    if (segmentEnd)
        ++segmentCount;
    maxTime = std::max(maxTime, p.time);
    minTime = std::min(minTime, p.time);
    if (noFirstPoint) {
        firstPoint = p;
        noFirstPoint = false;
    }
    ++pointCount;
    const cvnMicroDegPoint micro = MicroOf(p);
    if (segmentStart) {
        speedFilter.Reset();
        segmentStart = segmentEnd;
        sampler->AddPoint(p, 0.0, segmentEnd);
        lastPoint = p;
        lastLonMicro = micro.x;
        lastLatMicro = micro.y;
        return;
    }
    const double d = cvnGeoInverseMicroDeg(cvnMicroDegPoint{lastLonMicro, lastLatMicro}, micro, nullptr, nullptr, 0);
    const int dt = static_cast<int>(p.time - lastPoint.time);
    if (segmentEnd)
        segmentStart = true;
    if (dt > 0 && d / dt < kMaxSpeed) {
        const double v = speedFilter.Step(d / dt, dt);
        distance += d;
        sampler->AddPoint(p, d, segmentEnd);
        if (v > maxSpeed)
            maxSpeed = v;
        if (v < kMovingSpeed) {
            stoppedTime += dt;
        } else {
            movingTime += dt;
            movingDistance += d;
        }
    }
    lastPoint = p;
    lastLonMicro = micro.x;
    lastLatMicro = micro.y;
}

void TrackStatsAccumulator::Finish()
{
    if (!segmentStart)
        ++segmentCount;
    if (movingTime + stoppedTime > 0)
        averageSpeed = distance / (movingTime + stoppedTime);
    straightDistance = cvnGeoInverseMicroDeg(MicroOf(firstPoint), MicroOf(lastPoint), nullptr, nullptr, 0);
    sampler->Finish();
    vertical.Finish();
}

}  // namespace Tracks
