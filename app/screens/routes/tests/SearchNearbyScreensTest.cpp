// The search-nearby type and list screens over the real layouts, with an owner flow that answers
// QueryInterface(ISearchNearby**) with a scripted provider and records the slots the screens
// reach; the rows' objects are doubles handed to the list. Taps and clicks as a person gives
// them; screenshots of both screens.
#include "WptScreensFixture.h"

#include "CCurrentPositionProvider.h"
#include "CWaypoint.h"
#include "DateTimeServices.h"
#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"
#include "CvnVirtualList.h"
#include "FakeGeocaches.h"
#include "GeoCacheListItem.h"
#include "POIListItem.h"
#include "PlaceSearchObjects.h"
#include "ProductConfig.h"
#include "RouteInfoStub.h"
#include "RouteListItem.h"
#include "SearchNearByDataProvider.h"
#include "SearchNearbyFlowMngr.h"
#include "SearchNearbyScreens.h"
#include "TrackListItem.h"
#include "UnitFormatter.h"
#include "WptListItem.h"
#include "cvnCDataItem.h"
#include "cvnGeodesy.h"

#include <QAbstractButton>
#include <QDir>
#include <QRegularExpression>
#include <QPointer>
#include <QScrollBar>

#include <map>
#include <string>
#include <vector>

namespace nearbyscreentest {
namespace {

using namespace SearchNearby;
using ID = UgdsManager::UgdsID_t;

// The provider as the screens see it: the kinds ticked, the merged entries, the notices.
class ScriptedSearch : public QObject, public ISearchNearby {
    Q_OBJECT
public:
    bool selected[kKindCount] = {};
    std::vector<SearchNearbyEntry> entries;
    // Per kind, the ids by position.
    std::map<int, std::vector<ID>> ids;
    std::vector<NearbyPlace> places;
    std::vector<std::pair<int, bool>> writes;

    void SetKindSelected(int kind, bool on) override
    {
        writes.emplace_back(kind, on);
        if (kind >= 0 && kind < kKindCount)
            selected[kind] = on;
    }
    bool IsKindSelected(int kind) override { return kind >= 0 && kind < kKindCount && selected[kind]; }
    int GetCount() override { return static_cast<int>(entries.size()); }
    SearchNearbyEntry GetEntry(int index) override
    {
        if (index < 0 || index >= GetCount())
            return {kGeocaches, index};
        return entries[static_cast<size_t>(index)];
    }
    ID GetWaypoint(int position) override { return Id(kWaypoints, position); }
    ID GetChildWaypoint(int position) override { return Id(kChildWaypoints, position); }
    ID GetGeocache(int position) override { return Id(kGeocaches, position); }
    NearbyPlace GetPlace(int position) override
    {
        return position >= 0 && position < static_cast<int>(places.size()) ? places[static_cast<size_t>(position)]
                                                                            : NearbyPlace{};
    }
    ID GetTrack(int position) override { return Id(kTracks, position); }
    ID GetRoute(int position) override { return Id(kRoutes, position); }
    void SetQueryBuilder(std::shared_ptr<ISearchNearbyQueryBuilder>) override {}
    void ConnectReset(const QObject* receiver, const char* member) override
    {
        connect(this, SIGNAL(sigReset()), receiver, member, Qt::UniqueConnection);
        emit sigReset();
    }
    void ConnectSearchStatus(const QObject* receiver, const char* member) override
    {
        connect(this, SIGNAL(sigSearchStatus(bool)), receiver, member, Qt::UniqueConnection);
        emit sigSearchStatus(running);
    }
    bool running = false;

signals:
    void sigReset();
    void sigSearchStatus(bool running);

private:
    ID Id(int kind, int position)
    {
        const std::vector<ID>& list = ids[kind];
        return position >= 0 && position < static_cast<int>(list.size()) ? list[static_cast<size_t>(position)] : 0;
    }
};

// The search-nearby flow's side: the provider on request (none when answers is off), every slot.
class NearbyOwner : public QWidget {
    Q_OBJECT
public:
    explicit NearbyOwner(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }

    ScriptedSearch search;
    bool answers = true;
    std::vector<std::string> calls;

public slots:
    void QueryInterface(ISearchNearby** out)
    {
        if (answers)
            *out = &search;
    }
    void SendBackEvent() { calls.push_back("Back"); }
    void OnShowList() { calls.push_back("ShowList"); }
    void OnViewMap() { calls.push_back("ViewMap"); }
    void OnSearchContextMenu() { calls.push_back("SearchMenu"); }
    void OnListBackButton() { calls.push_back("ListBack"); }
    void OnContextMenu() { calls.push_back("Menu"); }
    void OnGoClicked(int row) { calls.push_back("Go " + std::to_string(row)); }
    void ItemClicked(int row) { calls.push_back("Item " + std::to_string(row)); }
};

class NamedRoute final : public routetest::RouteInfoStub {
public:
    explicit NamedRoute(QString name) : m_name(std::move(name)) {}
    QString GetName() override { return m_name; }
    QString GetPointCountText() override { return QStringLiteral("3"); }

private:
    QString m_name;
};

// The stored objects behind the ids: a name per id, by kind.
class RowDoubles : public ISearchNearbyRowObjects {
public:
    std::map<ID, QString> waypoints, geocaches, routes, tracks;
    GeocacheTesting::FakePositionSource position;

    Waypoints::IWaypointPtr Waypoint(ID id) override
    {
        const auto it = waypoints.find(id);
        if (it == waypoints.end())
            return nullptr;
        return Waypoints::IWaypointPtr(new Waypoints::CWaypoint(nullptr, 46.51, 7.25, 0.0, it->second));
    }
    Geocaches::IGeocacheInfoPtr Geocache(ID id) override
    {
        const auto it = geocaches.find(id);
        if (it == geocaches.end())
            return nullptr;
        GeocacheTesting::GeocacheFields fields;
        fields.id = id;
        fields.name = it->second;
        return Geocaches::IGeocacheInfoPtr(new GeocacheTesting::FakeGeocache(fields, &position));
    }
    Routes::IRouteDataInfoPtr Route(ID id) override
    {
        const auto it = routes.find(id);
        return it != routes.end() ? Routes::IRouteDataInfoPtr(new NamedRoute(it->second)) : nullptr;
    }
    bool Track(ID id, TrackListItemData& row) override
    {
        const auto it = tracks.find(id);
        if (it == tracks.end())
            return false;
        row.name = it->second;
        return true;
    }
};

class SearchNearbyScreensTest : public wptscreentest::WptScreensTest {
protected:
    void SetUp() override
    {
        WptScreensTest::SetUp();
        // A touch model with the place search; its set-up runs at the first question, which
        // would switch the keypad mode later.
        ProductConfig::ResetForTest(0);
        ASSERT_EQ(ProductConfig::GetModelKind(), 0);
        CorvanaControls::SetKeypadNavigation(false);
        flow_ = new NearbyOwner(host_);
        flow_->show();
        rows_ = std::make_shared<RowDoubles>();
    }
    void TearDown() override
    {
        delete flow_;
        flow_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProductConfig::ResetForTest();
        WptScreensTest::TearDown();
    }
    template <class Screen>
    Screen* Show(Screen* screen)
    {
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        Settle();
        return screen;
    }
    SearchNearbyListScreen* ShowList() { return Show(new SearchNearbyListScreen(flow_, flow_, rows_)); }
    void Save(QWidget* screen, const char* name)
    {
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREEN_SCREENSHOT_DIR)));
        SaveScreen(*screen, QLatin1String(name));
    }
    // One entry per kind, in this order, each with its own object.
    void OneOfEach()
    {
        ScriptedSearch& s = flow_->search;
        s.entries = {{kWaypoints, 0}, {kGeocaches, 0}, {kPlaces, 0}, {kTracks, 0}, {kRoutes, 0}, {kChildWaypoints, 0}};
        s.ids[kWaypoints] = {0x11};
        s.ids[kGeocaches] = {0x22};
        s.ids[kTracks] = {0x33};
        s.ids[kRoutes] = {0x44};
        s.ids[kChildWaypoints] = {0x55};
        s.places = {{QStringLiteral("Bakery"), 46.5, 7.25}};
        rows_->waypoints = {{0x11, QStringLiteral("Summit")}, {0x55, QStringLiteral("Stage 1")}};
        rows_->geocaches = {{0x22, QStringLiteral("Old Mill")}};
        rows_->tracks = {{0x33, QStringLiteral("Morning walk")}};
        rows_->routes = {{0x44, QStringLiteral("Lake loop")}};
    }
    static QString Painted(SearchNearbyListScreen* screen, int row)
    {
        QStyleOptionViewItem option;
        if (!screen->PaintRow(screen->Model()->index(row, 0), option, cvnCItemCtrlProvider::kFillForPaint))
            return QStringLiteral("<empty>");
        QWidget* widget = screen->PaintedRow();
        const char* name = qobject_cast<WptListItem*>(widget) != nullptr ? "txtWptName" : "textName";
        return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + Text(widget, name);
    }

    NearbyOwner* flow_ = nullptr;
    std::shared_ptr<RowDoubles> rows_;
};

const char* const kKindButtons[kKindCount] = {"wptButton",   "GeocacheButton", "POIButton",
                                              "TrackButton", "RouteButton",    "ChildWptButton"};

// ---- the kinds ---------------------------------------------------------------------------------

TEST_F(SearchNearbyScreensTest, TypeButtonsFollowTheKindsAndEveryClickWritesAllSix)
{
    struct Case {
        const char* name;
        std::vector<bool> selected;
        int clicked;
    };
    const Case cases[] = {
        {"none ticked, waypoints ticked", {false, false, false, false, false, false}, 0},
        {"geocaches and routes, routes unticked", {false, true, false, false, true, false}, 4},
        {"all, child waypoints unticked", {true, true, true, true, true, true}, 5},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < kKindCount; ++kind)
            flow_->search.selected[kind] = c.selected[static_cast<size_t>(kind)];
        flow_->search.writes.clear();
        QPointer<NearByTypeScreen> screen = Show(new NearByTypeScreen(flow_, flow_, 1));
        ASSERT_EQ(screen->Search(), &flow_->search) << c.name;
        for (int kind = 0; kind < kKindCount; ++kind) {
            auto* button = cvnLayoutHostTesting::Find<QAbstractButton>(screen, kKindButtons[kind]);
            ASSERT_NE(button, nullptr) << kKindButtons[kind];
            EXPECT_EQ(button->isChecked(), c.selected[static_cast<size_t>(kind)]) << c.name << ", kind " << kind;
        }
        EXPECT_TRUE(flow_->search.writes.empty()) << c.name << ": showing writes nothing";

        Click(screen, kKindButtons[c.clicked]);
        std::vector<std::pair<int, bool>> expected;
        for (int kind = 0; kind < kKindCount; ++kind) {
            const bool on = c.selected[static_cast<size_t>(kind)] != (kind == c.clicked);
            expected.emplace_back(kind, on);
        }
        EXPECT_EQ(flow_->search.writes, expected) << c.name;
        delete screen;
    }
}

TEST_F(SearchNearbyScreensTest, TypeScreenButtonsReachTheFlowAndWithoutProviderStayUnticked)
{
    QPointer<NearByTypeScreen> screen = Show(new NearByTypeScreen(flow_, flow_, 1));
    Click(screen, "OKButton");
    Click(screen, "btnViewOnMap");
    Click(screen, "btnContextMenu");
    Click(screen, "btnBack");
    // The menu button is the keypad's only.
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"ShowList", "ViewMap", "Back"}));
    Save(screen, "SearchNearbyTypeScreen");
    delete screen;

    CorvanaControls::SetKeypadNavigation(true);
    flow_->calls.clear();
    screen = Show(new NearByTypeScreen(flow_, flow_, 1));
    Click(screen, "btnContextMenu");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"SearchMenu"}));
    delete screen;
    CorvanaControls::SetKeypadNavigation(false);

    flow_->answers = false;
    flow_->search.selected[kGeocaches] = true;
    flow_->search.writes.clear();
    screen = Show(new NearByTypeScreen(flow_, flow_, 1));
    EXPECT_EQ(screen->Search(), nullptr);
    auto* geocaches = cvnLayoutHostTesting::Find<QAbstractButton>(screen, "GeocacheButton");
    ASSERT_NE(geocaches, nullptr);
    EXPECT_FALSE(geocaches->isChecked());
    Click(screen, "GeocacheButton");
    EXPECT_TRUE(flow_->search.writes.empty());
    delete screen;
}

// ---- the list ----------------------------------------------------------------------------------

TEST_F(SearchNearbyScreensTest, EachRowUsesTheRowWidgetOfItsKind)
{
    OneOfEach();
    // Past the row count and unknown kinds stay empty; an object gone leaves its row empty.
    flow_->search.entries.push_back({9, 0});
    flow_->search.entries.push_back({kRoutes, 1});
    QPointer<SearchNearbyListScreen> screen = ShowList();
    ASSERT_NE(screen->Model(), nullptr);
    const std::vector<QString> expected = {
        QStringLiteral("WptListItem Summit"),       QStringLiteral("GeoCacheListItem Old Mill"),
        QStringLiteral("POIListItem Bakery"),       QStringLiteral("TrackListItem Morning walk"),
        QStringLiteral("RouteListItem Lake loop"),  QStringLiteral("WptListItem Stage 1"),
        QStringLiteral("<empty>"),                  QStringLiteral("<empty>"),
        QStringLiteral("<empty>"),
    };
    for (size_t row = 0; row < expected.size(); ++row)
        EXPECT_EQ(Painted(screen, int(row)), expected[row]) << "row " << row;

    // A place without a symbol of its own: the coordinates icon stands in.
    ASSERT_EQ(Painted(screen, 2), expected[2]);
    auto* icon = cvnLayoutHostTesting::Find<CvnIcon>(screen->PaintedRow(), "ItemIcon");
    ASSERT_NE(icon, nullptr);
    const QImage shown = icon->image().toImage();
    const QImage coordinates =
        QPixmap(QStringLiteral(":/Icons/i_WP_Coordinates.mif")).scaled(38, 38).toImage();
    EXPECT_FALSE(coordinates.isNull());
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), coordinates.convertToFormat(QImage::Format_ARGB32));

    Save(screen, "SearchNearbyListScreen");
    delete screen;

    // Without the place search the place row is not made: that row paints nothing.
    ProductConfig::ResetForTest(2);
    screen = ShowList();
    EXPECT_EQ(Painted(screen, 2), QStringLiteral("<empty>"));
    EXPECT_EQ(Painted(screen, 0), expected[0]);
    delete screen;
}

// A place found with its own symbol, or with none (a null pixmap).
class PlaceWithSymbol final : public ns_PlaceSearch::CMapObjectBase {
public:
    explicit PlaceWithSymbol(QColor colour) : m_colour(colour) {}
    int GetType() override { return 9; }
    QString& GetName(QString& out) override { return out = QStringLiteral("Bakery"); }
    QPixmap& GetIcon(QPixmap& out, int width, int height) override
    {
        out = QPixmap();
        if (m_colour.isValid()) {
            out = QPixmap(width, height);
            out.fill(m_colour);
        }
        return out;
    }
    void GetDescription(QString& out) override { out.clear(); }
    double GetLatitude() override { return 46.5; }
    double GetLongitude() override { return 7.25; }

private:
    QColor m_colour;
};

TEST_F(SearchNearbyScreensTest, APlaceRowShowsThePlacesOwnSymbolOrTheCoordinatesIcon)
{
    QPixmap red(38, 38);
    red.fill(Qt::red);
    const QImage coordinates = QPixmap(QStringLiteral(":/Icons/i_WP_Coordinates.mif")).scaled(38, 38).toImage();
    ASSERT_FALSE(coordinates.isNull());
    struct Case {
        const char* name;
        ns_PlaceSearch::ISearchableMapObject_Ptr object;
        QImage expected;
    };
    const Case cases[] = {
        {"found with a symbol", ns_PlaceSearch::ISearchableMapObject_Ptr(new PlaceWithSymbol(Qt::red)),
         red.toImage()},
        {"found without a symbol", ns_PlaceSearch::ISearchableMapObject_Ptr(new PlaceWithSymbol(QColor())),
         coordinates},
        {"no object", nullptr, coordinates},
    };
    ScriptedSearch& s = flow_->search;
    s.entries = {{kPlaces, 0}, {kPlaces, 1}, {kPlaces, 2}};
    for (const Case& c : cases)
        s.places.push_back({QStringLiteral("Bakery"), 46.5, 7.25, c.object});
    QPointer<SearchNearbyListScreen> screen = ShowList();
    for (size_t row = 0; row < std::size(cases); ++row) {
        const Case& c = cases[row];
        ASSERT_EQ(Painted(screen, int(row)), QStringLiteral("POIListItem Bakery")) << c.name;
        auto* icon = cvnLayoutHostTesting::Find<CvnIcon>(screen->PaintedRow(), "ItemIcon");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->image().toImage().convertToFormat(QImage::Format_ARGB32),
                  c.expected.convertToFormat(QImage::Format_ARGB32))
            << c.name;
    }
    Save(screen, "SearchNearbyPlaceSymbols");
    delete screen;
}

// The user's position as the bus's position item gives it, moved by the test.
class MovedPosition final : public IDateTimeServices {
public:
    MovedPosition() { SetDateTimeServices(this); }
    ~MovedPosition() override { SetDateTimeServices(nullptr); }
    QString GetTimeZoneFileName() override { return {}; }
    std::unique_ptr<ITimeZoneReader> CreateTimeZoneReader() override { return nullptr; }
    bool ReadCurrentPosition(cvnPositionData_t& position) override
    {
        position.latitude = latitude;
        position.longitude = longitude;
        position.altitude = 400.0;
        return true;
    }
    double latitude = 46.5;
    double longitude = 7.25;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Metres of a distance text ("556 m", "1.32 km", "1,824 ft", "0.35 mi"); -1 for another text.
double TextMetres(const QString& text)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^\\s*([0-9.,]+)\\s*(m|km|ft|yd|mi)\\s*$"), QRegularExpression::CaseInsensitiveOption)
            .match(text);
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const double value = match.captured(1).remove(QLatin1Char(',')).toDouble(&ok);
    const QString unit = match.captured(2).toLower();
    const double factor = unit == "km" ? 1000.0 : unit == "ft" ? 0.3048 : unit == "yd" ? 0.9144 : unit == "mi" ? 1609.344 : 1.0;
    return ok ? value * factor : -1;
}

// The place rows tell each place's distance from where the user is, not from the search centre,
// and follow the user: a move repaints the rows in view, which then read the new distances.
TEST_F(SearchNearbyScreensTest, PlaceRowsReadTheirDistanceFromTheUserAndFollowTheMoves)
{
    UnitFormatter formatter;
    SetUnitFormatter(&formatter);
    MovedPosition user;
    // Two places north of the search centre, listed nearest first from it.
    ScriptedSearch& s = flow_->search;
    s.entries = {{kPlaces, 0}, {kPlaces, 1}};
    s.places = {{QStringLiteral("Bakery"), 46.503, 7.25}, {QStringLiteral("Bridge"), 46.510, 7.25}};
    QPointer<SearchNearbyListScreen> screen = ShowList();
    ASSERT_NE(screen->List(), nullptr);
    CCurrentPositionProvider* position = screen->PositionProvider();
    ASSERT_NE(position, nullptr);
    PaintCounter viewport(screen->List()->viewport());

    // Each row's distance, read as painted, against the geodesic one from the user.
    const auto expectDistances = [&](const char* where) {
        SCOPED_TRACE(where);
        for (int row = 0; row < 2; ++row) {
            const NearbyPlace& place = s.places[size_t(row)];
            ASSERT_EQ(Painted(screen, row), QStringLiteral("POIListItem ") + place.name);
            const QString text = Text(screen->PaintedRow(), "textDistance");
            const double metres =
                cvnGeoInverse(user.latitude, user.longitude, place.latitude, place.longitude, nullptr, nullptr, 0);
            // Three figures shown, and the device's own measure of the earth.
            EXPECT_NEAR(TextMetres(text), metres, 0.01 * metres) << place.name.toStdString() << ": " << text.toStdString();
        }
    };
    // The user stands 500 m south of the search centre.
    user.latitude = 46.4955;
    expectDistances("from where the user stands");

    // The user drives 1.2 km north: a fix while moving.
    user.latitude = 46.5063;
    const int before = viewport.paints;
    auto* item = dynamic_cast<cvnCDataItem<cvnDetailedPVTData_t>*>(
        position->FindData(CCurrentPositionProvider::kDetailedFixId, 0));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->Lock(), 0);
    item->Record().pvt.speed = 12.0f;
    item->Record().pvt.position.latitude = user.latitude;
    item->Record().pvt.position.longitude = user.longitude;
    item->Unlock();
    position->OnDataArrived(static_cast<int>(CCurrentPositionProvider::kDetailedFixId), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewport.paints > before; })) << "the rows were not painted again";
    expectDistances("after the move");
    SetUnitFormatter(nullptr);
    delete screen;
}

TEST_F(SearchNearbyScreensTest, TappedRowReachesTheFlow)
{
    OneOfEach();
    QPointer<SearchNearbyListScreen> screen = ShowList();
    CvnVirtualList* list = screen->List();
    ASSERT_NE(list, nullptr);
    const QRect third = list->visualRect(list->model()->index(2, 0));
    ASSERT_TRUE(third.isValid());
    // Left of the Go button.
    Tap(list->viewport(), QPoint(third.left() + 40, third.center().y()));
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"Item 2"}));
    Click(screen, "btnBack");
    Click(screen, "btnContextMenu");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"Item 2", "ListBack", "Menu"}));

    // Go on the child waypoint's row (the sixth) is that row's Go, not a tap on the row.
    flow_->calls.clear();
    ASSERT_EQ(Painted(screen, 5), QStringLiteral("WptListItem Stage 1"));
    auto* go = cvnLayoutHostTesting::Find<QWidget>(screen->PaintedRow(), "btnGo");
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(go->isVisibleTo(screen->PaintedRow()));
    list->scrollTo(list->model()->index(5, 0));
    Settle();
    const QRect sixth = list->visualRect(list->model()->index(5, 0));
    ASSERT_TRUE(list->viewport()->rect().contains(sixth.center()));
    const QPoint onGo = sixth.topLeft() + go->mapTo(screen->PaintedRow(), go->rect().center());
    Tap(list->viewport(), onGo);
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"Go 5"}));
    delete screen;
}

TEST_F(SearchNearbyScreensTest, AnimationWhileSearchingBackingOnlyAfterAnEmptyResult)
{
    struct Step {
        const char* name;
        bool searching;
        int results;
        bool animation, backing;
    };
    const Step steps[] = {
        {"searching, nothing yet", true, 0, true, false},
        {"searching, some found", true, 2, true, false},
        {"done with results", false, 2, false, false},
        {"searching again", true, 0, true, false},
        {"done, nothing found", false, 0, false, true},
    };
    flow_->search.running = true;
    QPointer<SearchNearbyListScreen> screen = ShowList();
    for (const Step& s : steps) {
        flow_->search.entries.assign(static_cast<size_t>(s.results), SearchNearbyEntry{kWaypoints, 0});
        emit flow_->search.sigSearchStatus(s.searching);
        Settle();
        EXPECT_EQ(Shown(screen, "ProgressAnimation"), s.animation) << s.name;
        EXPECT_EQ(Shown(screen, "backingNoObjects"), s.backing) << s.name;
    }
    delete screen;

    // Without a provider: 0 results, and a finished search shows no notice.
    flow_->answers = false;
    screen = ShowList();
    EXPECT_EQ(Text(screen, "txtNumOfCaches"), QStringLiteral("0"));
    screen->SearchStatus(false);
    EXPECT_FALSE(Shown(screen, "backingNoObjects"));
    delete screen;
}

TEST_F(SearchNearbyScreensTest, ResetReturnsToTheFirstPageWithTheNewCount)
{
    ScriptedSearch& s = flow_->search;
    s.ids[kWaypoints] = {0x11};
    rows_->waypoints = {{0x11, QStringLiteral("Summit")}};
    s.entries.assign(30, SearchNearbyEntry{kWaypoints, 0});
    QPointer<SearchNearbyListScreen> screen = ShowList();
    EXPECT_EQ(Text(screen, "txtNumOfCaches"), QStringLiteral("30"));
    QScrollBar* bar = screen->List()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    Settle();
    const QString lastPage = Text(screen, "txtCurPage");
    EXPECT_FALSE(lastPage.startsWith(QLatin1String("1/"))) << lastPage.toStdString();

    s.entries.assign(12, SearchNearbyEntry{kWaypoints, 0});
    emit s.sigReset();
    Settle();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(Text(screen, "txtNumOfCaches"), QStringLiteral("12"));
    int page = 0;
    int pages = 0;
    screen->List()->GetListPageInfo(page, pages);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/%1").arg(pages));
    EXPECT_EQ(screen->Model()->rowCount(), 12);
    delete screen;
}

// ---- the flow over these screens ---------------------------------------------------------------

TEST_F(SearchNearbyScreensTest, InstalledLinksGiveTheFlowTheseScreensOverItsProvider)
{
    InstallSearchNearbyLinks();
    auto* flow = qobject_cast<SearchNearbyFlowMngr*>(CreateSearchNearbyFlow());
    ASSERT_NE(flow, nullptr);
    flow->setParent(host_);
    flow->setGeometry(0, 0, 240, 320);
    flow->Start();
    flow->show();
    Settle();
    auto* types = flow->findChild<NearByTypeScreen*>();
    ASSERT_NE(types, nullptr);
    EXPECT_TRUE(types->isVisible());
    EXPECT_EQ(types->Search(), static_cast<ISearchNearby*>(flow->Provider()));

    Click(types, "GeocacheButton");
    EXPECT_TRUE(flow->Provider()->IsKindSelected(kGeocaches));
    Click(types, "OKButton");
    auto* list = flow->findChild<SearchNearbyListScreen*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->Search(), static_cast<ISearchNearby*>(flow->Provider()));
    delete flow;
    SetSearchNearbyLinks(nullptr);
}

// A place of the place search, as its nearby search hands it with the place found.
class FoundPlace final : public ns_PlaceSearch::CMapObjectBase {
public:
    int GetType() override { return 9; }
    QString& GetName(QString& out) override { return out = QStringLiteral("Bakery"); }
    QPixmap& GetIcon(QPixmap& out, int, int) override { return out; }
    void GetDescription(QString& out) override { out.clear(); }
    double GetLatitude() override { return 46.5; }
    double GetLongitude() override { return 7.25; }
};

// A place row opens the detail screens of the place's details where the place search can look
// them up (what its category's list opens), looked up when it is opened, not the row it was
// found as; nothing when the look-up finds none. Without a look-up it opens the object it was
// found as; a place without either opens nothing.
TEST_F(SearchNearbyScreensTest, InstalledLinksOpenAPlaceAsItsDetailsOrTheObjectItWasFoundAs)
{
    InstallSearchNearbyLinks();
    ISearchNearbyLinks* links = GetSearchNearbyLinks();
    ASSERT_NE(links, nullptr);
    const ns_PlaceSearch::ISearchableMapObject_Ptr found(new FoundPlace);
    const ns_PlaceSearch::ISearchableMapObject_Ptr details(new FoundPlace);
    int lookUps = 0;
    NearbyPlace place{QStringLiteral("Bakery"), 46.5, 7.25, found, [&lookUps, details] {
                          ++lookUps;
                          return details;
                      }};
    EXPECT_EQ(lookUps, 0);
    EXPECT_EQ(links->GetPlaceObject(place), details);
    EXPECT_EQ(lookUps, 1);
    place.details = [] { return ns_PlaceSearch::ISearchableMapObject_Ptr(); };
    EXPECT_EQ(links->GetPlaceObject(place), nullptr);
    place.details = {};
    EXPECT_EQ(links->GetPlaceObject(place), found);
    place.object.reset();
    EXPECT_EQ(links->GetPlaceObject(place), nullptr);
    EXPECT_EQ(links->GetPlaceObject(NearbyPlace{}), nullptr);
    SetSearchNearbyLinks(nullptr);
}

}  // namespace
}  // namespace nearbyscreentest

#include "SearchNearbyScreensTest.moc"
