#include "CElevationProfileBuilder.h"

#include "CElevationData.h"
#include "EngGeoRoutines.h"
#include "EngHooks.h"
#include "cvnHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double kSegmentSlack = 0.00001;
constexpr double kUnknownTime = 0.00001;
constexpr double kNoLimit = 100000.0;
constexpr double kMaxMissingShare = 0.5;
constexpr double kRereadBelow = -1001.0;
constexpr double kCountedFrom = -999.0;

double Km(const ElevationGeoPoint& a, const ElevationGeoPoint& b)
{
    return GeoDistanceMetres({a.lon, a.lat}, {b.lon, b.lat}) * 0.001;
}

// Ticks of the engine clock between two readings, in seconds; 0 without a clock.
double TickSeconds(int64_t start, int64_t end)
{
    if (start < 0 || end < 0) {
        return 0.0;
    }
    return static_cast<double>(static_cast<uint32_t>(end - start)) * 0.001;
}

void DebugTime(const char* label, double seconds)
{
    char line[64];
    std::snprintf(line, sizeof line, "%s time: %.3f \n", label, seconds);
    const std::string text(line);
    cvnHost::DebugOutput(std::u16string(text.begin(), text.end()));
}

}  // namespace

int CElevationProfileBuilder::SetPath(const ElevationGeoPoint* points, int32_t count)
{
    if (m_data == nullptr || points == nullptr || count < 2) {
        return 0;
    }
    Reset();
    m_points.assign(points, points + count);
    m_segmentKm.resize(static_cast<size_t>(count) - 1);
    m_totalKm = 0.0;
    for (int32_t i = 0; i + 1 < count; ++i) {
        m_segmentKm[i] = Km(m_points[i], m_points[i + 1]);
        m_totalKm += m_segmentKm[i];
    }
    return m_totalKm != 0.0 ? 1 : 0;
}

void CElevationProfileBuilder::Reset()
{
    m_results.clear();
    m_minHeight = 32767.0;
    m_maxHeight = -32767.0;
    m_from = m_to = -1.0;
    m_partKm = 0.0;
}

int CElevationProfileBuilder::Compute(double from, double to)
{
    if (m_points.empty() || from < 0.0 || from > 1.0 || to < 0.0 || to > 1.0) {
        return 0;
    }
    m_from = from;
    m_to = to;
    return Build();
}

double CElevationProfileBuilder::HeightAt(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_results.size()) {
        return kNoHeight;
    }
    return m_results[index].height;
}

ElevationGeoPoint CElevationProfileBuilder::PointAt(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_results.size()) {
        return {kNoPosition[0], kNoPosition[1]};
    }
    return {m_results[index].lon, m_results[index].lat};
}

int CElevationProfileBuilder::GetSelectedLevel(ElevationProfileLevel* out) const
{
    if (out == nullptr) {
        return 1;
    }
    if (m_sampleCount == 0 || m_from == -1.0 || m_to == -1.0 || m_selected.empty()) {
        *out = ElevationProfileLevel{};
        return 1;
    }
    *out = m_selected.front();
    return 0;
}

bool CElevationProfileBuilder::PositionAt(double km, ElevationGeoPoint* position, int32_t* segment) const
{
    for (size_t i = 0; i < m_segmentKm.size(); ++i) {
        if (km <= m_segmentKm[i] + kSegmentSlack) {
            const double t = m_segmentKm[i] > 0.0 ? km / m_segmentKm[i] : 0.0;
            const ElevationGeoPoint& a = m_points[i];
            const ElevationGeoPoint& b = m_points[i + 1];
            *position = {a.lon + t * (b.lon - a.lon), a.lat + t * (b.lat - a.lat)};
            *segment = static_cast<int32_t>(i);
            return true;
        }
        km -= m_segmentKm[i];
    }
    return false;
}

int CElevationProfileBuilder::Build()
{
    if (m_sampleCount == 0 || m_from == -1.0 || m_to == -1.0) {
        return 0;
    }
    m_results.assign(static_cast<size_t>(m_sampleCount), {});
    ElevationGeoPoint a;
    ElevationGeoPoint b;
    int32_t sa = 0;
    int32_t sb = 0;
    // A start on a later segment than the end would leave no path points between them; on one
    // segment the part simply runs backwards.
    if (!PositionAt(m_from * m_totalKm, &a, &sa) || !PositionAt(m_to * m_totalKm, &b, &sb) || sa > sb) {
        return 0;
    }
    std::vector<ElevationGeoPoint> part;
    part.reserve(static_cast<size_t>(sb - sa) + 2);
    part.push_back(a);
    for (int32_t i = sa + 1; i <= sb; ++i) {
        part.push_back(m_points[i]);
    }
    part.push_back(b);

    m_partKm = 0.0;
    const size_t last = part.size() - 2;
    for (size_t i = 0; i + 1 < part.size(); ++i) {
        m_partKm += (i == 0 || i == last) ? Km(part[i], part[i + 1]) : m_segmentKm[sa + i];
    }
    m_boxMinLon = m_boxMaxLon = part[0].lon;
    m_boxMinLat = m_boxMaxLat = part[0].lat;
    for (const ElevationGeoPoint& p : part) {
        m_boxMinLon = std::min(m_boxMinLon, p.lon);
        m_boxMaxLon = std::max(m_boxMaxLon, p.lon);
        m_boxMinLat = std::min(m_boxMinLat, p.lat);
        m_boxMaxLat = std::max(m_boxMaxLat, p.lat);
    }

    std::vector<ElevationGeoPoint> samples(static_cast<size_t>(m_sampleCount));
    static_assert(sizeof(ElevationGeoPoint) == sizeof(GeoPoint));
    GeoPolylineResample(reinterpret_cast<const GeoPoint*>(part.data()), static_cast<uint32_t>(part.size()),
                        reinterpret_cast<GeoPoint*>(samples.data()), static_cast<uint32_t>(m_sampleCount));

    int64_t start = EngTimeNow(0);
    const int selected = SelectBlxLevels(samples);
    DebugTime("SelectBLXLevels", TickSeconds(start, EngTimeNow(0)));
    if (!selected) {
        return 0;
    }
    std::vector<double> heights(samples.size());
    start = EngTimeNow(0);
    const int read = m_data->HeightsAtPoints(samples.data(), m_sampleCount, heights.data(), m_selected[0].level);
    DebugTime("GetProfile", TickSeconds(start, EngTimeNow(0)));
    if (!read) {
        return 0;
    }
    // A sample the finest level leaves without data is read on each coarser level in turn.
    for (size_t i = 0; i < samples.size(); ++i) {
        for (size_t k = 1; k < m_selected.size() && heights[i] <= kRereadBelow; ++k) {
            double h = 0.0;
            if (m_data->HeightsAtPoints(&samples[i], 1, &h, m_selected[k].level)) {
                heights[i] = h;
            }
        }
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        m_results[i] = {samples[i].lon, samples[i].lat, heights[i]};
        if (heights[i] >= kCountedFrom) {
            m_maxHeight = std::max(m_maxHeight, heights[i]);
            m_minHeight = std::min(m_minHeight, heights[i]);
        }
    }
    return 1;
}

void CElevationProfileBuilder::AddSelected(const ElevationProfileLevel& level)
{
    auto at = m_selected.begin();
    while (at != m_selected.end() && at->cellMetres <= level.cellMetres) {
        ++at;
    }
    m_selected.insert(at, level);
}

int CElevationProfileBuilder::SelectBlxLevels(const std::vector<ElevationGeoPoint>& samples)
{
    m_selected.clear();
    const ElevationGeoPoint corner{m_boxMinLon, m_boxMinLat};
    const double span = std::max(Km(corner, {m_boxMaxLon, m_boxMinLat}), Km(corner, {m_boxMinLon, m_boxMaxLat}));
    const uint16_t count = m_data->GetLevelCount();
    for (int32_t i = 0; count != 0xFFFF && i < count; ++i) {
        const double cell = m_data->LevelCellMetres(i);
        const double tileKm = m_data->LevelTileKm(i);
        const double ms = m_data->LevelDecodeTime(i);
        double limit = kNoLimit;
        if (ms > kUnknownTime) {
            limit = m_timeBudget / ms * 1000.0;
        }
        if (m_levelLimit != -1) {
            limit = m_levelLimit;
        }
        const double spanned = tileKm > 0.0 ? std::min(std::floor(span / tileKm), static_cast<double>(m_sampleCount))
                                            : static_cast<double>(m_sampleCount);
        if (spanned > limit || (m_levelLimit != -1 && spanned > m_levelLimit)) {
            continue;
        }
        if (!m_selected.empty() && cell > m_selected.front().cellMetres) {
            AddSelected({static_cast<int16_t>(i), cell, 0, 0.0});
            continue;
        }
        int32_t counts[2] = {0, 0};
        if (m_data->CountTilesOnPath(samples.data(), m_sampleCount, i, counts) < 0 || counts[0] == 0 ||
            static_cast<double>(counts[1]) / counts[0] > kMaxMissingShare) {
            continue;
        }
        // The decode time is measured on the first tile read when it was still unknown.
        const double mean = m_data->LevelDecodeTime(i);
        const bool fits = m_levelLimit == -1 ? counts[0] * mean * 0.001 < m_timeBudget : counts[0] < m_levelLimit;
        if (fits) {
            AddSelected({static_cast<int16_t>(i), cell, counts[0], mean});
        }
    }
    return m_selected.empty() ? 0 : 1;
}
