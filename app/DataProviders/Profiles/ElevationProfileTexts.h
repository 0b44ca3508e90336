// What the track and the route profiles share: their texts of the whole series and the label
// beside the elevation text.
#pragma once

#include <QString>

class CElevationSeries;
class CVerticalProfile;

namespace ElevationProfileTexts {
// The elevation change of the whole series (whole metres) and its length.
void SeriesTexts(const CElevationSeries& series, QString& netChange, QString& totalDistance);
// The normal view at full extent shows the total ascent.
bool ShowsTotalAscent(CVerticalProfile& profile);
void ElevationText(CVerticalProfile& profile, float totalAscent, QString* out);
void ElevationLabel(CVerticalProfile& profile, QString* out);
}  // namespace ElevationProfileTexts
