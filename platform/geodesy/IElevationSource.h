// The elevation source: terrain heights of the open map set's elevation data for the screens
// and services that need them (one height per point, the levels and their descriptions, and
// profiles along paths). The map service implements it; callers own what they create.
#pragma once

#include <cstdint>

// The public description of an elevation level: scales as zoom levels (0xFF where a scale
// has none).
struct CElevationLevelInfo {
    struct Entry {
        uint8_t zoom = 0xFF;
        int16_t values[3] = {0, 0, 0};   // metre step, feet step, contour mark
    };
    uint8_t minZoom = 0xFF;
    uint8_t maxZoom = 0xFF;
    uint16_t entryCount = 0;
    Entry* entries = nullptr;   // the caller's, freed with delete[]
    int16_t firstValue = 0;
    int32_t step = 0;
    int32_t contourMetres = 0;
    uint8_t contourFlag = 0;
};

// The first level a profile read its heights from.
struct CElevationProfileLevel {
    int16_t level = -1;
    int32_t tiles = 0;
    double decodeMs = 0.0;
};

// Heights along a path; points are (longitude, latitude) in degrees, lengths in kilometres.
class IElevationProfile {
public:
    virtual ~IElevationProfile() = default;
    virtual int SetPath(const double* points, int32_t count) = 0;
    virtual double GetLength() = 0;
    virtual int Compute(double from, double to) = 0;
    virtual void Clear() = 0;
    virtual double GetPartLength() = 0;
    virtual double GetMinElevation() = 0;
    virtual double GetMaxElevation() = 0;
    virtual double GetSampleElevation(int32_t index) = 0;
    virtual void GetSamplePoint(double* out, int32_t index) = 0;
    virtual void SetSampleCount(int32_t count) = 0;
    virtual int32_t GetSampleCount() = 0;
    // 0 and the level; else non-zero and (-1, 0, 0).
    virtual int GetProfileLevel(CElevationProfileLevel* out) = 0;
    virtual void SetTimeBudget(double seconds) = 0;
    virtual void SetLevelLimit(int32_t tiles) = 0;
};

class IElevationSource {
public:
    // GetElevations succeeded.
    static constexpr uint32_t kElevationsFilled = 0;
    // No elevation data answered; the output is not to be used.
    static constexpr uint32_t kNoElevationData = 0x40040000;

    virtual ~IElevationSource() = default;

    // 0 without data.
    virtual uint16_t GetLevelCount() = 0;
    // 1 when the level exists and was read.
    virtual int GetLevelInfo(int32_t level, CElevationLevelInfo* info) = 0;
    // points: count pairs of doubles in the map engine's geographic form (x = longitude in
    // degrees, y = latitude in degrees negated). elevations: count signed 16-bit values out.
    virtual uint32_t GetElevations(const double* points, int32_t count, int16_t* elevations) = 0;
    // The height in metres at one point (the form of GetElevations); 0 without a height.
    virtual double GetElevationValue(const double* point) = 0;
    // Null when memory runs out.
    virtual IElevationProfile* CreateProfile() = 0;
};
