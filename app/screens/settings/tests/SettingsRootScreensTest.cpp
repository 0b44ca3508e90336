// The settings root list and the product information page: entries per model kind and the slot
// each tap reaches, the page label while dragging, rebuilding on a language change without
// duplicates, the title's font by language; the serial number, the three information rows and
// their taps; the keypad's Return and Escape on both; screenshots of both.
#include "SettingsRootFixture.h"

#include "SettingsProductInfoScreen.h"
#include "SettingsScreen.h"

#include <QFont>

namespace cvnSettingsRootTesting {
namespace {

struct Entry {
    const char* caption;
    const char* slot;
};

const Entry kBrightness{"Brightness & Volume", "OnBrightnessVolumeClicked"};
const Entry kPower{"Power", "OnPowerClicked"};
const Entry kDateTime{"Date & Time", "OnDateTimeClicked"};
const Entry kMaps{"Maps", "OnMapsClicked"};
const Entry kMapOptions{"Map Options", "OnProfileEditMapOptionsClicked"};
const Entry kUnits{"Units", "OnProfileEditUnitsClicked"};
const Entry kTracks{"Tracks", "OnProfileEditTracksClicked"};
const Entry kAlarms{"Alarms", "OnProfileEditAlarmsClicked"};
const Entry kNightMode{"Night Mode", "OnSettingsNightModeClicked"};
const Entry kJoystick{"JoyStick", "OnJoystickClicked"};
const Entry kRouteOptions{"Route Options", "OnRouteOptionsClicked"};
const Entry kAssign{"Assign Button Function", "OnAssignButtonFunctionClicked"};
const Entry kCompass{"Compass", "OnCompassClicked"};
const Entry kBackground{"Background", "OnBackgroundClicked"};
const Entry kSatellite{"Satellite", "OnSatelliteClicked"};
const Entry kGps{"GPS", "OnGpsClicked"};
const Entry kNavigation{"Navigation", "OnNavigationClicked"};
const Entry kMemory{"Memory", "OnMemoryClicked"};
const Entry kConnectivity{"Connectivity", "OnConnectivityClicked"};
const Entry kDiagnostics{"Diagnostics", "OnDiagnosticsClicked"};
const Entry kLanguage{"Language", "OnLanguageClicked"};
const Entry kProductInfo{"Product Information", "OnProductInfoClicked"};

class SettingsScreenTest : public SettingsRootTest {
protected:
    SettingsScreen* Open(int kind)
    {
        SetModelKind(kind);
        return Show(std::make_unique<SettingsScreen>(flow_.get(), host_));
    }
};

TEST_F(SettingsScreenTest, EntriesFollowTheModelKindAndEachTapReachesItsSlot)
{
    struct Case {
        int kind;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {0, {kBrightness, kPower, kDateTime, kMapOptions, kUnits, kTracks, kAlarms, kNightMode, kRouteOptions, kAssign,
             kCompass, kBackground, kSatellite, kGps, kNavigation, kMemory, kConnectivity, kDiagnostics, kLanguage,
             kProductInfo}},
        // This system's devices: twenty entries, no calibrations.
        {1, {kBrightness, kPower, kDateTime, kMaps, kMapOptions, kUnits, kTracks, kAlarms, kNightMode, kJoystick,
             kCompass, kBackground, kSatellite, kGps, kNavigation, kMemory, kConnectivity, kDiagnostics, kLanguage,
             kProductInfo}},
        {3, {kBrightness, kPower, kDateTime, kMaps, kMapOptions, kUnits, kTracks, kAlarms, kJoystick, kCompass,
             kBackground, kSatellite, kGps, kNavigation, kMemory, kConnectivity, kDiagnostics, kLanguage,
             kProductInfo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SettingsScreen* screen = Open(c.kind);
        CvnList* list = screen->List();
        ASSERT_NE(list, nullptr);
        std::vector<std::string> captions;
        for (const Entry& entry : c.entries)
            captions.emplace_back(entry.caption);
        EXPECT_EQ(Captions(list), captions);
        if (c.kind == 1)
            SaveScreen(*screen, QStringLiteral("SettingsScreen_entries"));
        for (int i = 0; i < list->count() && i < static_cast<int>(c.entries.size()); ++i) {
            SCOPED_TRACE(c.entries[static_cast<size_t>(i)].caption);
            ToolsListItem* row = Row(list, i);
            ASSERT_NE(row, nullptr);
            // The value line stays hidden.
            EXPECT_TRUE(row->findChild<CvnTextBox*>(QStringLiteral("txtValue"))->isHidden());
            flow_->calls.clear();
            TapRow(list, i);
            EXPECT_EQ(flow_->calls, Calls {c.entries[static_cast<size_t>(i)].slot});
        }
    }
}

TEST_F(SettingsScreenTest, DraggingTheListMovesThePageLabelAtOnceAndBackReachesTheFlow)
{
    // The touch model, whose bottom bar with the back button shows.
    SettingsScreen* screen = Open(0);
    CvnList* list = screen->List();
    ASSERT_NE(list, nullptr);
    const auto pageLabel = [list] {
        int page = 0;
        int pages = 0;
        list->GetListPageInfo(page, pages);
        return QStringLiteral("%1/%2").arg(page).arg(pages);
    };
    ASSERT_EQ(pageLabel(), QStringLiteral("1/5"));
    EXPECT_EQ(ContentOf(screen, "labelPage"), QStringLiteral("1/5"));
    // A finger drags the rows up by most of the list's height, then lets go.
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(120, 240));
    QTest::mouseMove(viewport, QPoint(120, 215));
    QTest::mouseMove(viewport, QPoint(120, 5));
    EXPECT_EQ(ContentOf(screen, "labelPage"), pageLabel());
    EXPECT_NE(pageLabel(), QStringLiteral("1/5"));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(120, 5));
    RunEvents();
    EXPECT_EQ(ContentOf(screen, "labelPage"), pageLabel());
    SaveScreen(*screen, QStringLiteral("SettingsScreen_dragged"));
    // To the end of the list.
    list->scrollToItem(list->item(list->count() - 1));
    RunEvents();
    EXPECT_EQ(ContentOf(screen, "labelPage"), QStringLiteral("5/5"));
    // A drag opens no entry.
    EXPECT_TRUE(flow_->calls.empty());
    TapChild("btnBack");
    EXPECT_EQ(flow_->calls, Calls {"OnSettingsListBackClicked"});
}

TEST_F(SettingsScreenTest, ALanguageChangeRebuildsTheEntriesOnce)
{
    SettingsScreen* screen = Open(1);
    CvnList* list = screen->List();
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> english = Captions(list);
    ASSERT_EQ(english.size(), 20u);
    list->scrollToItem(list->item(list->count() - 1));
    RunEvents();
    InstallMarkingLanguage();
    std::vector<std::string> marked;
    for (const std::string& caption : english)
        marked.push_back("~" + caption);
    EXPECT_EQ(Captions(list), marked);
    // The rows of the last fill are gone, not kept beside the new ones.
    EXPECT_EQ(list->findChildren<ToolsListItem*>().size(), 20);
    // The layout's texts emptied the label; the fill puts the page back.
    EXPECT_NE(ContentOf(screen, "labelPage"), QString());
    // The rebuilt rows still reach their slots.
    TapRow(list, 19);
    EXPECT_EQ(flow_->calls, Calls {"OnProductInfoClicked"});

    RemoveMarkingLanguage();
    EXPECT_EQ(Captions(list), english);
    EXPECT_EQ(list->findChildren<ToolsListItem*>().size(), 20);
}

TEST_F(SettingsScreenTest, TheTitleIsBoldExceptInChineseJapaneseAndKorean)
{
    SettingsScreen* screen = Open(1);
    auto* title = screen->findChild<CvnTextBox*>(QStringLiteral("labelName"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->content(), QStringLiteral("Settings"));
    const struct {
        const char* language;
        bool bold;
    } cases[] = {
        {"mainmenu_ja.qm", false},
        // After a language without bold, bold comes back.
        {"mainmenu_fr.qm", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UseLanguage(c.language);
        EXPECT_EQ(title->font().bold(), c.bold);
        EXPECT_TRUE(title->font().styleStrategy() & QFont::PreferAntialias);
        EXPECT_EQ(screen->List()->count(), 20);
    }
}

class ProductInfoScreenTest : public SettingsRootTest {
protected:
    SettingsProductInfoScreen* Open(const QString& serial)
    {
        SetModelKind(1);
        return Show(std::make_unique<SettingsProductInfoScreen>(flow_.get(), host_, serial));
    }
};

TEST_F(ProductInfoScreenTest, SerialNumberAndRowsEachTapCallingItsSlotOnce)
{
    SettingsProductInfoScreen* screen = Open(QStringLiteral("K2-0012345"));
    EXPECT_EQ(ContentOf(screen, "textBoxSN"), QStringLiteral("Serial #:"));
    EXPECT_EQ(ContentOf(screen, "textBoxSNValue"), QStringLiteral("K2-0012345"));
    CvnList* list = screen->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Captions(list), (std::vector<std::string> {"Versions", "EULA", "Copyright Info"}));
    EXPECT_EQ(ContentOf(screen, "labelPage"), QStringLiteral("1/1"));
    auto* value = Row(list, 0)->findChild<CvnTextBox*>(QStringLiteral("txtValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->fontPixelSize(), 13);
    SaveScreen(*screen, QStringLiteral("SettingsProductInfoScreen_rows"));

    const struct {
        int row;
        const char* slot;
    } cases[] = {{1, "OnEULAClicked"}, {1, "OnEULAClicked"}, {0, "OnVersionsClicked"}, {2, "OnCopyrightClicked"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        flow_->calls.clear();
        TapRow(list, c.row);
        EXPECT_EQ(flow_->calls, Calls {c.slot});
    }
    // Only kind 0 is the serial number.
    screen->SetInfoText(1, QStringLiteral("other"));
    EXPECT_EQ(ContentOf(screen, "textBoxSNValue"), QStringLiteral("K2-0012345"));
    flow_->calls.clear();
    screen->findChild<QAbstractButton*>(QStringLiteral("btnBack"))->click();
    EXPECT_EQ(flow_->calls, Calls {"OnSettingsProductInfoBackClicked"});
}

TEST_F(ProductInfoScreenTest, ALanguageChangeKeepsThreeRowsAndTheSerialNumber)
{
    SettingsProductInfoScreen* screen = Open(QStringLiteral("K2-0012345"));
    CvnList* list = screen->List();
    ASSERT_NE(list, nullptr);
    InstallMarkingLanguage();
    EXPECT_EQ(Captions(list), (std::vector<std::string> {"~Versions", "~EULA", "~Copyright Info"}));
    EXPECT_EQ(list->findChildren<ToolsListItem*>().size(), 3);
    EXPECT_EQ(ContentOf(screen, "textBoxSNValue"), QStringLiteral("K2-0012345"));
    EXPECT_EQ(ContentOf(screen, "labelPage"), QStringLiteral("1/1"));
    // One call a tap, also from the rows of the new fill.
    TapRow(list, 1);
    EXPECT_EQ(flow_->calls, Calls {"OnEULAClicked"});
}

// This system's keypad: the arrows move through the rows, Return opens the focused one once,
// Escape goes back.
TEST_F(SettingsScreenTest, TheKeypadOpensTheFocusedEntryOnce)
{
    SettingsScreen* screen = Open(1);
    ASSERT_TRUE(CorvanaControls::IsKeypadNavigation());
    for (int i = 0; i < 3; ++i)
        Click(screen, Qt::Key_Down);
    Click(screen, Qt::Key_Return);
    RunEvents();
    EXPECT_EQ(flow_->calls, Calls {"OnMapsClicked"});
    flow_->calls.clear();
    Click(screen, Qt::Key_Escape);
    RunEvents();
    EXPECT_EQ(flow_->calls, Calls {"OnSettingsListBackClicked"});
}

TEST_F(ProductInfoScreenTest, TheKeypadOpensTheFocusedRowOnce)
{
    SettingsProductInfoScreen* screen = Open(QStringLiteral("K2-0012345"));
    ASSERT_TRUE(CorvanaControls::IsKeypadNavigation());
    Click(screen, Qt::Key_Down);
    Click(screen, Qt::Key_Return);
    RunEvents();
    EXPECT_EQ(flow_->calls, Calls {"OnEULAClicked"});
    flow_->calls.clear();
    Click(screen, Qt::Key_Escape);
    RunEvents();
    EXPECT_EQ(flow_->calls, Calls {"OnSettingsProductInfoBackClicked"});
}

}  // namespace
}  // namespace cvnSettingsRootTesting
