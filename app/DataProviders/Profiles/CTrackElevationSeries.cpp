#include "CTrackElevationSeries.h"

#include "CoordinateConversions.h"

namespace {
// The flag byte of a point that only ends a segment.
constexpr int32_t kPlainSegmentEnd = TrackFlags::kSegmentEnd;
}  // namespace

CTrackElevationSeries::CTrackElevationSeries(QVector<TrackPoint> points) : m_points(std::move(points))
{
    m_movingTimes.reserve(static_cast<size_t>(m_points.size()));
    Prepare();
}

bool CTrackElevationSeries::IsSegmentEnd(int index) const
{
    return InRange(index) && (m_points[index].flags & TrackFlags::kSegmentEnd) != 0;
}

double CTrackElevationSeries::GetY(int index) const
{
    return index >= 0 && index < m_points.size() ? ElevationOfWord(m_points[index].flags) : 0.0;
}

bool CTrackElevationSeries::GetSampleInfo(int index, ProfilePointInfo* info) const
{
    if (!info || index < 0 || index >= m_points.size())
        return false;
    const TrackPoint& p = m_points[index];
    const UgdsStorePoint_t raw{p.lon, p.lat};
    info->longitude = RawLongitudeToDegrees(raw);
    info->latitude = RawLatitudeToDegrees(raw);
    info->elevation = ElevationOfWord(p.flags);
    info->segmentEnd = (p.flags & TrackFlags::kSegmentEnd) != 0 ? 1 : 0;
    return true;
}

void CTrackElevationSeries::OnSampleAdded(int index, float)
{
    if (index <= 0) {
        m_movingTimes.clear();
        m_movingTime = 0;
        m_movingTimes.push_back(0);
        return;
    }
    const TrackPoint& previous = m_points[index - 1];
    if ((previous.flags & 0xFF) != kPlainSegmentEnd)
        m_movingTime += static_cast<int32_t>(m_points[index].time - previous.time);
    m_movingTimes.push_back(m_movingTime);
}

unsigned CTrackElevationSeries::GetTime(int index) const
{
    return index >= 0 && index < m_points.size() ? m_points[index].time : 0u;
}

float CTrackElevationSeries::GetSpeed(int index) const
{
    if (index <= 0 || index >= m_points.size() || !InRange(index))
        return 0.0f;
    const unsigned t1 = m_points[index].time;
    const unsigned t0 = m_points[index - 1].time;
    if (t1 == t0)
        return 0.0f;
    const float dt = static_cast<float>(static_cast<int64_t>(t1) - static_cast<int64_t>(t0));
    return (GetX(index) - GetX(index - 1)) / dt;
}

float CTrackElevationSeries::GetSpeedAt(float x, int lower, int upper) const
{
    if ((lower == upper && lower >= 0) || GetX(lower) == GetX(upper))
        return GetSpeed(lower);
    const float x0 = GetX(lower);
    const float x1 = GetX(upper);
    const float v0 = GetSpeed(lower);
    return v0 + (GetSpeed(upper) - v0) * (x - x0) / (x1 - x0);
}

int CTrackElevationSeries::GetMovingTime(int index) const
{
    return index >= 0 && index < static_cast<int>(m_movingTimes.size()) ? m_movingTimes[static_cast<size_t>(index)]
                                                                          : 0;
}

unsigned CTrackElevationSeries::GetMovingTimeAt(float x, int lower, int upper) const
{
    if (lower == upper && lower >= 0)
        return static_cast<unsigned>(GetMovingTime(lower));
    const float x0 = GetX(lower);
    const float x1 = GetX(upper);
    if (x0 == x1)
        return 0u;
    const double t0 = GetMovingTime(lower);
    const double t = t0 + (GetMovingTime(upper) - t0) * (x - x0) / (x1 - x0);
    return t > 0.0 ? static_cast<unsigned>(t) : 0u;
}
