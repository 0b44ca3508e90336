// The nearest-objects list over a scripted provider and a least row widget over the
// point-of-interest row layout: rows in the provider's order with the direction as indicator,
// the row chosen for details or Go selected once before the flow hears of it, the menu's Go,
// the row count after a refresh, a list that shrinks under the open screen, no provider;
// screenshot.
#include "CvnStatusIndicator.h"
#include "MapListFixture.h"
#include "MapListDoubles.h"
#include "NearestObjectsListScreen.h"
#include "OpenPopups.h"
#include "TescaContextMenu.h"

#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>

#include <memory>
#include <vector>

namespace mapscreentest {
namespace {

using cvnLayoutHostTesting::Find;

class NearestObjectsListScreenTest : public MapListTest {
protected:
    void SetUp() override
    {
        MapListTest::SetUp();
        NearestObjectsListScreen::SetRowMaker([]() -> IPOIListItemRow* { return new TestPoiRow; });
        nearest_.Pick(8);
        flow_->nearest = &nearest_;
    }
    void TearDown() override
    {
        MapListTest::TearDown();
        NearestObjectsListScreen::SetRowMaker(nullptr);
    }

    NearestObjectsListScreen* Open()
    {
        auto* screen = new NearestObjectsListScreen(flow_, flow_);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        Settle();
        details_ = std::make_unique<QSignalSpy>(screen, &NearestObjectsListScreen::NearestObjectSelected);
        go_ = std::make_unique<QSignalSpy>(screen, &NearestObjectsListScreen::GoToObject);
        return screen;
    }
    static CvnVirtualList* List(NearestObjectsListScreen* screen) { return Find<CvnVirtualList>(screen, "listObjects"); }
    static TestPoiRow* Row(NearestObjectsListScreen* screen) { return dynamic_cast<TestPoiRow*>(screen->Row()); }

    // Paints the list as it shows now; the records the row widget got for it.
    static std::vector<POIListItemData> Painted(NearestObjectsListScreen* screen)
    {
        TestPoiRow* row = Row(screen);
        row->filled.clear();
        List(screen)->viewport()->grab();
        return row->filled;
    }
    static QRect RowRect(NearestObjectsListScreen* screen, int row)
    {
        CvnVirtualList* list = List(screen);
        return list->visualRect(list->model()->index(row, 0));
    }
    // Where a person taps a row: on the name, or on the Go button.
    static QPoint NameOf(NearestObjectsListScreen* screen, int row) { return RowRect(screen, row).topLeft() + QPoint(80, 15); }
    static QPoint GoOf(NearestObjectsListScreen* screen, int row) { return RowRect(screen, row).topLeft() + QPoint(200, 25); }
    void TapAt(NearestObjectsListScreen* screen, QPoint at)
    {
        Tap(List(screen)->viewport(), at);
        Settle();
    }
    // The menu button, then the menu's only entry.
    void MenuGo(NearestObjectsListScreen* screen)
    {
        Click(screen, "btnMenu");
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        ASSERT_NE(menu, nullptr);
        CvnList* entries = menu->List();
        ASSERT_EQ(entries->count(), 1);
        Tap(entries->viewport(), entries->visualItemRect(entries->item(0)).center());
        Settle();
    }

    ScriptedNearest nearest_;
    std::unique_ptr<QSignalSpy> details_;
    std::unique_ptr<QSignalSpy> go_;
};

TEST_F(NearestObjectsListScreenTest, RowsShowTheObjectsInOrderWithTheSectorAsIndicatorState)
{
    NearestObjectsListScreen* screen = Open();
    ASSERT_NE(screen->Model(), nullptr);
    ASSERT_NE(Row(screen), nullptr);
    EXPECT_EQ(screen->Model()->rowCount(), 8);
    EXPECT_EQ(Text(screen, "txtNumOfObjects"), QStringLiteral("8"));
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/2"));
    for (int filter : nearest_.filters)
        ASSERT_EQ(filter, 15) << "every category";

    // The first page, then the rest.
    std::vector<POIListItemData> rows = Painted(screen);
    SaveScreen(*screen, QStringLiteral("NearestObjectsListScreen_rows"));
    List(screen)->scrollToBottom();
    for (const POIListItemData& data : Painted(screen))
        rows.push_back(data);
    std::vector<int> seen(8, 0);
    for (const POIListItemData& data : rows) {
        const int n = data.name.mid(7).toInt();
        ASSERT_TRUE(n >= 0 && n < 8) << data.name.toStdString();
        ++seen[n];
        EXPECT_EQ(data.directionState, n + 1) << n;
        EXPECT_TRUE(data.useIndicator) << n;
        EXPECT_TRUE(data.directionText.isEmpty()) << n;
        EXPECT_FALSE(data.hideDirection) << n;
        EXPECT_TRUE(data.elevation.isEmpty()) << n;
        EXPECT_EQ(data.distance, nearest_.At(n).GetDistanceText()) << n;
        EXPECT_EQ(data.icon.size(), QSize(38, 38)) << n;
    }
    for (int n = 0; n < 8; ++n)
        EXPECT_GT(seen[n], 0) << "row " << n << " painted";

    // The model and the row widget live with the layout.
    screen->UnloadLayout();
    EXPECT_EQ(screen->Model(), nullptr);
    EXPECT_EQ(screen->Row(), nullptr);
    screen->LoadLayout();
    ASSERT_NE(screen->Model(), nullptr);
    EXPECT_EQ(screen->Model()->rowCount(), 8);
}

TEST_F(NearestObjectsListScreenTest, EachWayOfChoosingSelectsTheRightObjectOnceThenTellsTheFlow)
{
    struct Case {
        const char* name;
        int row;
        int way;  // 0 the name, 1 the Go button, 2 the menu's Go on the current row
        bool details;
    };
    const Case cases[] = {
        {"name of row 2", 2, 0, true},
        {"Go of row 1", 1, 1, false},
        {"menu Go on row 3", 3, 2, false},
        {"name of the last row", 7, 0, true},
    };
    for (const Case& c : cases) {
        QPointer<NearestObjectsListScreen> screen = Open();
        flow_->calls.clear();
        if (c.row >= 4)
            List(screen)->scrollToBottom();
        Painted(screen);
        if (c.way == 0)
            TapAt(screen, NameOf(screen, c.row));
        else if (c.way == 1)
            TapAt(screen, GoOf(screen, c.row));
        else {
            List(screen)->setCurrentIndex(screen->Model()->index(c.row, 0));
            MenuGo(screen);
        }
        EXPECT_EQ(nearest_.At(c.row).selected, 1) << c.name;
        EXPECT_EQ(nearest_.Selections(), 1) << c.name << ": no other object";
        EXPECT_EQ(details_->size(), c.details ? 1 : 0) << c.name;
        EXPECT_EQ(go_->size(), c.details ? 0 : 1) << c.name;
        EXPECT_EQ(flow_->Calls("OnListItemDetailsClicked"), c.details ? 1 : 0) << c.name;
        EXPECT_EQ(flow_->Calls("OnPopUpGoClicked"), c.details ? 0 : 1) << c.name;
        delete screen.data();
        Settle();
        nearest_.Pick(8);
    }
}

TEST_F(NearestObjectsListScreenTest, MenuGoWithoutACurrentRowAndBackDoNothingButGoBack)
{
    NearestObjectsListScreen* screen = Open();
    // As after a refresh: the list has rows, none of them current.
    List(screen)->setCurrentIndex(QModelIndex());
    ASSERT_EQ(List(screen)->currentIndex().row(), -1);
    MenuGo(screen);
    EXPECT_EQ(nearest_.Selections(), 0);
    EXPECT_EQ(go_->size(), 0);
    EXPECT_EQ(flow_->Calls("OnPopUpGoClicked"), 0);
    Click(screen, "btnBack");
    EXPECT_EQ(flow_->Calls("OnPanMap"), 1);
}

TEST_F(NearestObjectsListScreenTest, AfterRefreshTheRowsAreTheNewPicksObjects)
{
    NearestObjectsListScreen* screen = Open();
    for (int count : {3, 0, 12}) {
        nearest_.nextCount = count;
        EXPECT_EQ(screen->Refresh(), count);
        EXPECT_EQ(screen->Model()->rowCount(), count);
        Settle();
        const std::vector<POIListItemData> painted = Painted(screen);
        EXPECT_EQ(int(painted.size()), std::min(count, 5)) << count << " objects: the rows that show";
        EXPECT_EQ(Text(screen, "txtNumOfObjects"), QString::number(count));
    }
    EXPECT_EQ(nearest_.refreshes, 3);
}

TEST_F(NearestObjectsListScreenTest, ARowThatVanishedUnderTheOpenListDoesNothing)
{
    // The provider's list shrinks to two objects (the old ones gone) without the screen hearing
    // of it: the list still shows the old rows, a finger is on one, the current row is past the
    // end.
    struct Case {
        const char* name;
        int way;  // 0 paint, 1 the name, 2 the Go button, 3 the menu's Go
        int row;
    };
    const Case cases[] = {
        {"paint", 0, 3},
        {"name pressed before, released after", 1, 4},
        {"Go pressed before, released after", 2, 3},
        {"menu Go on the current row", 3, 6},
    };
    for (const Case& c : cases) {
        nearest_.Pick(8);
        QPointer<NearestObjectsListScreen> screen = Open();
        Painted(screen);
        QWidget* viewport = List(screen)->viewport();
        const QPoint at = c.way == 1 ? NameOf(screen, c.row) : GoOf(screen, c.row);
        if (c.way == 1 || c.way == 2)
            Mouse(viewport, QEvent::MouseButtonPress, at);
        else
            List(screen)->setCurrentIndex(screen->Model()->index(c.row, 0));
        nearest_.Pick(2);
        if (c.way == 0) {
            for (const POIListItemData& data : Painted(screen))
                EXPECT_TRUE(data.name == QStringLiteral("Object 0") || data.name == QStringLiteral("Object 1"))
                    << c.name;
        } else if (c.way == 3) {
            MenuGo(screen);
        } else {
            Mouse(viewport, QEvent::MouseButtonRelease, at);
            Settle();
        }
        EXPECT_EQ(nearest_.Selections(), 0) << c.name;
        EXPECT_EQ(details_->size() + go_->size(), 0) << c.name;
        delete screen.data();
        Settle();
    }
}

TEST_F(NearestObjectsListScreenTest, WithoutAProviderTheListIsEmpty)
{
    flow_->nearest = nullptr;
    NearestObjectsListScreen* screen = Open();
    ASSERT_NE(screen->Model(), nullptr);
    EXPECT_EQ(screen->Model()->rowCount(), 0);
    EXPECT_EQ(screen->Refresh(), 0);
    EXPECT_TRUE(Painted(screen).empty());
    EXPECT_EQ(Text(screen, "txtNumOfObjects"), QStringLiteral("0"));
    MenuGo(screen);
    EXPECT_EQ(go_->size(), 0);
}

}  // namespace
}  // namespace mapscreentest
