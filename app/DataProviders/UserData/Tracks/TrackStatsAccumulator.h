// One pass over a track's stored points: distance, moving and stopped time, speeds with a
// filter against GPS glitches, segments, and the vertical figures either from the recorded
// elevations or from the map's elevation model at the points and between them.
#pragma once

#include "SegmentStepper.h"
#include "UgdsTrackFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

class CElevationRetriever;

namespace Tracks {

// Degrees and elevation of a store point.
double StorePointLongitude(const TrackPoint& p);
double StorePointLatitude(const TrackPoint& p);
float StorePointElevation(const TrackPoint& p);

class SpeedFilter {
public:
    SpeedFilter(double threshold = 3.0, int maxRejections = 3) : m_maxRejections(maxRejections), m_threshold(threshold)
    {
    }
    double Step(double speed, int dt);
    void Reset();

private:
    double m_lastAccepted = 0.0;
    int m_rejections = 0;
    int m_heldTime = 0;
    int m_maxRejections;
    double m_threshold;
};

struct VerticalStats {
    bool AddElevation(double elevation, uint32_t time, bool segmentEnd);
    bool Finish();

    double lastElevation = 0.0;
    uint32_t lastTime = 0;
    bool firstSample = true;
    bool resetPending = true;
    double ascent = 0.0;
    double descent = 0.0;
    double ascentTime = 0.0;
    double descentTime = 0.0;
    double ascentRate = 0.0;
    double descentRate = 0.0;
    double firstElevation = 0.0;
    double finalElevation = 0.0;
    bool valid = true;
};

class ElevationSampler {
public:
    static constexpr double kSpacingMetres = 50.0;
    static constexpr double kDegreesPerMetre = 8.999280057595392e-06;

    ElevationSampler(int capacity, VerticalStats* vertical, bool useMapElevation);
    ~ElevationSampler();
    ElevationSampler(const ElevationSampler&) = delete;
    ElevationSampler& operator=(const ElevationSampler&) = delete;

    void AddPoint(const TrackPoint& p, double distance, bool segmentEnd);
    void Finish();

    // For the statistics of a pass: the map lookups made, the samples taken between points.
    int Lookups() const { return m_lookups; }
    int FilledSamples() const { return m_filled; }

private:
    struct Sample {
        uint32_t time = 0;
        float elevation = 0.0f;
        uint8_t segmentEnd = 0;
    };
    bool AddSample(double longitude, double latitude, uint32_t time, float elevation, bool segmentEnd);
    bool Flush();

    int m_mode = 0;
    std::vector<double> m_positions;
    std::vector<Sample> m_samples;
    std::vector<int16_t> m_elevations;
    int m_count = 0;
    int m_capacity;
    bool m_useMapElevation;
    SegmentStepper m_interpolator;
    VerticalStats* m_vertical;
    std::unique_ptr<CElevationRetriever> m_retriever;
    bool m_firstPoint = true;
    TrackPoint m_previous{};
    bool m_failed = false;
    int m_lookups = 0;
    int m_filled = 0;
};

class TrackStatsAccumulator {
public:
    static constexpr double kMaxSpeed = 277.777778;  // 1000 km/h
    static constexpr double kMovingSpeed = 0.5;

    explicit TrackStatsAccumulator(bool useMapElevation);
    ~TrackStatsAccumulator();

    void AddPoint(const TrackPoint& p);
    void Finish();

    double GetAverageSpeed() const { return averageSpeed; }
    double GetMovingAverageSpeed() const { return movingTime != 0 ? movingDistance / movingTime : 0.0; }
    const ElevationSampler& Sampler() const { return *sampler; }

    bool segmentStart = true;
    bool noFirstPoint = true;
    TrackPoint lastPoint{};
    TrackPoint firstPoint{};
    int pointCount = 0;
    int32_t lastLonMicro = 0;
    int32_t lastLatMicro = 0;
    int movingTime = 0;
    int stoppedTime = 0;
    double distance = 0.0;
    double maxSpeed = 0.0;
    double averageSpeed = 0.0;
    double straightDistance = 0.0;
    double movingDistance = 0.0;
    int segmentCount = 0;
    VerticalStats vertical;
    std::unique_ptr<ElevationSampler> sampler;
    uint32_t maxTime = 0;
    uint32_t minTime = 0xFFFFFFFFu;
    SpeedFilter speedFilter{3.0, 3};
};

}  // namespace Tracks
