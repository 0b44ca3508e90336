// The chart plot: its layout on sample positions, what it draws on pixels, and how taps, drags
// and keys move the cursor, the markers and the zoom window.
#include <QSignalSpy>
#include <set>

#include "cvnChartPlot.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;

// The chart with its layout in reach.
class Chart : public cvnChartPlot {
public:
    using cvnChartPlot::cvnChartPlot;
    using cvnChartPlot::sampleIndex;
    QPointF At(int i) const { return m_points[i].position; }
    int Samples() const { return static_cast<int>(m_points.size()); }
    int ChartWidth() const { return m_chartWidth; }
    int LayoutOffset() const { return m_layoutOffset; }
    int ScrollOffset() const { return m_scrollOffset; }
    qreal WindowStart() const { return m_windowStart; }
    qreal WindowEnd() const { return m_windowEnd; }
    int ZoomLevel() const { return m_zoomLevel; }
    qreal Cursor() const { return m_cursor; }
    qreal CursorView() const { return m_cursorView; }
    qreal MarkEnd() const { return m_markEnd; }
    void SetCursor(qreal percent)
    {
        m_cursor = percent;
        updatePos();
    }
    qint64 BasePictureKey() const { return m_basePicture.cacheKey(); }
    int SeriesCount() const { return static_cast<int>(m_seriesStarts.size()); }
};

// One series of x/y points from x = 0 with the given step.
QVector<QPointF> Series(std::initializer_list<qreal> ys, qreal step = 1)
{
    QVector<QPointF> points;
    qreal x = 0;
    for (qreal y : ys) {
        points.append(QPointF(x, y));
        x += step;
    }
    return points;
}

bool Near(const QColor& shown, const QColor& want, int tolerance = 12)
{
    return std::abs(shown.red() - want.red()) <= tolerance && std::abs(shown.green() - want.green()) <= tolerance &&
           std::abs(shown.blue() - want.blue()) <= tolerance;
}

std::string Describe(const QColor& c)
{
    return '(' + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " + std::to_string(c.blue()) + ")";
}

const QColor kWhite(255, 255, 255);
const QColor kFill(0, 0, 200);
const QColor kMarked(240, 200, 0);
const QColor kGap(90, 90, 90);

class ChartPlotTest : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
    }

    // A 240 x 200 chart with flat, opaque colours.
    Chart* MakeChart()
    {
        auto* chart = new Chart(&Screen());
        chart->setGeometry(0, 0, 240, 200);
        chart->setBackground(QBrush(kWhite));
        chart->setForeground(QBrush(QColor(200, 0, 0)));
        chart->setGapColor(kGap);
        chart->setMarkerFillColor(kMarked);
        chart->show();
        return chart;
    }

    // Three series of 11 samples, x 0..10 each: up from 0 at x = 0 to 10 at x = 1 and level
    // after, drawn onto the lower half (upper range 50). On 240 pixels: 0..73, 83..156, 166..239.
    static void SetLevelSeries(Chart* chart)
    {
        chart->setUpperRange(50);
        QVector<QPointF> points;
        for (int s = 0; s < 3; ++s)
            points += Series({0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
        chart->setData(points, {11, 22});
    }
};

TEST_F(ChartPlotTest, SeriesShareTheWidthByTheirXRangesWithGapsBetween)
{
    Chart* chart = MakeChart();
    QVector<QPointF> points = Series({1, 2}, 10);        // x range 10
    points += Series({5, 6, 7}, 10);                     // 20
    points += Series({0, 3, 1, 4, 2, 5, 1, 2}, 10);      // 70
    chart->setData(points, {2, 5});
    EXPECT_EQ(chart->ChartWidth(), 240);
    const struct {
        int first, last;
        qreal left, right;
    } spans[] = {{0, 1, 0, 22}, {2, 4, 32, 76}, {5, 12, 86, 240}};
    for (const auto& s : spans) {
        EXPECT_DOUBLE_EQ(chart->At(s.first).x(), s.left) << "series from " << s.first;
        EXPECT_DOUBLE_EQ(chart->At(s.last).x(), s.right) << "series from " << s.first;
    }

    // The same type again still shows the new data.
    chart->setData(Series({1, 2, 3, 4}), {});
    EXPECT_EQ(chart->Samples(), 4);
    EXPECT_EQ(chart->SeriesCount(), 1);
    EXPECT_DOUBLE_EQ(chart->At(3).x(), 240);
    // Nothing to plot changes nothing.
    chart->setData(QVector<QPointF>(), {});
    EXPECT_EQ(chart->Samples(), 4);
}

TEST_F(ChartPlotTest, ValuesMapOntoTheRangesOfTheHeight)
{
    const struct {
        int lower, upper;
        std::initializer_list<qreal> ys;
        qreal lowestY, highestY;  // pixel rows of the lowest and the highest sample
    } cases[] = {
        {0, 100, {3, 8, 5}, 200, 0},
        {20, 80, {3, 8, 5}, 160, 40},
        {20, 80, {7, 7, 7}, 160, 160},  // flat: at the lower range
        {0, 100, {7, 7}, 200, 200},
    };
    for (const auto& c : cases) {
        Chart* chart = MakeChart();
        chart->setLowerRange(c.lower);
        chart->setUpperRange(c.upper);
        const QVector<QPointF> points = Series(c.ys);
        chart->setData(points, {});
        qreal lowest = -1, highest = 1e9;
        for (int i = 0; i < chart->Samples(); ++i) {
            lowest = std::max(lowest, chart->At(i).y());
            highest = std::min(highest, chart->At(i).y());
        }
        EXPECT_DOUBLE_EQ(lowest, c.lowestY) << c.lower << ".." << c.upper;
        EXPECT_DOUBLE_EQ(highest, c.highestY) << c.lower << ".." << c.upper;
        delete chart;
    }

    Chart chart;
    const struct {
        int set, stored;
    } clamps[] = {{150, 100}, {-5, 0}, {40, 40}};
    for (const auto& c : clamps) {
        chart.setLowerRange(c.set);
        EXPECT_EQ(chart.lowerRange(), c.stored) << c.set;
        chart.setUpperRange(c.set);
        EXPECT_EQ(chart.upperRange(), c.stored) << c.set;
    }
}

TEST_F(ChartPlotTest, PositionsSelectSamplesAcrossTheIndexRange)
{
    Chart* chart = MakeChart();
    chart->setData(Series({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), {});
    const struct {
        qreal percent;
        int index;
    } cases[] = {{0, 0}, {100, 9}, {60, 6}, {9.99, 0}, {150, 9}, {-20, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(chart->sampleIndex(c.percent), c.index) << c.percent;
}

TEST_F(ChartPlotTest, BadSeriesStartsAreDropped)
{
    Chart* chart = MakeChart();
    // Backwards, zero, repeated and past the end: only 5 and 8 start series.
    chart->setData(Series({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), {5, 3, 0, 5, 8, 10, 200, -1});
    EXPECT_EQ(chart->SeriesCount(), 3);
    // x ranges 4, 2 and 1 of 7 over 220 pixels: the series start at 0, 135 and 207.
    EXPECT_DOUBLE_EQ(chart->At(5).x(), 135);
    EXPECT_DOUBLE_EQ(chart->At(8).x(), 207);
    chart->setData(Series({1, 2}), {7});
    EXPECT_EQ(chart->SeriesCount(), 1);
    EXPECT_FALSE(Render(*chart).isNull());
}

// Times are seconds since 1970: a few minutes of a barometer must still spread over the width.
TEST_F(ChartPlotTest, AFewMinutesOfSecondsKeepTheirOwnColumns)
{
    Chart* chart = MakeChart();
    const QDateTime start = QDateTime::fromString(QStringLiteral("2026-06-01T10:00:00Z"), Qt::ISODate);
    QVector<BaromData> samples;
    for (int s = 0; s <= 300; ++s)
        samples.append(BaromData{start.addSecs(s).toString(Qt::ISODate), 1000.0 + (s % 7)});
    chart->setData(samples, {});
    ASSERT_EQ(chart->chartType(), cvnChartPlot::TIME_PRESSURE);
    std::set<int> columns;
    for (int i = 0; i < chart->Samples(); ++i) {
        columns.insert(static_cast<int>(chart->At(i).x()));
        if (i > 0) {
            EXPECT_GT(chart->At(i).x(), chart->At(i - 1).x()) << "sample " << i;
        }
    }
    EXPECT_EQ(columns.size(), 241u);  // every column of 0..240
    EXPECT_DOUBLE_EQ(chart->At(150).x(), 120);

    // The cursor reports the pressure of its sample.
    QSignalSpy moved(chart, &cvnChartPlot::cursorPosChanged);
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(144, 100));
    QTest::mouseMove(chart, QPoint(168, 100));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(168, 100));
    ASSERT_EQ(moved.size(), 2);  // the move and the release
    EXPECT_EQ(moved.last().at(0).value<cvnChartPlot::CHART_TYPE>(), cvnChartPlot::TIME_PRESSURE);
    const int index = chart->sampleIndex(70);
    EXPECT_DOUBLE_EQ(moved.last().at(1).toDouble(), 1000.0 + (index % 7));
}

TEST_F(ChartPlotTest, AreasTakeTheGivenFillsAndTheLastOneForTheRest)
{
    const struct {
        QVector<QBrush> fills;
        QColor first, second, third;
    } cases[] = {
        {{}, QColor(200, 0, 0), QColor(200, 0, 0), QColor(200, 0, 0)},
        {{QBrush(kFill)}, kFill, kFill, kFill},
        {{QBrush(kFill), QBrush(QColor(0, 150, 0))}, kFill, QColor(0, 150, 0), QColor(0, 150, 0)},
    };
    for (const auto& c : cases) {
        Chart* chart = MakeChart();
        chart->setColors(c.fills, {}, {});
        SetLevelSeries(chart);
        const QImage shown = Render(*chart);
        const QPoint inside[] = {{30, 170}, {110, 170}, {200, 170}};
        const QColor want[] = {c.first, c.second, c.third};
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Near(shown.pixelColor(inside[i]), want[i]))
                << c.fills.size() << " fills, series " << i << ": " << Describe(shown.pixelColor(inside[i]));
        // The strips between the series, and the sky above the profile.
        EXPECT_TRUE(Near(shown.pixelColor(78, 170), kGap)) << Describe(shown.pixelColor(78, 170));
        EXPECT_TRUE(Near(shown.pixelColor(161, 170), kGap)) << Describe(shown.pixelColor(161, 170));
        EXPECT_TRUE(Near(shown.pixelColor(30, 60), kWhite)) << Describe(shown.pixelColor(30, 60));
        delete chart;
    }
}

TEST_F(ChartPlotTest, TheMarkedAreaCoversTheProfileButNotTheGaps)
{
    Chart* chart = MakeChart();
    SetLevelSeries(chart);
    // Start at 20 % (sample 6, x 44), end at 60 % (sample 19, x 141).
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(chart, Qt::Key_Left);
    QTest::keyClick(chart, Qt::Key_Return);
    EXPECT_TRUE(chart->hasMarkedArea());
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(chart, Qt::Key_Right);
    QTest::keyClick(chart, Qt::Key_Return);
    const QImage shown = Render(*chart);
    cvnWidgetTesting::SaveScreenshot(*chart, QStringLiteral("chart_marked"));
    const struct {
        QPoint at;
        QColor want;
    } cases[] = {
        {{60, 170}, kMarked},  {{120, 170}, kMarked}, {{78, 170}, kGap},   {{78, 130}, kGap},
        {{60, 60}, kWhite},    {{30, 170}, QColor(200, 0, 0)},             {{200, 170}, QColor(200, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(shown.pixelColor(c.at), c.want))
            << c.at.x() << "," << c.at.y() << ": " << Describe(shown.pixelColor(c.at));

    // Escape takes the marked area away.
    QTest::keyClick(chart, Qt::Key_Escape);
    EXPECT_FALSE(chart->hasMarkedArea());
    EXPECT_TRUE(Near(Render(*chart).pixelColor(60, 170), QColor(200, 0, 0)));
}

// The cursor's value box stands left of the cursor, and right of it where the left would
// leave the visible part.
TEST_F(ChartPlotTest, TheCursorBoxKeepsInsideTheVisiblePart)
{
    Chart* chart = MakeChart();
    chart->setBackground(QBrush(QColor(60, 60, 60)));
    chart->setUpperRange(50);
    // Distances of thousands: the lower line of the box ("5000") is wide.
    chart->setData(Series({10, 0, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 1000), {});
    QFont labels = chart->font();
    labels.setBold(true);
    labels.setPointSize(10);
    const QFontMetrics metrics(labels);
    const QColor base = chart->palette().base().color();
    auto boxPixels = [&](int from, int to, int y) {
        const QImage shown = Render(*chart);
        int n = 0;
        for (int x = std::max(from, 0); x <= std::min(to, 239); ++x)
            n += Near(shown.pixelColor(x, y), base, 4);
        return n;
    };
    const struct {
        qreal cursor;
        bool right;
    } cases[] = {{0, true}, {50, false}, {100, false}};
    for (const auto& c : cases) {
        chart->SetCursor(c.cursor);
        QTest::keyClick(chart, Qt::Key_Right);  // redraws; then back
        QTest::keyClick(chart, Qt::Key_Left);
        const QPointF p = chart->At(chart->sampleIndex(c.cursor));
        const int x = static_cast<int>(p.x());
        // Just inside the top of the lower line, between the two lines' digits.
        const QString lower = QString::number(chart->sampleIndex(c.cursor) * 1000);
        const int y = static_cast<int>(p.y()) - metrics.boundingRect(lower).height() + 1;
        const int right = boxPixels(x + 5, x + 30, y);
        const int left = boxPixels(x - 30, x - 5, y);
        EXPECT_EQ(right > 3, c.right) << c.cursor << ": " << right << " right, " << left << " left";
        EXPECT_EQ(left > 3, !c.right) << c.cursor << ": " << right << " right, " << left << " left";
    }
}

TEST_F(ChartPlotTest, APressNearTheCursorGrabsIt)
{
    // The cursor's view position is 60 %: x 144 of 240. A press grabs it within 5 % (in whole
    // percent of the width); the drag moves it by 10 %.
    const struct {
        int pressX;
        bool grabbed;
    } cases[] = {{154, true}, {156, false}, {135, true}, {133, false}, {144, true}};
    for (const auto& c : cases) {
        Chart* chart = MakeChart();
        SetLevelSeries(chart);
        QSignalSpy moved(chart, &cvnChartPlot::cursorPosChanged);
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(c.pressX, 100));
        QTest::mouseMove(chart, QPoint(c.pressX + 24, 100));
        QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(c.pressX + 24, 100));
        EXPECT_DOUBLE_EQ(chart->Cursor(), c.grabbed ? 70 : 60) << c.pressX;
        EXPECT_EQ(moved.size(), c.grabbed ? 2 : 0) << c.pressX;
        delete chart;
    }
}

TEST_F(ChartPlotTest, ZoomNarrowsTheWindowAroundTheCursor)
{
    Chart* chart = MakeChart();
    SetLevelSeries(chart);
    const struct {
        void (cvnChartPlot::*zoom)();
        qreal start, end;
        int level;
    } steps[] = {
        {&cvnChartPlot::zoomIn, 35, 85, 2},      {&cvnChartPlot::zoomIn, 47.5, 72.5, 4},
        {&cvnChartPlot::zoomOut, 35, 85, 2},     {&cvnChartPlot::zoomOut, 0, 100, 1},
        {&cvnChartPlot::zoomOut, 0, 100, 1},
    };
    for (const auto& s : steps) {
        (chart->*s.zoom)();
        EXPECT_DOUBLE_EQ(chart->WindowStart(), s.start);
        EXPECT_DOUBLE_EQ(chart->WindowEnd(), s.end);
        EXPECT_EQ(chart->ZoomLevel(), s.level);
        // The cursor keeps its sample; only its place in the window changes.
        EXPECT_DOUBLE_EQ(chart->Cursor(), 60);
        EXPECT_DOUBLE_EQ(chart->CursorView(), (60 - s.start) * 100 / (s.end - s.start));
    }

    // At 35..85 the last series ends past the window: one gap takes room, the picture is
    // (240 - 10) * 2 wide plus both gaps, its start 35 % of that to the left.
    chart->zoomIn();
    EXPECT_EQ(chart->ChartWidth(), 460 + 20);
    EXPECT_EQ(chart->LayoutOffset(), -161);

    // Near the end the window keeps its width and stops at 100.
    Chart* edge = MakeChart();
    SetLevelSeries(edge);
    edge->SetCursor(95);
    edge->zoomIn();
    EXPECT_DOUBLE_EQ(edge->WindowStart(), 50);
    EXPECT_DOUBLE_EQ(edge->WindowEnd(), 100);
}

TEST_F(ChartPlotTest, ZoomInToAMarkedAreaShowsJustIt)
{
    Chart* chart = MakeChart();
    SetLevelSeries(chart);
    const struct {
        qreal from, to;
        qreal start, end;
    } cases[] = {{20, 60, 20, 60}, {70, 30, 30, 70}, {40, 44, 40, 50}, {96, 98, 90, 100}};
    for (const auto& c : cases) {
        chart->removeMarkedArea();
        chart->zoomOut();
        chart->zoomOut();
        chart->SetCursor(c.from);
        QTest::keyClick(chart, Qt::Key_Return);
        chart->SetCursor(c.to);
        QTest::keyClick(chart, Qt::Key_Return);
        chart->zoomIn();
        EXPECT_DOUBLE_EQ(chart->WindowStart(), c.start) << c.from << ".." << c.to;
        EXPECT_DOUBLE_EQ(chart->WindowEnd(), c.end) << c.from << ".." << c.to;
        EXPECT_EQ(chart->ZoomLevel(), 1);
    }
}

TEST_F(ChartPlotTest, PanningStopsAtThePicturesEndsAndShowsTheFlagsThere)
{
    Chart* chart = MakeChart();
    chart->setUpperRange(50);
    const QColor start(255, 0, 255), end(0, 255, 255);
    chart->setStartFlag(cvnWidgetTesting::Solid(QSize(8, 8), start));
    chart->setEndFlag(cvnWidgetTesting::Solid(QSize(8, 8), end));
    // First and last samples at half height: the flags stand on them, 10 pixels up.
    chart->setData(Series({10, 0, 10}), {});
    auto startFlagShown = [&] { return Near(Render(*chart).pixelColor(3, 94), start); };
    auto endFlagShown = [&] { return Near(Render(*chart).pixelColor(224, 94), end); };
    EXPECT_TRUE(startFlagShown());
    EXPECT_TRUE(endFlagShown());

    chart->zoomIn();  // 35..85: 480 wide, 168 to the left
    ASSERT_EQ(chart->LayoutOffset(), -168);
    EXPECT_FALSE(startFlagShown());
    EXPECT_FALSE(endFlagShown());

    // Drags away from the cursor pan; the picture is built once for the layout, not per move.
    const qint64 picture = chart->BasePictureKey();
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(20, 100));
    QTest::mouseMove(chart, QPoint(60, 100));
    EXPECT_EQ(chart->ScrollOffset(), -128);
    QTest::mouseMove(chart, QPoint(230, 100));
    EXPECT_EQ(chart->ScrollOffset(), 0);
    QTest::mouseMove(chart, QPoint(0, 100));
    EXPECT_EQ(chart->ScrollOffset(), -188);
    EXPECT_EQ(chart->BasePictureKey(), picture);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(0, 100));
    // 20 pixels of 480 are 4 %: the window is 39..89.
    EXPECT_DOUBLE_EQ(chart->WindowStart(), 39);
    EXPECT_DOUBLE_EQ(chart->WindowEnd(), 89);

    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(220, 100));
    QTest::mouseMove(chart, QPoint(0, 100));
    EXPECT_EQ(chart->ScrollOffset(), -240);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(0, 100));
    EXPECT_DOUBLE_EQ(chart->WindowEnd(), 100);
    EXPECT_EQ(chart->LayoutOffset(), -240);
    EXPECT_TRUE(endFlagShown());
    EXPECT_FALSE(startFlagShown());
}

TEST_F(ChartPlotTest, ArrowKeysStepTheCursorWithinTheEnds)
{
    Chart* chart = MakeChart();
    SetLevelSeries(chart);
    QSignalSpy moved(chart, &cvnChartPlot::cursorPosChanged);
    const struct {
        qreal from;
        Qt::Key key;
        qreal to;
    } cases[] = {{1, Qt::Key_Left, 0}, {99, Qt::Key_Right, 100}, {50, Qt::Key_Left, 48}, {0, Qt::Key_Left, 0}};
    for (const auto& c : cases) {
        chart->SetCursor(c.from);
        QTest::keyClick(chart, c.key);
        EXPECT_DOUBLE_EQ(chart->Cursor(), c.to) << c.from;
    }
    EXPECT_EQ(moved.size(), 0);  // keys say nothing
}

TEST_F(ChartPlotTest, DoubleTapsPlaceTheStartThenTheEnd)
{
    Chart* chart = MakeChart();
    SetLevelSeries(chart);
    QSignalSpy starts(chart, &cvnChartPlot::markStartChanged);
    QSignalSpy ends(chart, &cvnChartPlot::markEndChanged);
    QTest::mouseDClick(chart, Qt::LeftButton, {}, QPoint(20, 100));
    EXPECT_EQ(starts.size(), 1);
    EXPECT_TRUE(chart->hasMarkedArea());
    chart->SetCursor(30);
    QTest::mouseDClick(chart, Qt::LeftButton, {}, QPoint(20, 100));
    EXPECT_EQ(ends.size(), 1);
    ASSERT_EQ(ends.last().size(), 2);
    EXPECT_EQ(ends.last().at(0).value<cvnChartPlot::CHART_TYPE>(), cvnChartPlot::X_Y);
    // A marked area present: another double tap changes nothing.
    QTest::mouseDClick(chart, Qt::LeftButton, {}, QPoint(20, 100));
    EXPECT_EQ(starts.size(), 1);
    EXPECT_EQ(ends.size(), 1);

    // The end marker (view 30 %, x 72) is dragged by 10 %; its release reports it.
    chart->SetCursor(80);
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(72, 100));
    QTest::mouseMove(chart, QPoint(96, 100));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(96, 100));
    EXPECT_EQ(ends.size(), 2);
    EXPECT_DOUBLE_EQ(chart->MarkEnd(), 40);
    EXPECT_DOUBLE_EQ(chart->CursorView(), 80);
    chart->removeMarkedArea();
    EXPECT_FALSE(chart->hasMarkedArea());
}

}  // namespace
