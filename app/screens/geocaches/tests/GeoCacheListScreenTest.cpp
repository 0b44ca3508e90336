// The geocache list over a fake list of N caches and a test flow: the options menu by model
// kind, rows, keypad navigation and user filter (and what its entries call); the count, the
// page counter and the stored list position (restored by a new screen, reset by a list
// change); the summary of the search; Left and Right releases under keypad navigation (a
// held key acts once); distances left out while the list is dragged and back after; position
// notices repaint without a reset; a list that shrank under the screen; save mode; screenshot.
#include "GeoCacheListScreen.h"
#include "GeocacheScreenFixture.h"

#include "ContextMenuItem.h"
#include "CvnVirtualList.h"
#include "OpenPopups.h"
#include "TescaContextMenu.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace geocachescreentest {
namespace {

using cvnLayoutHostTesting::Find;
using GeocacheTesting::FakeGeocacheList;
using GeocacheTesting::FakeGeocachesDataManager;
using GeocacheTesting::FakeGeocachesSSManager;

// The geocache flow's side: the slots the list calls by name, and its providers.
class TestGcFlow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QSharedPointer<FakeGeocachesSSManager> search;
    QSharedPointer<FakeGeocacheList> list;
    bool answers = true;  // false: QueryInterface gives nothing
    std::map<std::string, int> calls;
    std::vector<int> childWaypointRows;

public slots:
    void QueryInterface(Geocaches::IGeocachesSSManagerPtr* out)
    {
        if (answers)
            *out = search;
    }
    void QueryInterface(Geocaches::IGeocacheInfoListPtr* out)
    {
        if (answers)
            *out = list;
    }
    void OnAddGeocacheClicked() { ++calls["OnAddGeocacheClicked"]; }
    void OnSortClicked() { ++calls["OnSortClicked"]; }
    void OnViewAll() { ++calls["OnViewAll"]; }
    void OnSortAndSearchClicked() { ++calls["OnSortAndSearchClicked"]; }
    void OnSummaryClicked() { ++calls["OnSummaryClicked"]; }
    void OnImportClicked() { ++calls["OnImportClicked"]; }
    void OnExportClicked() { ++calls["OnExportClicked"]; }
    void OnDeleteAll() { ++calls["OnDeleteAll"]; }
    void OnViewChildWaypointsFromList(int row) { childWaypointRows.push_back(row); }
};

class GeoCacheListScreenTest : public GeocacheScreenTest {
protected:
    void SetUp() override
    {
        GeocacheScreenTest::SetUp();
        kinetic_ = std::make_unique<cvnWidgetTesting::ManualKineticTimebase>();
        manager_ = QSharedPointer<FakeGeocachesDataManager>::create(&position_);
        search_ = QSharedPointer<FakeGeocachesSSManager>::create();
        MakeList(8);
        flow_ = new TestGcFlow(host_);
        flow_->setGeometry(0, 0, 240, 320);
        flow_->search = search_;
        flow_->show();
    }
    void TearDown() override
    {
        if (QWidget* menu = OpenContextMenu())
            menu->close();
        delete flow_;
        flow_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        list_.reset();
        manager_.reset();
        kinetic_.reset();
        GeocacheScreenTest::TearDown();
    }
    void MakeList(int n, int cacheSize = FakeGeocacheList::kStoreCacheSize)
    {
        list_ = QSharedPointer<FakeGeocacheList>::create(n, FakeGeocacheList::Maker(), &position_, cacheSize);
        manager_->list = list_;
        if (flow_ != nullptr)
            flow_->list = list_;
    }
    GeoCacheListScreen* Open(bool saveMode = false, int currentRow = -1)
    {
        flow_->list = list_;
        auto* screen = new GeoCacheListScreen(manager_, search_, list_, &listPosition_, flow_, flow_);
        // The flow's normal mode takes the options button to the screen's menu.
        QObject::connect(screen, &GeoCacheListScreen::GcContextMenu, screen, &GeoCacheListScreen::OnContextMenuClicked);
        if (saveMode)
            screen->EnterSaveMode();
        if (currentRow >= 0)
            screen->SetCurrentRow(currentRow);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        Settle();
        return screen;
    }
    static CvnVirtualList* List(GeoCacheListScreen* screen) { return Find<CvnVirtualList>(screen, "listGeoCaches"); }
    static GeoCacheListItem* Row(GeoCacheListScreen* screen) { return screen->m_pItemCtrl; }
    static QRect RowRect(GeoCacheListScreen* screen, int row)
    {
        CvnVirtualList* list = List(screen);
        return list->visualRect(list->model()->index(row, 0));
    }
    // Paints the rows in view, as the screen shows them now.
    static void Paint(GeoCacheListScreen* screen) { List(screen)->viewport()->grab(); }
    static QStringList MenuTexts()
    {
        QStringList texts;
        if (QWidget* menu = OpenContextMenu())
            for (const ContextMenuItem* entry : menu->findChildren<ContextMenuItem*>())
                for (const CvnTextBox* box : entry->findChildren<CvnTextBox*>())
                    if (!box->content().isEmpty())
                        texts << box->content();
        return texts;
    }
    // Taps the open menu's entry of that text.
    static void Choose(const QString& text)
    {
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        ASSERT_NE(menu, nullptr);
        CvnList* entries = menu->List();
        const QStringList texts = MenuTexts();
        const int row = int(texts.indexOf(text));
        ASSERT_GE(row, 0) << text.toStdString();
        Tap(entries->viewport(), entries->visualItemRect(entries->item(row)).center());
    }
    static void CloseMenu()
    {
        if (QWidget* menu = OpenContextMenu())
            menu->close();
        Settle();
    }

    std::unique_ptr<cvnWidgetTesting::ManualKineticTimebase> kinetic_;
    QSharedPointer<FakeGeocachesDataManager> manager_;
    QSharedPointer<FakeGeocachesSSManager> search_;
    QSharedPointer<FakeGeocacheList> list_;
    TestGcFlow* flow_ = nullptr;
    int listPosition_ = 0;
};

TEST_F(GeoCacheListScreenTest, TheMenuHoldsTheEntriesOfTheModelKindRowsKeypadAndFilter)
{
    const QString add = QStringLiteral("Add Geocache"), sort = QStringLiteral("Sort"),
                  viewAll = QStringLiteral("View All"), sortSearch = QStringLiteral("Sort & Search"),
                  map = QStringLiteral("View On Map"), children = QStringLiteral("View Child Waypoints"),
                  summary = QStringLiteral("Geocache Summary"), import = QStringLiteral("Import..."),
                  exportAll = QStringLiteral("Export..."), deleteAll = QStringLiteral("Delete All");
    struct Case {
        const char* name;
        int kind;
        bool keypad;
        int rows;
        int filter;      // 0 default, 1 sort by name only, 2 a name filter
        int currentRow;  // -1 none; even rows have child waypoints
        bool answers;    // the flow answers QueryInterface
        QStringList menu;
    };
    const Case cases[] = {
        {"kind 1 touch", 1, false, 8, 0, -1, true, {add, sortSearch, map, summary, exportAll, deleteAll}},
        {"kind 1 sorted by name", 1, false, 8, 1, -1, true, {add, viewAll, sortSearch, map, summary, exportAll, deleteAll}},
        {"kind 1 empty", 1, false, 0, 0, -1, true, {add, sortSearch, summary}},
        {"kind 1 keypad, row with children", 1, true, 8, 0, 2, true, {add, sortSearch, map, children, summary, deleteAll}},
        {"kind 1 keypad, row without", 1, true, 8, 0, 3, true, {add, sortSearch, map, summary, deleteAll}},
        {"kind 1 keypad, no current row", 1, true, 8, 2, -1, true, {add, viewAll, sortSearch, map, summary, deleteAll}},
        {"kind 1 keypad, flow without answers", 1, true, 8, 2, 2, false, {add, sortSearch, map, summary, deleteAll}},
        {"kind 0", 0, false, 8, 0, -1, true, {add, sortSearch, map, summary, import, exportAll, deleteAll}},
        {"kind 2", 2, false, 8, 2, -1, true, {add, sort, map, exportAll, deleteAll}},
        {"kind 2 keypad", 2, true, 8, 0, 2, true, {add, sort, map, deleteAll}},
        {"kind 3 keypad", 3, true, 8, 1, 2, true, {add, viewAll, sortSearch, children, summary, deleteAll}},
        {"kind 3 empty", 3, true, 0, 0, -1, true, {add, sortSearch, summary}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseModel(c.kind, c.keypad);
        MakeList(c.rows);
        search_->Reset();
        search_->name.clear();
        if (c.filter == 1)
            search_->sort = Geocaches::SortName;
        if (c.filter == 2)
            search_->name = QStringLiteral("GC1\"2");
        flow_->answers = c.answers;
        QPointer<GeoCacheListScreen> screen = Open(false, c.currentRow);
        // The list makes its first row current when it takes the keypad focus.
        if (c.currentRow < 0)
            List(screen)->setCurrentIndex(QModelIndex());
        Click(screen, "btnContextMenu");
        EXPECT_EQ(MenuTexts(), c.menu);
        // Asking for the filter left the search as the user set it.
        EXPECT_EQ(search_->sort, c.filter == 1 ? int(Geocaches::SortName) : int(Geocaches::SortNearest));
        EXPECT_EQ(search_->name, c.filter == 2 ? QStringLiteral("GC1\"2") : QString());
        CloseMenu();
        delete screen.data();
        Settle();
    }
}

TEST_F(GeoCacheListScreenTest, MenuEntriesCallTheFlowOrTheScreen)
{
    MakeList(12);
    search_->types = 0x800;
    GeoCacheListScreen* screen = Open();
    QSignalSpy map(screen, &GeoCacheListScreen::GcListMapClicked);
    struct Case {
        const char* entry;
        const char* call;  // the flow's slot; null: the screen's map request
    };
    const Case cases[] = {{"Add Geocache", "OnAddGeocacheClicked"}, {"View All", "OnViewAll"},
                          {"Sort & Search", "OnSortAndSearchClicked"}, {"Geocache Summary", "OnSummaryClicked"},
                          {"Export...", "OnExportClicked"}, {"Delete All", "OnDeleteAll"}, {"View On Map", nullptr}};
    for (const Case& c : cases) {
        Click(screen, "btnContextMenu");
        Choose(QLatin1String(c.entry));
        EXPECT_EQ(OpenContextMenu(), nullptr) << c.entry << ": the menu closed";
        if (c.call != nullptr) {
            EXPECT_EQ(flow_->calls[c.call], 1) << c.entry;
        }
    }
    ASSERT_EQ(map.size(), 1);
    EXPECT_EQ(map.at(0).at(0).toInt(), 0) << "first visible row";
    EXPECT_EQ(map.at(0).at(1).toInt(), 5) << "rows that fit 252 pixels of 51";
    // Scrolled to the end: the last rows.
    List(screen)->scrollToBottom();
    screen->OnViewOnMapClicked();
    ASSERT_EQ(map.size(), 2);
    EXPECT_EQ(map.at(1).at(0).toInt() + map.at(1).at(1).toInt(), 12);
    EXPECT_EQ(search_->types, 0x800) << "the filter survived the question";
}

TEST_F(GeoCacheListScreenTest, AUserFilterIsAnyDifferenceFromTheDefaultAndTheSearchStaysAsItWas)
{
    GeoCacheListScreen* screen = Open();
    struct Case {
        const char* name;
        std::function<void(FakeGeocachesSSManager&)> set;
        bool answers;
        bool applied;
        int resets;  // the question resets the object only to compare
    };
    const Case cases[] = {
        {"default", [](FakeGeocachesSSManager&) {}, true, false, 1},
        {"sort by name", [](FakeGeocachesSSManager& s) { s.sort = Geocaches::SortName; }, true, true, 1},
        {"one type", [](FakeGeocachesSSManager& s) { s.types = 0x800; }, true, true, 1},
        {"terrain 1.5", [](FakeGeocachesSSManager& s) { s.terrain = 0x4; }, true, true, 1},
        {"favourites", [](FakeGeocachesSSManager& s) { s.favoritesOnly = true; }, true, true, 1},
        {"a name", [](FakeGeocachesSSManager& s) { s.name = QStringLiteral("GC12"); }, true, true, 0},
        // No query to come back to: the object is left alone.
        {"no query", [](FakeGeocachesSSManager& s) { s.sort = Geocaches::SortName, s.failBuild = true; }, true, false, 0},
        {"no answer", [](FakeGeocachesSSManager& s) { s.sort = Geocaches::SortName; }, false, false, 0},
    };
    for (const Case& c : cases) {
        FakeGeocachesSSManager expected;
        c.set(expected);
        *search_ = expected;
        flow_->answers = c.answers;
        EXPECT_EQ(screen->IsUserFilterApplied(), c.applied) << c.name;
        EXPECT_EQ(search_->resets, c.resets) << c.name;
        QString before, after;
        expected.failBuild = search_->failBuild = false;
        expected.BuildQuery(before);
        search_->BuildQuery(after);
        EXPECT_EQ(after, before) << c.name << ": the user's search came back";
        EXPECT_EQ(search_->name, expected.name) << c.name;
    }
}

TEST_F(GeoCacheListScreenTest, CountPageCounterAndTheStoredPositionFollowTheList)
{
    MakeList(20);
    QPointer<GeoCacheListScreen> screen = Open();
    EXPECT_EQ(Text(screen, "txtNumOfCaches"), QStringLiteral("20"));
    EXPECT_EQ(Text(screen, "txtFilter"), QStringLiteral("All-Nearest-All-All-All"));
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/5"));
    QScrollBar* bar = List(screen)->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("5/5"));
    EXPECT_EQ(listPosition_, bar->maximum());
    bar->setValue(300);
    EXPECT_EQ(listPosition_, 300);
    const QString page = Text(screen, "txtCurPage");
    EXPECT_EQ(page, QStringLiteral("2/5"));
    // The same value once more changes nothing: neither the store nor the counter.
    listPosition_ = -7;
    screen->OnListScrolled(300);
    EXPECT_EQ(listPosition_, -7);
    listPosition_ = 300;

    // A new screen on the same list comes back to the same place.
    delete screen.data();
    Settle();
    screen = Open();
    EXPECT_EQ(List(screen)->verticalScrollBar()->value(), 300);
    EXPECT_EQ(Text(screen, "txtCurPage"), page);

    // The list changes (a new query): counted again, back at the top.
    list_->SetCount(3);
    Settle();
    EXPECT_EQ(Text(screen, "txtNumOfCaches"), QStringLiteral("3"));
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/1"));
    EXPECT_EQ(listPosition_, 0);
    // At the top already: the counter still follows the new count.
    list_->SetCount(20);
    Settle();
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/5"));
    list_->SetCount(0);
    Settle();
    EXPECT_EQ(Text(screen, "txtNumOfCaches"), QStringLiteral("0"));
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("0/1"));

    // A stored place the list no longer reaches ends at the list's end.
    MakeList(6);
    listPosition_ = 5000;
    delete screen.data();
    Settle();
    screen = Open();
    bar = List(screen)->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(listPosition_, bar->maximum());
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("2/2"));
}

TEST_F(GeoCacheListScreenTest, TheSummaryReadsTheSearchAndKindTwoShowsTheSortAlone)
{
    GeoCacheListScreen* screen = Open();
    EXPECT_EQ(Text(screen, "txtFilter"), QStringLiteral("All-Nearest-All-All-All"));
    delete screen;
    search_->sort = Geocaches::SortName;
    search_->statuses = Geocaches::Found;
    search_->types = 0;
    search_->sizes = 0x6;
    screen = Open();
    EXPECT_EQ(Text(screen, "txtFilter"), QStringLiteral("All-Name-Found-None-Selected Sizes"));
    delete screen;
    UseModel(2, false);
    screen = Open();
    EXPECT_EQ(Text(screen, "txtFilter"), QStringLiteral("Name"));
    delete screen;
}

TEST_F(GeoCacheListScreenTest, KeypadLeftPreviewsRightGoesAndAHeldKeyActsOnce)
{
    UseModel(1, true);
    GeoCacheListScreen* screen = Open(false, 2);
    EXPECT_FALSE(Shown(Row(screen), "btnGo"));
    std::vector<QString> gone;
    std::vector<QString> previewed;
    const auto listen = [&gone, &previewed](GeoCacheListScreen* s) {
        QObject::connect(s, &GeoCacheListScreen::GoClicked,
                         [&gone](Geocaches::IGeocacheInfoPtr& geocache) { gone.push_back(geocache->GetName()); });
        QObject::connect(s, &GeoCacheListScreen::SignalPreview, [&previewed](Geocaches::IGeocacheInfoPtr& geocache) {
            previewed.push_back(geocache->GetName());
        });
    };
    listen(screen);
    QSignalSpy selected(screen, &GeoCacheListScreen::GcListItemSelected);
    // Where the Go button would be, a tap is a tap on the row.
    Paint(screen);
    Tap(List(screen)->viewport(), RowRect(screen, 2).topLeft() + QPoint(202, 36));
    EXPECT_EQ(selected.size(), 1);
    EXPECT_TRUE(gone.empty());

    // The keys reach the list first, as it holds the keypad focus; the screen hears them after.
    List(screen)->setFocus();
    QWidget* keys = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : screen;
    EXPECT_EQ(keys, List(screen));
    // Held Right: repeats, then the real release.
    for (int i = 0; i < 4; ++i)
        Key(keys, Qt::Key_Right, true);
    EXPECT_TRUE(gone.empty());
    Key(keys, Qt::Key_Right);
    EXPECT_EQ(gone, std::vector<QString>{QStringLiteral("Cache 2")});
    Key(keys, Qt::Key_Left, true);
    Key(keys, Qt::Key_Left);
    EXPECT_EQ(previewed, std::vector<QString>{QStringLiteral("Cache 2")});
    EXPECT_EQ(gone.size(), 1u);

    // The current row has child waypoints: the menu offers them, and the flow gets its row.
    Click(screen, "btnContextMenu");
    Choose(QStringLiteral("View Child Waypoints"));
    EXPECT_EQ(flow_->childWaypointRows, std::vector<int>{2});

    // No current row: nothing.
    List(screen)->setCurrentIndex(QModelIndex());
    Key(screen, Qt::Key_Right);
    Key(screen, Qt::Key_Left);
    EXPECT_EQ(gone.size(), 1u);
    EXPECT_EQ(previewed.size(), 1u);

    // The list shrank below the current row: nothing either.
    screen->SetCurrentRow(6);
    list_->SetCountSilently(3);
    Key(screen, Qt::Key_Right);
    Key(screen, Qt::Key_Left);
    EXPECT_EQ(gone.size(), 1u);
    EXPECT_EQ(previewed.size(), 1u);
    delete screen;

    // Without keypad navigation the arrows are no Go.
    UseModel(1, false);
    MakeList(8);
    screen = Open(false, 2);
    listen(screen);
    Key(screen, Qt::Key_Right);
    Key(screen, Qt::Key_Left);
    EXPECT_EQ(gone.size(), 1u);
    EXPECT_EQ(previewed.size(), 1u);
}

TEST_F(GeoCacheListScreenTest, RowsTappedOrGoneThroughTheirGoButtonAndAShrunkListEmitsNothing)
{
    GeoCacheListScreen* screen = Open();
    QSignalSpy selected(screen, &GeoCacheListScreen::GcListItemSelected);
    std::vector<QString> gone;
    QObject::connect(screen, &GeoCacheListScreen::GoClicked,
                     [&gone](Geocaches::IGeocacheInfoPtr& geocache) { gone.push_back(geocache->GetName()); });
    Paint(screen);
    QWidget* viewport = List(screen)->viewport();
    Tap(viewport, RowRect(screen, 1).topLeft() + QPoint(80, 15));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 1);
    Tap(viewport, RowRect(screen, 3).topLeft() + QPoint(202, 36));
    EXPECT_EQ(gone, std::vector<QString>{QStringLiteral("Cache 3")});

    // The store lost rows, the notice is still on its way: the Go of a row that is gone.
    const QPoint goOfRow4 = RowRect(screen, 4).topLeft() + QPoint(202, 36);
    list_->SetCountSilently(2);
    Tap(viewport, goOfRow4);
    screen->OnItemGoButtonClicked(4, QStringLiteral("btnGo"));
    screen->OnItemGoButtonClicked(-1, QStringLiteral("btnGo"));
    EXPECT_EQ(gone.size(), 1u);
    Paint(screen);  // rows past the end are not filled
    Tap(viewport, RowRect(screen, 1).topLeft() + QPoint(202, 36));
    EXPECT_EQ(gone.back(), QStringLiteral("Cache 1"));

    QSignalSpy back(screen, &GeoCacheListScreen::Back);
    Click(screen, "btnBack");
    EXPECT_EQ(back.size(), 1);
}

TEST_F(GeoCacheListScreenTest, WhileTheListIsDraggedRowsHaveNoDistanceAndAfterwardsTheyHave)
{
    MakeList(20);
    GeoCacheListScreen* screen = Open();
    for (int row = 0; row < 8; ++row)
        list_->Pin(row);
    QWidget* viewport = List(screen)->viewport();
    const auto requests = [this]() {
        int sum = 0;
        for (int row = 0; row < 8; ++row)
            sum += list_->Pin(row)->positionRequests;
        return sum;
    };
    Paint(screen);
    EXPECT_FALSE(Text(Row(screen), "textDistance").isEmpty());

    // A finger drags the list up and holds it.
    const QPoint start(100, 200);
    Mouse(viewport, QEvent::MouseButtonPress, start);
    for (int y = 190; y >= 130; y -= 10) {
        kinetic_->Advance(30);
        QMouseEvent move(QEvent::MouseMove, QPointF(100, y), viewport->mapToGlobal(QPointF(100, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    ASSERT_TRUE(screen->IsMoving());
    EXPECT_GT(List(screen)->verticalScrollBar()->value(), 0);
    const int before = requests();
    const int relations = position_.relations;
    Paint(screen);
    EXPECT_TRUE(Text(Row(screen), "textDistance").isEmpty());
    EXPECT_FALSE(Shown(Row(screen), "txtDirection"));
    EXPECT_FALSE(Shown(Row(screen), "statDirection"));
    EXPECT_EQ(requests(), before) << "no position work while the list moves";
    EXPECT_EQ(position_.relations, relations);

    // Let go: the rows come back with their distances, though nobody moved.
    Mouse(viewport, QEvent::MouseButtonRelease, QPoint(100, 130));
    kinetic_->TickUntilIdle();
    Settle();
    EXPECT_FALSE(screen->IsMoving());
    Paint(screen);
    EXPECT_FALSE(Text(Row(screen), "textDistance").isEmpty());
    EXPECT_TRUE(Shown(Row(screen), "txtDirection"));
    EXPECT_GT(requests(), before);
}

TEST_F(GeoCacheListScreenTest, APositionNoticeRepaintsTheRowsWithNewDistancesWithoutAReset)
{
    MakeList(1);
    GeoCacheListScreen* screen = Open();
    EXPECT_EQ(manager_->positionConnections, 1);
    // The model goes with the screen, not with the flow.
    EXPECT_EQ(screen->Model()->parent(), screen);
    Paint(screen);
    // Cache 0 lies 0.009° north of 47°N 8°E: 1000.1 m.
    EXPECT_EQ(Text(Row(screen), "textDistance"), QStringLiteral("1.00 km"));
    EXPECT_EQ(Text(Row(screen), "txtDirection"), QStringLiteral("N"));
    QSignalSpy reset(screen->Model(), &QAbstractItemModel::modelReset);
    // Walk to 2 km north of it: the cache is behind, south.
    manager_->MoveTo(47.027, 8.0);
    Settle();
    Paint(screen);
    EXPECT_EQ(Text(Row(screen), "textDistance"), QStringLiteral("2.00 km"));
    EXPECT_EQ(Text(Row(screen), "txtDirection"), QStringLiteral("S"));
    EXPECT_EQ(reset.size(), 0);

    // Unloaded, the screen hears no more notices.
    screen->UnloadLayout();
    EXPECT_EQ(manager_->positionConnections, 0);
    EXPECT_EQ(screen->Model(), nullptr);
    manager_->MoveTo(47.0, 8.0);
    screen->LoadLayout();
    EXPECT_EQ(manager_->positionConnections, 1);
}

TEST_F(GeoCacheListScreenTest, SaveModeShowsSaveWhoseMenuEndsThePick)
{
    GeoCacheListScreen* screen = Open(true);
    auto* stack = Find<QStackedWidget>(screen, "stackedWidget");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("pageSave"));
    QSignalSpy done(screen, &GeoCacheListScreen::Done);
    Click(screen, "btnSave");
    EXPECT_EQ(MenuTexts(), QStringList{QStringLiteral("Save")});
    Choose(QStringLiteral("Save"));
    EXPECT_EQ(done.size(), 1);
    // Reloaded, the screen stays in save mode.
    screen->UnloadLayout();
    screen->LoadLayout();
    EXPECT_EQ(Find<QStackedWidget>(screen, "stackedWidget")->currentIndex(), 1);
}

TEST_F(GeoCacheListScreenTest, ScreenshotOfTheListWithRows)
{
    MakeList(7);
    list_->Pin(1)->fields.favoritePoints = 4;
    GeoCacheListScreen* screen = Open(false, 1);
    Paint(screen);
    SaveScreen(*screen, QStringLiteral("GeoCacheListScreen_rows"));
    EXPECT_EQ(Text(screen, "txtNumOfCaches"), QStringLiteral("7"));
}

}  // namespace
}  // namespace geocachescreentest

#include "GeoCacheListScreenTest.moc"
