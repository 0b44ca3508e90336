// What the simple graph view draws over its chart: grid and edge texts, flags, markers, the
// cursor with its value box, and the screens' drawing objects; read on pixels and on what the
// scripted provider and drawing object are asked.
#include <QPainter>
#include <QPalette>

#include "cvnSimpleGraphTesting.h"

namespace {

using namespace cvnGraphTesting;
using cvnWidgetTesting::Solid;

const QColor kBackground(80, 80, 80);
const QColor kBoxBase(0, 255, 255);
const QColor kStartFlag(255, 0, 0);
const QColor kEndFlag(0, 0, 255);

class OverlayTest : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        view->setBackground(QBrush(kBackground));
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, kBoxBase);
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::BrightText, Qt::white);
        view->setPalette(palette);
    }

    // Pixels that are neither the background nor the grid in the box.
    static int Drawn(const QImage& shown, QRect box)
    {
        int n = 0;
        box &= shown.rect();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += !Near(shown.pixelColor(x, y), kBackground, 12);
        return n;
    }

    RecordingProvider provider;
};

class RecordingObject : public IUserDrawingObject {
public:
    std::vector<std::pair<int, ISimpleGraphData*>> attached;
    std::vector<std::pair<int, QRect>> drawn;
    QPoint firstPoint;
    bool lastVisible = true, firstVisible = false;

    void Attach(int id, ISimpleGraphData* graph) override { attached.emplace_back(id, graph); }
    void Draw(QPainter* painter, int id, const QRect& rect, ISimpleGraphData* graph) override
    {
        drawn.emplace_back(id, rect);
        graph->IndexToControlCoord(0, firstPoint);
        firstVisible = graph->IsPointVisible(0);
        lastVisible = graph->IsPointVisible(199);
        painter->fillRect(rect, QColor(255, 0, 255));
    }
};

TEST_F(OverlayTest, NoGridAndNoProviderBuildNoTextLayer)
{
    view->setDrawGrids(false);
    SetWide();
    Shown();
    EXPECT_EQ(view->layerBuilds, 0);
    view->setDrawGrids(true);
    QImage shown = Shown();
    EXPECT_EQ(view->layerBuilds, 1) << "still marked dirty";
    // Dashed lines of the background made lighter at y 0, 40, 80.
    EXPECT_GT(CountNear(shown, QRect(0, 40, kWidth, 1), kBackground.lighter(150), 8), 50);
    EXPECT_EQ(CountNear(shown, QRect(0, 41, kWidth, 1), kBackground.lighter(150), 8), 0);
    shown = Shown();
    EXPECT_EQ(view->layerBuilds, 1) << "kept while nothing marks it dirty";
}

TEST_F(OverlayTest, WithoutPointsTheProviderIsAskedForMinusOneAndZero)
{
    view->SetDispValuesProvider(provider);
    Shown();
    EXPECT_EQ(provider.starts, (std::vector<int>{-1}));
    EXPECT_EQ(provider.ends, (std::vector<int>{0}));
    EXPECT_EQ(provider.ranges, (std::vector<std::pair<int, int>>{{-1, 0}}));
    EXPECT_TRUE(provider.cursors.empty()) << "no value box without points";
}

TEST_F(OverlayTest, TextsAndFlagsStayDuringAPanAndChangeOnRelease)
{
    view->SetDispValuesProvider(provider);
    view->setStartFlag(Solid(QSize(8, 8), kStartFlag));
    view->setEndFlag(Solid(QSize(8, 8), kEndFlag));
    view->ShowCursor(false);  // its value box would cover the start flag
    SetWide();
    QImage shown = Shown();
    EXPECT_EQ(provider.starts.back(), 0);
    EXPECT_EQ(provider.ends.back(), 199);
    // The start flag stands on the first point (0, 50).
    EXPECT_TRUE(Near(shown.pixelColor(4, 45), kStartFlag));

    const size_t asked = provider.starts.size();
    Press(150);
    Move(100);
    shown = Shown();
    EXPECT_EQ(provider.starts.size(), asked) << "no texts while the finger moves";
    EXPECT_TRUE(Near(shown.pixelColor(4, 45), kStartFlag)) << "the flag waits for the release";
    Release(100);
    shown = Shown();
    EXPECT_EQ(provider.starts.back(), 50);
    EXPECT_EQ(provider.ends.back(), 249);
    EXPECT_EQ(provider.ranges.back(), std::make_pair(50, 249));
    EXPECT_FALSE(Near(shown.pixelColor(4, 45), kStartFlag));

    // Released exactly at the right end: the end flag on the last point, view x 199.
    Drag(150, 0);
    shown = Shown();
    EXPECT_TRUE(Near(shown.pixelColor(199, 45), kEndFlag));

    // A chart exactly as wide as the view shows both.
    view->setData({Flat(0, kWidth - 1, 50)});
    shown = Shown();
    EXPECT_TRUE(Near(shown.pixelColor(4, 45), kStartFlag));
    EXPECT_TRUE(Near(shown.pixelColor(199, 45), kEndFlag));
}

TEST_F(OverlayTest, MarkedAreaMovesTheEdgeTextsToTheMarkers)
{
    view->SetDispValuesProvider(provider);
    SetWide();
    view->setMarkStart(30);
    view->setMarkEnd(60);
    const QImage shown = Shown();
    EXPECT_EQ(provider.starts.back(), 30);
    EXPECT_EQ(provider.ends.back(), 60);
    EXPECT_EQ(provider.ranges.back(), std::make_pair(30, 60));
    // The stretch between the markers is filled in the marker colour, the rest is not.
    EXPECT_TRUE(Near(shown.pixelColor(45, 70), view->markerFillColor()));
    EXPECT_FALSE(Near(shown.pixelColor(120, 70), view->markerFillColor()));
    view->HideMarkers();
    EXPECT_FALSE(Near(Shown().pixelColor(45, 70), view->markerFillColor()));
}

TEST_F(OverlayTest, TheValueBoxIsDrawnWithoutCursorLineOrCircle)
{
    view->SetDispValuesProvider(provider);
    SetWide();
    view->setCursorPos(100);
    const QRect column(97, 2, 7, 14);
    const struct {
        cvnSimpleGraphView::QDrawCursorFlags flags;
        bool line;
    } cases[] = {{{cvnSimpleGraphView::edcDrawCircle, cvnSimpleGraphView::edcDrawLine}, true},
                 {cvnSimpleGraphView::edcDrawLine, true},
                 {cvnSimpleGraphView::edcDrawCircle, false},
                 {{}, false}};
    for (const auto& c : cases) {
        view->setDrawCursorFlags(c.flags);
        const QImage shown = Shown();
        EXPECT_EQ(Drawn(shown, column) > 0, c.line) << c.flags.toInt();
        EXPECT_GT(CountNear(shown, QRect(0, 0, 97, 50), kBoxBase), 30) << c.flags.toInt();
    }
    ASSERT_FALSE(provider.cursors.empty());
    EXPECT_EQ(provider.cursors.back(), std::make_pair(100, 50));
}

TEST_F(OverlayTest, ALockedCursorWithNoPointAtItsXDrawsNoLine)
{
    view->SetDispValuesProvider(provider);
    view->setData({Flat(0, 390, 50, 10)});
    view->setCursorPos(5);
    const QRect column(47, 2, 7, 14);
    EXPECT_GT(Drawn(Shown(), column), 0);
    view->lockCursorAt(cvnSimpleGraphView::eAlignRight);  // view x 199: no point
    const QImage shown = Shown();
    EXPECT_EQ(Drawn(shown, column), 0);
    EXPECT_EQ(Drawn(shown, QRect(194, 2, 6, 14)), 0);
    EXPECT_GT(CountNear(shown, QRect(54, 0, 146, 100), kBoxBase), 30) << "the box stays at the cursor";
}

TEST_F(OverlayTest, TheValueBoxKeepsClearOfTheLeftAndTopEdges)
{
    view->SetDispValuesProvider(provider);
    const struct {
        int y, cursor;
        bool right, below;
    } cases[] = {{50, 100, false, false}, {50, 3, true, false}, {5, 100, false, true}, {5, 3, true, true}};
    for (const auto& c : cases) {
        SetWide(c.y);
        view->setCursorPos(c.cursor);
        const QImage shown = Shown();
        const int left = CountNear(shown, QRect(0, 0, c.cursor - 3, kHeight), kBoxBase);
        const int right = CountNear(shown, QRect(c.cursor + 4, 0, kWidth, kHeight), kBoxBase);
        const int above = CountNear(shown, QRect(0, 0, kWidth, c.y), kBoxBase);
        const int below = CountNear(shown, QRect(0, c.y + 1, kWidth, kHeight), kBoxBase);
        EXPECT_EQ(right > 30, c.right) << c.y << " " << c.cursor;
        EXPECT_EQ(left > 30, !c.right) << c.y << " " << c.cursor;
        EXPECT_EQ(below > 30, c.below) << c.y << " " << c.cursor;
        EXPECT_EQ(above > 30, !c.below) << c.y << " " << c.cursor;
    }
}

TEST_F(OverlayTest, TheValueBoxHoldsItsTexts)
{
    view->SetDispValuesProvider(provider);
    SetWide();
    view->setCursorPos(150);
    const QImage shown = Shown();
    // The box's rows and columns; its texts are black, inside it only.
    int top = kHeight, bottom = -1, leftEdge = kWidth, rightEdge = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < 146; ++x)
            if (Near(shown.pixelColor(x, y), kBoxBase)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                leftEdge = std::min(leftEdge, x);
                rightEdge = std::max(rightEdge, x);
            }
    ASSERT_LT(top, bottom);
    EXPECT_GT(CountNear(shown, QRect(leftEdge, top, rightEdge - leftEdge + 1, bottom - top + 1), Qt::black, 60), 20);
    EXPECT_EQ(CountNear(shown, QRect(leftEdge, 0, rightEdge - leftEdge + 1, top), Qt::black, 60), 0)
        << "no text above the box";
    cvnWidgetTesting::SaveScreenshot(*view, QStringLiteral("graph_value_box"));
}

TEST_F(OverlayTest, ACustomCursorLineSurvivesADrawingAreaChange)
{
    SetWide();
    view->setCursorPos(100);
    Shown();
    EXPECT_EQ(view->cursorLinePixmap().height(), kHeight);
    view->setDrawingArea(QRect(0, 0, kWidth, 80));
    EXPECT_TRUE(view->cursorLinePixmap().isNull());
    Shown();
    EXPECT_EQ(view->cursorLinePixmap().height(), 80) << "rebuilt at the new height";

    view->setCursorLinePixmap(Solid(QSize(6, 100), QColor(255, 0, 255)));
    view->setDrawingArea(QRect(0, 0, kWidth, 90));
    EXPECT_EQ(view->cursorLinePixmap().size(), QSize(6, 100));
    view->setCursorPos(100);
    EXPECT_TRUE(Near(Shown().pixelColor(100, 10), QColor(255, 0, 255)));
}

TEST_F(OverlayTest, ANewCursorColourLeavesTheBuiltCircle)
{
    SetWide();
    view->setCursorPos(100);
    Shown();
    const QImage circle = view->cursorCirclePixmap().toImage();
    ASSERT_FALSE(circle.isNull());
    view->setCursorColor(QColor(255, 0, 0));
    view->setLineColor(QColor(0, 0, 255));
    view->setDrawingArea(QRect(0, 0, kWidth, 90));
    view->setCursorPos(100);
    const QImage shown = Shown();
    EXPECT_EQ(view->cursorCirclePixmap().toImage(), circle);
    // The line was dropped with the area and takes the new colour.
    EXPECT_GT(CountNear(shown, QRect(96, 2, 9, 20), QColor(255, 0, 0), 60), 0);
}

TEST_F(OverlayTest, DrawingObjectsAreAttachedOnceAndDrawnInControlCoordinates)
{
    RecordingObject object;
    view->AddStaticUserDrawingObject(nullptr, QRect(), cvnSimpleGraphView::eUserDOAbove, 1);
    view->AddStaticUserDrawingObject(&object, QRect(10, 10, 20, 20), cvnSimpleGraphView::eUserDOAbove, 7);
    ASSERT_EQ(object.attached.size(), 1u);
    EXPECT_EQ(object.attached[0].first, 7);
    EXPECT_EQ(object.attached[0].second, static_cast<ISimpleGraphData*>(view));
    EXPECT_EQ(object.attached[0].second->GetControl(), view);
    view->setDrawingArea(QRect(20, 0, 180, kHeight));
    view->setData({Flat(0, 399, 50)});
    const QImage shown = Shown();
    Shown();
    ASSERT_GE(object.drawn.size(), 2u);
    EXPECT_EQ(object.drawn.back(), std::make_pair(7, QRect(30, 10, 20, 20)));
    EXPECT_TRUE(Near(shown.pixelColor(35, 15), QColor(255, 0, 255)));
    EXPECT_EQ(object.firstPoint, QPoint(20, 50));
    EXPECT_TRUE(object.firstVisible);
    EXPECT_FALSE(object.lastVisible) << "x 199 lies past the 180-pixel area";
    QPoint out;
    EXPECT_FALSE(view->IndexToDrawAreaCoord(400, out));
    EXPECT_FALSE(view->IndexToControlCoord(-1, out));
}

TEST_F(OverlayTest, TwoSeriesWithAGapBothMarkersAndTheCursorBox)
{
    view->SetDispValuesProvider(provider);
    view->setBackground(QBrush(QColor(230, 230, 230)));
    view->setStartFlag(Solid(QSize(8, 8), kStartFlag));
    cvnPointData rising, falling;
    for (int x = 0; x < 90; ++x)
        rising.append(QPoint(x, 80 - x / 2));
    for (int x = 120; x < 200; ++x)
        falling.append(QPoint(x, 30 + (x - 120) / 3));
    view->setData({rising, falling});
    view->setMarkStart(40);
    view->setMarkEnd(130);
    view->setCursorPos(150);
    const QImage shown = Shown();
    // The gap strip between x 89 and 120, over the background.
    EXPECT_FALSE(Near(shown.pixelColor(105, 20), QColor(230, 230, 230), 8));
    EXPECT_TRUE(Near(shown.pixelColor(105, 20), QColor(118, 116, 108).lighter(100), 80));
    // The marked stretch reaches into the second series and stops at the end marker.
    EXPECT_TRUE(Near(shown.pixelColor(125, 90), view->markerFillColor(), 40));
    EXPECT_FALSE(Near(shown.pixelColor(190, 90), view->markerFillColor(), 40));
    cvnWidgetTesting::SaveScreenshot(*view, QStringLiteral("graph_two_series"));
}

}  // namespace
