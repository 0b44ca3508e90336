// The user grid and user datum editors over the real settings objects: which inputs each
// projection and variant shows, what is written at once and what only on back, and the
// numbers as they come back.
#include "NavigationGridFixture.h"
#include "SettingsUserDatumScreen.h"
#include "SettingsUserGridScreen.h"

#include "CvnTextBox.h"
#include "IUserDatumSettings.h"
#include "CoordEditorFlowMngr.h"
#include "IUserGridSettings.h"
#include "UnitFormatter.h"
#include "cvnCoordEntryWidget.h"
#include "cvnInputWidget.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <cmath>

namespace cvnSettingsScreensTesting {
namespace {

using SubType = cvnCoordEntryWidget::CoordSubType;

// A point as the unit formatter shows it once the store has handed it a user section's settings
// (keys of them from the first) and the primary system and datum.
struct FormattedPoint {
    QString grid;
    QString datum;
    QString northing;
    QString easting;
};
FormattedPoint FormatFromStore(cvnSavedSettingsComponent* store, uint32_t firstFormatterKey, int section, int keys,
                               int32_t system, int32_t datum)
{
    UnitFormatter formatter;
    for (int key = 0; key < keys; ++key)
        formatter.ApplySetting(firstFormatterKey + static_cast<uint32_t>(key),
                               store->GetValue(SettingsSchema::SettingId(section, key)));
    formatter.ApplySetting(UnitFormatter::kPrimarySystem, cvnCSettingValue(system));
    formatter.ApplySetting(UnitFormatter::kPrimaryDatum, cvnCSettingValue(datum));
    formatter.ApplySetting(UnitFormatter::kPrimaryAccuracy, cvnCSettingValue(int32_t{0}));
    FormattedPoint point;
    QString zone;
    int zoneIndex = -1;
    formatter.FormatCoordinates(46.5, 8.0, point.grid, point.datum, point.northing, point.easting, zone, zoneIndex, true);
    return point;
}

cvnCoordEntryWidget* EntryOf(const QWidget* root, const char* name)
{
    return root->findChild<cvnCoordEntryWidget*>(QLatin1String(name));
}

// The field of that input type as the entry shows it.
QString FieldText(const QWidget* root, const char* entry, InputType type)
{
    cvnCoordEntryWidget* widget = EntryOf(root, entry);
    if (widget == nullptr)
        return QStringLiteral("<none>");
    for (const CoordData& field : widget->getCoords()) {
        if (field.inputType == type)
            return field.text;
    }
    return QStringLiteral("<no field>");
}

// What the coordinate editor hands back into a field.
void Edit(const QWidget* root, const char* entry, InputType type, const char* text)
{
    cvnCoordEntryWidget* widget = EntryOf(root, entry);
    ASSERT_NE(widget, nullptr) << entry;
    widget->edited(type, QString::fromLatin1(text));
}

class UserGridScreenTest : public NavigationGridTest {
protected:
    static uint32_t GridId(int key) { return InSection(SettingsSchema::kPrimaryUserGrid, key); }

    // Stored values for every key of the primary user grid, then the object holding them.
    void StoreGrid(int projection, int variant)
    {
        using K = CUserGridSettingsImp;
        StoreInt(GridId(K::kPrimaryFunction), projection);
        StoreInt(GridId(K::kSecondaryFunction), variant);
        const double values[] = {46.95, 7.4375, 45.0, 6.5, 48.0, -2.25, 1.0, 1.0, 600000.0, 200000.0, 30.0};
        for (int key = K::kLatitudeOfOrigin; key <= K::kPointAzimuth; ++key)
            StoreDouble(GridId(key), values[key - K::kLatitudeOfOrigin]);
        auto* grid = dynamic_cast<CUserGridSettingsImp*>(GetPrimaryUserGridSettings());
        ASSERT_NE(grid, nullptr);
        Until([&] {
            return grid->IsLoaded() && grid->GetUserGrid() == projection && grid->GetUserGridSub() == variant &&
                   grid->GetPointAzimuth() == 30.0 && grid->GetLatOrigin() == 46.95;
        });
    }
    SettingsUserGridScreen* OpenGrid()
    {
        auto* screen = new SettingsUserGridScreen(&flow_, frame_);
        screen->Init(GetPrimaryUserGridSettings());
        return Open(screen);
    }
    // Until the object holds what the store holds for its two choices.
    void SettleChoices()
    {
        IUserGridSettings* grid = GetPrimaryUserGridSettings();
        Until([&] {
            return grid->GetUserGrid() == StoredInt(GridId(CUserGridSettingsImp::kPrimaryFunction)) &&
                   grid->GetUserGridSub() == StoredInt(GridId(CUserGridSettingsImp::kSecondaryFunction));
        });
    }
};

TEST_F(UserGridScreenTest, EachProjectionAndVariantShowsItsInputsAndIsWrittenAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StoreGrid(0, 0));
    SettingsUserGridScreen* screen = OpenGrid();
    EXPECT_EQ(Rows(screen, "comboUserGrid"), (QStringList{"Transverse Mercator", "Lambert Conical", "Stereographic",
                                                          "Oblique Mercator", "Polyconical"}));
    const struct Case {
        const char* projection;
        const char* variant;  // null: the projection has none
        int storedProjection;
        int storedVariant;
        const char* originCaption;
        SubType origin;
        const char* point1;  // caption, null: hidden
        const char* point2;
        SubType points;
        bool azimuth;
    } cases[] = {
        {"Lambert Conical", "Two Standard", 1, 0, "Coordinates of Origin", SubType::LAT_LONG,
         "Latitude of Standard Parallel 1", "Latitude of Standard Parallel 2", SubType::LAT_ONLY, false},
        {"Lambert Conical", "One Standard", 1, 1, "Coordinates of Origin", SubType::LAT_LONG,
         "Latitude of Standard Parallel 1", nullptr, SubType::LAT_ONLY, false},
        {"Oblique Mercator", "Point Azimuth", 2, 0, "Coordinates of Origin", SubType::LAT_LONG, nullptr, nullptr,
         SubType::LAT_LONG, true},
        {"Oblique Mercator", "Two Points", 2, 1, "Latitude of Origin", SubType::LAT_ONLY, "Coordinate of Point 1",
         "Coordinate of Point 2", SubType::LAT_LONG, false},
        {"Polyconical", nullptr, 3, 0, "Coordinates of Origin", SubType::LAT_LONG, nullptr, nullptr, SubType::LAT_LONG,
         false},
        {"Stereographic", "Scale At North Pole", 4, 0, "Longitude of Origin", SubType::LONG_ONLY, nullptr, nullptr,
         SubType::LAT_LONG, false},
        {"Stereographic", "Scale At South Pole", 4, 1, "Longitude of Origin", SubType::LONG_ONLY, nullptr, nullptr,
         SubType::LAT_LONG, false},
        {"Stereographic", "Scale At Par", 4, 2, "Coordinates of Origin", SubType::LAT_LONG, nullptr, nullptr,
         SubType::LAT_LONG, false},
        {"Stereographic", "Oblique", 4, 3, "Coordinates of Origin", SubType::LAT_LONG, nullptr, nullptr,
         SubType::LAT_LONG, false},
        {"Stereographic", "Equatorial", 4, 4, "Longitude of Origin", SubType::LONG_ONLY, nullptr, nullptr,
         SubType::LAT_LONG, false},
        {"Transverse Mercator", nullptr, 0, 0, "Coordinates of Origin", SubType::LAT_LONG, nullptr, nullptr,
         SubType::LAT_LONG, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.projection) + " / " + (c.variant != nullptr ? c.variant : "-"));
        ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboUserGrid", QString::fromLatin1(c.projection)));
        if (c.variant != nullptr) {
            ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboSubUserGrid", QString::fromLatin1(c.variant)));
        }
        SettleChoices();
        EXPECT_EQ(StoredInt(GridId(CUserGridSettingsImp::kPrimaryFunction)), c.storedProjection);
        EXPECT_EQ(StoredInt(GridId(CUserGridSettingsImp::kSecondaryFunction)), c.storedVariant);
        EXPECT_EQ(Shown(screen, "comboSubUserGrid"), c.variant != nullptr);
        EXPECT_EQ(Shown(screen, "lblSubUserGrid"), c.variant != nullptr);
        EXPECT_EQ(screen->findChild<CvnTextBox*>("lblCoordOrigin")->content(), QString::fromLatin1(c.originCaption));
        EXPECT_EQ(EntryOf(screen, "coordOrigin")->coordSubType(), c.origin);
        EXPECT_EQ(Shown(screen, "lblCoordPoint1"), c.point1 != nullptr);
        EXPECT_EQ(Shown(screen, "coordPoint1"), c.point1 != nullptr);
        EXPECT_EQ(Shown(screen, "lblCoordPoint2"), c.point2 != nullptr);
        EXPECT_EQ(Shown(screen, "coordPoint2"), c.point2 != nullptr);
        if (c.point1 != nullptr) {
            EXPECT_EQ(screen->findChild<CvnTextBox*>("lblCoordPoint1")->content(), QString::fromLatin1(c.point1));
            EXPECT_EQ(EntryOf(screen, "coordPoint1")->coordSubType(), c.points);
        }
        if (c.point2 != nullptr) {
            EXPECT_EQ(screen->findChild<CvnTextBox*>("lblCoordPoint2")->content(), QString::fromLatin1(c.point2));
            EXPECT_EQ(EntryOf(screen, "coordPoint2")->coordSubType(), c.points);
        }
        EXPECT_EQ(Shown(screen, "ceAzimuthCntrLine"), c.azimuth);
        EXPECT_EQ(Shown(screen, "lblAzimuthCntrLine"), c.azimuth);
        for (const char* always : {"ceScaleFactor", "ceUnitConv", "ceFalseEast", "ceFalseNorth"})
            EXPECT_TRUE(Shown(screen, always)) << always;
        if (c.storedProjection == 2 && c.storedVariant == 1)
            SaveScreen(*screen, QStringLiteral("SettingsUserGridScreen_twoPoints"));
    }
    // Choices are written at once; the fields wait for back.
    EXPECT_EQ(StoredDouble(GridId(CUserGridSettingsImp::kPointAzimuth)), 30.0);
    EXPECT_TRUE(flow_.calls.empty());
}

TEST_F(UserGridScreenTest, BackWritesEveryFieldBeforeTheFlowLeaves)
{
    ASSERT_NO_FATAL_FAILURE(StoreGrid(2, 1));
    SettingsUserGridScreen* screen = OpenGrid();
    // Opened on the stored values.
    EXPECT_EQ(FieldText(screen, "coordOrigin", cvnInputWidget::LAT_DEG), QStringLiteral("46.95000"));
    EXPECT_EQ(FieldText(screen, "coordPoint2", cvnInputWidget::EASTING_SIGN), QStringLiteral("W"));
    EXPECT_EQ(FieldText(screen, "ceFalseEast", cvnInputWidget::NUMERIC), QStringLiteral("600000.000000"));
    EXPECT_EQ(FieldText(screen, "ceAzimuthCntrLine", cvnInputWidget::NUMERIC), QStringLiteral("30.000000"));

    Edit(screen, "coordOrigin", cvnInputWidget::LAT_DEG, "47.25000");
    Edit(screen, "coordOrigin", cvnInputWidget::NORTHING_SIGN, "S");
    Edit(screen, "coordOrigin_2", cvnInputWidget::LON_DEG, "9.50000");
    Edit(screen, "coordPoint1", cvnInputWidget::LAT_DEG, "44.00000");
    Edit(screen, "coordPoint1_2", cvnInputWidget::LON_DEG, "3.75000");
    Edit(screen, "coordPoint2", cvnInputWidget::LAT_DEG, "49.50000");
    Edit(screen, "coordPoint2_2", cvnInputWidget::LON_DEG, "4.00000");
    Edit(screen, "ceScaleFactor", cvnInputWidget::NUMERIC, "0.999600");
    Edit(screen, "ceUnitConv", cvnInputWidget::NUMERIC, "0.304800");
    Edit(screen, "ceFalseEast", cvnInputWidget::NUMERIC, "500000.000000");
    Edit(screen, "ceFalseNorth", cvnInputWidget::NUMERIC, "not a number");
    // The hidden azimuth is written too, with what it holds.
    Edit(screen, "ceAzimuthCntrLine", cvnInputWidget::NUMERIC, "12.500000");
    RunEvents();
    EXPECT_EQ(StoredDouble(GridId(CUserGridSettingsImp::kScaleFactor)), 1.0);

    IUserGridSettings* grid = GetPrimaryUserGridSettings();
    double scaleAtBack = 0.0;
    flow_.onCall = [&] { scaleAtBack = grid->GetScaleFactor(); };
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("btnBack")), Qt::LeftButton);
    RunEvents();
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"grid back"}));
    EXPECT_DOUBLE_EQ(scaleAtBack, 0.9996);
    // The object hears each written value from the store's thread, in no set order.
    Until([&] {
        return grid->GetFalseEast() == 500000.0 && std::fabs(grid->GetLambda2() + 4.0) < 1e-9 &&
               std::fabs(grid->GetLatOrigin() + 47.25) < 1e-9;
    });

    using K = CUserGridSettingsImp;
    const struct {
        const char* name;
        int key;
        double expected;
    } written[] = {
        {"latitude of origin", K::kLatitudeOfOrigin, -47.25},
        // The longitude-only twin is written second and wins.
        {"longitude of origin", K::kLongitudeOfOrigin, 9.5},
        {"phi 1", K::kPhi1, 44.0},
        {"lambda 1", K::kLambda1, 3.75},
        {"phi 2", K::kPhi2, 49.5},
        // Its hemisphere letter stays west.
        {"lambda 2", K::kLambda2, -4.0},
        {"scale factor", K::kScaleFactor, 0.9996},
        {"unit", K::kUnitToConv, 0.3048},
        {"false east", K::kFalseEast, 500000.0},
        {"false north (no number)", K::kFalseNorth, 0.0},
        {"azimuth", K::kPointAzimuth, 12.5},
    };
    for (const auto& w : written) {
        SCOPED_TRACE(w.name);
        EXPECT_NEAR(StoredDouble(GridId(w.key)), w.expected, 1e-9);
    }
    EXPECT_EQ(StoredInt(GridId(K::kPrimaryFunction)), 2);
    EXPECT_EQ(StoredInt(GridId(K::kSecondaryFunction)), 1);
    EXPECT_NEAR(grid->GetLambda2(), -4.0, 1e-9);
    EXPECT_NEAR(grid->GetLatOrigin(), -47.25, 1e-9);
}

TEST_F(UserGridScreenTest, AStoredProjectionOutsideTheListShowsAndWritesTransverseMercator)
{
    ASSERT_NO_FATAL_FAILURE(StoreGrid(7, 3));
    SettingsUserGridScreen* screen = OpenGrid();
    SettleChoices();
    auto* projections = screen->findChild<QComboBox*>(QStringLiteral("comboUserGrid"));
    ASSERT_NE(projections, nullptr);
    EXPECT_EQ(projections->currentText(), QStringLiteral("Transverse Mercator"));
    EXPECT_EQ(StoredInt(GridId(CUserGridSettingsImp::kPrimaryFunction)), 0);
    EXPECT_EQ(StoredInt(GridId(CUserGridSettingsImp::kSecondaryFunction)), 0);
    EXPECT_FALSE(Shown(screen, "comboSubUserGrid"));
    SaveScreen(*screen, QStringLiteral("SettingsUserGridScreen"));
}

TEST_F(UserGridScreenTest, WithTheKeypadTheTwinsSplitTheOriginAndButtonsOpenTheirFields)
{
    CorvanaControls::SetKeypadNavigation(true);
    ASSERT_NO_FATAL_FAILURE(StoreGrid(2, 1));
    SettingsUserGridScreen* screen = OpenGrid();
    EXPECT_EQ(EntryOf(screen, "coordOrigin")->coordSubType(), SubType::LAT_ONLY);
    EXPECT_EQ(EntryOf(screen, "coordOrigin_2")->coordSubType(), SubType::LONG_ONLY);
    // Two points: the origin's latitude only, both points whole.
    EXPECT_TRUE(Shown(screen, "iconCoordOrigin_Lat"));
    EXPECT_FALSE(Shown(screen, "iconCoordOrigin_Lon"));
    for (const char* icon : {"iconCoordPoint1_Lat", "iconCoordPoint1_Lon", "iconCoordPoint2_Lat",
                             "iconCoordPoint2_Lon"})
        EXPECT_TRUE(Shown(screen, icon)) << icon;
    ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboSubUserGrid", QStringLiteral("Point Azimuth")));
    EXPECT_TRUE(Shown(screen, "iconCoordOrigin_Lon"));
    EXPECT_FALSE(Shown(screen, "iconCoordPoint1_Lat"));
    EXPECT_TRUE(Shown(screen, "btnAzimuthCntrLine"));

    // A keypad button is its field's tap.
    cvnCoordEntryWidget* scale = EntryOf(screen, "ceScaleFactor");
    auto* field = scale->findChild<QLineEdit*>(QStringLiteral("numEntry"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->alignment() & Qt::AlignRight);
    QSignalSpy taps(field, SIGNAL(clicked()));
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("btnScaleFactor")), Qt::LeftButton);
    EXPECT_EQ(taps.count(), 1);

    // The longitude comes from the longitude-only twin.
    Edit(screen, "coordOrigin", cvnInputWidget::LON_DEG, "1.00000");
    Edit(screen, "coordOrigin_2", cvnInputWidget::LON_DEG, "2.50000");
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("btnBack")), Qt::LeftButton);
    RunEvents();
    EXPECT_NEAR(StoredDouble(GridId(CUserGridSettingsImp::kLongitudeOfOrigin)), 2.5, 1e-9);
    SaveScreen(*screen, QStringLiteral("SettingsUserGridScreen_keypad"));
}

// Both long forms keep Up and Down among their fields.
TEST_F(UserGridScreenTest, WithTheKeypadUpAndDownStayInBothForms)
{
    CorvanaControls::SetKeypadNavigation(true);
    ASSERT_NO_FATAL_FAILURE(StoreGrid(2, 1));
    {
        SettingsUserGridScreen* grid = OpenGrid();
        EXPECT_TRUE(UpDownStayInScrollArea(grid, "comboUserGrid"));
        SaveScreen(*grid, QStringLiteral("SettingsUserGridScreen_keypadDown"));
    }
    auto* datum = new SettingsUserDatumScreen(&flow_, frame_);
    datum->Init(GetPrimaryUserDatumSettings());
    Open(datum);
    EXPECT_TRUE(UpDownStayInScrollArea(datum, "btnUserDatumDeltaA"));
    SaveScreen(*datum, QStringLiteral("SettingsUserDatumScreen_keypad"));
}

// A field asks the editor flow to edit it, and only that field takes the answer, also when the
// flow outlives the edit and the next field asks the same flow.
TEST_F(UserGridScreenTest, AnEditedTextGoesBackIntoTheFieldThatAskedOnly)
{
    QPointer<FakeEditorFlow> flow;
    RegisterFlowFactory(QStringLiteral("CoordEditorFlow"), [&flow]() -> UIFlowMngr* {
        flow = new FakeEditorFlow;
        return flow.data();
    });
    ASSERT_NO_FATAL_FAILURE(StoreGrid(0, 0));
    SettingsUserGridScreen* screen = OpenGrid();
    auto ask = [&](const char* entry) {
        cvnCoordEntryWidget* widget = EntryOf(screen, entry);
        const CoordData field = widget->getCoords().value(0);
        QMetaObject::invokeMethod(widget, "editing", Q_ARG(CoordData, field), Q_ARG(QString, QString()));
        RunEvents();
    };
    auto answer = [&](const char* text) {
        ASSERT_FALSE(flow.isNull());
        emit flow->edited(cvnInputWidget::NUMERIC, QString::fromLatin1(text));
        RunEvents();
    };
    ask("ceScaleFactor");
    ASSERT_FALSE(flow.isNull());
    ASSERT_EQ(flow->requests.size(), 1u);
    EXPECT_EQ(flow->requests[0], (std::pair<int, QString>(0, QStringLiteral("1.000000"))));
    answer("2.500000");
    ask("ceUnitConv");
    ASSERT_EQ(flow->requests.size(), 2u);
    answer("0.500000");
    EXPECT_EQ(FieldText(screen, "ceScaleFactor", cvnInputWidget::NUMERIC), QStringLiteral("2.500000"));
    EXPECT_EQ(FieldText(screen, "ceUnitConv", cvnInputWidget::NUMERIC), QStringLiteral("0.500000"));
    delete flow.data();
    RunEvents();
    // The program's editor flow again, for the tests after this one.
    RegisterCoordEditorFlow();
}

// A grid entered on the screen and left with back, then the test point (46.5 N, 8.0 E, WGS 84)
// formatted from what back stored, against PROJ (reference/user_grid_reference.sh). The texts
// hold whole metres, so they may differ from PROJ's value by its rounding only. The oblique
// Mercator measures from the natural origin (PROJ's +no_uoff); its two-point form has no PROJ
// reference of that kind and is left out.
TEST_F(UserGridScreenTest, WhatBackStoresFormatsThePointAsProjDoes)
{
    const struct Case {
        const char* name;
        const char* projection;
        const char* variant;
        // lat0, lon0, phi1, lambda1, phi2, lambda2 as typed
        const char* degrees[6];
        const char* scale;
        const char* falseEast;
        const char* falseNorth;
        const char* azimuth;
        double easting;
        double northing;
    } cases[] = {
        {"tmerc", "Transverse Mercator", nullptr, {"0.00000", "9.00000", "0", "0", "0", "0"}, "0.999600",
         "500000.000000", "0.000000", "0", 423268.310, 5150089.104},
        {"lcc 2SP", "Lambert Conical", "Two Standard", {"46.00000", "7.50000", "45.00000", "0", "48.00000", "0"},
         "1.000000", "600000.000000", "200000.000000", "0", 638367.929, 255681.296},
        {"lcc 1SP", "Lambert Conical", "One Standard", {"46.80000", "7.50000", "46.80000", "0", "0", "0"},
         "0.999900", "600000.000000", "200000.000000", "0", 638377.723, 166776.049},
        {"omerc azimuth", "Oblique Mercator", "Point Azimuth", {"46.00000", "7.50000", "0", "0", "0", "0"},
         "1.000000", "600000.000000", "200000.000000", "30.000000", 3424357.231, 5081150.574},
        {"poly", "Polyconical", nullptr, {"46.00000", "7.50000", "0", "0", "0", "0"}, "1.000000",
         "600000.000000", "200000.000000", "0", 638381.040, 255699.579},
        {"stere north pole", "Stereographic", "Scale At North Pole", {"0", "7.50000", "0", "0", "0", "0"},
         "0.994000", "2000000.000000", "6000000.000000", "0", 2044211.682, 933843.041},
        {"stere oblique", "Stereographic", "Oblique", {"46.00000", "7.50000", "0", "0", "0", "0"}, "0.999900",
         "600000.000000", "200000.000000", "0", 638379.176, 255694.288},
        {"stere equatorial", "Stereographic", "Equatorial", {"0", "7.50000", "0", "0", "0", "0"}, "1.000000",
         "600000.000000", "0.000000", "0", 645480.584, 5455301.732},
    };
    const char* const positions[] = {"coordOrigin", "coordOrigin_2", "coordPoint1",
                                     "coordPoint1_2", "coordPoint2",  "coordPoint2_2"};
    ASSERT_NO_FATAL_FAILURE(StoreGrid(0, 0));
    SettingsUserGridScreen* screen = OpenGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboUserGrid", QString::fromLatin1(c.projection)));
        if (c.variant != nullptr) {
            ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboSubUserGrid", QString::fromLatin1(c.variant)));
        }
        // Latitudes into the first of each pair, longitudes into both (the twin is read last);
        // north and east, whatever the letters held before.
        for (int i = 0; i < 6; i += 2) {
            for (const char* entry : {positions[i], positions[i + 1]}) {
                Edit(screen, entry, cvnInputWidget::NORTHING_SIGN, "N");
                Edit(screen, entry, cvnInputWidget::EASTING_SIGN, "E");
            }
            Edit(screen, positions[i], cvnInputWidget::LAT_DEG, c.degrees[i]);
            Edit(screen, positions[i], cvnInputWidget::LON_DEG, c.degrees[i + 1]);
            Edit(screen, positions[i + 1], cvnInputWidget::LON_DEG, c.degrees[i + 1]);
        }
        Edit(screen, "ceScaleFactor", cvnInputWidget::NUMERIC, c.scale);
        Edit(screen, "ceUnitConv", cvnInputWidget::NUMERIC, "1.000000");
        Edit(screen, "ceFalseEast", cvnInputWidget::NUMERIC, c.falseEast);
        Edit(screen, "ceFalseNorth", cvnInputWidget::NUMERIC, c.falseNorth);
        Edit(screen, "ceAzimuthCntrLine", cvnInputWidget::NUMERIC, c.azimuth);
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("btnBack")), Qt::LeftButton);
        RunEvents();

        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(StoredDouble(GridId(CUserGridSettingsImp::kLatitudeOfOrigin + i)),
                        QString::fromLatin1(c.degrees[i]).toDouble(), 1e-9)
                << i;

        const auto [grid, datum, northing, easting] = FormatFromStore(
            store_, UnitFormatter::kPrimaryUserGrid, SettingsSchema::kPrimaryUserGrid, UnitFormatter::kUserGridKeys, 25, 0);
        EXPECT_EQ(grid, QStringLiteral("User"));
        bool eastOk = false;
        bool northOk = false;
        const double east = easting.toDouble(&eastOk);
        const double north = northing.toDouble(&northOk);
        EXPECT_TRUE(eastOk && northOk) << easting.toStdString() << " " << northing.toStdString();
        EXPECT_NEAR(east, c.easting, 0.51);
        EXPECT_NEAR(north, c.northing, 0.51);
    }
}

class UserDatumScreenTest : public NavigationGridTest {
protected:
    static uint32_t DatumId(int key) { return InSection(SettingsSchema::kPrimaryUserDatum, key); }
};

TEST_F(UserDatumScreenTest, NineNumbersAreWrittenOnBackAndShownWithTheirDecimals)
{
    const double stored[] = {-251.0, -0.14192702, -84.87, -96.49, -116.95, 0.0, 0.0, 0.554, 1.2};
    for (int key = 0; key < CUserDatumSettingsImp::kKeyCount; ++key)
        StoreDouble(DatumId(key), stored[key]);
    auto* datum = dynamic_cast<CUserDatumSettingsImp*>(GetPrimaryUserDatumSettings());
    ASSERT_NE(datum, nullptr);
    Until([&] { return datum->IsLoaded() && datum->GetScale() == 1.2 && datum->GetRotationZ() == 0.554; });

    auto* screen = new SettingsUserDatumScreen(&flow_, frame_);
    screen->Init(datum);
    Open(screen);
    const struct {
        const char* entry;
        int key;
        const char* shown;  // as opened
        const char* typed;  // what the editor hands back
        double written;
    } fields[] = {
        {"userDatumDeltaA", CUserDatumSettingsImp::kSemiMajorAxis, "-251.000000", "-250.5", -250.5},
        {"userDatumDeltaF", CUserDatumSettingsImp::kFlat, "-0.1419270", "12.5", 12.5},
        {"userDatumDeltaX", CUserDatumSettingsImp::kDeltaX, "-84.870000", "674.374", 674.374},
        {"userDatumDeltaY", CUserDatumSettingsImp::kDeltaY, "-96.490000", "15.056", 15.056},
        {"userDatumDeltaZ", CUserDatumSettingsImp::kDeltaZ, "-116.950000", "405.346", 405.346},
        {"userDatumRotX", CUserDatumSettingsImp::kRotationX, "0.000000", "-0.5", -0.5},
        {"userDatumRotY", CUserDatumSettingsImp::kRotationY, "0.000000", "x", 0.0},
        {"userDatumRotZ", CUserDatumSettingsImp::kRotationZ, "0.554000", "2147483648", 2147483648.0},
        {"userDatumScaleF", CUserDatumSettingsImp::kScale, "1.200000", "-2147483647", -2147483647.0},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.entry);
        EXPECT_EQ(FieldText(screen, f.entry, cvnInputWidget::NUMERIC), QString::fromLatin1(f.shown));
        Edit(screen, f.entry, cvnInputWidget::NUMERIC, f.typed);
    }
    RunEvents();
    // Nothing before back.
    EXPECT_EQ(StoredDouble(DatumId(CUserDatumSettingsImp::kFlat)), stored[CUserDatumSettingsImp::kFlat]);
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("btnBack")), Qt::LeftButton);
    RunEvents();
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"datum back"}));
    Until([&] { return datum->GetFlat() == 12.5 && datum->GetScale() == -2147483647.0; });
    for (const auto& f : fields) {
        SCOPED_TRACE(f.entry);
        EXPECT_DOUBLE_EQ(StoredDouble(DatumId(f.key)), f.written);
    }
    // The next fill shows the new flattening with seven decimals.
    screen->Init(datum);
    EXPECT_EQ(FieldText(screen, "userDatumDeltaF", cvnInputWidget::NUMERIC), QStringLiteral("12.5000000"));
    SaveScreen(*screen, QStringLiteral("SettingsUserDatumScreen"));
}

// A datum entered on the screen and left with back, then the test point in UTM on that datum,
// against PROJ's +towgs84 (reference/user_grid_reference.sh).
TEST_F(UserDatumScreenTest, WhatBackStoresShiftsThePointAsProjDoes)
{
    for (int key = 0; key < CUserDatumSettingsImp::kKeyCount; ++key)
        StoreDouble(DatumId(key), 0.0);
    auto* datum = dynamic_cast<CUserDatumSettingsImp*>(GetPrimaryUserDatumSettings());
    ASSERT_NE(datum, nullptr);
    Until([&] { return datum->IsLoaded(); });
    auto* screen = new SettingsUserDatumScreen(&flow_, frame_);
    screen->Init(datum);
    Open(screen);
    const char* const typed[][2] = {
        {"userDatumDeltaA", "-251"}, {"userDatumDeltaF", "-0.14192702"}, {"userDatumDeltaX", "87"},
        {"userDatumDeltaY", "98"},   {"userDatumDeltaZ", "121"},         {"userDatumRotX", "0"},
        {"userDatumRotY", "0"},      {"userDatumRotZ", "0"},             {"userDatumScaleF", "0"},
    };
    for (const auto& field : typed)
        Edit(screen, field[0], cvnInputWidget::NUMERIC, field[1]);
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("btnBack")), Qt::LeftButton);
    RunEvents();

    const auto [grid, datumName, northing, easting] = FormatFromStore(
        store_, UnitFormatter::kPrimaryUserDatum, SettingsSchema::kPrimaryUserDatum, UnitFormatter::kUserDatumKeys, 1, 151);
    EXPECT_EQ(datumName, QStringLiteral("USER "));
    EXPECT_NEAR(easting.toDouble(), 423180.826, 0.51);
    EXPECT_NEAR(northing.toDouble(), 5150268.703, 0.51);
}

}  // namespace
}  // namespace cvnSettingsScreensTesting
