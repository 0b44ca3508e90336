// The navigation and route options screens and the user grid and user datum editors, driven by
// taps: what each choice writes at once, which lists and captions follow, when the flow is
// asked to open an editor, which inputs each projection shows and what the back button writes.
#include "NavigationGridFixture.h"
#include "SettingsNavigationScreen.h"
#include "SettingsRouteOptionsScreen.h"
#include "SettingsUserDatumScreen.h"
#include "SettingsUserGridScreen.h"
#include "UnitFormatter.h"

#include "CvnTextBox.h"
#include "IUserDatumSettings.h"
#include "IUserGridSettings.h"
#include "cvnCoordEntryWidget.h"

namespace cvnSettingsScreensTesting {
namespace {

QString Caption(const QWidget* root, const char* name)
{
    auto* box = root->findChild<CvnTextBox*>(QLatin1String(name));
    return box != nullptr ? box->content() : QString();
}

class SettingsNavigationScreenTest : public NavigationGridTest {
protected:
    // Both sides on Lat/Lon, WGS 84, "Degree"; then the screen as the flow shows it.
    SettingsNavigationScreen* OpenOn(int primarySystem, const char* primaryZone)
    {
        StoreInt(Current(Key::PRIMARY_COORDINATE_SYSTEM), primarySystem);
        StoreText(Current(Key::PRIMARY_ZONE), primaryZone);
        StoreInt(Current(Key::PRIMARY_MAP_DATUM), 0);
        StoreInt(Current(Key::PRIMARY_ACCURACY), 0);
        StoreInt(Current(Key::SECONDARY_COORDINATE_SYSTEM), 0);
        StoreText(Current(Key::SECONDARY_ZONE), "Degree");
        StoreInt(Current(Key::SECONDARY_MAP_DATUM), 0);
        StoreInt(Current(Key::NORTH_REFERENCE), 1);
        StoreInt(Current(Key::ALTIMETER_SOURCE), 0);
        SettleCommon();
        auto* screen = Open(new SettingsNavigationScreen(&flow_, frame_));
        screen->Init(GetCommonSettings());
        return screen;
    }
};

TEST_F(SettingsNavigationScreenTest, EachSystemBringsItsZonesAndDatumsAndIsWrittenAtOnce)
{
    SettingsNavigationScreen* screen = OpenOn(0, "Degree/Minute");
    ICommonSettings* settings = GetCommonSettings();
    EXPECT_EQ(Rows(screen, "comboPrimCoordSys").size(), 27);
    EXPECT_EQ(Caption(screen, "lblPrimCoordZone"), QStringLiteral("Primary Coordinate Type"));
    EXPECT_EQ(qobject_cast<QComboBox*>(screen->findChild<QWidget*>("comboPrimCoordZone"))->currentText(),
              QStringLiteral("Degree/Minute"));
    EXPECT_EQ(qobject_cast<CvnComboBox*>(screen->findChild<QWidget*>("comboPrimMapDatum"))->fontPixelSize(), 12);

    const QStringList beijingZones{"13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23"};
    const QStringList latLonFormats{"Degree", "Degree/Minute", "Degree/Minute/Second"};
    const struct Case {
        const char* system;
        int value;
        QStringList zones;  // empty: caption and list hidden
        const char* caption;
        const char* storedZone;
        bool oneDatum;
    } cases[] = {
        {"Beijing 1954", 3, beijingZones, "Primary Coordinate Zone", "13", true},
        {"UTM", 1, {}, "", "", false},
        {"Lat/Lon", 0, latLonFormats, "Primary Coordinate Type", "Degree", false},
        {"Swiss", 22, {}, "", "", true},
        {"MGRS", 14, {"MGRS-1", "MGRS-2", "MGRS-3"}, "Primary Coordinate Zone", "MGRS-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        const int datumBefore = StoredInt(Current(Key::PRIMARY_MAP_DATUM));
        ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboPrimCoordSys", QString::fromLatin1(c.system)));
        SettleCommon();
        EXPECT_EQ(StoredInt(Current(Key::PRIMARY_COORDINATE_SYSTEM)), c.value);
        EXPECT_EQ(StoredText(Current(Key::PRIMARY_ZONE)), QString::fromLatin1(c.storedZone));
        const bool zoned = !c.zones.isEmpty();
        EXPECT_EQ(Shown(screen, "comboPrimCoordZone"), zoned);
        EXPECT_EQ(Shown(screen, "lblPrimCoordZone"), zoned);
        if (zoned) {
            EXPECT_EQ(Rows(screen, "comboPrimCoordZone"), c.zones);
            EXPECT_EQ(Caption(screen, "lblPrimCoordZone"), QString::fromLatin1(c.caption));
        }
        const QStringList datums = Rows(screen, "comboPrimMapDatum");
        if (c.oneDatum) {
            // A grid bound to one datum offers only it and takes it at once.
            ASSERT_EQ(datums.size(), 1);
            EXPECT_EQ(StoredInt(Current(Key::PRIMARY_MAP_DATUM)), settings->GetPrimaryMapDatumNames().value(0));
        } else {
            EXPECT_EQ(datums.size(), 152);
            EXPECT_EQ(StoredInt(Current(Key::PRIMARY_MAP_DATUM)), datumBefore == 0 ? 0 : datumBefore);
        }
        // The other side is left as it was.
        EXPECT_EQ(StoredInt(Current(Key::SECONDARY_COORDINATE_SYSTEM)), 0);
    }
    EXPECT_TRUE(flow_.calls.empty());
}

TEST_F(SettingsNavigationScreenTest, TheUserGridAndUserDatumOpenTheirEditorsAfterTheWrite)
{
    SettingsNavigationScreen* screen = OpenOn(0, "Degree");
    std::vector<int> storedAtCall;
    flow_.onCall = [&] {
        storedAtCall.push_back(StoredInt(Current(Key::PRIMARY_COORDINATE_SYSTEM)) * 1000 +
                               StoredInt(Current(Key::SECONDARY_COORDINATE_SYSTEM)));
    };
    ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboPrimCoordSys", QStringLiteral("User")));
    SettleCommon();
    ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboSecCoordSys", QStringLiteral("User")));
    SettleCommon();
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"grid primary", "grid secondary"}));
    EXPECT_EQ(storedAtCall, (std::vector<int>{25000, 25025}));
    // The user grid has no zones and offers every datum.
    EXPECT_FALSE(Shown(screen, "comboPrimCoordZone"));
    EXPECT_EQ(StoredText(Current(Key::PRIMARY_ZONE)), QString());
    EXPECT_EQ(Rows(screen, "comboSecMapDatum").size(), 152);

    // Only the last datum, "USER " with its blank, asks for the datum editor.
    flow_.calls.clear();
    ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboPrimMapDatum", 5));
    SettleCommon();
    EXPECT_TRUE(flow_.calls.empty());
    EXPECT_EQ(StoredInt(Current(Key::PRIMARY_MAP_DATUM)), 5);
    ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboPrimMapDatum", QStringLiteral("USER ")));
    SettleCommon();
    ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboSecMapDatum", 151));
    SettleCommon();
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"datum primary", "datum secondary"}));
    EXPECT_EQ(StoredInt(Current(Key::PRIMARY_MAP_DATUM)), 151);
    EXPECT_EQ(StoredInt(Current(Key::SECONDARY_MAP_DATUM)), 151);
    SaveScreen(*screen, QStringLiteral("SettingsNavigationScreen_user"));
}

// The format chosen on the page is the one positions are written in: each row reaches the
// formatter, "Degree" as decimal degrees.
TEST_F(SettingsNavigationScreenTest, EachChosenPositionFormatIsTheOneThePositionsAreWrittenIn)
{
    SettingsNavigationScreen* screen = OpenOn(0, "Degree/Minute");
    UnitFormatter formatter;
    ASSERT_TRUE(formatter.Initialize());
    const struct {
        const char* row;
        QString line;
    } cases[] = {
        {"Degree", QStringLiteral("47.01623° N 8.50833° E")},
        {"Degree/Minute/Second", QStringLiteral("47°00'58.4\" N 8°30'30.0\" E")},
        {"Degree/Minute", QStringLiteral("47°00.973' N 8°30.500' E")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboPrimCoordZone", QString::fromLatin1(c.row)));
        SettleCommon();
        EXPECT_TRUE(providertest::ProcessUntil(
            [&] { return formatter.FormatCoordinatesLine(47.016234, 8.508333, true) == c.line; }))
            << formatter.FormatCoordinatesLine(47.016234, 8.508333, true).toStdString();
    }
}

TEST_F(SettingsNavigationScreenTest, AStoredZoneTheListLacksShowsRowZeroUnwritten)
{
    SettingsNavigationScreen* screen = OpenOn(3, "99");
    auto* zone = screen->findChild<QComboBox*>(QStringLiteral("comboPrimCoordZone"));
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(Shown(screen, "comboPrimCoordZone"));
    EXPECT_EQ(zone->currentIndex(), 0);
    EXPECT_EQ(zone->currentText(), QStringLiteral("13"));
    EXPECT_EQ(StoredText(Current(Key::PRIMARY_ZONE)), QStringLiteral("99"));
    // Until the user chooses.
    ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboPrimCoordZone", 4));
    SettleCommon();
    EXPECT_EQ(StoredText(Current(Key::PRIMARY_ZONE)), QStringLiteral("17"));
}

TEST_F(SettingsNavigationScreenTest, AccuracyNorthAndAltimeterAreWrittenAndBackReachesTheFlow)
{
    SettingsNavigationScreen* screen = OpenOn(1, "");
    const struct {
        const char* combo;
        int row;
        int key;
    } cases[] = {
        {"comboPrimCoordAccuracy", 3, Key::PRIMARY_ACCURACY},
        {"comboSecCoordAccuracy", 4, Key::SECONDARY_ACCURACY},
        {"comboNorthRef", 0, Key::NORTH_REFERENCE},
        {"comboAltimeterSrc", 1, Key::ALTIMETER_SOURCE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combo);
        ASSERT_NO_FATAL_FAILURE(Choose(screen, c.combo, c.row));
        SettleCommon();
        EXPECT_EQ(StoredInt(Current(c.key)), c.row);
    }
    EXPECT_EQ(Rows(screen, "comboNorthRef"), (QStringList{"Magnetic", "True"}));
    int backs = 0;
    QObject::connect(screen, &SettingsNavigationScreen::Back, [&] { ++backs; });
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("btnBack")), Qt::LeftButton);
    RunEvents();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(flow_.calls, (std::vector<std::string>{"back"}));
    SaveScreen(*screen, QStringLiteral("SettingsNavigationScreen"));
}

TEST_F(NavigationGridTest, RouteOptionRowsAreTheStoredValues)
{
    StoreInt(Current(Key::ROUTING_METHOD), 2);
    StoreInt(Current(Key::VEHICLE_ROUTING), 1);
    SettleCommon();
    auto* screen = Open(new SettingsRouteOptionsScreen(&flow_, frame_));
    EXPECT_EQ(screen->findChild<QComboBox*>(QStringLiteral("comboRoutingMethod"))->currentIndex(), 2);
    EXPECT_EQ(screen->findChild<QComboBox*>(QStringLiteral("comboVehicleRouting"))->currentIndex(), 1);
    EXPECT_EQ(Rows(screen, "comboRoutingMethod"),
              (QStringList{"Hike (Off Road)", "Pedestrian (On Road)", "Bike (On Road)", "Vehicle (On Road)"}));
    for (int row : {3, 0, 1}) {
        SCOPED_TRACE(row);
        ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboRoutingMethod", row));
        ASSERT_NO_FATAL_FAILURE(Choose(screen, "comboVehicleRouting", 3 - row));
        SettleCommon();
        EXPECT_EQ(StoredInt(Current(Key::ROUTING_METHOD)), row);
        EXPECT_EQ(StoredInt(Current(Key::VEHICLE_ROUTING)), 3 - row);
    }
}

}  // namespace
}  // namespace cvnSettingsScreensTesting
