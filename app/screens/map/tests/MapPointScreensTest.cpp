// The panned map and the point and multi-point screens over the town: the flow's map signals
// forwarded only while shown, back ending pan mode, OK and back, Return confirming on the point
// screen only, and the cursor's coordinates and quick information after the arrows.
#include "MapScreenDrive.h"

#include "FakeUnitFormatter.h"
#include "MapPointScreens.h"

#include <QAbstractButton>
#include <QSignalSpy>

namespace {

using namespace mapscreentest;

class MapPanScreenTest : public MapScreenDrive<MapPanScreen> {};
class MapMultiPointsScreenTest : public MapScreenDrive<MapMultiPointsScreen> {};
class MapPointScreenTest : public MapScreenDrive<MapPointScreen> {};

using KeypadMapPointScreenTest = Keypad<MapPointScreenTest>;
using KeypadMapMultiPointsScreenTest = Keypad<MapMultiPointsScreenTest>;

std::vector<Forwarded> MapSignals(TestMapFlow* flow, const char* clickSlot)
{
    return {
        {[flow] { emit flow->MapClicked(QPoint(30, 40)); }, clickSlot},
        {[flow] { emit flow->MapLongPress(QPoint(50, 60)); }, "OnPanScreenLongClick"},
    };
}

TEST_F(MapPanScreenTest, ShowsForwardTheMapOnceAndBackEndsPanModeUntilHidden)
{
    MapPanScreen& screen = MakeScreen();
    // The coordinates bar waits for an object; the layout has no big Go button.
    EXPECT_FALSE(Visible("iconLatLong"));
    EXPECT_EQ(Child("btnBigGo"), nullptr);
    EXPECT_TRUE(screen.IsConnected());
    ShowRepeatedly();

    QSignalSpy ended(&provider(), &CvnMapViewProvider::PanModeEnded);
    provider().CenterOn(kTownLongitude + 0.01, kTownLatitude, 12.0);
    provider().update();
    ASSERT_TRUE(provider().IsPanMode());
    Click("btnBack");
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(provider().IsPanMode());
    EXPECT_EQ(flow_->Calls("OnMap"), 1);
    Click("btnContextMenu");
    EXPECT_EQ(flow_->Calls("OnContextMenu"), 1);

    ExpectForwardedOnceThenNot(MapSignals(flow_, "OnPanScreenClick"));
    EXPECT_EQ(flow_->points, (QList<QPoint>{QPoint(30, 40), QPoint(50, 60)}));
    EXPECT_FALSE(screen.IsConnected());

    // Hidden: back neither ends pan mode nor returns to the map.
    provider().CenterOn(kTownLongitude + 0.02, kTownLatitude, 12.0);
    provider().update();
    ASSERT_TRUE(provider().IsPanMode());
    qobject_cast<QAbstractButton*>(Child("btnBack"))->click();
    EXPECT_TRUE(provider().IsPanMode());
    EXPECT_EQ(flow_->Calls("OnMap"), 1);
    // The menu button stays wired for the life of the layout.
    qobject_cast<QAbstractButton*>(Child("btnContextMenu"))->click();
    EXPECT_EQ(flow_->Calls("OnContextMenu"), 2);
}

TEST_F(MapMultiPointsScreenTest, ShowsForwardTheMapOnceAndOkAndBackReachTheFlow)
{
    MapMultiPointsScreen& screen = MakeScreen();
    EXPECT_EQ(screen.LayoutName(), QStringLiteral("MapMultiPointsScreen"));
    ShowRepeatedly();
    Click("btnOK");
    Click("btnBack");
    EXPECT_EQ(flow_->Calls("OnAddMultiPointsConfirm"), 1);
    EXPECT_EQ(flow_->Calls("OnAddMultiPointsCancel"), 1);
    ExpectForwardedOnceThenNot(MapSignals(flow_, "OnPointScreenClick"));
}

TEST_F(MapPointScreenTest, ShowsForwardTheMapAndItsOwnSignalsOnce)
{
    MapPointScreen& screen = MakeScreen();
    // One layout for both point screens.
    EXPECT_EQ(screen.LayoutName(), QStringLiteral("MapMultiPointsScreen"));
    EXPECT_NE(Child("btnOK"), nullptr);
    EXPECT_FALSE(Visible("iconLatLong"));
    ShowRepeatedly();
    Click("btnOK");
    Click("btnBack");
    EXPECT_EQ(flow_->Calls("OnAddMultiPointsConfirm"), 1);
    EXPECT_EQ(flow_->Calls("OnAddMultiPointsCancel"), 1);

    std::vector<Forwarded> cases = MapSignals(flow_, "OnPointScreenClick");
    cases.push_back({[&] { emit screen.showPin(QPoint(70, 80)); }, "OnShowPin"});
    cases.push_back({[&] { emit screen.showPopupInfo(); }, "OnShowQuickInfo"});
    cases.push_back({[&] { emit screen.hidePopupInfo(); }, "OnHidePopups"});
    ExpectForwardedOnceThenNot(cases);
    EXPECT_EQ(flow_->points, (QList<QPoint>{QPoint(30, 40), QPoint(50, 60), QPoint(70, 80)}));
}

TEST_F(KeypadMapPointScreenTest, ReturnConfirmsOnlyAfterItsPress)
{
    MakeScreen();
    ExpectReturnOncePerPress("OnAddMultiPointsConfirm");
    Tap(Qt::Key_Return);
    EXPECT_EQ(flow_->Calls("OnAddMultiPointsConfirm"), 2);
    EXPECT_EQ(flow_->Calls("OnAddMultiPointsCancel"), 0);
}

TEST_F(KeypadMapMultiPointsScreenTest, IgnoresReturnAndTheArrows)
{
    FakeUnitFormatter formatter;
    MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    Tap(Qt::Key_Return);
    Tap(Qt::Key_Right);
    clock_.Advance(5000);
    EXPECT_EQ(flow_->Calls("OnAddMultiPointsConfirm"), 0);
    EXPECT_EQ(flow_->Calls("OnShowQuickInfo"), 0);
    EXPECT_EQ(Text("txtLatLon"), QString());
}

TEST_F(KeypadMapPointScreenTest, AnArrowShowsTheCursorAndAtRestAsksForTheQuickInformation)
{
    FakeUnitFormatter formatter;
    MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    Tap(Qt::Key_Right);
    QPoint cursor;
    ASSERT_TRUE(provider().GetKeypadCursor(&cursor));
    EXPECT_FALSE(Text("txtLatLon").isEmpty());
    clock_.Advance(1999);
    EXPECT_EQ(flow_->Calls("OnShowQuickInfo"), 0);
    clock_.Advance(1);
    EXPECT_EQ(flow_->Calls("OnShowQuickInfo"), 1);
    clock_.Advance(5000);
    EXPECT_EQ(flow_->Calls("OnShowQuickInfo"), 1);

    // A press in between, and Return, stop the rest.
    Tap(Qt::Key_Down);
    clock_.Advance(1500);
    Key(QEvent::KeyPress, Qt::Key_Up);
    clock_.Advance(5000);
    EXPECT_EQ(flow_->Calls("OnShowQuickInfo"), 1);
    Key(QEvent::KeyRelease, Qt::Key_Up);
    Tap(Qt::Key_Return);
    clock_.Advance(5000);
    EXPECT_EQ(flow_->Calls("OnShowQuickInfo"), 1);
    EXPECT_EQ(flow_->Calls("OnAddMultiPointsConfirm"), 1);
}

TEST_F(MapPanScreenTest, Pictures)
{
    MapPanScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    SaveScreen(screen, QStringLiteral("MapPanScreen_shown"));
    screen.SetLatLongAndGoVisible(true, false);
    screen.SetLatLonText(QStringLiteral("47.01000\u00B0 N / 8.01000\u00B0 E"));
    SaveScreen(screen, QStringLiteral("MapPanScreen_coordinates"));
}

TEST_F(MapMultiPointsScreenTest, Pictures)
{
    MapMultiPointsScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    SaveScreen(screen, QStringLiteral("MapMultiPointsScreen_shown"));
}

TEST_F(KeypadMapPointScreenTest, Pictures)
{
    FakeUnitFormatter formatter;
    MapPointScreen& screen = MakeScreen();
    Fix(kTownLongitude, kTownLatitude);
    SaveScreen(screen, QStringLiteral("MapPointScreen_shown"));
    Tap(Qt::Key_Right);
    screen.SetLatLongAndGoVisible(true, false);
    SaveScreen(screen, QStringLiteral("MapPointScreen_cursor"));
}

}  // namespace
