// The simple graph view's data, panning, cursor, markers, zoom data and refresh batching,
// driven with presses and drags on a view 200 x 100.
#include <QCoreApplication>
#include <QSignalSpy>

#include "cvnSimpleGraphTesting.h"

namespace {

using namespace cvnGraphTesting;

TEST_F(GraphTest, MapsChartXToThePointAtItOrTheOneBelow)
{
    EXPECT_EQ(view->mapXToIndex(0), -1) << "no points";
    const struct {
        std::vector<int> xs;
        int x, index;
    } cases[] = {
        {{10, 20, 30}, 5, -1},  {{10, 20, 30}, 10, 0},  {{10, 20, 30}, 15, 0},  {{10, 20, 30}, 20, 1},
        {{10, 20, 30}, 29, 1},  {{10, 20, 30}, 30, 2},  {{10, 20, 30}, 99, 2},  {{10, 20}, 10, 0},
        {{10, 20}, 19, 0},      {{10, 20}, 20, 1},      {{0, 1, 2, 3}, 3, 3},   {{0, 1, 2, 3}, 2, 2},
        {{7}, 7, 0},            {{7}, 6, -1},           {{0, 2, 4, 6, 8, 10, 12}, 11, 5},
    };
    for (const auto& c : cases) {
        cvnPointData points;
        for (int x : c.xs)
            points.append(QPoint(x, 50));
        view->setData({points});
        EXPECT_EQ(view->mapXToIndex(c.x), c.index) << "x " << c.x << " over " << c.xs.size() << " points";
    }
}

TEST_F(GraphTest, SeriesFollowOneAnotherAndAnEmptySetIsIgnored)
{
    view->setData({Flat(0, 99, 50), Flat(120, 219, 60)});
    EXPECT_EQ(view->mapXToIndex(110), 99) << "in the gap: the last point of the first series";
    EXPECT_EQ(view->mapXToIndex(120), 100);
    view->setData({});
    EXPECT_FALSE(view->IsEmpty());
    EXPECT_EQ(view->lastVisiblePointIndex(), view->mapXToIndex(kWidth - 1));
}

TEST_F(GraphTest, APressWithinFifteenPixelsDragsTheCursorFurtherPans)
{
    const struct {
        int press;
        int cursor, firstVisible;
    } cases[] = {{115, 80, 0}, {85, 80, 0}, {116, 100, 20}, {84, 100, 20}};
    for (const auto& c : cases) {
        SetWide();
        view->setCursorPos(100);
        QSignalSpy panned(view, &cvnSimpleGraphView::Panning);
        Drag(c.press, c.press - 20);
        EXPECT_EQ(view->cursorPos(), c.cursor) << c.press;
        EXPECT_EQ(view->firstVisiblePointIndex(), c.firstVisible) << c.press;
        EXPECT_EQ(panned.count(), c.firstVisible ? 1 : 0) << c.press;
    }
}

TEST_F(GraphTest, APanStopsShortOfEitherEndAndMayLandExactlyOnOne)
{
    SetWide();
    // Right from the left end would bring the chart's left end inside.
    Drag(150, 160);
    EXPECT_EQ(view->firstVisiblePointIndex(), 0);

    QSignalSpy panned(view, &cvnSimpleGraphView::Panning);
    Press(150);
    Move(100);
    EXPECT_EQ(view->firstVisiblePointIndex(), 50);
    Move(-60);  // 210 to the left: past the right end, ignored
    EXPECT_EQ(view->firstVisiblePointIndex(), 50);
    Move(-50);  // exactly the right end
    EXPECT_EQ(view->firstVisiblePointIndex(), 200);
    EXPECT_EQ(view->lastVisiblePointIndex(), 399);
    Release(-50);
    ASSERT_EQ(panned.count(), 1);
    EXPECT_EQ(panned.at(0).at(0).toInt(), 200);

    // From there, a move left of any size is ignored; one right is taken.
    Press(100);
    Move(99);
    EXPECT_EQ(view->firstVisiblePointIndex(), 200);
    Move(130);
    EXPECT_EQ(view->firstVisiblePointIndex(), 170);
    Release(130);
}

TEST_F(GraphTest, AChartNarrowerThanTheViewDoesNotPan)
{
    view->setData({Flat(0, 149, 50)});
    QSignalSpy panned(view, &cvnSimpleGraphView::Panning);
    for (const int to : {100, 50, 190})
        Drag(150, to);
    EXPECT_EQ(view->firstVisiblePointIndex(), 0);
    EXPECT_EQ(panned.count(), 0);
}

TEST_F(GraphTest, ATapPutsTheCursorThere)
{
    SetWide();
    QSignalSpy moved(view, &cvnSimpleGraphView::cursorPosChanged);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(160, 50));
    EXPECT_EQ(view->cursorPos(), 160);
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(GraphTest, AnEndMarkerDraggedBeforeTheStartSwapsBoth)
{
    SetWide();
    view->setMarkStart(100);
    view->setMarkEnd(150);
    ASSERT_TRUE(view->hasMarkedArea());
    QSignalSpy starts(view, &cvnSimpleGraphView::markStartChanged);
    QSignalSpy ends(view, &cvnSimpleGraphView::markEndChanged);
    Drag(150, 50);
    ASSERT_EQ(starts.count(), 1);
    ASSERT_EQ(ends.count(), 1);
    EXPECT_EQ(starts.at(0).at(0).toInt(), 50);
    EXPECT_EQ(ends.at(0).at(0).toInt(), 100);
    EXPECT_EQ(view->getMarkStart(), 50);
    EXPECT_EQ(view->getMarkEnd(), 100);

    // A start marker dragged within its side: its own signal only.
    starts.clear();
    ends.clear();
    Drag(50, 70);
    EXPECT_EQ(view->getMarkStart(), 70);
    EXPECT_EQ(starts.count(), 1);
    EXPECT_EQ(ends.count(), 0);
}

TEST_F(GraphTest, MarkersMovedByCallAreClampedAndSwappedOnCommit)
{
    SetWide();
    view->moveMarkStart(500, false);
    EXPECT_EQ(view->getMarkStart(), 399);
    EXPECT_TRUE(view->hasMarkedArea());
    view->setMarkEnd(200);
    QSignalSpy starts(view, &cvnSimpleGraphView::markStartChanged);
    QSignalSpy ends(view, &cvnSimpleGraphView::markEndChanged);
    view->moveMarkEnd(-5, true);
    EXPECT_EQ(view->getMarkStart(), 0);
    EXPECT_EQ(view->getMarkEnd(), 399);
    EXPECT_EQ(starts.count(), 1);
    EXPECT_EQ(ends.count(), 1);
    view->removeMarkedArea();
    EXPECT_FALSE(view->hasMarkedArea());
    view->setMarkEnd(10);
    EXPECT_FALSE(view->hasMarkedArea()) << "no end marker without a start";
}

TEST_F(GraphTest, TheCursorKeysStopAtTheEnds)
{
    view->setData({Flat(0, 9, 50)});
    QSignalSpy moved(view, &cvnSimpleGraphView::cursorPosChanged);
    view->moveCursorLeft();
    EXPECT_EQ(view->cursorPos(), 0);
    view->moveCursorRight();
    EXPECT_EQ(view->cursorPos(), 1);
    view->setCursorPos(9);
    moved.clear();
    view->moveCursorRight();
    EXPECT_EQ(view->cursorPos(), 9);
    view->moveCursorLeft();
    EXPECT_EQ(view->cursorPos(), 8);
    EXPECT_EQ(moved.count(), 1);
    // Out of range or unchanged: nothing.
    view->setCursorPos(10);
    view->setCursorPos(8);
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(GraphTest, ZoomDataKeepTheMarkersAtTheEdgesOrTheThirds)
{
    SetWide();
    view->setMarkStart(10);
    view->setMarkEnd(20);
    view->setZoomInData({Flat(0, 799, 50)}, 100);
    EXPECT_EQ(view->firstVisiblePointIndex(), 100);
    EXPECT_EQ(view->cursorPos(), 200) << "the middle of the view";
    EXPECT_EQ(view->getMarkStart(), 100);
    EXPECT_EQ(view->getMarkEnd(), 300);

    view->setZoomOutData({Flat(0, 399, 50)}, 50);
    EXPECT_EQ(view->firstVisiblePointIndex(), 50);
    EXPECT_EQ(view->getMarkStart(), 116);
    EXPECT_EQ(view->getMarkEnd(), 182);
    EXPECT_TRUE(view->hasMarkedArea());

    // Without markers none appear.
    view->removeMarkedArea();
    view->setZoomInData({Flat(0, 799, 50)}, 0);
    EXPECT_FALSE(view->hasMarkedArea());
}

TEST_F(GraphTest, LockedChangesRepaintOnceOnUnlock)
{
    SetWide();
    QCoreApplication::processEvents();
    PaintCounter paints(view);
    view->LockDataRefresh();
    view->setData({Flat(0, 299, 40)});
    QCoreApplication::processEvents();
    view->setCursorPos(30);
    QCoreApplication::processEvents();
    view->setPanningStart(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 0);
    view->UnlockDataRefresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 1);
    // Unlocked, each change paints.
    view->setCursorPos(31);
    QCoreApplication::processEvents();
    view->setCursorPos(32);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 3);
}

TEST_F(GraphTest, ALockedCursorFollowsThePan)
{
    SetWide();
    view->lockCursorAt(cvnSimpleGraphView::eAlignMiddle);
    EXPECT_EQ(view->cursorPos(), 100);
    Press(150);
    Move(120);
    EXPECT_EQ(view->cursorPos(), 130);
    Release(120);
    // Locked, a press at the cursor pans instead of dragging it.
    Drag(100, 90);
    EXPECT_EQ(view->cursorPos(), 140);
    view->lockCursorAt(cvnSimpleGraphView::eAlignRelease);
    Drag(100, 80);
    EXPECT_EQ(view->cursorPos(), 120);
}

TEST_F(GraphTest, WithoutPointsAPressOnlySaysClicked)
{
    QSignalSpy clicked(view, &cvnSimpleGraphView::clicked);
    QSignalSpy moved(view, &cvnSimpleGraphView::cursorPosChanged);
    Drag(100, 50);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), QStringLiteral("profile"));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(view->firstVisiblePointIndex(), -1);
    EXPECT_EQ(view->lastVisiblePointIndex(), -1);
    view->setCursorPos(0);
    view->moveMarkers(-1, -1);
    view->AlignCursorPos(cvnSimpleGraphView::eAlignMiddle);
    EXPECT_FALSE(view->hasMarkedArea());
}

TEST_F(GraphTest, WaitingForAClickAPressActivates)
{
    SetWide();
    view->SetWaitingForClickMode(true);
    QSignalSpy activated(view, &cvnSimpleGraphView::activated);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(60, 50));
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(GraphTest, ADrawingAreaChangeResetsThePanAndIsAnnounced)
{
    SetWide();
    Drag(150, 100);
    ASSERT_EQ(view->firstVisiblePointIndex(), 50);
    QSignalSpy changed(view, &cvnSimpleGraphView::drawingAreaChanged);
    view->setDrawingArea(QRect(0, 0, kWidth, kHeight));
    EXPECT_EQ(changed.count(), 0);
    view->TestSlot();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(view->drawingArea(), QRect(QPoint(100, 0), QPoint(kWidth - 1, kHeight - 1)));
    EXPECT_EQ(view->firstVisiblePointIndex(), 0);
    // A smaller widget bounds the area's size.
    view->resize(150, 80);
    EXPECT_EQ(view->drawingArea(), QRect(100, 0, 100, 80));
}

}  // namespace
