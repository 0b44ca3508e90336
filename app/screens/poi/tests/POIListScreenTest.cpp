#include "PoiListScreenFixture.h"

#include "CvnStatusIndicator.h"
#include "CvnVirtualList.h"
#include "POIListItem.h"
#include "cvnManualKineticTimebase.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>

namespace poiscreentest {
namespace {

using Ending = ListQueryDouble::Ending;

class POIListScreenTest : public PoiListScreenTest {
protected:
    void TearDown() override
    {
        PoiListScreenTest::TearDown();
        // The lists' tickers go with the screens, before their timebase.
        kinetic_.reset();
    }
    static CvnVirtualList* List(POIListScreen* screen)
    {
        return cvnLayoutHostTesting::Find<CvnVirtualList>(screen, "listPOI");
    }
    static POIListItem* Row(POIListScreen* screen) { return screen->m_pItemCtrl; }
    static QRect RowRect(POIListScreen* screen, int row)
    {
        CvnVirtualList* list = List(screen);
        return list->visualRect(list->model()->index(row, 0));
    }
    // Paints the rows in view, as the screen shows them now.
    static void Paint(POIListScreen* screen) { List(screen)->viewport()->grab(); }
    // Releases a key where the screen takes it.
    static void Release(QWidget* screen, int key, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(screen, &event);
    }

    std::unique_ptr<cvnWidgetTesting::ManualKineticTimebase> kinetic_;
};

TEST_F(POIListScreenTest, TheSandClockRunsWhileTheWorkerSearchesThenTheRowsShow)
{
    ListQueryDouble* query = NewQuery(3);
    query->BlockNextRun();
    POIListScreen* screen = Open();

    QTRY_COMPARE(flow_->Calls("QuerySearchThreadStarted"), 1);
    Settle();
    EXPECT_TRUE(screen->IsBusy());
    EXPECT_TRUE(Shown(screen, "ProgressAnimation"));
    EXPECT_FALSE(Shown(screen, "backingNoObjects"));
    EXPECT_EQ(Text(screen, "txtTitle"), QStringLiteral("Restaurants"));
    EXPECT_EQ(Text(screen, "txtSubtitle"), QStringLiteral("Distance search"));
    EXPECT_EQ(Text(screen, "txtNumOfPOI"), QStringLiteral("0"));
    SaveScreen(*screen, QStringLiteral("POIListScreen_searching"));

    query->OpenGate();
    QTRY_COMPARE(flow_->Calls("QuerySearchThreadStopped"), 1);
    QTRY_VERIFY(!screen->IsBusy());
    Settle();
    EXPECT_FALSE(Shown(screen, "ProgressAnimation"));
    EXPECT_EQ(Text(screen, "txtNumOfPOI"), QStringLiteral("3"));
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/1"));
    EXPECT_EQ(BoxesAsked(), 0);

    Paint(screen);
    EXPECT_GE(full_->rows, 3);
    EXPECT_EQ(light_->rows, 0);
    // The template holds the last row painted.
    EXPECT_EQ(Text(Row(screen), "textName"), QStringLiteral("Place 2"));
    EXPECT_EQ(Text(Row(screen), "textDistance"), QStringLiteral("1.2 km"));
    EXPECT_EQ(Text(Row(screen), "txtElevation"), QStringLiteral("350 m"));
    SaveScreen(*screen, QStringLiteral("POIListScreen_results"));

    // A new filter changes the subtitle at once.
    query->subtitle = QStringLiteral("Distance search | filter: \"Pi\"");
    query->SetFilterText(QStringLiteral("Pi"));
    Settle();
    EXPECT_EQ(Text(screen, "txtSubtitle"), QStringLiteral("Distance search | filter: \"Pi\""));
}

TEST_F(POIListScreenTest, OnlyARunDoneEmptyOnAnOpenScreenShowsNoRecordsFoundWhoseClosingGoesBack)
{
    struct Case {
        const char* name;
        Ending ending;
        int earlier;  // results the list held before the run
        int found;
        bool box;
        const char* count;
    };
    const Case cases[] = {
        {"done empty", Ending::Done, 0, 0, true, "0"},
        {"done with results", Ending::Done, 0, 2, false, "2"},
        {"aborted", Ending::Aborted, 2, 0, false, "2"},
        {"failed", Ending::Failed, 2, 0, false, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ListQueryDouble* query = NewQuery(c.found);
        query->ending = c.ending;
        query->Publish(Results(c.earlier));
        query->BlockNextRun();
        POIListScreen* screen = Open();
        query->OpenGate();
        QTRY_COMPARE(flow_->Calls("QuerySearchThreadStopped"), 1);
        Settle();
        EXPECT_EQ(BoxesAsked(), c.box ? 1 : 0);
        EXPECT_FALSE(screen->IsBusy());
        EXPECT_EQ(Text(screen, "txtNumOfPOI"), QLatin1String(c.count));
        EXPECT_EQ(flow_->Calls("OnBackClicked"), 0);
        if (!c.box)
            continue;
        const BoxFlowDouble::Request request = Boxes()->pending.value(0);
        EXPECT_EQ(request.text, QStringLiteral("No Records Found"));
        EXPECT_TRUE(request.title.isEmpty());
        EXPECT_EQ(request.buttons, 16);
        SaveScreen(*screen, QStringLiteral("POIListScreen_empty"));
        ASSERT_TRUE(Boxes()->Answer(16));
        Settle();
        EXPECT_EQ(flow_->Calls("OnBackClicked"), 1);
    }
}

TEST_F(POIListScreenTest, ARunDoneAfterTheScreenClosedShowsNoBox)
{
    ListQueryDouble* query = NewQuery(0);
    query->BlockNextRun();
    QPointer<POIListScreen> screen = Open();
    // The user leaves while the worker searches; the screen goes once the events run.
    screen->close();
    query->OpenGate();
    worker_.WaitUntilIdle();
    // The run's notices reach the closed screen before it is deleted.
    QCoreApplication::sendPostedEvents(screen, QEvent::MetaCall);
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->IsBusy());
    EXPECT_EQ(BoxesAsked(), 0);
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(BoxesAsked(), 0);
    EXPECT_EQ(flow_->Calls("OnBackClicked"), 0);
}

TEST_F(POIListScreenTest, ViewOnMapNamesTheRowsInViewAndNothingForAnEmptyList)
{
    struct Case {
        const char* name;
        int results;
        bool scrollToEnd;
    };
    for (const Case& c : {Case{"empty", 0, false}, Case{"three rows", 3, false}, Case{"long, scrolled", 12, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        NewQuery(c.results);
        POIListScreen* screen = Open();
        QTRY_VERIFY(!screen->IsBusy());
        Settle();
        if (c.scrollToEnd) {
            QScrollBar* bar = List(screen)->verticalScrollBar();
            bar->setValue(bar->maximum());
            Settle();
        }
        screen->OnViewOnMapPressed();
        const int calls = flow_->Calls("OnMultiPointViewOnMapPressed");
        if (c.results == 0) {
            EXPECT_EQ(calls, 0);
            continue;
        }
        ASSERT_EQ(calls, 1);
        int first = -1;
        int count = -1;
        ASSERT_EQ(std::sscanf(flow_->log.back().c_str(), "OnMultiPointViewOnMapPressed %d %d", &first, &count), 2);
        if (c.scrollToEnd) {
            // The last rows are in view, and the page counter says so.
            EXPECT_GT(first, 0);
            EXPECT_LT(count, c.results);
            EXPECT_EQ(first + count, c.results);
            const QStringList page = Text(screen, "txtCurPage").split(QLatin1Char('/'));
            ASSERT_EQ(page.size(), 2);
            EXPECT_EQ(page[0], page[1]);
            EXPECT_GT(page[1].toInt(), 1);
        } else {
            EXPECT_EQ(first, 0);
            EXPECT_EQ(count, c.results);
        }
    }
}

TEST_F(POIListScreenTest, ATapOnARowSelectsItAndItsGoButtonGoesToItsResult)
{
    NewQuery(4);
    POIListScreen* screen = Open();
    QTRY_VERIFY(!screen->IsBusy());
    Settle();
    Paint(screen);
    EXPECT_TRUE(Shown(Row(screen), "btnGo"));
    QWidget* viewport = List(screen)->viewport();
    flow_->Clear();

    Tap(viewport, RowRect(screen, 1).topLeft() + QPoint(80, 15));
    EXPECT_EQ(flow_->log, (std::vector<std::string>{"OnItemSelected 1"}));

    const QRect go = cvnLayoutHostTesting::Find<QWidget>(Row(screen), "btnGo")->geometry();
    flow_->Clear();
    Tap(viewport, RowRect(screen, 2).topLeft() + go.center());
    EXPECT_EQ(flow_->log, (std::vector<std::string>{"OnGotoObject Place 2"}));

    // Left and Right are the keypad's: here they go nowhere.
    flow_->Clear();
    Release(screen, Qt::Key_Right);
    Release(screen, Qt::Key_Left);
    EXPECT_EQ(flow_->Calls("OnGotoObject") + flow_->Calls("OnPreviewObject"), 0);
}

TEST_F(POIListScreenTest, WithKeypadNavigationRowsHaveNoGoButtonAndLeftPreviewsRightGoes)
{
    UseKeypad(true);
    struct Case {
        const char* name;
        int key;
        bool autoRepeat;
        const char* call;
    };
    const Case cases[] = {
        {"left previews", Qt::Key_Left, false, "OnPreviewObject Place 2"},
        {"right goes", Qt::Key_Right, false, "OnGotoObject Place 2"},
        {"a held left repeats nothing", Qt::Key_Left, true, nullptr},
        {"a held right repeats nothing", Qt::Key_Right, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseKeypad(true);
        // The user comes back to a query that holds its results and the row he left from.
        ListQueryDouble* query = NewQuery(5);
        query->Publish(Results(5));
        query->currentIndex = 2;
        POIListScreen* screen = Open();
        QTRY_VERIFY(!screen->IsBusy());
        Settle();
        Paint(screen);
        EXPECT_FALSE(Shown(Row(screen), "btnGo"));
        ASSERT_EQ(List(screen)->currentIndex().row(), 2);
        flow_->Clear();
        Release(screen, c.key, c.autoRepeat);
        Settle();
        const int acted = flow_->Calls("OnGotoObject") + flow_->Calls("OnPreviewObject");
        if (c.call == nullptr) {
            EXPECT_EQ(acted, 0);
            continue;
        }
        EXPECT_EQ(acted, 1);
        EXPECT_EQ(flow_->log, (std::vector<std::string>{c.call}));
    }
}

TEST_F(POIListScreenTest, WhileTheListIsDraggedRowsUseTheLightFormatterAndAfterwardsTheFullOne)
{
    // Made before the list, whose scrolling runs on it.
    kinetic_ = std::make_unique<cvnWidgetTesting::ManualKineticTimebase>();
    NewQuery(20);
    POIListScreen* screen = Open();
    QTRY_VERIFY(!screen->IsBusy());
    Settle();
    Paint(screen);
    EXPECT_EQ(screen->FormatterInUse(), full_.data());
    EXPECT_EQ(Text(Row(screen), "textDistance"), QStringLiteral("1.2 km"));

    // A finger drags the list up and holds it.
    QWidget* viewport = List(screen)->viewport();
    Mouse(viewport, QEvent::MouseButtonPress, QPoint(100, 200));
    for (int y = 190; y >= 130; y -= 10) {
        kinetic_->Advance(30);
        QMouseEvent move(QEvent::MouseMove, QPointF(100, y), viewport->mapToGlobal(QPointF(100, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    ASSERT_EQ(screen->FormatterInUse(), light_.data());
    const int fullRows = full_->rows;
    Paint(screen);
    EXPECT_GT(light_->rows, 0);
    EXPECT_EQ(full_->rows, fullRows) << "no position texts while the list moves";
    EXPECT_TRUE(Text(Row(screen), "textDistance").isEmpty());
    SaveScreen(*screen, QStringLiteral("POIListScreen_dragged"));

    // Let go: the full formatter paints again.
    Mouse(viewport, QEvent::MouseButtonRelease, QPoint(100, 130));
    kinetic_->TickUntilIdle();
    Settle();
    EXPECT_EQ(screen->FormatterInUse(), full_.data());
    Paint(screen);
    EXPECT_GT(full_->rows, fullRows);
    EXPECT_EQ(Text(Row(screen), "textDistance"), QStringLiteral("1.2 km"));
}

TEST_F(POIListScreenTest, ARowShowsItsDirectionAsTheRecordSays)
{
    struct Case {
        const char* name;
        bool keypad;
        bool hideDirection;
        bool useArrow;
        bool text;
        bool arrow;
        bool go;
    };
    const Case cases[] = {
        {"arrow", false, false, true, false, true, true},
        {"direction text", false, false, false, true, false, true},
        {"hidden direction", false, true, true, false, false, false},
        {"arrow under keypad navigation", true, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseKeypad(c.keypad);
        POIListItem row;
        row.setGeometry(0, 0, 226, 53);
        POIListItemData data;
        data.name = QStringLiteral("Harbour cafe");
        data.distance = QStringLiteral("300 m");
        data.elevation = QStringLiteral("12 m");
        data.directionText = QStringLiteral("NE");
        data.directionState = 2;
        data.useIndicator = c.useArrow;
        data.hideDirection = c.hideDirection;
        row.Fill(data, true);
        EXPECT_EQ(row.objectName(), QStringLiteral("POIListItem"));
        EXPECT_EQ(Text(&row, "textName"), QStringLiteral("Harbour cafe"));
        EXPECT_EQ(Text(&row, "textDistance"), QStringLiteral("300 m"));
        EXPECT_EQ(Text(&row, "txtElevation"), QStringLiteral("12 m"));
        EXPECT_EQ(Shown(&row, "textDirection"), c.text);
        EXPECT_EQ(Shown(&row, "statDirection"), c.arrow);
        EXPECT_EQ(Shown(&row, "btnGo"), c.go);
        if (c.text) {
            EXPECT_EQ(Text(&row, "textDirection"), QStringLiteral("NE"));
        }
        if (c.arrow) {
            EXPECT_EQ(cvnLayoutHostTesting::Find<CvnStatusIndicator>(&row, "statDirection")->getStatus(), 2);
        }

        // Without full only the direction changes.
        POIListItemData next;
        next.name = QStringLiteral("Other");
        next.directionText = QStringLiteral("S");
        row.Fill(next, false);
        EXPECT_EQ(Text(&row, "textName"), QStringLiteral("Harbour cafe"));
        EXPECT_EQ(Text(&row, "textDirection"), QStringLiteral("S"));
        EXPECT_TRUE(Shown(&row, "textDirection"));
        EXPECT_FALSE(Shown(&row, "statDirection"));
    }
}

}  // namespace
}  // namespace poiscreentest
