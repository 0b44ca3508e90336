// What several geocache screens show of stored values: a rating indicator's state, a log type's
// picture and one log's date. No state; user-interface thread.
#pragma once

#include "GeocacheInterfaces.h"

#include <QString>

class CvnStatusIndicator;
class QWidget;

namespace Geocaches {
// The log as the screens read it.
using IGeocacheLogPtr = CGeocacheLogPtr;
}  // namespace Geocaches

// The indicator's status for a difficulty or terrain bit: 2 for "no rating", 4 ... 12 for the
// half stars 1.0 ... 5.0, 1 for anything else (no bit or several).
void SetRatingIndicator(CvnStatusIndicator* indicator, int rating);
// The rating bit's indicator status (what SetRatingIndicator sets).
int RatingIndicatorStatus(int rating);
// The file name the indicator's image list holds at the log type's picture; null when the type
// has none or the list is shorter.
QString GetLogTypeImage(CvnStatusIndicator* indicator, int logType);
// The picture index of a log type bit; -1 for none.
int LogTypeImageIndex(int logType);
// The log's date alone in the user's date format; null for an empty or non-ISO date text.
QString FormatGeocacheLogDate(Geocaches::IGeocacheLogPtr log);
// The same for the date text itself.
QString FormatGeocacheLogDateText(const QString& isoText);

// Ends a scrolling area at the top of the screen's bottom bar while the bar shows (touch
// models): the layouts let the list run on under the bar, whose buttons and the list's last
// rows could then not be tapped.
void FitAboveBottomBar(QWidget* screen, QWidget* area);
