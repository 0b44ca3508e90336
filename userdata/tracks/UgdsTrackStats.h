// Length, enclosed area and perimeter of a path as running integer sums in store units, kept
// up to date as points are added and (for the active track) removed from its front. Short
// steps use a flat form with a cosine table, long ones the sphere distance of the platform.
// Also the longitude box of routes, which may wrap across the 180° meridian.
#pragma once

#include <cstdint>

struct TrackPoint;

// Thirteen words; the active track keeps a copy of them in the additional header.
struct TrackStatistics {
    uint32_t firstLon = 0;
    uint32_t firstLat = 0;
    uint32_t lastLon = 0;
    uint32_t lastLat = 0;
    uint64_t segmentLength = 0;  // longitude units, steps inside a segment
    uint64_t totalLength = 0;    // every step, segment breaks included
    int64_t areaSum = 0;         // shoelace sum
    uint32_t minLat = 0;
    uint32_t maxLat = 0;
    int32_t count = 0;

    static constexpr uint32_t kBytes = 52;
    void Store(uint8_t* out) const;
    static TrackStatistics Load(const uint8_t* in);
};

namespace UgdsTrackStats {
constexpr double kMetresPerUnit = 0.01862794161710327;
constexpr double kUnitsPerMetre = 53.6827965512759;

// Entry i = floor(65536 cos(i × 90° / 4096)); 65535 at 0, 1 at 4096.
uint32_t Cosine(uint32_t i);
// Cosine entry of the mean of two latitude words.
uint32_t MeanLatitudeCosine(uint32_t lat1, uint32_t lat2);
// Distance in longitude units, the short way round the date line.
uint32_t StepDistance(uint32_t lonA, uint32_t latA, uint32_t lonB, uint32_t latB);
// Signed longitude step used by the area sum.
int64_t LongitudeStep(uint32_t lonA, uint32_t lonB);
}  // namespace UgdsTrackStats

void TRKI_StatReset(TrackStatistics& stats);
void TRKI_StatAddPoint(TrackStatistics& stats, uint32_t lon, uint32_t lat, bool inSegment);
// Adds points in order as TRKI_StatAddPoint would; a step counts in the segment unless the
// point before it ends one (the first point's step never does).
void TRKI_StatAddPoints(TrackStatistics& stats, const TrackPoint* points, uint32_t count);
// Removes the oldest step; the point given is the new first point.
void TRKI_StatRemovePoint(TrackStatistics& stats, uint32_t lon, uint32_t lat, bool inSegment);
float TRKI_StatLength(const TrackStatistics& stats);
float TRKI_StatArea(const TrackStatistics& stats);
float TRKI_StatPerimeter(const TrackStatistics& stats);

// Route box corners: longitude, latitude, elevation word (flag byte in bits 0-7). Extends the
// box by the point (its previous longitude given); 1 when the step crossed the 180° meridian.
int RTEI_ExtendBox(uint32_t boxMin[3], uint32_t boxMax[3], const uint32_t point[3], uint32_t previousLon);
