// The barometer page driven by taps: its zoom from 1x to 8x, the cursor, dragging the chart, the
// current pressure and the change at the cursor, with the history and the readings published on
// the bus as the navigation-information component does; and the buttons of both instrument pages.
#include "DashboardBarometerPages.h"

#include "InstrumentPagesFixture.h"

#include "BarometerSourceNode.h"
#include "CBarometerDataProvider.h"
#include "CvnTextBox.h"
#include "cvnAltimeterData.h"
#include "cvnCDataItem.h"
#include "cvnSimpleGraphView.h"

#include <QAbstractButton>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace instrumentpagetest;

constexpr int kSlots = BarometerHistoryRecord::kSlots;
const QString kNoValue = QStringLiteral(" ----- ");

using NavInfoNode = providertest::BarometerSourceNode;
// The history's last update; samples[0] is the oldest slot.
constexpr int32_t kHistoryUpdate = 1780308000;

// A day whose first half stood 3072 Pa and whose second half 1536 Pa above the graph's bottom
// line: the day's peak gives a scale of 1/16 pixel per pascal, so each half's height in pixels
// reads back as its exact pressure.
constexpr int32_t kHighHalf = 96000 + 3072;
constexpr int32_t kLowHalf = 96000 + 1536;

std::vector<int32_t> Halves(int32_t first, int32_t second)
{
    std::vector<int32_t> samples(kSlots, first);
    std::fill(samples.begin() + kSlots / 2, samples.end(), second);
    return samples;
}

QString Pascals(int value) { return QStringLiteral("%1 Pa").arg(value); }

class BarometerPageTest : public InstrumentPageTest {
protected:
    void SetUp() override
    {
        InstrumentPageTest::SetUp();
        ASSERT_EQ(cvnCManager::RegisterComponent(0x04000000, &navInfo_, &providertest::KeepComponent), 0);
    }

    // The component holds the day's history before the page subscribes, as at run time.
    DashboardBarometerScr& ShowWithHistory()
    {
        navInfo_.PublishHistory(kSlots - 1, Halves(kHighHalf, kLowHalf), kHistoryUpdate);
        return ShowPage<DashboardBarometerScr>();
    }

    static cvnSimpleGraphView* Graph(QWidget& page)
    {
        return cvnLayoutHostTesting::Find<cvnSimpleGraphView>(&page, "graphView");
    }
    static int PointCount(const cvnSimpleGraphView* graph) { return graph->mapXToIndex(INT_MAX) + 1; }
    static QString Text(QWidget& page, const char* name)
    {
        auto* box = cvnLayoutHostTesting::Find<CvnTextBox>(&page, name);
        return box != nullptr ? box->content() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    // A tap on the chart at the column x of the view (the graph's drawing area is the whole
    // graph; at this height it is clear of the zoom buttons).
    void TapChart(QWidget& page, int x) { Tap(Graph(page), QPoint(x, kChartY)); }

    static constexpr int kChartY = 100;

    NavInfoNode navInfo_;
};

TEST_F(BarometerPageTest, ZoomRunsFromOneToEightTimesAroundTheCursorAndRefusesBeyond)
{
    DashboardBarometerScr& page = ShowWithHistory();
    cvnSimpleGraphView* graph = Graph(page);
    ASSERT_NE(graph, nullptr);
    // One point per column of the day at 1x, the cursor in the middle of the view.
    ASSERT_EQ(PointCount(graph), 239);
    EXPECT_EQ(graph->cursorPos(), 120);
    Screenshot(page, QStringLiteral("DashboardBarometerScr_1x"));

    struct Step {
        const char* button;
        int points;
        bool accepted;
    };
    const Step steps[] = {
        {"btnZoomIn", 2 * 239, true},   {"btnZoomIn", 4 * 239, true},   {"btnZoomIn", 8 * 239, true},
        {"btnZoomIn", 8 * 239, false},  {"btnZoomOut", 4 * 239, true},  {"btnZoomOut", 2 * 239, true},
        {"btnZoomOut", 239, true},      {"btnZoomOut", 239, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.button) + " to " + std::to_string(step.points));
        const int cursor = graph->cursorPos();
        if (!step.accepted)
            TapChart(page, 30);  // moved away: the refused zoom puts it back
        TapChild(page, step.button);
        EXPECT_EQ(PointCount(graph), step.points);
        const bool in = std::string(step.button) == "btnZoomIn";
        // The same time of day stays under the cursor, and in view.
        EXPECT_EQ(graph->cursorPos(), !step.accepted ? cursor : in ? 2 * cursor : cursor / 2);
        EXPECT_TRUE(graph->IsPointVisible(graph->cursorPos()));
        if (step.points == 8 * 239 && step.accepted)
            Screenshot(page, QStringLiteral("DashboardBarometerScr_8x"));
    }
}

TEST_F(BarometerPageTest, TextsShowTheReadingAndItsChangeAgainstTheCursor)
{
    DashboardBarometerScr& page = ShowPage<DashboardBarometerScr>();
    EXPECT_EQ(Text(page, "textBoxCurrent"), kNoValue);
    EXPECT_EQ(Text(page, "textBoxChange"), kNoValue);

    navInfo_.PublishHistory(kSlots - 1, Halves(kHighHalf, kLowHalf), kHistoryUpdate);
    navInfo_.PublishReading(100000.0);
    Settle();
    EXPECT_EQ(Text(page, "textBoxCurrent"), QStringLiteral("100000 Pa"));

    // Each tap moves the cursor; the change is the new position's at once.
    struct TapCase {
        int x;
        int change;
    };
    for (const TapCase& tap : {TapCase{40, 100000 - kHighHalf}, TapCase{200, 100000 - kLowHalf},
                               TapCase{40, 100000 - kHighHalf}}) {
        SCOPED_TRACE(tap.x);
        TapChart(page, tap.x);
        EXPECT_EQ(Graph(page)->cursorPos(), tap.x);
        EXPECT_EQ(Text(page, "textBoxChange"), Pascals(tap.change));
    }

    // A new reading: both texts follow it.
    navInfo_.PublishReading(101000.0);
    Settle();
    EXPECT_EQ(Text(page, "textBoxCurrent"), QStringLiteral("101000 Pa"));
    EXPECT_EQ(Text(page, "textBoxChange"), Pascals(101000 - kHighHalf));

    // A new history is drawn with the cursor left where it was, and the change is taken from it.
    navInfo_.PublishHistory(kSlots - 1, Halves(kLowHalf, kHighHalf), kHistoryUpdate);
    Settle();
    EXPECT_EQ(Graph(page)->cursorPos(), 40);
    EXPECT_EQ(Text(page, "textBoxChange"), Pascals(101000 - kLowHalf));
}

TEST_F(BarometerPageTest, DraggingTheChartMovesItsEdgeTimesAndKeepsTheCursorsTime)
{
    DashboardBarometerScr& page = ShowWithHistory();
    cvnSimpleGraphView* graph = Graph(page);
    ASSERT_NE(graph, nullptr);
    TapChild(page, "btnZoomIn");
    ASSERT_EQ(PointCount(graph), 2 * 239);
    const int cursor = graph->cursorPos();
    const int first = graph->firstVisiblePointIndex();

    // A finger on the chart well away from the cursor drags it 100 columns on.
    formatter_.minutesAdded.clear();
    Drag(graph, QPoint(200, kChartY), -100);
    EXPECT_EQ(graph->firstVisiblePointIndex(), first + 100);
    EXPECT_EQ(graph->cursorPos(), cursor);
    cvnWidgetTesting::Render(*graph);

    // The edge texts show the times of the first and the last column now in view.
    const auto minuteOf = [](int column) { return static_cast<int>(std::lround(column * 1440.0 / (2 * 239))); };
    const std::vector<int>& asked = formatter_.minutesAdded;
    for (const int column : {graph->firstVisiblePointIndex(), graph->lastVisiblePointIndex()}) {
        SCOPED_TRACE(column);
        EXPECT_NE(std::find(asked.begin(), asked.end(), minuteOf(column)), asked.end());
    }
}

TEST_F(BarometerPageTest, TheProviderStartsOnceAtTheFirstLayoutThatHasAGraph)
{
    struct Case {
        const char* layout;  // empty: the page's own
        int subscriptions;
    };
    for (const Case& c : {Case{"", 1}, Case{"DashboardSatelliteScreen", 0}}) {
        SCOPED_TRACE(c.layout);
        const int before = navInfo_.subscribed[CBarometerDataProvider::kHistoryId];
        const int leftBefore = navInfo_.unsubscribed[CBarometerDataProvider::kHistoryId];
        DashboardBarometerScr& page = ShowPage<DashboardBarometerScr>(QString::fromLatin1(c.layout));
        navInfo_.PublishReading(100500.0);
        Settle();
        // Hidden, and built again: the subscriptions stay as they were.
        page.hide();
        page.UnloadLayout();
        page.show();
        Settle();
        EXPECT_EQ(navInfo_.subscribed[CBarometerDataProvider::kHistoryId] - before, c.subscriptions);
        EXPECT_EQ(navInfo_.unsubscribed[CBarometerDataProvider::kHistoryId] - leftBefore, 0);
        if (c.subscriptions > 0) {
            EXPECT_EQ(Text(page, "textBoxCurrent"), QStringLiteral("100500 Pa"));
        }
        delete &page;
    }
}

// Each button of the two pages reaches its flow slot, once. Clicked directly: in both layouts the
// bottom bar lies under a wider widget (the graph, the field bar) that takes the taps there.
TEST_F(BarometerPageTest, TheButtonsOfBothPagesReachTheirFlowSlots)
{
    TwoFieldSettings fields;
    flow_->fieldSettings = &fields;
    using Maker = std::function<QWidget&()>;
    const Maker barometer = [this]() -> QWidget& { return ShowPage<DashboardBarometerScr>(); };
    const Maker satellite = [this]() -> QWidget& { return ShowPage<DashboardSatelliteScreen>(); };
    struct Case {
        const Maker* page;
        const char* button;
        const char* slot;
    };
    const Case cases[] = {
        {&barometer, "btnBack", "onBack()"},
        {&barometer, "btnContextMenu", "OnDashboardBarometerMenu()"},
        {&barometer, "btnToolBar", "OnDashboardMenu()"},
        {&satellite, "btnBack", "onBack()"},
        {&satellite, "btnMenu", "OnDashboardSatelliteScreenMenu()"},
        {&satellite, "btnToolBar", "OnDashboardMenu()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.slot);
        QWidget& page = (*c.page)();
        flow_->calls.clear();
        auto* button = cvnLayoutHostTesting::Find<QAbstractButton>(&page, c.button);
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(flow_->calls, std::vector<std::string>{c.slot});
        delete &page;
    }
}

}  // namespace
