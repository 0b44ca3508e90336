// The turn list over a vehicle-information double: one row per paint from the next maneuver,
// rows dropped or rebuilt as the next maneuver's index moves, distance or time by the bottom
// button, the live value in the first row, the page indicator, taps and back; screenshots.
#include "CvnStatusIndicator.h"
#include "MapListDoubles.h"
#include "MapListFixture.h"
#include "TurnListScreen.h"

#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace mapscreentest {
namespace {

using cvnLayoutHostTesting::Find;

IVehicleInfo::Maneuver Step(int n)
{
    return {QStringLiteral("Street %1").arg(n), QStringLiteral("%1.0 mi").arg(n), QStringLiteral("%1 min").arg(n * 2),
            n % 21 + 1};
}

class TurnListScreenTest : public MapListTest {
protected:
    void SetUp() override
    {
        MapListTest::SetUp();
        for (int n = 0; n < 5; ++n)
            vehicle_.maneuvers.append(Step(n));
        flow_->vehicle = &vehicle_;
    }

    // Shown, with no paint yet.
    TurnListScreen* Open()
    {
        auto* screen = new TurnListScreen(flow_, flow_);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        return screen;
    }

    // Lets the paints run until they add no more rows.
    static void Fill(TurnListScreen* screen)
    {
        for (int round = 0; round < 100; ++round) {
            const int before = screen->List() != nullptr ? screen->List()->count() : 0;
            Settle();
            if (screen->List() == nullptr || screen->List()->count() == before)
                return;
        }
    }

    static TurnListItem* RowAt(TurnListScreen* screen, int row)
    {
        CvnList* list = screen->List();
        return list != nullptr && row < list->count() ? qobject_cast<TurnListItem*>(list->itemWidget(list->item(row)))
                                                      : nullptr;
    }
    // Each row's name line.
    static std::vector<QString> Names(TurnListScreen* screen)
    {
        std::vector<QString> names;
        for (int row = 0; screen->List() != nullptr && row < screen->List()->count(); ++row)
            names.push_back(RowAt(screen, row) != nullptr ? Text(RowAt(screen, row), "txtName") : QString());
        return names;
    }
    static std::vector<QString> Streets(std::initializer_list<int> numbers)
    {
        std::vector<QString> names;
        for (int n : numbers)
            names.push_back(Step(n).text);
        return names;
    }

    RouteVehicle vehicle_;
};

TEST_F(TurnListScreenTest, EachPaintAddsOneRowFromTheNextManeuverUntilAllAreListed)
{
    TurnListScreen* screen = Open();
    ASSERT_NE(screen->List(), nullptr);
    EXPECT_EQ(screen->List()->count(), 0);
    for (int paint = 1; paint <= 7; ++paint) {
        screen->repaint();
        EXPECT_EQ(screen->List()->count(), std::min(paint, 5)) << "paint " << paint;
    }
    EXPECT_EQ(Names(screen), Streets({0, 1, 2, 3, 4}));
    for (int row = 1; row < 5; ++row) {
        TurnListItem* item = RowAt(screen, row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Text(item, "txtAdd"), Step(row).distance) << row;
        EXPECT_EQ(Find<CvnStatusIndicator>(item, "manIndicator")->status(), Step(row).icon) << row;
    }
    EXPECT_EQ(Text(screen, "txtNumOfAddress"), QStringLiteral("5"));

    // Left alone, the paints chain until the list is full; a mode change rebuilds it so.
    vehicle_.SendMode(IVehicleInfo::kOnRoad);
    EXPECT_EQ(screen->List()->count(), 0);
    Fill(screen);
    EXPECT_EQ(Names(screen), Streets({0, 1, 2, 3, 4}));

    // Closed, the screen is no longer called.
    delete screen;
    EXPECT_EQ(vehicle_.indexReceiver, nullptr);
    EXPECT_FALSE(vehicle_.ManeuverConnected());
    vehicle_.SendMode(IVehicleInfo::kOffRoad);
}

TEST_F(TurnListScreenTest, ANewNextManeuverDropsThePassedRowsOrRebuildsFromIt)
{
    struct Case {
        const char* name;
        int startIndex;
        int paints;  // before the step; -1: until the list is full
        int newIndex;
        int rowsRightAfter;
        std::vector<QString> rowsAfterPainting;
    };
    const Case cases[] = {
        {"forward two keeps the rest", 0, -1, 2, 3, Streets({2, 3, 4})},
        {"back one rebuilds", 2, -1, 1, 0, Streets({1, 2, 3, 4})},
        {"forward three with one row built", 0, 1, 3, 0, Streets({3, 4})},
        {"beyond the end counts as 0", 2, -1, 5, 0, Streets({0, 1, 2, 3, 4})},
        {"far beyond the end counts as 0", 3, -1, 1000, 0, Streets({0, 1, 2, 3, 4})},
        {"negative counts as 0", 1, -1, -1, 0, Streets({0, 1, 2, 3, 4})},
        {"the same index changes nothing", 2, 1, 2, 1, Streets({2, 3, 4})},
    };
    for (const Case& c : cases) {
        vehicle_.index = c.startIndex;
        QPointer<TurnListScreen> screen = Open();
        ASSERT_EQ(screen->FirstIndex(), c.startIndex) << c.name;
        if (c.paints < 0)
            Fill(screen);
        for (int paint = 0; paint < c.paints; ++paint)
            screen->repaint();
        vehicle_.SendIndex(c.newIndex);
        EXPECT_EQ(screen->List()->count(), c.rowsRightAfter) << c.name;
        Fill(screen);
        EXPECT_EQ(Names(screen), c.rowsAfterPainting) << c.name;
        delete screen.data();
    }
}

TEST_F(TurnListScreenTest, TheButtonSwitchesDistanceAndTimeAndTheFirstRowShowsTheLiveValue)
{
    TurnListScreen* screen = Open();
    Fill(screen);
    EXPECT_TRUE(screen->ShowsDistance());
    EXPECT_EQ(Text(screen, "lblSortType"), QStringLiteral("Time"));
    vehicle_.SendManeuver({Step(0).text, QStringLiteral("0.3 mi"), QStringLiteral("40 s"), 1});
    Fill(screen);
    EXPECT_EQ(Text(RowAt(screen, 0), "txtAdd"), QStringLiteral("0.3 mi"));
    EXPECT_EQ(Text(RowAt(screen, 1), "txtAdd"), Step(1).distance);
    SaveScreen(*screen, QStringLiteral("TurnListScreen_distance"));

    Click(screen, "btnSortType");
    EXPECT_FALSE(screen->ShowsDistance());
    EXPECT_EQ(Text(screen, "lblSortType"), QStringLiteral("Distance"));
    Fill(screen);
    ASSERT_EQ(screen->List()->count(), 5);
    EXPECT_EQ(Text(RowAt(screen, 0), "txtAdd"), QStringLiteral("40 s"));
    for (int row = 1; row < 5; ++row)
        EXPECT_EQ(Text(RowAt(screen, row), "txtAdd"), Step(row).time) << row;
    vehicle_.SendManeuver({Step(0).text, QStringLiteral("0.2 mi"), QStringLiteral("25 s"), 1});
    Fill(screen);
    EXPECT_EQ(Text(RowAt(screen, 0), "txtAdd"), QStringLiteral("25 s"));
    EXPECT_EQ(Text(RowAt(screen, 1), "txtAdd"), Step(1).time) << "built once";
    SaveScreen(*screen, QStringLiteral("TurnListScreen_time"));

    Click(screen, "btnSortType");
    EXPECT_EQ(Text(screen, "lblSortType"), QStringLiteral("Time"));
    Fill(screen);
    EXPECT_EQ(Text(RowAt(screen, 2), "txtAdd"), Step(2).distance);
}

TEST_F(TurnListScreenTest, ThePageIndicatorFollowsTheRowsAndTheScroll)
{
    for (int n = 5; n < 20; ++n)
        vehicle_.maneuvers.append(Step(n));
    TurnListScreen* screen = Open();
    Fill(screen);
    CvnList* list = screen->List();
    ASSERT_EQ(list->count(), 20);
    ASSERT_EQ(RowAt(screen, 0)->height(), 53);
    EXPECT_EQ(Text(screen, "txtNumOfAddress"), QStringLiteral("20"));
    // 20 rows of 53 pixels in 225: five pages.
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/5"));
    list->onScrollPage(100);
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("5/5"));
    list->verticalScrollBar()->setValue(0);
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/5"));
}

TEST_F(TurnListScreenTest, ARebuildTheRouteAsksForKeepsTheReadersPlace)
{
    // 20 rows of 53 pixels in 225: the reader has scrolled four rows down.
    constexpr int kPlace = 4 * 53;
    struct Case {
        const char* name;
        int startIndex;
        std::function<void(RouteVehicle&, TurnListScreen*)> rebuild;
        int scrollAfter;
    };
    const auto moreSteps = [](RouteVehicle& vehicle, int count) {
        vehicle.maneuvers.clear();
        for (int n = 0; n < count; ++n)
            vehicle.maneuvers.append(Step(n));
    };
    const Case cases[] = {
        {"a mode change", 0, [](RouteVehicle& v, TurnListScreen*) { v.SendMode(IVehicleInfo::kOnRoadRoute); }, kPlace},
        {"a recalculation with no maneuvers while it runs", 0,
         [&](RouteVehicle& v, TurnListScreen* screen) {
             v.maneuvers.clear();
             v.SendMode(IVehicleInfo::kOnRoad);
             Fill(screen);
             moreSteps(v, 20);
             v.SendMode(IVehicleInfo::kOnRoadRoute);
         },
         kPlace},
        {"two rebuilds before the rows come back", 0,
         [](RouteVehicle& v, TurnListScreen* screen) {
             v.SendMode(IVehicleInfo::kOnRoad);
             screen->repaint();
             v.SendMode(IVehicleInfo::kOnRoadRoute);
         },
         kPlace},
        {"the new route's maneuvers coming in while it is worked out", 0,
         [&](RouteVehicle& v, TurnListScreen* screen) {
             moreSteps(v, 5);
             v.SendMode(IVehicleInfo::kOnRoad);
             Fill(screen);
             moreSteps(v, 23);
             screen->update();
         },
         kPlace},
        {"an earlier next maneuver", 3, [](RouteVehicle& v, TurnListScreen*) { v.SendIndex(0); }, kPlace},
        {"a new route too short for the place", 0,
         [&](RouteVehicle& v, TurnListScreen*) {
             moreSteps(v, 6);
             v.SendMode(IVehicleInfo::kOnRoadRoute);
         },
         6 * 53 - 225},
        {"the reader scrolls while the rows come back", 0,
         [](RouteVehicle& v, TurnListScreen* screen) {
             v.SendMode(IVehicleInfo::kOnRoadRoute);
             for (int paint = 0; paint < 6; ++paint)
                 screen->repaint();
             screen->List()->doItemsLayout();
             screen->List()->verticalScrollBar()->setValue(20);
         },
         20},
        {"the list opened again", 0,
         [](RouteVehicle&, TurnListScreen* screen) {
             screen->hide();
             screen->show();
         },
         0},
    };
    for (const Case& c : cases) {
        moreSteps(vehicle_, 23);
        vehicle_.index = c.startIndex;
        QPointer<TurnListScreen> screen = Open();
        Fill(screen);
        CvnList* list = screen->List();
        ASSERT_EQ(list->count(), 23 - c.startIndex) << c.name;
        list->verticalScrollBar()->setValue(kPlace);
        ASSERT_EQ(list->verticalScrollBar()->value(), kPlace) << c.name;
        c.rebuild(vehicle_, screen);
        Fill(screen);
        EXPECT_EQ(list->verticalScrollBar()->value(), c.scrollAfter) << c.name;
        // The page indicator tells the place too.
        int page = 0;
        int pages = 0;
        list->GetListPageInfo(page, pages);
        EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("%1/%2").arg(page).arg(pages)) << c.name;
        delete screen.data();
    }
}

TEST_F(TurnListScreenTest, ATappedRowIsReportedAndBackGoesToTheFlow)
{
    TurnListScreen* screen = Open();
    Fill(screen);
    QSignalSpy selected(screen, &TurnListScreen::selectItem);
    CvnList* list = screen->List();
    Tap(list->viewport(), list->visualItemRect(list->item(2)).center());
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toInt(), 2);
    Click(screen, "btnBack");
    EXPECT_EQ(flow_->Calls("OnTurnListBack"), 1);
}

TEST_F(TurnListScreenTest, WithoutVehicleInformationTheListStaysEmpty)
{
    flow_->vehicle = nullptr;
    TurnListScreen* screen = Open();
    Fill(screen);
    EXPECT_EQ(screen->List()->count(), 0);
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/1"));
    EXPECT_EQ(Text(screen, "txtNumOfAddress"), QStringLiteral("0"));
    EXPECT_EQ(Text(screen, "lblSortType"), QStringLiteral("Time"));
}

}  // namespace
}  // namespace mapscreentest
