// The pop-ups over the map control, built from the layouts library over a map view double and a
// scripted object under the cursor: a bubble's tip on the object's point, following each redraw
// while shown and nothing keeping it inside the map; a bar at its fixed place; the common fields
// by QUICK_INFO mode and the three coordinate forms; the container-size indicator; screenshots.
#include "BaseMapBubble.h"
#include "BaseQuickInfoBar.h"
#include "CvnMapControl.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "IMapQuickInfo.h"
#include "IMapView.h"
#include "MapOverlays.h"
#include "MapPopUpTestSupport.h"
#include "UnitTexts.h"
#include "cvnLayoutHostTest.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using cvnLayoutHostTesting::Find;
using mappopuptest::PannedView;
using mappopuptest::ScriptedQuickInfo;

// The kinds build on the bases as the real ones do: load the layout, read the offset, fill the
// common fields after the base placed the pop-up. The layout is an existing kind's.
template <typename Base>
class TestPopUp : public Base {
public:
    TestPopUp(QWidget* parent, const char* layout) : Base(parent)
    {
        this->SetLayoutName(QString::fromLatin1(layout));
        this->LoadLayout();
        this->ReadOffset();
    }
    void SetQuickInfo(IMapQuickInfo* quickInfo) override
    {
        Base::SetQuickInfo(quickInfo);
        this->FillCommonFields();
    }
    void UpdatePosition() override
    {
        ++placements;
        Base::UpdatePosition();
    }
    int placements = 0;
};
using TestBubble = TestPopUp<BaseMapBubble>;
using TestBar = TestPopUp<BaseQuickInfoBar>;

using MapPopUpsTest = mappopuptest::MapPopUpTest;

TEST_F(MapPopUpsTest, ABubblePutsItsOffsetOnTheObjectAndStaysWhereItFalls)
{
    struct Case {
        const char* layout;
        QPoint offset;
        QPoint object;
    };
    // Objects at the middle and at each edge of the map: nothing shifts a bubble back inside.
    const Case cases[] = {
        {"WaypointPopUp", {114, 67}, {120, 160}},
        {"WaypointPopUp", {114, 67}, {3, 4}},
        {"POIPopUp", {114, 67}, {238, 318}},
        {"ObjectQuickInfoPopUp", {114, 67}, {-20, 330}},
        {"PointOnMapPopUp", {114, 96}, {120, 60}},
        // A layout without "Offset": the top-left corner goes on the object.
        {"TurnListItem", {0, 0}, {50, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        auto* bubble = new TestBubble(control_, c.layout);
        EXPECT_EQ(bubble->Offset(), c.offset);
        EXPECT_TRUE(bubble->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_TRUE(bubble->testAttribute(Qt::WA_NoMousePropagation));
        const QSize size = bubble->size();

        // Nothing to place by or to follow: it stays where it is.
        bubble->move(7, 9);
        bubble->SetQuickInfo(nullptr);
        bubble->show();
        bubble->hide();
        EXPECT_EQ(bubble->pos(), QPoint(7, 9));

        ScriptedQuickInfo info(&view_);
        info.mapPoint = c.object;
        bubble->SetQuickInfo(&info);
        EXPECT_EQ(bubble->GetQuickInfo(), &info);
        // Placed before it was ever shown, in its own size.
        EXPECT_EQ(bubble->geometry(), QRect(c.object - c.offset, size));
        bubble->show();
        EXPECT_EQ(bubble->geometry(), QRect(c.object - c.offset, size));
        delete bubble;
    }
}

TEST_F(MapPopUpsTest, AShownBubbleFollowsEveryRedrawAndAHiddenOneDoesNot)
{
    // The pin is a bubble too and follows alike.
    for (const std::string kind : {"bubble", "pin"}) {
        SCOPED_TRACE(kind);
        view_.pan = QPoint();
        auto* counted = kind == "bubble" ? new TestBubble(control_, "WaypointPopUp") : nullptr;
        BaseMapBubble* bubble = counted ? static_cast<BaseMapBubble*>(counted) : new Pin(control_);
        ScriptedQuickInfo info(&view_);
        info.mapPoint = QPoint(130, 150);
        bubble->SetQuickInfo(&info);
        const QPoint offset = bubble->Offset();
        EXPECT_EQ(info.connects, 0);

        // Shown twice with a hide between: one connection at a time.
        bubble->show();
        bubble->hide();
        bubble->show();
        EXPECT_EQ(info.connects, 2);
        EXPECT_EQ(info.disconnects, 1);
        const int placed = counted ? counted->placements : 0;
        view_.Pan(QPoint(-35, 22));
        EXPECT_EQ(bubble->pos(), QPoint(95, 172) - offset);
        if (counted) {
            EXPECT_EQ(counted->placements, placed + 1);
        }
        view_.Pan(QPoint(200, -400));
        EXPECT_EQ(bubble->pos(), QPoint(295, -228) - offset);

        bubble->hide();
        EXPECT_EQ(info.disconnects, 2);
        view_.Pan(QPoint(10, 10));
        EXPECT_EQ(bubble->pos(), QPoint(295, -228) - offset);
        bubble->show();
        view_.Pan(QPoint(0, 0));
        EXPECT_EQ(bubble->pos(), QPoint(305, -218) - offset);

        // Closing deletes it, and the map's redraws no longer reach it.
        QPointer<BaseMapBubble> guard(bubble);
        bubble->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
        view_.Pan(QPoint(1, 1));
    }
}

TEST_F(MapPopUpsTest, ShowingABubbleHidesItsButtonsAndGoStillReachesTheFlow)
{
    for (const char* layout : {"WaypointPopUp", "ObjectQuickInfoPopUp"}) {
        SCOPED_TRACE(layout);
        auto* bubble = new TestBubble(control_, layout);
        ScriptedQuickInfo info(&view_);
        info.mapPoint = QPoint(120, 160);
        bubble->SetQuickInfo(&info);
        EXPECT_FALSE(Hidden(bubble, "btnGo"));
        bubble->show();
        for (const char* button : {"btnGo", "btnDetails", "btnNewWpt"})
            EXPECT_TRUE(Hidden(bubble, button)) << button;
        QSignalSpy go(bubble, &BaseMapBubble::GoClicked);
        bubble->OnGoClick();
        EXPECT_EQ(go.count(), 1);

        // Taps on the bubble stay there; beside it they reach the map.
        QTest::mouseClick(bubble, Qt::LeftButton, {}, QPoint(60, 30));
        EXPECT_EQ(view_.presses, 0);
        QTest::mouseClick(control_, Qt::LeftButton, {}, QPoint(120, 300));
        EXPECT_EQ(view_.presses, 1);
        view_.presses = 0;
        delete bubble;
    }
}

TEST_F(MapPopUpsTest, ABarSitsAtItsOffsetWhateverTheObjectAndThePan)
{
    for (const char* layout : {"QuickInfoBarWaypoint", "QuickInfoBarGeocache", "QuickInfoBarPoint"}) {
        SCOPED_TRACE(layout);
        auto* bar = new TestBar(control_, layout);
        EXPECT_EQ(bar->Offset(), QPoint(0, 20));
        EXPECT_TRUE(bar->testAttribute(Qt::WA_DeleteOnClose));
        ScriptedQuickInfo info(&view_);
        info.mapPoint = QPoint(200, 300);
        bar->SetQuickInfo(&info);
        EXPECT_EQ(bar->geometry(), QRect(0, 20, 240, 76));
        bar->show();
        // Bars keep their buttons and never follow the map.
        EXPECT_FALSE(Hidden(bar, layout == std::string("QuickInfoBarPoint") ? "btnSave" : "btnDetails"));
        view_.Pan(QPoint(-50, 40));
        EXPECT_EQ(bar->geometry(), QRect(0, 20, 240, 76));
        EXPECT_EQ(info.connects, 0);
        // Only a new object places it again, at the same place.
        bar->move(30, 100);
        bar->SetQuickInfo(&info);
        EXPECT_EQ(bar->geometry(), QRect(0, 20, 240, 76));
        delete bar;
    }
}

// What the common filling leaves in each child: content (null: the layout's own) and
// visibility.
struct Field {
    const char* name;
    const char* content;
    bool hidden;
};

TEST_F(MapPopUpsTest, TheQuickInfoModeChoosesTheCommonFields)
{
    const QString coordinates = QStringLiteral("N47\u00B000.600' E008\u00B000.600'");
    const std::string text = coordinates.toStdString();
    struct Case {
        int mode;
        std::vector<Field> fields;
        int direction;  // the indicator's state; -1 hidden, kAsLaid as the layout made it
    };
    constexpr int kAsLaid = -2;
    const std::vector<Field> distanceRow{{"txtName", "Summit Cross", false}, {"txtElevation", "2 134 m", false},
        {"txtDistance", "1.2 km", false}, {"txtLatitude", "lat", true}, {"txtLongitude", "lon", true},
        {"txtCoordZ", "", true}};
    auto with = [](std::vector<Field> fields, Field more) {
        fields.push_back(more);
        return fields;
    };
    const Case cases[] = {
        // "Off" fills like distance and direction; the bearing text is emptied whatever the
        // layout had.
        {0, with(distanceRow, {"txtBearing", "", false}), 6},
        {1, with(distanceRow, {"txtBearing", "", false}), 6},
        {2, with(distanceRow, {"txtBearing", "215\u00B0", false}), -1},
        {3,
         {{"txtName", "Summit Cross", false}, {"txtElevation", "2 134 m", true}, {"txtDistance", "100 mi", true},
          {"txtBearing", "30*", true}, {"txtLatitude", text.c_str(), false}, {"txtLongitude", "lon", true},
          {"txtCoordZ", "", true}},
         -1},
        // Unknown modes leave distance, bearing and coordinates as the layout made them.
        {4,
         {{"txtName", "Summit Cross", false}, {"txtElevation", "2 134 m", false}, {"txtDistance", "100 mi", false},
          {"txtBearing", "30*", false}, {"txtLatitude", "lat", false}, {"txtLongitude", "lon", false},
          {"txtCoordZ", "", false}},
         kAsLaid},
        {-1,
         {{"txtDistance", "100 mi", false}, {"txtBearing", "30*", false}, {"txtLatitude", "lat", false}}, kAsLaid},
    };
    TestBar laid(control_, "QuickInfoBarWaypoint");
    const auto* laidDirection = Find<CvnStatusIndicator>(&laid, "statDirection");
    ASSERT_NE(laidDirection, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The waypoint bar holds every common child.
        TestBar bar(control_, "QuickInfoBarWaypoint");
        ScriptedQuickInfo info(&view_);
        info.mode = c.mode;
        bar.SetQuickInfo(&info);
        for (const Field& f : c.fields) {
            EXPECT_EQ(Content(&bar, f.name), QString::fromUtf8(f.content)) << f.name;
            EXPECT_EQ(Hidden(&bar, f.name), f.hidden) << f.name;
        }
        const auto* direction = Find<CvnStatusIndicator>(&bar, "statDirection");
        ASSERT_NE(direction, nullptr);
        if (c.direction == kAsLaid) {
            EXPECT_EQ(direction->isHidden(), laidDirection->isHidden());
            EXPECT_EQ(direction->status(), laidDirection->status());
        } else {
            EXPECT_EQ(direction->isHidden(), c.direction < 0);
            if (c.direction >= 0) {
                EXPECT_EQ(direction->status(), c.direction);
            }
        }
    }

    // A bubble lacking some children (no txtCoordZ) is filled alike.
    TestBubble bubble(control_, "WaypointPopUp");
    ScriptedQuickInfo info(&view_);
    info.mode = 3;
    bubble.SetQuickInfo(&info);
    EXPECT_EQ(Content(&bubble, "txtLatitude"), coordinates);
    EXPECT_TRUE(Hidden(&bubble, "txtDistance"));
    EXPECT_FALSE(Hidden(&bubble, "txtLatitude"));
}

TEST_F(MapPopUpsTest, FillingAgainInAnotherModeShowsThatModesFields)
{
    // Each fill gives the children of its own mode, whatever an earlier fill hid.
    TestBubble bubble(control_, "WaypointPopUp");
    ScriptedQuickInfo info(&view_);
    const auto* direction = Find<CvnStatusIndicator>(&bubble, "statDirection");
    ASSERT_NE(direction, nullptr);
    info.mode = 3;
    bubble.SetQuickInfo(&info);
    info.mode = 1;
    bubble.SetQuickInfo(&info);
    EXPECT_FALSE(Hidden(&bubble, "txtDistance"));
    EXPECT_FALSE(Hidden(&bubble, "txtElevation"));
    EXPECT_TRUE(Hidden(&bubble, "txtLatitude"));
    EXPECT_FALSE(direction->isHidden());
    info.mode = 3;
    bubble.SetQuickInfo(&info);
    info.mode = 2;
    bubble.SetQuickInfo(&info);
    EXPECT_FALSE(Hidden(&bubble, "txtDistance"));
    EXPECT_FALSE(Hidden(&bubble, "txtBearing"));
    EXPECT_EQ(Content(&bubble, "txtBearing"), info.bearing);
    EXPECT_TRUE(direction->isHidden());
}

TEST_F(MapPopUpsTest, TheCoordinatesModeJoinsThePartsOfEachCoordinateForm)
{
    const QString na = UnitTexts::NotAvailableText();
    struct Case {
        const char* what;
        QString first, second, zone;
        QString expected;
    };
    const Case cases[] = {
        {"latitude and longitude", QStringLiteral("N47\u00B000.600'"), QStringLiteral("E008\u00B000.600'"), {},
         QStringLiteral("N47\u00B000.600' E008\u00B000.600'")},
        {"decimal degrees", QStringLiteral("47.01000\u00B0"), QStringLiteral("8.01000\u00B0"), {},
         QStringLiteral("47.01000\u00B0 8.01000\u00B0")},
        {"grid with zones", QStringLiteral("5206751"), QStringLiteral("424749"), QStringLiteral("32T"),
         QStringLiteral("32T 424749E 5206751N")},
        {"grid without zones", QStringLiteral("206751"), QStringLiteral("724749"), {},
         QStringLiteral("724749E 206751N")},
        {"not available", na, na, {}, na + QLatin1Char(' ') + na},
        // Only both parts unavailable count as such.
        {"one part not available", QStringLiteral("206751"), na, {}, na + QStringLiteral("E 206751N")},
        // Parts are taken as text, never as place markers.
        {"markers in a part", QStringLiteral("%2"), QStringLiteral("%1"), QStringLiteral("%3"),
         QStringLiteral("%3 %1E %2N")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestBar bar(control_, "QuickInfoBarPOI");
        ScriptedQuickInfo info(&view_);
        info.mode = 3;
        info.first = c.first;
        info.second = c.second;
        info.zone = c.zone;
        bar.SetQuickInfo(&info);
        EXPECT_EQ(Content(&bar, "txtLatitude"), c.expected);
        EXPECT_TRUE(Hidden(&bar, "txtLongitude"));
        EXPECT_TRUE(Hidden(&bar, "txtCoordZ"));
    }
}

TEST_F(MapPopUpsTest, TheContainerSizeBitChoosesTheIndicatorState)
{
    TestBar bar(control_, "QuickInfoBarGeocache");
    auto* size = Find<CvnStatusIndicator>(&bar, "iconSize");
    ASSERT_NE(size, nullptr);
    // The bits of the size indices 0 ... 6, then values no index gives.
    const std::pair<int, int> cases[] = {
        {1, 5}, {2, 1}, {4, 2}, {8, 3}, {16, 4}, {32, 6}, {64, 5}, {0, 5}, {3, 5}, {128, 5}, {-1, 5}};
    for (bool hidden : {false, true}) {
        for (auto [bit, state] : cases) {
            size->setStatus(0);
            size->setHidden(hidden);
            SetCacheSizeIndicator(size, bit);
            EXPECT_EQ(size->status(), state) << bit;
            EXPECT_EQ(size->isHidden(), hidden) << bit;
        }
    }
    SetCacheSizeIndicator(nullptr, 2);
}

TEST_F(MapPopUpsTest, ScreenshotsOfABubbleAndABarOverThePannedMap)
{
    const QPoint object(150, 200);
    view_.objects = {object};
    ScriptedQuickInfo info(&view_);
    info.mapPoint = object;
    info.mode = 1;
    auto* bubble = new TestBubble(control_, "WaypointPopUp");
    bubble->SetQuickInfo(&info);
    bubble->show();
    view_.Pan(QPoint(-30, 20));
    EXPECT_EQ(bubble->pos() + bubble->Offset(), QPoint(120, 220));
    Screenshot(QStringLiteral("MapPopUps_bubble"));
    delete bubble;

    info.mode = 3;
    info.zone = QStringLiteral("32T");
    info.first = QStringLiteral("5206751");
    info.second = QStringLiteral("424749");
    auto* bar = new TestBar(control_, "QuickInfoBarWaypoint");
    bar->SetQuickInfo(&info);
    bar->show();
    Screenshot(QStringLiteral("MapPopUps_bar"));
    delete bar;
}

}  // namespace
