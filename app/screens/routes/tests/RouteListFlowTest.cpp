// The route list flow over a real store with fixture routes, the layouts library and the main
// frame, with the other areas' flows recording what reaches them: the menu by state, model kind,
// keypad navigation and rows; the refused and the opened new route; the stored sort state and
// the name search that does not outlive the flow; deleting all in place; import and export;
// guidance and preview, with the question while a route runs; rows that are gone; the picker's
// attach outcomes; the card removed while the list is hidden; screenshots.
#include "CvnVirtualList.h"
#include "HeaderItems.h"
#include "ProductConfig.h"
#include "RouteDetailPages.h"
#include "RouteInterfaces.h"
#include "RouteListFlowDoubles.h"
#include "RouteListFlowMngr.h"
#include "RouteListScreen.h"
#include "SettingsSchema.h"
#include "UiHelpers.h"
#include "WptFlowFixture.h"
#include "cvnScriptedTextInput.h"
#include "cvnTestUserStore.h"

#ifdef CVN_DEMO_WAYPOINTS
#include "DemoRoutes.h"
#include <filesystem>
#include <fstream>
#endif

#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using routelistflowtest::Log;
using UserDataObjects::UdoID_t;

constexpr uint32_t kStateSetting = 0x1B00116E;
const QString kDefaultState = QStringLiteral("SEARCH(ROUTES),SORT_BY(NEAREST(%1, %2))");
const QString kByName = QStringLiteral("SEARCH(ROUTES),SORT_BY(NAME)");

// The system manager's side: the card's removal.
class CardSignals : public QObject {
    Q_OBJECT
signals:
    void SigSdCardRemove(QString root);
};

// The route details flow's side of its entry: the route handed over and the page asked for.
class RecordingDetailsFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit RecordingDetailsFlow(Log* log) : m_log(log) {}
    void Start() override { m_log->push_back("details: started"); }
    Q_INVOKABLE void SetRoute(Routes::IRouteDataPtr* handed)
    {
        route = handed != nullptr ? *handed : Routes::IRouteDataPtr();
        m_log->push_back("details: SetRoute " + std::to_string(route ? route->GetId() : 0u));
    }
    Q_INVOKABLE void ShowRouteDetails() { m_log->push_back("details: ShowRouteDetails"); }
    Q_INVOKABLE void ShowRoutePoints() { m_log->push_back("details: ShowRoutePoints"); }
    Routes::IRouteDataPtr route;

private:
    Log* m_log;
};

// The store's manager with its space and limit answers taken from the test.
class LimitedRoutes final : public Routes::IRoutesDataManager {
public:
    LimitedRoutes(const bool* space, const bool* below) : m_space(space), m_below(below)
    {
        Routes::CreateRoutesDataManager(m_real);
    }
    Routes::IRouteDataInfoListPtr CreateList(const QString& query) override { return m_real->CreateList(query); }
    Routes::IRouteDataPtr GetObject(UdoID_t id) override { return m_real->GetObject(id); }
    Routes::IRouteDataPtr EditObject(Routes::IRouteDataPtr object) override { return m_real->EditObject(object); }
    Routes::IRouteDataPtr EditObject(Routes::IRouteDataInfoPtr object) override
    {
        return m_real->EditObject(object);
    }
    Routes::IRouteDataPtr CreateObject() override { return m_real->CreateObject(); }
    bool DeleteAll() override { return m_real->DeleteAll(); }
    bool HasFreeSpace() override { return *m_space; }
    bool IsBelowLimit() override { return *m_below; }
    bool GetRouteBoundingBox(UdoID_t id, double* a, double* b, double* c, double* d) override
    {
        return m_real->GetRouteBoundingBox(id, a, b, c, d);
    }

private:
    Routes::IRoutesDataManagerPtr m_real;
    const bool* m_space;
    const bool* m_below;
};

struct Pt {
    double latitude, longitude;
};

class RouteListFlowTest : public wptflowtest::WptFlowFixture {
protected:
    void SetUp() override
    {
        SetUpFrameWithStore(store_);
        if (HasFatalFailure())
            return;
        Routes::CreateRoutesDataManager(data_);
        // From the current position (46.5 N, 7.25 E) the nearest first: Alder, Lake loop, Birch, Single.
        alder_ = Make("Alder", {{46.501, 7.25}, {46.51, 7.25}}, true);
        birch_ = Make("Birch", {{46.6, 7.25}, {46.61, 7.26}});
        lake_ = Make("Lake loop", {{46.51, 7.25}, {46.52, 7.26}, {46.53, 7.27}}, true);
        single_ = Make("Single", {{46.7, 7.25}});
        areas_ = std::make_unique<routelistflowtest::OtherAreas>(&log_);
        RegisterFlowFactory(QStringLiteral("RouteDetailsFlow"), [this] { return new RecordingDetailsFlow(&log_); });
        RegisterFlowFactory(QStringLiteral("RouteListFlow"), [this] {
            RouteListFlowServices s;
            s.systemManager = [this]() -> QObject* { return &card_; };
            s.showMessageBox = [this](QWidget*, const QString& text, const QString& title, unsigned flags, int ms) {
                log_.push_back("modal '" + text.toStdString() + "' '" + title.toStdString() + "' " +
                               QString::number(flags, 16).toStdString() + " " + std::to_string(ms));
                return false;
            };
            s.dataManager = [this] { return Routes::IRoutesDataManagerPtr(new LimitedRoutes(&space_, &belowLimit_)); };
            return new RouteListFlowMngr(nullptr, s);
        });
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RegisterFlowFactory(QStringLiteral("RouteListFlow"), nullptr);
        RegisterFlowFactory(QStringLiteral("RouteDetailsFlow"), nullptr);
        areas_.reset();
        data_.reset();
        store_.reset();
        MainFramePopupTest::TearDown();
        SetModelKind(ProductConfig::kSelectedModelKind);
    }

    UdoID_t Make(const char* name, const std::vector<Pt>& points, bool favorite = false)
    {
        Routes::IRouteDataPtr route = data_->CreateObject();
        int n = 0;
        for (const Pt& p : points) {
            EXPECT_TRUE(route->InsertPoint(
                route->CreatePoint(p.latitude, p.longitude, 500.0, QStringLiteral("P%1").arg(++n)), -1));
        }
        route->SetName(QString::fromUtf8(name));
        route->SetFavorite(favorite);
        EXPECT_TRUE(route->Save()) << name;
        return route->GetId();
    }

    // As the main menu opens it.
    RouteListFlowMngr* Open()
    {
        auto* flow = qobject_cast<RouteListFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("RouteListFlow"), QStringLiteral("RouteList"), true));
        if (flow != nullptr) {
            flow->setGeometry(0, 0, 240, 320);
            flow->show();
        }
        Settle();
        return flow;
    }
    static std::vector<std::string> Names(const RouteListFlowMngr* flow)
    {
        std::vector<std::string> names;
        for (int row = 0; flow->List() && row < flow->List()->Count(); ++row)
            names.push_back(flow->List()->GetItem(row)->GetName().toStdString());
        return names;
    }
    // Posted events, then the deletions they asked for.
    static void SettleDeletions()
    {
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void OpenMenu(RouteListFlowMngr* flow) { Press(flow->ListScreen(), "btnContextMenu"); }
    static QString Text(const QWidget* screen, const char* name)
    {
        const auto* box = screen != nullptr ? screen->findChild<CvnTextBox*>(QLatin1String(name)) : nullptr;
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    static QString StateText(const RouteListFlowMngr* flow)
    {
        QString text;
        flow->State()->QueryText()->BuildQuery(text);
        return text;
    }
    QString State() const
    {
        const auto it = store_->textSettings.find(kStateSetting);
        return it == store_->textSettings.end() ? QString() : it->second;
    }

    Log log_;
    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
    Routes::IRoutesDataManagerPtr data_;
    UdoID_t alder_ = 0, birch_ = 0, lake_ = 0, single_ = 0;
    std::unique_ptr<routelistflowtest::OtherAreas> areas_;
    CardSignals card_;
    bool space_ = true;
    bool belowLimit_ = true;
    cvnScreensTesting::TextInputScript input_;
    cvnScreensTesting::ScriptedTextInputGuard inputGuard_{&input_};
};

TEST_F(RouteListFlowTest, TheMenuFollowsStateModelKindKeypadAndRows)
{
    const std::vector<std::string> full = {"Sort & Search", "Add Route", "Import...", "Export...", "Delete All"};
    struct Case {
        const char* what;
        QString state;
        int modelKind;
        bool keypad;
        bool emptyStore;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"default state", QString(), 1, false, false, full},
        {"a stored name search is dropped", kDefaultState + QStringLiteral(",NAME(\"Zz\")"), 1, false, false, full},
        {"favourites", kDefaultState + QStringLiteral(",FROM_FAVORITES_LIST"), 1, false, false,
         {"View All", "Sort & Search", "Add Route", "Import...", "Export...", "Delete All"}},
        {"by date", QStringLiteral("SEARCH(ROUTES),SORT_BY(DATE)"), 1, false, false,
         {"View All", "Sort & Search", "Add Route", "Import...", "Export...", "Delete All"}},
        {"model 2 sorts only", QString(), 2, false, false,
         {"Sort", "Add Route", "Import...", "Export...", "Delete All"}},
        {"model 0", QString(), 0, false, false, full},
        {"keypad", QString(), 1, true, false, {"Sort & Search", "Add Route", "Delete All"}},
        {"empty store", QString(), 1, false, true, {"Sort & Search", "Add Route", "Import..."}},
        {"empty store, favourites", kDefaultState + QStringLiteral(",FROM_FAVORITES_LIST"), 1, false, true,
         {"View All", "Sort & Search", "Add Route", "Import..."}},
        {"empty store, keypad", QString(), 1, true, true, {"Sort & Search", "Add Route"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetModelKind(c.modelKind);
        if (c.emptyStore) {
            ASSERT_TRUE(data_->DeleteAll());
        }
        store_->textSettings[kStateSetting] = c.state;
        QPointer<RouteListFlowMngr> flow = Open();
        ASSERT_NE(flow, nullptr);
        ASSERT_NE(flow->ListScreen(), nullptr);
        CorvanaControls::SetKeypadNavigation(c.keypad);
        const QString before = StateText(flow);
        OpenMenu(flow);
        EXPECT_EQ(MenuTexts(), c.texts);
        // Asking whether the state is off the default leaves the state as it was.
        EXPECT_EQ(StateText(flow), before);
        CloseMenu();
        CorvanaControls::SetKeypadNavigation(false);
        flow->close();
        Settle();
    }
}

TEST_F(RouteListFlowTest, AddRouteIsRefusedWithTheWarningsOrOpensTheNewRouteOnItsPointsPage)
{
    QPointer<RouteListFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    struct Case {
        bool space, below;
        const char* box;
    };
    const Case refusals[] = {
        {false, true,
         "box 'Route cannot be created. Memory on your Ventrix/SD Card extremely low. Please create space and "
         "re-save.' 'Warning' 1010 0"},
        {false, false,
         "box 'Route cannot be created. Memory on your Ventrix/SD Card extremely low. Please create space and "
         "re-save.' 'Warning' 1010 0"},
        {true, false, "box 'The maximum number of routes has been reached' 'Warning' 1010 0"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.box);
        log_.clear();
        space_ = c.space;
        belowLimit_ = c.below;
        OpenMenu(flow);
        Choose("Add Route");
        EXPECT_EQ(log_, Log{c.box});
        EXPECT_TRUE(flow->isVisible()) << "the list stays";
        EXPECT_EQ(FindFlow(QStringLiteral("RouteDetailsFlow"), QStringLiteral("MainRouteDetailsFlow")), nullptr);
        EXPECT_TRUE(routelistflowtest::OtherAreas::Answer(1));
    }

    // Room: a new route, never stored, on the details flow's points page; the list hides meanwhile.
    log_.clear();
    space_ = belowLimit_ = true;
    OpenMenu(flow);
    Choose("Add Route");
    EXPECT_EQ(log_, (Log{"details: SetRoute 0", "details: ShowRouteDetails", "details: ShowRoutePoints"}));
    auto* details = qobject_cast<RecordingDetailsFlow*>(
        FindFlow(QStringLiteral("RouteDetailsFlow"), QStringLiteral("MainRouteDetailsFlow")));
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->route);
    EXPECT_EQ(details->route->GetPoints()->Count(), 0);
    EXPECT_FALSE(flow->isVisible());
    EXPECT_TRUE(details->isVisible());

    // Its end brings the list back on a new list screen; the details flow is kept, hidden.
    QPointer<RouteListScreen> before = flow->ListScreen();
    emit details->BackEvent(details);
    SettleDeletions();
    EXPECT_TRUE(flow->isVisible());
    EXPECT_FALSE(details->isVisible());
    EXPECT_EQ(before, nullptr) << "the old list screen is closed";
    ASSERT_NE(flow->ListScreen(), nullptr);
    EXPECT_TRUE(flow->ListScreen()->isVisible());

    // A row opens the same details flow on the route's overview; leaving the list closes both.
    log_.clear();
    TapRow(flow->ListScreen(), 0);
    EXPECT_EQ(log_, (Log{"details: SetRoute " + std::to_string(alder_), "details: ShowRouteDetails"}));
    EXPECT_EQ(FindFlow(QStringLiteral("RouteDetailsFlow"), QStringLiteral("MainRouteDetailsFlow")), details);
    emit details->BackEvent(details);
    Settle();
    QPointer<UIFlowMngr> kept(details);
    QSignalSpy back(flow.data(), &UIFlowMngr::BackEvent);
    Press(flow->ListScreen(), "btnBack");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(back.size(), 1);
    EXPECT_TRUE(flow == nullptr || !flow->IsAlive());
    EXPECT_TRUE(kept == nullptr || !kept->IsAlive());
}

TEST_F(RouteListFlowTest, TheSortStateIsStoredAndANameSearchDoesNotOutliveTheFlow)
{
    EXPECT_EQ(SettingsSchema::CurrentSettingId(SettingsSchema::Key::RTE_SS_STATE), kStateSetting);
    QPointer<RouteListFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Alder", "Lake loop", "Birch", "Single"}));
    EXPECT_EQ(Text(flow->ListScreen(), "txtFilter"), QStringLiteral("All-Nearest"));

    // Name and favourites on the sort page: stored and applied only on leaving it.
    OpenMenu(flow);
    Choose("Sort & Search");
    ASSERT_NE(flow->SortScreen(), nullptr);
    EXPECT_FALSE(flow->ListScreen()->isVisible());
    Press(flow->SortScreen(), "btnNameSort");
    Press(flow->SortScreen(), "btnShowAll");
    EXPECT_TRUE(State().isEmpty());
    EXPECT_EQ(Names(flow).size(), 4u);
    Press(flow->SortScreen(), "btnBack");
    EXPECT_EQ(State(), kByName + QStringLiteral(",FROM_FAVORITES_LIST"));
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Alder", "Lake loop"}));
    ASSERT_NE(flow->ListScreen(), nullptr);
    EXPECT_TRUE(flow->ListScreen()->isVisible());
    EXPECT_EQ(Text(flow->ListScreen(), "txtFilter"), QStringLiteral("Favorites-Name"));

    // A name search: applied at once and stored; it replaces the favourites filter in the text.
    OpenMenu(flow);
    Choose("Sort & Search");
    input_.text = QStringLiteral("Bir");
    Press(flow->SortScreen(), "btnSearch");
    EXPECT_EQ(input_.title, QStringLiteral("Enter name"));
    EXPECT_TRUE(input_.initial.isEmpty());
    EXPECT_EQ(input_.maxLength, 0);
    EXPECT_EQ(State(), kByName + QStringLiteral(",NAME(\"Bir\")"));
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Birch"}));
    EXPECT_EQ(Text(flow->ListScreen(), "txtFilter"), QStringLiteral("Bir"));
    // Asking the menu whether to offer "View All" keeps the favourites filter behind the search.
    OpenMenu(flow);
    EXPECT_EQ(MenuTexts().front(), "View All");
    CloseMenu();
    bool favorites = false;
    flow->State()->GetFavoritesOnly(&favorites);
    EXPECT_TRUE(favorites);

    // A new flow drops the name search; the sort survives.
    flow->close();
    Settle();
    flow = Open();
    ASSERT_NE(flow, nullptr);
    QString search = QStringLiteral("unset");
    flow->State()->GetNameFilter(&search);
    EXPECT_TRUE(search.isEmpty());
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Alder", "Birch", "Lake loop", "Single"}));

    // "View All" after a search: everything, nearest first, and that state stored.
    OpenMenu(flow);
    Choose("Sort & Search");
    input_.text = QStringLiteral("Lake");
    Press(flow->SortScreen(), "btnSearch");
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Lake loop"}));
    OpenMenu(flow);
    Choose("View All");
    EXPECT_EQ(State(), kDefaultState);
    EXPECT_EQ(Names(flow), (std::vector<std::string>{"Alder", "Lake loop", "Birch", "Single"}));
    SaveScreen(*flow, QStringLiteral("RouteListFlow_List"));
    OpenMenu(flow);
    SaveScreen(*host_, QStringLiteral("RouteListFlow_Menu"));
    CloseMenu();

    // A stored text that does not parse: the default, stored at once.
    flow->close();
    Settle();
    store_->textSettings[kStateSetting] = QStringLiteral("SEARCH(TRACKS)");
    flow = Open();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(State(), kDefaultState);
    EXPECT_EQ(Names(flow).size(), 4u);
}

TEST_F(RouteListFlowTest, DeleteAllAsksAndRefreshesTheListInPlace)
{
    QPointer<RouteListFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    QPointer<RouteListScreen> screen = flow->ListScreen();
    for (int answer : {8, 2, 4}) {
        SCOPED_TRACE(answer);
        log_.clear();
        OpenMenu(flow);
        Choose("Delete All");
        EXPECT_EQ(log_, Log{"box 'Are your sure to delete all the routes?' 'Delete' 200c 0 to "
                            "1OnDeleteAllMboxConfirm(int)"});
        ASSERT_TRUE(routelistflowtest::OtherAreas::Answer(answer));
        Settle();
        EXPECT_EQ(Names(flow).size(), answer == 4 ? 0u : 4u);
    }
    EXPECT_EQ(flow->ListScreen(), screen.data()) << "the same screen, refreshed";
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(Text(screen, "txtNumOfCaches"), QStringLiteral("0"));
    EXPECT_EQ(screen->GetRowCount(QModelIndex()), 0);
}

TEST_F(RouteListFlowTest, ImportRebuildsTheListAndExportFollowsTheListedOrder)
{
    store_->textSettings[kStateSetting] = kByName + QStringLiteral(",FROM_FAVORITES_LIST");
    QPointer<RouteListFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    OpenMenu(flow);
    Choose("Export...");
    EXPECT_EQ(log_, (Log{"ExportFlow: SetPreviousFlow RouteList",
                         "ExportFlow: SetData 256 " + std::to_string(alder_) + " " + std::to_string(lake_),
                         "ExportFlow: started"}));
    log_.clear();
    OpenMenu(flow);
    Choose("Import...");
    EXPECT_EQ(log_,
              (Log{"ImportFlow: SetObjectType 256", "ImportFlow: SetPreviousFlow RouteList", "ImportFlow: started"}));
    UIFlowMngr* import = FindFlow(QStringLiteral("ImportFlow"), QStringLiteral("Import"));
    ASSERT_NE(import, nullptr);
    QPointer<RouteListScreen> before = flow->ListScreen();
    Make("Aspen", {{46.8, 7.25}, {46.81, 7.25}}, true);
    ASSERT_TRUE(InvokeBySignature(import, "2sigImportCompleted()"));
    SettleDeletions();
    EXPECT_EQ(before, nullptr);
    ASSERT_NE(flow->ListScreen(), nullptr);
    EXPECT_EQ(flow->ListScreen()->GetRowCount(QModelIndex()), 3);
}

TEST_F(RouteListFlowTest, GoAndPreviewTakeRoutesOfTwoOrMorePointsThroughTheRouteManager)
{
    store_->textSettings[kStateSetting] = kByName;
    QPointer<RouteListFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(Names(flow), (std::vector<std::string>{"Alder", "Birch", "Lake loop", "Single"}));
    const std::string question = "question 'Cancel current route and start new one?' 'Cancel' 200c 600000";
    struct Case {
        const char* what;
        int row;
        bool manager, active, accepted;
        Log log;
    };
    const Case cases[] = {
        {"no route runs", 0, true, false, false, {"route start " + std::to_string(alder_) + " recent", "map: Show"}},
        {"declined", 2, true, true, false, {question}},
        {"accepted", 2, true, true, true,
         {question, "route stop", "route start " + std::to_string(lake_) + " recent", "map: Show"}},
        {"one point", 3, true, false, false, {}},
        {"no route manager", 0, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        areas_->SetRouteManager(c.manager);
        areas_->routeActive = c.active;
        areas_->cancelAccepted = c.accepted;
        TapRow(flow->ListScreen(), c.row, 199);
        EXPECT_EQ(log_, c.log);
    }

    // Keypad: Left previews the current row's route.
    areas_->SetRouteManager(true);
    areas_->routeActive = false;
    CorvanaControls::SetKeypadNavigation(true);
    for (int row : {1, 3}) {
        SCOPED_TRACE(row);
        log_.clear();
        CvnVirtualList* list = flow->ListScreen()->List();
        list->setCurrentIndex(list->model()->index(row, 0));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(flow->ListScreen(), &release);
        Settle();
        EXPECT_EQ(log_, row == 1 ? Log{"map: PreviewOnMap route 1OnMapCanceled()"} : Log{}) << "one point: none";
        EXPECT_TRUE(flow->isVisible()) << "no map flow came back";
    }
    CorvanaControls::SetKeypadNavigation(false);
}

// A row may be gone by the time a key, a Go button or a late tap reaches the flow.
TEST_F(RouteListFlowTest, ARowThatIsGoneDoesNothing)
{
    QPointer<RouteListFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(data_->DeleteAll());
    Settle();
    ASSERT_EQ(flow->List()->Count(), 0);
    log_.clear();
    for (int row : {-1, 0, 3, 99}) {
        SCOPED_TRACE(row);
        flow->OnGoRouteClicked(row);
        flow->OnPreviewRoute(row);
        flow->OnRouteSelected(row);
        flow->AttachMode_OnItemSelected(row);
    }
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(flow->isVisible());
    EXPECT_TRUE(flow->IsAlive());
}

TEST_F(RouteListFlowTest, ThePickerAttachesTheFileOnceAndWarnsOtherwise)
{
    struct Case {
        const char* file;
        bool closes;
        const char* box;
        int pictures;  // on Alder afterwards
    };
    const Case cases[] = {
        {"\\HDD\\Media\\IMG_0001.jpg", true, nullptr, 1},
        // The same file again: the user stays on the list to pick another route.
        {"\\HDD\\Media\\IMG_0001.jpg", false,
         "modal 'This media file is already in the selected Route!' 'Info' 4002 600000", 1},
        {"\\HDD\\Media\\notes.txt", true, "modal 'The media file type is not supported.' 'Not Supported' 1002 600000",
         1},
    };
    store_->textSettings[kStateSetting] = kByName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        log_.clear();
        QPointer<UIFlowMngr> started = RouteListFlowAttachMedia(QString::fromLatin1(c.file));
        ASSERT_NE(started, nullptr);
        auto* flow = qobject_cast<RouteListFlowMngr*>(started.data());
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(flow->objectName(), QStringLiteral("MainRouteListFlow"));
        flow->setGeometry(0, 0, 240, 320);
        Settle();
        QSignalSpy back(flow, &UIFlowMngr::BackEvent);
        ASSERT_NE(flow->ListScreen(), nullptr);
        QWidget* go = flow->ListScreen()->Row() != nullptr ? flow->ListScreen()->Row()->findChild<QWidget*>("btnGo")
                                                           : nullptr;
        EXPECT_TRUE(go == nullptr || go->isHidden()) << "no Go buttons in the picker";
        TapRow(flow->ListScreen(), 0);
        EXPECT_EQ(log_, c.box != nullptr ? Log{c.box} : Log{});
        EXPECT_EQ(back.size(), c.closes ? 1 : 0);
        EXPECT_EQ(started == nullptr || !started->IsAlive(), c.closes);
        Routes::IRouteDataPtr alder = data_->GetObject(alder_);
        auto* media = dynamic_cast<UserDataObjects::CMediaAttachments*>(alder.data());
        ASSERT_NE(media, nullptr);
        EXPECT_EQ(media->GetMediaTypeCounts().value(1), c.pictures);
        if (started != nullptr)
            started->close();
        Settle();
    }
}

TEST_F(RouteListFlowTest, ACardRemovedWhileTheListIsHiddenGoesBackToTheMap)
{
    QPointer<RouteListFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    emit card_.SigSdCardRemove(QStringLiteral("\\SD Card"));
    EXPECT_TRUE(log_.empty()) << "the list is in front";
    TapRow(flow->ListScreen(), 0);
    ASSERT_FALSE(flow->isVisible()) << "the route's details in front";
    log_.clear();
    emit card_.SigSdCardRemove(QStringLiteral("\\SD Card"));
    EXPECT_EQ(log_, Log{"map: Show"});
}

#ifdef CVN_DEMO_WAYPOINTS
// The demo device's files in the store's route folder give the list a plain and an area route.
TEST_F(RouteListFlowTest, TheDemoRouteFilesFillTheList)
{
    data_.reset();
    store_.reset();
    for (const auto& [file, text] : {std::pair{cvnDemoRoot::kDemoRouteFile, cvnDemoRoot::DemoRouteGpx(46.5, 7.25)},
                                     std::pair{cvnDemoRoot::kDemoAreaRouteFile,
                                               cvnDemoRoot::DemoAreaRouteGpx(46.5, 7.25)}}) {
        const std::filesystem::path path(Host(file));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    store_ = std::make_unique<cvnScreensTesting::TestUserStore>(Host(""));
    ASSERT_TRUE(store_->Open());
    Routes::CreateRoutesDataManager(data_);
    store_->textSettings[kStateSetting] = kByName;
    QPointer<RouteListFlowMngr> flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(Names(flow),
              (std::vector<std::string>{"Alder", "Birch", "Lake loop", "Park Area", "Single", "Town Walk"}));
    const auto route = [&](int row) { return data_->EditObject(flow->List()->GetItem(row)); };
    EXPECT_EQ(route(3)->GetSymbolName(), QStringLiteral("AREA_ROUTE"));
    EXPECT_EQ(route(3)->GetPoints()->Count(), 4);
    EXPECT_EQ(route(5)->GetSymbolName(), QStringLiteral("SIMPLE_ROUTE"));
    EXPECT_EQ(route(5)->GetPoints()->Count(), 3);
    EXPECT_EQ(flow->ListScreen()->GetRowCount(QModelIndex()), 6);
}
#endif

// Every signature the screens, the main menu and the media flow call the flow by.
TEST(RouteListFlowSignatureTest, EverySignatureResolvesInNormalForm)
{
    const QMetaObject& flow = RouteListFlowMngr::staticMetaObject;
    for (const char* signature :
         {"2ItemClicked(int)", "1OnRouteSelected(int)", "1OnPreviewRoute(int)", "1OnGoRouteClicked(int)",
          "1AttachMode_OnItemSelected(int)", "1OnBackButton()", "1OnContextMenu()", "1OnSortAndSearch()",
          "1OnAddRoute()", "1OnImport()", "1OnExport()", "1OnDeleteAll()", "1OnDeleteAllMboxConfirm(int)",
          "1OnViewAll()", "1OnBackFromSortClick()", "1OnShowAll()", "1OnShowFavorites()", "1OnSortByNearest()",
          "1OnSortByDate()", "1OnSortByName()", "1OnSearchByName()", "1DoUpdateList()",
          "1DoApplySortAndSearchFilter()", "1DoRecreateList()", "1OnRemoveSDCard(QString)", "1OnMapCanceled()",
          "1AttachMediaToRoute(QString&)", "1QuerySSInterface(Routes::IRoutesSSManagerPtr*)",
          "1QueryListInterface(Routes::IRouteDataInfoListPtr*)", "2BackEvent(UIFlowMngr*)"}) {
        const QByteArray normal = QMetaObject::normalizedSignature(signature + 1);
        EXPECT_EQ(normal, QByteArray(signature + 1)) << signature;
        EXPECT_GE(flow.indexOfMethod(normal.constData()), 0) << signature;
    }
    for (const char* signature : {"SetRoute(Routes::IRouteDataPtr*)", "ShowRouteDetails()", "ShowRoutePoints()"})
        EXPECT_GE(RecordingDetailsFlow::staticMetaObject.indexOfMethod(signature), 0) << signature;
}

}  // namespace

#include "RouteListFlowTest.moc"
