// The coordinate entry fields per system and format, and the fields read back into texts, zone
// numbers and positions; positions against the datum rows PROJ gave for the grid tests.
#include "cvnCoordDataProvider.h"

#include "FakeUnitFormatter.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Fields = cvnCoordDataProvider::Fields;
using W = cvnInputWidget;

const CoordData* Find(const Fields& fields, InputType type)
{
    for (const CoordData& f : fields) {
        if (f.inputType == type)
            return &f;
    }
    return nullptr;
}

QString Text(const Fields& fields, InputType type)
{
    const CoordData* f = Find(fields, type);
    return f != nullptr ? f->text : QStringLiteral("<absent>");
}

std::vector<int> Types(const Fields& fields)
{
    std::vector<int> types;
    for (const CoordData& f : fields)
        types.push_back(f.inputType);
    return types;
}

CoordData Entered(InputType type, const QString& text)
{
    CoordData field;
    field.inputType = type;
    field.text = text;
    return field;
}

TEST(CoordEntryFields, EverySystemsZoneFieldAndBounds)
{
    struct Case {
        int system;
        int entryType;
        const char* zoneMask;
        bool readOnly;
        bool fromList;
    };
    const Case cases[] = {
        {0, 0, "", false, false},    {1, 3, "99A", false, false},  {2, 3, "", true, false},
        {3, 3, "", false, true},     {4, 3, "", true, false},      {5, 3, "", true, false},
        {6, 3, "", false, true},     {7, 3, "", false, true},      {8, 3, "", true, false},
        {9, 3, "", false, true},     {10, 3, "", false, true},     {11, 3, "", false, true},
        {12, 3, "", false, true},    {13, 3, "", true, false},     {14, 4, "99AAA", false, false},
        {15, 3, "", true, false},    {16, 3, "", true, false},     {17, 3, "", false, true},
        {18, 3, "", true, false},    {19, 3, "", true, false},     {20, 3, "", true, false},
        {21, 3, "", false, true},    {22, 3, "", true, false},     {23, 3, "", true, false},
        {24, 4, "99AAA", false, false}, {25, 3, "", true, false},  {26, 3, "", false, true},
        {27, 0, "", false, false},
    };
    FakeUnitFormatter formatter;
    cvnCoordDataProvider provider;
    provider.SetUnitFormatter(&formatter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(provider.GetEntryType(c.system), c.entryType);
        EXPECT_EQ(provider.GetZoneMask(c.system), QString::fromLatin1(c.zoneMask));
        EXPECT_EQ(provider.IsZoneReadOnly(c.system), c.readOnly);
        EXPECT_EQ(provider.IsZoneFromList(c.system), c.fromList);
        const Fields fields = provider.BuildGridFields(c.system, 5000000.0, 400000.0, QStringLiteral("32U"), 0, true);
        ASSERT_EQ(Types(fields), (std::vector<int>{W::ZONE, W::NORTHING, W::EASTING, W::NORTHING_SIGN, W::EASTING_SIGN}));
        EXPECT_EQ(fields[0].readOnly, c.readOnly);
        EXPECT_EQ(fields[0].atomicContent, c.fromList);
        EXPECT_EQ(fields[0].inputMask, QString::fromLatin1(c.zoneMask));
        EXPECT_TRUE(fields[3].readOnly && fields[4].readOnly);
        EXPECT_EQ(fields[3].text, QStringLiteral("N"));
        EXPECT_EQ(fields[4].text, QStringLiteral("E"));
        // The bounds are the grid table's (German and Indian eastings reach 10 000 000 there).
        if (const GridDefinitionRecord* d = GridGetDefinition(c.system)) {
            EXPECT_EQ(fields[1].top, static_cast<float>(d->northingMax));
            EXPECT_EQ(fields[2].top, static_cast<float>(d->eastingMax));
            EXPECT_EQ(fields[2].bottom, static_cast<float>(d->eastingMin));
        }
    }
    EXPECT_EQ(provider.GetGridLimit(1, true, true, 2), 100000.0f);
    EXPECT_EQ(provider.GetGridLimit(7, false, true, 0), 10000000.0f);
    EXPECT_EQ(provider.GetGridLimit(1, false, true, 9), 100.0f);  // accuracy held to 4
    EXPECT_EQ(provider.GetGridLimit(27, true, true, 0), 2147483648.0f);
    EXPECT_EQ(provider.GetGridLimit(27, false, false, 0), -2147483647.0f);
    EXPECT_EQ(provider.GetGridLimit(-1, false, true, 0), 2147483648.0f);
}

TEST(CoordEntryFields, GridValueMasksAndPaddingFollowTheAccuracy)
{
    struct Case {
        int system;
        int accuracy;
        double northing, easting;
        const char* northingMask;
        const char* eastingMask;
        const char* northingText;
        const char* eastingText;
    };
    const Case cases[] = {
        {1, 0, 5333111.6, 400123.4, "99999999", "99999999", "05333112", "00400123"},
        {1, 4, 533.2, 40.0, "9999", "9999", "0533", "0040"},
        {13, 0, 120.0, -42.0, "#99999999", "#99999999", "000000120", "-000000042"},
        {14, 2, -7.0, 12.0, "#999999", "#999999", "-0000007", "0000012"},
    };
    FakeUnitFormatter formatter;
    cvnCoordDataProvider provider;
    provider.SetUnitFormatter(&formatter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        const Fields fields = provider.BuildGridFields(c.system, c.northing, c.easting, QString(), c.accuracy, true);
        EXPECT_EQ(Find(fields, W::NORTHING)->inputMask, QString::fromLatin1(c.northingMask));
        EXPECT_EQ(Find(fields, W::EASTING)->inputMask, QString::fromLatin1(c.eastingMask));
        EXPECT_EQ(Text(fields, W::NORTHING), QString::fromLatin1(c.northingText));
        EXPECT_EQ(Text(fields, W::EASTING), QString::fromLatin1(c.eastingText));
        EXPECT_EQ(Find(fields, W::NORTHING)->accuracy, c.accuracy);
    }
    // A typed value beyond int32 is held, not overflowed.
    const Fields huge = provider.BuildGridFields(1, 1e30, -1e30, QString(), 0, true);
    EXPECT_EQ(Text(huge, W::NORTHING), QStringLiteral("2147483647"));
    EXPECT_EQ(Text(huge, W::EASTING), QStringLiteral("-2147483648"));
    const Fields none = provider.BuildGridFields(1, 5.0, 5.0, QString(), 0, false);
    EXPECT_TRUE(Text(none, W::NORTHING).isEmpty() && Text(none, W::EASTING).isEmpty());
}

TEST(CoordEntryFields, DegreeFieldsPerFormatWithTheCarryAtSixty)
{
    cvnCoordDataProvider provider;
    const Fields dd = provider.BuildLatLonFields(-122.5, 47.25, 0, 3);
    EXPECT_EQ(Types(dd), (std::vector<int>{W::LAT_DEG, W::LON_DEG, W::NORTHING_SIGN, W::EASTING_SIGN}));
    EXPECT_EQ(Text(dd, W::LAT_DEG), QStringLiteral("47.25000"));
    EXPECT_EQ(Text(dd, W::LON_DEG), QStringLiteral("122.50000"));
    EXPECT_EQ(Text(dd, W::NORTHING_SIGN), QStringLiteral("N"));
    EXPECT_EQ(Text(dd, W::EASTING_SIGN), QStringLiteral("W"));
    EXPECT_EQ(dd[0].inputMask, QStringLiteral("09.99999"));
    EXPECT_EQ(dd[1].inputMask, QStringLiteral("099.99999"));
    EXPECT_EQ(dd[1].top, 180.0f);
    EXPECT_EQ(dd[0].accuracy, 3);
    EXPECT_FALSE(dd[2].readOnly);
    EXPECT_TRUE(dd[2].atomicContent);
    EXPECT_EQ(dd[2].inputMask, QStringLiteral("A"));

    const Fields dm = provider.BuildLatLonFields(-122.5, 47.25, 1, 0);
    EXPECT_EQ(Types(dm),
              (std::vector<int>{W::LAT_MIN, W::LON_MIN, W::LAT_DEG, W::LON_DEG, W::NORTHING_SIGN, W::EASTING_SIGN}));
    const Fields dms = provider.BuildLatLonFields(-122.5, -47.25, 2, 0);
    EXPECT_EQ(Types(dms), (std::vector<int>{W::LAT_SEC, W::LON_SEC, W::LAT_MIN, W::LON_MIN, W::LAT_DEG, W::LON_DEG,
                                            W::NORTHING_SIGN, W::EASTING_SIGN}));
    EXPECT_EQ(Text(dms, W::LAT_DEG), QStringLiteral("47"));
    EXPECT_EQ(Text(dms, W::LAT_MIN), QStringLiteral("15"));
    EXPECT_EQ(Text(dms, W::LAT_SEC), QStringLiteral("0.0"));
    EXPECT_EQ(Text(dms, W::NORTHING_SIGN), QStringLiteral("S"));
    EXPECT_TRUE(provider.BuildLatLonFields(1.0, 1.0, 7, 0).size() == 2);  // letters only

    struct Carry {
        double value;
        int format;
        const char* degrees;
        const char* minutes;
        const char* seconds;
    };
    const Carry carries[] = {
        {47.999995, 1, "48", "0.000", "<absent>"},
        {47.9999999, 2, "48", "0", "0.0"},
        {47.4999999, 2, "47", "30", "0.0"},
        {47.2499999, 2, "47", "15", "0.0"},  // 59.99964 seconds
    };
    for (const Carry& c : carries) {
        SCOPED_TRACE(c.value);
        const Fields fields = provider.BuildLatLonFields(0.0, c.value, c.format, 0);
        EXPECT_EQ(Text(fields, W::LAT_DEG), QString::fromLatin1(c.degrees));
        EXPECT_EQ(Text(fields, W::LAT_MIN), QString::fromLatin1(c.minutes));
        EXPECT_EQ(Text(fields, W::LAT_SEC), QString::fromLatin1(c.seconds));
    }
}

TEST(CoordEntryFields, FormatIndexAndTheNumericField)
{
    cvnCoordDataProvider provider;
    EXPECT_EQ(provider.GetFormatIndex(14, QString()), 4);
    EXPECT_EQ(provider.GetFormatIndex(24, QStringLiteral("Degree")), 4);
    EXPECT_EQ(provider.GetFormatIndex(1, QStringLiteral("Degree/Minute")), 3);
    EXPECT_EQ(provider.GetFormatIndex(0, QStringLiteral("Degree/Minute")), 1);
    EXPECT_EQ(provider.GetFormatIndex(0, QStringLiteral("Degree/Minute/Second")), 2);
    EXPECT_EQ(provider.GetFormatIndex(0, QStringLiteral("degree/minute")), 0);
    EXPECT_EQ(provider.GetFormatIndex(0, QStringLiteral("Degree")), 0);
    EXPECT_EQ(provider.GetFormatIndex(31, QStringLiteral("Degree/Minute")), 1);

    const Fields datum = provider.BuildNumericField(-12.5, 2147483648.0, -2147483647.0, 6);
    ASSERT_EQ(datum.size(), 1);
    EXPECT_EQ(datum[0].inputType, W::NUMERIC);
    EXPECT_EQ(datum[0].inputMask, QStringLiteral("#0000000000.999999"));
    EXPECT_EQ(datum[0].text, QStringLiteral("-12.500000"));
    EXPECT_EQ(datum[0].decimals, 6);
    EXPECT_EQ(provider.BuildNumericField(3.0, 9.0, 0.0, 0)[0].inputMask, QStringLiteral("0."));
    EXPECT_EQ(provider.BuildNumericField(3.0, 0.5, 0.0, 2)[0].inputMask, QStringLiteral("0.99"));
}

// The form the screens split the formatter's text by: Lat/Lon without a zone, or with one the
// formatter reads as degrees, minutes and seconds, is split in that form, not in whole degrees.
TEST(CoordEntryFields, TheShownFormFollowsTheFormattersReadingOfTheZone)
{
    cvnCoordDataProvider provider;
    const struct {
        int system;
        const char* zone;
        int form;
    } cases[] = {
        {0, "", 2}, {0, "Degree/Minute/Second", 2}, {0, "degree", 2}, {0, "Degree", 0},
        {0, "Degree/Minute", 1}, {1, "", 3}, {14, "", 4}, {24, "Degree", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " in " + std::to_string(c.system));
        EXPECT_EQ(provider.GetShownFormatIndex(c.system, QString::fromLatin1(c.zone)), c.form);
    }
}

TEST(CoordEntryFields, EntryFieldsFromTheScreensTexts)
{
    cvnCoordDataProvider provider;
    EXPECT_TRUE(provider.GetEntryFields("5", "6", "32U", 3, 1, 0).isEmpty());  // no formatter yet
    FakeUnitFormatter formatter;
    provider.SetUnitFormatter(&formatter);
    EXPECT_TRUE(provider.GetEntryFields("5", "6", "32U", 3, 27, 0).isEmpty());

    const QString degree(QChar(0x00B0));
    const Fields dm = provider.GetEntryFields("47" + degree + "15.000' N", "122" + degree + "30.000' W", QString(),
                                              1, 0, 0);
    EXPECT_EQ(Text(dm, W::LAT_DEG), QStringLiteral("47"));
    EXPECT_EQ(Text(dm, W::LAT_MIN), QStringLiteral("15.000"));
    EXPECT_EQ(Text(dm, W::LON_DEG), QStringLiteral("122"));
    EXPECT_EQ(Text(dm, W::EASTING_SIGN), QStringLiteral("W"));
    const Fields broken = provider.GetEntryFields("47.5", "8.25", QString(), 0, 0, 0);
    EXPECT_EQ(Text(broken, W::LAT_DEG), QString());

    const Fields grid = provider.GetEntryFields("5333112", "400123", "32U", 3, 1, 0);
    EXPECT_EQ(Text(grid, W::NORTHING), QStringLiteral("05333112"));
    EXPECT_EQ(Text(grid, W::EASTING), QStringLiteral("00400123"));
    EXPECT_EQ(Text(grid, W::ZONE), QStringLiteral("32U"));
    const Fields junk = provider.GetEntryFields("north", "1e400", "32U", 3, 1, 0);
    EXPECT_EQ(Text(junk, W::NORTHING), QStringLiteral("00000000"));
    EXPECT_EQ(Text(junk, W::EASTING), QStringLiteral("00000000"));
    for (const char* missing : {"n/a", "N/A"}) {
        const Fields none = provider.GetEntryFields(missing, "400123", "32U", 3, 1, 0);
        EXPECT_TRUE(Text(none, W::NORTHING).isEmpty()) << missing;
        EXPECT_TRUE(Text(none, W::EASTING).isEmpty()) << missing;
    }
}

TEST(CoordEntryResults, TextsAndZoneNumbers)
{
    cvnCoordDataProvider provider;
    const Fields dm{Entered(W::LAT_MIN, "15.000"), Entered(W::LAT_DEG, "47"), Entered(W::NORTHING_SIGN, "N"),
                    Entered(W::LON_DEG, "8"), Entered(W::LON_MIN, "0.000"), Entered(W::EASTING_SIGN, "E")};
    EXPECT_TRUE(provider.LatLonFieldsToTexts(dm).isEmpty());
    FakeUnitFormatter formatter;
    provider.SetUnitFormatter(&formatter);
    const QString degree(QChar(0x00B0));
    EXPECT_EQ(provider.FieldsToTexts(dm, 1, 0), (QStringList{"47" + degree + "15.000' N", "8" + degree + "0.000' E"}));
    const Fields dd{Entered(W::LAT_DEG, "47.25000"), Entered(W::NORTHING_SIGN, "N")};
    EXPECT_EQ(provider.LatLonFieldsToTexts(dd), (QStringList{"47.25000" + degree + " N", " "}));
    // The texts split back into the parts they were made of.
    QString d, m, s, h;
    ASSERT_TRUE(formatter.SplitCoordinateText(provider.LatLonFieldsToTexts(dm)[0], d, m, s, h));
    EXPECT_EQ(std::make_tuple(d, m, h), std::make_tuple(QString("47"), QString("15.000"), QString("N")));

    struct Case {
        int system;
        const char* zone;
        const char* number;
    };
    const Case cases[] = {{1, "32U", "32"}, {1, "32", "3"},   {1, "", ""},     {14, "33UXP", "33"},
                          {24, "9", ""},    {7, "4", "2"},    {7, "9", "0"},   {7, " 4", "0"},
                          {9, "2B", "4"},   {12, "I", "0"},   {5, "-", "0"},   {30, "4", "0"}};
    for (const Case& c : cases) {
        const Fields fields{Entered(W::ZONE, c.zone), Entered(W::NORTHING, "0533"), Entered(W::EASTING, "0040")};
        EXPECT_EQ(provider.FieldsToTexts(fields, 3, c.system),
                  (QStringList{"0533", "0040", QString::fromLatin1(c.number), QString::fromLatin1(c.zone)}))
            << c.system << " " << c.zone;
    }
}

TEST(CoordEntryResults, PositionsAreReadInDoublePrecision)
{
    cvnCoordDataProvider provider;
    const Fields south{Entered(W::LAT_DEG, "10"), Entered(W::LAT_MIN, "30"), Entered(W::LAT_SEC, "0"),
                       Entered(W::NORTHING_SIGN, "S"), Entered(W::LON_DEG, "8.25")};
    GridGeoPosition p = provider.FieldsToPosition(south, 0, 0);
    EXPECT_DOUBLE_EQ(p.latitude, -10.5);
    EXPECT_DOUBLE_EQ(p.longitude, 8.25);  // no letter: east
    p = provider.FieldsToPosition(south, 30, 0);
    EXPECT_EQ(std::make_tuple(p.longitude, p.latitude, p.height), std::make_tuple(0.0, 0.0, 0.0));

    // A float resolves ~2 m near 150 degrees: these two would become one point.
    const GridGeoPosition a = provider.FieldsToPosition({Entered(W::LON_DEG, "150.00001")}, 0, 0);
    const GridGeoPosition b = provider.FieldsToPosition({Entered(W::LON_DEG, "150.00002")}, 0, 0);
    EXPECT_NEAR(b.longitude - a.longitude, 0.00001, 1e-9);
    EXPECT_NEAR(a.longitude, 150.00001, 1e-9);

    // Fields built from a position give it back (seconds shown to a tenth: ~3 m).
    for (int format : {0, 1, 2}) {
        const GridGeoPosition back =
            provider.FieldsToPosition(provider.BuildLatLonFields(-122.123456, -47.654321, format, 0), 0, 0);
        const double tolerance = format == 0 ? 5e-6 : format == 1 ? 1e-5 : 1.5e-5;
        EXPECT_NEAR(back.longitude, -122.123456, tolerance) << format;
        EXPECT_NEAR(back.latitude, -47.654321, tolerance) << format;
    }
}

// Datum rows of the grids' reference table: a WGS-84 position and the same point in the datum
// (cs2cs). Typed in that datum, the fields give the WGS-84 position back.
TEST(CoordEntryResults, PositionsOutOfADatumMatchTheReference)
{
    std::ifstream in(CVN_GRIDS_REFERENCE_CSV);
    ASSERT_TRUE(in.good()) << CVN_GRIDS_REFERENCE_CSV;
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            f.push_back(cell);
        if (f.size() < 11 || f[0] != "datum")
            continue;
        const int datum = std::stoi(f[1]);
        if (datum == 0 || datum % 15 != 1)  // a spread of a few datums
            continue;
        const double lon = std::stod(f[3]), lat = std::stod(f[4]), x = std::stod(f[8]), y = std::stod(f[9]);
        cvnCoordDataProvider provider;
        provider.SetDatumIndex(datum);
        const Fields fields{Entered(W::LAT_DEG, QString::number(std::fabs(y), 'f', 10)),
                            Entered(W::NORTHING_SIGN, y >= 0 ? "N" : "S"),
                            Entered(W::LON_DEG, QString::number(std::fabs(x), 'f', 10)),
                            Entered(W::EASTING_SIGN, x >= 0 ? "E" : "W")};
        const GridGeoPosition p = provider.FieldsToPosition(fields, 0, 0);
        const double north = (p.latitude - lat) * 111320.0;
        const double east = (p.longitude - lon) * 111320.0 * std::cos(lat * 3.14159265358979 / 180.0);
        EXPECT_LT(std::hypot(north, east), 1.0) << "datum " << datum;
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

// A German translation of the letters: east is "O". Fields show it, and reading them back
// takes "O" as east and the untranslated "E" as not east.
class LetterTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int) const override
    {
        if (qstrcmp(context, "cvnCoordDataProvider") == 0 && qstrcmp(disambiguation, "Coord Entry") == 0 &&
            qstrcmp(source, "E") == 0)
            return QStringLiteral("O");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

TEST(CoordEntryResults, LettersAreTheTranslationsBothWays)
{
    int argc = 1;
    char name[] = "cvnCoordinateProvidersTests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    LetterTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    cvnCoordDataProvider provider;
    EXPECT_EQ(Text(provider.BuildLatLonFields(8.5, 47.0, 0, 0), W::EASTING_SIGN), QStringLiteral("O"));
    EXPECT_EQ(Text(provider.BuildGridFields(1, 1.0, 1.0, QString(), 0, true), W::EASTING_SIGN), QStringLiteral("O"));
    EXPECT_EQ(provider.FieldsToPosition({Entered(W::LON_DEG, "8.5"), Entered(W::EASTING_SIGN, "O")}, 0, 0).longitude,
              8.5);
    EXPECT_EQ(provider.FieldsToPosition({Entered(W::LON_DEG, "8.5"), Entered(W::EASTING_SIGN, "E")}, 0, 0).longitude,
              -8.5);
    QCoreApplication::removeTranslator(&translator);
}

}  // namespace
