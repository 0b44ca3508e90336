// The station flow as the map and the point-of-interest lists open it, over doubles of the
// place search's station objects and sub-screens, the map flow and the sun and moon and table
// flows, and the real profiles over stations without predictions: a change of station drops
// both profiles, the context menu by kind, the picked day at zones far from universal time,
// the table's date coming back, go and the sub-screens.
#include "TideCurrCalendarScreen.h"
#include "TideCurrentFlowMngr.h"

#include "CvnPushButton.h"
#include "DateTimeServices.h"
#include "StationObjectDoubles.h"
#include "ScreenLinks.h"
#include "TescaBaseScreen.h"
#include "TrackInterfaces.h"
#include "UiHelpers.h"
#include "cvnCalendarWidget.h"
#include "cvnCommonPopupFixture.h"
#include "cvnContextMenuRows.h"

#include <QAbstractButton>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cvnCommonScreensTesting {
namespace {

using cvnUICoreTesting::MenuRowList;
using cvnUICoreTesting::MenuRows;
using Log = std::vector<std::string>;

// A prediction source that predicts nothing: the profiles keep their chosen moment only.
class SilentPredictor : public IStationPredictor {
public:
    void Predict(const cvnHost::SystemTime&, const cvnHost::SystemTime&, int, std::vector<StationPrediction>&) override
    {
    }
};

class StationInfo : public INavFeatureDetailedInfo {
public:
    StationInfo(bool currents, bool tides)
    {
        if (currents)
            current = std::make_shared<SilentPredictor>();
        if (tides)
            tide = std::make_shared<SilentPredictor>();
    }
    std::shared_ptr<IStationPredictor> GetCurrentPredictor() override { return current; }
    std::shared_ptr<IStationPredictor> GetTidePredictor() override { return tide; }
    void GetMapFeature(std::shared_ptr<INavMapFeature>* out) override { out->reset(); }

    std::shared_ptr<IStationPredictor> current;
    std::shared_ptr<IStationPredictor> tide;
};

class GotoRoute : public RouteManager::IRoute {
public:
    int GetPointCount() const override { return 1; }
    int GetRouteType() const override { return RouteManager::kGotoRoute; }
    bool SaveState(int) const override { return false; }
    bool RestoreState(int) override { return false; }
    bool GetPoint(int, PointInfo&) const override { return false; }
    int GetCurrentPointIndex() const override { return -1; }
};

// What the place search knows of a station object.
struct Station {
    int type = 0;
    bool currents = false;
    bool tides = false;
    bool hasRoute = true;
    double latitude = 41.5;
    double longitude = -70.7;
    // False: its marine chart object carries no predictors at all.
    bool predictors = true;
};

// The detailed information of the station's marine chart object: what the object double says
// it carries.
INavFeatureDetailedInfo_Ptr ReadInfo(ns_PlaceSearch::IMarineChartObject& object, int* reads)
{
    ++*reads;
    auto* marine = dynamic_cast<cvnStationTesting::MarineObjectDouble*>(&object);
    if (marine == nullptr || (!marine->currents && !marine->tides))
        return {};
    return std::make_shared<StationInfo>(marine->currents, marine->tides);
}

// A station screen as the station screens use the flow: the station and the profile of its
// kind asked for by signature when it is made, and the context menu button.
class StandInStationScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    StandInStationScreen(int kind, UIFlowMngr* flow) : TescaBaseScreen(flow, flow, true), kind(kind)
    {
        InvokeBySignature(flow, "1QueryInterface(const ns_PlaceSearch::ISearchableMapObject**)",
                          Q_ARG(const ns_PlaceSearch::ISearchableMapObject**, &station));
        if (kind == TideCurrentFlowMngr::kCurrentStation) {
            INavCurrentProfile* current = nullptr;
            InvokeBySignature(flow, "1QueryInterface(INavCurrentProfile**)", Q_ARG(INavCurrentProfile**, &current));
            profile = dynamic_cast<QObject*>(current);
        } else {
            INavTideProfile* tide = nullptr;
            InvokeBySignature(flow, "1QueryInterface(INavTideProfile**)", Q_ARG(INavTideProfile**, &tide));
            profile = dynamic_cast<QObject*>(tide);
        }
        auto* menu = new CvnPushButton(this);
        menu->setObjectName(QStringLiteral("btnContextMenu"));
        menu->setGeometry(180, 270, 60, 50);
        ConnectClicked(this, QStringLiteral("btnContextMenu"), flow, SLOT(OnContextMenuClicked()));
    }

    int kind;
    const ns_PlaceSearch::ISearchableMapObject* station = nullptr;
    QPointer<QObject> profile;
};

// The flows of other areas that the station flow opens, as their openers reach them by type
// and signature: what each was handed, and the date a table sends back.
class OpenedFlow : public UIFlowMngr {
    Q_OBJECT
public:
    OpenedFlow(Log* log, std::string type) : m_log(log), m_type(std::move(type)) {}
    void Start() override {}

signals:
    void sigChangeDate(QDate date);

public slots:
    void OnSetPosDate(cvnDGeodeticPos3D_t* position, SYSTEMTIME* dateTime)
    {
        m_log->push_back(m_type + " " + QString::number(position->latitude).toStdString() + " " +
                         QString::number(position->longitude).toStdString() + (dateTime ? " dated" : " today"));
    }
    void OnSetStationAndDate(ns_PlaceSearch::ISearchableMapObject_Ptr station, SYSTEMTIME* tableDate, SYSTEMTIME* day)
    {
        m_log->push_back(m_type + (station ? " station " : " none ") + Text(*tableDate) + " day " + Text(*day));
    }

private:
    static std::string Text(const cvnHost::SystemTime& t)
    {
        return QStringLiteral("%1-%2-%3 %4:%5")
            .arg(t.year)
            .arg(t.month)
            .arg(t.day)
            .arg(t.hour)
            .arg(t.minute, 2, 10, QLatin1Char('0'))
            .toStdString();
    }

    Log* m_log;
    std::string m_type;
};

// The map flow's entries: the map shown and the previews asked for.
class MapEntries : public IMapFlowEntries {
public:
    explicit MapEntries(Log* log) : m_log(log) {}
    UIFlowMngr* StartPlayTrack(QWidget*, const char*, TMapRect, UserDataObjects::UdoID_t, IPlayTrackManager*) override
    {
        return nullptr;
    }
    void StopPlayTrack() override {}
    void EndShowAreaOnMap() override {}
    void Disconnect(QObject*) override { m_log->push_back("map disconnect"); }
    UIFlowMngr* ViewOnMap(QWidget*, TMapRect, const char*, unsigned) override { return nullptr; }
    UIFlowMngr* GetPointFromMap(QWidget*, const char*, const char*) override { return nullptr; }
    UIFlowMngr* GetMultiPointsFromMap(QWidget*, Routes::IRouteDataPtr, const char*, const char*, const char*) override
    {
        return nullptr;
    }
    bool UpdateMap() override { return false; }
    UIFlowMngr* PreviewOnMap(QWidget*, RouteManager::IRoutePtr route, const char* cancelSlot) override
    {
        m_log->push_back(std::string("preview ") + (route ? "route" : "none") + " " + cancelSlot);
        return nullptr;
    }
    UIFlowMngr* PreviewAreaOnMap(QWidget*, RouteManager::IRoutePtr, Routes::IRouteDataPtr, const char*) override
    {
        return nullptr;
    }
    UIFlowMngr* Show() override
    {
        m_log->push_back("map shown");
        return nullptr;
    }
    UIFlowMngr* ActiveTrackAreaShow() override { return nullptr; }

private:
    Log* m_log;
};

class TideFlowTest : public MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        SetMapFlowEntries(&map_);
        RegisterFlowFactory(QStringLiteral("TideCurrentFlow"), [this] { return new TideCurrentFlowMngr(nullptr, Services()); });
        for (const char* type : {"SunMoonFlow", "CurrTblFlow", "TideTblFlow"}) {
            RegisterFlowFactory(QLatin1String(type), [this, type]() -> UIFlowMngr* {
                opened_ = new OpenedFlow(&log_, type);
                return opened_;
            });
        }
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        RunEvents();
        SetMapFlowEntries(nullptr);
        MainFramePopupTest::TearDown();
    }

    TideCurrentFlowServices Services()
    {
        TideCurrentFlowServices services = DefaultTideCurrentFlowServices();
        const auto realScreen = services.makeStationScreen;
        services.makeStationScreen = [this, realScreen](int kind, UIFlowMngr* flow) -> QWidget* {
            log_.push_back("station screen " + std::to_string(kind));
            if (realScreens_)
                return realScreen(kind, flow);
            return new StandInStationScreen(kind, flow);
        };
        services.makeDetailsScreen = [this](UIFlowMngr* flow) -> QWidget* {
            log_.push_back("details screen");
            return new TescaBaseScreen(flow, flow, true);
        };
        const auto makeCurrent = services.makeCurrentProfile;
        services.makeCurrentProfile = [this, makeCurrent](const INavFeatureDetailedInfo_Ptr& info) {
            log_.push_back("current profile");
            return makeCurrent(info);
        };
        const auto makeTide = services.makeTideProfile;
        services.makeTideProfile = [this, makeTide](const INavFeatureDetailedInfo_Ptr& info) {
            log_.push_back("tide profile");
            return makeTide(info);
        };
        services.startRoute = [this](const RouteManager::IRoutePtr&) {
            log_.push_back("route started");
            return routeStarts_;
        };
        services.now = [this] { return now_; };
        return services;
    }

    // As the map and the lists open a station: the flow found or made, the station handed in by
    // signature, then started.
    TideCurrentFlowMngr* Open(const ns_PlaceSearch::ISearchableMapObject_Ptr& station)
    {
        auto* flow = qobject_cast<TideCurrentFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("TideCurrentFlow"), QStringLiteral("TidesFlowInstance_POIList"), false));
        if (flow == nullptr)
            return nullptr;
        flow->setGeometry(0, 0, 240, 320);
        EXPECT_TRUE(InvokeBySignature(flow, "1SetMapObject(ns_PlaceSearch::ISearchableMapObject_Ptr)",
                                      Q_ARG(ns_PlaceSearch::ISearchableMapObject_Ptr, station)));
        flow->Start();
        RunEvents();
        return flow;
    }
    static StandInStationScreen* StationScreen(TideCurrentFlowMngr* flow)
    {
        return qobject_cast<StandInStationScreen*>(flow->MainScreen());
    }
    // The person's way into the menu: the station screen's menu button.
    void OpenMenu(TideCurrentFlowMngr* flow)
    {
        ASSERT_NE(flow->MainScreen(), nullptr);
        auto* button = flow->MainScreen()->findChild<QAbstractButton*>(QStringLiteral("btnContextMenu"));
        ASSERT_NE(button, nullptr);
        TapAt(button, button->rect().center());
        RunEvents();
    }
    void Choose(const QString& text)
    {
        ContextMenuItem* item = cvnUICoreTesting::MenuItem(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        TapAt(item, item->rect().center());
        RunEvents();
    }
    static QDateTime ProfileTime(TideCurrentFlowMngr* flow)
    {
        if (flow->Kind() == TideCurrentFlowMngr::kCurrentStation) {
            INavCurrentProfile* profile = nullptr;
            flow->QueryInterface(&profile);
            return profile != nullptr ? profile->GetDateTime() : QDateTime();
        }
        INavTideProfile* profile = nullptr;
        flow->QueryInterface(&profile);
        return profile != nullptr ? profile->GetDateTime() : QDateTime();
    }
    Log Lines(const std::string& prefix) const
    {
        Log lines;
        for (const std::string& line : log_) {
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    ns_PlaceSearch::ISearchableMapObject_Ptr Add(const Station& station)
    {
        QSharedPointer<cvnStationTesting::StationObjectDouble> object(new cvnStationTesting::StationObjectDouble);
        object->name = QStringLiteral("Woods Hole");
        object->latitude = station.latitude;
        object->longitude = station.longitude;
        if (station.type != 0) {
            QSharedPointer<cvnStationTesting::MarineObjectDouble> marine(
                new cvnStationTesting::MarineObjectDouble(station.type));
            marine->currents = station.currents;
            marine->tides = station.tides;
            if (station.predictors) {
                marine->detailedInfo = [this](cvnStationTesting::MarineObjectDouble& self) {
                    return ReadInfo(self, &infoReads_);
                };
            }
            object->marine = marine;
        }
        if (station.hasRoute)
            object->route = RouteManager::IRoutePtr(new GotoRoute);
        return object;
    }

    Log log_;
    int infoReads_ = 0;
    MapEntries map_{&log_};
    QPointer<OpenedFlow> opened_;
    bool routeStarts_ = true;
    bool realScreens_ = false;
    // Just after local midnight ten hours east of Greenwich.
    QDateTime now_{QDate(2026, 3, 5), QTime(0, 30), Qt::OffsetFromUTC, 10 * 3600};
};

TEST_F(TideFlowTest, ATideStationAfterACurrentStationGetsFreshProfilesAndInformation)
{
    const auto current = Add({TideCurrentFlowMngr::kCurrentStation, true, false});
    const auto tide = Add({TideCurrentFlowMngr::kTideStation, false, true});

    TideCurrentFlowMngr* flow = Open(current);
    ASSERT_NE(flow, nullptr);
    QPointer<StandInStationScreen> first = StationScreen(flow);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->station, current.data());
    QPointer<QObject> currentProfile = first->profile;
    ASSERT_NE(currentProfile, nullptr);
    EXPECT_EQ(infoReads_, 1);

    EXPECT_EQ(Open(tide), flow) << "the same instance";
    EXPECT_EQ(flow->Kind(), TideCurrentFlowMngr::kTideStation);
    EXPECT_TRUE(currentProfile.isNull()) << "the current station's profile was dropped";
    EXPECT_TRUE(first.isNull()) << "the current station's screen went with it";
    ASSERT_NE(StationScreen(flow), nullptr);
    EXPECT_EQ(StationScreen(flow)->kind, TideCurrentFlowMngr::kTideStation);
    EXPECT_NE(StationScreen(flow)->profile, nullptr);
    EXPECT_TRUE(StationScreen(flow)->isVisible());
    EXPECT_EQ(infoReads_, 2) << "the tide station's own information";
    // The tide station has no current data: nothing of the old station answers.
    INavCurrentProfile* leftOver = nullptr;
    flow->QueryInterface(&leftOver);
    EXPECT_EQ(leftOver, nullptr);

    // The same station again keeps its profile.
    QPointer<QObject> tideProfile = StationScreen(flow)->profile;
    Open(tide);
    EXPECT_EQ(StationScreen(flow)->profile, tideProfile);
    EXPECT_EQ(Lines("current profile").size(), 1u);
    EXPECT_EQ(Lines("tide profile").size(), 1u);
}

TEST_F(TideFlowTest, AStationWithoutAScreenOfItsKindSendsTheFlowBack)
{
    struct Case {
        const char* what;
        int type;
    };
    const Case cases[] = {{"no marine chart object", 0}, {"another marine object kind", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* flow = qobject_cast<TideCurrentFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("TideCurrentFlow"), QStringLiteral("TidesFlowInstance_POIList"), false));
        ASSERT_NE(flow, nullptr);
        int backs = 0;
        QObject::connect(flow, &UIFlowMngr::BackEvent, flow, [&backs] { ++backs; });
        flow->SetMapObject(Add({c.type, true, true}));
        EXPECT_FALSE(flow->StartStation());
        EXPECT_EQ(backs, 1);
        EXPECT_EQ(flow->MainScreen(), nullptr);
        delete flow;
        RunEvents();
    }
}

// Over the real station screens: their menu button reaches the flow.
TEST_F(TideFlowTest, TheMenuNamesTheTableOfTheStationsKind)
{
    realScreens_ = true;
    struct Case {
        int type;
        const char* screenClass;
        const char* sixth;
    };
    const Case cases[] = {
        {TideCurrentFlowMngr::kTideStation, "TideCurrentScreen", "View Tide Table"},
        {TideCurrentFlowMngr::kCurrentStation, "NavCurrentsScreen", "View Current Table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sixth);
        TideCurrentFlowMngr* flow = Open(Add({c.type, true, true}));
        ASSERT_NE(flow, nullptr);
        ASSERT_NE(flow->MainScreen(), nullptr);
        EXPECT_STREQ(flow->MainScreen()->metaObject()->className(), c.screenClass);
        EXPECT_TRUE(flow->MainScreen()->isVisible());
        OpenMenu(flow);
        const MenuRowList expected = {
            {"GO", "1OnGoClicked()"},
            {"Preview on Map", "1OnPreviewOnMapClicked()"},
            {"Go to Current Date", "1OnGoToCurrentDate()"},
            {"Change Date/Time", "1OnChangeDateTime()"},
            {"View Sun/Moon", "1OnViewSunMoon()"},
            {c.sixth, "1OnViewTideCurrentTable()"},
        };
        EXPECT_EQ(MenuRows(flow), expected);
        if (QWidget* menu = OpenContextMenu())
            menu->close();
        delete flow;
        RunEvents();
    }
}

TEST_F(TideFlowTest, APickedDayTakesTheLocalTimeOfDayBeforeTheConversion)
{
    struct Case {
        const char* what;
        int offsetHours;
        QTime localNow;
        QDateTime expected;  // universal time of the picked day, 3 March
    };
    const Case cases[] = {
        // The local date is a day ahead of the universal one.
        {"+10 h just after midnight", 10, QTime(0, 30), QDateTime(QDate(2026, 3, 2), QTime(14, 30), Qt::UTC)},
        {"-10 h just after midnight", -10, QTime(0, 30), QDateTime(QDate(2026, 3, 3), QTime(10, 30), Qt::UTC)},
        // The local date a day behind.
        {"-10 h just before midnight", -10, QTime(23, 30), QDateTime(QDate(2026, 3, 4), QTime(9, 30), Qt::UTC)},
    };
    for (const bool fromTable : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fromTable ? " from the table" : " from the calendar"));
            now_ = QDateTime(QDate(2026, 3, 5), c.localNow, Qt::OffsetFromUTC, c.offsetHours * 3600);
            TideCurrentFlowMngr* flow = Open(Add({TideCurrentFlowMngr::kTideStation, false, true}));
            ASSERT_NE(flow, nullptr);
            if (fromTable) {
                OpenMenu(flow);
                Choose(QStringLiteral("View Tide Table"));
                ASSERT_NE(opened_, nullptr);
                EXPECT_TRUE(flow->isHidden());
                emit opened_->sigChangeDate(QDate(2026, 3, 3));
            } else {
                OpenMenu(flow);
                Choose(QStringLiteral("Change Date/Time"));
                auto* calendarScreen = qobject_cast<TideCurrCalendarScreen*>(flow->CalendarScreen());
                ASSERT_NE(calendarScreen, nullptr);
                EXPECT_TRUE(calendarScreen->isVisible());
                EXPECT_FALSE(StationScreen(flow)->isVisible());
                auto* calendar = calendarScreen->findChild<cvnCalendarWidget*>(QStringLiteral("Calendar"));
                ASSERT_NE(calendar, nullptr);
                EXPECT_EQ(calendar->selectedDate(), ProfileTime(flow).date()) << "opens on the profile's day";
                calendar->setSelectedDate(QDate(2026, 3, 3));
                auto* back = calendarScreen->findChild<QWidget*>(QStringLiteral("btnBack"));
                ASSERT_NE(back, nullptr);
                TapAt(back, back->rect().center());
                RunEvents();
                EXPECT_EQ(flow->CalendarScreen(), nullptr);
                EXPECT_TRUE(StationScreen(flow)->isVisible());
            }
            EXPECT_EQ(ProfileTime(flow).toUTC(), c.expected)
                << ProfileTime(flow).toUTC().toString(Qt::ISODate).toStdString();
            delete opened_.data();
            delete flow;
            RunEvents();
        }
    }
}

TEST_F(TideFlowTest, TheCalendarOpensOnTheDayLastChosen)
{
    now_ = QDateTime(QDate(2026, 3, 5), QTime(0, 30), Qt::OffsetFromUTC, -10 * 3600);
    TideCurrentFlowMngr* flow = Open(Add({TideCurrentFlowMngr::kCurrentStation, true, false}));
    ASSERT_NE(flow, nullptr);
    flow->OnChangeDateFromOutside(QDate(2026, 3, 3));
    OpenMenu(flow);
    Choose(QStringLiteral("Change Date/Time"));
    ASSERT_NE(flow->CalendarScreen(), nullptr);
    auto* calendar = flow->CalendarScreen()->findChild<cvnCalendarWidget*>(QStringLiteral("Calendar"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 3));
    SaveScreen(*flow->CalendarScreen(), QStringLiteral("TideCurrCalendarScreen"));
}

TEST_F(TideFlowTest, TheTableOpensOnTheProfilesMomentAndTheFlowGoesBackWithIt)
{
    TideCurrentFlowMngr* flow = Open(Add({TideCurrentFlowMngr::kCurrentStation, true, false}));
    ASSERT_NE(flow, nullptr);
    flow->OnChangeDateFromOutside(QDate(2026, 3, 3));
    OpenMenu(flow);
    Choose(QStringLiteral("View Current Table"));
    // The day to show is the graph's last read point: none read by the stand-in screen.
    EXPECT_EQ(Lines("CurrTblFlow"), Log {"CurrTblFlow station 2026-3-2 14:30 day 0-0-0 0:00"});
    ASSERT_NE(opened_, nullptr);
    EXPECT_TRUE(flow->isHidden());
    QPointer<TideCurrentFlowMngr> alive = flow;
    emit opened_->BackEvent(opened_);
    RunEvents();
    EXPECT_TRUE(opened_.isNull()) << "the table flow is closed on its way back";
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(flow->isVisible());
}

TEST_F(TideFlowTest, GoStartsGuidanceAndShowsTheMapOnlyWhenARouteStarted)
{
    struct Case {
        const char* what;
        bool hasRoute;
        bool starts;
        Log expected;
    };
    const Case cases[] = {
        {"started", true, true, {"route started", "map shown"}},
        {"declined or failed", true, false, {"route started"}},
        {"no route", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Station station{TideCurrentFlowMngr::kTideStation, false, true};
        station.hasRoute = c.hasRoute;
        routeStarts_ = c.starts;
        TideCurrentFlowMngr* flow = Open(Add(station));
        ASSERT_NE(flow, nullptr);
        log_.clear();
        OpenMenu(flow);
        Choose(QStringLiteral("GO"));
        EXPECT_EQ(log_, c.expected);
        delete flow;
        RunEvents();
    }
}

TEST_F(TideFlowTest, PreviewSunAndMoonAndTheDetailsLeadOnAndBack)
{
    TideCurrentFlowMngr* flow = Open(Add({TideCurrentFlowMngr::kTideStation, false, true}));
    ASSERT_NE(flow, nullptr);
    log_.clear();
    OpenMenu(flow);
    Choose(QStringLiteral("Preview on Map"));
    EXPECT_EQ(log_, Log {"preview route 1OnMapCanceled()"});
    flow->hide();
    flow->OnMapCanceled();
    EXPECT_TRUE(flow->isVisible());

    log_.clear();
    OpenMenu(flow);
    Choose(QStringLiteral("View Sun/Moon"));
    EXPECT_EQ(log_, Log {"SunMoonFlow 41.5 -70.7 today"});
    EXPECT_TRUE(flow->isHidden());
    emit opened_->BackEvent(opened_);
    RunEvents();
    EXPECT_TRUE(opened_.isNull());
    EXPECT_TRUE(flow->isVisible());

    // The details screen in place of the graph, and back.
    QPointer<StandInStationScreen> main = StationScreen(flow);
    flow->OnDDEClicked();
    QPointer<QWidget> details = flow->CurrentScreen();
    ASSERT_NE(details, nullptr);
    EXPECT_NE(details, main);
    EXPECT_TRUE(details->isVisible());
    EXPECT_FALSE(main->isVisible());
    flow->OnBackClicked();
    RunEvents();
    EXPECT_TRUE(details.isNull());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(flow->CurrentScreen(), main);
    // Without the place search's location screen nothing changes.
    flow->OnLocationClicked();
    EXPECT_EQ(flow->CurrentScreen(), main);
}

// The station's marine chart object carries no predictors: the station still shows, without a
// profile, and the table has no moment to open on.
TEST_F(TideFlowTest, WithoutPredictorsOnItsChartObjectTheStationHasNoProfile)
{
    Station station{TideCurrentFlowMngr::kTideStation, false, true};
    station.predictors = false;
    TideCurrentFlowMngr* flow = Open(Add(station));
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(StationScreen(flow), nullptr);
    EXPECT_TRUE(StationScreen(flow)->isVisible());
    EXPECT_EQ(StationScreen(flow)->profile, nullptr);
    INavFeatureDetailedInfo_Ptr info;
    flow->QueryInterface(&info);
    EXPECT_FALSE(info);
    OpenMenu(flow);
    Choose(QStringLiteral("View Tide Table"));
    EXPECT_TRUE(Lines("TideTblFlow").empty());
    EXPECT_TRUE(Lines("tide profile").empty());
}

TEST_F(TideFlowTest, GoToCurrentDateBeforeAnyProfileDoesNothing)
{
    auto* flow = qobject_cast<TideCurrentFlowMngr*>(
        GetOrCreateFlow(QStringLiteral("TideCurrentFlow"), QStringLiteral("TidesFlowInstance_POIList"), false));
    ASSERT_NE(flow, nullptr);
    flow->SetMapObject(Add({TideCurrentFlowMngr::kCurrentStation, true, false}));
    flow->OnGoToCurrentDate();
    flow->OnChangeDateFromOutside(QDate(2026, 3, 3));
    EXPECT_TRUE(Lines("current profile").empty());
    EXPECT_EQ(infoReads_, 0);
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "TideFlowTest.moc"
