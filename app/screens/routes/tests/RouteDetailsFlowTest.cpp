// The route details flow over a real store, with the map, the message boxes, the text input and
// the coordinate editor as recording doubles: building a route point by point (stored from its
// second point, the name question, the full route, skipping a map visit, moves, leaving the
// page), the coverage route, renaming, the route type, deleting, the menu, and a screenshot of
// the points page.
#include "ContextMenuItem.h"
#include "CorvanaControls.h"
#include "CvnVirtualList.h"
#include "IMapQuickInfo.h"
#include "ProductConfig.h"
#include "RouteDetailPages.h"
#include "RouteDetailsFlowMngr.h"
#include "MapPickDouble.h"
#include "RouteFlowDoubles.h"
#include "RouteStoreReadings.h"
#include "RoutePointsScreen.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "../../waypoints/tests/WptFlowFixture.h"
#include "cvnMainFrameRoot.h"
#include "cvnScriptedTextInput.h"
#include "cvnTestUserStore.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace routedetailsflowtest {

using routeflowdoubles::Log;

// The coordinate editor: the requests it gets.
class StepEditor : public UIFlowMngr {
    Q_OBJECT
public:
    explicit StepEditor(std::vector<CoordData>* requests) : m_requests(requests) {}
    void Start() override {}
signals:
    void edited(InputType kind, QString text);
public slots:
    void OnCoordEntryClicked(int, CoordData data, QString unit)
    {
        m_requests->push_back(data);
        lastUnit = unit;
    }

public:
    QString lastUnit;

private:
    std::vector<CoordData>* m_requests;
};

// The tools flow that shows the active profile's settings.
class ProfileSettingsFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit ProfileSettingsFlow(Log* log) : m_log(log) {}
    void Start() override {}
    Q_INVOKABLE void ShowActiveProfileSettings() { m_log->push_back("profile settings"); }

private:
    Log* m_log;
};

struct Pt {
    double lat, lon;
    const char* name;
};

class RouteDetailsFlowTest : public wptflowtest::WptFlowFixture {
protected:
    void SetUp() override
    {
        SetUpFrameWithStore(store_);
        if (HasFatalFailure())
            return;
        Routes::CreateRoutesDataManager(routes_);
        ASSERT_TRUE(routes_);
        map_ = std::make_unique<routeflowdoubles::MapRecorder>(&log_);
        routeflowdoubles::RegisterBoxes(&log_);
        RegisterFlowFactory(QStringLiteral("RouteDetailsFlow"), [this] { return new RouteDetailsFlowMngr(nullptr, Services()); });
        RegisterFlowFactory(QStringLiteral("CoordEditorFlow"), [this] { return new StepEditor(&stepRequests_); });
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RegisterFlowFactory(QStringLiteral("RouteDetailsFlow"), nullptr);
        RegisterFlowFactory(QStringLiteral("CoordEditorFlow"), nullptr);
        map_.reset();
        routes_.reset();
        store_.reset();
        MainFramePopupTest::TearDown();
        SetModelKind(ProductConfig::kSelectedModelKind);
    }

    RouteDetailsFlowServices Services()
    {
        RouteDetailsFlowServices s;
        s.routeFromStore = [this](UserDataObjects::UdoID_t id) {
            log_.push_back("guidance " + std::to_string(id));
            return RouteManager::IRoutePtr();
        };
        s.startRoute = [this](const RouteManager::IRoutePtr&) {
            log_.push_back("start");
            return true;
        };
        return s;
    }

    Routes::IRouteDataPtr NewRoute(const QString& name, const std::vector<Pt>& points)
    {
        Routes::IRouteDataPtr route = routes_->CreateObject();
        route->SetName(name);
        for (const Pt& p : points)
            EXPECT_TRUE(route->InsertPoint(route->CreatePoint(p.lat, p.lon, 500.0, QString::fromUtf8(p.name)), -1));
        return route;
    }
    Routes::IRouteDataPtr StoredRoute(const QString& name, const std::vector<Pt>& points)
    {
        Routes::IRouteDataPtr route = NewRoute(name, points);
        EXPECT_TRUE(route->Save());
        return routes_->GetObject(route->GetId());
    }
    // The stored routes' names with their point counts, by name.
    std::vector<std::string> Stored() { return routeflowdoubles::StoredRoutes(routes_); }
    static std::vector<std::string> Names(const Routes::IRouteDataInfoPtr& route)
    {
        return routeflowdoubles::PointNames(route);
    }
    RouteDetailsFlowMngr* Edit(const Routes::IRouteDataPtr& route)
    {
        auto* flow = qobject_cast<RouteDetailsFlowMngr*>(StartRouteEditing(route));
        if (flow != nullptr) {
            back_ = std::make_unique<QSignalSpy>(flow, SIGNAL(BackEvent(UIFlowMngr*)));
            Settle();
        }
        return flow;
    }
    std::string Box() const { return routeflowdoubles::OldestBox(); }
    void Answer(int result)
    {
        ASSERT_TRUE(routeflowdoubles::AnswerBox(result));
        Settle();
    }
    static void PickOnMap(RouteDetailsFlowMngr* flow, const char* name, double lat, double lon)
    {
        routeflowdoubles::MapPick pick(QString::fromUtf8(name), lat, lon, 500.0);
        flow->OnPointOnMapSelected(&pick);
        Settle();
    }

    std::unique_ptr<cvnScreensTesting::TestUserStore> store_;
    Routes::IRoutesDataManagerPtr routes_;
    std::unique_ptr<routeflowdoubles::MapRecorder> map_;
    std::unique_ptr<QSignalSpy> back_;
    std::vector<CoordData> stepRequests_;
    Log log_;
};

const std::vector<Pt> kSquare = {{46.50, 7.20, "SW"}, {46.50, 7.21, "SE"}, {46.51, 7.21, "NE"}, {46.51, 7.20, "NW"}};

// ---- Point editing --------------------------------------------------------------------------

TEST_F(RouteDetailsFlowTest, ANewRouteIsStoredFromItsSecondPointAndTheCurrentLocationAsksForAName)
{
    cvnScreensTesting::TextInputScript input;
    input.text = QStringLiteral("Trailhead");
    cvnScreensTesting::ScriptedTextInputGuard guard(&input);
    RouteDetailsFlowMngr* flow = Edit(NewRoute(QStringLiteral("Lake Tour"), {}));
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(flow->PointsPage(), nullptr);
    EXPECT_TRUE(flow->PointsPage()->isVisible());
    EXPECT_TRUE(flow->IsNewRoute());

    flow->OnAddPointFromCurLoc();
    Settle();
    // The point is there before the question; nothing is stored yet.
    EXPECT_EQ(flow->Route()->GetPoints()->Count(), 1);
    EXPECT_EQ(Box(), "'Would you like to set point name?' 'Point Name' 200c");
    EXPECT_EQ(Stored(), std::vector<std::string>{});
    Answer(4);
    EXPECT_EQ(input.title.toStdString(), "Point name");
    EXPECT_EQ(input.initial.toStdString(), "");
    EXPECT_EQ(Names(flow->Route()), std::vector<std::string>{"Trailhead"});
    EXPECT_EQ(flow->Route()->GetId(), 0u);

    // No to the second question keeps the point unnamed; the second point stores both.
    flow->OnAddPointFromCurLoc();
    Settle();
    Answer(8);
    EXPECT_EQ(input.runs, 1);
    EXPECT_EQ(Stored(), std::vector<std::string>{"Lake Tour 2"});
    // The unnamed point is stored under the store's default name.
    EXPECT_EQ(Names(routes_->GetObject(flow->Route()->GetId())), (std::vector<std::string>{"Trailhead", "Point 02"}));
    EXPECT_TRUE(flow->IsNewRoute());
}

TEST_F(RouteDetailsFlowTest, SkippingTheMapRemovesThatVisitsPicksNewestFirstAndStoresTheRest)
{
    RouteDetailsFlowMngr* flow = Edit(StoredRoute(QStringLiteral("Ridge"), {{46.5, 7.25, "Start"}, {46.51, 7.26, "Col"}}));
    ASSERT_NE(flow, nullptr);
    flow->OnAddPointFromMap();
    EXPECT_EQ(log_.back(),
              "map: GetMultiPointsFromMap 1OnPointOnMapSelected(IMapQuickInfo*) 1OnPointOnMapConfirmed() "
              "1OnPointOnMapSkipped()");
    QSignalSpy added(flow, SIGNAL(RoutePointAdded()));
    PickOnMap(flow, "A", 46.52, 7.27);
    PickOnMap(flow, "B", 46.53, 7.28);
    PickOnMap(flow, "C", 46.54, 7.29);
    EXPECT_EQ(added.count(), 3);
    EXPECT_EQ(flow->MapPicks(), (QVector<int>{2, 3, 4}));
    EXPECT_EQ(Stored(), std::vector<std::string>{"Ridge 5"});

    flow->OnPointOnMapSkipped();
    Settle();
    EXPECT_EQ(Names(flow->Route()), (std::vector<std::string>{"Start", "Col"}));
    // The store no longer holds the skipped points (it kept them before).
    EXPECT_EQ(Stored(), std::vector<std::string>{"Ridge 2"});
    EXPECT_TRUE(flow->MapPicks().isEmpty());
    EXPECT_EQ(log_.back(), "map: Disconnect");
    EXPECT_TRUE(flow->PointsPage()->isVisible());
}

TEST_F(RouteDetailsFlowTest, AFullRouteRefusesPicksAndASkipRemovesOnlyThePointsAdded)
{
    RouteDetailsFlowMngr* flow = Edit(StoredRoute(QStringLiteral("Long"), {{46.5, 7.25, "Start"}, {46.51, 7.26, "End"}}));
    ASSERT_NE(flow, nullptr);
    const int maximum = flow->Route()->GetMaxPointCount();
    ASSERT_EQ(maximum, 500);
    for (int i = 2; i < maximum - 2; ++i)
        ASSERT_TRUE(flow->Route()->InsertPoint(flow->Route()->CreatePoint(46.5 + i * 1e-4, 7.25, 0.0, QString()), -1));
    ASSERT_TRUE(flow->Route()->Save());

    flow->OnAddPointFromMap();
    PickOnMap(flow, "A", 46.6, 7.3);
    PickOnMap(flow, "B", 46.61, 7.3);
    EXPECT_EQ(Box(), "none");
    PickOnMap(flow, "C", 46.62, 7.3);
    EXPECT_EQ(Box(), "'Route can't include more than 500 points.' 'Route is full' 4010");
    EXPECT_EQ(flow->MapPicks(), (QVector<int>{498, 499}));
    EXPECT_EQ(Stored(), std::vector<std::string>{"Long 500"});

    flow->OnPointOnMapSkipped();
    Settle();
    EXPECT_EQ(flow->Route()->GetPoints()->Count(), 498);
    EXPECT_EQ(Stored(), std::vector<std::string>{"Long 498"});

    // The other sources meet the same limit.
    Answer(1);
    for (int i = 0; i < 2; ++i)
        flow->OnAddPointFromCurLoc();
    Settle();
    while (!routeflowdoubles::PendingBoxes().isEmpty())
        Answer(8);
    flow->OnAddPointFromCurLoc();
    Settle();
    EXPECT_EQ(Box(), "'Route can't include more than 500 points.' 'Route is full' 4010");
    EXPECT_EQ(flow->Route()->GetPoints()->Count(), 500);
}

TEST_F(RouteDetailsFlowTest, MovesWrapAroundTheEndsAndKeepThePageInEditMode)
{
    struct Case {
        std::vector<Pt> points;
        int from, to;
        std::vector<std::string> expected;
    };
    const std::vector<Pt> abc = {{46.5, 7.25, "A"}, {46.51, 7.26, "B"}, {46.52, 7.27, "C"}};
    const std::vector<Case> cases = {
        {abc, 0, -1, {"B", "C", "A"}},
        {abc, 2, 3, {"C", "A", "B"}},
        {abc, 1, 0, {"B", "A", "C"}},
        {abc, 1, 2, {"A", "C", "B"}},
        {{{46.5, 7.25, "Only"}}, 0, 1, {"Only"}},
        {{{46.5, 7.25, "Only"}}, 0, -1, {"Only"}},
    };
    for (const Case& c : cases) {
        RouteDetailsFlowMngr* flow = Edit(NewRoute(QStringLiteral("Moves"), c.points));
        ASSERT_NE(flow, nullptr);
        flow->OnMovePoint(c.from, c.to);
        Settle();
        EXPECT_EQ(Names(flow->Route()), c.expected) << c.from << " to " << c.to;
        EXPECT_TRUE(flow->PointsPage()->IsEditMode()) << c.from << " to " << c.to;
        flow->PointsPage()->OnEditCompleted();
    }
}

// A move is saved only when the page is left, but the page's length follows the points it
// lists at once: the length of the new order, which the save then stores.
TEST_F(RouteDetailsFlowTest, AfterAMoveThePointsPageShowsTheLengthOfTheNewOrder)
{
    const Routes::IRouteDataPtr stored =
        StoredRoute(QStringLiteral("Errands"), {{46.50, 7.20, "Bakery"}, {46.51, 7.20, "Town Hall"}, {46.50, 7.21, "Fuel"}});
    ASSERT_TRUE(stored);
    const UserDataObjects::UdoID_t id = stored->GetId();
    const QString before = stored->GetLengthText();
    RouteDetailsFlowMngr* flow = Edit(stored);
    ASSERT_NE(flow, nullptr);
    const auto shown = [&] {
        auto* text = flow->PointsPage()->findChild<QWidget*>(QStringLiteral("txtDistanceToolBar"));
        return text != nullptr ? text->property("text").toString() : QStringLiteral("(none)");
    };
    EXPECT_EQ(shown(), before);
    flow->OnMovePoint(1, 2);
    Settle();
    ASSERT_EQ(Names(flow->Route()), (std::vector<std::string>{"Bakery", "Fuel", "Town Hall"}));
    const QString moved = shown();
    EXPECT_NE(moved, before) << "the total of the order before the move";
    EXPECT_EQ(routes_->GetObject(id)->GetLengthText(), before) << "the move is not saved yet";
    flow->PointsPage()->OnEditCompleted();
    flow->OnBackFromPoints();
    Settle();
    EXPECT_EQ(routes_->GetObject(id)->GetLengthText(), moved) << "the save stores what the page showed";
}

TEST_F(RouteDetailsFlowTest, LeavingThePointsPageAsksByTheRouteAndActsOnEachAnswer)
{
    struct Case {
        const char* what;
        bool stored;
        int points;
        const char* box;
        int answer;
        bool backEvent;
        std::vector<std::string> store;
    };
    const std::vector<Case> cases = {
        {"new route, saved", false, 2, "'Save route?' 'Save' 200c", 4, true, {"Loop 2"}},
        {"new route, not saved", false, 2, "'Save route?' 'Save' 200c", 8, true, {}},
        {"new route, closed", false, 2, "'Save route?' 'Save' 200c", 2, false, {"Loop 2"}},
        {"one point, discarded", false, 1, "'Route should have 2 or more points. ' 'Discard route?' 200c", 4, true, {}},
        {"one point, kept editing", false, 1, "'Route should have 2 or more points. ' 'Discard route?' 200c", 8, false,
         {}},
        {"stored route", true, 2, "none", 0, false, {"Loop 2"}},
    };
    const std::vector<Pt> two = {{46.5, 7.25, "A"}, {46.51, 7.26, "B"}};
    for (const Case& c : cases) {
        // A new route of two points got its second one on the page, which stored it.
        const bool pickSecond = !c.stored && c.points > 1;
        const std::vector<Pt> points(two.begin(), two.begin() + (pickSecond ? 1 : c.points));
        Routes::IRouteDataPtr route = c.stored ? StoredRoute(QStringLiteral("Loop"), points)
                                               : NewRoute(QStringLiteral("Loop"), points);
        RouteDetailsFlowMngr* flow = Edit(route);
        ASSERT_NE(flow, nullptr) << c.what;
        if (pickSecond)
            PickOnMap(flow, "B", 46.51, 7.26);
        flow->OnBackFromPoints();
        Settle();
        EXPECT_EQ(Box(), c.box) << c.what;
        if (c.answer != 0)
            Answer(c.answer);
        EXPECT_EQ(back_->count(), c.backEvent ? 1 : 0) << c.what;
        EXPECT_EQ(Stored(), c.store) << c.what;
        if (!c.backEvent && c.answer == 8) {
            EXPECT_TRUE(flow->PointsPage()->isVisible()) << c.what;
        }
        // Saving shows the overview and makes the route a stored one.
        if (c.stored || (c.answer == 4 && c.points > 1)) {
            EXPECT_TRUE(qobject_cast<RouteDetailsScreen*>(flow->TopPage()) != nullptr) << c.what;
            EXPECT_FALSE(flow->IsNewRoute()) << c.what;
        }
        while (!routeflowdoubles::PendingBoxes().isEmpty())
            Answer(2);
        routes_->DeleteAll();
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(RouteDetailsFlowTest, DeletingAPointAsksFirstAndStoresTheRoute)
{
    RouteDetailsFlowMngr* flow =
        Edit(StoredRoute(QStringLiteral("Trio"), {{46.5, 7.25, "A"}, {46.51, 7.26, "B"}, {46.52, 7.27, "C"}}));
    ASSERT_NE(flow, nullptr);
    flow->OnDeletePoint(1);
    EXPECT_EQ(Box(), "'Are you sure you want to delete point?' 'Delete' 200c");
    Answer(8);
    EXPECT_EQ(Stored(), std::vector<std::string>{"Trio 3"});
    flow->OnDeletePoint(1);
    Answer(4);
    EXPECT_EQ(Names(routes_->GetObject(flow->Route()->GetId())), (std::vector<std::string>{"A", "C"}));
}

TEST_F(RouteDetailsFlowTest, ThePointsPagesMenuOffersSaveForANewCompleteRouteAndDoneWhileEditing)
{
    RouteDetailsFlowMngr* flow = Edit(NewRoute(QStringLiteral("New"), {{46.5, 7.25, "A"}}));
    ASSERT_NE(flow, nullptr);
    PickOnMap(flow, "B", 46.51, 7.26);
    flow->OnMenuFromPoints();
    Settle();
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Save", "Add Point", "Edit Points", "Go", "Preview on Map",
                                                      "Favorite", "Delete"}));
    Choose("Edit Points");
    EXPECT_TRUE(flow->PointsPage()->IsEditMode());
    flow->OnMenuFromPoints();
    Settle();
    EXPECT_EQ(MenuTexts(), std::vector<std::string>{"Done"});
    Choose("Done");
    EXPECT_FALSE(flow->PointsPage()->IsEditMode());
    flow->OnMenuFromPoints();
    Settle();
    Choose("Save");
    EXPECT_FALSE(flow->IsNewRoute());
    EXPECT_TRUE(qobject_cast<RouteDetailsScreen*>(flow->TopPage()) != nullptr);
    EXPECT_EQ(Stored(), std::vector<std::string>{"New 2"});
}

TEST_F(RouteDetailsFlowTest, ThePointsPageShowsTheRouteBeingBuilt)
{
    RouteDetailsFlowMngr* flow = Edit(NewRoute(QStringLiteral("Lake Tour"), {{46.5, 7.25, "Boat house"}}));
    ASSERT_NE(flow, nullptr);
    flow->OnAddPointFromMap();
    PickOnMap(flow, "Viewpoint", 46.51, 7.26);
    flow->OnPointOnMapConfirmed();
    Settle();
    ASSERT_TRUE(flow->PointsPage()->isVisible());
    EXPECT_EQ(flow->PointsPage()->Model()->rowCount(QModelIndex()), 3);
    SaveScreen(*flow->PointsPage(), QStringLiteral("RoutePointsScreen_building"));
}

// ---- Coverage route -------------------------------------------------------------------------

TEST_F(RouteDetailsFlowTest, ACoverageRouteOfASquareIsStoredAsANewRouteAndLeavesTheSourceAlone)
{
    SetModelKind(0);
    Routes::IRouteDataPtr square = StoredRoute(QStringLiteral("Field"), kSquare);
    auto* flow = qobject_cast<RouteDetailsFlowMngr*>(StartRouteDetailsFlow(square));
    ASSERT_NE(flow, nullptr);
    QSignalSpy back(flow, SIGNAL(BackEvent(UIFlowMngr*)));
    flow->OnCoverageRoute();
    ASSERT_EQ(stepRequests_.size(), 1u);
    EXPECT_EQ(stepRequests_[0].inputType, cvnInputWidget::NUMERIC);
    EXPECT_EQ(stepRequests_[0].inputMask.toStdString(), "00000");
    EXPECT_EQ(stepRequests_[0].top, 99999.0);
    EXPECT_EQ(stepRequests_[0].bottom, 1.0);

    auto* editor = qobject_cast<StepEditor*>(FindFlow(QStringLiteral("CoordEditorFlow"), QStringLiteral("CoordEditorFlowId")));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->lastUnit.toStdString(), "m");
    emit editor->edited(cvnInputWidget::NUMERIC, QStringLiteral("100"));
    Settle();
    const std::vector<std::string> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], "Field 4");
    EXPECT_EQ(stored[1].rfind("Field_cover ", 0), 0u) << stored[1];
    EXPECT_GT(std::stoi(stored[1].substr(12)), 4);
    EXPECT_EQ(Names(routes_->GetObject(square->GetId())), (std::vector<std::string>{"SW", "SE", "NE", "NW"}));
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(Box(), "none");
}

TEST_F(RouteDetailsFlowTest, CoverageStoresNothingForABadStepKeepsAnyCountAndWarnsOfAFullSweep)
{
    SetModelKind(0);
    struct Case {
        const char* what;
        std::vector<Pt> points;
        const char* step;
        const char* box;
        const char* stored;  // the new route as Stored() names it, or null for none
    };
    const std::vector<Case> cases = {
        {"step 0", kSquare, "0", "'Incorrect coverage step' 'Warning' 1010", nullptr},
        {"no number", kSquare, "ab", "'Incorrect coverage step' 'Warning' 1010", nullptr},
        {"two points sweep none", {kSquare[0], kSquare[2]}, "100", "none", "Plot_cover 0"},
        {"a step wider than the area", kSquare, "99999", "none", "Plot_cover 1"},
        {"a sweep past the limit", kSquare, "1", "'Route can't include more than 500 points.' 'Route is full' 4010",
         "Plot_cover 500"},
    };
    for (const Case& c : cases) {
        Routes::IRouteDataPtr source = StoredRoute(QStringLiteral("Plot"), c.points);
        auto* flow = qobject_cast<RouteDetailsFlowMngr*>(StartRouteDetailsFlow(source));
        ASSERT_NE(flow, nullptr) << c.what;
        QSignalSpy back(flow, SIGNAL(BackEvent(UIFlowMngr*)));
        flow->DoCoverageRoute(cvnInputWidget::NUMERIC, QString::fromLatin1(c.step));
        Settle();
        EXPECT_EQ(Box(), c.box) << c.what;
        const std::string plot = "Plot " + std::to_string(c.points.size());
        EXPECT_EQ(Stored(), c.stored ? (std::vector<std::string>{plot, c.stored}) : std::vector<std::string>{plot})
            << c.what;
        EXPECT_EQ(back.count(), c.stored ? 1 : 0) << c.what;
        while (!routeflowdoubles::PendingBoxes().isEmpty())
            Answer(1);
        routes_->DeleteAll();
    }
}

// ---- Route properties and the menu ----------------------------------------------------------

TEST_F(RouteDetailsFlowTest, RenamingRefusesAnEmptyNameAndStoresAnother)
{
    cvnScreensTesting::TextInputScript input;
    cvnScreensTesting::ScriptedTextInputGuard guard(&input);
    Routes::IRouteDataPtr route = StoredRoute(QStringLiteral("Ridge"), {{46.5, 7.25, "A"}, {46.51, 7.26, "B"}});
    auto* flow = qobject_cast<RouteDetailsFlowMngr*>(StartRouteDetailsFlow(route));
    ASSERT_NE(flow, nullptr);
    flow->OnRouteNameChange();
    Settle();
    EXPECT_EQ(input.title.toStdString(), "Route name");
    EXPECT_EQ(input.initial.toStdString(), "Ridge");
    EXPECT_EQ(input.maxLength, 127);
    EXPECT_EQ(Box(), "'Route name cannot be empty.' 'Routes' 1010");
    EXPECT_EQ(Stored(), std::vector<std::string>{"Ridge 2"});
    Answer(1);

    input.text = QStringLiteral("Ridge and Col");
    flow->OnRouteNameChange();
    Settle();
    EXPECT_EQ(Box(), "none");
    EXPECT_EQ(Stored(), std::vector<std::string>{"Ridge and Col 2"});

    // The description has no limit and comes back on its page.
    input.text = QStringLiteral("Over the col to the lake");
    flow->OnEditDescription();
    Settle();
    EXPECT_EQ(input.title.toStdString(), "Edit description");
    EXPECT_EQ(input.maxLength, 0);
    EXPECT_EQ(routes_->GetObject(route->GetId())->GetComment().toStdString(), "Over the col to the lake");
    EXPECT_TRUE(qobject_cast<RouteDescriptionScreen*>(flow->TopPage()) != nullptr);
}

TEST_F(RouteDetailsFlowTest, TheRouteIconTogglesTheTypeAndStoresOnlyACompleteRoute)
{
    RouteDetailsFlowMngr* flow = Edit(NewRoute(QStringLiteral("Solo"), {{46.5, 7.25, "A"}}));
    ASSERT_NE(flow, nullptr);
    QSignalSpy icon(flow, SIGNAL(sigRouteIconChanged(const Routes::IRouteDataInfo*)));
    flow->OnRouteIconChange();
    EXPECT_EQ(flow->Route()->GetSymbolName().toStdString(), "AREA_ROUTE");
    flow->OnRouteIconChange();
    EXPECT_EQ(flow->Route()->GetSymbolName().toStdString(), "SIMPLE_ROUTE");
    EXPECT_EQ(icon.count(), 2);
    EXPECT_EQ(Stored(), std::vector<std::string>{});

    Routes::IRouteDataPtr pair = StoredRoute(QStringLiteral("Pair"), {{46.5, 7.25, "A"}, {46.51, 7.26, "B"}});
    flow->SetRoute(&pair);
    flow->OnRouteIconChange();
    EXPECT_EQ(routes_->GetObject(pair->GetId())->GetSymbolName().toStdString(), "AREA_ROUTE");
}

TEST_F(RouteDetailsFlowTest, DeletingAsksWithTheIconOfThePageAndEndsTheFlow)
{
    struct Case {
        bool fromArea;
        const char* box;
        std::vector<std::string> mapCalls;
    };
    for (const Case& c : {Case{false, "'Are you sure?' 'Confirmation' 200c", {}},
                          Case{true, "'Are you sure?' 'Confirmation' 100c", {"map: EndShowAreaOnMap"}}}) {
        Routes::IRouteDataPtr route = StoredRoute(QStringLiteral("Gone"), {{46.5, 7.25, "A"}, {46.51, 7.26, "B"}});
        auto* flow = qobject_cast<RouteDetailsFlowMngr*>(StartRouteDetailsFlow(route));
        ASSERT_NE(flow, nullptr);
        QSignalSpy back(flow, SIGNAL(BackEvent(UIFlowMngr*)));
        if (c.fromArea)
            flow->OnRouteDeleteFromAreaScreen();
        else
            flow->OnRouteDelete();
        EXPECT_EQ(Box(), c.box);
        Answer(8);
        EXPECT_EQ(Stored(), std::vector<std::string>{"Gone 2"});
        log_.clear();
        c.fromArea ? flow->OnRouteDeleteFromAreaScreen() : flow->OnRouteDelete();
        Answer(4);
        std::vector<std::string> mapCalls;
        for (const std::string& line : log_)
            if (line.rfind("map: ", 0) == 0)
                mapCalls.push_back(line);
        EXPECT_EQ(mapCalls, c.mapCalls);
        EXPECT_EQ(Stored(), std::vector<std::string>{});
        EXPECT_EQ(back.count(), 1);
        EXPECT_EQ(flow->TopPage() != nullptr && flow->TopPage()->isVisible(), false);
    }
}

TEST_F(RouteDetailsFlowTest, TheMenuFollowsTheRouteAndTheModelAndTogglesTheFavouriteInPlace)
{
    Routes::IRouteDataPtr route = StoredRoute(QStringLiteral("Ridge"), {{46.5, 7.25, "A"}, {46.51, 7.26, "B"}});
    auto* flow = qobject_cast<RouteDetailsFlowMngr*>(StartRouteDetailsFlow(route));
    ASSERT_NE(flow, nullptr);
    Settle();
    flow->OnDetailsMenuClicked();
    Settle();
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Go", "Preview on Map", "Favorite", "Delete"}));
    Choose("Favorite");
    // Still open, the route stored as a favourite.
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Go", "Preview on Map", "Favorite", "Delete"}));
    EXPECT_TRUE(routes_->GetObject(route->GetId())->IsFavorite());
    Choose("Favorite");
    EXPECT_FALSE(routes_->GetObject(route->GetId())->IsFavorite());
    CloseMenu();

    // Model kind 0 adds the coverage route last.
    SetModelKind(0);
    flow->OnDetailsMenuClicked();
    Settle();
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Go", "Preview on Map", "Favorite", "Add Media", "Delete",
                                                      "Coverage route"}));
    CloseMenu();

    // A new route of one point on its points page.
    SetModelKind(1);
    Routes::IRouteDataPtr fresh = NewRoute(QStringLiteral("New"), {{46.5, 7.25, "A"}});
    StartRouteEditing(fresh);
    Settle();
    flow->OnMenuFromPoints();
    Settle();
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Add Point", "Favorite", "Delete"}));
    CloseMenu();
}

TEST_F(RouteDetailsFlowTest, GoAndPreviewUseTheStoredRouteAndNeedTwoPoints)
{
    Routes::IRouteDataPtr solo = NewRoute(QStringLiteral("Solo"), {{46.5, 7.25, "A"}});
    auto* flow = qobject_cast<RouteDetailsFlowMngr*>(StartRouteDetailsFlow(solo));
    ASSERT_NE(flow, nullptr);
    flow->OnGo();
    flow->OnMap();
    EXPECT_EQ(log_, std::vector<std::string>{});

    Routes::IRouteDataPtr pair = StoredRoute(QStringLiteral("Pair"), {{46.5, 7.25, "A"}, {46.51, 7.26, "B"}});
    StartRouteDetailsFlow(pair);
    flow->OnGo();
    EXPECT_EQ(log_, (std::vector<std::string>{"guidance " + std::to_string(pair->GetId())}));
}

TEST_F(RouteDetailsFlowTest, TheEntryFunctionsReuseOneFlowAndRebuildTheProfileForAnotherRoute)
{
    Routes::IRouteDataPtr ridge = StoredRoute(QStringLiteral("Ridge"), {{46.5, 7.25, "A"}, {46.51, 7.26, "B"}});
    Routes::IRouteDataPtr lake = StoredRoute(QStringLiteral("Lake"), {{46.6, 7.3, "C"}, {46.61, 7.31, "D"}});
    auto* flow = qobject_cast<RouteDetailsFlowMngr*>(StartRouteAreaDetails(ridge));
    ASSERT_NE(flow, nullptr);
    Settle();
    EXPECT_TRUE(qobject_cast<RouteAreaScreen*>(flow->TopPage()) != nullptr);
    IRouteVerticalProfile_Ptr first, again, second;
    flow->QueryInterface(&first);
    flow->QueryInterface(&again);
    EXPECT_TRUE(first != nullptr);
    EXPECT_EQ(first, again);

    flow->hide();
    EXPECT_EQ(StartRouteDetailsFlow(lake), flow);
    Settle();
    EXPECT_TRUE(flow->isVisible());
    EXPECT_TRUE(qobject_cast<RouteDetailsScreen*>(flow->TopPage()) != nullptr);
    EXPECT_EQ(flow->Route()->GetName().toStdString(), "Lake");
    EXPECT_FALSE(flow->IsNewRoute());
    flow->QueryInterface(&second);
    EXPECT_TRUE(second != nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(RouteDetailsScreen::LastShownRoute(), lake->GetId());
}

TEST_F(RouteDetailsFlowTest, TheSourceMenuOffersPointsOfInterestOnlyWithPoiSearch)
{
    for (int kind : {1, 2}) {
        SetModelKind(kind);
        RouteDetailsFlowMngr* flow = Edit(NewRoute(QStringLiteral("New"), {}));
        ASSERT_NE(flow, nullptr);
        flow->OnAddPoint();
        Settle();
        std::vector<std::string> expected = {"Current Location", "Point on Map", "Waypoint", "Geocache"};
        if (ProductConfig::HasPoiSearch())
            expected.push_back("POI");
        EXPECT_EQ(MenuTexts(), expected) << kind;
        EXPECT_EQ(expected.size(), kind == 1 ? 5u : 4u);
        CloseMenu();
    }
}

TEST_F(RouteDetailsFlowTest, AStoredWaypointBecomesAPointAndAGoneOneAddsNothing)
{
    const QVector<UserDataObjects::UdoID_t> ids = store_->Store({{QStringLiteral("Hut"), 46.55, 7.3}});
    ASSERT_NE(ids.value(0), 0u);
    RouteDetailsFlowMngr* flow = Edit(NewRoute(QStringLiteral("Huts"), {{46.5, 7.25, "Start"}}));
    ASSERT_NE(flow, nullptr);
    flow->OnWaypointSelected(ids[0]);
    flow->OnGeocacheSelected(ids[0] + 4096);
    flow->OnWaypointSelected(0);
    Settle();
    EXPECT_EQ(Names(flow->Route()), (std::vector<std::string>{"Start", "Hut"}));
    EXPECT_EQ(Stored(), std::vector<std::string>{"Huts 2"});
    EXPECT_TRUE(flow->PointsPage()->isVisible());
}

TEST_F(RouteDetailsFlowTest, TheProfileSettingsComeFromTheToolsFlowAndLeadBackToTheOptions)
{
    RegisterFlowFactory(QStringLiteral("ToolsFlow"), [this] { return new ProfileSettingsFlow(&log_); });
    Routes::IRouteDataPtr route = StoredRoute(QStringLiteral("Ridge"), {{46.5, 7.25, "A"}, {46.51, 7.26, "B"}});
    auto* flow = qobject_cast<RouteDetailsFlowMngr*>(StartRouteDetailsFlow(route));
    ASSERT_NE(flow, nullptr);
    flow->OnShowGlobalOptions();
    Settle();
    EXPECT_EQ(log_, std::vector<std::string>{"profile settings"});
    EXPECT_FALSE(flow->isVisible());
    auto* tools = frame_->findChild<ProfileSettingsFlow*>();
    ASSERT_NE(tools, nullptr);
    delete tools;
    Settle();
    EXPECT_TRUE(flow->isVisible());
    EXPECT_TRUE(qobject_cast<RouteOptionsScreen*>(flow->TopPage()) != nullptr);
    RegisterFlowFactory(QStringLiteral("ToolsFlow"), nullptr);
}

TEST_F(RouteDetailsFlowTest, ANewPictureIsAttachedAndStoredOnAMediaModel)
{
    SetModelKind(0);
    Routes::IRouteDataPtr route = StoredRoute(QStringLiteral("Ridge"), {{46.5, 7.25, "A"}, {46.51, 7.26, "B"}});
    auto* flow = qobject_cast<RouteDetailsFlowMngr*>(StartRouteDetailsFlow(route));
    ASSERT_NE(flow, nullptr);
    flow->OnMediaCreated(QString());
    EXPECT_FALSE(routes_->GetObject(route->GetId())->HasMedia());
    flow->OnMediaCreated(QStringLiteral("\\HDD\\USR\\Pictures\\Col_1.jpg"));
    EXPECT_TRUE(routes_->GetObject(route->GetId())->HasMedia());
}

}  // namespace routedetailsflowtest

#include "RouteDetailsFlowTest.moc"
