// The dashboard flow driven as the program drives it: the remembered page it opens with, the
// page menu's buttons (remembered, not in server mode), the reset questions down to the trip
// computer, the pages' context menus, the hosted profile and altimeter flows, the hand-offs to
// the settings flows, the field type list over the pages' bars, leaving, and the signatures
// other areas use.
#include "DashboardFlowFixture.h"

#include "ContextMenuItem.h"
#include "CvnDashboardDataField.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "DashboardMenuScreen.h"
#include "DashboardNavFieldsPages.h"
#include "DashboardNavFieldsSettingsProvider.h"
#include "TescaContextMenu.h"
#include "cvnContextMenuRows.h"
#include "TescaMessageBox.h"

#include <QAbstractButton>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QTextEdit>

#include <cstring>
#include <optional>
#include <utility>

namespace dashboardflowtest {
namespace {

using Row = std::pair<std::string, std::string>;  // text, slot
using Rows = std::vector<Row>;

// The page shown: a screen's class, a hosted flow's instance without its running number.
std::string Shown(const DashboardFlowMngr* flow)
{
    const QWidget* page = flow->CurrentPage();
    if (page == nullptr)
        return "none";
    if (qobject_cast<const UIFlowMngr*>(page) != nullptr)
        return page->objectName().remove(QRegularExpression(QStringLiteral("[0-9]+$"))).toStdString();
    return page->metaObject()->className();
}

bool PageShows(const DashboardFlowMngr* flow)
{
    const QWidget* page = flow->CurrentPage();
    if (page == nullptr)
        return false;
    // The dashboard hides behind a hosted flow.
    if (qobject_cast<const UIFlowMngr*>(page) != nullptr)
        return page->isVisible() && !flow->isVisible();
    return page->isVisible() && flow->isVisible();
}

using cvnUICoreTesting::MenuRows;

void CloseMenu()
{
    if (QWidget* menu = OpenContextMenu())
        menu->close();
}

TEST_F(DashboardFlowTest, StartOpensTheRememberedPage)
{
    FakeLinks links;
    links.points = 5;
    struct Case {
        int modelKind;
        int stored;
        std::string shown;
        int remembered;
    };
    const Case cases[] = {
        {1, -1, "DashboardScr", 2},
        {1, 0, "DashboardRoadCompassScr", 0},
        {1, 1, "DashboardCompassScr", 1},
        {1, 2, "DashboardScr", 2},
        {1, 3, "ToolsUIServer", 3},
        {1, 4, "DashboardSatelliteScreen", 4},
        {1, 5, "DashboardNavFieldsScreen", 5},
        {1, 6, "DashboardStripCompassScr", 6},
        {1, 7, "DashboardBarometerScr", 7},
        {1, 8, "VerticalProfileFlow", 8},
        {1, 9, "DashboardScr", 2},
        {1, 100, "DashboardScr", 2},
        // Model kind 3 has the compass and the dashboard pages only.
        {3, -1, "DashboardCompassScr", 1},
        {3, 0, "DashboardCompassScr", 1},
        {3, 1, "DashboardCompassScr", 1},
        {3, 2, "DashboardScr", 2},
        {3, 3, "DashboardCompassScr", 1},
        {3, 4, "DashboardCompassScr", 1},
        {3, 7, "DashboardCompassScr", 1},
        {3, 8, "DashboardCompassScr", 1},
        {3, 9, "DashboardCompassScr", 1},
        {3, 100, "DashboardCompassScr", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("model kind " + std::to_string(c.modelKind) + ", DASH_ICON_POS " + std::to_string(c.stored));
        if (c.modelKind != ProductConfig::GetModelKind())
            UseModelKind(c.modelKind);
        CorvanaControls::SetKeypadNavigation(false);
        StoreDashIconPos(c.stored);
        QPointer<DashboardFlowMngr> flow = Open();
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(Shown(flow), c.shown);
        EXPECT_TRUE(PageShows(flow));
        EXPECT_FALSE(flow->IsTransitionPending());
        EXPECT_EQ(StoredDashIconPos(), c.remembered);
        QPointer<QWidget> hosted = qobject_cast<UIFlowMngr*>(flow->CurrentPage());
        delete flow.data();
        delete hosted.data();
        RunEvents();
    }
}

TEST_F(DashboardFlowTest, EachMenuButtonShowsItsPageAndRemembersItOutsideServerMode)
{
    FakeLinks links;
    links.points = 2;
    struct Case {
        const char* button;
        std::string shown;
        int value;
    };
    const Case cases[] = {
        {"btnCompass", "DashboardCompassScr", 1},
        {"btnRoadCompass", "DashboardRoadCompassScr", 0},
        {"btnAltimeter", "VerticalProfileFlow", 8},
        {"btnStripCompass", "DashboardStripCompassScr", 6},
        {"btnSatellite", "DashboardSatelliteScreen", 4},
        {"btnDataFields", "DashboardNavFieldsScreen", 5},
        {"btnDashboard", "DashboardScr", 2},
    };
    UIFlowMngr* client = GetOrCreateFlow(QStringLiteral("SettingsFlow"), QStringLiteral("Client"), false);
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "server" : "opened from the map");
        StoreDashIconPos(7);
        QPointer<DashboardFlowMngr> flow = server ? qobject_cast<DashboardFlowMngr*>(StartDashboardServer(
                                                        "1OnCtxMenuBarometer()", client))
                                                  : Open();
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(Shown(flow), "DashboardBarometerScr");
        EXPECT_EQ(flow->Client(), server ? client : nullptr);
        EXPECT_EQ(flow->RemembersPage(), !server);
        if (!server)
            SaveScreen(QStringLiteral("DashboardBarometerScr_shownByTheFlow"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            ASSERT_TRUE(InvokeBySignature(flow, "1ShowDashboardMenu()"));
            auto* menu = flow->findChild<DashboardMenuScreen*>();
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(menu->isVisible());
            EXPECT_EQ(flow->findChildren<DashboardMenuScreen*>().size(), 1) << "one menu, reused";
            if (!server && std::strcmp(c.button, "btnCompass") == 0)
                SaveScreen(QStringLiteral("DashboardMenuScreen_shownByTheFlow"));
            Click(menu, c.button);
            RunEvents();
            EXPECT_EQ(Shown(flow), c.shown);
            EXPECT_TRUE(PageShows(flow));
            EXPECT_FALSE(menu->isVisible());
            EXPECT_EQ(StoredDashIconPos(), server ? 7 : c.value);
            if (!server && qobject_cast<UIFlowMngr*>(flow->CurrentPage()) == nullptr)
                SaveScreen(QString::fromStdString(c.shown) + QStringLiteral("_shownByTheFlow"));
        }
        // The altimeter was replaced by a later page: closed.
        EXPECT_EQ(FindFlow(QString(), QStringLiteral("VerticalProfileFlow")), nullptr);
        delete flow.data();
        RunEvents();
    }
}

TEST_F(DashboardFlowTest, AYesSendsTheResetOfTheQuestionAndANoNothing)
{
    QPointer<DashboardFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    struct Case {
        const char* what;
        std::function<void()> ask;
        const char* text;
        int which;
        std::string reset;
    };
    const Case cases[] = {
        {"trip odometer", [&] { InvokeBySignature(flow, "1OnCtxMenuResetTripOdometer()"); }, "Reset Trip Odometer?",
         0, "current 0x02"},
        {"odometer", [&] { InvokeBySignature(flow, "1OnCtxMenuResetOdometer()"); }, "Reset Odometer?", 1,
         "cumulative 0x02"},
        {"trip time", [&] { InvokeBySignature(flow, "1OnCtxMenuResetTripTime()"); }, "Reset Trip Time?", 2,
         "current 0x3D"},
        // The map's way: the same flow, as a server hidden behind the question.
        {"the map's trip odometer", [] { ResetTripOdometerFromDashboard(); }, "Reset Trip Odometer?", 0,
         "current 0x02"},
        {"the map's trip time", [] { ResetTripTimeFromDashboard(); }, "Reset Trip Time?", 2, "current 0x3D"},
    };
    std::vector<std::string> expected;
    int asked = 0;
    bool saved = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* answer : {"btnNo", "btnYes"}) {
            c.ask();
            ++asked;
            ASSERT_NE(boxes_, nullptr);
            ASSERT_EQ(boxes_->received.size(), asked);
            const SMessageBoxData& request = boxes_->received.back();
            EXPECT_EQ(request.text, QString::fromLatin1(c.text));
            EXPECT_EQ(request.title, QStringLiteral("Reset"));
            EXPECT_EQ(request.buttons, 0x200C);
            EXPECT_EQ(request.timeoutMs, 0u);
            EXPECT_EQ(request.receiver, flow.data());
            EXPECT_STREQ(request.resultSlot, "1resetParameter(int,QVariant)");
            EXPECT_EQ(request.userData, QVariant(c.which));
            ASSERT_NE(boxes_->box, nullptr);
            if (!saved) {
                SaveScreen(QStringLiteral("DashboardFlowMngr_resetQuestion"));
                saved = true;
            }
            auto* button = boxes_->box->findChild<QAbstractButton*>(QString::fromLatin1(answer));
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            RunEvents();
        }
        // Commands reach the trip computer in order: a reset sent for the "No" would come first.
        expected.push_back(c.reset);
        ASSERT_TRUE(Eventually([&] { return trip_.Lines().size() >= expected.size(); }));
        EXPECT_EQ(trip_.Lines(), expected);
    }
    EXPECT_FALSE(flow->isVisible()) << "hidden behind the map's question";
    EXPECT_FALSE(flow->RemembersPage());

    // An answer that no question of the flow asks changes nothing.
    flow->resetParameter(4, QVariant(3));
    flow->resetParameter(4, QVariant(QStringLiteral("zero")));
    flow->resetParameter(4, QVariant(1));
    expected.push_back("cumulative 0x02");
    ASSERT_TRUE(Eventually([&] { return trip_.Lines().size() >= expected.size(); }));
    EXPECT_EQ(trip_.Lines(), expected);
}

TEST_F(DashboardFlowTest, ContextMenusByPageAndKeypadNavigation)
{
    const Row editCount{"Edit # of Fields...", "1OnCtxMenuEditFldsNumber()"};
    const Row editFields{"Edit Nav Fields", "1OnCtxMenuEditFlds()"};
    const Row switchDashboard{"Switch Dashboard", "1OnDashboardMenu()"};
    const Row altimeterSource{"Altimeter Source", "1OnCtxMenuAltimeterSource()"};
    const Rows resets = {{"Reset Trip Odometer", "1OnCtxMenuResetTripOdometer()"},
                         {"Reset Trip Time", "1OnCtxMenuResetTripTime()"},
                         {"Reset Odometer", "1OnCtxMenuResetOdometer()"}};
    const auto with = [&](Rows rows) {
        rows.insert(rows.end(), resets.begin(), resets.end());
        return rows;
    };
    const Rows sorting = {{"Sort by Group", "1onNavFieldsListSortedByGroup()"},
                          {"Sort Alphabetically", "1onNavFieldsListSortedByName()"}};
    struct Case {
        const char* page;
        const char* menu;
        bool keypad;
        int modelKind;
        Rows rows;
    };
    const Case cases[] = {
        {"1OnCtxMenuDashboard()", "1OnDashboardCtxMenu()", false, 1, with({editCount})},
        {"1OnCtxMenuDashboard()", "1OnDashboardCtxMenu()", true, 1, with({switchDashboard, editFields, editCount})},
        {"1OnCtxMenuStripCompass()", "1OnDashboardCtxMenu()", true, 1, with({switchDashboard, editFields, editCount})},
        {"1OnCtxMenuRoadCompass()", "1OnDashboardCtxMenu()", false, 1, with({editCount})},
        {"1OnCtxMenuCompass()", "1OnDashboardCompassMenu()", false, 1, with({editCount})},
        {"1OnCtxMenuCompass()", "1OnDashboardCompassMenu()", true, 1, with({switchDashboard, editFields, editCount})},
        {"1OnCtxMenuNavFieldsOnly()", "1OnDashboardNavFieldsScreenMenu()", false, 1, with({editCount})},
        {"1OnCtxMenuNavFieldsOnly()", "1OnDashboardNavFieldsScreenMenu()", true, 1,
         with({switchDashboard, editFields, editCount})},
        // The field count is a keypad entry on the satellite page.
        {"1OnCtxMenuSatelliteInfo()", "1OnDashboardSatelliteScreenMenu()", false, 1, with({})},
        {"1OnCtxMenuSatelliteInfo()", "1OnDashboardSatelliteScreenMenu()", true, 1,
         with({switchDashboard, editFields, editCount})},
        {"1OnCtxMenuBarometer()", "1OnDashboardBarometerMenu()", false, 1, with({altimeterSource})},
        {"1OnCtxMenuBarometer()", "1OnDashboardBarometerMenu()", true, 1, with({switchDashboard, altimeterSource})},
        {"1OnCtxMenuDashboard()", "1OnDashboardFieldsListScreenMenu()", false, 1, sorting},
        {"1OnCtxMenuDashboard()", "1OnDashboardFieldsListScreenMenu()", true, 1, sorting},
        // Model kind 3 goes straight to the other of its two pages.
        {"1OnCtxMenuDashboard()", "1OnDashboardCtxMenu()", true, 3,
         with({{"Compass", "1OnCtxMenuCompass()"}, editFields, editCount})},
        {"1OnCtxMenuCompass()", "1OnDashboardCompassMenu()", true, 3,
         with({{"Dashboard", "1OnCtxMenuDashboard()"}, editFields, editCount})},
        {"1OnCtxMenuCompass()", "1OnDashboardCompassMenu()", false, 3, with({editCount})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.menu + (c.keypad ? " keypad" : " touch") + " model kind " +
                     std::to_string(c.modelKind));
        if (c.modelKind != ProductConfig::GetModelKind())
            UseModelKind(c.modelKind);
        CorvanaControls::SetKeypadNavigation(c.keypad);
        QPointer<DashboardFlowMngr> flow = Open();
        ASSERT_NE(flow, nullptr);
        ASSERT_TRUE(InvokeBySignature(flow, c.page));
        ASSERT_TRUE(InvokeBySignature(flow, c.menu));
        RunEvents();
        EXPECT_EQ(MenuRows(flow), c.rows);
        CloseMenu();
        delete flow.data();
        RunEvents();
    }
}

TEST_F(DashboardFlowTest, TheBarometerMenuLiesOverTheAltimeterWhileItShows)
{
    FakeLinks links;
    links.points = 3;
    StoreDashIconPos(8);
    QPointer<DashboardFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    QPointer<RecordingFlow> profile = qobject_cast<RecordingFlow*>(flow->CurrentPage());
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(profile->isVisible());

    // The altimeter's menu button: the menu goes with the altimeter.
    emit profile->CtxMenuClicked();
    RunEvents();
    EXPECT_EQ(MenuRows(flow).size(), 4u);
    QPointer<QWidget> menu = OpenContextMenu();
    ASSERT_NE(menu, nullptr);
    profile->close();
    RunEvents();
    EXPECT_EQ(menu, nullptr);

    // Back on the altimeter, then its dashboard menu: the altimeter hides and the page
    // menu's menu button opens the menu over the dashboard.
    flow->OnCtxMenuAltimeter();
    profile = qobject_cast<RecordingFlow*>(flow->CurrentPage());
    ASSERT_NE(profile, nullptr);
    emit profile->DashboardMenu();
    RunEvents();
    EXPECT_FALSE(profile->isVisible());
    ASSERT_TRUE(flow->isVisible());
    auto* pageMenu = flow->findChild<DashboardMenuScreen*>();
    ASSERT_NE(pageMenu, nullptr);
    ASSERT_TRUE(pageMenu->isVisible());
    Click(pageMenu, "btnContextMenu");
    RunEvents();
    menu = OpenContextMenu();
    ASSERT_NE(menu, nullptr);
    delete profile.data();
    RunEvents();
    EXPECT_NE(menu, nullptr) << "the dashboard's menu stays";
    CloseMenu();
}

TEST_F(DashboardFlowTest, TheAltimeterWithoutTwoTrackPointsSaysSoThenShowsThePageMenu)
{
    struct Case {
        const char* what;
        bool links;
        int points;
    };
    const Case cases[] = {{"one point", true, 1}, {"no points", true, 0}, {"no user store yet", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<FakeLinks> links;
        if (c.links) {
            links.emplace();
            links->points = c.points;
        }
        StoreDashIconPos(2);
        QPointer<DashboardFlowMngr> flow = Open();
        ASSERT_NE(flow, nullptr);
        ASSERT_TRUE(InvokeBySignature(flow, "1ShowDashboardMenu()"));
        QPointer<DashboardMenuScreen> menu = flow->findChild<DashboardMenuScreen*>();
        ASSERT_NE(menu, nullptr);
        bool answered = false;
        Later([&] {
            QWidget* box = OpenMessageBox();
            ASSERT_NE(box, nullptr);
            auto* message = box->findChild<QTextEdit*>(QStringLiteral("txtMessage"));
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->toPlainText(), QStringLiteral("Active Track is not available."));
            auto* ok = box->findChild<QAbstractButton*>(QStringLiteral("btnOk"));
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(ok->isVisible());
            for (const char* other : {"btnYes", "btnNo", "btnCancel"}) {
                auto* button = box->findChild<QAbstractButton*>(QLatin1String(other));
                EXPECT_TRUE(button == nullptr || !button->isVisible()) << other;
            }
            QTest::mouseClick(ok, Qt::LeftButton);
            answered = true;
        });
        Click(menu, "btnAltimeter");
        EXPECT_TRUE(answered);
        RunEvents();
        EXPECT_EQ(Shown(flow), "DashboardScr") << "the page stays";
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(FindFlow(QString(), QStringLiteral("VerticalProfileFlow")), nullptr);
        EXPECT_EQ(StoredDashIconPos(), 2);
        if (links) {
            EXPECT_EQ(links->asked, std::vector<uint32_t>{23});
        }
        delete flow.data();
        RunEvents();
    }
}

TEST_F(DashboardFlowTest, HostedFlowsComeBackToThePageMenuAndLeaveWithTheDashboard)
{
    FakeLinks links;
    links.points = 40;
    Opener opener;
    StoreDashIconPos(3);
    QPointer<DashboardFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    QObject::connect(flow.data(), &UIFlowMngr::BackEvent, &opener, &Opener::OnBackEvent);
    QPointer<UIFlowMngr> tools = qobject_cast<UIFlowMngr*>(flow->CurrentPage());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(calls_, std::vector<std::string>{tools->objectName().toStdString() + " ShowSelectProfileScreen"});
    ASSERT_EQ(links.modes.size(), 1u);
    QPointer<ProfilesScreen> profiles = links.modes[0];
    ASSERT_NE(profiles, nullptr);

    // The profile list's dashboard menu, and back from it to the list.
    emit profiles->dashboardMenu();
    RunEvents();
    EXPECT_TRUE(flow->isVisible());
    EXPECT_FALSE(tools->isVisible());
    auto* menu = flow->findChild<DashboardMenuScreen*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    Click(menu, "btnBack");
    RunEvents();
    EXPECT_TRUE(tools->isVisible());
    EXPECT_FALSE(flow->isVisible()) << "no empty dashboard over the list";

    // The altimeter replaces the list.
    emit profiles->dashboardMenu();
    Click(menu, "btnAltimeter");
    RunEvents();
    EXPECT_EQ(tools, nullptr) << "closed";
    QPointer<RecordingFlow> profile = qobject_cast<RecordingFlow*>(flow->CurrentPage());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->objectName(), QStringLiteral("VerticalProfileFlow"));
    EXPECT_EQ(links.profiles, std::vector<std::string>{"VerticalProfileFlow 23"});
    EXPECT_EQ(calls_.back(), "VerticalProfileFlow Start");
    EXPECT_TRUE(PageShows(flow));

    // Its back button leaves the dashboard: the opener closes it, the altimeter goes too.
    emit profile->BackClicked();
    RunEvents();
    EXPECT_EQ(opener.backEvents, 1);
    EXPECT_EQ(flow, nullptr);
    EXPECT_EQ(profile, nullptr);
}

TEST_F(DashboardFlowTest, LeavingSurvivesAnOpenerThatDeletesTheFlowInItsBackEvent)
{
    FakeLinks links;
    links.points = 2;
    struct Case {
        const char* what;
        int page;
        bool deleteAtOnce;
        bool hosted;
    };
    // A flow deleted at once cannot come from a button of its own (the button's code runs on
    // after its click): those cases call the slot, as a signal of another object would.
    const Case cases[] = {
        {"a page's back button, the flow closed", 5, false, false},
        {"a page, the flow deleted at once", 5, true, false},
        {"the altimeter, the flow closed", 8, false, true},
        {"the altimeter, the flow deleted at once", 8, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Opener opener;
        opener.deleteAtOnce = c.deleteAtOnce;
        StoreDashIconPos(c.page);
        QPointer<DashboardFlowMngr> flow = Open();
        ASSERT_NE(flow, nullptr);
        QObject::connect(flow.data(), &UIFlowMngr::BackEvent, &opener, &Opener::OnBackEvent);
        QPointer<QWidget> page = flow->CurrentPage();
        ASSERT_NE(page, nullptr);
        if (c.hosted)
            emit qobject_cast<RecordingFlow*>(page.data())->BackClicked();
        else if (c.deleteAtOnce)
            ASSERT_TRUE(InvokeBySignature(flow, "1onBack()"));
        else
            Click(page, "btnBack");
        RunEvents();
        EXPECT_EQ(opener.backEvents, 1);
        EXPECT_EQ(flow, nullptr);
        // A hosted flow goes with the dashboard.
        EXPECT_EQ(page, nullptr);
    }

    // The page menu's back without a page leaves too.
    Opener opener;
    QPointer<UIFlowMngr> flow = StartDashboardServer("1OnDashboardMenu()", nullptr);
    ASSERT_NE(flow, nullptr);
    QObject::connect(flow.data(), &UIFlowMngr::BackEvent, &opener, &Opener::OnBackEvent);
    Click(flow->findChild<DashboardMenuScreen*>(), "btnBack");
    RunEvents();
    EXPECT_EQ(opener.backEvents, 1);
    EXPECT_EQ(flow, nullptr);
}

TEST_F(DashboardFlowTest, HandOffsHideTheDashboardUntilTheOtherFlowGoes)
{
    struct Case {
        const char* slot;
        std::string call;
    };
    const Case cases[] = {
        {"1OnCtxMenuCalibrateCompass()", "SettingsFlowInstance ShowCompassCalibrationScreen"},
        {"1OnCtxMenuCalibrateBarAlt()", "SettingsFlowInstance ShowBarometerAltimeterCalibrationScreen"},
        {"1OnCtxMenuChangeCompass()", "SettingsFlowInstance ShowCompassBackgroundScreen"},
        {"1OnCtxMenuAltimeterSource()", "CoordSettingsFlowInstance showSettingsNavigationScreen"},
    };
    StoreDashIconPos(1);
    QPointer<DashboardFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        calls_.clear();
        ASSERT_TRUE(InvokeBySignature(flow, c.slot));
        EXPECT_EQ(calls_, std::vector<std::string>{c.call});
        EXPECT_FALSE(flow->isVisible());
        UIFlowMngr* other = FindFlow(QString(), QString::fromStdString(c.call.substr(0, c.call.find(' '))));
        ASSERT_NE(other, nullptr);
        other->close();
        RunEvents();
        EXPECT_TRUE(flow->isVisible());
        EXPECT_TRUE(PageShows(flow));
    }

    // A page without a bar leaves the caller's types alone.
    ASSERT_TRUE(InvokeBySignature(flow, "1OnCtxMenuBarometer()"));
    QVector<CvnDataFieldUtility::TDataType> types{CvnDataFieldUtility::TDataType(7)};
    ASSERT_TRUE(InvokeBySignature(flow, "1QueryInterface(QVector<CvnDataFieldUtility::TDataType>*)",
                                  Q_ARG(QVector<CvnDataFieldUtility::TDataType>*, &types)));
    EXPECT_EQ(types.size(), 1);

    // A flow that is not there: the dashboard stays as it is.
    RegisterFlowFactory(QStringLiteral("CoordSettingsFlow"), [] { return nullptr; });
    ASSERT_TRUE(InvokeBySignature(flow, "1OnCtxMenuAltimeterSource()"));
    EXPECT_TRUE(flow->isVisible());
}

TEST_F(DashboardFlowTest, APickInTheFieldListIsStoredInThePagesRow)
{
    struct Case {
        const char* page;
        int row;
    };
    const Case cases[] = {
        {"1OnCtxMenuDashboard()", 0},    {"1OnCtxMenuCompass()", 1},       {"1OnCtxMenuStripCompass()", 2},
        {"1OnCtxMenuRoadCompass()", 3},  {"1OnCtxMenuSatelliteInfo()", 4}, {"1OnCtxMenuNavFieldsOnly()", 5},
    };
    bool saved = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        QPointer<DashboardFlowMngr> flow = Open();
        ASSERT_NE(flow, nullptr);
        ASSERT_TRUE(InvokeBySignature(flow, c.page));
        RunEvents();
        QPointer<QWidget> page = flow->CurrentPage();
        ASSERT_NE(page, nullptr);
        auto* bar = page->findChild<CvnDashboardDataFieldsBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_GT(bar->Count(), 0);
        const int index = bar->Count() - 1;
        const QList<int> before = bar->GetFieldTypes();
        // What the list asks to mark the types the bar shows.
        QVector<CvnDataFieldUtility::TDataType> shown;
        ASSERT_TRUE(InvokeBySignature(flow, "1QueryInterface(QVector<CvnDataFieldUtility::TDataType>*)",
                                      Q_ARG(QVector<CvnDataFieldUtility::TDataType>*, &shown)));
        ASSERT_EQ(shown.size(), before.size());
        for (int i = 0; i < before.size(); ++i)
            EXPECT_EQ(static_cast<int>(shown[i]), before[i]) << i;
        TapMiddle(bar->Field(index));
        RunEvents();
        auto* list = flow->findChild<DashboardFieldsListScr*>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        EXPECT_FALSE(page->isVisible());
        if (!saved) {
            SaveScreen(QStringLiteral("DashboardFieldsListScr_shownByTheFlow"));
            saved = true;
        }
        // The first row whose type the field does not show yet.
        CvnList* view = list->List();
        ASSERT_NE(view, nullptr);
        int pick = -1;
        for (int row = 0; row < view->count() && pick < 0; ++row) {
            auto* item = qobject_cast<NavFieldsListItem*>(view->itemWidget(view->item(row)));
            if (item != nullptr && static_cast<int>(item->Type()) != before.value(index))
                pick = row;
        }
        ASSERT_GE(pick, 0);
        const int type = static_cast<int>(qobject_cast<NavFieldsListItem*>(view->itemWidget(view->item(pick)))->Type());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualItemRect(view->item(pick)).center());
        RunEvents();
        EXPECT_FALSE(list->isVisible());
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(bar->GetFieldTypes().value(index), type);
        const int count = bar->Count();

        // The row is written when the flow goes.
        delete flow.data();
        RunEvents();
        const uint32_t id = DashboardNavFieldsSettingsProvider::kRowSettingIds[static_cast<std::size_t>(c.row)];
        EXPECT_EQ(id, 0x1B001179u + static_cast<uint32_t>(c.row));
        const cvnCSettingValue stored = store_->GetValue(id);
        const uint8_t* bytes = stored.GetBinary();
        ASSERT_NE(bytes, nullptr);
        ASSERT_GE(stored.GetSize(), 4 * (index + 2));
        const auto word = [&](int at) {
            int32_t value = 0;
            for (int b = 3; b >= 0; --b)
                value = (value << 8) | bytes[4 * at + b];
            return value;
        };
        EXPECT_EQ(word(0), count);
        EXPECT_EQ(word(index + 1), type) << "column " << index;
    }
}

TEST_F(DashboardFlowTest, ThePageMenuGivesTheFocusToItsMiddleButton)
{
    CorvanaControls::SetKeypadNavigation(true);
    QPointer<DashboardFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(InvokeBySignature(flow, "1ShowDashboardMenu()"));
    auto* menu = flow->findChild<DashboardMenuScreen*>();
    ASSERT_NE(menu, nullptr);
    menu->clearFocus();
    menu->setFocus();
    RunEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("btnDataFields"));
}

TEST(DashboardFlowSignatures, TheFiftyMethodsInTheirOrder)
{
    RegisterSignatureArgumentTypes();
    CvnDataFieldUtility::RegisterMetaType();
    const char* expected[] = {
        "editNavFields()",
        "editNumberOfFields()",
        "dataTypeChanged(CvnDataFieldUtility::TDataType)",
        "initDashboardServer()",
        "OnDashboardCtxMenu()",
        "OnCtxMenuCompass()",
        "OnCtxMenuRoadCompass()",
        "OnCtxMenuStripCompass()",
        "OnCtxMenuAltimeter()",
        "OnCtxMenuBarometer()",
        "OnCtxMenuDashboard()",
        "OnCtxMenuSatelliteInfo()",
        "OnCtxMenuNavFieldsOnly()",
        "OnCtxMenuProfiles()",
        "OnCtxMenuEditFlds()",
        "OnCtxMenuEditFldsNumber()",
        "OnCtxMenuResetTripOdometer()",
        "OnCtxMenuResetOdometer()",
        "OnCtxMenuResetTripTime()",
        "OnCtxMenuAltimeterSource()",
        "OnCtxMenuCalibrateCompass()",
        "OnCtxMenuCalibrateBarAlt()",
        "OnCtxMenuChangeCompass()",
        "OnDashboardCompassMenu()",
        "OnDashboardBarometerMenu()",
        "OnDashboardNavFieldsScreenMenu()",
        "OnDashboardFieldsListScreenMenu()",
        "onNavFieldsListSortedByName()",
        "onNavFieldsListSortedByGroup()",
        "OnDashboardSatelliteScreenMenu()",
        "onDataTypeSelect(CvnDataFieldUtility::TDataType)",
        "onBack()",
        "onFieldsListBack()",
        "OnDashboardMenu()",
        "onChangeDataField()",
        "backFromMenu()",
        "OnActiveTrackFlowBack()",
        "ShowDashboardMenu()",
        "QueryInterface(ICompassDataProvider**)",
        "QueryInterface(ISunMoonProvider**)",
        "QueryInterface(ISatelliteDataProvider**)",
        "QueryInterface(IDashboardNavFieldsSettingsProvider**)",
        "QueryInterface(IDashboardRootScreenProvider**)",
        "QueryInterface(QVector<CvnDataFieldUtility::TDataType>*)",
        "QueryInterface(ISystemSettings**)",
        "resetParameter(int,QVariant)",
        "onBackFromCompassChange()",
        "serverHangUpHandler()",
        "onAltimeterBack()",
        "setClient(const UIFlowMngr*)",
    };
    const QMetaObject& meta = DashboardFlowMngr::staticMetaObject;
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        const QByteArray normalised = QMetaObject::normalizedSignature(expected[i]);
        EXPECT_EQ(meta.method(meta.methodOffset() + i).methodSignature(), normalised) << i << " " << expected[i];
        EXPECT_EQ(meta.indexOfMethod(normalised.constData()), meta.methodOffset() + i) << expected[i];
    }
    EXPECT_EQ(meta.method(meta.methodOffset() + 2).methodType(), QMetaMethod::Signal);
    EXPECT_EQ(meta.method(meta.methodOffset() + 3).methodType(), QMetaMethod::Slot);
    EXPECT_EQ(meta.method(meta.methodOffset() + 49).methodType(), QMetaMethod::Method);
}

}  // namespace
}  // namespace dashboardflowtest
