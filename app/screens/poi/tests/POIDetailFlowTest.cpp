// The POI detail flow over the layouts library and the main frame, made by its factory and given
// its object as the openers give it (the creator's signal), driven by taps: the pages over the
// detail screen and back, an opener that stays when the flow has no object, GO and the preview
// with and without a route, saving as a waypoint (room, limit, the answers, the question timing
// out on the stepped clock), a map reload, a new object in a live flow and the route options.
#include "POIDetailFlowMngr.h"

#include "../../waypoints/tests/WptListDoubles.h"

#include "CPositionInfo.h"
#include "ContextMenuItem.h"
#include "CvnListButton.h"
#include "HeaderItems.h"
#include "ICommonSettings.h"
#include "ManualUiClock.h"
#include "MapObjectLinks.h"
#include "MapServiceLinks.h"
#include "POIDDEScreen.h"
#include "POIDescriptionScreen.h"
#include "POIDetailScreen.h"
#include "POILocationScreen.h"
#include "POIOptionsScreen.h"
#include "POIPicturesScreen.h"
#include "PoiObjectDoubles.h"
#include "ProductConfig.h"
#include "SearchLocation.h"
#include "SettingsAccessors.h"
#include "UiHelpers.h"
#include "UnitFormatter.h"
#include "WptFlowCreator.h"
#include "cvnBoxAnswersFixture.h"
#include "cvnCommonPopupFixture.h"
#include "cvnContextMenuRows.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnPlainBackground.h"
#include "cvnRecordingScreenFlows.h"

#include <QPointer>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using cvnScreensTesting::Log;
using cvnUICoreTesting::ManualUiClock;

class WaypointsDouble : public Waypoints::IWaypointsDataManager {
public:
    Waypoints::IWaypointListPtr CreateList(const QString&) override { return {}; }
    Waypoints::IWaypointPtr GetObject(UserDataObjects::UdoID_t) override { return {}; }
    Waypoints::IWaypointPtr EditObject(Waypoints::IWaypointPtr object) override { return object; }
    // The waypoint made from the place: only it and its name matter here.
    Waypoints::IWaypointPtr CreateObject() override
    {
        return QSharedPointer<wptscreentest::FakeWaypoint>::create(0, QString(), 0.0, 0.0, 0.0, nullptr, nullptr);
    }
    bool DeleteAll() override { return false; }
    Waypoints::IWaypointPtr CreateWaypoint(double, double, double, const QString&) override { return CreateObject(); }
    bool HasFreeSpace() override { return true; }
    bool IsBelowLimit() override { return true; }
    bool ConnectPointInfoChanged(const QObject*, const char*) override { return true; }
    bool DisconnectPointInfoChanged(const QObject*, const char*) override { return true; }
    bool ConnectPositionAveraged(const QObject*, const char*) override { return true; }
    bool DisconnectPositionAveraged(const QObject*, const char*) override { return true; }
};

// Fixed relation texts, so that the pages show the same thing on every run.
class FixedPositionInfo : public UserDataObjects::CPositionInfo {
public:
    FixedPositionInfo(double latitude, double longitude, UnitFormatter* formatter)
        : CPositionInfo(nullptr, nullptr, formatter)
    {
        SetObjectPosition({latitude, longitude, 412.0});
    }
    QString GetDistanceText() override { return QStringLiteral("2.40 km"); }
    QString GetAltitudeText() override { return QStringLiteral("412 m"); }
    QString GetAltitudeDifferenceText() override { return QStringLiteral("+30 m"); }
    QString GetBearingText() override { return QStringLiteral("92\u00B0"); }
    void GetAscentDescentTexts(QString& ascent, QString& descent) override
    {
        ascent = QStringLiteral("40 m");
        descent = QStringLiteral("-10 m");
    }
    bool IsMoving() override { return false; }
    int GetRelativeSector() override { return 0; }
    int GetBearingSector() override { return 2; }  // "E"
};

// A place on the map: its route (none when unset), its pictures, the waypoints made from it.
class Place : public poiscreentest::MapObjectDouble {
public:
    Place(QString name, UnitFormatter* formatter)
        : MapObjectDouble(std::move(name), 7, 46.948, 7.4474, Qt::darkCyan), m_formatter(formatter)
    {
    }

    int pictures = 0;
    bool routable = true;
    int routesMade = 0;
    std::vector<Waypoints::IWaypointsDataManager*> waypointManagers;

    void GetDescription(QString& out) override { out = QStringLiteral("Bakery and caf\u00E9, open from 7 am"); }
    int GetAttachmentCount(int kind) override { return kind == ns_PlaceSearch::kPictureAttachments ? pictures : 0; }
    ns_PlaceSearch::CPositionInfo_Ptr GetPositionInfo() override
    {
        return ns_PlaceSearch::CPositionInfo_Ptr(new FixedPositionInfo(GetLatitude(), GetLongitude(), m_formatter));
    }
    void CreateGotoRoute(ns_PlaceSearch::IRoute_Ptr& out) override
    {
        ++routesMade;
        out = routable ? ns_PlaceSearch::IRoute_Ptr(new poiscreentest::RouteDouble) : ns_PlaceSearch::IRoute_Ptr();
    }
    void CreateWaypoint(Waypoints::IWaypointPtr& out, Waypoints::IWaypointsDataManager* manager) override
    {
        waypointManagers.push_back(manager);
        out = manager != nullptr ? manager->CreateObject() : Waypoints::IWaypointPtr();
        if (out)
            out->SetName(name);
    }

private:
    UnitFormatter* m_formatter;
};

// The route manager's side: the routes it was asked to start.
class RouteLinkDouble : public IRouteManagerLink {
public:
    bool starts = true;
    int asked = 0;
    int StopActiveRoute() override { return 1; }
    bool StartRoute(const QSharedPointer<RouteManager::IRoute>& route, bool) override
    {
        if (route)
            ++asked;
        return starts;
    }
};

// The map manager as the flows hear it.
class MapsDouble : public QObject {
    Q_OBJECT
signals:
    void MapsReloading();
    void MapsReloaded();
};

// The flow that opened the details, as every opener does it: the back event closes the details,
// and it hides only when the details are still open after Start().
class OpenerFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
    QPointer<UIFlowMngr> Open(const ns_PlaceSearch::ISearchableMapObject_Ptr& object)
    {
        CPOIDetailsCreator creator;
        QPointer<UIFlowMngr> flow = StartPOIDetailsFlow(&creator, object);
        if (flow == nullptr)
            return nullptr;
        ConnectBackEvent(this, flow, 1);
        QSignalSpy back(flow.data(), &UIFlowMngr::BackEvent);
        flow->Start();
        if (flow != nullptr && back.isEmpty())
            hide();
        return flow;
    }
};

// The tools flow that shows the active profile's settings.
class ToolsDouble : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
    int asked = 0;
    Q_INVOKABLE void ShowActiveProfileSettings() { ++asked; }
};

class POIDetailFlowTest
    : public cvnCommonScreensTesting::BoxAnswersTest<cvnCommonScreensTesting::MainFramePopupTest> {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest(1);
        ProductConfig::GetModelKind();
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        cvnUICoreTesting::InstallPlainBackground();
        SetUnitFormatter(&formatter_);
        ns_PlaceSearch::ClearFixedSearchLocation();
        SetMapManagerObject(&maps_);
        SetRouteManagerLink(&route_);
        RegisterFlowFactory(QStringLiteral("POIDetailsFlow"), CreatePOIDetailsFlow);
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            boxes_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return boxes_.data();
        });
        cvnScreensTesting::RegisterRecordingFlows(&log_, {"WptCreationFlow"});
        CWptFlowCreator::SetCreator([this](const QString& type, const QString& instance,
                                           const CWptFlowCreator::WaypointPtr& waypoint, QObject* receiver,
                                           const char* exitSlot, const char* saveSlot, const char* parentSlot) {
            log_.push_back("create " + type.toStdString() + " " + instance.toStdString() + " " +
                           waypoint->GetName().toStdString() + " " + cvnScreensTesting::Text(exitSlot) + " " +
                           cvnScreensTesting::Text(saveSlot) + " " + cvnScreensTesting::Text(parentSlot) +
                           (receiver != nullptr ? " receiver" : " no receiver"));
            return GetOrCreateFlow(type, instance, true) != nullptr;
        });
        POIDetailFlowMngr::SetServices({[this] { return room_; }, [this] { return belowLimit_; },
                                        [this] {
                                            ++managersMade_;
                                            return Waypoints::IWaypointsDataManagerPtr(new WaypointsDouble);
                                        }});
        opener_ = new OpenerFlow;
        opener_->show();
        place_ = QSharedPointer<Place>::create(QStringLiteral("Bread & Beans"), &formatter_);
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        POIDetailFlowMngr::SetServices({});
        CWptFlowCreator::SetCreator({});
        SetRouteManagerLink(nullptr);
        SetMapManagerObject(nullptr);
        place_.reset();
        SetUnitFormatter(nullptr);
        cvnUICoreTesting::RemovePlainBackground();
        MainFramePopupTest::TearDown();
        ProductConfig::ResetForTest();
    }

    POIDetailFlowMngr* Open(const ns_PlaceSearch::ISearchableMapObject_Ptr& object)
    {
        flow_ = qobject_cast<POIDetailFlowMngr*>(opener_->Open(object).data());
        Settle();
        return flow_;
    }
    static void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // A finger on the named button of the page in sight.
    void Tap(const char* button)
    {
        QWidget* page = Shown();
        ASSERT_NE(page, nullptr) << button;
        QWidget* widget = page->findChild<QWidget*>(QLatin1String(button));
        ASSERT_NE(widget, nullptr) << button;
        ASSERT_TRUE(widget->isVisible()) << button;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        Settle();
    }
    void TapMenuRow(const char* text)
    {
        ContextMenuItem* item = cvnUICoreTesting::MenuItem(QString::fromUtf8(text));
        ASSERT_NE(item, nullptr) << text;
        auto* button = item->findChild<CvnListButton*>();
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        Settle();
    }
    // The flow's page in sight: the sub-screen, else the detail screen; null when neither shows.
    QWidget* Shown() const
    {
        if (flow_ == nullptr || !flow_->isVisible())
            return nullptr;
        for (QWidget* page : {static_cast<QWidget*>(flow_->SubScreen()), static_cast<QWidget*>(flow_->DetailScreen())})
            if (page != nullptr && page->isVisible())
                return page;
        return nullptr;
    }
    std::string ShownClass() const
    {
        const QWidget* page = Shown();
        return page != nullptr ? page->metaObject()->className() : "nothing";
    }
    static QString HeaderName(QWidget* page)
    {
        auto* header = page != nullptr ? page->findChild<POIHeaderItem*>(QStringLiteral("headerControl")) : nullptr;
        auto* name = header != nullptr ? header->findChild<CvnTextBox*>(QStringLiteral("txtPOIName")) : nullptr;
        return name != nullptr ? name->content() : QStringLiteral("<no header>");
    }
    bool Logged(const std::string& line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }
    static void SaveScreen(QWidget& widget, const QString& name)
    {
        Settle();
        PopupHostTest::SaveScreen(widget, name);
    }

    UnitFormatter formatter_;
    MapsDouble maps_;
    RouteLinkDouble route_;
    Log log_;
    cvnScreensTesting::RecordingMapEntries map_ {&log_};
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> boxes_;
    QPointer<OpenerFlow> opener_;
    QPointer<POIDetailFlowMngr> flow_;
    QSharedPointer<Place> place_;
    bool room_ = true;
    bool belowLimit_ = true;
    int managersMade_ = 0;
};

// ---- opening and the pages ---------------------------------------------------------------------

TEST_F(POIDetailFlowTest, WithoutObjectShowsNothingAndTheOpenerStays)
{
    int made = 0;
    QPointer<UIFlowMngr> flow;
    RegisterFlowFactory(QStringLiteral("POIDetailsFlow"), [&made, &flow] {
        ++made;
        flow = CreatePOIDetailsFlow();
        return flow.data();
    });
    Open(nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(opener_->isVisible()) << "the flow left during Start(): the opener stays";
    EXPECT_EQ(frame_->findChild<POIDetailScreen*>(), nullptr);
    EXPECT_TRUE(flow == nullptr || (!flow->isVisible() && !flow->IsAlive())) << "closed by the opener";

    // A flow with an object: the opener gives way to it.
    ASSERT_NE(Open(place_), nullptr);
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(opener_->isVisible());
    EXPECT_EQ(ShownClass(), "POIDetailScreen");
    EXPECT_EQ(HeaderName(Shown()), QStringLiteral("Bread & Beans"));
    SaveScreen(*frame_, QStringLiteral("POIDetailFlow_details"));
}

TEST_F(POIDetailFlowTest, PagesOpenOverTheDetailsAndBackReturns)
{
    place_->pictures = 3;
    ASSERT_NE(Open(place_), nullptr);
    struct Case {
        const char* button;
        const char* page;
        bool header;  // the page names the object in a header
    };
    const Case cases[] = {
        {"btnDescription", "POIDescriptionScreen", true}, {"btnDDE", "POIDDEScreen", true},
        {"btnLocation", "POILocationScreen", true},       {"btnOptions", "POIOptionsScreen", true},
        {"btnPictures", "POIPicturesScreen", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_EQ(ShownClass(), "POIDetailScreen");
        ASSERT_NO_FATAL_FAILURE(Tap(c.button));
        EXPECT_EQ(ShownClass(), c.page);
        EXPECT_FALSE(flow_->DetailScreen()->isVisible()) << "hidden under the page";
        if (c.header) {
            EXPECT_EQ(HeaderName(Shown()), QStringLiteral("Bread & Beans")) << "the page asks the flow for the object";
        }
        QPointer<QWidget> page = Shown();
        ASSERT_NO_FATAL_FAILURE(Tap("btnBack"));
        EXPECT_EQ(ShownClass(), "POIDetailScreen");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(page, nullptr) << "the page is gone";
        EXPECT_FALSE(opener_->isVisible());
    }

    // Back at the details leaves: the opener closes the flow and shows again.
    ASSERT_NO_FATAL_FAILURE(Tap("btnBack"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opener_->isVisible());
    EXPECT_TRUE(flow_ == nullptr || !flow_->isVisible());
}

TEST_F(POIDetailFlowTest, PicturesOpenOnlyWithAPicture)
{
    place_->pictures = 0;
    ASSERT_NE(Open(place_), nullptr);
    flow_->OnPicturesClicked();
    Settle();
    EXPECT_EQ(ShownClass(), "POIDetailScreen");
    EXPECT_EQ(flow_->SubScreen(), nullptr);
    place_->pictures = 1;
    flow_->OnPicturesClicked();
    Settle();
    EXPECT_EQ(ShownClass(), "POIPicturesScreen");
}

TEST_F(POIDetailFlowTest, QueryInterfaceAnswersTheObjectAndTheSettings)
{
    ASSERT_NE(Open(place_), nullptr);
    const ns_PlaceSearch::ISearchableMapObject* object = nullptr;
    ASSERT_TRUE(InvokeBySignature(flow_, "1QueryInterface(const ns_PlaceSearch::ISearchableMapObject**)",
                                  Q_ARG(const ns_PlaceSearch::ISearchableMapObject**, &object)));
    EXPECT_EQ(object, place_.data());
    ICommonSettings* settings = nullptr;
    ASSERT_TRUE(InvokeBySignature(flow_, "1QueryInterface(ICommonSettings**)", Q_ARG(ICommonSettings**, &settings)));
    EXPECT_EQ(settings, GetCommonSettings());
    // The signatures the openers and the map call it by.
    for (const char* signature : {"1OnInitialize(ns_PlaceSearch::ISearchableMapObject_Ptr)", "1OnMapCanceled()",
                                  "1OnDestroyWptFlow()", "1OnMapsReloading()", "1OnRouteOptions()"}) {
        const QByteArray normalized = QMetaObject::normalizedSignature(signature + 1);
        EXPECT_GE(flow_->metaObject()->indexOfMethod(normalized.constData()), 0) << signature;
    }
}

TEST_F(POIDetailFlowTest, NewObjectInALiveFlowTakesItsPages)
{
    ASSERT_NE(Open(place_), nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap("btnDescription"));
    QPointer<QWidget> oldPage = Shown();
    QPointer<QWidget> oldDetails = flow_->DetailScreen();
    QPointer<POIDetailFlowMngr> first = flow_;

    // Another opener reaches the same instance with another place; the old one goes.
    auto other = QSharedPointer<Place>::create(QStringLiteral("Harbour Office"), &formatter_);
    QWeakPointer<Place> old = place_;
    place_.reset();
    ASSERT_NE(Open(other), nullptr);
    EXPECT_EQ(flow_, first) << "the live flow is reused";
    EXPECT_EQ(oldPage, nullptr);
    EXPECT_EQ(oldDetails, nullptr);
    EXPECT_TRUE(old.isNull()) << "nothing holds the old place";
    EXPECT_EQ(ShownClass(), "POIDetailScreen");
    EXPECT_EQ(HeaderName(Shown()), QStringLiteral("Harbour Office"));
}

TEST_F(POIDetailFlowTest, MapReloadDeletesThePageAndLeaves)
{
    ASSERT_NE(Open(place_), nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap("btnLocation"));
    QPointer<QWidget> page = Shown();
    ASSERT_NE(page, nullptr);
    QSignalSpy back(flow_.data(), &UIFlowMngr::BackEvent);
    emit maps_.MapsReloading();
    EXPECT_EQ(page, nullptr) << "deleted before the maps change";
    EXPECT_EQ(back.count(), 1);
    Settle();
    EXPECT_TRUE(opener_->isVisible());
}

// ---- GO and the preview ------------------------------------------------------------------------

TEST_F(POIDetailFlowTest, GoAndPreviewNeedAnObjectAndARoute)
{
    struct Case {
        const char* name;
        bool object;
        bool routable;
        bool starts;
        const char* button;
        Log map;    // what the map was asked
        int asked;  // routes the route manager was asked to start
    };
    const Case cases[] = {
        {"GO", true, true, true, "btnGo", {"map: Show"}, 1},
        {"GO, the route does not start", true, true, false, "btnGo", {}, 1},
        {"GO without a route", true, false, true, "btnGo", {}, 0},
        {"GO without an object", false, true, true, "btnGo", {}, 0},
        {"preview", true, true, true, "btnMap", {"map: PreviewOnMap route 1OnMapCanceled()"}, 0},
        {"preview without a route", true, false, true, "btnMap", {}, 0},
        {"preview without an object", false, true, true, "btnMap", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        route_.asked = 0;
        route_.starts = c.starts;
        place_->routable = c.routable;
        if (c.object) {
            ASSERT_NE(Open(place_), nullptr);
            ASSERT_NO_FATAL_FAILURE(Tap(c.button));
            EXPECT_EQ(ShownClass(), "POIDetailScreen") << "the flow stays on the details";
        } else {
            // Only a flow without its object: its slots as the menu would call them.
            auto* bare = qobject_cast<POIDetailFlowMngr*>(CreatePOIDetailsFlow());
            ASSERT_NE(bare, nullptr);
            InvokeBySignature(bare, qstrcmp(c.button, "btnGo") == 0 ? "1OnGoClicked()" : "1OnPreviewOnMapClicked()");
            delete bare;
        }
        EXPECT_EQ(log_, c.map);
        EXPECT_EQ(route_.asked, c.asked);
        if (flow_ != nullptr)
            flow_->SendBackEvent();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(POIDetailFlowTest, LeavingThePreviewShowsTheFlowAgain)
{
    ASSERT_NE(Open(place_), nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap("btnMap"));
    flow_->hide();  // as the map flow does when it shows instead
    log_.clear();
    InvokeBySignature(flow_, "1OnMapCanceled()");
    EXPECT_EQ(log_, Log {"map: Disconnect"});
    EXPECT_EQ(ShownClass(), "POIDetailScreen");
}

// ---- save as waypoint --------------------------------------------------------------------------

TEST_F(POIDetailFlowTest, ContextMenuRows)
{
    ASSERT_NE(Open(place_), nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap("btnContextMenu"));
    EXPECT_EQ(cvnUICoreTesting::MenuRows(flow_.data()),
              (cvnUICoreTesting::MenuRowList {{"GO", "1OnGoClicked()"},
                                              {"Preview on Map", "1OnPreviewOnMapClicked()"},
                                              {"Save as Waypoint", "1OnSaveAsWaypointClicked()"}}));
}

TEST_F(POIDetailFlowTest, SaveAsWaypointChecksRoomThenAsks)
{
    struct Case {
        const char* name;
        bool room;
        bool belowLimit;
        const char* answer;  // the button the person taps; null: no box expected
        const char* warning;  // the non-modal warning shown, or null
        bool created;
    };
    const Case cases[] = {
        {"storage low",
         false,
         true,
         nullptr,
         "Waypoint cannot be created. Memory on your Ventrix/SD Card extremely low. Please create space and re-save.",
         false},
        {"limit reached", true, false, nullptr, "The maximum number of waypoints has been reached", false},
        {"No", true, true, "btnNo", nullptr, false},
        {"Yes", true, true, "btnYes", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualUiClock clock;
        log_.clear();
        asked_.clear();
        room_ = c.room;
        belowLimit_ = c.belowLimit;
        ASSERT_NE(Open(place_), nullptr);
        ASSERT_NO_FATAL_FAILURE(Tap("btnContextMenu"));
        if (c.answer != nullptr)
            AnswerBoxes({c.answer});
        ASSERT_NO_FATAL_FAILURE(TapMenuRow("Save as Waypoint"));

        const std::vector<std::string> asked = c.answer != nullptr
                                                   ? std::vector<std::string> {"Save: Save this POI as a Waypoint?"}
                                                   : std::vector<std::string> {};
        std::vector<std::string> seen;
        for (const auto& a : asked_)
            seen.push_back(a.title.toStdString() + ": " + a.text.toStdString());
        EXPECT_EQ(seen, asked);
        if (c.warning != nullptr) {
            ASSERT_NE(boxes_, nullptr);
            ASSERT_FALSE(boxes_->received.isEmpty());
            EXPECT_EQ(boxes_->received.last().text.toStdString(), c.warning);
            boxes_->received.clear();
        }
        const Log created = {"create WptCreationFlow MainWptCreationFlow Bread & Beans null null null no receiver",
                             "WptCreationFlow: started"};
        EXPECT_EQ(log_, c.created ? created : Log {});
        EXPECT_EQ(flow_->isVisible(), !c.created) << "the waypoint flow shows instead";
        if (c.created) {
            ASSERT_EQ(place_->waypointManagers.size(), 1u);
            EXPECT_NE(place_->waypointManagers.front(), nullptr);
            // The waypoint flow gone: the details again.
            delete FindFlow(QStringLiteral("WptCreationFlow"), QStringLiteral("MainWptCreationFlow"));
            Settle();
            EXPECT_EQ(ShownClass(), "POIDetailScreen");
        } else {
            EXPECT_TRUE(place_->waypointManagers.empty());
        }
        flow_->SendBackEvent();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(POIDetailFlowTest, WaypointQuestionTimesOutAsNo)
{
    ManualUiClock clock;
    ASSERT_NE(Open(place_), nullptr);
    const uint32_t start = clock.TickCount();
    AnswerBoxes({"none"});  // seen, never answered
    ASSERT_NO_FATAL_FAILURE(Tap("btnContextMenu"));
    ASSERT_NO_FATAL_FAILURE(TapMenuRow("Save as Waypoint"));
    EXPECT_GE(clock.TickCount() - start, static_cast<uint32_t>(POIDetailFlowMngr::kSaveQuestionTimeoutMs))
        << "the box stayed for its time-out";
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].text, QStringLiteral("Save this POI as a Waypoint?"));
    EXPECT_EQ(OpenMessageBox(), nullptr);
    EXPECT_TRUE(log_.empty()) << "no waypoint flow";
    EXPECT_TRUE(place_->waypointManagers.empty()) << "no waypoint made";
    EXPECT_EQ(managersMade_, 0);
    EXPECT_EQ(ShownClass(), "POIDetailScreen");
}

TEST_F(POIDetailFlowTest, DataManagerIsMadeOnceAndKept)
{
    ASSERT_NE(Open(place_), nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ManualUiClock clock;
        AnswerBoxes({"btnYes"});
        flow_->OnSaveAsWaypointClicked();
        Settle();
        delete FindFlow(QStringLiteral("WptCreationFlow"), QStringLiteral("MainWptCreationFlow"));
        Settle();
    }
    EXPECT_EQ(managersMade_, 1);
    ASSERT_EQ(place_->waypointManagers.size(), 2u);
    EXPECT_EQ(place_->waypointManagers[0], place_->waypointManagers[1]);
}

// ---- route options -----------------------------------------------------------------------------

TEST_F(POIDetailFlowTest, RouteOptionsShowTheToolsFlowOverThisOne)
{
    QPointer<ToolsDouble> tools;
    RegisterFlowFactory(QStringLiteral("ToolsFlow"), [&tools] {
        tools = new ToolsDouble;
        return tools.data();
    });
    ASSERT_NE(Open(place_), nullptr);
    ASSERT_NO_FATAL_FAILURE(Tap("btnOptions"));
    ASSERT_EQ(ShownClass(), "POIOptionsScreen");
    ASSERT_NO_FATAL_FAILURE(Tap("tbnRouteOptions"));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->asked, 1);
    EXPECT_TRUE(tools->isVisible());
    EXPECT_FALSE(flow_->isVisible());
    delete tools.data();
    Settle();
    EXPECT_EQ(ShownClass(), "POIOptionsScreen") << "back where the user was";

    // No tools flow: nothing happens.
    RegisterFlowFactory(QStringLiteral("ToolsFlow"), [] { return static_cast<UIFlowMngr*>(nullptr); });
    ASSERT_NO_FATAL_FAILURE(Tap("tbnRouteOptions"));
    EXPECT_EQ(ShownClass(), "POIOptionsScreen");
}

}  // namespace

#include "POIDetailFlowTest.moc"
