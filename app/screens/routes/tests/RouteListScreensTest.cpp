// The route list and the route points screen over the layouts library and routes of a real
// user-data store, driven by taps and keys, with an owner flow that answers the screens' queries
// and records what reaches it: the rows and the filter text over filter, sort and search, Go only
// where it belongs, the list's change notices after Update() ran more than once; the points'
// rows for 0, 1 and 3 points, edit mode, moves at both ends, renaming, deletion; screenshots.
#include "WptScreensFixture.h"

#include "CvnIcon.h"
#include "CvnVirtualList.h"
#include "HeaderItems.h"
#include "RouteInfoStub.h"
#include "RouteInterfaces.h"
#include "RouteListItem.h"
#include "RouteListScreen.h"
#include "RoutePointsScreen.h"
#include "cvnScriptedTextInput.h"
#include "cvnTestUserStore.h"

#include <QDateTime>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace routescreentest {
namespace {

using cvnLayoutHostTesting::Find;

// The route list and route details flows' side: the route list, its sort state and the route
// being edited, handed out on request; every slot reached, in order.
class RouteOwner : public QWidget {
    Q_OBJECT
public:
    explicit RouteOwner(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }

    bool answers = true;
    Routes::IRouteDataInfoListPtr list;
    Routes::IRoutesSSManagerPtr state;
    Routes::IRouteDataPtr route;
    std::vector<std::string> calls;
    int listQueries = 0;

    void Clear() { calls.clear(); }
    int IconReceivers() const { return receivers(SIGNAL(sigRouteIconChanged(const Routes::IRouteDataInfo*))); }

public slots:
    bool QueryListInterface(Routes::IRouteDataInfoListPtr* out)
    {
        ++listQueries;
        if (!answers)
            return false;
        *out = list;
        return true;
    }
    bool QuerySSInterface(Routes::IRoutesSSManagerPtr* out)
    {
        if (!answers)
            return false;
        *out = state;
        return true;
    }
    bool QueryInterface(Routes::IRouteDataPtr* out)
    {
        if (!answers)
            return false;
        *out = route;
        return true;
    }
    // The route list flow's.
    void OnBackButton() { calls.push_back("Back"); }
    void OnContextMenu() { calls.push_back("Menu"); }
    void OnSortAndSearch() { calls.push_back("SortAndSearch"); }
    void OnGoRouteClicked(int row) { calls.push_back("Go " + std::to_string(row)); }
    void OnPreviewRoute(int row) { calls.push_back("Preview " + std::to_string(row)); }
    // The route details flow's.
    void OnAddPoint() { calls.push_back("AddPoint"); }
    void OnPointSelected(int row) { calls.push_back("Selected " + std::to_string(row)); }
    void OnDeletePoint(int row) { calls.push_back("Delete " + std::to_string(row)); }
    void OnMovePoint(int row, int to) { calls.push_back("Move " + std::to_string(row) + " " + std::to_string(to)); }
    void OnBackFromPoints() { calls.push_back("BackFromPoints"); }
    void OnGoFromPoints() { calls.push_back("GoFromPoints"); }
    void OnMenuFromPoints() { calls.push_back("MenuFromPoints"); }
    void OnMapFromPoints() { calls.push_back("MapFromPoints"); }
    void OnRouteIconChange() { calls.push_back("IconChange"); }
    void OnRouteNameChange() { calls.push_back("NameChange"); }

signals:
    void ItemClicked(int row);
    void sigRouteIconChanged(const Routes::IRouteDataInfo* route);
};

// A route whose icon is drawn (the test store has no symbol pictures), counting the asks.
class IconRoute final : public routetest::RouteInfoStub {
public:
    int GetKind() override { return 0x80; }
    UserDataObjects::UdoID_t GetId() override { return 7; }
    QString GetName() override { return QStringLiteral("Icon"); }
    QString GetPointCountText() override { return QStringLiteral("0"); }
    int GetMaxPointCount() override { return 500; }
    QPixmap GetIcon(int width, int height) override
    {
        ++iconAsks;
        QPixmap icon(width, height);
        icon.fill(Qt::red);
        return icon;
    }
    int iconAsks = 0;
};

struct Pt {
    double latitude, longitude, elevation;
    const char* name;
};

// Routes stored around the store's current position (46.5 N, 7.25 E).
class RouteScreensTest : public wptscreentest::WptScreensTest {
protected:
    void SetUp() override
    {
        WptScreensTest::SetUp();
        store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
        QString error;
        ASSERT_TRUE(store_->Open(&error)) << error.toStdString();
        Routes::CreateRoutesDataManager(data_);
        Routes::CreateRoutesSSManager(state_);
        ASSERT_TRUE(data_ && state_);
        flow_ = new RouteOwner(host_);
        flow_->state = state_;
        flow_->show();
    }
    void TearDown() override
    {
        delete flow_;
        flow_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state_.reset();
        data_.reset();
        store_.reset();
        WptScreensTest::TearDown();
    }

    Routes::IRouteDataPtr Make(const QString& name, const std::vector<Pt>& points, bool favorite = false,
                               bool media = false)
    {
        Routes::IRouteDataPtr route = data_->CreateObject();
        for (const Pt& p : points) {
            EXPECT_TRUE(route->InsertPoint(
                route->CreatePoint(p.latitude, p.longitude, p.elevation, QString::fromUtf8(p.name)), -1));
        }
        route->SetName(name);
        route->SetFavorite(favorite);
        if (media) {
            EXPECT_TRUE(dynamic_cast<UserDataObjects::CMediaAttachments&>(*route).AddMedia(
                QStringLiteral("\\HDD\\Pictures\\lake.jpg"), 1));
        }
        EXPECT_TRUE(route->Save()) << name.toStdString();
        return route;
    }
    // The list the flow builds from the sort state.
    void NewList()
    {
        flow_->list = data_->CreateList(state_->QueryText()->BuildQueryWithPosition());
        ASSERT_TRUE(flow_->list);
    }
    template <class Screen>
    Screen* Show(Screen* screen)
    {
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        Settle();
        return screen;
    }
    static QRect RowRect(CvnVirtualList* list, int row) { return list->visualRect(list->model()->index(row, 0)); }
    static void Paint(CvnVirtualList* list) { list->viewport()->grab(); }
    // The row as the list paints it.
    template <class Screen>
    static void FillRow(Screen* screen, int row)
    {
        QStyleOptionViewItem option;
        screen->FillItemCtrl(screen->Model()->index(row, 0), screen->Row(), option, 3);
    }

    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
    Routes::IRoutesDataManagerPtr data_;
    Routes::IRoutesSSManagerPtr state_;
    RouteOwner* flow_ = nullptr;

    const std::vector<Pt> lake_{{46.51, 7.25, 500.0, "Shore"}, {46.52, 7.26, 520.0, "Pier"},
                                {46.53, 7.27, 560.0, "Beach"}};
};

// ---- the route list ------------------------------------------------------------------------------

class RouteListScreenTest : public RouteScreensTest {
protected:
    void SetUp() override
    {
        RouteScreensTest::SetUp();
        // The store dates a route to the second and lists a date's routes in the order made: made
        // at the start of a second, the four share one date, whatever the machine's speed.
        const qint64 second = QDateTime::currentSecsSinceEpoch();
        ASSERT_TRUE(QTest::qWaitFor([second] { return QDateTime::currentSecsSinceEpoch() != second; }, 1500));
        // Alder is nearest and oldest, Cedar has no points, Birch no known elevations.
        Make(QStringLiteral("Alder"), {{46.501, 7.25, 500.0, "A1"}, {46.51, 7.25, 620.0, "A2"}}, true);
        Make(QStringLiteral("Cedar"), {});
        Make(QStringLiteral("Birch"), {{46.6, 7.25, -9999.0, "B1"}, {46.61, 7.26, -9999.0, "B2"}}, false, true);
        Make(QStringLiteral("Lake loop"), lake_, true);
    }
};

TEST_F(RouteListScreenTest, RowsAndFilterTextFollowFilterSortAndSearch)
{
    struct Case {
        const char* name;
        bool favorites;
        int sort;
        const char* search;
        bool showGo, keypad;
        const char* filter;
        std::vector<const char*> rows;
    };
    const Case cases[] = {
        {"all, nearest", false, 1, "", true, false, "All-Nearest", {"Alder", "Lake loop", "Birch", "Cedar"}},
        {"all, by date", false, 2, "", true, false, "All-Date", {"Alder", "Cedar", "Birch", "Lake loop"}},
        {"favourites by name", true, 3, "", true, false, "Favorites-Name", {"Alder", "Lake loop"}},
        {"a search replaces the text", false, 3, "Lake", true, false, "Lake", {"Lake loop"}},
        {"picking a route: no Go", false, 3, "", false, false, "All-Name", {"Alder", "Birch", "Cedar", "Lake loop"}},
        {"keypad: no Go", false, 3, "", true, true, "All-Name", {"Alder", "Birch", "Cedar", "Lake loop"}},
    };
    for (const Case& c : cases) {
        CorvanaControls::SetKeypadNavigation(c.keypad);
        state_->SetFavoritesOnly(&c.favorites);
        state_->SetSortKind(&c.sort);
        state_->SetNameFilter(QString::fromUtf8(c.search));
        NewList();
        QPointer<RouteListScreen> screen = Show(new RouteListScreen(flow_, flow_, c.showGo));
        EXPECT_EQ(Text(screen, "txtFilter"), QLatin1String(c.filter)) << c.name;
        EXPECT_EQ(Text(screen, "txtNumOfCaches"), QString::number(c.rows.size())) << c.name;
        ASSERT_EQ(screen->GetRowCount(QModelIndex()), int(c.rows.size())) << c.name;
        for (size_t n = 0; n < c.rows.size(); ++n) {
            FillRow(screen.data(), int(n));
            RouteListItem* row = screen->Row();
            const std::string what = std::string(c.name) + ", row " + c.rows[n];
            const QString name = QLatin1String(c.rows[n]);
            EXPECT_EQ(Text(row, "textName"), name) << what;
            const Routes::IRouteDataInfoPtr route = flow_->list->GetItem(int(n));
            EXPECT_EQ(Text(row, "textPointsCount"), QStringLiteral("( %1 )").arg(route->GetPoints()->Count())) << what;
            if (name == QLatin1String("Cedar")) {
                EXPECT_TRUE(Text(row, "textDistance").isEmpty()) << what << ": no points, no distance";
            } else {
                // Without a position from the bus the store's text is " ----- ", not empty.
                EXPECT_EQ(Text(row, "textDistance"),
                          route->GetPoints()->GetPoint(0)->GetPositionInfo()->GetDistanceText())
                    << what;
                EXPECT_FALSE(Text(row, "textDistance").isEmpty()) << what;
            }
            EXPECT_EQ(Text(row, "textElvChange"), route->GetElevationDifferenceText()) << what;
            if (name == QLatin1String("Birch")) {
                EXPECT_EQ(Text(row, "textElvChange"), QStringLiteral(" ----- ")) << what << ": elevations unknown";
            }
            EXPECT_EQ(Shown(row, "favoriteIcon"), name == QLatin1String("Alder") || name == QLatin1String("Lake loop"))
                << what;
            EXPECT_EQ(Shown(row, "ItemIcon_Picture"), name == QLatin1String("Birch")) << what;
            EXPECT_EQ(Shown(row, "btnGo"), c.showGo && !c.keypad) << what;
        }
        delete screen.data();
        Settle();
    }
}

TEST_F(RouteListScreenTest, TapsAndKeysReachTheFlowAndTheMissingTitleButtonIsReported)
{
    NewList();
    // The layout has no "titleButton": its connection fails with the debug line.
    static std::vector<std::string> debugLines;
    debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { debugLines.push_back(m.toStdString()); });
    RouteListScreen* screen = Show(new RouteListScreen(flow_, flow_, true));
    qInstallMessageHandler(previous);
    EXPECT_EQ(std::count(debugLines.begin(), debugLines.end(),
                         std::string("Connection fails or widget not found. See debug console.")),
              1);
    QSignalSpy clicked(flow_, &RouteOwner::ItemClicked);
    CvnVirtualList* list = screen->List();
    ASSERT_NE(list, nullptr);
    Paint(list);
    Tap(list->viewport(), RowRect(list, 2).topLeft() + QPoint(90, 15));
    // The Go button of row 1 (179, 6, 41 x 41 in the row).
    Tap(list->viewport(), RowRect(list, 1).topLeft() + QPoint(199, 26));
    ASSERT_EQ(clicked.size(), 1) << "the Go button is no row selection";
    EXPECT_EQ(clicked[0][0].toInt(), 2);
    Click(screen, "btnBack");
    Click(screen, "btnContextMenu");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"Go 1", "Back", "Menu"}));
    SaveScreen(*screen, QStringLiteral("RouteListScreen"));

    // Keypad: Left previews, Right goes, on the current row; not on auto-repeat, not without a row.
    flow_->Clear();
    CorvanaControls::SetKeypadNavigation(true);
    list->setCurrentIndex(QModelIndex());
    Key(screen, Qt::Key_Left);
    EXPECT_TRUE(flow_->calls.empty());
    list->setCurrentIndex(screen->Model()->index(3, 0));
    Key(screen, Qt::Key_Left);
    Key(screen, Qt::Key_Right);
    Key(screen, Qt::Key_Right, true);
    Key(screen, Qt::Key_Left, true);
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"Preview 3", "Go 3"}));
    // Without keypad navigation the keys are the base screen's.
    CorvanaControls::SetKeypadNavigation(false);
    flow_->Clear();
    Key(screen, Qt::Key_Right);
    EXPECT_TRUE(flow_->calls.empty());
    delete screen;
}

TEST_F(RouteListScreenTest, UpdateRunAgainLeavesOneChangeConnectionAndANewListReplacesTheOld)
{
    NewList();
    RouteListScreen* screen = Show(new RouteListScreen(flow_, flow_, true));
    ASSERT_NE(screen->Model(), nullptr);
    // As the flow does after a sort change, and the layout's hook again.
    screen->Update();
    screen->Update();
    screen->ConnectData();
    ASSERT_NE(screen->Model(), nullptr);
    QSignalSpy resets(screen->Model(), &QAbstractItemModel::modelReset);
    Make(QStringLiteral("Dogwood"), lake_);  // the store's change notice
    Settle();
    EXPECT_EQ(resets.size(), 1) << "one change, one reload";
    EXPECT_EQ(screen->GetRowCount(QModelIndex()), 5);
    EXPECT_EQ(Text(screen, "txtNumOfCaches"), QStringLiteral("5"));
    EXPECT_GT(screen->List()->verticalScrollBar()->maximum(), 0) << "five rows of 53 px scroll in 240 px";

    // A new list from the flow: the view counts its rows, the old list no longer reaches the screen.
    const Routes::IRouteDataInfoListPtr old = flow_->list;
    const bool favorites = true;
    state_->SetFavoritesOnly(&favorites);
    NewList();
    screen->Update();
    Settle();
    EXPECT_EQ(screen->GetRowCount(QModelIndex()), 2);
    EXPECT_EQ(Text(screen, "txtNumOfCaches"), QStringLiteral("2"));
    EXPECT_EQ(screen->List()->verticalScrollBar()->maximum(), 0) << "two rows fit";
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/1"));
    QSignalSpy later(screen->Model(), &QAbstractItemModel::modelReset);
    old->SetQuery(QStringLiteral("SEARCH(ROUTES),SORT_BY(NAME)"));
    Settle();
    EXPECT_EQ(later.size(), 0);

    // After the layout went and came back the change notice reaches the screen once.
    screen->UnloadLayout();
    EXPECT_EQ(screen->Model(), nullptr);
    screen->LoadLayout();
    Settle();
    ASSERT_NE(screen->Model(), nullptr);
    QSignalSpy reloaded(screen->Model(), &QAbstractItemModel::modelReset);
    Make(QStringLiteral("Elm"), lake_, true);
    Settle();
    EXPECT_EQ(reloaded.size(), 1);
    EXPECT_EQ(Text(screen, "txtNumOfCaches"), QStringLiteral("3"));
    delete screen;
}

// A flow without the queries: the screen keeps what it showed and lists nothing.
TEST_F(RouteScreensTest, AFlowWithoutAnswersLeavesBothScreensAsTheyWere)
{
    QWidget silent(host_);
    silent.setGeometry(0, 0, 240, 320);
    silent.show();
    RouteListScreen* list = Show(new RouteListScreen(&silent, &silent, true));
    TescaBaseScreen::SetWidgetText(list, QStringLiteral("txtFilter"), QStringLiteral("kept"));
    list->Update();
    EXPECT_EQ(Text(list, "txtFilter"), QStringLiteral("kept"));
    EXPECT_EQ(Text(list, "txtNumOfCaches"), QStringLiteral("0"));
    EXPECT_EQ(list->GetRowCount(QModelIndex()), 0);
    delete list;

    RoutePointsScreen* points = Show(new RoutePointsScreen(&silent, &silent));
    EXPECT_EQ(Text(points, "txtCount"), QStringLiteral("(%1)")) << "the layout's text";
    EXPECT_EQ(points->GetRowCount(QModelIndex()), 1) << "the add row alone";
    cvnScreensTesting::TextInputScript script;
    cvnScreensTesting::ScriptedTextInputGuard guard(&script);
    points->OnEditPoint(0);
    EXPECT_EQ(script.runs, 0);
    delete points;
}

TEST_F(RouteScreensTest, AnEmptyRouteListShowsNoRowsAndZero)
{
    NewList();
    RouteListScreen* screen = Show(new RouteListScreen(flow_, flow_, true));
    EXPECT_EQ(screen->GetRowCount(QModelIndex()), 0);
    EXPECT_EQ(Text(screen, "txtNumOfCaches"), QStringLiteral("0"));
    int page = 0, pages = 0;
    screen->List()->GetListPageInfo(page, pages);
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("%1/%2").arg(page).arg(pages));
    EXPECT_EQ(Text(screen, "txtFilter"), QStringLiteral("All-Nearest"));
    delete screen;
}

// ---- the route's points --------------------------------------------------------------------------

class RoutePointsScreenTest : public RouteScreensTest {
protected:
    RoutePointsScreen* Open(const std::vector<Pt>& points)
    {
        flow_->route = Make(QStringLiteral("Lake loop"), points, true);
        return Show(new RoutePointsScreen(flow_, flow_));
    }
    static QStackedWidget* Pages(RoutePointsScreen* screen)
    {
        return Find<QStackedWidget>(screen->Row(), "stackedWidget");
    }
    static QString PageOf(RoutePointsScreen* screen, int row)
    {
        FillRow(screen, row);
        return Pages(screen)->currentWidget()->objectName();
    }
    // A row's button as the person taps it: its centre in the row.
    void TapButton(RoutePointsScreen* screen, int row, const char* button)
    {
        FillRow(screen, row);
        QWidget* widget = Find<QWidget>(screen->Row(), button);
        ASSERT_NE(widget, nullptr) << button;
        const QPoint inRow = widget->mapTo(screen->Row(), widget->rect().center());
        Paint(screen->List());
        Tap(screen->List()->viewport(), RowRect(screen->List(), row).topLeft() + inRow);
    }
    static std::string NameAt(const Routes::IRouteDataPtr& route, int row)
    {
        return route->GetPoints()->GetPoint(row)->GetName().toStdString();
    }
};

TEST_F(RoutePointsScreenTest, RowsForNoneOneAndThreePointsWithTheAddRowLast)
{
    struct Case {
        const char* name;
        std::vector<Pt> points;
    };
    const Case cases[] = {
        {"no points", {}},
        {"one point", {lake_[0]}},
        {"three points", lake_},
    };
    for (const Case& c : cases) {
        flow_->Clear();
        QPointer<RoutePointsScreen> screen = Open(c.points);
        const int n = int(c.points.size());
        EXPECT_EQ(screen->GetRowCount(QModelIndex()), n + 1) << c.name;
        EXPECT_EQ(Text(screen, "txtCount"), QStringLiteral("(%1)").arg(n)) << c.name;
        EXPECT_EQ(Text(screen, "txtDistanceToolBar"), flow_->route->GetLengthText()) << c.name;
        for (const char* name : {"btnGo", "btnMap", "previewIcon", "goIcon"}) {
            EXPECT_EQ(Shown(screen, name), n > 1) << c.name << ": " << name;
        }
        // The header shows the route.
        ASSERT_NE(screen->Header(), nullptr);
        EXPECT_EQ(Text(screen->Header(), "textName"), QStringLiteral("Lake loop")) << c.name;
        EXPECT_TRUE(Shown(screen->Header(), "iconFavorite")) << c.name;
        for (int row = 0; row < n; ++row) {
            EXPECT_EQ(PageOf(screen, row), QStringLiteral("pageNormal")) << c.name << " row " << row;
            EXPECT_EQ(Text(screen->Row(), "textName"), QLatin1String(c.points[row].name)) << c.name;
            const QString leg = Text(screen->Row(), "textDistance");
            if (row == 0) {
                EXPECT_EQ(leg, QStringLiteral(" ----- ")) << c.name;
            } else {
                EXPECT_NE(leg.trimmed(), QStringLiteral("-----")) << c.name << " row " << row;
            }
            // Standing still: the compass point, no arrow.
            EXPECT_TRUE(Shown(screen->Row(), "txtDirection")) << c.name;
            EXPECT_FALSE(Shown(screen->Row(), "statDirection")) << c.name;
            EXPECT_TRUE(Shown(screen->Row(), "btnDel")) << c.name;
        }
        EXPECT_EQ(PageOf(screen, n), QStringLiteral("pageAdd")) << c.name;
        // Taps: the add row asks for a point, a point row selects it; each drawn into view first,
        // as a person draws the list up to the row.
        const auto tapRow = [&](int row) {
            screen->List()->scrollTo(screen->List()->model()->index(row, 0));
            Paint(screen->List());
            Tap(screen->List()->viewport(), RowRect(screen->List(), row).topLeft() + QPoint(90, 20));
        };
        tapRow(n);
        if (n > 0)
            tapRow(n - 1);
        std::vector<std::string> expected{"AddPoint"};
        if (n > 0)
            expected.push_back("Selected " + std::to_string(n - 1));
        EXPECT_EQ(flow_->calls, expected) << c.name;
        if (n > 1) {
            Click(screen, "btnGo");
            Click(screen, "btnMap");
            Click(screen, "btnContextMenu");
            EXPECT_EQ(std::vector<std::string>(flow_->calls.end() - 3, flow_->calls.end()),
                      (std::vector<std::string>{"GoFromPoints", "MapFromPoints", "MenuFromPoints"}));
        }
        delete screen.data();
        Settle();
    }
}

// The layout lets the points run on under the touch bar and, on a keypad model, under the
// corners' hints: the list ends above whichever of them shows, so that the add row, drawn up to
// the list's end, shows whole and clear of them.
TEST_F(RoutePointsScreenTest, TheAddRowDrawnUpShowsWholeAboveTheBarOrTheHints)
{
    struct Case {
        const char* name;
        bool keypad;
        std::vector<Pt> points;
        std::vector<const char*> over;  // what the list ends above; none: the layout's bottom
    };
    const Case cases[] = {
        {"touch", false, lake_, {"statusBar"}},
        {"keypad", true, lake_, {"previewIcon", "goIcon"}},
        {"keypad, one point: no hints", true, {lake_[0]}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CorvanaControls::SetKeypadNavigation(c.keypad);
        flow_->Clear();
        QPointer<RoutePointsScreen> screen = Open(c.points);
        Settle();
        CvnVirtualList* list = screen->List();
        ASSERT_NE(list, nullptr);
        int end = 119 + 191 - 1;  // the layout's
        for (const char* name : c.over) {
            const QWidget* over = Find<QWidget>(screen, name);
            ASSERT_NE(over, nullptr) << name;
            ASSERT_TRUE(over->isVisible()) << name;
            end = std::min(end, over->y() - 1);
        }
        EXPECT_EQ(list->geometry().bottom(), end);
        list->scrollToBottom();
        Settle();
        const int addRow = int(c.points.size());
        const QRect add = RowRect(list, addRow);
        EXPECT_TRUE(list->viewport()->rect().contains(add)) << "the add row cut by the list's end";
        const QRect onScreen(list->viewport()->mapTo(screen, add.topLeft()), add.size());
        for (const char* name : {"statusBar", "previewIcon", "goIcon"}) {
            const QWidget* over = Find<QWidget>(screen, name);
            if (over != nullptr && over->isVisible()) {
                EXPECT_FALSE(onScreen.intersects(over->geometry())) << "the add row under " << name;
            }
        }
        delete screen.data();
        Settle();
    }
    CorvanaControls::SetKeypadNavigation(false);
}

TEST_F(RoutePointsScreenTest, EditModeMovesBeyondBothEndsAndBackLeavesItFirst)
{
    RoutePointsScreen* screen = Open(lake_);
    screen->OnEditPoints();
    Settle();
    ASSERT_TRUE(screen->IsEditMode());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(PageOf(screen, row), QStringLiteral("pageEdit")) << row;
    }
    EXPECT_EQ(PageOf(screen, 3), QStringLiteral("pageAdd"));
    FillRow(screen, 1);
    EXPECT_EQ(Text(screen->Row(), "textName_2"), QStringLiteral("Pier"));
    SaveScreen(*screen, QStringLiteral("RoutePointsScreen_edit"));

    TapButton(screen, 0, "btnPageUp");
    TapButton(screen, 2, "btnPageDown");
    TapButton(screen, 1, "btnPageDown");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"Move 0 -1", "Move 2 3", "Move 1 2"}));

    // Back leaves edit mode and stays; the title button is Back; then Back goes.
    flow_->Clear();
    Click(screen, "btnSubTitle");
    EXPECT_FALSE(screen->IsEditMode());
    EXPECT_TRUE(flow_->calls.empty());
    EXPECT_EQ(PageOf(screen, 0), QStringLiteral("pageNormal"));
    Click(screen, "btnBack");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"BackFromPoints"}));
    delete screen;
}

TEST_F(RoutePointsScreenTest, KeypadMovesWrapTheFocusAtBothEndsAndDeleteTakesTheCurrentRow)
{
    CorvanaControls::SetKeypadNavigation(true);
    RoutePointsScreen* screen = Open(lake_);
    FillRow(screen, 0);
    EXPECT_FALSE(Shown(screen->Row(), "btnDel")) << "keypad rows have no delete button";
    EXPECT_FALSE(Shown(screen->Row(), "emptySpaceDel"));
    screen->OnEditPoints();
    screen->SetFocusedWidget(screen->List());
    screen->List()->setCurrentIndex(screen->Model()->index(2, 0));
    Key(screen, Qt::Key_Right);  // "btnPageUp"
    Key(screen, Qt::Key_Right);  // "btnPageDown"
    EXPECT_EQ(screen->FocusedPart(), QStringLiteral("btnPageDown"));
    Key(screen, Qt::Key_Return);
    EXPECT_EQ(screen->List()->currentIndex().row(), 0) << "down from the last point wraps to the first";
    Key(screen, Qt::Key_Left);  // "btnPageUp"
    EXPECT_EQ(screen->FocusedPart(), QStringLiteral("btnPageUp"));
    Key(screen, Qt::Key_Return);
    EXPECT_EQ(screen->List()->currentIndex().row(), 2) << "up from the first point wraps to the last";
    Key(screen, Qt::Key_Left);  // back on the row itself: Return moves nothing
    EXPECT_EQ(screen->FocusedPart(), QStringLiteral("ITEM"));
    Key(screen, Qt::Key_Return);
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"Move 2 3", "Move 0 -1"}));

    flow_->Clear();
    screen->List()->setCurrentIndex(screen->Model()->index(1, 0));
    screen->OnDeletePoint();
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"Delete 1"}));
    delete screen;
}

TEST_F(RoutePointsScreenTest, KeypadUpAndDownCycleThroughHeaderTitleAndList)
{
    CorvanaControls::SetKeypadNavigation(true);
    RoutePointsScreen* screen = Open(lake_);
    screen->SetFocusedWidget(screen->List());
    screen->List()->setCurrentIndex(screen->Model()->index(0, 0));
    struct Step {
        int key;
        const char* focus;  // the focused widget afterwards
        int row;            // the list's current row afterwards, when the list has the focus
    };
    const Step steps[] = {
        {Qt::Key_Up, "lvPoints", 0},  // the list moved its row first: only the focused row follows
        {Qt::Key_Up, "btnSubTitle", -1},
        {Qt::Key_Up, "btnCover", -1},
        {Qt::Key_Up, "lvPoints", 3},  // entering with Up: the add row
        {Qt::Key_Down, "btnCover", -1},
        {Qt::Key_Down, "btnSubTitle", -1},
        {Qt::Key_Down, "lvPoints", 0},  // entering with Down: the first row
    };
    int n = 0;
    for (const Step& step : steps) {
        Key(screen, step.key);
        ASSERT_NE(screen->FocusedWidget(), nullptr) << n;
        EXPECT_EQ(screen->FocusedWidget()->objectName(), QLatin1String(step.focus)) << "step " << n;
        if (step.row >= 0) {
            EXPECT_EQ(screen->List()->currentIndex().row(), step.row) << "step " << n;
        }
        ++n;
    }
    // A refresh (edit mode) keeps the list's row.
    screen->List()->setCurrentIndex(screen->Model()->index(2, 0));
    Key(screen, Qt::Key_Down);  // the focused row follows the list
    screen->OnEditPoints();
    EXPECT_EQ(screen->List()->currentIndex().row(), 2);
    delete screen;
}

TEST_F(RoutePointsScreenTest, DeleteIsAskedByTheRowsButtonName)
{
    RoutePointsScreen* screen = Open(lake_);
    // The larger empty space lies over the delete key and takes its taps.
    TapButton(screen, 1, "emptySpaceDel");
    screen->OnSubButtonClicked(2, QStringLiteral("btnDel"));
    screen->OnSubButtonClicked(0, QStringLiteral("RoutePointItemCtrl"));
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"Delete 1", "Delete 2"}));
    delete screen;
}

TEST_F(RoutePointsScreenTest, RenamingKeepsAtMost119CharactersAndACancelKeepsTheName)
{
    cvnScreensTesting::TextInputScript script;
    cvnScreensTesting::ScriptedTextInputGuard guard(&script);
    RoutePointsScreen* screen = Open(lake_);
    screen->OnEditPoints();
    Settle();
    struct Case {
        const char* name;
        bool accept;
        QString text;
        std::string expected;
    };
    const QString longName = QString(130, QChar(u'Ä'));
    const Case cases[] = {
        {"renamed", true, QStringLiteral("Jetty"), "Jetty"},
        {"130 characters cut to 119", true, longName, longName.left(119).toStdString()},
        {"cancelled", false, QStringLiteral("Ignored"), longName.left(119).toStdString()},
        {"empty", true, QString(), longName.left(119).toStdString()},
    };
    for (const Case& c : cases) {
        script.accept = c.accept;
        script.text = c.text;
        const QString before = QString::fromStdString(NameAt(flow_->route, 1));
        Paint(screen->List());
        Tap(screen->List()->viewport(), RowRect(screen->List(), 1).topLeft() + QPoint(100, 20));
        EXPECT_EQ(script.title, QStringLiteral("Point name")) << c.name;
        EXPECT_EQ(script.initial, before) << c.name;
        EXPECT_EQ(NameAt(flow_->route, 1), c.expected) << c.name;
        EXPECT_TRUE(screen->IsEditMode()) << c.name;
        FillRow(screen, 1);
        EXPECT_EQ(Text(screen->Row(), "textName_2").toStdString(), c.expected) << c.name;
    }
    EXPECT_EQ(script.runs, 4);
    EXPECT_TRUE(flow_->calls.empty()) << "renaming is the screen's own";
    // Without the route from the flow nothing is asked.
    flow_->answers = false;
    screen->OnEditPoint(1);
    EXPECT_EQ(script.runs, 4);
    delete screen;
}

TEST_F(RoutePointsScreenTest, HeaderButtonsReachTheFlowAndFollowItsIconChange)
{
    RoutePointsScreen* screen = Open(lake_);
    RouteHeaderItem* header = screen->Header();
    ASSERT_NE(header, nullptr);
    emit header->IconClicked();
    emit header->NameClicked();
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"IconChange", "NameChange"}));
    // Loaded twice: the flow's change still reaches the header once.
    screen->UnloadLayout();
    screen->LoadLayout();
    Settle();
    header = screen->Header();
    ASSERT_NE(header, nullptr);
    auto* icon = Find<CvnIcon>(header, "icon");
    ASSERT_NE(icon, nullptr);
    IconRoute changed;
    emit flow_->sigRouteIconChanged(&changed);
    EXPECT_EQ(icon->image().size(), icon->size()) << "the new icon at the header's size";
    EXPECT_EQ(changed.iconAsks, 2) << "icon and cover, once";
    EXPECT_EQ(flow_->IconReceivers(), 1);
    delete screen;
}

}  // namespace
}  // namespace routescreentest

#include "RouteListScreensTest.moc"
