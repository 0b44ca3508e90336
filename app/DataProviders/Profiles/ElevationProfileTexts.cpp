#include "ElevationProfileTexts.h"

#include "CElevationSeries.h"
#include "CVerticalProfile.h"
#include "IUnitFormatter.h"

#include <QCoreApplication>

#include <cmath>

namespace ElevationProfileTexts {

void SeriesTexts(const CElevationSeries& series, QString& netChange, QString& totalDistance)
{
    const int count = series.GetCount();
    IUnitFormatter* formatter = GetUnitFormatter();
    if (count <= 0 || !formatter)
        return;
    const double change = std::trunc(series.GetY(count - 1) - series.GetY(0));
    netChange = formatter->FormatElevation(change, false);
    totalDistance = formatter->FormatDistanceText(series.LastX(), false);
}

bool ShowsTotalAscent(CVerticalProfile& profile)
{
    return profile.GetViewMode() == VerticalProfiles::evmNormal && profile.IsFullyZoomedOut();
}

void ElevationText(CVerticalProfile& profile, float totalAscent, QString* out)
{
    if (!out)
        return;
    if (ShowsTotalAscent(profile)) {
        IUnitFormatter* formatter = GetUnitFormatter();
        *out = formatter ? formatter->FormatElevation(totalAscent, false) : QString();
        return;
    }
    profile.CVerticalProfile::GetNetChangeText(out);
}

void ElevationLabel(CVerticalProfile& profile, QString* out)
{
    if (!out)
        return;
    *out = ShowsTotalAscent(profile) ? QCoreApplication::translate("QObject", "Total Ascent:")
                                     : QCoreApplication::translate("QObject", "Net Change:");
}

}  // namespace ElevationProfileTexts
