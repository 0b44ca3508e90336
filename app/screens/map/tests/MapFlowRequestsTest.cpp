// Other areas on the map through the entry functions: nothing without a map flow, one answer per
// request however often it is made (the view request's cancels add up), a series confirmed with
// its shown point, a cancel that hides the map flow, the return to the map that spares persistent
// flows, and where the map is centred for a replay, a place and a stored object.
#include "MapScreenFixture.h"

#include "CPlayTrackProvider.h"
#include "CoordinateConversions.h"
#include "CvnMapControl.h"
#include "CvnMapViewProvider.h"
#include "IMapQuickInfo.h"
#include "MapFlowMngr.h"
#include "MapObjectPopUps.h"
#include "MapPointScreens.h"
#include "MapPreviewScreens.h"
#include "MapQuickInfoBars.h"
#include "RegularMapScreen.h"
#include "ScreenLinks.h"
#include "SearchNearbyServices.h"
#include "SystemManager.h"
#include "TescaMainFrame.h"
#include "cvnMapQuickInfo.h"

#include <QPointer>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace mapscreentest;

// A screen of another area that asks the map: it notes every answer in order.
class Caller : public QWidget {
    Q_OBJECT
public:
    std::vector<std::string> answers;
    IMapQuickInfo* lastPoint = nullptr;

public slots:
    void OnPoint(IMapQuickInfo* info)
    {
        lastPoint = info;
        answers.emplace_back(info != nullptr ? "point" : "no point");
    }
    void OnConfirmed() { answers.emplace_back("confirmed"); }
    void OnCanceled() { answers.emplace_back("canceled"); }
};

class PlainFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit PlainFlow(bool persistent) : m_persistent(persistent) {}
    void Start() override {}
    bool IsPersistent() override { return m_persistent; }

private:
    bool m_persistent;
};

// The store with one object at a raw position.
class OneObjectStore : public SearchNearby::IUserDataManagers {
public:
    OneObjectStore(uint32_t id, UgdsStorePoint_t raw) : m_id(id), m_raw(raw) {}
    std::shared_ptr<SearchNearby::IObjectList> Query(int, const QString&) override { return nullptr; }
    QString TrackQueryText(double, double) override { return {}; }
    std::shared_ptr<SearchNearby::ITrackList> QueryTracks(const QString&) override { return nullptr; }
    bool GetObjectShortInfo(UgdsManager::UgdsID_t id, UgdsStorePoint_t& position) override
    {
        if (id != m_id)
            return false;
        position = m_raw;
        return true;
    }
    bool GetTrackBox(UgdsManager::UgdsID_t, SearchNearby::GeoBox&) override { return false; }
    bool GetRouteBox(UgdsManager::UgdsID_t, SearchNearby::GeoBox&) override { return false; }

private:
    uint32_t m_id;
    UgdsStorePoint_t m_raw;
};

class IdleReplay : public IPlayTrackManager {
public:
    bool GetCurrentPosition(double&, double&) override { return false; }
    bool Start(const PlayTrackObject&, int) override { return false; }
    void SetSpeedFactor(double) override {}
    void Pause() override {}
    void Resume() override {}
    bool NextMediaPoint() override { return false; }
    bool PrevMediaPoint() override { return false; }
    bool HasNextMediaPoint() override { return false; }
    bool HasPrevMediaPoint() override { return false; }
    void ConnectPlayTrackMedia(QObject*, const char*) override {}
    void ConnectEndOfTrack(QObject*, const char*) override {}
};

const char* const kPoint = SLOT(OnPoint(IMapQuickInfo*));
const char* const kConfirmed = SLOT(OnConfirmed());
const char* const kCanceled = SLOT(OnCanceled());

class MapFlowRequestsTest : public MapScreenTest {
protected:
    void SetUp() override
    {
        MapScreenTest::SetUp();
        flow_->hide();
        frame_ = TescaMainFrame::Instance();
        SetRootFrame(frame_);
        frame_->resize(240, 320);
        frame_->show();
        MapFlowServices services;
        services.mapView = [this] { return provider_.get(); };
        map_ = new MapFlowMngr(std::move(services));
        map_->setObjectName(QStringLiteral("MainMapFlow"));
        map_->setGeometry(0, 0, 240, 320);
        map_->Start();
        caller_ = new Caller;
        caller_->setParent(frame_);
        caller_->show();
        Fix(kTownLongitude, kTownLatitude);
        Settle();
    }

    void TearDown() override
    {
        delete caller_;
        delete map_;
        map_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SearchNearby::SetUserDataManagersMaker({});
        SetRootFrame(nullptr);
        MapScreenTest::TearDown();
        SystemManager::Destroy();
    }

    void Invoke(const char* signature, QGenericArgument a0 = QGenericArgument())
    {
        ASSERT_TRUE(InvokeBySignature(map_, signature, a0)) << signature;
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A tap on the point screen's map, and its pop-up's save.
    void TapPoint() { Invoke("1OnPointScreenClick(QPoint)", Q_ARG(QPoint, QPoint(120, 160))); }
    void SaveShownPoint()
    {
        QWidget* shown = nullptr;
        for (BaseMapPopUp* popUp : map_->findChildren<BaseMapPopUp*>()) {
            if (popUp->isVisible() && popUp->metaObject()->indexOfSignal("SaveClicked()") >= 0)
                shown = popUp;
        }
        ASSERT_NE(shown, nullptr) << "a point pop-up shows";
        ASSERT_TRUE(QMetaObject::invokeMethod(shown, "SaveClicked"));
        Settle();
    }

    // The longitude at the centre of the view as drawn, in -180..180.
    double CentreLongitude()
    {
        provider().Render(QRect(0, 0, 240, 320));
        double longitude = 0.0;
        double latitude = 0.0;
        double zoom = 0.0;
        provider().GetViewCenter(longitude, latitude, zoom);
        return std::remainder(longitude, 360.0);
    }

    TescaMainFrame* frame_ = nullptr;
    MapFlowMngr* map_ = nullptr;
    Caller* caller_ = nullptr;
};

// ---- Entry functions.

TEST_F(MapFlowRequestsTest, WithoutAMapFlowEveryEntryFunctionDoesNothingAndAnswersNull)
{
    struct Case {
        const char* name;
        std::function<bool()> call;  // whether anything answered
    };
    const std::vector<Case> cases = {
        {"StartPlayTrack", [this] { return MainMapFlowStartPlayTrack(caller_, kCanceled, {}, 1, nullptr) != nullptr; }},
        {"ViewOnMap", [this] { return MainMapFlowViewOnMap(caller_, {}, kCanceled, 0) != nullptr; }},
        {"GetPointFromMap", [this] { return MainMapFlowGetPointFromMap(caller_, kPoint, kCanceled) != nullptr; }},
        {"GetMultiPointsFromMap",
         [this] { return MainMapFlowGetMultiPointsFromMap(caller_, nullptr, kPoint, kConfirmed, kCanceled) != nullptr; }},
        {"UpdateMap", [] { return MainMapFlowUpdateMap(); }},
        {"PreviewOnMap", [this] { return MainMapFlowPreviewOnMap(caller_, nullptr, kCanceled) != nullptr; }},
        {"PreviewAreaOnMap",
         [this] { return MainMapFlowPreviewAreaOnMap(caller_, nullptr, nullptr, kCanceled) != nullptr; }},
        {"Show", [this] { return MainMapFlowShow(caller_) != nullptr; }},
        {"ActiveTrackAreaShow", [this] { return MainMapFlowActiveTrackAreaShow(caller_) != nullptr; }},
        {"StopPlayTrack, EndShowAreaOnMap, Disconnect", [this] {
             MainMapFlowStopPlayTrack();
             MainMapFlowEndShowAreaOnMap();
             MainMapFlowDisconnect(caller_);
             return false;
         }},
    };
    ASSERT_NE(GetMapFlowEntries(), nullptr) << "the map flow installed them";
    ASSERT_TRUE(MainMapFlowUpdateMap()) << "answered while the flow is there";

    // Gone by name: another area's flow stays as it was.
    map_->setObjectName(QStringLiteral("Elsewhere"));
    for (const Case& c : cases) {
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_TRUE(caller_->isVisible()) << c.name << ": the caller is left shown";
    }
    // And before any map flow installed them.
    IMapFlowEntries* installed = GetMapFlowEntries();
    SetMapFlowEntries(nullptr);
    map_->setObjectName(QStringLiteral("MainMapFlow"));
    for (const Case& c : cases)
        EXPECT_FALSE(c.call()) << c.name << " (not installed)";
    SetMapFlowEntries(installed);
    EXPECT_TRUE(caller_->answers.empty());
}

// Each request reaches its slot under the argument types it passes by name.
TEST_F(MapFlowRequestsTest, EveryRequestReachesItsSlot)
{
    struct Case {
        const char* name;
        std::function<UIFlowMngr*()> call;
        std::string shown;  // the map screen that shows after it
    };
    const TMapRect rect{kTownLongitude - 0.01, kTownLatitude - 0.01, kTownLongitude + 0.01, kTownLatitude + 0.01};
    const std::vector<Case> cases = {
        {"ViewOnMap", [&] { return MainMapFlowViewOnMap(caller_, rect, kCanceled, 0); }, "MapViewScreen"},
        {"GetPointFromMap", [&] { return MainMapFlowGetPointFromMap(caller_, kPoint, kCanceled); }, "MapPointScreen"},
        {"GetMultiPointsFromMap",
         [&] { return MainMapFlowGetMultiPointsFromMap(caller_, nullptr, kPoint, kConfirmed, kCanceled); },
         "MapMultiPointsScreen"},
        {"PreviewOnMap", [&] { return MainMapFlowPreviewOnMap(caller_, nullptr, kCanceled); }, "MapPreviewScreen"},
        {"PreviewAreaOnMap", [&] { return MainMapFlowPreviewAreaOnMap(caller_, nullptr, nullptr, kCanceled); },
         "MapPreviewScreen"},
        {"ActiveTrackAreaShow", [&] { return MainMapFlowActiveTrackAreaShow(caller_); }, "MapAreaScreen"},
        {"Show", [&] { return MainMapFlowShow(caller_); }, "MapRegularScreen"},
    };
    for (const Case& c : cases) {
        caller_->show();
        EXPECT_EQ(c.call(), map_) << c.name;
        Settle();
        std::vector<std::string> shown;
        for (const MapBaseScreen* screen : map_->findChildren<MapBaseScreen*>(Qt::FindDirectChildrenOnly)) {
            if (screen->isVisible())
                shown.emplace_back(screen->metaObject()->className());
        }
        EXPECT_EQ(shown, std::vector<std::string>{c.shown}) << c.name;
        EXPECT_TRUE(map_->isVisible()) << c.name;
        Invoke("1OnMap()");
    }

    // The replay is kept until it is stopped.
    IdleReplay replay;
    IPlayTrackManager* asked = nullptr;
    MainMapFlowStartPlayTrack(caller_, kCanceled, rect, 7, &replay);
    Invoke("1QueryInterface(IPlayTrackManager**)", Q_ARG(IPlayTrackManager**, &asked));
    EXPECT_EQ(asked, &replay);
    MainMapFlowStopPlayTrack();
    Invoke("1QueryInterface(IPlayTrackManager**)", Q_ARG(IPlayTrackManager**, &asked));
    EXPECT_EQ(asked, nullptr);
}

TEST_F(MapFlowRequestsTest, TwoPointRequestsByOneCallerGiveOnePointPerSave)
{
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(MainMapFlowGetPointFromMap(caller_, kPoint, kCanceled), map_);
    Settle();
    EXPECT_TRUE(map_->isVisible());
    EXPECT_FALSE(caller_->isVisible()) << "the caller is hidden meanwhile";
    MapPointScreen* screen = map_->findChild<MapPointScreen*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());

    TapPoint();
    SaveShownPoint();
    EXPECT_EQ(caller_->answers, std::vector<std::string>{"point"});
    EXPECT_EQ(caller_->lastPoint, static_cast<IMapQuickInfo*>(map_->PickResult()));
    EXPECT_FALSE(map_->isVisible()) << "a single point hides the map";

    // The next request's save answers once more, not twice.
    MainMapFlowGetPointFromMap(caller_, kPoint, kCanceled);
    Settle();
    TapPoint();
    SaveShownPoint();
    EXPECT_EQ(caller_->answers, (std::vector<std::string>{"point", "point"}));
}

TEST_F(MapFlowRequestsTest, TwoViewRequestsGiveTwoCancelsAndTheCancelHidesTheMapFlow)
{
    const TMapRect rect{kTownLongitude - 0.01, kTownLatitude - 0.01, kTownLongitude + 0.01, kTownLatitude + 0.01};
    EXPECT_EQ(MainMapFlowViewOnMap(caller_, rect, kCanceled, 0), map_);
    EXPECT_EQ(MainMapFlowViewOnMap(caller_, rect, kCanceled, 0), map_);
    Settle();
    MapViewScreen* view = map_->findChild<MapViewScreen*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(caller_->isVisible());

    Invoke("1OnAddMultiPointsCancel()");
    EXPECT_EQ(caller_->answers, (std::vector<std::string>{"canceled", "canceled"}));
    EXPECT_FALSE(map_->isVisible());
    EXPECT_FALSE(view->isVisible());

    // Disconnected, the caller hears nothing more.
    MainMapFlowDisconnect(caller_);
    MainMapFlowViewOnMap(caller_, rect, nullptr, 0);
    Invoke("1OnAddMultiPointsCancel()");
    EXPECT_EQ(caller_->answers.size(), 2u);
}

TEST_F(MapFlowRequestsTest, ASeriesConfirmedWithAPopUpShownAddsThatPointFirst)
{
    struct Case {
        const char* name;
        bool tapFirst;
        std::vector<std::string> answers;
    };
    const std::vector<Case> cases = {
        {"a point shown", true, {"point", "confirmed"}},
        {"nothing shown", false, {"confirmed"}},
    };
    for (const Case& c : cases) {
        caller_->answers.clear();
        EXPECT_EQ(MainMapFlowGetMultiPointsFromMap(caller_, nullptr, kPoint, kConfirmed, kCanceled), map_);
        Settle();
        auto* screen = map_->findChild<MapMultiPointsScreen*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(screen, nullptr) << c.name;
        EXPECT_TRUE(screen->isVisible()) << c.name;
        if (c.tapFirst)
            TapPoint();
        Invoke("1OnAddMultiPointsConfirm()");
        EXPECT_EQ(caller_->answers, c.answers) << c.name;
        EXPECT_FALSE(map_->isVisible()) << c.name;
    }
}

TEST_F(MapFlowRequestsTest, CancellingASeriesAnswersCanceledAndHidesTheMapFlow)
{
    MainMapFlowGetMultiPointsFromMap(caller_, nullptr, kPoint, kConfirmed, kCanceled);
    Settle();
    TapPoint();
    SaveShownPoint();
    EXPECT_TRUE(map_->isVisible()) << "a series stays on the map after each point";
    Invoke("1OnAddMultiPointsCancel()");
    EXPECT_EQ(caller_->answers, (std::vector<std::string>{"point", "canceled"}));
    EXPECT_FALSE(map_->isVisible());
    for (const MapBaseScreen* screen : map_->findChildren<MapBaseScreen*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(screen->isVisible()) << screen->metaObject()->className();

    // After the series a confirm with nothing picked only asks for a point.
    caller_->answers.clear();
    MainMapFlowGetPointFromMap(caller_, kPoint, kCanceled);
    Settle();
    Invoke("1OnAddMultiPointsConfirm()");
    EXPECT_TRUE(caller_->answers.empty());
    EXPECT_TRUE(map_->isVisible());
}

TEST_F(MapFlowRequestsTest, BackToTheMapClosesOnlyFlowsThatAreNotPersistent)
{
    QPointer<PlainFlow> plain = new PlainFlow(false);
    QPointer<PlainFlow> alarm = new PlainFlow(true);
    map_->hide();
    Invoke("1OnPanMap()");

    EXPECT_EQ(MainMapFlowShow(caller_), map_);
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(plain.isNull() || !plain->IsAlive()) << "closed";
    ASSERT_FALSE(alarm.isNull());
    EXPECT_TRUE(alarm->IsAlive());
    EXPECT_TRUE(alarm->isVisible()) << "a persistent flow is neither closed nor hidden";
    EXPECT_TRUE(map_->isVisible());
    auto* regular = map_->findChild<MapRegularScreen*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(regular, nullptr);
    EXPECT_TRUE(regular->isVisible()) << "the map flow's OnMap ran";
    delete alarm.data();
}

// ---- Centring.

TEST_F(MapFlowRequestsTest, ReplaysAndPlacesAcrossThe180thMeridianCentreOnIt)
{
    struct Case {
        const char* name;
        bool replay;  // else a place shown by OnViewOnMap
        double west;
        double east;
        double longitude;
    };
    const std::vector<Case> cases = {
        {"replay across", true, 170.0, -170.0, 180.0},
        {"replay east of 0", true, 170.0, 175.0, 172.5},
        {"place across", false, 170.0, -170.0, 180.0},
        {"place east of 0", false, 170.0, 175.0, 172.5},
    };
    for (const Case& c : cases) {
        const TMapRect rect{c.west, 10.0, c.east, 12.0};
        if (c.replay) {
            ASSERT_NE(MainMapFlowStartPlayTrack(caller_, kCanceled, rect, 7, nullptr), nullptr);
        } else {
            ASSERT_NE(MainMapFlowViewOnMap(caller_, rect, kCanceled, 0), nullptr);
        }
        // 180 and -180 are one meridian. The view reads its centre a few pixels from where the
        // renderer put it: under a degree at these zooms, where the fault is half the world.
        EXPECT_LT(std::fabs(std::remainder(CentreLongitude() - c.longitude, 360.0)), 1.0) << c.name;
        Invoke("1OnMap()");
    }
}

TEST_F(MapFlowRequestsTest, AStoredObjectIsPickedWhereItsNorthernLatitudeLies)
{
    constexpr uint32_t kId = 0x51;
    // 47.5 N 8.5 E in the store's words.
    const UgdsStorePoint_t raw{static_cast<uint32_t>(std::lround((8.5 + 180.0) / kDegreesPerRawLongitude)), 507044750u};
    ASSERT_NEAR(RawLatitudeToDegrees(raw), 47.50000001, 1e-8);
    SearchNearby::SetUserDataManagersMaker([raw, kId] { return std::make_shared<OneObjectStore>(kId, raw); });

    const TMapRect rect{8.4, 47.4, 8.6, 47.6};
    ASSERT_NE(MainMapFlowViewOnMap(caller_, rect, kCanceled, kId), nullptr);
    Settle();
    ASSERT_NE(map_->PickResult(), nullptr) << "the object was picked";
    EnginePoint north;
    draw().GeoToScreen(&north, RawLongitudeToDegrees(raw), 47.50000001);
    EnginePoint south;
    draw().GeoToScreen(&south, RawLongitudeToDegrees(raw), -47.5);
    const QPoint picked = map_->PickResult()->GetScreenPoint();
    EXPECT_EQ(picked, QPoint(north.x, north.y));
    EXPECT_NE(picked, QPoint(south.x, south.y));

    // An object the store does not know keeps the fitted view and opens nothing.
    Invoke("1OnMap()");
    const TMapRect elsewhere{10.9, 20.9, 11.1, 21.1};
    EXPECT_GT(std::fabs(CentreLongitude() - 11.0), 1.0) << "back on the position";
    MainMapFlowViewOnMap(caller_, elsewhere, kCanceled, kId + 16);
    Settle();
    EXPECT_LT(std::fabs(CentreLongitude() - 11.0), 0.05);
    for (const BaseMapPopUp* popUp : map_->findChildren<BaseMapPopUp*>())
        EXPECT_FALSE(popUp->isVisible()) << popUp->metaObject()->className();
}

}  // namespace

#include "MapFlowRequestsTest.moc"
