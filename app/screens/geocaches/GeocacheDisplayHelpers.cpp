#include "GeocacheDisplayHelpers.h"

#include "CGeocacheImpl.h"
#include "CorvanaControls.h"
#include "CvnStatusIndicator.h"
#include "UnitFormatter.h"

#include <QDate>
#include <QRegularExpression>
#include <QWidget>

namespace {

// Stored dates come from GPX files: bounded, and checked for an ISO form before the formatter,
// which reads any text it is given.
constexpr qsizetype kMaxIsoText = 40;

bool IsIsoDateTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})?)?$"));
    if (text.size() > kMaxIsoText)
        return false;
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    if (!QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()).isValid())
        return false;
    if (match.capturedLength(4) == 0)
        return true;
    const int hour = text.mid(11, 2).toInt();
    const int minute = text.mid(14, 2).toInt();
    const int second = text.mid(17, 2).toInt();
    return hour < 24 && minute < 60 && second < 61;
}

}  // namespace

int RatingIndicatorStatus(int rating)
{
    // Bit 1 (no rating) shows the one-star picture of status 2; status 3 is never used.
    if (rating == 1)
        return 2;
    for (int i = 1; i < Geocaches::kRatingCount; ++i) {
        if (rating == (1 << i))
            return i + 3;
    }
    return 1;
}

void SetRatingIndicator(CvnStatusIndicator* indicator, int rating)
{
    if (indicator != nullptr)
        indicator->setStatus(RatingIndicatorStatus(rating));
}

int LogTypeImageIndex(int logType)
{
    switch (logType) {
    case 0x1: return 0;    // Unknown
    case 0x2: return 1;    // Found it
    case 0x4: return 2;    // Didn't find it
    case 0x8: return 3;    // Attended
    case 0x20: return 4;   // Needs Maintenance
    case 0x200: return 5;  // Write Note
    case 0x100: return 6;  // Publish Listing
    case 0x400: return 0;  // Other
    default: return -1;
    }
}

QString GetLogTypeImage(CvnStatusIndicator* indicator, int logType)
{
    const int index = LogTypeImageIndex(logType);
    if (indicator == nullptr || index < 0 || index >= indicator->images().size())
        return QString();
    return indicator->images().at(index);
}

QString FormatGeocacheLogDateText(const QString& isoText)
{
    auto* formatter = dynamic_cast<UnitFormatter*>(GetUnitFormatter());
    if (formatter == nullptr || !IsIsoDateTime(isoText))
        return QString();
    UnitFormatter::SystemTime when{};
    if (!formatter->ParseIsoTime(isoText, when))
        return QString();
    QString date, time;
    formatter->FormatDateTime(date, time, when);
    return date;
}

QString FormatGeocacheLogDate(Geocaches::IGeocacheLogPtr log)
{
    if (log.isNull())
        return QString();
    return FormatGeocacheLogDateText(log->GetDate());
}

void FitAboveBottomBar(QWidget* screen, QWidget* area)
{
    if (screen == nullptr || area == nullptr || CorvanaControls::IsKeypadNavigation())
        return;
    QWidget* bar = screen->findChild<QWidget*>(QStringLiteral("statusBar"));
    if (bar == nullptr || bar->parentWidget() != area->parentWidget())
        return;
    const int height = bar->y() - area->y();
    if (height > 0 && height < area->height())
        area->setFixedHeight(height);
}
