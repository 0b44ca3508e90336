#include "cvnCoordDataProvider.h"

#include "IUnitFormatter.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kContext = "cvnCoordDataProvider";
constexpr const char* kLetterDisambiguation = "Coord Entry";
constexpr double kNoUpperBound = 2147483648.0;
constexpr double kNoLowerBound = -2147483648.0;
// Bounds of a system outside the table.
constexpr float kOutsideUpper = 2147483648.0f;
constexpr float kOutsideLower = -2147483647.0f;
constexpr int kMaxAccuracy = 4;
constexpr int kMaxPaddedWidth = 10;
constexpr int kMaxDecimals = 15;

enum CoordType { kDegrees = 0, kZoneNorthingEasting = 3, kMgrsUsng = 4 };

const char* const kLetters[][2] = {
    QT_TRANSLATE_NOOP3("cvnCoordDataProvider", "N", "Coord Entry"),
    QT_TRANSLATE_NOOP3("cvnCoordDataProvider", "S", "Coord Entry"),
    QT_TRANSLATE_NOOP3("cvnCoordDataProvider", "E", "Coord Entry"),
    QT_TRANSLATE_NOOP3("cvnCoordDataProvider", "W", "Coord Entry"),
};
enum Letter { kNorth, kSouth, kEast, kWest };

QString LetterText(Letter letter)
{
    return QCoreApplication::translate(kContext, kLetters[letter][0], kLetterDisambiguation);
}

const char* const kDegreeMinute = QT_TRANSLATE_NOOP("cvnCoordDataProvider", "Degree/Minute");
const char* const kDegreeMinuteSecond = QT_TRANSLATE_NOOP("cvnCoordDataProvider", "Degree/Minute/Second");

bool InTable(int system)
{
    return system >= 0 && system < kGridCount;
}

bool IsTypedZone(int system)
{
    return system == kGridUtm || system == kGridMgrs || system == kGridUsgn;
}

CoordData Field(InputType type, const QString& text, const QString& mask, int accuracy, bool readOnly,
                bool isChoice, double maxValue, double minValue, int decimals)
{
    // The widget's validator takes single-precision bounds.
    return CoordData(type, text, mask, accuracy, readOnly, isChoice, static_cast<float>(maxValue),
                     static_cast<float>(minValue), decimals);
}

CoordData HemisphereField(InputType type, const QString& letter, bool readOnly)
{
    return Field(type, letter, QStringLiteral("A"), 0, readOnly, true, kNoUpperBound, kNoLowerBound, 0);
}

// Whole degrees, minutes and seconds of a non-negative value, rounded to the shown decimals;
// a part that rounds to 60 is carried into the next, as "60.000" is no reading at all.
struct Parts {
    QString degrees, minutes, seconds;
};

Parts Split(double value, int format)
{
    Parts parts;
    if (format == 0) {
        parts.degrees = QString::number(value, 'f', 5);
        return parts;
    }
    double degrees = std::trunc(value);
    if (format == 1) {
        double minutes = std::round((value - degrees) * 60.0 * 1000.0) / 1000.0;
        if (minutes >= 60.0) {
            minutes -= 60.0;
            degrees += 1.0;
        }
        parts.degrees = QString::number(degrees, 'f', 0);
        parts.minutes = QString::number(std::max(minutes, 0.0), 'f', 3);
        return parts;
    }
    const double totalMinutes = (value - degrees) * 60.0;
    double minutes = std::trunc(totalMinutes);
    double seconds = std::round((totalMinutes - minutes) * 60.0 * 10.0) / 10.0;
    if (seconds >= 60.0) {
        seconds -= 60.0;
        minutes += 1.0;
    }
    if (minutes >= 60.0) {
        minutes -= 60.0;
        degrees += 1.0;
    }
    parts.degrees = QString::number(degrees, 'f', 0);
    parts.minutes = QString::number(minutes, 'f', 0);
    parts.seconds = QString::number(std::max(seconds, 0.0), 'f', 1);
    return parts;
}

// The degree fields of one format for the two parts, in the widget's order.
void AppendDegreeFields(cvnCoordDataProvider::Fields& fields, const Parts& lat, const Parts& lon, int format,
                        int accuracy)
{
    auto add = [&](InputType type, const QString& text, const char* mask, double upper, int decimals) {
        fields.append(Field(type, text, QString::fromLatin1(mask), accuracy, false, false, upper, 0.0, decimals));
    };
    switch (format) {
    case 0:
        add(cvnInputWidget::LAT_DEG, lat.degrees, "09.99999", 90.0, 5);
        add(cvnInputWidget::LON_DEG, lon.degrees, "099.99999", 180.0, 5);
        break;
    case 1:
        add(cvnInputWidget::LAT_MIN, lat.minutes, "09.999", 60.0, 3);
        add(cvnInputWidget::LON_MIN, lon.minutes, "09.999", 60.0, 3);
        add(cvnInputWidget::LAT_DEG, lat.degrees, "09", 90.0, 0);
        add(cvnInputWidget::LON_DEG, lon.degrees, "099", 180.0, 0);
        break;
    case 2:
        add(cvnInputWidget::LAT_SEC, lat.seconds, "09.9", 60.0, 1);
        add(cvnInputWidget::LON_SEC, lon.seconds, "09.9", 60.0, 1);
        add(cvnInputWidget::LAT_MIN, lat.minutes, "09", 60.0, 0);
        add(cvnInputWidget::LON_MIN, lon.minutes, "09", 60.0, 0);
        add(cvnInputWidget::LAT_DEG, lat.degrees, "09", 90.0, 0);
        add(cvnInputWidget::LON_DEG, lon.degrees, "099", 180.0, 0);
        break;
    default:
        break;
    }
}

// A typed number; text that is no finite number counts as 0.
double Number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

int DigitsOf(double value)
{
    const double whole = std::trunc(std::fabs(value));
    if (!std::isfinite(whole))
        return 1;
    return static_cast<int>(QString::number(whole, 'f', 0).size());
}

const CoordData* Find(const cvnCoordDataProvider::Fields& fields, InputType type)
{
    for (const CoordData& field : fields) {
        if (field.inputType == type)
            return &field;
    }
    return nullptr;
}

QString TextOf(const cvnCoordDataProvider::Fields& fields, InputType type)
{
    const CoordData* field = Find(fields, type);
    return field != nullptr ? field->text : QString();
}

QString ZoneName(const GridZoneRecord& zone)
{
    return zone.name != nullptr ? QString::fromUtf16(zone.name) : QString();
}

}  // namespace

cvnCoordDataProvider::cvnCoordDataProvider()
{
    m_entryTypes[kGridLatLon] = kDegrees;
    for (int16_t system = 1; system < kGridCount; ++system)
        m_entryTypes[system] = kZoneNorthingEasting;
    m_entryTypes[kGridMgrs] = kMgrsUsng;
    m_entryTypes[kGridUsgn] = kMgrsUsng;
    if (const GridDefinitionRecord* user = GridGetDefinition(kGridUser))
        m_userGrid = *user;
}

int cvnCoordDataProvider::GetEntryType(int system) const
{
    const auto found = InTable(system) ? m_entryTypes.find(static_cast<int16_t>(system)) : m_entryTypes.end();
    return found != m_entryTypes.end() ? found->second : kDegrees;
}

QString cvnCoordDataProvider::GetZoneMask(int system) const
{
    if (system == kGridUtm)
        return QStringLiteral("99A");
    if (system == kGridMgrs || system == kGridUsgn)
        return QStringLiteral("99AAA");
    return QString();
}

bool cvnCoordDataProvider::IsZoneReadOnly(int system) const
{
    switch (system) {
    case kGridBorneo: case kGridEstonia: case kGridFinnish: case kGridHungary: case kGridIceland:
    case kGridNetherlands: case kGridNewZealand: case kGridQuatar: case kGridSwedish90: case kGridSwedish99:
    case kGridSwiss: case kGridTaiwan: case kGridUser:
        return true;
    default:
        return false;
    }
}

bool cvnCoordDataProvider::IsZoneFromList(int system) const
{
    switch (system) {
    case kGridBeijing1954: case kGridFrench: case kGridGerman: case kGridIndian: case kGridIndonesia:
    case kGridIndonesiaLco: case kGridIrish: case kGridOsgb: case kGridSouthAfrica: case kGridXian1980:
        return true;
    default:
        return false;
    }
}

float cvnCoordDataProvider::GetGridLimit(int system, bool northing, bool upper, int accuracy) const
{
    const GridDefinitionRecord* definition = GridGetDefinition(system);
    if (definition == nullptr)
        return upper ? kOutsideUpper : kOutsideLower;
    const int32_t bound = northing ? (upper ? definition->northingMax : definition->northingMin)
                                   : (upper ? definition->eastingMax : definition->eastingMin);
    return static_cast<float>(bound / std::pow(10.0, std::clamp(accuracy, 0, kMaxAccuracy)));
}

int cvnCoordDataProvider::GetFormatIndex(int system, const QString& formatName) const
{
    const int type = GetEntryType(system);
    if (type != kDegrees)
        return type;
    if (formatName == QCoreApplication::translate(kContext, kDegreeMinute))
        return 1;
    if (formatName == QCoreApplication::translate(kContext, kDegreeMinuteSecond))
        return 2;
    return 0;
}

int cvnCoordDataProvider::GetShownFormatIndex(int system, const QString& zoneSetting) const
{
    const int index = GetFormatIndex(system, zoneSetting);
    if (index != 0 || GetEntryType(system) != kDegrees || zoneSetting == QLatin1String("Degree") ||
        zoneSetting == QCoreApplication::translate("QObject", "Degree"))
        return index;
    return 2;
}

cvnCoordDataProvider::Fields cvnCoordDataProvider::BuildLatLonFields(double longitude, double latitude, int format,
                                                                     int accuracy) const
{
    const QString latitudeLetter = LetterText(latitude >= 0.0 ? kNorth : kSouth);
    const QString longitudeLetter = LetterText(longitude >= 0.0 ? kEast : kWest);
    Fields fields;
    AppendDegreeFields(fields, Split(std::fabs(latitude), format), Split(std::fabs(longitude), format), format,
                       accuracy);
    fields.append(HemisphereField(cvnInputWidget::NORTHING_SIGN, latitudeLetter, false));
    fields.append(HemisphereField(cvnInputWidget::EASTING_SIGN, longitudeLetter, false));
    return fields;
}

cvnCoordDataProvider::Fields cvnCoordDataProvider::BuildLatLonFieldsFromTexts(const QString& longitudeText,
                                                                              const QString& latitudeText,
                                                                              int format, int accuracy) const
{
    if (m_unitFormatter == nullptr)
        return {};
    Parts lat, lon;
    QString latitudeLetter, longitudeLetter;
    m_unitFormatter->SplitCoordinateText(latitudeText, lat.degrees, lat.minutes, lat.seconds, latitudeLetter);
    m_unitFormatter->SplitCoordinateText(longitudeText, lon.degrees, lon.minutes, lon.seconds, longitudeLetter);
    Fields fields;
    AppendDegreeFields(fields, lat, lon, format, accuracy);
    fields.append(HemisphereField(cvnInputWidget::NORTHING_SIGN, latitudeLetter, false));
    fields.append(HemisphereField(cvnInputWidget::EASTING_SIGN, longitudeLetter, false));
    return fields;
}

cvnCoordDataProvider::Fields cvnCoordDataProvider::BuildGridFields(int system, double northing, double easting,
                                                                   const QString& zone, int accuracy,
                                                                   bool haveValues) const
{
    Fields fields;
    fields.append(Field(cvnInputWidget::ZONE, zone, GetZoneMask(system), 0, IsZoneReadOnly(system),
                        IsZoneFromList(system), kNoUpperBound, kNoLowerBound, 0));
    QString eastingMask, northingMask;
    if (m_unitFormatter != nullptr) {
        eastingMask = m_unitFormatter->GetGridAxisMask(system, 0, accuracy);
        northingMask = m_unitFormatter->GetGridAxisMask(system, 1, accuracy);
    }
    // Each value is padded to the other axis' mask: the two differ only by a sign place.
    auto padded = [&](double value, const QString& otherMask) {
        if (!haveValues)
            return QString();
        // Half away from zero: cutting value + 0.5 would turn -42 into -41 on the grids that
        // reach below zero. Held to int32, so a typed 1e30 cannot overflow the conversion.
        const int rounded = GridRoundToInt(value);
        const int width = std::min(static_cast<int>(otherMask.size()), kMaxPaddedWidth);
        return m_unitFormatter != nullptr ? m_unitFormatter->FormatZeroPadded(rounded, width)
                                          : QString::number(rounded);
    };
    fields.append(Field(cvnInputWidget::NORTHING, padded(northing, eastingMask), northingMask, accuracy, false,
                        false, GetGridLimit(system, true, true, accuracy), GetGridLimit(system, true, false, accuracy),
                        0));
    fields.append(Field(cvnInputWidget::EASTING, padded(easting, northingMask), eastingMask, accuracy, false, false,
                        GetGridLimit(system, false, true, accuracy), GetGridLimit(system, false, false, accuracy),
                        0));
    fields.append(HemisphereField(cvnInputWidget::NORTHING_SIGN, LetterText(kNorth), true));
    fields.append(HemisphereField(cvnInputWidget::EASTING_SIGN, LetterText(kEast), true));
    return fields;
}

cvnCoordDataProvider::Fields cvnCoordDataProvider::BuildNumericField(double value, double maxValue,
                                                                     double minValue, int decimals) const
{
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const int digits = std::max({DigitsOf(maxValue), DigitsOf(minValue), 1});
    QString mask = QString(digits, QLatin1Char('0')) + QLatin1Char('.') + QString(decimals, QLatin1Char('9'));
    if (minValue < 0.0)
        mask.prepend(QLatin1Char('#'));
    return {Field(cvnInputWidget::NUMERIC, QString::number(value, 'f', decimals), mask, 0, false, false, maxValue,
                  minValue, decimals)};
}

cvnCoordDataProvider::Fields cvnCoordDataProvider::GetEntryFields(const QString& text1, const QString& text2,
                                                                  const QString& zone, int format, int system,
                                                                  int accuracy) const
{
    if (!InTable(system) || m_unitFormatter == nullptr)
        return {};
    const QString notAvailable = m_unitFormatter->NotAvailableText();
    if (text1.compare(notAvailable, Qt::CaseInsensitive) == 0 || text2.compare(notAvailable, Qt::CaseInsensitive) == 0)
        return BuildGridFields(system, Number(text1), Number(text2), zone, accuracy, false);
    if (format >= 0 && format <= 2)
        return BuildLatLonFieldsFromTexts(text2, text1, format, accuracy);
    return BuildGridFields(system, Number(text1), Number(text2), zone, accuracy, true);
}

QStringList cvnCoordDataProvider::FieldsToTexts(const Fields& fields, int format, int system) const
{
    if (format >= 0 && format <= 2)
        return LatLonFieldsToTexts(fields);
    return GridFieldsToTexts(fields, system);
}

QStringList cvnCoordDataProvider::LatLonFieldsToTexts(const Fields& fields) const
{
    if (m_unitFormatter == nullptr)
        return {};
    auto part = [&](InputType type, const QString& sign) {
        const CoordData* field = Find(fields, type);
        return field != nullptr ? field->text + sign : QString();
    };
    const QString degree = m_unitFormatter->DegreeSign();
    const QString minute = m_unitFormatter->MinuteSign();
    const QString second = m_unitFormatter->SecondSign();
    const QString latitude = part(cvnInputWidget::LAT_DEG, degree) + part(cvnInputWidget::LAT_MIN, minute) +
                             part(cvnInputWidget::LAT_SEC, second) + QLatin1Char(' ') +
                             TextOf(fields, cvnInputWidget::NORTHING_SIGN);
    const QString longitude = part(cvnInputWidget::LON_DEG, degree) + part(cvnInputWidget::LON_MIN, minute) +
                              part(cvnInputWidget::LON_SEC, second) + QLatin1Char(' ') +
                              TextOf(fields, cvnInputWidget::EASTING_SIGN);
    return {latitude, longitude};
}

QStringList cvnCoordDataProvider::GridFieldsToTexts(const Fields& fields, int system) const
{
    const QString zone = TextOf(fields, cvnInputWidget::ZONE);
    QString number = QStringLiteral("0");
    if (IsTypedZone(system)) {
        // The digits before the latitude band letter; without a letter all but the last character.
        qsizetype end = 0;
        while (end < zone.size() && zone.at(end) <= QLatin1Char('9'))
            ++end;
        number = end < zone.size() ? zone.left(end) : zone.left(std::max<qsizetype>(zone.size() - 1, 0));
    } else if (const GridDefinitionRecord* definition = GridGetDefinition(system)) {
        if (definition->zoneCount >= 2) {
            for (int32_t i = 0; i < definition->zoneCount; ++i) {
                if (ZoneName(definition->zones[i]) == zone) {
                    number = QString::number(i);
                    break;
                }
            }
        }
    }
    return {TextOf(fields, cvnInputWidget::NORTHING), TextOf(fields, cvnInputWidget::EASTING), number, zone};
}

GridGeoPosition cvnCoordDataProvider::FieldsToPosition(const Fields& fields, int grid, int accuracy) const
{
    GridGeoPosition position{0.0, 0.0, 0.0};
    const GridDefinitionRecord* definition = GridGetDefinition(grid);
    if (definition == nullptr)
        return position;
    GridDefinitionRecord copy = *definition;
    if (copy.datum.index != m_datumIndex) {
        if (const DatumRecord* datum = DatumGetRecord(m_datumIndex))
            GridCopyDefinition(copy, *datum);
    }
    GridSetUserValue(copy, std::clamp(accuracy, 0, kMaxAccuracy));
    // Read and summed in double: a float resolves only about 2 m near 150 degrees, so typed
    // positions a few metres apart would become one.
    auto value = [&](InputType degrees, InputType minutes, InputType seconds) {
        return Number(TextOf(fields, seconds)) / 3600.0 + Number(TextOf(fields, minutes)) / 60.0 +
               Number(TextOf(fields, degrees));
    };
    auto sign = [&](InputType type, Letter positive) {
        const CoordData* field = Find(fields, type);
        return field == nullptr || field->text == LetterText(positive) ? 1.0 : -1.0;
    };
    const double latitude = value(cvnInputWidget::LAT_DEG, cvnInputWidget::LAT_MIN, cvnInputWidget::LAT_SEC) *
                            sign(cvnInputWidget::NORTHING_SIGN, kNorth);
    const double longitude = value(cvnInputWidget::LON_DEG, cvnInputWidget::LON_MIN, cvnInputWidget::LON_SEC) *
                             sign(cvnInputWidget::EASTING_SIGN, kEast);
    GridGeoPosition converted{};
    if (GridToWgs84(longitude, latitude, 0.0, copy, 0, std::u16string_view(), converted) != 1)
        return position;
    return converted;
}
