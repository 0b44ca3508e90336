// The map flow's objects over the town: taps on the pan screen pick the object under them and
// show its pin, bubble or bar; the pop-ups' commands open the other areas' flows (recording
// doubles registered by type name) with what the pick found; the store, geocache and media
// answers that stop a command.
#include "MapScreenDrive.h"

#include "CvnMapControl.h"
#include "CvnMapViewProvider.h"
#include "ITextInputScreen.h"
#include "MapFlowMngr.h"
#include "MapObjectLinks.h"
#include "MapObjectPopUps.h"
#include "MapOverlays.h"
#include "MapPointScreens.h"
#include "MapQuickInfoBars.h"
#include "NearestObjectsListScreen.h"
#include "ObjectCreationWarnings.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "SystemManager.h"
#include "TescaBaseScreen.h"
#include "TescaMainFrame.h"
#include "TescaMessageBox.h"
#include "TideStationLink.h"
#include "UgdsApi.h"
#include "WidgetsTransition.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnManualKineticTimebase.h"
#include "cvnMapQuickInfo.h"

#include <QAbstractButton>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace mapscreentest;

// What the recording flows were asked, as "<instance> <slot>[ <argument>]".
std::vector<std::string> g_calls;

void Note(const QObject* flow, const std::string& what)
{
    g_calls.push_back(flow->objectName().toStdString() + " " + what);
}

// A flow of another area with the slots the map flow calls on it.
class RecordingFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override { Note(this, "Start"); }

    // What QueryInterface(MapWaypoints::IWaypointPtr*) answers.
    MapWaypoints::IWaypointPtr waypoint;

signals:
    void sigViewParentGeocache();
    void exit(bool changed);

public slots:
    void viewWaypoint(UserDataObjects::UdoID_t id) { Note(this, "viewWaypoint " + std::to_string(id)); }
    void QueryInterface(MapWaypoints::IWaypointPtr* out) { *out = waypoint; }
    void ShowDescription() { Note(this, "ShowDescription"); }
    void createNewWaypoint(double latitude, double longitude, double elevation)
    {
        Note(this, "createNewWaypoint");
        created = {latitude, longitude, elevation};
    }
    void ShowPhotoPad(QString path) { Note(this, "ShowPhotoPad " + path.toStdString()); }
    void PlayVideoFile(QString path) { Note(this, "PlayVideoFile " + path.toStdString()); }
    void PlayAudioFile(QString path) { Note(this, "PlayAudioFile " + path.toStdString()); }
    void CloseMediaMainMenu() { Note(this, "CloseMediaMainMenu"); }
    void SetPosition(double latitude, double longitude)
    {
        Note(this, "SetPosition " + std::to_string(latitude) + " " + std::to_string(longitude));
    }
    void SetViewNearesGCMode(bool on) { Note(this, std::string("SetViewNearesGCMode ") + (on ? "1" : "0")); }
    void OnInitializeData(MapTracks::ITracksDataProvider_Ptr data, Tracks::ITrack_Ptr track,
                          Tracks::ITracksFuncProvider_Ptr functions, bool refresh)
    {
        Note(this, std::string("OnInitializeData") + (data && track && functions ? " complete" : " partial") +
                       (refresh ? " refresh" : ""));
    }
    void OnInitialize(ns_PlaceSearch::ISearchableMapObject_Ptr object)
    {
        Note(this, std::string("OnInitialize") + (object ? " object" : " null"));
    }
    // The tide flow's: the place search's holder, as that flow's slot takes it.
    void SetMapObject(ns_PlaceSearch::ISearchableMapObject_Ptr object)
    {
        Note(this, std::string("SetMapObject") + (object ? " object" : " null"));
        mapObject = object;
    }

public:
    std::vector<double> created;
    ns_PlaceSearch::ISearchableMapObject_Ptr mapObject;
};

class ParentedWaypoint : public MapWaypoints::IWaypoint {
public:
    bool HasParentGeocache() const override { return true; }
    QString GetParentGeocacheCode() const override { return QStringLiteral("GC12AB"); }
};

class StoredTrack {};
class TrackFunctions {};

class TracksData : public MapTracks::ITracksDataProvider {
public:
    Tracks::ITrack_Ptr GetTrack(UserDataObjects::UdoID_t) override
    {
        auto* held = new StoredTrack;
        return Tracks::ITrack_Ptr(reinterpret_cast<Tracks::ITrack*>(held), [held](Tracks::ITrack*) { delete held; });
    }
    bool IsActiveTrack(const Tracks::ITrack_Ptr&) override { return false; }
    void UpdateActiveTrack(int) override {}
};

// The go-to the pick result makes: where it leads.
class GotoRoute : public IMapViewRoute {
public:
    explicit GotoRoute(const PointInfo& to) : destination(to) {}
    int Kind() const override { return 0; }
    bool FollowedTrack(uint32_t&) const override { return false; }
    std::vector<StorePoint> PointList() const override { return {}; }
    PointInfo destination;
};

class RecordedGeocache : public MapGeocaches::IGeocache {
public:
    explicit RecordedGeocache(std::vector<std::string>& log) : m_log(log) {}
    void SetStatus(int logType, const QString& text) override
    {
        m_log.push_back("status " + std::to_string(logType) + " " + text.toStdString());
    }
    bool AddFieldNote(int noteKind, const QString& text) override
    {
        m_log.push_back("note " + std::to_string(noteKind) + " " + text.toStdString());
        return true;
    }
    bool IsFavorite() const override { return false; }
    void SetFavorite(bool favourite) override { m_log.push_back(favourite ? "favourite on" : "favourite off"); }
    int Save() override
    {
        m_log.push_back("save");
        return 0;
    }

private:
    std::vector<std::string>& m_log;
};

// The store and the other areas' links, answering as each test sets them and recording what
// they were asked.
class ObjectLinks : public IMapUserDataLink, public IGeocacheScreensLink, public IObjectRouteLink {
public:
    ObjectLinks()
    {
        SetMapUserDataLink(this);
        SetGeocacheScreensLink(this);
        SetObjectRouteLink(this);
    }
    ~ObjectLinks() override
    {
        SetMapUserDataLink(nullptr);
        SetGeocacheScreensLink(nullptr);
        SetObjectRouteLink(nullptr);
    }

    bool HasFreeSpace(int kind) override { return kind == 1 && freeSpace; }
    bool IsBelowLimit(int kind) override { return kind == 1 && belowLimit; }
    MapGeocaches::IGeocachePtr FindGeocache(UserDataObjects::UdoID_t) override
    {
        return std::make_shared<RecordedGeocache>(log);
    }
    UserDataObjects::UdoID_t FindGeocacheByCode(const QString&) override { return 0; }
    QString GetStatusText(int logType) override { return QStringLiteral("default %1").arg(logType); }
    MapTracks::ITracksDataProvider_Ptr CreateTracksDataProvider() override { return std::make_shared<TracksData>(); }
    Tracks::ITracksFuncProvider_Ptr CreateTracksFuncProvider() override
    {
        auto* held = new TrackFunctions;
        return Tracks::ITracksFuncProvider_Ptr(reinterpret_cast<Tracks::ITracksFuncProvider*>(held),
            [held](Tracks::ITracksFuncProvider*) { delete held; });
    }
    bool ShowGeocacheFlow(GeocachePage page, UserDataObjects::UdoID_t id, QObject*, const char* slot) override
    {
        log.push_back("geocache page " + std::to_string(static_cast<int>(page)) + " " + std::to_string(id) + " " +
                      slot);
        return true;
    }
    bool ConfirmCancelRoute() override { return confirmCancel; }
    bool StartRouteToObject(const std::shared_ptr<IMapViewRoute>& route) override
    {
        const auto* to = dynamic_cast<const GotoRoute*>(route.get());
        log.push_back(to == nullptr ? std::string("route to ?")
                                    : "route to " + std::to_string(to->destination.objectType) + " " +
                                          std::to_string(to->destination.objectId));
        return true;
    }
    void StopRoute() override { log.push_back("stop route"); }

    bool freeSpace = true;
    bool belowLimit = true;
    // The answer to "cancel the route under way?".
    bool confirmCancel = true;
    std::vector<std::string> log;
};

// A searchable object of the place search (its class is not in this program): the holder
// carries a bare key, only ever compared, never dereferenced.
ns_PlaceSearch::ISearchableMapObject_Ptr PlaceObject()
{
    return ns_PlaceSearch::ISearchableMapObject_Ptr(reinterpret_cast<ns_PlaceSearch::ISearchableMapObject*>(new int(9)),
                                                    [](ns_PlaceSearch::ISearchableMapObject* key) {
                                                        delete reinterpret_cast<int*>(key);
                                                    });
}

// What lies under a tap: the town view's geometry, and one scripted object at a town position
// whose kind the test chooses; a tap farther than the pick tolerance from it finds the plain
// map point.
class ScriptedPlace : public IMapQuickInfoView, public IMapQuickInfoStore, public IMapQuickInfoObjects {
public:
    explicit ScriptedPlace(CvnMapViewProvider& provider) : town(provider) {}

    // View: the town's geometry.
    bool HasRenderer() override { return true; }
    bool ScreenToGeo(int x, int y, double& longitude, double& latitude) override
    {
        return town.ScreenToGeo(x, y, longitude, latitude);
    }
    QPoint GeoToScreen(double longitude, double latitude) override { return town.GeoToScreen(longitude, latitude); }
    bool IsPerspective() override { return false; }
    int ZoomLevel() override { return town.ZoomLevel(); }
    void VisibleLongitudes(double& west, double& east) override { town.VisibleLongitudes(west, east); }
    QString PickObjectName(int, int) override { return QStringLiteral("Town Square"); }
    double ElevationAt(int, int) override { return 432.5; }
    std::vector<std::unique_ptr<MapQuickInfoUserRecord>> PickUserRecords(int, int) override { return {}; }
    void FindObjectsNear(int x, int y, int radius, std::vector<uint32_t>& ids) override
    {
        ++picks;
        if (storeId != 0 && Near(x, y, radius))
            ids.push_back(storeId);
    }
    void PickUserLayer(int, int, int, int, std::vector<uint32_t>&) override {}
    bool CurrentPosition(double& latitude, double& longitude) override
    {
        return town.CurrentPosition(latitude, longitude);
    }
    void ConnectBitmapUpdated(QObject* receiver, const char* member, bool connect) override
    {
        town.ConnectBitmapUpdated(receiver, member, connect);
    }

    // Store: the object's short record at its position.
    bool ReadShortInfo(uint32_t id, UgdsCellPoint& point) override
    {
        if (id != storeId)
            return false;
        UgdsStorePoint_t raw;
        point.lat = UgdsApi::LatToStoreUnits(raw, latitude);
        point.lon = UgdsApi::LonToStoreUnits(raw, longitude);
        return true;
    }
    bool ReadRecordTexts(uint32_t, int, MapQuickInfoTexts& texts) override
    {
        texts[4] = mediaPath;  // a media point's file
        return true;
    }
    void SearchTracks(double, double, double, double, int, const std::function<bool(uint32_t)>&) override {}
    void SearchShapes(double, double, double, double, int, std::vector<uint32_t>&) override {}
    uint32_t ActiveTrackId() override { return 23; }
    uint16_t DefaultSymbolId(uint32_t) override { return 0; }
    QPixmap SymbolPixmap(uint32_t, uint16_t, int, int) override { return {}; }
    QString RatingText(uint32_t) override { return QString(); }

    // Objects: a point of interest (kind 6) or a map-engine object (kind 7) at the position.
    std::vector<ObjectPtr> MapEngineObjectsAt(int x, int y, int radius) override
    {
        return engineObject && Near(x, y, radius) ? std::vector<ObjectPtr>{object} : std::vector<ObjectPtr>{};
    }
    std::vector<ObjectPtr> PoiObjectsIn(double west, double north, double east, double south, int) override
    {
        const bool inside = longitude >= west && longitude <= east && latitude >= south && latitude <= north;
        return poiObject && inside ? std::vector<ObjectPtr>{object} : std::vector<ObjectPtr>{};
    }
    ObjectPtr ShapeObject(uint32_t) override { return nullptr; }
    ObjectPtr PointObject(int, const std::array<uint32_t, 3>&, double, double) override { return nullptr; }
    QString NameOf(const ObjectPtr&) override { return QStringLiteral("Harbour Cafe"); }
    QPixmap IconOf(const ObjectPtr&, int, int) override { return {}; }
    int TypeOf(const ObjectPtr&) override { return 9; }
    double LatitudeOf(const ObjectPtr&) override { return latitude; }
    double LongitudeOf(const ObjectPtr&) override { return longitude; }

    // The object of a kind 0 ... 7 (0: none).
    void Script(int kind)
    {
        // Store ids: (number << 4) | the kind's bit index.
        static const std::map<int, uint32_t> ids{{1, 0x10}, {2, 0x15}, {3, 0x11}, {4, 0x12}, {5, 0x57}};
        const auto found = ids.find(kind);
        storeId = found != ids.end() ? found->second : 0;
        poiObject = kind == 6;
        engineObject = kind == 7;
        object = kind >= 6 ? PlaceObject() : nullptr;
    }
    QPoint ObjectPoint() { return town.GeoToScreen(longitude, latitude); }

    ProviderQuickInfoView town;
    double longitude = kTownLongitude + 0.0005;
    double latitude = kTownLatitude - 0.0004;
    uint32_t storeId = 0;
    bool poiObject = false;
    bool engineObject = false;
    ObjectPtr object;
    QString mediaPath;
    int picks = 0;

private:
    bool Near(int x, int y, int radius)
    {
        const QPoint p = ObjectPoint();
        return std::abs(p.x() - x) < radius && std::abs(p.y() - y) < radius;
    }
};

// The pick result with the QUICK_INFO and QUICK_INFO_STYLE the test sets.
class ScriptedPick : public cvnMapQuickInfo {
public:
    ScriptedPick(cvnMapQuickInfoServices services, int& mode, int& style)
        : cvnMapQuickInfo(std::move(services)), m_mode(mode), m_style(style)
    {
    }
    int GetQuickInfoMode() override { return m_mode; }
    int GetQuickInfoStyle() override { return m_style; }

private:
    int& m_mode;
    int& m_style;
};

// The full-screen text entry: the text "typed", accepted as soon as it runs.
class TypedEntry : public TescaBaseScreen, public ITextInputScreen {
    Q_OBJECT
public:
    TypedEntry(QWidget* flow, QString& field) : TescaBaseScreen(flow, flow, false), m_field(field)
    {
        setObjectName(QStringLiteral("TextInputScreen"));
        QTimer::singleShot(0, this, [this] { exitExec(1); });
    }
    void SetEditedField(const QString& fieldName, const QString&, int maxLength) override
    {
        m_field = fieldName + QStringLiteral("|") + QString::number(maxLength);
    }
    QString GetInputText() const override { return QStringLiteral("typed"); }

private:
    // The field's name and length, as "<name>|<length>".
    QString& m_field;
};

// The message-box flow with the count and the closing signal the awards are waited by; a box
// closes when the test says.
class CountingBoxes : public cvnUICoreTesting::FakeMessageBoxFlow {
    Q_OBJECT
public:
    CountingBoxes() { deleteBoxWhenClosed = true; }
    Q_INVOKABLE void GetMBCount(int* count) { *count = static_cast<int>(queue.size()); }
    void CloseOldest()
    {
        OnMessageBoxClosed();
        emit sigMessageBoxClosed(static_cast<int>(queue.size()));
    }
signals:
    void sigMessageBoxClosed(int count);
};

class OneAward : public IMapAwardsLink {
public:
    OneAward() { SetMapAwardsLink(this); }
    ~OneAward() override { SetMapAwardsLink(nullptr); }
    std::vector<MapAward> UpdateAwards(UserDataObjects::UdoID_t geocache) override
    {
        asked.push_back(geocache);
        return {MapAward{QStringLiteral("Ten caches found"), QStringLiteral("Award"), QString()}};
    }
    std::vector<UserDataObjects::UdoID_t> asked;
};

class MapFlowObjectsTest : public MapScreenTest {
protected:
    void SetUp() override
    {
        MapScreenTest::SetUp();
        g_calls.clear();
        flow_->hide();
        // The provider again, its glides on a timebase the test steps.
        kinetic_ = std::make_unique<cvnWidgetTesting::ManualKineticTimebase>();
        provider_ = std::make_unique<CvnMapViewProvider>(QRect(0, 0, 240, 320), townviewtest::QuietTownServices(*town_));
        ASSERT_NE(provider_->MapDraw(), nullptr);
        plain_.Dress(*provider_->MapDraw(), scene_);
        flow_->view = provider_.get();
        place_ = std::make_unique<ScriptedPlace>(*provider_);
        frame_ = TescaMainFrame::Instance();
        SetRootFrame(frame_);
        frame_->resize(240, 320);
        frame_->show();
        for (const char* type : {"WptDetailsFlow", "WptCreationFlow", "MediaFlow", "TrackDetailsFlow",
                                 "POIDetailsFlow", "SearchNearbyFlow"})
            RegisterFlowFactory(QString::fromLatin1(type), [] { return new RecordingFlow; });
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            boxes_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return boxes_.data();
        });

        MapFlowServices services;
        services.mapView = [this] { return provider_.get(); };
        services.pickResult = [this](CvnMapViewProvider&) {
            cvnMapQuickInfoServices s;
            s.view = place_.get();
            s.store = place_.get();
            s.objects = place_.get();
            s.showTracks = [] { return 1; };
            s.createGotoRoute = [](const PointInfo& to) { return std::make_shared<GotoRoute>(to); };
            return std::make_shared<ScriptedPick>(s, mode_, style_);
        };
        map_ = new MapFlowMngr(std::move(services));
        map_->setObjectName(QStringLiteral("MainMapFlow"));
        Fix(kTownLongitude, kTownLatitude);
    }

    void TearDown() override
    {
        delete map_;
        map_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        place_.reset();
        SetRootFrame(nullptr);
        MapScreenTest::TearDown();
        SystemManager::Destroy();
    }

    // The pan screen, as a tap on the regular map's pan button gives it.
    MapPanScreen* PanScreen()
    {
        InvokeBySignature(map_, "1OnPanMap()");
        Settle();
        return map_->findChild<MapPanScreen*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // A tap on the pan screen's map at the point.
    void Tap(QPoint point)
    {
        auto* screen = map_->findChild<MapPanScreen*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(screen, nullptr);
        auto* control = screen->findChild<CvnMapControl*>(QStringLiteral("cvnMapControl"));
        ASSERT_NE(control, nullptr);
        // The glide that brought the last object into place is over: a press would stop it.
        kinetic_->TickUntilIdle();
        QTest::mouseClick(control, Qt::LeftButton, {}, control->mapFrom(screen, point));
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A tap on the scripted object where it lies once the map stopped moving.
    void TapObject()
    {
        // The view takes a glide's steps when it draws next.
        kinetic_->TickUntilIdle();
        Settle();
        Tap(place_->ObjectPoint());
    }
    // The pop-ups of the map control that show, by class in name order.
    std::vector<std::string> PopUps() const
    {
        std::vector<std::string> shown;
        for (const BaseMapPopUp* popUp : map_->findChildren<BaseMapPopUp*>()) {
            if (popUp->isVisible())
                shown.emplace_back(popUp->metaObject()->className());
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    void HidePopUps()
    {
        InvokeBySignature(map_, "1OnHidePopups()");
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class PopUp>
    PopUp* Shown() const
    {
        for (PopUp* popUp : map_->findChildren<PopUp*>()) {
            if (popUp->isVisible())
                return popUp;
        }
        return nullptr;
    }
    static void Press(QWidget* popUp, const char* button)
    {
        auto* widget = popUp != nullptr ? popUp->findChild<QAbstractButton*>(QLatin1String(button)) : nullptr;
        ASSERT_NE(widget, nullptr) << button;
        QTest::mouseClick(widget, Qt::LeftButton);
        Settle();
    }
    // The modal box's text when it opens, then a tap on its button (null: left to time out).
    void AnswerNextBox(const char* button, QString* text = nullptr)
    {
        QTimer::singleShot(0, [button, text] {
            QWidget* box = OpenMessageBox();
            ASSERT_NE(box, nullptr);
            if (text != nullptr) {
                if (const auto* message = box->findChild<QTextEdit*>(QStringLiteral("txtMessage")))
                    *text = message->toPlainText();
            }
            if (button != nullptr)
                Press(box, button);
        });
    }

    // The modal boxes that open one after the other, each answered by its button in turn; their
    // texts are collected.
    void AnswerBoxes(std::vector<const char*> buttons, QStringList* texts)
    {
        if (buttons.empty())
            return;
        QTimer::singleShot(0, [this, buttons, texts]() mutable {
            QWidget* box = OpenMessageBox();
            ASSERT_NE(box, nullptr) << "no box for " << buttons.front();
            if (const auto* message = box->findChild<QTextEdit*>(QStringLiteral("txtMessage")))
                texts->append(message->toPlainText());
            const char* button = buttons.front();
            buttons.erase(buttons.begin());
            Press(box, button);
            // The next box opens once this one's run is over.
            AnswerBoxes(buttons, texts);
        });
    }

    std::unique_ptr<cvnWidgetTesting::ManualKineticTimebase> kinetic_;
    int mode_ = 1;
    int style_ = 1;
    std::unique_ptr<ScriptedPlace> place_;
    TescaMainFrame* frame_ = nullptr;
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> boxes_;
    ObjectLinks links_;
    MapFlowMngr* map_ = nullptr;
};

using KeypadMapFlowObjectsTest = Keypad<MapFlowObjectsTest>;

// ---- Picking and pop-ups.

TEST_F(MapFlowObjectsTest, ASecondTapOnlyClosesTheBubbleAndATapOnThePickedPointPicksAgain)
{
    place_->Script(1);
    ASSERT_NE(PanScreen(), nullptr);
    Tap(place_->ObjectPoint());
    ASSERT_EQ(PopUps(), std::vector<std::string>{"WaypointPopUp"});
    const int picks = place_->picks;
    SaveScreen(*map_, QStringLiteral("MapFlowMngr_waypointBubble"));

    // Anywhere else: the bubble goes, nothing is picked.
    Tap(QPoint(60, 150));
    EXPECT_TRUE(PopUps().empty());
    EXPECT_EQ(place_->picks, picks);
    // The next tap picks the plain map point there.
    Tap(QPoint(60, 150));
    EXPECT_EQ(place_->picks, picks + 1);
    EXPECT_EQ(PopUps(), (std::vector<std::string>{"ObjectQuickInfoPopUp", "Pin"}));

    // On the picked object's own point (where the bubble's tip covers the map, so as the flow
    // itself sends it after a log) the tap picks again and the bubble opens again.
    kinetic_->TickUntilIdle();
    Settle();
    emit map_->MapClicked(map_->PickResult()->GetScreenPoint());
    Settle();
    EXPECT_EQ(place_->picks, picks + 2);
    EXPECT_EQ(PopUps(), (std::vector<std::string>{"ObjectQuickInfoPopUp", "Pin"}));
}

TEST_F(MapFlowObjectsTest, EachKindAndStyleShowsItsPopUpAndPin)
{
    struct Case {
        int kind;
        int style;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {0, 1, {"ObjectQuickInfoPopUp", "Pin"}},
        {1, 1, {"WaypointPopUp"}},
        {2, 1, {"WaypointPopUp"}},
        {3, 1, {"GeocachePopUp"}},
        // No media on this model: the bubble is left out, the bar is not.
        {4, 1, {}},
        {5, 1, {"TrackPopUp"}},
        {6, 1, {"POIPopUp"}},
        {7, 1, {"POIPopUp"}},
        {0, 0, {"Pin", "QuickInfoBarObject"}},
        {1, 0, {"Pin", "QuickInfoBarWaypoint"}},
        {2, 0, {"Pin", "QuickInfoBarWaypoint"}},
        {3, 0, {"Pin", "QuickInfoBarGeocache"}},
        {4, 0, {"Pin", "QuickInfoBarMedia"}},
        {5, 0, {"Pin", "QuickInfoBarTrack"}},
        {6, 0, {"Pin", "QuickInfoBarPOI"}},
        {7, 0, {"Pin", "QuickInfoBarPOI"}},
    };
    MapPanScreen* screen = PanScreen();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        const std::string name = "kind " + std::to_string(c.kind) + " style " + std::to_string(c.style);
        style_ = c.style;
        place_->Script(c.kind);
        HidePopUps();
        InvokeBySignature(map_, "1OnPanScreenClick(QPoint)", Q_ARG(QPoint, place_->ObjectPoint()));
        Settle();
        ASSERT_NE(map_->PickResult(), nullptr);
        EXPECT_EQ(map_->PickResult()->kind, c.kind) << name;
        EXPECT_EQ(PopUps(), c.shown) << name;
        if (c.kind == 3 && c.style == 0)
            SaveScreen(*map_, QStringLiteral("MapFlowMngr_geocacheBar"));
        // A bubble shows the coordinates bar; a bar keeps it hidden.
        const QWidget* bar = screen->findChild<QWidget*>(QStringLiteral("iconLatLong"));
        if (bar != nullptr) {
            const bool bubble = std::any_of(c.shown.begin(), c.shown.end(), [](const std::string& shown) {
                return shown.size() > 5 && shown.compare(shown.size() - 5, 5, "PopUp") == 0;
            });
            EXPECT_EQ(bar->isVisible(), bubble) << name;
        }
    }
}

TEST_F(MapFlowObjectsTest, WithQuickInformationOffATapShowsOnlyThePin)
{
    mode_ = 0;
    for (int kind : {0, 3}) {
        place_->Script(kind);
        ASSERT_NE(PanScreen(), nullptr);
        TapObject();
        EXPECT_EQ(PopUps(), std::vector<std::string>{"Pin"}) << "kind " << kind;
        HidePopUps();
    }
}

TEST_F(KeypadMapFlowObjectsTest, DetailsAfterAnArrowKeyWaitForTheNextPick)
{
    place_->Script(1);
    provider().OnCursorMoved();
    ASSERT_TRUE(provider().IsPanned());
    InvokeBySignature(map_, "1OnPanScreenClick(QPoint)", Q_ARG(QPoint, place_->ObjectPoint()));
    InvokeBySignature(map_, "1OnArrowKey()");
    InvokeBySignature(map_, "1OnDetailsClicked()");
    EXPECT_TRUE(g_calls.empty());

    InvokeBySignature(map_, "1OnPanScreenClick(QPoint)", Q_ARG(QPoint, place_->ObjectPoint()));
    InvokeBySignature(map_, "1OnDetailsClicked()");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"WptDetailsFlowMapInstance viewWaypoint 16",
                                                 "WptDetailsFlowMapInstance Start"}));
}

// ---- Commands.

TEST_F(MapFlowObjectsTest, DetailsOpenTheFlowOfEachKindWithThePickedObject)
{
    WriteHost("Media/harbour.jpg", "jpeg");
    place_->mediaPath = QStringLiteral("\\Media\\harbour.jpg");
    struct Case {
        int kind;
        std::vector<std::string> calls;
        std::vector<std::string> links;
        bool mapHidden;
    };
    const Case cases[] = {
        {0, {}, {}, false},
        {1, {"WptDetailsFlowMapInstance viewWaypoint 16", "WptDetailsFlowMapInstance Start"}, {}, true},
        {2, {"WptDetailsFlowMapInstance viewWaypoint 21", "WptDetailsFlowMapInstance Start"}, {}, true},
        {3, {}, {"geocache page 0 17 1OnDestroyOverlappedFlowWithUpdate()"}, true},
        {4,
         {"MainMediaFlow Start", "MainMediaFlow ShowPhotoPad \\Media\\harbour.jpg", "MainMediaFlow CloseMediaMainMenu"},
         {},
         true},
        {5, {"TrackDetails OnInitializeData complete", "TrackDetails Start"}, {}, true},
        {6, {"POIDetailsFlow OnInitialize object", "POIDetailsFlow Start"}, {}, true},
        {7, {"POIDetailsFlow OnInitialize object", "POIDetailsFlow Start"}, {}, true},
    };
    style_ = 0;
    for (const Case& c : cases) {
        g_calls.clear();
        links_.log.clear();
        map_->show();
        place_->Script(c.kind);
        ASSERT_NE(PanScreen(), nullptr);
        HidePopUps();
        TapObject();
        auto* bar = Shown<BaseQuickInfoBar>();
        ASSERT_NE(bar, nullptr) << "kind " << c.kind;
        // The bar of a map point has no details button; its menu entry still reaches the flow.
        if (c.kind == 0)
            InvokeBySignature(map_, "1OnDetailsClicked()");
        else
            Press(bar, "btnDetails");
        EXPECT_EQ(g_calls, c.calls) << "kind " << c.kind;
        EXPECT_EQ(links_.log, c.links) << "kind " << c.kind;
        EXPECT_EQ(!map_->isVisible(), c.mapHidden) << "kind " << c.kind;
        for (UIFlowMngr* flow : frame_->findChildren<UIFlowMngr*>()) {
            if (flow != map_ && flow != boxes_)
                flow->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The place search's side of the tide tables: one object is a station.
class OneStationLink : public ITideStationLink {
public:
    OneStationLink() { SetTideStationLink(this); }
    ~OneStationLink() override { SetTideStationLink(nullptr); }
    bool GetStationInfo(const ns_PlaceSearch::ISearchableMapObject_Ptr& object, TideCurrentStationInfo& info) override
    {
        if (object == nullptr || object.data() != station)
            return false;
        info.name = QStringLiteral("Harbour Entrance");
        return true;
    }
    const ns_PlaceSearch::ISearchableMapObject* station = nullptr;
};

TEST_F(MapFlowObjectsTest, AStationsDetailsHandTheTideFlowThePickedObjectItself)
{
    RegisterFlowFactory(QStringLiteral("TideCurrentFlow"), [] { return new RecordingFlow; });
    OneStationLink tides;
    style_ = 0;
    struct Case {
        bool station;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {true, {"TidesFlowInstance_POIList SetMapObject object", "TidesFlowInstance_POIList Start"}},
        {false, {"POIDetailsFlow OnInitialize object", "POIDetailsFlow Start"}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        map_->show();
        place_->Script(6);
        tides.station = c.station ? place_->object.data() : nullptr;
        ASSERT_NE(PanScreen(), nullptr);
        HidePopUps();
        TapObject();
        auto* bar = Shown<BaseQuickInfoBar>();
        ASSERT_NE(bar, nullptr) << "station " << c.station;
        Press(bar, "btnDetails");
        EXPECT_EQ(g_calls, c.calls) << "station " << c.station;
        EXPECT_FALSE(map_->isVisible()) << "station " << c.station;
        if (c.station) {
            RecordingFlow* flow = nullptr;
            for (RecordingFlow* f : frame_->findChildren<RecordingFlow*>()) {
                if (f->objectName() == QStringLiteral("TidesFlowInstance_POIList"))
                    flow = f;
            }
            ASSERT_NE(flow, nullptr);
            // The same holder: it shares the pick's object and keeps it alive with the pick.
            EXPECT_EQ(flow->mapObject.data(), place_->object.data());
            const QWeakPointer<ns_PlaceSearch::ISearchableMapObject> watch = flow->mapObject;
            place_->object.reset();
            EXPECT_FALSE(watch.isNull());
        }
        for (UIFlowMngr* flow : frame_->findChildren<UIFlowMngr*>()) {
            if (flow != map_ && flow != boxes_)
                flow->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MapFlowObjectsTest, AWaypointWithAParentGeocacheReturnsOnExit)
{
    auto* details = qobject_cast<RecordingFlow*>(
        GetOrCreateFlow(QStringLiteral("WptDetailsFlow"), QStringLiteral("WptDetailsFlowMapInstance"), false));
    ASSERT_NE(details, nullptr);
    details->waypoint = std::make_shared<ParentedWaypoint>();
    map_->show();
    InvokeBySignature(map_, "1Waypoint_Description(int)", Q_ARG(int, 0x30));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"WptDetailsFlowMapInstance viewWaypoint 48",
                                                 "WptDetailsFlowMapInstance Start",
                                                 "WptDetailsFlowMapInstance ShowDescription"}));
    EXPECT_FALSE(map_->isVisible());

    // Its parent cannot be found: the warning, and back to the map.
    emit details->sigViewParentGeocache();
    Settle();
    ASSERT_FALSE(boxes_.isNull());
    ASSERT_EQ(boxes_->received.size(), 1);
    EXPECT_EQ(boxes_->received[0].text, QStringLiteral("Parent Geocache not found"));
    EXPECT_EQ(boxes_->received[0].buttons, 4112);
    EXPECT_TRUE(map_->isVisible());
    // The exit of the details returns too; a back event does not (the exit is the waypoint's).
    map_->hide();
    emit details->BackEvent(details);
    EXPECT_FALSE(map_->isVisible());
    emit details->exit(false);
    EXPECT_TRUE(map_->isVisible());
}

TEST_F(MapFlowObjectsTest, ANewWaypointTakesThePicksPositionAndElevationUnlessTheStoreRefuses)
{
    struct Case {
        const char* name;
        bool freeSpace;
        bool belowLimit;
        int error;  // -1: the creation flow opens
    };
    const Case cases[] = {
        {"room", true, true, -1},
        {"no space", false, true, 0},
        {"no space and at the limit", false, false, 0},
        {"at the limit", true, false, 1},
    };
    style_ = 1;
    place_->Script(0);
    for (const Case& c : cases) {
        g_calls.clear();
        links_.freeSpace = c.freeSpace;
        links_.belowLimit = c.belowLimit;
        map_->show();
        ASSERT_NE(PanScreen(), nullptr);
        HidePopUps();
        Tap(QPoint(100, 200));
        Press(Shown<ObjectQuickInfoPopUp>(), "btnNewWpt");
        if (c.error < 0) {
            auto* creation = qobject_cast<RecordingFlow*>(
                FindFlow(QString(), QStringLiteral("WptCreationFlowInstance")));
            ASSERT_NE(creation, nullptr) << c.name;
            double latitude = 0.0;
            double longitude = 0.0;
            map_->PickResult()->GetPositionPair(latitude, longitude);
            EXPECT_EQ(creation->created, (std::vector<double>{latitude, longitude, 432.5})) << c.name;
            EXPECT_EQ(g_calls, (std::vector<std::string>{"WptCreationFlowInstance createNewWaypoint",
                                                         "WptCreationFlowInstance Start"}))
                << c.name;
            EXPECT_FALSE(map_->isVisible()) << c.name;
            // Its back event returns to the map.
            emit creation->BackEvent(creation);
            EXPECT_TRUE(map_->isVisible()) << c.name;
            creation->close();
        } else {
            EXPECT_TRUE(g_calls.empty()) << c.name;
            ASSERT_FALSE(boxes_.isNull()) << c.name;
            ASSERT_FALSE(boxes_->received.isEmpty()) << c.name;
            EXPECT_EQ(boxes_->received.last().text, WaypointCreateErrorText(c.error)) << c.name;
            EXPECT_TRUE(map_->isVisible()) << c.name;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MapFlowObjectsTest, AVisitLoggedWithoutTextAsksForCommentsAndNoLogsTheDefault)
{
    struct Case {
        const char* name;
        const char* answer;  // null: the question times out
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"No", "btnNo", {"status 2 default 2", "save", "stop route"}},
        {"closed", "btnClose", {}},
        {"timed out", nullptr, {}},
    };
    map_->show();
    for (const Case& c : cases) {
        links_.log.clear();
        QString question;
        AnswerNextBox(c.answer, &question);
        InvokeBySignature(map_, "1Geocache_NotFound(int)", Q_ARG(int, 0x21));
        EXPECT_EQ(question, QStringLiteral("Enter Comments?")) << c.name;
        EXPECT_EQ(links_.log, c.log) << c.name;
        EXPECT_EQ(OpenMessageBox(), nullptr) << c.name;
    }
    // A geocache of id 0 is never asked about.
    InvokeBySignature(map_, "1Geocache_NotFound(int)", Q_ARG(int, 0));
    EXPECT_TRUE(links_.log.empty());
}

// Only a saved find counts towards the awards: a not-found log, a favourite or a closed
// question reach none.
TEST_F(MapFlowObjectsTest, OnlyASavedFindIsCountedTowardsTheAwards)
{
    OneAward award;
    map_->show();
    AnswerNextBox("btnNo", nullptr);
    InvokeBySignature(map_, "1Geocache_NotFound(int)", Q_ARG(int, 0x21));
    InvokeBySignature(map_, "1Geocache_Favorite(int)", Q_ARG(int, 0x21));
    AnswerNextBox("btnClose", nullptr);
    InvokeBySignature(map_, "1Geocache_Found(int)", Q_ARG(int, 0x11));
    Settle();
    EXPECT_TRUE(award.asked.empty());
}

// The maps may be reloaded while the question is open: the pick result goes with them, and the
// found geocache is logged without picking again.
TEST_F(MapFlowObjectsTest, MapsReloadedDuringTheFoundQuestionLeaveNothingToPickAgain)
{
    place_->Script(3);
    ASSERT_NE(PanScreen(), nullptr);
    TapObject();
    ASSERT_NE(map_->PickResult(), nullptr);
    int clicks = 0;
    QObject::connect(map_, &MapFlowMngr::MapClicked, [&clicks] { ++clicks; });
    QTimer::singleShot(0, [this] {
        // As the map manager sends them.
        InvokeBySignature(map_, "1OnMapsReloading()");
        InvokeBySignature(map_, "1OnMapsReloaded()");
        Press(OpenMessageBox(), "btnNo");
    });
    InvokeBySignature(map_, "1SetGeocacheFound()");
    EXPECT_EQ(map_->PickResult(), nullptr);
    EXPECT_EQ(links_.log, (std::vector<std::string>{"status 1 default 1", "save"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(MapFlowObjectsTest, AMediaFileMissingOrOfAnUnknownTypeIsReportedAndOpensNothing)
{
    WriteHost("Media/notes.txt", "text");
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"\\Media\\gone.jpg", "File not found!"},
        {"\\Media\\notes.txt", "Unknown media file type!"},
    };
    map_->show();
    for (const Case& c : cases) {
        g_calls.clear();
        QString message;
        AnswerNextBox("btnCancel", &message);
        InvokeBySignature(map_, "1ShowMediaFile(QString)", Q_ARG(QString, QString::fromLatin1(c.path)));
        EXPECT_EQ(message, QString::fromLatin1(c.message)) << c.path;
        for (const std::string& call : g_calls)
            EXPECT_EQ(call, "MainMediaFlow Start") << c.path << ": nothing is shown";
        EXPECT_TRUE(map_->isVisible()) << c.path;
    }
}

// ---- Go-to, the pin and point pop-up, and the geocache logs.

TEST_F(MapFlowObjectsTest, EachObjectCommandReachesWhatItActsOn)
{
    QString entered;
    SetTextInputScreenMaker([&entered](QWidget* flow) { return new TypedEntry(flow, entered); });
    struct RemoveMaker {
        ~RemoveMaker() { SetTextInputScreenMaker(nullptr); }
    } removeMaker;

    struct Case {
        const char* name;
        int kind;  // the object tapped first; -1: no tap
        std::function<void()> run;
        std::vector<const char*> answers;  // the modal boxes that open, in turn
        std::vector<std::string> log;      // what the route manager and the store were given
        std::vector<std::string> popUps;
        bool listShown;
        bool mapShown;
    };
    const auto invoke = [this](const char* slot) {
        return [this, slot] { ASSERT_TRUE(InvokeBySignature(map_, slot)) << slot; };
    };
    const auto withId = [this](const char* slot, int id) {
        return [this, slot, id] { ASSERT_TRUE(InvokeBySignature(map_, slot, Q_ARG(int, id))) << slot; };
    };
    const Case cases[] = {
        {"Go on a waypoint's bubble", 1, invoke("1OnPopUpGoClicked()"), {}, {"route to 0 16"}, {}, false, true},
        {"GoTo a geocache", 3, invoke("1GoTo()"), {}, {"route to 1 17"}, {}, false, true},
        {"GoTo a map point", 0, invoke("1GoTo()"), {}, {"route to 2 0"}, {}, false, true},
        {"GoTo kept from the route under way", 1,
         [this] {
             links_.confirmCancel = false;
             InvokeBySignature(map_, "1GoTo()");
             links_.confirmCancel = true;
         },
         {}, {}, {"WaypointPopUp"}, false, true},
        {"GoToMany lists the objects around", 1, invoke("1GoToMany()"), {}, {}, {}, true, true},
        {"a pin at the object", -1,
         [this] { InvokeBySignature(map_, "1OnShowPin(QPoint)", Q_ARG(QPoint, place_->ObjectPoint())); },
         {}, {}, {"Pin"}, false, true},
        {"the point pop-up of the pick", 0, invoke("1OnShowQuickInfo()"), {}, {}, {"Pin", "PointOnMapPopUp"},
         false, true},
        {"found: logged, the route ends, no next", -1, withId("1Geocache_Found(int)", 0x11), {"btnNo", "btnNo"},
         {"status 1 default 1", "save", "stop route"}, {}, false, true},
        {"a field note", -1, withId("1Geocache_AddFieldNote(int)", 0x11), {}, {"note 512 typed", "save"}, {}, false,
         true},
        {"favourite", -1, withId("1Geocache_Favorite(int)", 0x11), {}, {"favourite on", "save"}, {}, false, true},
        {"favourite of no geocache", -1, withId("1Geocache_Favorite(int)", 0), {}, {}, {}, false, true},
    };
    style_ = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        links_.log.clear();
        entered.clear();
        map_->show();
        ASSERT_NE(PanScreen(), nullptr);
        HidePopUps();
        place_->Script(c.kind < 0 ? 0 : c.kind);
        if (c.kind >= 0) {
            TapObject();
            ASSERT_NE(map_->PickResult(), nullptr);
            ASSERT_EQ(map_->PickResult()->kind, c.kind);
        }
        QStringList texts;
        AnswerBoxes(c.answers, &texts);
        c.run();
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(texts.size(), static_cast<qsizetype>(c.answers.size()));
        EXPECT_EQ(links_.log, c.log);
        EXPECT_EQ(PopUps(), c.popUps);
        EXPECT_EQ(map_->NearestList() != nullptr && map_->NearestList()->isVisible(), c.listShown);
        EXPECT_EQ(map_->isVisible(), c.mapShown);
        EXPECT_EQ(OpenMessageBox(), nullptr);
        if (std::string(c.name) == "a field note") {
            EXPECT_EQ(entered, QStringLiteral("Field Note|500"));
        }
        if (!c.log.empty() && c.log.front().rfind("route to", 0) == 0) {
            // Back on the map, not panned.
            EXPECT_FALSE(provider().IsPanned());
        }
        InvokeBySignature(map_, "1OnDestroyOverlappedFlow()");
        Settle();
    }
}

// Going to an object returns to the map as the other areas do: a transition still running over
// the main frame ends at once, on the bubble's Go as on the menu's GoTo.
TEST_F(MapFlowObjectsTest, GoingToAnObjectEndsTheTransitionOverTheMainFrame)
{
    struct RestoreAnimations {
        ~RestoreAnimations() { WidgetsTransitionSettings::SetAnimationsEnabled(false); }
    } restore;
    style_ = 1;
    for (const char* slot : {"1OnPopUpGoClicked()", "1GoTo()"}) {
        SCOPED_TRACE(slot);
        links_.log.clear();
        map_->show();
        ASSERT_NE(PanScreen(), nullptr);
        HidePopUps();
        place_->Script(1);
        TapObject();
        ASSERT_NE(map_->PickResult(), nullptr);

        WidgetsTransitionSettings::SetAnimationsEnabled(true);
        auto* screen = new QWidget(frame_);
        screen->setGeometry(0, 0, 240, 320);
        screen->hide();
        WidgetsTransition::Start(screen, 9, 400);
        WidgetsTransition* transition = WidgetsTransition::Instance();
        ASSERT_TRUE(transition->IsRunning());

        ASSERT_TRUE(InvokeBySignature(map_, slot));
        EXPECT_EQ(links_.log, std::vector<std::string>{"route to 0 16"});
        EXPECT_FALSE(transition->IsRunning());
        EXPECT_TRUE(transition->Widgets().isEmpty());
        // The transition lets go of the screen before it goes.
        WidgetsTransition::ShowMainFrame();
        WidgetsTransitionSettings::SetAnimationsEnabled(false);
        delete screen;
        InvokeBySignature(map_, "1OnDestroyOverlappedFlow()");
        Settle();
    }
}

// A found geocache offers the next nearest: Yes opens the search at the position, latitude
// first; an award box still open puts the question off until it closes.
TEST_F(MapFlowObjectsTest, AFoundGeocacheOffersTheNextNearestAtThePositionLatitudeFirst)
{
    const QString question = ProductConfig::GetModelKind() == 3
                                 ? QStringLiteral("Would you like to find the next nearest Cache?")
                                 : QStringLiteral("Find next closest Geocache?");
    const cvnPositionData_t& position = provider().LastPosition().position;
    ASSERT_NE(position.latitude, position.longitude);
    const std::vector<std::string> search = {
        "MainSearchNearbyFlow SetPosition " + std::to_string(position.latitude) + " " +
            std::to_string(position.longitude),
        "MainSearchNearbyFlow SetViewNearesGCMode 1", "MainSearchNearbyFlow Start"};
    struct Case {
        const char* answer;
        bool searched;
    };
    for (const Case& c : {Case{"btnYes", true}, Case{"btnNo", false}}) {
        SCOPED_TRACE(c.answer);
        g_calls.clear();
        links_.log.clear();
        map_->show();
        QStringList texts;
        AnswerBoxes({"btnNo", c.answer}, &texts);
        InvokeBySignature(map_, "1Geocache_Found(int)", Q_ARG(int, 0x11));
        EXPECT_EQ(texts, (QStringList{QStringLiteral("Enter Comments?"), question}));
        EXPECT_EQ(g_calls, c.searched ? search : std::vector<std::string>{});
        EXPECT_EQ(map_->isVisible(), !c.searched);
        if (UIFlowMngr* flow = FindFlow(QString(), QStringLiteral("MainSearchNearbyFlow")))
            flow->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // With an award shown, nothing is asked until its box closes.
    QPointer<CountingBoxes> boxes;
    RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [&boxes] {
        boxes = new CountingBoxes;
        return boxes.data();
    });
    // The fixture's message-box flow again afterwards, for what the teardown closes.
    using Test = std::remove_pointer_t<decltype(this)>;
    struct Restore {
        Test* test;
        ~Restore()
        {
            RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [t = test] {
                t->boxes_ = new cvnUICoreTesting::FakeMessageBoxFlow;
                return t->boxes_.data();
            });
        }
    } restore{this};
    if (UIFlowMngr* old = FindFlow(QString(), QStringLiteral("MessageBoxFlow")))
        delete old;
    OneAward award;
    g_calls.clear();
    links_.log.clear();
    map_->show();
    QStringList texts;
    AnswerBoxes({"btnNo"}, &texts);
    InvokeBySignature(map_, "1Geocache_Found(int)", Q_ARG(int, 0x11));
    Settle();
    EXPECT_EQ(award.asked, std::vector<UserDataObjects::UdoID_t>{0x11});
    ASSERT_FALSE(boxes.isNull());
    ASSERT_EQ(boxes->received.size(), 1);
    EXPECT_EQ(boxes->received[0].text, QStringLiteral("Ten caches found"));
    EXPECT_EQ(links_.log, (std::vector<std::string>{"status 1 default 1", "save", "stop route"}));
    EXPECT_EQ(texts, QStringList{QStringLiteral("Enter Comments?")});
    EXPECT_TRUE(g_calls.empty());

    boxes->CloseOldest();
    AnswerBoxes({"btnYes"}, &texts);
    Settle();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Enter Comments?"), question}));
    EXPECT_EQ(g_calls, search);
}

}  // namespace

#include "MapFlowObjectsTest.moc"
