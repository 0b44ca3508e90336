// The vertical profile of a path (a route or a track): the part between two fractions of its
// length, resampled into evenly spaced points whose heights come from the finest elevation
// levels whose tiles on the part decode within a time budget.
#pragma once

#include "CElevationLevelSet.h"

#include <cstdint>
#include <vector>

class CElevationData;

struct ElevationProfileSample {
    double lon = 0.0;
    double lat = 0.0;
    double height = 0.0;
};

// A level chosen for a profile: its tiles on the part and its mean decode time.
struct ElevationProfileLevel {
    int16_t level = -1;
    double cellMetres = 0.0;
    int32_t tiles = 0;
    double decodeMs = 0.0;
};

class CElevationProfileBuilder {
public:
    static constexpr double kNoHeight = -32767.0;
    static constexpr double kNoPosition[2] = {-180.0, -90.0};

    // The data is borrowed; null gives a builder that refuses every path.
    explicit CElevationProfileBuilder(CElevationData* data) : m_data(data) {}
    virtual ~CElevationProfileBuilder() = default;
    CElevationProfileBuilder(const CElevationProfileBuilder&) = delete;
    CElevationProfileBuilder& operator=(const CElevationProfileBuilder&) = delete;

    // 1 when the path has a length; 0 without data, with fewer than 2 points or all in one place.
    int SetPath(const ElevationGeoPoint* points, int32_t count);
    double GetTotalKm() const { return m_totalKm; }
    // Fractions of the path's length, 0 to 1. 1 when every sample has been read.
    int Compute(double from, double to);
    void Reset();
    double GetPartKm() const { return m_partKm; }
    double GetMinHeight() const { return m_minHeight; }
    double GetMaxHeight() const { return m_maxHeight; }
    double HeightAt(int32_t index) const;
    ElevationGeoPoint PointAt(int32_t index) const;
    void SetSampleCount(int32_t count) { m_sampleCount = count > 0 ? count : 0; }
    int32_t GetSampleCount() const { return m_sampleCount; }
    void SetTimeBudget(double seconds) { m_timeBudget = seconds; }
    void SetLevelLimit(int32_t tiles) { m_levelLimit = tiles; }
    // 0 and the level whose heights were read; else non-zero and (-1, 0, 0).
    int GetSelectedLevel(ElevationProfileLevel* out) const;
    const std::vector<ElevationProfileLevel>& Selected() const { return m_selected; }

private:
    bool PositionAt(double km, ElevationGeoPoint* position, int32_t* segment) const;
    int Build();
    int SelectBlxLevels(const std::vector<ElevationGeoPoint>& samples);
    void AddSelected(const ElevationProfileLevel& level);

    CElevationData* m_data;
    std::vector<ElevationGeoPoint> m_points;
    std::vector<double> m_segmentKm;
    double m_boxMinLon = 0.0;
    double m_boxMaxLon = 0.0;
    double m_boxMinLat = 0.0;
    double m_boxMaxLat = 0.0;
    std::vector<ElevationProfileSample> m_results;
    int32_t m_sampleCount = 0;
    double m_from = -1.0;
    double m_to = -1.0;
    double m_maxHeight = -32767.0;
    double m_minHeight = 32767.0;
    double m_totalKm = 0.0;
    double m_partKm = 0.0;
    double m_timeBudget = 1.0;
    int32_t m_levelLimit = -1;
    std::vector<ElevationProfileLevel> m_selected;
};
