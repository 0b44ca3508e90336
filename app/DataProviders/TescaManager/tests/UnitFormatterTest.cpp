#include "UnitFormatter.h"

#include "cvnCSettingValue.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <atomic>
#include <thread>

#include <cmath>
#include <cstdlib>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using SystemTime = cvnHost::SystemTime;

enum FactorTable { kDistance, kSpeed, kPressure, kArea };

struct FactorReference {
    FactorTable table;
    int index;
    double unitsValue;
};

struct UtmReference {
    double latitude;
    double longitude;
    int zone;
    const char* zoneText;  // zone and band
    const char* mgrsZone;  // zone, band and square letters
    int easting;
    int northing;
    int mgrsEasting;  // within the square, truncated as MGRS digits are
    int mgrsNorthing;
};

struct DmsPart {
    int degrees;
    int minutes;
    const char* seconds;
    char hemisphere;
};

struct DmsReference {
    double latitude;
    double longitude;
    DmsPart lat;
    DmsPart lon;
};

struct IsoReference {
    const char* text;
    int offsetMinutes;
    int local[6];  // year, month, day, hour, minute, second
};

#include "unitReference.inc"

const QString kDegree = QString(QChar(0x00B0));

void Set(UnitFormatter& f, uint32_t id, int value) { f.ApplySetting(id, cvnCSettingValue(static_cast<int32_t>(value))); }
void SetDouble(UnitFormatter& f, uint32_t id, double value) { f.ApplySetting(id, cvnCSettingValue(value)); }
void SetText(UnitFormatter& f, uint32_t id, const char16_t* text) { f.ApplySetting(id, cvnCSettingValue(text)); }

SystemTime Time(int year, int month, int day, int hour, int minute, int second = 0)
{
    SystemTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    t.hour = static_cast<uint16_t>(hour);
    t.minute = static_cast<uint16_t>(minute);
    t.second = static_cast<uint16_t>(second);
    return t;
}

class UnitFormatterTest : public ::testing::Test {
protected:
    void UseGrid(int grid, int datum = 0, int accuracy = 0, const char16_t* zone = u"")
    {
        Set(f, UnitFormatter::kPrimarySystem, grid);
        Set(f, UnitFormatter::kPrimaryDatum, datum);
        Set(f, UnitFormatter::kPrimaryAccuracy, accuracy);
        SetText(f, UnitFormatter::kPrimaryZone, zone);
    }

    UnitFormatter f;
};

// ---- quantities ----

TEST_F(UnitFormatterTest, DistancesChooseUnitAndDecimalsByMagnitude)
{
    struct Case {
        int setting;
        double metres;
        bool compact;
        const char* text;
    };
    const Case cases[] = {
        {0, 950, false, "950 m"},        {0, 1234, false, "1.23 km"},   {0, 9996, false, "10.0 km"},
        {0, 150000, false, "150 km"},    {0, 50, true, "50 m"},         {0, 500, true, "0.5 km"},
        {0, 99960, false, "100 km"},     {0, 0.3, false, "0.3 m"},      {2, 0.3, false, "0.3 yd"},
        {1, 0.3, false, "1 ft"},         {2, 500, false, "547 yd"},     {2, 3000, false, "1.86 mi"},
        {5, 1000, false, "547 ftm"},     {5, 5000, false, "2.70 nm"},   {3, 900, false, "900 m"},
        {0, -1234, false, "-1.23 km"},   {9, 950, false, "950 m"},  // out of range: kilometres and metres
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Set(f, UnitFormatter::kDistanceUnits, c.setting);
        EXPECT_EQ(f.FormatDistanceText(c.metres, c.compact), QString::fromUtf8(c.text));
    }
    QString value;
    QString unit = QStringLiteral("x");
    EXPECT_FALSE(f.FormatDistanceParts(-2e20, value, unit, false));
    EXPECT_EQ(value, UnitFormatter::MissingText());
    EXPECT_TRUE(unit.isEmpty());
    EXPECT_EQ(f.FormatDistanceText(-2e20, false), QStringLiteral(" -----  "));
}

TEST_F(UnitFormatterTest, ElevationsShowNoNegativeZeroAndMissingAltitudes)
{
    struct Case {
        int setting;
        double metres;
        bool whole;
        const char* text;
    };
    const Case cases[] = {
        {0, 0.04, false, "0 m"},      {0, -0.04, false, "0 m"},     {0, 5.26, false, "5.3 m"},
        {0, 123.4, false, "123 m"},   {0, 5.26, true, "5 m"},       {0, -0.3, true, "0 m"},
        {1, 100, false, "328 ft"},    {1, 0.1, false, "0 ft"},      {2, 9, false, "9.8 yd"},
        {0, -9999, false, " ----- "}, {0, -9999, true, " -----  m"}, {1, -9999, true, " -----  ft"},
        {0, -2e20, false, " ----- "}, {0, -9998.9999, false, "-9999 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Set(f, UnitFormatter::kElevationUnits, c.setting);
        EXPECT_EQ(f.FormatElevation(c.metres, c.whole), QString::fromUtf8(c.text));
    }
}

TEST_F(UnitFormatterTest, DepthsHeadingsSpeedsAndPressures)
{
    struct Depth {
        int setting;
        double metres;
        const char* text;
    };
    for (const Depth& c : {Depth{0, 99.96, "100.0m"}, Depth{0, 100.0, "100m"}, Depth{2, 10, "32.8ft"},
                           Depth{3, 100, "54.7ftm"}, Depth{7, 5, "5.0m"}}) {
        SCOPED_TRACE(c.text);
        Set(f, UnitFormatter::kDepthUnits, c.setting);
        EXPECT_EQ(f.FormatDepth(c.metres), QString::fromUtf8(c.text));
    }

    EXPECT_EQ(f.FormatHeading(359.6), QStringLiteral("360") + kDegree);
    EXPECT_EQ(f.FormatHeading(0.4), QStringLiteral("0") + kDegree);
    EXPECT_EQ(f.FormatHeading(-1e21), UnitFormatter::MissingText());

    Set(f, UnitFormatter::kSpeedUnits, 1);
    EXPECT_EQ(f.FormatSpeed(10.0), QStringLiteral("22.4 Mph"));
    EXPECT_EQ(f.FormatSpeedIn(10.0, 0), QStringLiteral("36.0 Kph"));
    EXPECT_EQ(f.FormatSpeedIn(10.0, 2), QStringLiteral("19.4 Kts"));
    EXPECT_EQ(f.FormatSpeedIn(10.0, 5), QStringLiteral("36.0 Kph"));  // no entry: the table's first
    EXPECT_EQ(f.FormatSpeed(-2e20), UnitFormatter::MissingText());

    struct Pressure {
        int setting;
        const char* text;
    };
    // 7 is no barometer unit: the formatter keeps mmHg.
    for (const Pressure& c : {Pressure{0, "101325 Pa"}, Pressure{1, "101.325 kPa"}, Pressure{7, "760.0 mmHg"},
                              Pressure{3, "29.92 inHg"}, Pressure{4, "1013.3 mBar"}}) {
        SCOPED_TRACE(c.text);
        Set(f, UnitFormatter::kBarometerUnits, c.setting);
        EXPECT_EQ(f.FormatPressure(101325.0), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(f.FormatPressure(-2e20), UnitFormatter::MissingText());
}

TEST_F(UnitFormatterTest, AreasChooseDecimalsByUnitAndMagnitude)
{
    struct Case {
        int setting;
        double squareMetres;
        const char* text;
    };
    const Case cases[] = {
        {3, 4000, "0.00400 sqKm"}, {3, 50000, "0.0500 sqKm"}, {3, 5e6, "5.00 sqKm"},   {3, 12e6, "12.0 sqKm"},
        {3, -4000, "0.00400 sqKm"}, {3, 4, "0 sqKm"}, {3, 5, "0.00001 sqKm"},         {3, 500e6, "500 sqKm"}, {4, 4000, "0.400 Hectares"},
        {5, 404685.64224, "100 Acre"}, {2, 1234.56, "1235 sqM"}, {0, 100, "1076 sqFt"}, {6, 1000, "1.500 Mu"},
        {9, 4000, "0.00400 sqKm"},  // out of range: square kilometres
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Set(f, UnitFormatter::kAreaUnits, c.setting);
        EXPECT_EQ(f.FormatArea(c.squareMetres), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(f.FormatArea(-2e20), UnitFormatter::MissingText());

    Set(f, UnitFormatter::kAreaUnits, 4);
    Set(f, UnitFormatter::kCurrencyUnits, 1);
    SetText(f, UnitFormatter::kCurrencyValue, u"2.5");
    QString cost;
    QString unitPrice;
    f.FormatAreaCost(20000.0, cost, unitPrice);
    EXPECT_EQ(cost, QString(QChar(0x20AC)) + QStringLiteral("5"));
    EXPECT_EQ(unitPrice, QString(QChar(0x20AC)) + QStringLiteral("2.5 Hectares"));
    SetText(f, UnitFormatter::kCurrencyValue, u"cheap");
    f.FormatAreaCost(20000.0, cost, unitPrice);
    EXPECT_EQ(cost, QString(QChar(0x20AC)) + QStringLiteral("0"));
    EXPECT_EQ(unitPrice, QString(QChar(0x20AC)) + QStringLiteral("cheap Hectares"));
}

TEST_F(UnitFormatterTest, TypedValuesComeBackInBaseUnits)
{
    EXPECT_DOUBLE_EQ(f.ParseDistance(QStringLiteral("2.5"), 3), 2500.0);
    EXPECT_DOUBLE_EQ(f.ParseDistance(QStringLiteral("10"), 1), 3.048);
    EXPECT_DOUBLE_EQ(f.ParseDistance(QStringLiteral("abc"), 1), 0.0);
    EXPECT_DOUBLE_EQ(f.ParseDistance(QStringLiteral("1"), 7), 0.0);
    EXPECT_DOUBLE_EQ(f.ParseDistance(QStringLiteral("1"), -1), 0.0);
    Set(f, UnitFormatter::kElevationUnits, 1);
    EXPECT_DOUBLE_EQ(f.ParseElevation(QStringLiteral("100"), 9), 30.48);  // the current unit
    EXPECT_DOUBLE_EQ(f.ParseElevation(QStringLiteral("100"), 0), 100.0);
    Set(f, UnitFormatter::kBarometerUnits, 3);
    EXPECT_DOUBLE_EQ(f.ParsePressure(QStringLiteral("1"), 5), 3386.3788);
    EXPECT_DOUBLE_EQ(f.ParsePressure(QStringLiteral("1"), 4), 100.0);
}

TEST(UnitTables, FactorsAgreeWithGnuUnitsAtDisplayPrecision)
{
    for (const FactorReference& r : kFactorReference) {
        SCOPED_TRACE(testing::Message() << "table " << r.table << " index " << r.index);
        double ours = 0.0;
        switch (r.table) {
        case kDistance: ours = UnitTexts::kDistanceFactors[r.index]; break;
        case kSpeed: ours = UnitTexts::kSpeedFactors[r.index]; break;
        case kPressure: ours = UnitTexts::kPressureFactors[r.index]; break;
        case kArea: ours = UnitTexts::kAreaFactors[r.index]; break;
        }
        const double relative = std::fabs(ours - r.unitsValue) / r.unitsValue;
        if (r.table == kPressure && (r.index == 2 || r.index == 3)) {
            // mmHg and inHg keep the device's 133.322 and 3386.3788 (units: 133.32239, 3386.3886):
            // a few parts in a million, which the one and two decimals shown do not reach.
            EXPECT_GT(relative, 1e-7);
            EXPECT_LT(relative, 5e-6);
            const int decimals = r.index == 2 ? 1 : 2;
            EXPECT_EQ(QString::number(101325.0 / ours, 'f', decimals),
                      QString::number(101325.0 / r.unitsValue, 'f', decimals));
        } else {
            EXPECT_LT(relative, 1e-10);  // units prints 14 digits
        }
    }
}

TEST(UnitTables, UnmatchedSettingsTakeTheFirstEntryAndCurrenciesTheirSymbols)
{
    using UnitTexts::FindUnit;
    using UnitTexts::UnitTable;
    EXPECT_EQ(FindUnit(UnitTable::Area, 9).unitText(), QStringLiteral("sqFt"));
    EXPECT_EQ(FindUnit(UnitTable::Pressure, -1).unitText(), QStringLiteral("Pa"));
    EXPECT_EQ(FindUnit(UnitTable::LargeDistance, 2).unitText(), QStringLiteral("mi"));
    EXPECT_EQ(FindUnit(UnitTable::SmallDistance, 2).unitText(), QStringLiteral("yd"));
    EXPECT_EQ(FindUnit(UnitTable::SmallDistance, 5).unitText(), QStringLiteral("ftm"));
    EXPECT_EQ(FindUnit(UnitTable::LargeDistance, 5).unitText(), QStringLiteral("nm"));

    QList<QString> settings;
    UnitTexts::AppendCurrencies(settings, true, false);
    const QList<QString> expected = {
        QStringLiteral("Dollars ($)"), QStringLiteral("Euros (") + QChar(0x20AC) + QStringLiteral(")"),
        QStringLiteral("Pounds (") + QChar(0x00A3) + QStringLiteral(")"),
        QStringLiteral("Yuan (") + QChar(0x00A5) + QStringLiteral(")"), QStringLiteral("Reals (R$)"),
        QStringLiteral("Won"), QStringLiteral("Other")};
    EXPECT_EQ(settings, expected);
    QList<QString> symbols;
    UnitTexts::AppendCurrencies(symbols, false, true);
    EXPECT_EQ(symbols[5], QStringLiteral("Won (?)"));
    EXPECT_EQ(symbols[2], QStringLiteral("Pounds (") + QChar(0xFFE1) + QStringLiteral(")"));
    EXPECT_EQ(symbols[1], expected[1]);

    EXPECT_EQ(UnitTexts::CurrencySymbol(0, false), QStringLiteral("$"));
    EXPECT_EQ(UnitTexts::CurrencySymbol(3, true), QString(QChar(0xFFE5)));
    EXPECT_EQ(UnitTexts::CurrencySymbol(4, false), QStringLiteral("R$"));
    EXPECT_EQ(UnitTexts::CurrencySymbol(5, false), QStringLiteral("Won"));
    EXPECT_TRUE(UnitTexts::CurrencySymbol(6, false).isEmpty());
    EXPECT_TRUE(UnitTexts::CurrencySymbol(7, false).isEmpty());
    EXPECT_EQ(UnitTexts::DegreeSign(), kDegree);
}

TEST_F(UnitFormatterTest, TextsChangedOnTheSettingsThreadAreReadWhole)
{
    // The settings thread replaces the currency and zone texts while the owner formats.
    Set(f, UnitFormatter::kAreaUnits, 4);
    Set(f, UnitFormatter::kSecondarySystem, kGridLatLon);
    Set(f, UnitFormatter::kCurrencyUnits, 0);
    SetText(f, UnitFormatter::kCurrencyValue, u"1.5");
    SetText(f, UnitFormatter::kSecondaryZone, u"Degree");
    std::atomic<bool> stop{false};
    std::thread settings([&] {
        for (int i = 0; !stop.load(); ++i) {
            SetText(f, UnitFormatter::kCurrencyValue, i % 2 == 0 ? u"1.5" : u"22.75 a much longer price text");
            Set(f, UnitFormatter::kCurrencyUnits, i % 3);
            SetText(f, UnitFormatter::kSecondaryZone, i % 2 == 0 ? u"Degree" : u"Degree/Minute");
        }
    });
    const QStringList prices = {"1.5 Hectares", "22.75 a much longer price text Hectares"};
    const QStringList symbols = {"$", QString(QChar(0x20AC)), QString(QChar(0x00A3))};
    const QStringList latitudes = {QStringLiteral("45.50000") + kDegree + QStringLiteral(" N"),
                                   QStringLiteral("45") + kDegree + QStringLiteral("30.000' N")};
    int torn = 0;
    for (int i = 0; i < 3000; ++i) {
        QString cost, unitPrice, northing, easting, zone;
        f.FormatAreaCost(10000.0, cost, unitPrice);
        const QString symbol = symbols.value(symbols.indexOf(unitPrice.left(1)));
        if (symbol.isEmpty() || !prices.contains(unitPrice.mid(1)))
            ++torn;
        f.FormatCoordinatesParts(45.5, 9.2, northing, easting, zone, false);
        if (!latitudes.contains(northing))
            ++torn;
    }
    stop.store(true);
    settings.join();
    EXPECT_EQ(torn, 0);
}

// ---- coordinates ----

TEST_F(UnitFormatterTest, UtmAndMgrsMatchGeoConvert)
{
    for (const UtmReference& r : kUtmReference) {
        SCOPED_TRACE(r.mgrsZone);
        UseGrid(kGridUtm);
        QString grid, datum, northing, easting, zone;
        int zoneIndex = -7;
        f.FormatCoordinates(r.latitude, r.longitude, grid, datum, northing, easting, zone, zoneIndex, true);
        EXPECT_EQ(grid, QStringLiteral("UTM"));
        EXPECT_EQ(datum, QStringLiteral("WGS84"));
        EXPECT_EQ(zone, QString::fromLatin1(r.zoneText));
        EXPECT_EQ(zoneIndex, r.zone - 1);
        EXPECT_EQ(easting, f.FormatZeroPadded(r.easting, 8));
        EXPECT_EQ(northing, f.FormatZeroPadded(r.northing, 8));
        EXPECT_EQ(f.FormatCoordinatesLine(r.latitude, r.longitude, true),
                  QStringLiteral("%1 %2E %3N").arg(zone, easting, northing));

        double latitude = 0.0;
        double longitude = 0.0;
        ASSERT_TRUE(f.ParseCoordinates(latitude, longitude, northing, easting, zone, zoneIndex, true));
        EXPECT_NEAR(latitude, r.latitude, 1e-5);
        EXPECT_NEAR(longitude, r.longitude, 1e-5);

        UseGrid(kGridMgrs);
        f.FormatCoordinates(r.latitude, r.longitude, grid, datum, northing, easting, zone, zoneIndex, true);
        EXPECT_EQ(zone, QString::fromLatin1(r.mgrsZone));
        // Within the 100 km square, the mask "#99999999" setting the width; GeoConvert truncates
        // the digits to the metre where the display rounds.
        EXPECT_EQ(easting.size(), 9);
        EXPECT_EQ(northing.size(), 9);
        EXPECT_LE(std::abs(easting.toInt() - r.mgrsEasting), 1);
        EXPECT_LE(std::abs(northing.toInt() - r.mgrsNorthing), 1);
    }
}

TEST_F(UnitFormatterTest, DegreeFormsMatchGeoConvertAndTheirRounding)
{
    UseGrid(kGridLatLon, 0, 0, u"Degree/Minute/Second");
    auto dms = [](const DmsPart& p) {
        return QStringLiteral("%1%2%3'%4\" %5")
            .arg(p.degrees)
            .arg(QString(QChar(0x00B0)))
            .arg(p.minutes, 2, 10, QLatin1Char('0'))
            .arg(QString::fromLatin1(p.seconds))
            .arg(QChar::fromLatin1(p.hemisphere));
    };
    for (const DmsReference& r : kDmsReference) {
        SCOPED_TRACE(r.latitude);
        QString northing, easting, zone;
        f.FormatCoordinatesParts(r.latitude, r.longitude, northing, easting, zone, true);
        EXPECT_EQ(northing, dms(r.lat));
        EXPECT_EQ(easting, dms(r.lon));
        EXPECT_TRUE(zone.isEmpty());
        double latitude = 0.0;
        double longitude = 0.0;
        ASSERT_TRUE(f.ParseCoordinates(latitude, longitude, northing, easting, QString(), 0, true));
        EXPECT_NEAR(latitude, r.latitude, 0.05 / 3600.0 + 1e-9);
        EXPECT_NEAR(std::fabs(longitude), std::fabs(r.longitude), 0.05 / 3600.0 + 1e-9);
    }

    struct Case {
        const char16_t* format;
        double latitude;
        double longitude;
        const char* northing;
        const char* easting;
    };
    const Case cases[] = {
        {u"Degree", 45.5, 9.2, "45.50000\xC2\xB0 N", "9.20000\xC2\xB0 E"},
        {u"Degree", 0.0, 0.0, "0.00000\xC2\xB0 N", "0.00000\xC2\xB0 E"},
        {u"Degree", -12.25, -0.5, "12.25000\xC2\xB0 S", "0.50000\xC2\xB0 W"},
        {u"Degree/Minute", 45.5, 9.125, "45\xC2\xB0" "30.000' N", "9\xC2\xB0" "07.500' E"},
        {u"Degree/Minute/Second", 59.99999999, -0.5, "60\xC2\xB0" "00'00.0\" N", "0\xC2\xB0" "30'00.0\" W"},
        // Whole minutes: computed in tenths of a second, never as 00'60.0".
        {u"Degree/Minute/Second", 1.0 + 1.0 / 60.0, 12.0 + 20.0 / 60.0, "1\xC2\xB0" "01'00.0\" N",
         "12\xC2\xB0" "20'00.0\" E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.northing);
        UseGrid(kGridLatLon, 0, 0, c.format);
        QString northing, easting, zone;
        f.FormatCoordinatesParts(c.latitude, c.longitude, northing, easting, zone, true);
        EXPECT_EQ(northing, QString::fromUtf8(c.northing));
        EXPECT_EQ(easting, QString::fromUtf8(c.easting));
    }
    // Grid 0's line is the two texts with a space between.
    EXPECT_EQ(f.FormatCoordinatesLine(59.99999999, -0.5, true),
              QStringLiteral("60") + kDegree + QStringLiteral("00'00.0\" N 0") + kDegree + QStringLiteral("30'00.0\" W"));
}

TEST_F(UnitFormatterTest, LinesAndLabelsFollowTheGrid)
{
    QString grid, datum, l1, l2, l3, v1, v2, v3;
    UseGrid(kGridLatLon, 0, 0, u"Degree");
    EXPECT_EQ(f.FormatCoordinatesLine(45.5, 9.2, true),
              QStringLiteral("45.50000") + kDegree + QStringLiteral(" N 9.20000") + kDegree + QStringLiteral(" E"));
    f.FormatCoordinatesLabelled(45.5, 9.2, grid, datum, l1, l2, l3, v1, v2, v3, true);
    EXPECT_EQ(QStringList({l1, l2, l3}), QStringList({"Lat:", "Long:", ""}));
    EXPECT_EQ(v1, QStringLiteral("45.50000") + kDegree + QStringLiteral(" N"));
    EXPECT_TRUE(v3.isEmpty());

    UseGrid(kGridUtm);
    f.FormatCoordinatesLabelled(45.5, 9.2, grid, datum, l1, l2, l3, v1, v2, v3, true);
    EXPECT_EQ(QStringList({l1, l2, l3}), QStringList({"Zone:", "x:", "y:"}));
    EXPECT_EQ(QStringList({v1, v2, v3}), QStringList({"32T", "00515625 E", "05038516 N"}));

    // An invalid position: "N/A" and no names; the labelled form says so once.
    QString northing, easting, zone;
    int zoneIndex = 3;
    f.FormatCoordinates(-2e20, 9.2, grid, datum, northing, easting, zone, zoneIndex, true);
    EXPECT_EQ(QStringList({northing, easting}), QStringList({"N/A", "N/A"}));
    EXPECT_TRUE(grid.isEmpty() && datum.isEmpty() && zone.isEmpty());
    EXPECT_EQ(zoneIndex, -1);
    EXPECT_EQ(f.FormatCoordinatesLine(-2e20, -2e20, true), QStringLiteral("N/A N/A"));
    f.FormatCoordinatesLabelled(45.5, -2e20, grid, datum, l1, l2, l3, v1, v2, v3, true);
    EXPECT_EQ(QStringList({l1, l2, l3, v1, v2, v3}), QStringList({"N/A", "", "", "", "", ""}));

    // Outside the grid: "N/A", the names still given.
    UseGrid(kGridOsgb);
    f.FormatCoordinates(-33.8568, 151.2153, grid, datum, northing, easting, zone, zoneIndex, true);
    EXPECT_EQ(QStringList({northing, easting, grid, datum}), QStringList({"N/A", "N/A", "OSGB", "OGB__M"}));

    // A grid the table does not have formats as latitude and longitude.
    UseGrid(40, 0, 0, u"Degree");
    EXPECT_EQ(f.FormatCoordinatesLine(45.5, 9.2, true),
              QStringLiteral("45.50000") + kDegree + QStringLiteral(" N 9.20000") + kDegree + QStringLiteral(" E"));

    // The secondary system is its own.
    Set(f, UnitFormatter::kSecondarySystem, kGridUtm);
    SetText(f, UnitFormatter::kSecondaryZone, u"");
    UseGrid(kGridLatLon, 0, 0, u"Degree");
    EXPECT_EQ(f.FormatCoordinatesLine(45.5, 9.2, false), QStringLiteral("32T 00515625E 05038516N"));
}

TEST_F(UnitFormatterTest, DatumChoiceFollowsTheGrid)
{
    QString grid, datum, northing, easting, zone;
    int zoneIndex = -1;
    // A datum-bound grid keeps its own.
    UseGrid(kGridSwedish90, 33);
    f.FormatCoordinates(59.33, 18.06, grid, datum, northing, easting, zone, zoneIndex, true);
    EXPECT_EQ(grid, QStringLiteral("Swedish 90"));
    EXPECT_EQ(datum, QStringLiteral("RT90 "));
    EXPECT_NE(northing, QStringLiteral("N/A"));
    UseGrid(kGridUtm, 33);
    f.FormatCoordinates(45.5, 9.2, grid, datum, northing, easting, zone, zoneIndex, true);
    EXPECT_EQ(datum, QStringLiteral("EU 1950"));
    const QString eu1950 = easting;

    // Row 151 is the user datum of the settings, not the row's zeros.
    UseGrid(kGridUtm, kDatumUser);
    f.FormatCoordinates(45.5, 9.2, grid, datum, northing, easting, zone, zoneIndex, true);
    EXPECT_EQ(easting, QStringLiteral("00515625"));
    // The settings give the EU 1950 shift with the opposite sign, and its ellipsoid as the
    // difference from WGS 84's (axis in metres, flattening in units of 1e-4).
    const DatumRecord& wgs84 = *DatumGetRecord(kDatumWgs84);
    const DatumRecord& eu = *DatumGetRecord(33);
    SetDouble(f, UnitFormatter::kPrimaryUserDatum + 0, wgs84.a - eu.a);
    SetDouble(f, UnitFormatter::kPrimaryUserDatum + 1, (wgs84.f - eu.f) / 0.0001);
    SetDouble(f, UnitFormatter::kPrimaryUserDatum + 2, -eu.dx);
    SetDouble(f, UnitFormatter::kPrimaryUserDatum + 3, -eu.dy);
    SetDouble(f, UnitFormatter::kPrimaryUserDatum + 4, -eu.dz);
    f.FormatCoordinates(45.5, 9.2, grid, datum, northing, easting, zone, zoneIndex, true);
    EXPECT_EQ(easting, eu1950);
    // The secondary system's user datum is untouched.
    Set(f, UnitFormatter::kSecondarySystem, kGridUtm);
    Set(f, UnitFormatter::kSecondaryDatum, kDatumUser);
    EXPECT_EQ(f.FormatCoordinatesLine(45.5, 9.2, false), QStringLiteral("32T 00515625E 05038516N"));
}

TEST_F(UnitFormatterTest, UserGridReadsItsConstantsFromTheSettings)
{
    // Transverse Mercator on 9 degrees east: the user grid is UTM zone 32 north.
    const double keys[UnitFormatter::kUserGridKeys] = {0, -1, 0, 9, 0, 0, 0, 0, 0.9996, 1.0, 500000, 0, 0};
    for (int key = 0; key < UnitFormatter::kUserGridKeys; ++key) {
        if (key < 2)
            Set(f, UnitFormatter::kPrimaryUserGrid + key, static_cast<int>(keys[key]));
        else
            SetDouble(f, UnitFormatter::kPrimaryUserGrid + key, keys[key]);
    }
    UseGrid(kGridUser);
    QString grid, datum, northing, easting, zone;
    int zoneIndex = -1;
    f.FormatCoordinates(45.5, 9.2, grid, datum, northing, easting, zone, zoneIndex, true);
    EXPECT_EQ(grid, QStringLiteral("User"));
    EXPECT_EQ(datum, QStringLiteral("WGS84"));
    EXPECT_EQ(easting, QStringLiteral("00515625"));
    EXPECT_EQ(northing, QStringLiteral("05038516"));
    double latitude = 0.0;
    double longitude = 0.0;
    ASSERT_TRUE(f.ParseCoordinates(latitude, longitude, northing, easting, zone, zoneIndex, true));
    EXPECT_NEAR(latitude, 45.5, 1e-5);
    EXPECT_NEAR(longitude, 9.2, 1e-5);

    // Another false easting moves the text: the record is read, not the table's.
    SetDouble(f, UnitFormatter::kPrimaryUserGrid + 10, 600000);
    f.FormatCoordinates(45.5, 9.2, grid, datum, northing, easting, zone, zoneIndex, true);
    EXPECT_EQ(easting, QStringLiteral("00615625"));
}

TEST_F(UnitFormatterTest, ParsingRefusesMalformedTextsAndOverlongZones)
{
    UseGrid(kGridLatLon, 0, 0, u"Degree");
    struct Case {
        const char* first;
        const char* second;
    };
    const Case refused[] = {
        {"", "9.2 E"},      {"45.5 N", ""},       {"45.5N", "9.2 E"},   {"45.5 X", "9.2 E"},
        {"45.5 N", "9.2 N"}, {"91 N", "9.2 E"},   {"45 N", "180.5 W"},  {"abc N", "9.2 E"},
        {"45.5 NN", "9.2 E"},
    };
    double latitude = 0.0;
    double longitude = 0.0;
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << c.first << " | " << c.second);
        EXPECT_FALSE(f.ParseCoordinates(latitude, longitude, QString::fromUtf8(c.first),
                                        QString::fromUtf8(c.second), QString(), 0, true));
    }
    ASSERT_TRUE(f.ParseCoordinates(latitude, longitude, QStringLiteral("12.25 S"), QStringLiteral("0.5 W"),
                                   QString(), 0, true));
    EXPECT_NEAR(latitude, -12.25, 1e-9);
    EXPECT_NEAR(longitude, -0.5, 1e-9);

    UseGrid(kGridUtm);
    const QString north = QStringLiteral("05038516");
    const QString east = QStringLiteral("00515625");
    EXPECT_TRUE(f.ParseCoordinates(latitude, longitude, north, east, QStringLiteral("32T"), 31, true));
    // The zone text is at most 39 characters; a longer one is refused, not copied.
    EXPECT_FALSE(f.ParseCoordinates(latitude, longitude, north, east, QStringLiteral("32T") + QString(37, 'T'), 31,
                                    true));
    EXPECT_FALSE(f.ParseCoordinates(latitude, longitude, north, east, QString(400, 'T'), 31, true));
    EXPECT_FALSE(f.ParseCoordinates(latitude, longitude, QStringLiteral("north"), east, QStringLiteral("32T"), 31,
                                    true));
    // No grid 40: nothing to parse into.
    Set(f, UnitFormatter::kPrimarySystem, 40);
    EXPECT_FALSE(f.ParseCoordinates(latitude, longitude, north, east, QStringLiteral("32T"), 31, true));
}

TEST_F(UnitFormatterTest, SplitMasksAndPadding)
{
    QString d, m, s, h;
    ASSERT_TRUE(f.SplitCoordinateText(QStringLiteral("45") + kDegree + QStringLiteral("30'15.5\" N"), d, m, s, h));
    EXPECT_EQ(QStringList({d, m, s, h}), QStringList({"45", "30", "15.5", "N"}));
    ASSERT_TRUE(f.SplitCoordinateText(QStringLiteral("45.5 S"), d, m, s, h));
    EXPECT_EQ(QStringList({d, m, s, h}), QStringList({"45.5", "", "", "S"}));
    EXPECT_FALSE(f.SplitCoordinateText(QStringLiteral("45.5S"), d, m, s, h));
    EXPECT_TRUE(d.isEmpty() && h.isEmpty());
    EXPECT_FALSE(f.SplitCoordinateText(QString(), d, m, s, h));

    struct Mask {
        int grid;
        int axis;
        int accuracy;
        const char* mask;
    };
    for (const Mask& c : {Mask{1, 0, 0, "99999999"}, Mask{1, 1, 0, "99999999"}, Mask{1, 0, 2, "999999"},
                          Mask{1, 0, 9, "9999"}, Mask{14, 0, 0, "#99999999"}, Mask{14, 1, 4, "#9999"},
                          Mask{8, 0, 0, "#99999999"}, Mask{8, 1, 0, "99999999"}, Mask{22, 0, 0, "999999"},
                          Mask{0, 0, 0, "9"}, Mask{27, 0, 0, ""}, Mask{-1, 0, 0, ""}}) {
        SCOPED_TRACE(c.grid);
        EXPECT_EQ(f.GetGridAxisMask(c.grid, c.axis, c.accuracy), QString::fromLatin1(c.mask));
    }

    EXPECT_EQ(f.FormatZeroPadded(123, 6), QStringLiteral("000123"));
    EXPECT_EQ(f.FormatZeroPadded(123, 15), QStringLiteral("0000000123"));
    EXPECT_EQ(f.FormatZeroPadded(-5, 3), QStringLiteral("-005"));
    EXPECT_EQ(f.FormatZeroPadded(1234, -2), QStringLiteral("1234"));
    EXPECT_EQ(f.FormatZeroPadded(-2147483647 - 1, 4), QStringLiteral("-2147483648"));
    EXPECT_EQ(f.FormatZeroPaddedText(QStringLiteral("42 km"), 5), QStringLiteral("00042"));
    EXPECT_EQ(f.FormatZeroPaddedText(QStringLiteral("km"), 3), QStringLiteral("000"));
    EXPECT_EQ(f.FormatZeroPaddedText(QStringLiteral("99999999999"), 3), QStringLiteral("2147483647"));

    // With an accuracy the grid drops digits and the mask is shorter.
    UseGrid(kGridUtm, 0, 2);
    EXPECT_EQ(f.FormatCoordinatesLine(45.5, 9.2, true), QStringLiteral("32T 005156E 050385N"));
}

// ---- dates and times ----

TEST_F(UnitFormatterTest, DatesAndTimesFollowTheirFormats)
{
    struct Case {
        int dateFormat;
        int timeFormat;
        SystemTime t;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {0, 1, Time(2009, 5, 12, 10, 0), "05/12/09", "10:00"},  {1, 1, Time(2009, 5, 12, 10, 0), "12-05-09", "10:00"},
        {2, 1, Time(2009, 5, 12, 10, 0), "09-05-12", "10:00"},  {7, 1, Time(2000, 1, 2, 23, 59), "01/02/00", "23:59"},
        {0, 0, Time(2009, 5, 12, 0, 5), "05/12/09", "12:05 am"}, {0, 0, Time(2009, 5, 12, 12, 30), "05/12/09", "12:30 pm"},
        {0, 0, Time(2009, 5, 12, 23, 59), "05/12/09", "11:59 pm"}, {0, 0, Time(2009, 5, 12, 11, 0), "05/12/09", "11:00 am"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Set(f, UnitFormatter::kDateFormat, c.dateFormat);
        Set(f, UnitFormatter::kTimeFormat, c.timeFormat);
        QString date, time;
        f.FormatDateTime(date, time, c.t);
        EXPECT_EQ(date, QString::fromLatin1(c.date));
        EXPECT_EQ(time, QString::fromLatin1(c.time));
    }
}

TEST_F(UnitFormatterTest, IsoTimesBecomeLocalAsDateGivesThem)
{
    for (const IsoReference& r : kIsoReference) {
        SCOPED_TRACE(r.text);
        Set(f, UnitFormatter::kTimeZoneMode, 0);
        Set(f, UnitFormatter::kTimeZoneShiftAuto, r.offsetMinutes);
        Set(f, UnitFormatter::kDaylightSavingAuto, 0);
        SystemTime local;
        const char16_t designator = f.ParseIsoToLocal(QString::fromLatin1(r.text), local);
        EXPECT_NE(designator, 0);
        EXPECT_EQ((std::vector<int>{local.year, local.month, local.day, local.hour, local.minute, local.second}),
                  (std::vector<int>(r.local, r.local + 6)));
        EXPECT_EQ(local.milliseconds, 0);
    }
    // The example as the user sees it, the offset split into zone and daylight saving.
    Set(f, UnitFormatter::kTimeZoneShiftAuto, 0);
    Set(f, UnitFormatter::kDaylightSavingAuto, 60);
    Set(f, UnitFormatter::kTimeFormat, 1);
    EXPECT_EQ(f.FormatIsoTime(QStringLiteral("2009-05-12T10:00:00-05:00")), QStringLiteral("05/12/09  16:00"));
    // No zone designator: the time is not known.
    EXPECT_EQ(f.FormatIsoTime(QStringLiteral("2009-05-12T10:00:00")), QStringLiteral("05/12/09  --:--"));
    SystemTime local = Time(1999, 1, 1, 1, 1);
    EXPECT_EQ(f.ParseIsoToLocal(QStringLiteral("not a time"), local), 0);
    EXPECT_EQ(local.year, 0);
    EXPECT_EQ(local.month, 0);
    // Sixty characters or more are not copied: they parse as empty.
    const QString padded = QStringLiteral("2009-05-12T10:00:00Z") + QString(40, ' ');
    EXPECT_EQ(f.ParseIsoToLocal(padded, local), 0);
    EXPECT_EQ(local.year, 0);
    EXPECT_EQ(f.ParseIsoToLocal(padded.left(59), local), u'Z');

    local = Time(1999, 1, 1, 1, 1);
    EXPECT_FALSE(f.ParseIsoTime(QString(), local));
    EXPECT_EQ(local.year, 1999);
    EXPECT_TRUE(f.ParseIsoTime(QStringLiteral(""), local));
    EXPECT_EQ(local.year, 0);

    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                    .match(UnitFormatter::FormatIsoNow())
                    .hasMatch());
}

TEST_F(UnitFormatterTest, LocalTimeUsesTheOffsetOfTheZoneMode)
{
    Set(f, UnitFormatter::kTimeZoneShiftAuto, -300);
    Set(f, UnitFormatter::kDaylightSavingAuto, 60);
    Set(f, UnitFormatter::kTimeZoneShiftManual, 330);
    Set(f, UnitFormatter::kDaylightSavingManual, 1);
    SystemTime local;
    SystemTime utc;
    Set(f, UnitFormatter::kTimeZoneMode, 0);
    EXPECT_EQ(f.DeviceOffsetMinutes(), -240);
    f.UtcToLocal(local, Time(2009, 1, 1, 2, 0));
    EXPECT_EQ((std::vector<int>{local.year, local.month, local.day, local.hour, local.dayOfWeek}),
              (std::vector<int>{2008, 12, 31, 22, 3}));  // a Wednesday
    f.LocalToUtc(local, utc);
    EXPECT_EQ((std::vector<int>{utc.year, utc.month, utc.day, utc.hour}), (std::vector<int>{2009, 1, 1, 2}));
    Set(f, UnitFormatter::kTimeZoneMode, 1);
    EXPECT_EQ(f.DeviceOffsetMinutes(), 390);
    f.UtcToLocal(local, Time(2009, 2, 28, 20, 0));
    EXPECT_EQ((std::vector<int>{local.month, local.day, local.hour, local.minute}), (std::vector<int>{3, 1, 2, 30}));

    SystemTime t = Time(2008, 3, 1, 0, 30);
    f.AddToTime(t, -1, 0, -31);
    EXPECT_EQ((std::vector<int>{t.month, t.day, t.hour, t.minute}), (std::vector<int>{2, 28, 23, 59}));
    // A record that holds no date stays as it is.
    SystemTime none{};
    f.AddToTime(none, 1, 0, 0);
    EXPECT_EQ(none.day, 0);
}

TEST_F(UnitFormatterTest, ZoneShiftsAndDurations)
{
    struct Shift {
        int mode;
        int automatic;
        int manual;
        const char* text;
    };
    for (const Shift& c : {Shift{0, -30, 0, "-0:30"}, Shift{0, -330, 0, "-5:30"}, Shift{0, 60, 0, "+1"},
                           Shift{0, 0, 0, "+0"}, Shift{1, 60, 345, "+5:45"}, Shift{2, -720, 345, "-12"}}) {
        SCOPED_TRACE(c.text);
        Set(f, UnitFormatter::kTimeZoneMode, c.mode);
        Set(f, UnitFormatter::kTimeZoneShiftAuto, c.automatic);
        Set(f, UnitFormatter::kTimeZoneShiftManual, c.manual);
        Set(f, UnitFormatter::kDaylightSavingAuto, 60);  // never part of the zone's own shift
        EXPECT_EQ(f.FormatTimeZoneOffset(), QString::fromLatin1(c.text));
    }
    // The clock's shift takes daylight saving in, in either mode.
    struct ClockShift {
        int mode;
        int daylightAuto;
        int daylightManual;
        const char* text;
    };
    Set(f, UnitFormatter::kTimeZoneShiftAuto, -330);
    Set(f, UnitFormatter::kTimeZoneShiftManual, 0);
    for (const ClockShift& c : {ClockShift{0, 0, 0, "-5:30"}, ClockShift{0, 60, 0, "-4:30"}, ClockShift{1, 60, 0, "+0"},
                                ClockShift{1, 0, 1, "+1"}}) {
        SCOPED_TRACE(c.text);
        Set(f, UnitFormatter::kTimeZoneMode, c.mode);
        Set(f, UnitFormatter::kDaylightSavingAuto, c.daylightAuto);
        Set(f, UnitFormatter::kDaylightSavingManual, c.daylightManual);
        EXPECT_EQ(f.FormatTimeZoneShift(), QString::fromLatin1(c.text));
    }

    struct Duration {
        unsigned seconds;
        const char* text;
    };
    for (const Duration& c : {Duration{0, "0s"}, Duration{59, "59s"}, Duration{61, "1m 1s"}, Duration{3599, "59m 59s"},
                              Duration{3629, "1h 0m"}, Duration{3630, "1h 1m"}, Duration{86399, "24h 0m"},
                              Duration{129600, "1.5 d"}, Duration{4294967295u, "49710.3 d"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(f.FormatDuration(c.seconds), QString::fromLatin1(c.text));
    }
}

}  // namespace
