#include "CNavCurProfileImpl.h"

#include <cmath>

CNavCurProfileImpl::CNavCurProfileImpl(INavFeatureDetailedInfo_Ptr station, const StationZoneLookup& lookup)
    : CNavStationProfile(std::move(station), true, lookup, nullptr)
{
}

float CNavCurProfileImpl::GetColumnDirection(int column)
{
    if (!StationSeries() || column < 0 || column >= SamplesInUse())
        return 0.0f;
    return static_cast<float>(StationSeries()->GetDirection(GetSample(column).from));
}

int CNavCurProfileImpl::GetDirectionSector(int column)
{
    if (!StationSeries() || column < 0 || column >= SamplesInUse())
        return 0;
    int degrees = static_cast<int>(std::trunc(GetColumnDirection(column))) % 360;
    if (degrees < 0)
        degrees += 360;
    return static_cast<int>(degrees * (16.0 / 360.0));
}

void CNavCurProfileImpl::RebuildExtrema()
{
    m_extrema.clear();
    const int inUse = SamplesInUse();
    if (inUse <= 0)
        return;
    double reference = GetSample(0).y;
    int plateau = 0;
    int trend = 0;
    for (int c = 0; c < inUse; ++c) {
        const ProfileSample s = GetSample(c);
        if (s.IsFiller())
            continue;
        if (std::fabs(s.y - reference) < kSlackSpeed) {
            ++plateau;
            continue;
        }
        const int now = s.y > reference ? 1 : -1;
        if (now != trend) {
            const int at = c - plateau / 2;
            m_extrema.append(QPoint(at, GetDirectionSector(at)));
        }
        plateau = 0;
        reference = s.y;
        trend = now;
    }
}

INavCurrentProfile* CreateNavCurrentProfile(INavFeatureDetailedInfo_Ptr station)
{
    return new CNavCurProfileImpl(std::move(station));
}
