#include "UgdsTrackStats.h"

#include "CTrackPointFilter.h"
#include "UgdsApi.h"
#include "UgdsBytes.h"
#include "UgdsTrackFormat.h"
#include "cvnGeodesy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Steps at least this long in both directions (about 0.2087°) use the sphere distance.
constexpr uint32_t kFlatLimit = 0x130001;
// A quarter of the squared metres per unit, divided by 65536.
constexpr double kAreaFactor = 1.3237007480247803e-09;

uint32_t ShortWay(uint32_t d)
{
    return d > 0x3FFFFFFF ? (d <= 0x7FFFFFFF ? 0x7FFFFFFF - d : 0) : d;
}

// The sphere distance of a long step, kept out of line: a track seldom takes one.
[[gnu::noinline]] uint32_t SphereStep(uint32_t lonA, uint32_t latA, uint32_t lonB, uint32_t latB)
{
    const double metres = cvnGeoInverse(UgdsApi::StoreUnitsToLat(latA), UgdsApi::StoreUnitsToLon(lonA),
                                        UgdsApi::StoreUnitsToLat(latB), UgdsApi::StoreUnitsToLon(lonB), nullptr,
                                        nullptr, 0);
    const double units = metres * UgdsTrackStats::kUnitsPerMetre;
    return units >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(units);
}

}  // namespace

void TrackStatistics::Store(uint8_t* out) const
{
    UgdsBytes b(out, kBytes);
    b.PutU32(0, firstLon);
    b.PutU32(4, firstLat);
    b.PutU32(8, lastLon);
    b.PutU32(12, lastLat);
    b.PutU32(16, static_cast<uint32_t>(segmentLength));
    b.PutU32(20, static_cast<uint32_t>(segmentLength >> 32));
    b.PutU32(24, static_cast<uint32_t>(totalLength));
    b.PutU32(28, static_cast<uint32_t>(totalLength >> 32));
    b.PutU32(32, static_cast<uint32_t>(static_cast<uint64_t>(areaSum)));
    b.PutU32(36, static_cast<uint32_t>(static_cast<uint64_t>(areaSum) >> 32));
    b.PutU32(40, minLat);
    b.PutU32(44, maxLat);
    b.PutU32(48, static_cast<uint32_t>(count));
}

TrackStatistics TrackStatistics::Load(const uint8_t* in)
{
    UgdsBytes b(const_cast<uint8_t*>(in), kBytes);
    TrackStatistics s;
    s.firstLon = b.U32(0);
    s.firstLat = b.U32(4);
    s.lastLon = b.U32(8);
    s.lastLat = b.U32(12);
    s.segmentLength = b.U32(16) | static_cast<uint64_t>(b.U32(20)) << 32;
    s.totalLength = b.U32(24) | static_cast<uint64_t>(b.U32(28)) << 32;
    s.areaSum = static_cast<int64_t>(b.U32(32) | static_cast<uint64_t>(b.U32(36)) << 32);
    s.minLat = b.U32(40);
    s.maxLat = b.U32(44);
    s.count = static_cast<int32_t>(b.U32(48));
    return s;
}

namespace UgdsTrackStats {

uint32_t Cosine(uint32_t i)
{
    static const std::array<uint16_t, 4097> table = [] {
        std::array<uint16_t, 4097> t{};
        for (uint32_t k = 0; k <= 4096; ++k)
            t[k] = static_cast<uint16_t>(std::min(65535.0, std::floor(65536.0 * std::cos(k * M_PI / 8192.0))));
        t[4096] = 1;
        return t;
    }();
    return table[std::min<uint32_t>(i, 4096)];
}

namespace {

// The bodies below are inline so that the per-point loop of a whole track takes them in.
inline uint32_t MeanCosine(uint32_t lat1, uint32_t lat2)
{
    const int32_t k = static_cast<int32_t>((lat1 + lat2) >> 19);
    return Cosine(static_cast<uint32_t>(std::abs(4096 - k)));
}

inline uint32_t Step(uint32_t lonA, uint32_t latA, uint32_t lonB, uint32_t latB)
{
    const int64_t d = static_cast<int32_t>(lonA - lonB);
    const uint32_t dx = ShortWay(static_cast<uint32_t>(d < 0 ? -d : d));
    const uint32_t dy = (latA > latB ? latA - latB : latB - latA) / 2;
    if (dx < kFlatLimit || dy < kFlatLimit) {
        const uint64_t m = (static_cast<uint64_t>(MeanCosine(latA, latB)) * dx) >> 16;
        return IntegerSqrt(m * m + static_cast<uint64_t>(dy) * dy);
    }
    return SphereStep(lonA, latA, lonB, latB);
}

inline int64_t SignedLongitudeStep(uint32_t lonA, uint32_t lonB)
{
    const int64_t d = static_cast<int32_t>(lonA - lonB);
    bool negative = d < 0;
    const uint32_t magnitude = static_cast<uint32_t>(negative ? -d : d);
    const uint32_t shortWay = ShortWay(magnitude);
    if (shortWay != magnitude)
        negative = !negative;
    return negative ? -static_cast<int64_t>(shortWay) : shortWay;
}

}  // namespace

uint32_t MeanLatitudeCosine(uint32_t lat1, uint32_t lat2)
{
    return MeanCosine(lat1, lat2);
}

uint32_t StepDistance(uint32_t lonA, uint32_t latA, uint32_t lonB, uint32_t latB)
{
    return Step(lonA, latA, lonB, latB);
}

int64_t LongitudeStep(uint32_t lonA, uint32_t lonB)
{
    return SignedLongitudeStep(lonA, lonB);
}

}  // namespace UgdsTrackStats

namespace {

// u(A→B) × (lat(A) + lat(B)); latitude words stay below 2^31, so the sum fits 32 bits.
inline int64_t AreaTerm(uint32_t lonA, uint32_t latA, uint32_t lonB, uint32_t latB)
{
    return UgdsTrackStats::SignedLongitudeStep(lonA, lonB) * static_cast<int64_t>(static_cast<uint32_t>(latA + latB));
}

inline int64_t AddWrapping(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

inline void AddPoint(TrackStatistics& stats, uint32_t lon, uint32_t lat, bool inSegment)
{
    if (stats.count <= 0) {
        stats.firstLon = stats.lastLon = lon;
        stats.firstLat = stats.lastLat = lat;
        stats.minLat = stats.maxLat = lat;
        stats.count = 1;
        return;
    }
    ++stats.count;
    const uint32_t d = UgdsTrackStats::Step(stats.lastLon, stats.lastLat, lon, lat);
    stats.totalLength += d;
    if (inSegment)
        stats.segmentLength += d;
    stats.areaSum = AddWrapping(stats.areaSum, AreaTerm(stats.lastLon, stats.lastLat, lon, lat));
    stats.minLat = std::min(stats.minLat, lat);
    stats.maxLat = std::max(stats.maxLat, lat);
    stats.lastLon = lon;
    stats.lastLat = lat;
}

}  // namespace

void TRKI_StatReset(TrackStatistics& stats)
{
    stats.segmentLength = 0;
    stats.totalLength = 0;
    stats.areaSum = 0;
    stats.count = 0;
}

void TRKI_StatAddPoint(TrackStatistics& stats, uint32_t lon, uint32_t lat, bool inSegment)
{
    AddPoint(stats, lon, lat, inSegment);
}

void TRKI_StatAddPoints(TrackStatistics& stats, const TrackPoint* points, uint32_t count)
{
    TrackStatistics sums = stats;  // a local copy, so the sums stay in registers
    for (uint32_t i = 0; i < count; ++i)
        AddPoint(sums, points[i].lon, points[i].lat,
                 i > 0 && !(points[i - 1].flags & TrackFlags::kSegmentEnd));
    stats = sums;
}

void TRKI_StatRemovePoint(TrackStatistics& stats, uint32_t lon, uint32_t lat, bool inSegment)
{
    if (stats.count <= 0)
        return;
    --stats.count;
    const uint32_t d = UgdsTrackStats::StepDistance(stats.firstLon, stats.firstLat, lon, lat);
    stats.totalLength -= std::min<uint64_t>(d, stats.totalLength);
    if (inSegment)
        stats.segmentLength -= std::min<uint64_t>(d, stats.segmentLength);
    stats.areaSum = AddWrapping(stats.areaSum, -AreaTerm(stats.firstLon, stats.firstLat, lon, lat));
    stats.firstLon = lon;
    stats.firstLat = lat;
}

float TRKI_StatLength(const TrackStatistics& stats)
{
    return static_cast<float>(static_cast<double>(stats.segmentLength) * UgdsTrackStats::kMetresPerUnit);
}

float TRKI_StatPerimeter(const TrackStatistics& stats)
{
    if (stats.count <= 0)
        return 0.0f;
    const uint64_t closing = UgdsTrackStats::StepDistance(stats.lastLon, stats.lastLat, stats.firstLon, stats.firstLat);
    return static_cast<float>(static_cast<double>(stats.totalLength + closing) * UgdsTrackStats::kMetresPerUnit);
}

float TRKI_StatArea(const TrackStatistics& stats)
{
    if (stats.count <= 0)
        return 0.0f;
    const int64_t sum = AddWrapping(stats.areaSum, AreaTerm(stats.lastLon, stats.lastLat, stats.firstLon, stats.firstLat));
    const double s = std::fabs(static_cast<double>(sum));
    const double c = UgdsTrackStats::MeanLatitudeCosine(stats.minLat, stats.maxLat);
    return static_cast<float>(c * s * kAreaFactor);
}

int RTEI_ExtendBox(uint32_t boxMin[3], uint32_t boxMax[3], const uint32_t point[3], uint32_t previousLon)
{
    UgdsStorePoint_t scratch{};
    const uint32_t W = UgdsApi::LonToStoreUnits(scratch, -180.0);
    const uint32_t E = UgdsApi::LonToStoreUnits(scratch, 180.0);
    const uint32_t H = UgdsApi::LonToStoreUnits(scratch, 0.0);
    const uint32_t a = previousLon;
    const uint32_t c = point[0];
    uint32_t& m = boxMin[0];
    uint32_t& M = boxMax[0];
    int crossed = 0;
    auto full = [&] {
        m = W;
        M = E;
    };
    if (!(m == W && M == E)) {
        if (a < c) {
            if (c - a > H) {
                crossed = 1;
                if (c <= M || a > M)
                    full();
                else if (!(a < m && m <= c))
                    m = c;
            } else if (!(c <= M || M < a)) {
                if (a >= m || c < m)
                    M = c;
                else
                    full();
            }
        } else {
            if (a - c > H) {
                crossed = 1;
                if (c >= m || a < m)
                    full();
                else if (a <= M || c > M)
                    M = c;
            } else if (!(c >= m || m > a)) {
                if (a <= M || c > M)
                    m = c;
                else
                    full();
            }
        }
    }
    boxMin[1] = std::min(boxMin[1], point[1]);
    boxMax[1] = std::max(boxMax[1], point[1]);
    const int32_t e = static_cast<int32_t>(point[2]) >> 8;
    auto widen = [&](uint32_t& word, bool lower) {
        const int32_t own = static_cast<int32_t>(word) >> 8;
        const int32_t chosen = lower ? std::min(own, e) : std::max(own, e);
        word = (static_cast<uint32_t>(chosen) << 8) | (word & 0xFF);
    };
    widen(boxMin[2], true);
    widen(boxMax[2], false);
    return crossed;
}
