// Generated tracks for the track tests: a wandering path of points a few metres apart, one
// second apart, with elevations, in store units.
#pragma once

#include "UgdsApi.h"
#include "UgdsTrackFormat.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace UgdsTrackTesting {

constexpr uint32_t kStartTime = 1000000000;

inline TrackPoint PointAt(double lat, double lon, uint32_t time, double elevation, int32_t flags = 0)
{
    UgdsStorePoint_t p;
    UgdsApi::LatToStoreUnits(p, lat);
    UgdsApi::LonToStoreUnits(p, lon);
    return {p.lon, p.lat, time, static_cast<int32_t>(static_cast<int32_t>(elevation * 256) * 256) | flags};
}

// n points from (lat, lon), heading turning slowly, steps of about stepMetres.
inline std::vector<TrackPoint> Wander(size_t n, double lat = 47.0, double lon = 8.0, double stepMetres = 8.0,
                                      uint32_t seed = 1)
{
    std::vector<TrackPoint> out;
    double heading = 0.3 * seed;
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(PointAt(lat, lon, kStartTime + static_cast<uint32_t>(i), 400.0 + 30.0 * std::sin(i * 0.01)));
        state = state * 1664525u + 1013904223u;
        heading += ((state >> 16) % 1000 - 500) / 1000.0 * 0.6;
        lat += stepMetres * std::cos(heading) / 111120.0;
        lon += stepMetres * std::sin(heading) / (111120.0 * std::cos(lat * M_PI / 180.0));
        if (lon > 180)
            lon -= 360;
        if (lon < -180)
            lon += 360;
    }
    return out;
}

inline bool SamePoint(const TrackPoint& a, const TrackPoint& b)
{
    return a.lon == b.lon && a.lat == b.lat && a.time == b.time && a.flags == b.flags;
}

}  // namespace UgdsTrackTesting
