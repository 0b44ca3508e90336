#include "CNavTideProfileImpl.h"

#include <QDateTime>

#include <cmath>

namespace {

cvnHost::SystemTime LocalNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    cvnHost::SystemTime s;
    s.year = static_cast<uint16_t>(now.date().year());
    s.month = static_cast<uint16_t>(now.date().month());
    s.day = static_cast<uint16_t>(now.date().day());
    s.hour = static_cast<uint16_t>(now.time().hour());
    s.minute = static_cast<uint16_t>(now.time().minute());
    s.second = static_cast<uint16_t>(now.time().second());
    return s;
}

const cvnHost::SystemTime* TideRuleDate()
{
    // The tide profile asks the zone rule of the current local time.
    static thread_local cvnHost::SystemTime date;
    date = LocalNow();
    return &date;
}

}  // namespace

CNavTideProfileImpl::CNavTideProfileImpl(INavFeatureDetailedInfo_Ptr station, const StationZoneLookup& lookup)
    : CNavStationProfile(std::move(station), false, lookup, TideRuleDate())
{
}

bool CNavTideProfileImpl::IsFalling(int column)
{
    if (column == 0 || column < 0 || column >= SamplesInUse())
        return true;
    return GetSample(column).y <= GetSample(column - 1).y;
}

INavTideProfile* CreateNavTideProfile(INavFeatureDetailedInfo_Ptr station)
{
    return new CNavTideProfileImpl(std::move(station));
}
