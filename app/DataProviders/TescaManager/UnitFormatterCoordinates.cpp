// The coordinate half of the unit formatter: WGS-84 positions in the user's grid, datum and
// accuracy, and typed coordinates back. The grid mathematics are the map engine's.
#include "UnitFormatter.h"

#include "cvnCoordinateGrids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

// A working copy of a grid row with the user's choices in it; the user grid's zone record
// lives here, so the copy reads it in place without holding the formatter's lock.
struct UnitFormatter::GridChoice {
    GridDefinitionRecord definition{};
    UserGridRecord userGrid{};
    int accuracy = 0;
    QString displayFormat;  // grid 0: the zone setting names the degree form
};

namespace {

constexpr int kMaxPaddedWidth = 10;
constexpr int kGridRowCount = 27;
// Tenths of an arc second in a degree, and in a minute.
constexpr long long kTenthsPerDegree = 36000;
constexpr long long kTenthsPerMinute = 600;

QString FromWide(const char16_t* text)
{
    return text != nullptr ? QString::fromUtf16(text) : QString();
}

// Adds 0.5 and truncates toward zero, held to the int range.
int RoundedHalfUp(double value)
{
    const double r = std::trunc(value + 0.5);
    if (!(r == r))
        return 0;
    return static_cast<int>(std::clamp(r, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// The integer at the start of the text (an optional sign, then digits), held to the int range.
int LeadingInteger(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        value = std::min<long long>(value * 10 + (text.at(i).unicode() - '0'), 1LL << 32);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// A degree text of one axis: the letter after the sign and the absolute value.
QString DegreeText(double value, const QString& positive, const QString& negative, const QString& format)
{
    const QString hemisphere = value < 0.0 ? negative : positive;
    const double a = std::fabs(value);
    if (format == QLatin1String("Degree"))
        return QStringLiteral("%1%2 %3").arg(QString::number(a, 'f', 5), UnitTexts::DegreeSign(), hemisphere);
    // Rounded to a tenth of an arc second first, in whole tenths, so that no minute or second
    // ever reads 60.
    const double scaled = std::floor(a * static_cast<double>(kTenthsPerDegree) + 0.5);
    const long long tenths = scaled < 9.0e15 ? static_cast<long long>(scaled) : 0;
    const long long degrees = tenths / kTenthsPerDegree;
    const long long rest = tenths % kTenthsPerDegree;
    const QString degreeText = QString::number(degrees % 360);
    if (format == QLatin1String("Degree/Minute")) {
        const QString minutes = QString::number(static_cast<double>(rest) / kTenthsPerMinute, 'f', 3);
        return QStringLiteral("%1%2%3%4 %5")
            .arg(degreeText, UnitTexts::DegreeSign(), QStringLiteral("%1").arg(minutes, 6, QLatin1Char('0')),
                 UnitTexts::MinuteSign(), hemisphere);
    }
    const long long minutes = rest / kTenthsPerMinute;
    const QString seconds = QString::number(static_cast<double>(rest % kTenthsPerMinute) / 10.0, 'f', 1);
    return QStringLiteral("%1%2%3%4%5%6 %7")
        .arg(degreeText, UnitTexts::DegreeSign(), QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')),
             UnitTexts::MinuteSign(), QStringLiteral("%1").arg(seconds, 4, QLatin1Char('0')),
             UnitTexts::SecondSign(), hemisphere);
}

bool ReadNumber(const QString& text, double& value)
{
    if (text.isEmpty()) {
        value = 0.0;
        return true;
    }
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok;
}

}  // namespace

bool UnitFormatter::PrepareGrid(bool primary, bool parsing, GridChoice& choice)
{
    const int system = primary ? m_primarySystem.load() : m_secondarySystem.load();
    const GridDefinitionRecord* definition = GridGetDefinition(system);
    if (definition == nullptr) {
        if (parsing)
            return false;
        definition = GridGetDefinition(kGridLatLon);
    }
    choice.definition = *definition;
    const int32_t number = choice.definition.number;
    const int datumRow = primary ? m_primaryDatum.load() : m_secondaryDatum.load();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        choice.displayFormat = primary ? m_primaryZone : m_secondaryZone;
        if (number == kGridUser) {
            choice.userGrid = primary ? m_primaryUserGrid : m_secondaryUserGrid;
            choice.definition.zones = &choice.userGrid;
        }
        if (!GridIsDatumBound(number) && datumRow == kDatumUser)
            GridCopyDefinition(choice.definition, primary ? m_primaryUserDatum : m_secondaryUserDatum);
    }
    int accuracy = primary ? m_primaryAccuracy.load() : m_secondaryAccuracy.load();
    if (accuracy < 0 || accuracy > kGridMaxPrecision)
        accuracy = 0;
    choice.accuracy = accuracy;
    GridSetUserValue(choice.definition, accuracy);
    if (!GridIsDatumBound(number) && datumRow != kDatumUser) {
        // A row the table does not have leaves the grid's own datum.
        if (const DatumRecord* datum = DatumGetRecord(datumRow))
            GridCopyDefinition(choice.definition, *datum);
    }
    return true;
}

void UnitFormatter::FormatCoordinates(double latitude, double longitude, QString& gridName, QString& datumName,
                                      QString& northing, QString& easting, QString& zone, int& zoneIndex,
                                      bool primary)
{
    zoneIndex = -1;
    if (!IsValid(latitude) || !IsValid(longitude)) {
        northing = easting = UnitTexts::NotAvailableText();
        gridName.clear();
        datumName.clear();
        zone.clear();
        return;
    }
    GridChoice choice;
    PrepareGrid(primary, false, choice);
    const GridDefinitionRecord& grid = choice.definition;
    gridName = FromWide(grid.name);
    datumName = FromWide(grid.datum.name);
    GridPosition position{};
    GridZoneText zoneText{};
    int32_t index = -1;
    if (GridFromWgs84(longitude, latitude, 0.0, grid, position, index, zoneText) == 0) {
        northing = easting = UnitTexts::NotAvailableText();
        zone.clear();
        return;
    }
    zoneIndex = index;
    if (grid.number != kGridLatLon) {
        northing = FormatZeroPadded(RoundedHalfUp(position.northing),
                                    static_cast<int>(GetGridAxisMask(grid.number, 1, choice.accuracy).size()));
        easting = FormatZeroPadded(RoundedHalfUp(position.easting),
                                   static_cast<int>(GetGridAxisMask(grid.number, 0, choice.accuracy).size()));
    } else {
        northing = DegreeText(position.northing, UnitTexts::NorthText(), UnitTexts::Translated("S"),
                              choice.displayFormat);
        easting = DegreeText(position.easting, UnitTexts::EastText(), UnitTexts::Translated("W"),
                             choice.displayFormat);
    }
    zone = QString::fromUtf16(zoneText);
}

void UnitFormatter::FormatCoordinatesParts(double latitude, double longitude, QString& northing, QString& easting,
                                           QString& zone, bool primary)
{
    QString gridName;
    QString datumName;
    int zoneIndex = -1;
    FormatCoordinates(latitude, longitude, gridName, datumName, northing, easting, zone, zoneIndex, primary);
}

QString UnitFormatter::FormatCoordinatesLine(double latitude, double longitude, bool primary)
{
    QString northing;
    QString easting;
    QString zone;
    FormatCoordinatesParts(latitude, longitude, northing, easting, zone, primary);
    const QString na = UnitTexts::NotAvailableText();
    if (zone.isEmpty()) {
        if ((northing == na && easting == na) || easting.contains(UnitTexts::DegreeSign()))
            return QStringLiteral("%1 %2").arg(northing, easting);
        return QStringLiteral("%1%2 %3%4").arg(easting, UnitTexts::EastText(), northing, UnitTexts::NorthText());
    }
    return QStringLiteral("%1 %2%3 %4%5").arg(zone, easting, UnitTexts::EastText(), northing, UnitTexts::NorthText());
}

void UnitFormatter::FormatCoordinatesLabelled(double latitude, double longitude, QString& gridName,
                                              QString& datumName, QString& label1, QString& label2,
                                              QString& label3, QString& value1, QString& value2, QString& value3,
                                              bool primary)
{
    for (QString* text : {&label1, &label2, &label3, &value1, &value2, &value3})
        text->clear();
    QString northing;
    QString easting;
    QString zone;
    int zoneIndex = -1;
    FormatCoordinates(latitude, longitude, gridName, datumName, northing, easting, zone, zoneIndex, primary);
    const QString na = UnitTexts::NotAvailableText();
    const QString east = QStringLiteral("%1 %2").arg(easting, UnitTexts::EastText());
    const QString north = QStringLiteral("%1 %2").arg(northing, UnitTexts::NorthText());
    if (northing == na && easting == na) {
        label1 = na;
    } else if (zone.isEmpty() && northing.contains(UnitTexts::DegreeSign())) {
        label1 = UnitTexts::Translated("Lat:");
        label2 = UnitTexts::Translated("Long:");
        value1 = northing;
        value2 = easting;
    } else if (zone.isEmpty()) {
        label1 = UnitTexts::Translated("x:");
        label2 = UnitTexts::Translated("y:");
        value1 = east;
        value2 = north;
    } else {
        label1 = UnitTexts::Translated("Zone:");
        label2 = UnitTexts::Translated("x:");
        label3 = UnitTexts::Translated("y:");
        value1 = zone;
        value2 = east;
        value3 = north;
    }
}

bool UnitFormatter::ParseCoordinates(double& latitude, double& longitude, const QString& first,
                                     const QString& second, const QString& zone, int zoneIndex, bool primary)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    // The grid conversion takes the zone text from a buffer of this many characters and its end.
    if (zone.size() > kMaxZoneText)
        return false;
    const int system = primary ? m_primarySystem.load() : m_secondarySystem.load();
    double x = 0.0;
    double y = 0.0;
    if (system == kGridLatLon) {
        double values[2] = {};
        const QString* texts[2] = {&first, &second};
        const QString positive[2] = {UnitTexts::NorthText(), UnitTexts::EastText()};
        const QString negative[2] = {UnitTexts::Translated("S"), UnitTexts::Translated("W")};
        for (int axis = 0; axis < 2; ++axis) {
            QString degrees;
            QString minutes;
            QString seconds;
            QString hemisphere;
            if (!SplitCoordinateText(*texts[axis], degrees, minutes, seconds, hemisphere))
                return false;
            double d = 0.0;
            double m = 0.0;
            double s = 0.0;
            if (!ReadNumber(degrees, d) || !ReadNumber(minutes, m) || !ReadNumber(seconds, s))
                return false;
            double value = (d * 3600.0 + m * 60.0 + s) / 3600.0;
            if (hemisphere == negative[axis])
                value = -value;
            else if (hemisphere != positive[axis])
                return false;
            values[axis] = value;
        }
        if (std::fabs(values[0]) > 90.0 || std::fabs(values[1]) > 180.0)
            return false;
        y = values[0];
        x = values[1];
    } else if (!ReadNumber(first, y) || !ReadNumber(second, x)) {
        return false;
    }
    GridChoice choice;
    if (!PrepareGrid(primary, true, choice))
        return false;
    const std::u16string zoneText = zone.toStdU16String();
    GridGeoPosition position{};
    if (GridToWgs84(x, y, 0.0, choice.definition, zoneIndex, zoneText, position) == 0)
        return false;
    latitude = position.latitude;
    longitude = position.longitude;
    int32_t found = -1;
    return GridSelectZone(found, position.longitude, position.latitude, 0.0, choice.definition) == 1;
}

bool UnitFormatter::SplitCoordinateText(const QString& text, QString& degrees, QString& minutes, QString& seconds,
                                        QString& hemisphere)
{
    degrees.clear();
    minutes.clear();
    seconds.clear();
    hemisphere.clear();
    const qsizetype n = text.size();
    if (n < 2 || text.at(n - 2) != QLatin1Char(' '))
        return false;
    const QString degreeSign = UnitTexts::DegreeSign();
    const QString minuteSign = UnitTexts::MinuteSign();
    const QString secondSign = UnitTexts::SecondSign();
    const qsizetype degree = degreeSign.isEmpty() ? -1 : text.indexOf(degreeSign);
    if (degree > 0) {
        degrees = text.left(degree);
        const qsizetype afterDegree = degree + degreeSign.size();
        const qsizetype minute = minuteSign.isEmpty() ? -1 : text.indexOf(minuteSign, afterDegree);
        if (minute >= afterDegree) {
            minutes = text.mid(afterDegree, minute - afterDegree);
            const qsizetype afterMinute = minute + minuteSign.size();
            const qsizetype second = secondSign.isEmpty() ? -1 : text.indexOf(secondSign, afterMinute);
            if (second >= afterMinute)
                seconds = text.mid(afterMinute, second - afterMinute);
        }
    } else {
        degrees = text.left(n - 2);
    }
    hemisphere = text.right(1);
    return true;
}

QString UnitFormatter::GetGridAxisMask(int grid, int axis, int accuracy)
{
    if (grid < 0 || grid >= kGridRowCount)
        return {};
    const GridDefinitionRecord* definition = GridGetDefinition(grid);
    if (definition == nullptr)
        return {};
    const long long extent = std::max({static_cast<long long>(definition->northingMax),
                                       -static_cast<long long>(definition->northingMin),
                                       static_cast<long long>(definition->eastingMax),
                                       -static_cast<long long>(definition->eastingMin)});
    int digits = static_cast<int>(QString::number(extent).size());
    const int a = std::clamp(accuracy, 0, kGridMaxPrecision);
    if (a < digits)
        digits -= a;
    const bool negative = axis == 0 ? definition->eastingMin < 0 : definition->northingMin < 0;
    return (negative ? QStringLiteral("#") : QString()) + QString(digits, QLatin1Char('9'));
}

QString UnitFormatter::FormatZeroPadded(int value, int width)
{
    width = std::clamp(width, 0, kMaxPaddedWidth);
    const QString digits = QString::number(std::llabs(static_cast<long long>(value)));
    return (value < 0 ? QStringLiteral("-") : QString()) + digits.rightJustified(width, QLatin1Char('0'));
}

QString UnitFormatter::FormatZeroPaddedText(const QString& text, int width)
{
    return FormatZeroPadded(LeadingInteger(text), width);
}
