// The waypoint list, its row and the sort and filter screen over the layouts library, driven by
// taps, drags and keys: what a row shows (distance, elevation, arrow while moving or compass
// point, marks, Go), counters and the current row as the list changes under the screen, no
// distances while the list flings, the taps and keys that reach the flow, the header text, and
// the sort screen's state and buttons (filter mode, a geocache's child list); screenshots.
#include "WptScreensFixture.h"

#include "CvnIcon.h"
#include "CvnPushRadioButton.h"
#include "CvnStatusIndicator.h"
#include "CvnVirtualList.h"
#include "DirectionSector.h"
#include "WptListDoubles.h"
#include "WptListItem.h"
#include "WptListScreen.h"
#include "WptSortByScreen.h"
#include "cvnTestUserStore.h"

#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>

namespace wptscreentest {
namespace {

using cvnLayoutHostTesting::Find;

class WptListScreenTest : public WptScreensTest {
protected:
    void SetUp() override
    {
        WptScreensTest::SetUp();
        list_ = QSharedPointer<FakeWaypointList>::create();
        list_->Fill(8, &relations_, &formatter_);
    }

    WptListScreen* Open(bool goButton = true)
    {
        auto* screen = new WptListScreen(owner_, owner_, list_, goButton);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        Settle();
        return screen;
    }
    static CvnVirtualList* ListOf(WptListScreen* screen) { return Find<CvnVirtualList>(screen, "listWpt"); }
    static QRect RowRect(WptListScreen* screen, int row)
    {
        CvnVirtualList* list = ListOf(screen);
        return list->visualRect(list->model()->index(row, 0));
    }
    static int Current(WptListScreen* screen) { return ListOf(screen)->currentIndex().row(); }
    int PositionAsks() const
    {
        int asks = 0;
        for (const auto& row : list_->rows)
            asks += row->positionAsks;
        return asks;
    }
    // Paints the list as it shows now.
    static void Paint(WptListScreen* screen) { ListOf(screen)->viewport()->grab(); }

    PlainRelations relations_;
    UnitFormatter formatter_;
    QSharedPointer<FakeWaypointList> list_;
};

TEST_F(WptListScreenTest, ARowShowsTheWaypointAsMovingScrollingMarksAndGoSay)
{
    struct Case {
        const char* name;
        double north, east;  // degrees from the current position
        bool moving, scrolling, favorite, media, go, keypad;
        const char* compass;  // shown compass point, or null
        int arrow;            // shown arrow state, or 0
    };
    const Case cases[] = {
        {"north, standing", 0.01, 0.0, false, false, false, false, true, false, "N", 0},
        {"east, moving: arrow", 0.0, 0.02, true, false, true, false, true, false, nullptr, 3},
        {"south-west, standing, media", -0.01, -0.014, false, false, false, true, true, false, "SW", 0},
        {"flinging: nothing computed", 0.01, 0.0, true, true, true, true, true, false, nullptr, 0},
        {"no Go flag", 0.01, 0.0, false, false, false, false, false, false, "N", 0},
        {"keypad: no Go", 0.01, 0.0, false, false, false, false, true, true, "N", 0},
    };
    for (const Case& c : cases) {
        CorvanaControls::SetKeypadNavigation(c.keypad);
        WptListItem row;
        row.SetGoButton(c.go);
        relations_.moving = c.moving;
        auto waypoint = QSharedPointer<FakeWaypoint>::create(
            0x11, QStringLiteral("Cabin"), relations_.current.latitude + c.north,
            relations_.current.longitude + c.east / std::cos(relations_.current.latitude * M_PI / 180.0), 812.0,
            &relations_, &formatter_);
        waypoint->favorite = c.favorite;
        waypoint->media = c.media;
        row.Fill(waypoint, c.scrolling);

        EXPECT_EQ(Text(&row, "txtWptName"), QStringLiteral("Cabin")) << c.name;
        EXPECT_EQ(waypoint->positionAsks, c.scrolling ? 0 : 1) << c.name;
        if (c.scrolling) {
            EXPECT_TRUE(Text(&row, "txtDistance").isEmpty()) << c.name;
            EXPECT_TRUE(Text(&row, "txtHeight").isEmpty()) << c.name;
        } else {
            const QSharedPointer<UserDataObjects::CPositionInfo> info = waypoint->GetPositionInfo();
            EXPECT_EQ(Text(&row, "txtDistance"), info->GetDistanceText()) << c.name;
            EXPECT_FALSE(Text(&row, "txtDistance").trimmed().isEmpty()) << c.name;
            EXPECT_EQ(Text(&row, "txtHeight"), formatter_.FormatElevation(812.0, true)) << c.name;
        }
        EXPECT_EQ(Shown(&row, "txtDirection"), c.compass != nullptr) << c.name;
        if (c.compass != nullptr) {
            EXPECT_EQ(Text(&row, "txtDirection"), QLatin1String(c.compass)) << c.name;
        }
        auto* arrow = Find<CvnStatusIndicator>(&row, "statDirection");
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(!arrow->isHidden(), c.arrow != 0) << c.name;
        if (c.arrow != 0) {
            EXPECT_EQ(arrow->status(), c.arrow) << c.name;
        }
        EXPECT_EQ(Shown(&row, "favoriteIcon"), c.favorite) << c.name;
        EXPECT_EQ(Shown(&row, "mediaIcon"), c.media) << c.name;
        EXPECT_EQ(Shown(&row, "btnGo"), c.go && !c.keypad) << c.name;
        auto* icon = Find<CvnIcon>(&row, "iconWptType");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->image().size(), icon->size()) << c.name << ": the symbol at the icon's size";
    }
}

TEST_F(WptListScreenTest, CountersAndCurrentRowFollowTheListAsItChanges)
{
    struct Case {
        const char* name;
        int before, current, after;
        bool goToTop;
        int expected;  // current row afterwards
    };
    const Case cases[] = {
        {"unchanged", 12, 3, 12, false, 3},
        {"shrank below the current row", 12, 11, 5, false, 4},
        {"emptied", 12, 2, 0, false, -1},
        {"back to the top", 12, 7, 12, true, 0},
        {"grew", 3, 1, 9, false, 1},
    };
    for (const Case& c : cases) {
        list_->Fill(c.before, &relations_, &formatter_);
        QPointer<WptListScreen> screen = Open();
        EXPECT_EQ(Text(screen, "txtNumOfWpt"), QString::number(c.before)) << c.name;
        ListOf(screen)->setCurrentIndex(screen->Model()->index(c.current, 0));
        list_->Fill(c.after, &relations_, &formatter_);
        if (c.goToTop)
            screen->RefreshList(true);
        else
            list_->Changed();  // the store's change notice
        Settle();
        EXPECT_EQ(Current(screen), c.expected) << c.name;
        EXPECT_EQ(screen->GetCount(), c.after) << c.name;
        EXPECT_EQ(Text(screen, "txtNumOfWpt"), QString::number(c.after)) << c.name;
        int page = 0, pages = 0;
        ListOf(screen)->GetListPageInfo(page, pages);
        EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("%1/%2").arg(page).arg(pages)) << c.name;
        delete screen.data();
        Settle();
    }
}

TEST_F(WptListScreenTest, PageCounterGrowsWithTheRowsAndFollowsTheScroll)
{
    list_->Fill(12, &relations_, &formatter_);
    WptListScreen* screen = Open();
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/3")) << "12 rows of 53 px in 252 px";
    ListOf(screen)->scrollToBottom();
    Settle();
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("3/3"));
    list_->Fill(1, &relations_, &formatter_);
    list_->Changed();
    Settle();
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/1"));
    EXPECT_EQ(Text(screen, "txtNumOfWpt"), QStringLiteral("1"));
}

TEST_F(WptListScreenTest, WhileTheListFlingsRowsComputeNoDistancesAndAfterwardsTheyDo)
{
    list_->Fill(200, &relations_, &formatter_);
    WptListScreen* screen = Open();
    Paint(screen);
    ASSERT_GT(PositionAsks(), 0);
    QWidget* viewport = ListOf(screen)->viewport();
    const QPoint start(100, 200);
    Mouse(viewport, QEvent::MouseButtonPress, start);
    for (int dy = 20; dy <= 160; dy += 20) {
        kinetic_->Advance(20);
        Mouse(viewport, QEvent::MouseMove, start - QPoint(0, dy));
    }
    Mouse(viewport, QEvent::MouseButtonRelease, start - QPoint(0, 160));
    ASSERT_TRUE(screen->Source()->IsScrolling());
    // From the start of the fling on (the press itself filled the row to find its button).
    const int before = PositionAsks();
    for (int tick = 0; tick < 5 && kinetic_->AnyRunning(); ++tick) {
        kinetic_->Tick();
        Paint(screen);
    }
    EXPECT_EQ(PositionAsks(), before) << "rows painted while flinging";
    EXPECT_TRUE(Text(screen->Source()->Row(), "txtDistance").isEmpty());
    kinetic_->TickUntilIdle();
    Settle();
    EXPECT_FALSE(screen->Source()->IsScrolling());
    Paint(screen);
    EXPECT_GT(PositionAsks(), before) << "the visible rows filled in";
    EXPECT_FALSE(Text(screen->Source()->Row(), "txtDistance").isEmpty());
    EXPECT_GT(ListOf(screen)->verticalScrollBar()->value(), 0);
    EXPECT_NE(Text(screen, "txtCurPage"), QStringLiteral("1/40"));
}

TEST_F(WptListScreenTest, TapsOnRowsGoAndTheBarReachTheFlowOnlyWhereTheyShould)
{
    for (bool go : {true, false}) {
        owner_->calls.clear();
        QPointer<WptListScreen> screen = Open(go);
        QSignalSpy selected(screen.data(), &WptListScreen::WptListItemSelected);
        QSignalSpy back(screen.data(), &WptListScreen::Back);
        QSignalSpy menu(screen.data(), &WptListScreen::WptContextMenu);
        Paint(screen);
        QWidget* viewport = ListOf(screen)->viewport();
        Tap(viewport, RowRect(screen, 2).topLeft() + QPoint(90, 15));
        Tap(viewport, RowRect(screen, 1).topLeft() + QPoint(200, 27));
        ASSERT_GE(selected.size(), 1) << go;
        EXPECT_EQ(selected[0][0].toInt(), 2) << go;
        EXPECT_EQ(owner_->Count("Go 1"), go ? 1 : 0) << "Go flag " << go;
        EXPECT_EQ(owner_->Count("Go 2"), 0);
        if (go) {
            EXPECT_EQ(selected.size(), 1) << "the Go button is no row selection";
        }
        Click(screen, "btnBack");
        Click(screen, "btnContextMenu");
        EXPECT_EQ(back.size(), 1);
        EXPECT_EQ(menu.size(), 1);
        screen->ShowNextPage();
        Settle();
        Click(screen, "btnNext");
        EXPECT_EQ(owner_->Count("ListNext"), 1);
        if (go) {
            screen->SetSortText(2, 0);
            SaveScreen(*screen, QStringLiteral("WptListScreen_rows"));
        }
        delete screen.data();
        Settle();
    }
}

TEST_F(WptListScreenTest, MapButtonGivesTheVisibleRowsOrWithKeypadTheCurrentRow)
{
    struct Case {
        const char* name;
        int rows;
        bool keypad;
        bool bottom;
        int first, count;  // WptListMapClicked, or with keypad the row of WptViewOnMap in first
    };
    const Case cases[] = {
        {"top of 12", 12, false, false, 0, 5},
        {"bottom of 12", 12, false, true, 7, 5},
        {"3 rows", 3, false, false, 0, 3},
        {"empty", 0, false, false, -1, 0},
        {"keypad, current row", 12, true, false, 4, -1},
    };
    for (const Case& c : cases) {
        CorvanaControls::SetKeypadNavigation(c.keypad);
        list_->Fill(c.rows, &relations_, &formatter_);
        QPointer<WptListScreen> screen = Open();
        QSignalSpy visible(screen.data(), &WptListScreen::WptListMapClicked);
        QSignalSpy one(screen.data(), &WptListScreen::WptViewOnMap);
        if (c.bottom)
            ListOf(screen)->scrollToBottom();
        if (c.keypad)
            ListOf(screen)->setCurrentIndex(screen->Model()->index(4, 0));
        Settle();
        screen->OnViewOnMapClicked();
        if (c.keypad) {
            ASSERT_EQ(one.size(), 1) << c.name;
            EXPECT_EQ(one[0][0].toInt(), c.first) << c.name;
            EXPECT_EQ(visible.size(), 0) << c.name;
        } else {
            ASSERT_EQ(visible.size(), 1) << c.name;
            EXPECT_EQ(visible[0][0].toInt(), c.first) << c.name;
            EXPECT_EQ(visible[0][1].toInt(), c.count) << c.name;
            EXPECT_EQ(one.size(), 0) << c.name;
        }
        delete screen.data();
        Settle();
    }
}

TEST_F(WptListScreenTest, KeypadLeftPreviewsRightGoesAndDeleteTakesTheCurrentRow)
{
    CorvanaControls::SetKeypadNavigation(true);
    WptListScreen* screen = Open();
    QSignalSpy deletes(screen, &WptListScreen::WptListItemDelete);
    // No current row yet: the keys do nothing.
    ListOf(screen)->setCurrentIndex(QModelIndex());
    Key(screen, Qt::Key_Left);
    Key(screen, Qt::Key_Right);
    EXPECT_TRUE(owner_->calls.empty());
    ListOf(screen)->setCurrentIndex(screen->Model()->index(2, 0));
    Key(screen, Qt::Key_Left);
    Key(screen, Qt::Key_Right);
    Key(screen, Qt::Key_Right, true);  // auto-repeat: nothing more
    EXPECT_EQ(owner_->calls, (std::vector<std::string>{"Preview 2", "Go 2"}));
    screen->OnCtxMenuDeleteWaypoint();
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(deletes[0][0].toInt(), 2);
    Paint(screen);
    EXPECT_FALSE(Shown(screen->Source()->Row(), "btnGo")) << "rows have no Go button";

    // Without keypad navigation the same keys preview nothing, and delete is the flow's.
    CorvanaControls::SetKeypadNavigation(false);
    owner_->calls.clear();
    Key(screen, Qt::Key_Left);
    Key(screen, Qt::Key_Right);
    screen->OnCtxMenuDeleteWaypoint();
    EXPECT_TRUE(owner_->calls.empty());
    EXPECT_EQ(deletes.size(), 1);
}

TEST_F(WptListScreenTest, HeaderNamesTheFilterThenTheSortMode)
{
    WptListScreen* screen = Open();
    struct Case {
        int mode, flags;
        const char* text;
    };
    const Case cases[] = {
        {2, 0, "All-Date Created"}, {1, 0, "All-Nearest"}, {3, 0, "All-Type"},
        {4, 1, "Favorites-Name"},   {0, 0, "All-"},        {5, 1, "Favorites-"},
    };
    for (const Case& c : cases) {
        screen->SetSortText(c.mode, c.flags);
        EXPECT_EQ(Text(screen, "txtSortFilterType"), QLatin1String(c.text)) << c.mode << " " << c.flags;
    }
}

TEST_F(WptListScreenTest, UnloadedLayoutLeavesNoModelAndNoListenerBehind)
{
    WptListScreen* screen = Open();
    ASSERT_NE(screen->Model(), nullptr);
    screen->UnloadLayout();
    EXPECT_EQ(screen->Model(), nullptr);
    EXPECT_EQ(screen->Source(), nullptr);
    // A change notice now reaches nobody, and a refresh has nothing to refresh.
    list_->Fill(3, &relations_, &formatter_);
    list_->Changed();
    screen->RefreshList(true);
    EXPECT_EQ(screen->GetCount(), 0);
    screen->LoadLayout();
    Settle();
    ASSERT_NE(screen->Model(), nullptr);
    EXPECT_EQ(screen->GetCount(), 3);
    EXPECT_EQ(Text(screen, "txtNumOfWpt"), QStringLiteral("3"));
}

// ---- over the store ------------------------------------------------------------------------------

// The store's own list under the screen: its change notices after a new query or a deletion
// reach the rows and counters.
TEST_F(WptScreensTest, TheStoresListFollowsItsQueryAndDeletionsOnTheScreen)
{
    cvnScreensTesting::TestUserStore store(Host(""));
    QString error;
    ASSERT_TRUE(store.Open(&error)) << error.toStdString();
    const QVector<UserDataObjects::UdoID_t> ids = store.Store({{QStringLiteral("Birch"), 46.52, 7.25},
                                                               {QStringLiteral("Dogwood"), 46.60, 7.25, true},
                                                               {QStringLiteral("Alder"), 46.51, 7.25},
                                                               {QStringLiteral("Cedar"), 46.55, 7.25}});
    ASSERT_FALSE(ids.contains(0u));
    Waypoints::IWaypointsDataManagerPtr data;
    Waypoints::CreateWaypointsDataManager(data);
    Waypoints::IWaypointsSSProviderPtr provider;
    Waypoints::CreateWaypointsSSProvider(provider);
    Waypoints::IWaypointListPtr list = data->CreateList(provider->QueryText()->BuildQueryWithPosition());
    ASSERT_TRUE(list);
    auto* screen = new WptListScreen(owner_, owner_, list, true);
    screen->setGeometry(0, 0, 240, 320);
    screen->show();
    Settle();
    screen->SetSortText(1, 0);
    EXPECT_EQ(Text(screen, "txtNumOfWpt"), QStringLiteral("4"));
    SaveScreen(*screen, QStringLiteral("WptListScreen_store"));

    struct Step {
        const char* name;
        bool favorites;
        int sort;
        const char* search;
        std::vector<const char*> rows;
    };
    const Step steps[] = {
        {"favourites", true, 4, "", {"Dogwood"}},
        {"by name, searched", false, 4, "Ced", {"Cedar"}},
        {"all by name", false, 4, "", {"Alder", "Birch", "Cedar", "Dogwood"}},
    };
    for (const Step& step : steps) {
        provider->SetFavoritesOnly(&step.favorites);
        provider->SetSortKind(&step.sort);
        provider->SetNameFilter(QString::fromUtf8(step.search));
        ASSERT_TRUE(list->SetQuery(provider->QueryText()->BuildQueryWithPosition())) << step.name;
        Settle();
        EXPECT_EQ(Text(screen, "txtNumOfWpt"), QString::number(step.rows.size())) << step.name;
        ASSERT_EQ(screen->GetCount(), int(step.rows.size())) << step.name;
        // Each row as the list paints it, one at a time into the row widget.
        for (size_t n = 0; n < step.rows.size(); ++n) {
            QStyleOptionViewItem option;
            screen->Source()->FillItemCtrl(screen->Model()->index(int(n), 0), screen->Source()->Row(), option, 3);
            EXPECT_EQ(Text(screen->Source()->Row(), "txtWptName"), QLatin1String(step.rows[n])) << step.name;
        }
    }

    // A waypoint deleted in the store leaves the list at once.
    Waypoints::IWaypointPtr cedar = data->GetObject(ids[3]);
    ASSERT_TRUE(cedar);
    ASSERT_EQ(cedar->Delete(), 0);
    Settle();
    EXPECT_EQ(screen->GetCount(), 3);
    EXPECT_EQ(Text(screen, "txtNumOfWpt"), QStringLiteral("3"));
    delete screen;
}

// ---- the sort and filter screen ------------------------------------------------------------------

class WptSortByScreenTest : public WptScreensTest {
protected:
    void SetUp() override
    {
        WptScreensTest::SetUp();
        Waypoints::CreateWaypointsSSProvider(provider_);
        ASSERT_TRUE(provider_);
    }
    WptSortByScreen* Open()
    {
        auto* screen = new WptSortByScreen(owner_, owner_, provider_);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        Settle();
        screen->Refresh();
        return screen;
    }
    static std::vector<std::string> Checked(WptSortByScreen* screen)
    {
        std::vector<std::string> checked;
        for (const char* name : {"btnNearestSort", "btnDateCreatedSort", "btnTypeSort", "btnNameSort"}) {
            auto* button = Find<CvnPushRadioButton>(screen, name);
            if (button != nullptr && button->isChecked())
                checked.emplace_back(name);
        }
        return checked;
    }

    Waypoints::IWaypointsSSProviderPtr provider_;
};

TEST_F(WptSortByScreenTest, ShowsTheProvidersSortModeAndFilterWithTheLabelBesideItsTitle)
{
    struct Case {
        const char* name;
        int mode;
        bool favorites;
        bool child;
        std::vector<std::string> checked;
        const char* filter;
    };
    const Case cases[] = {
        {"nearest, all", 1, false, false, {"btnNearestSort"}, "All"},
        {"date, favourites", 2, true, false, {"btnDateCreatedSort"}, "Favorites"},
        {"type", 3, false, false, {"btnTypeSort"}, "All"},
        {"name, favourites", 4, true, false, {"btnNameSort"}, "Favorites"},
        {"a mode the screen does not know", 7, false, false, {}, "All"},
        {"child list: favourites read as all", 2, true, true, {"btnDateCreatedSort"}, "All"},
    };
    for (const Case& c : cases) {
        provider_->Reset();
        provider_->SetParentFilter(c.child ? QStringLiteral("GC1234") : QString());
        provider_->SetSortKind(&c.mode);
        provider_->SetFavoritesOnly(&c.favorites);
        QPointer<WptSortByScreen> screen = Open();
        // Twice, as the flow refreshes after each change: one button stays checked.
        screen->Refresh();
        EXPECT_EQ(Checked(screen), c.checked) << c.name;
        EXPECT_EQ(Text(screen, "lblWptFilter"), QLatin1String(c.filter)) << c.name;
        auto* title = Find<QWidget>(screen, "lblWptFilterTitle");
        auto* label = Find<QWidget>(screen, "lblWptFilter");
        ASSERT_TRUE(title != nullptr && label != nullptr);
        EXPECT_EQ(label->x(), title->x() + title->width() + 5) << c.name;
        EXPECT_EQ(Shown(screen, "btnFilter"), !c.child) << c.name;
        EXPECT_EQ(Shown(screen, "btnSearch"), !c.child) << c.name;
        EXPECT_FALSE(Shown(screen, "btnNext")) << c.name;
        if (c.mode == 2 && !c.child)
            SaveScreen(*screen, QStringLiteral("WptSortByScreen_favorites"));
        delete screen.data();
        Settle();
    }
}

TEST_F(WptSortByScreenTest, ButtonsReachTheFlowAndFilterModeMovesBackAndShowsNext)
{
    WptSortByScreen* screen = Open();
    for (const char* name : {"btnNearestSort", "btnDateCreatedSort", "btnTypeSort", "btnNameSort", "btnFilter",
                             "btnSearch", "btnBack"})
        Click(screen, name);
    EXPECT_EQ(owner_->calls, (std::vector<std::string>{"Sort 1", "Sort 2", "Sort 3", "Sort 4", "Filter", "Search",
                                                         "SortBack"}));
    EXPECT_FALSE(Shown(screen, "btnNext")) << "until filter mode";

    owner_->calls.clear();
    screen->EnterFilterMode();
    screen->EnterFilterMode();  // the flow may enter it again: Back still goes once
    Settle();
    EXPECT_TRUE(Shown(screen, "btnNext"));
    Click(screen, "btnBack");
    Click(screen, "btnNext");
    EXPECT_EQ(owner_->calls, (std::vector<std::string>{"FilterBack", "FilterNext"}));
}

TEST_F(WptSortByScreenTest, AChildListOffersNeitherFilterNorSearch)
{
    provider_->SetParentFilter(QStringLiteral("GC1234"));
    WptSortByScreen* screen = Open();
    // Hidden buttons still take a synthetic click: they must not be connected either.
    for (const char* name : {"btnFilter", "btnSearch"}) {
        auto* button = Find<QAbstractButton>(screen, name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    Click(screen, "btnTypeSort");
    EXPECT_EQ(owner_->calls, (std::vector<std::string>{"Sort 3"}));
}

}  // namespace
}  // namespace wptscreentest

// The doubles' and the fixture's meta-objects, compiled here after this file's own includes.
#include "moc_WptListDoubles.cpp"
#include "moc_WptScreensFixture.cpp"
