// The place list flows, made by their factories under the main frame over the layouts library,
// walking a scripted tree of levels (categories, lists of places, a marine list) through a real
// search context, and a list over the fake place engine: browsing and Back, name entries and
// their cancelling, the menus by the two ini switches, the reload round trip, the regions
// screen across a reload, opening a place or a station, selecting, saving a search, and the
// trips to the map.
#include "PoiListScreenFixture.h"

#include "CSearchContext.h"
#include "CPositionInfo.h"
#include "CompositeLists.h"
#include "DecoratedLevel.h"
#include "ContextMenuItem.h"
#include "CvnVirtualList.h"
#include "FakeEngineQuery.h"
#include "FakePlaceEngine.h"
#include "GeoBoundingBox.h"
#include "IMapQuickInfo.h"
#include "MapServiceLinks.h"
#include "MarineObjectItems.h"
#include "POICategoryListScreen.h"
#include "POIListFlowMngr.h"
#include "POIRegionInfoScreen.h"
#include "PoiObjectDoubles.h"
#include "SavedSearchText.h"
#include "ScreenLinks.h"
#include "SearchLocation.h"
#include "TescaContextMenu.h"
#include "TescaInfoPopup.h"
#include "TranslationTemplate.h"
#include "cvnCManager.h"
#include "cvnQuietMapEntries.h"
#include "cvnScriptedTextInput.h"

#include <QSignalSpy>

#include <functional>
#include <string>
#include <vector>

namespace poiscreentest {
namespace {

using namespace ns_PlaceSearch;

// ---- The scripted tree ----

// A row that is no place: a category or a plain row.
ISearchableObject_Ptr NamedRow(const QString& name, QColor color)
{
    return ISearchableObject_Ptr(new ResultDouble(name, color, 0));
}

class AddressDouble : public IPOIAddressData {
public:
    explicit AddressDouble(QString name) : name(std::move(name)) {}
    QString GetName() const override { return name; }
    GeoPosition3D GetPosition() const override { return {}; }
    int GetSymbolKind() const override { return 0; }
    int GetTypeCode() const override { return 0; }
    int GetSpecificCode() const override { return 0; }
    void AddAttribute(const QString&, const QString&) override {}
    QString name;
};

// Where a place lies from the device: 1.2 km to the east, the arrow at sector 3.
class PositionDouble : public UserDataObjects::CPositionInfo {
public:
    PositionDouble() : CPositionInfo(nullptr, nullptr, nullptr) {}
    QString GetDistanceText() override { return QStringLiteral("1.2 km"); }
    QString GetAltitudeText() override { return QStringLiteral("350 m"); }
    int GetBearingSector() override { return 2; }
    int GetRelativeSector() override { return 3; }
    bool IsMoving() override { return moving; }
    bool moving = false;
};

// A place on the map; a route to it only when told.
class PlaceDouble : public MapObjectDouble {
public:
    PlaceDouble(QString name, bool routable, bool placed = true)
        : MapObjectDouble(std::move(name), 4, 47.5, 8.5, Qt::darkCyan), routable(routable), placed(placed)
    {
    }
    CPositionInfo_Ptr GetPositionInfo() override
    {
        if (!placed)
            return {};
        auto* position = new PositionDouble;
        position->moving = moving;
        return CPositionInfo_Ptr(position);
    }
    void CreateGotoRoute(IRoute_Ptr& out) override
    {
        ++routesAsked;
        out = routable ? IRoute_Ptr(new RouteDouble(1, true)) : IRoute_Ptr();
    }
    void GetAddressData(IPOIAddressData_Ptr& out) override { out = IPOIAddressData_Ptr(new AddressDouble(name)); }
    bool routable;
    bool placed;
    bool moving = false;
    int routesAsked = 0;
};

class StationDouble : public IMarineChartObject {
public:
    explicit StationDouble(int kind) : kind(kind) {}
    int GetKind() override { return kind; }
    QString GetCategoryName() override { return QStringLiteral("Tides"); }
    QString GetName() override { return QStringLiteral("Harbour Station"); }
    double GetLongitude() override { return 8.5; }
    double GetLatitude() override { return 47.5; }
    QPixmap GetIcon() override { return QPixmap(); }
    IMarineObjectDetails_Ptr GetDetails() override { return {}; }
    int kind;
};

// A list of places around the centre: rows given, its location mode, sort and filter kept so
// that the saved-search text carries them.
class PlaceLevel : public CListQuery, public ISearchMethod {
public:
    PlaceLevel(const SearchContext_Ptr& details, const QString& title, std::vector<ISearchableObject_Ptr> rows)
        : CListQuery(CreateQueryParams(details)), rows(std::move(rows))
    {
        SetTitle(title);
        GetEventsManager();
    }
    int IsObjectList() override { return 1; }
    int IsItemMapObject(int) override { return 1; }
    // Its rows are its item objects, as a chart's or the store's list has them.
    void GetMapObject(ISearchableMapObject_Ptr& out, int index) override { MapObjectOfBuiltItems(out, index); }
    int GetCount() override { return static_cast<int>(rows.size()); }
    int GetTotalCount() override { return GetCount(); }
    void GetItemSources(QStringList& out, int) override { out.clear(); }
    void SetFilterText(const QString& text) override { ApplyFilterText(FilterTextField(), text); }
    void SetSortMode(int mode) override { sortMode = mode; }
    int GetParamsSortMode() override { return sortMode; }
    void GetCountText(QString& out) override { out = QString::number(GetCount()); }
    void GetInfoText(QString& out) override { out.clear(); }
    void GetRegionNames(QStringList& out) override { out = {QStringLiteral("Town Map")}; }
    int DoSearch() override
    {
        ++searches;
        return 1;
    }
    void AfterSearch() override {}
    void ClearResults(int) override { SetListDirty(); }
    IItemList_Ptr GetItemView(bool refresh) override { return BuildItems(refresh); }
    IItemList_Ptr BuildItems(bool) override
    {
        auto list = QSharedPointer<CItemListOf<ISearchableObject_Ptr>>::create();
        for (const auto& row : rows)
            list->Append(row);
        return list;
    }
    QList<IQuery_Ptr> CreateChildQueries(int) override { return {}; }
    RegionNames_Ptr GetRegions() override { return {}; }
    int GetBoundingBox(int, int, GeoBoundingBox& out) override
    {
        if (!hasBox)
            return 0;
        out = GeoBoundingBox(8.25, 47.75, 8.75, 47.25);
        return 1;
    }
    int HasSearchMethod() override { return 1; }
    ISearchMethod* GetSearchMethodInterface() override { return this; }
    void Abort(int arg) override
    {
        ++aborts;
        CListQuery::Abort(arg);
    }

    IQuery* GetQuery() override { return this; }
    int IsLimitReached() override { return 0; }
    void SetMethod(int value) override { method = value; }
    int GetMethod() override { return method; }
    void SetRadius(int) override {}
    int GetRadius() override { return 0; }
    void SetReferenceDistance(double, bool) override {}
    double GetReferenceDistance() override { return 0.0; }
    int IsAreaWithinMap() override { return 1; }

    std::vector<ISearchableObject_Ptr> rows;
    int method = 1;
    int sortMode = 0;
    int searches = 0;
    int aborts = 0;
    bool hasBox = false;
};
using PlaceLevel_Ptr = QSharedPointer<PlaceLevel>;

// A list of places with one row that is a level of its own (a station group found by name).
class GroupAmongPlaces : public PlaceLevel {
public:
    GroupAmongPlaces(const SearchContext_Ptr& details, std::vector<ISearchableObject_Ptr> rows, int groupRow,
                     CListQuery_Ptr group)
        : PlaceLevel(details, QStringLiteral("Points of interest"), std::move(rows)), groupRow(groupRow),
          group(std::move(group))
    {
    }
    int IsItemMapObject(int index) override { return index == groupRow ? 0 : 1; }
    QList<IQuery_Ptr> CreateChildQueries(int index) override
    {
        return index == groupRow ? QList<IQuery_Ptr>{group} : QList<IQuery_Ptr>{};
    }
    int groupRow;
    CListQuery_Ptr group;
};

// A category level: each row opens a new level made by its maker; a row may ask for a name
// while it opens, as a level that needs a filter does.
class CategoryLevel : public CQueryGroupList, public IListFactory {
public:
    using Maker = std::function<CListQuery_Ptr(const SearchContext_Ptr&)>;
    struct Row {
        QString name;
        Maker make;
        bool asksForName = false;
    };
    CategoryLevel(const SearchContext_Ptr& details, const QString& title, std::vector<Row> rows)
        : CQueryGroupList(CreateQueryParams(details), title), rows(std::move(rows))
    {
        GetEventsManager();
    }
    int GetCount() override { return static_cast<int>(rows.size()); }
    void GetRegionNames(QStringList& out) override { out = {QStringLiteral("Town Map"), QStringLiteral("Lake Map")}; }
    IItemList_Ptr GetItemView(bool refresh) override { return BuildItems(refresh); }
    IItemList_Ptr BuildItems(bool) override
    {
        auto list = QSharedPointer<CItemListOf<ISearchableObject_Ptr>>::create();
        int hue = 0;
        for (const Row& row : rows)
            list->Append(NamedRow(row.name, QColor::fromHsv((hue += 70) % 360, 180, 200)));
        return list;
    }
    QList<IQuery_Ptr> CreateChildQueries(int index) override
    {
        if (index < 0 || index >= GetCount())
            return {};
        const Row& row = rows[static_cast<size_t>(index)];
        if (row.asksForName)
            emit EventsManager()->RequestStrFilter();
        return {row.make(Context())};
    }
    CListQuery* GetOwner() override { return this; }
    CListQuery_Ptr CreateList() override
    {
        return PlaceLevel_Ptr::create(Context(), QStringLiteral("All Places"), std::vector<ISearchableObject_Ptr>{});
    }

    std::vector<Row> rows;
};

// The flows the list flows open, by factory: each records what reached it.
class RecordingFlow : public UIFlowMngr {
    Q_OBJECT
public:
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // Start() leaves at once, as a flow that cannot show its object.
    bool leaveOnStart = false;
    ISearchableMapObject_Ptr object;

    void Start() override
    {
        log->push_back(tag + " start");
        show();
        // The detail flow has nothing to show without an object.
        if (leaveOnStart || (tag == "POIDetailsFlow" && object.isNull()))
            SendBackEvent();
    }

public slots:
    void SetMapObject(ns_PlaceSearch::ISearchableMapObject_Ptr item)
    {
        object = item;
        log->push_back(tag + " object");
    }
    void OnInitialize(ns_PlaceSearch::ISearchableMapObject_Ptr item)
    {
        object = item;
        log->push_back(tag + " object");
    }
};

class MapsDouble : public QObject {
    Q_OBJECT
signals:
    void MapsReloading();
    void MapsReloaded();
};

class QuickInfoDouble : public IMapQuickInfo {
public:
    unsigned GetBearingSector() override { return 0; }
    int GetReverseBearing() override { return 0; }
    void GetPositionPair(double& latitude, double& longitude) override
    {
        latitude = 46.25;
        longitude = 7.75;
    }
};

// The map flow's entries as the list flows call them; the others quiet.
class MapEntriesDouble : public cvnCommonScreensTesting::QuietMapEntries {
public:
    std::vector<std::string> calls;
    void Disconnect(QObject*) override { calls.emplace_back("disconnect"); }
    UIFlowMngr* ViewOnMap(QWidget*, TMapRect, const char* cancelSlot, unsigned) override
    {
        calls.push_back(std::string("view ") + cancelSlot);
        return nullptr;
    }
    UIFlowMngr* GetPointFromMap(QWidget*, const char* pointSlot, const char* cancelSlot) override
    {
        calls.push_back(std::string("point ") + pointSlot + " " + cancelSlot);
        return nullptr;
    }
    UIFlowMngr* PreviewOnMap(QWidget*, RouteManager::IRoutePtr route, const char* cancelSlot) override
    {
        calls.push_back(std::string("preview ") + (route.isNull() ? "null " : "route ") + cancelSlot);
        return nullptr;
    }
    UIFlowMngr* Show() override
    {
        calls.emplace_back("show");
        return nullptr;
    }
};

class POIListFlowTest : public PoiListScreenTest {
protected:
    void SetUp() override
    {
        PoiListScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        UseSwitches(nullptr, nullptr);
        SetMapManagerObject(&maps_);
        SetMapFlowEntries(&mapEntries_);
        SetPoiRootMaker([this](const SearchContext_Ptr& details) { return MakeRoot(details); });
        RegisterFlowFactory(QStringLiteral("POIListFlow"), CreatePOIListFlow);
        RegisterFlowFactory(QStringLiteral("POIListFlow_Select"), CreatePOIListFlowSelect);
        RegisterFlowFactory(QStringLiteral("POISetupFilterFlow"), CreatePOISetupFilterFlow);
        for (const char* type : {"POIDetailsFlow", "TideCurrentFlow", "MapSelectionFlow"}) {
            const std::string tag = type;
            RegisterFlowFactory(QString::fromLatin1(type), [this, tag] {
                auto* flow = new RecordingFlow;
                flow->log = &opened_;
                flow->tag = tag;
                flow->leaveOnStart = leaveOnStart_;
                return flow;
            });
        }
    }
    void TearDown() override
    {
        // The flows and their screens go before the tree's makers and the map links.
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* type :
             {"POIListFlow", "POIListFlow_Select", "POISetupFilterFlow", "POIDetailsFlow", "TideCurrentFlow",
              "MapSelectionFlow"})
            RegisterFlowFactory(QString::fromLatin1(type), nullptr);
        SetPoiRootMaker({});
        ClearFixedSearchLocation();
        SetMapFlowEntries(nullptr);
        SetMapManagerObject(nullptr);
        cvnCManager::InitialIniFileHandle(u"\\App\\none.ini");
        CCPOIListFlowBase::ForgetMenuSwitches();
        PoiListScreenTest::TearDown();
    }

    // Null: the key is missing (no ini file when both are).
    void UseSwitches(const char* regions, const char* method)
    {
        if (regions == nullptr && method == nullptr) {
            cvnCManager::InitialIniFileHandle(u"\\App\\none.ini");
        } else {
            std::string ini = "[SPECIAL_ABILITY]\n";
            if (regions != nullptr)
                ini += std::string("ShowRegionsInPlaceSearch=") + regions + "\n";
            if (method != nullptr)
                ini += std::string("SearchMethodInPlaceSearch=") + method + "\n";
            WriteHost("App/Tesca.ini", ini);
            ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\App\\Tesca.ini"), 0);
        }
        CCPOIListFlowBase::ForgetMenuSwitches();
    }

    // Root: "Food & Drink" (categories "Restaurants", "Cafes"), "Marine" (a station and a
    // harbour), "Named" (asks for a name while it opens).
    CListQuery_Ptr MakeRoot(const SearchContext_Ptr& details)
    {
        ++rootsMade_;
        rootRegionsByte_ = details ? details->secondByte : -1;
        auto places = [this](const QString& title, std::vector<ISearchableObject_Ptr> rows) {
            return [this, title, rows](const SearchContext_Ptr& d) -> CListQuery_Ptr {
                auto level = PlaceLevel_Ptr::create(d, title, rows);
                lastPlaces_ = level;
                return level;
            };
        };
        auto food = [places](const SearchContext_Ptr& d) -> CListQuery_Ptr {
            return QSharedPointer<CategoryLevel>::create(
                d, QStringLiteral("Food & Drink"),
                std::vector<CategoryLevel::Row>{
                    {QStringLiteral("Restaurants"),
                     places(QStringLiteral("Restaurants"),
                            {ISearchableObject_Ptr(new PlaceDouble(QStringLiteral("Alpine Grill"), true)),
                             ISearchableObject_Ptr(new PlaceDouble(QStringLiteral("Lake View"), false)),
                             NamedRow(QStringLiteral("Plain Row"), Qt::gray)})},
                    {QStringLiteral("Cafes"), places(QStringLiteral("Cafes"), {})}});
        };
        std::vector<ISearchableObject_Ptr> marine{
            ISearchableObject_Ptr(new CMarineObjectItem(IMarineChartObject_Ptr(new StationDouble(6)))),
            ISearchableObject_Ptr(new CMarineObjectItem(IMarineChartObject_Ptr(new StationDouble(5)))),
            ISearchableObject_Ptr(new CMarineObjectItem(IMarineChartObject_Ptr(new StationDouble(2))))};
        root_ = QSharedPointer<CategoryLevel>::create(
            details, QString(),
            std::vector<CategoryLevel::Row>{{QStringLiteral("Food & Drink"), food},
                                            {QStringLiteral("Marine"), places(QStringLiteral("Marine"), marine)},
                                            {QStringLiteral("Named"), places(QStringLiteral("Named"), {}), true}});
        return root_;
    }

    CCPOIListFlowBase* Open(const char* type = "POIListFlow", const char* instance = "POIListFlow_Instance")
    {
        auto* flow = qobject_cast<CCPOIListFlowBase*>(
            GetOrCreateFlow(QString::fromLatin1(type), QString::fromLatin1(instance), true));
        Settle();
        return flow;
    }
    static QString Title(CCPOIListFlowBase* flow)
    {
        return flow->CurrentScreen() != nullptr ? Text(flow->CurrentScreen(), "txtTitle") : QStringLiteral("<none>");
    }
    static bool ShowsCategories(CCPOIListFlowBase* flow)
    {
        return qobject_cast<POICategoryListScreen*>(flow->CurrentScreen()) != nullptr &&
               flow->CurrentScreen()->isVisible();
    }
    static bool ShowsPlaces(CCPOIListFlowBase* flow)
    {
        return qobject_cast<POIListScreen*>(flow->CurrentScreen()) != nullptr && flow->CurrentScreen()->isVisible();
    }
    // The row of the current level with that name; -1 when none (the root may carry special
    // rows before its own).
    static int RowOf(CCPOIListFlowBase* flow, const char* name)
    {
        IItemList_Ptr items;
        flow->SearchContext()->CurrentLevel()->GetItems(items, false);
        for (int row = 0; items != nullptr && row < items->GetCount(); ++row) {
            ISearchableObject_Ptr item;
            items->GetItem(item, row);
            QString text;
            if (item != nullptr && item->GetName(text) == QString::fromUtf8(name))
                return row;
        }
        return -1;
    }
    static void TapCategory(CCPOIListFlowBase* flow, const char* name)
    {
        const int row = RowOf(flow, name);
        ASSERT_GE(row, 0) << name;
        TapCategory(flow, row);
    }
    // A tap on the row of the category screen shown now.
    static void TapCategory(CCPOIListFlowBase* flow, int row)
    {
        auto* list = cvnLayoutHostTesting::Find<CvnVirtualList>(flow->CurrentScreen(), "listPOICategory");
        ASSERT_NE(list, nullptr);
        Tap(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
    }
    // From the root down to the restaurants' list of places.
    static void WalkToRestaurants(CCPOIListFlowBase* flow)
    {
        TapCategory(flow, "Food & Drink");
        TapCategory(flow, "Restaurants");
        ASSERT_TRUE(ShowsPlaces(flow));
    }
    static void TapPlace(CCPOIListFlowBase* flow, int row)
    {
        auto* list = cvnLayoutHostTesting::Find<CvnVirtualList>(flow->CurrentScreen(), "listPOI");
        ASSERT_NE(list, nullptr);
        // The left of the row: its name, not its Go button.
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        Tap(list->viewport(), QPoint(rect.left() + 60, rect.center().y()));
    }
    // Opens the menu of the screen shown now by its button; "text|slot" per row, in order.
    static std::vector<std::string> MenuRows(CCPOIListFlowBase* flow, TescaContextMenu** kept = nullptr)
    {
        Click(flow->CurrentScreen(), "btnContextMenu");
        std::vector<std::string> rows;
        auto* menu = flow->findChild<TescaContextMenu*>();
        if (menu == nullptr) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if ((menu = top->findChild<TescaContextMenu*>()) != nullptr)
                    break;
        }
        if (menu == nullptr)
            return {"<no menu>"};
        for (ContextMenuItem* item : menu->findChildren<ContextMenuItem*>()) {
            rows.push_back(Text(item, "txtMenu").toStdString() + "|" + item->Slot());
            // Every row's slot text resolves on its receiver.
            EXPECT_TRUE(item->Receiver() != nullptr &&
                        item->Receiver()->metaObject()->indexOfMethod(
                            QMetaObject::normalizedSignature(item->Slot() + 1).constData()) >= 0)
                << item->Slot();
        }
        if (kept != nullptr)
            *kept = menu;
        else
            delete menu;
        return rows;
    }

    MapsDouble maps_;
    MapEntriesDouble mapEntries_;
    cvnScreensTesting::TextInputScript names_;
    cvnScreensTesting::ScriptedTextInputGuard namesGuard_{&names_};
    std::vector<std::string> opened_;
    bool leaveOnStart_ = false;
    int rootsMade_ = 0;
    // The regions byte of the details the last root was built over.
    int rootRegionsByte_ = -1;
    QSharedPointer<CategoryLevel> root_;
    PlaceLevel_Ptr lastPlaces_;
};

// ---- Browsing ----

// Down two levels by taps into a list of places, then Back to the root; Back there leaves the
// flow, and a selection of -1 does nothing.
TEST_F(POIListFlowTest, TapsWalkDownAndBackLeavesAtTheFirstLevel)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(ShowsCategories(flow));
    SaveScreen(*flow->CurrentScreen(), QStringLiteral("POIListFlow_categories"));

    TapCategory(flow, "Food & Drink");
    EXPECT_TRUE(ShowsCategories(flow));
    EXPECT_EQ(Title(flow), QStringLiteral("Food & Drink"));
    TapCategory(flow, "Restaurants");
    ASSERT_TRUE(ShowsPlaces(flow));
    EXPECT_EQ(Title(flow), QStringLiteral("Restaurants"));
    EXPECT_EQ(flow->SearchContext()->Levels().size(), 3);
    SaveScreen(*flow->CurrentScreen(), QStringLiteral("POIListFlow_places"));

    flow->OnItemSelected(-1);
    EXPECT_EQ(flow->SearchContext()->Levels().size(), 3);
    EXPECT_TRUE(opened_.empty());

    QSignalSpy left(flow, &UIFlowMngr::BackEvent);
    Click(flow->CurrentScreen(), "btnBack");
    EXPECT_EQ(Title(flow), QStringLiteral("Food & Drink"));
    Click(flow->CurrentScreen(), "btnBack");
    EXPECT_TRUE(ShowsCategories(flow));
    EXPECT_EQ(flow->SearchContext()->Levels().size(), 1);
    EXPECT_EQ(left.count(), 0);
    QPointer<TescaBaseScreen> rootScreen = flow->CurrentScreen();
    Click(flow->CurrentScreen(), "btnBack");
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(flow->CurrentScreen(), nullptr);
    EXPECT_TRUE(rootScreen == nullptr || !rootScreen->isVisible());
}

// A level that asks for a name while it opens: accepted, the name filters and the level shows;
// cancelled, the opened level is popped and the category list before it shows again.
TEST_F(POIListFlowTest, CancelledNameEntryWhileOpeningPopsTheOpenedLevel)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);

    names_.accept = false;
    TapCategory(flow, "Named");
    EXPECT_EQ(names_.runs, 1);
    EXPECT_EQ(flow->SearchContext()->Levels().size(), 1);
    EXPECT_TRUE(ShowsCategories(flow));
    EXPECT_EQ(GetPrimary(flow->SearchContext()->CurrentLevel()), root_);

    names_.accept = true;
    names_.text = QStringLiteral("Pier");
    TapCategory(flow, "Named");
    EXPECT_EQ(names_.runs, 2);
    EXPECT_EQ(flow->SearchContext()->Levels().size(), 2);
    EXPECT_TRUE(ShowsPlaces(flow));
    // The last accepted name pre-fills the next entry.
    names_.accept = false;
    flow->OnSearchByName();
    EXPECT_EQ(names_.initial, QStringLiteral("Pier"));
    // A cancelled search by name changes nothing.
    EXPECT_EQ(flow->SearchContext()->Levels().size(), 2);
    EXPECT_TRUE(ShowsPlaces(flow));
}

// A search by name from a list of places filters that list and shows it again.
TEST_F(POIListFlowTest, SearchByNameFiltersTheListOfPlaces)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_NO_FATAL_FAILURE(WalkToRestaurants(flow));
    names_.text = QStringLiteral("Alp");
    flow->OnSearchByName();
    ASSERT_TRUE(ShowsPlaces(flow));
    QString filter;
    flow->SearchContext()->CurrentLevel()->GetFilterText(filter);
    EXPECT_EQ(filter, QStringLiteral("Alp"));
}

// "#Nav:Tides" replaces the search context; an empty text keeps it and shows its current level.
TEST_F(POIListFlowTest, SavedTextReplacesTheContextAndAnEmptyTextKeepsIt)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    TapCategory(flow, "Food & Drink");
    CSearchContext* before = flow->SearchContext();
    const CListQuery_Ptr level = before->CurrentLevel();

    EXPECT_TRUE(flow->ShowPOIList(QString()));
    EXPECT_EQ(flow->SearchContext(), before);
    EXPECT_EQ(flow->SearchContext()->CurrentLevel(), level);
    EXPECT_EQ(Title(flow), QStringLiteral("Food & Drink"));
    EXPECT_TRUE(flow->ShowPOIList());
    EXPECT_EQ(flow->SearchContext()->CurrentLevel(), level);

    // As the tools menu calls it.
    bool shown = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(flow, "ShowPOIList", Q_RETURN_ARG(bool, shown),
                                          Q_ARG(QString, QString::fromUtf16(kTidesText))));
    EXPECT_TRUE(shown);
    ASSERT_NE(flow->SearchContext(), nullptr);
    // A context of the tides search (without marine charts it has no level to show).
    EXPECT_FALSE(flow->SearchContext()->Levels().contains(level));
    EXPECT_EQ(flow->SearchContext()->Details()->firstValue, kSearchTides);
    EXPECT_EQ(rootsMade_, 1);
    EXPECT_EQ(flow->CurrentScreen(), nullptr);
}

// ---- Menus ----

// Each menu by kind, the two switches and a running query; the filter flow's "Save" first.
TEST_F(POIListFlowTest, MenuTable)
{
    const std::vector<std::string> placeBase{"View on Map|1OnViewOnMapPressed()",
                                             "Sort by Name|1OnSortByName()",
                                             "Sort by Distance|1OnSortByDistance()",
                                             "Search by Name...|1OnSearchByName()",
                                             "Select Location|1OnChangeLocation()"};
    const std::vector<std::string> categoryBase{"Select Map|1OnSelectMap()", "Search by Name...|1OnSearchByName()"};
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::string regions = "Regions|1OnRegionsClicked()";
    const std::string abort = "Abort searching|1AbortQuery()";
    const std::string save = "Save|1OnSaveFilter()";
    struct Case {
        const char* flowType;
        bool placeList;
        const char* regionsKey;
        const char* methodKey;
        bool queryRunning;
        int locationMode;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases{
        {"POIListFlow", false, nullptr, nullptr, false, 1, categoryBase},
        {"POIListFlow", false, "1", nullptr, false, 1, join(categoryBase, {regions})},
        {"POIListFlow", false, "0", "1", false, 1, categoryBase},
        {"POIListFlow", true, nullptr, nullptr, false, 1, placeBase},
        {"POIListFlow", true, nullptr, nullptr, true, 1, join({abort}, placeBase)},
        {"POIListFlow", true, "10", "1", false, 1,
         join(placeBase, {"Alphabetical search|1ToggleSearchMethod()", regions})},
        {"POIListFlow", true, nullptr, "1", true, 0,
         join(join({abort}, placeBase), {"Distance search|1ToggleSearchMethod()"})},
        {"POIListFlow", true, "yes", "01", false, 1, placeBase},
        {"POISetupFilterFlow", false, "1", nullptr, false, 1, join({save}, join(categoryBase, {regions}))},
        {"POISetupFilterFlow", true, nullptr, nullptr, false, 1, join({save}, placeBase)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flowType << " place list " << c.placeList << " regions "
                                        << (c.regionsKey ? c.regionsKey : "-") << " method "
                                        << (c.methodKey ? c.methodKey : "-") << " running " << c.queryRunning);
        UseSwitches(c.regionsKey, c.methodKey);
        CCPOIListFlowBase* flow = Open(c.flowType, "MenuCase");
        ASSERT_NE(flow, nullptr);
        if (c.placeList) {
            ASSERT_NO_FATAL_FAILURE(WalkToRestaurants(flow));
            lastPlaces_->method = c.locationMode;
        }
        if (c.queryRunning)
            flow->QuerySearchThreadStarted();
        EXPECT_EQ(MenuRows(flow), c.rows);
        delete flow;
        Settle();
    }
}

// Any other kind adds nothing; the switches are read once per process.
TEST_F(POIListFlowTest, OtherMenuKindsAddNothingAndSwitchesAreReadOnce)
{
    UseSwitches("1", "1");
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    auto* menu = new TescaContextMenu(flow);
    flow->FillContextMenu(menu, 2);
    EXPECT_TRUE(menu->findChildren<ContextMenuItem*>().isEmpty());
    delete menu;
    EXPECT_TRUE(CCPOIListFlowBase::RegionsSwitch());
    // A changed ini file is not read again.
    WriteHost("App/Tesca.ini", "[SPECIAL_ABILITY]\nShowRegionsInPlaceSearch=0\n");
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\App\\Tesca.ini"), 0);
    EXPECT_TRUE(CCPOIListFlowBase::RegionsSwitch());
    EXPECT_TRUE(CCPOIListFlowBase::SearchMethodSwitch());
}

// The menu rows act: sort, the search method twice back to where it was, abort with its notice.
TEST_F(POIListFlowTest, SortSearchMethodAndAbortActOnTheCurrentList)
{
    UseSwitches(nullptr, "1");
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_NO_FATAL_FAILURE(WalkToRestaurants(flow));
    PlaceLevel_Ptr places = lastPlaces_;

    flow->OnSortByName();
    EXPECT_EQ(places->sortMode, 1);
    flow->OnSortByDistance();
    EXPECT_EQ(places->sortMode, 0);

    const int runs = places->searches;
    flow->ToggleSearchMethod();
    EXPECT_EQ(places->method, 0);
    flow->ToggleSearchMethod();
    EXPECT_EQ(places->method, 1);
    EXPECT_EQ(places->searches, runs + 2);

    flow->QuerySearchThreadStarted();
    EXPECT_TRUE(flow->IsQueryRunning());
    flow->QuerySearchThreadStopped();
    EXPECT_FALSE(flow->IsQueryRunning());

    flow->AbortQuery();
    EXPECT_EQ(places->aborts, 1);
    auto* notice = flow->findChild<TescaInfoPopup*>();
    ASSERT_NE(notice, nullptr);
    delete notice;
}

// ---- Regions ----

// The regions feature of every search context the flow builds follows the ini switch: at the
// start, for a saved text and after a map reload, set before the root is built.
TEST_F(POIListFlowTest, RegionsSwitchTurnsTheContextsRegionsOn)
{
    struct Case {
        const char* value;
        int expected;
    };
    for (const Case& c : {Case{"1", 1}, Case{"0", 0}, Case{nullptr, 0}}) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "missing");
        ASSERT_NO_FATAL_FAILURE(UseSwitches(c.value, c.value == nullptr ? nullptr : "0"));
        const int roots = rootsMade_;
        CCPOIListFlowBase* flow = Open("POIListFlow", c.value != nullptr ? c.value : "missing");
        ASSERT_NE(flow, nullptr);
        ASSERT_NE(flow->SearchContext(), nullptr);
        EXPECT_EQ(rootsMade_, roots + 1);
        EXPECT_EQ(rootRegionsByte_, c.expected);
        EXPECT_EQ(flow->SearchContext()->Details()->secondByte, c.expected);

        TapCategory(flow, "Food & Drink");
        rootRegionsByte_ = -1;
        EXPECT_TRUE(flow->ShowPOIList(QStringLiteral("Food`space&`spaceDrink; type=I")));
        EXPECT_EQ(rootRegionsByte_, c.expected);
        EXPECT_EQ(flow->SearchContext()->Details()->secondByte, c.expected);

        rootRegionsByte_ = -1;
        emit maps_.MapsReloading();
        emit maps_.MapsReloaded();
        Settle();
        ASSERT_NE(flow->SearchContext(), nullptr);
        EXPECT_EQ(rootRegionsByte_, c.expected);
        EXPECT_EQ(flow->SearchContext()->Details()->secondByte, c.expected);
        EXPECT_EQ(Title(flow), QStringLiteral("Food & Drink"));
        delete flow;
        Settle();
    }
}

// The regions screen replaces the list; its Back shows the list again, or without one leaves.
TEST_F(POIListFlowTest, RegionsScreenReturnsToTheListOrGoesBack)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    TapCategory(flow, "Food & Drink");
    flow->OnRegionsClicked();
    ASSERT_NE(flow->RegionsScreen(), nullptr);
    EXPECT_TRUE(flow->RegionsScreen()->isVisible());
    EXPECT_FALSE(flow->CurrentScreen()->isVisible());
    SaveScreen(*flow->RegionsScreen(), QStringLiteral("POIListFlow_regions"));

    Click(flow->RegionsScreen(), "btnBack");
    EXPECT_EQ(flow->RegionsScreen(), nullptr);
    EXPECT_TRUE(ShowsCategories(flow));
    EXPECT_EQ(Title(flow), QStringLiteral("Food & Drink"));
}

// A reload frees the databases the regions screen lists: it is closed and forgotten with the
// list, and the rebuilt list shows.
TEST_F(POIListFlowTest, MapReloadClosesAndForgetsTheRegionsScreen)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    TapCategory(flow, "Food & Drink");
    flow->OnRegionsClicked();
    QPointer<POIRegionInfoScreen> regions = flow->RegionsScreen();
    ASSERT_NE(regions, nullptr);

    emit maps_.MapsReloading();
    EXPECT_EQ(regions, nullptr);
    EXPECT_EQ(flow->RegionsScreen(), nullptr);
    EXPECT_EQ(flow->SearchContext(), nullptr);
    emit maps_.MapsReloaded();
    Settle();
    EXPECT_EQ(flow->RegionsScreen(), nullptr);
    EXPECT_TRUE(ShowsCategories(flow));
    EXPECT_EQ(Title(flow), QStringLiteral("Food & Drink"));
    // The regions' Back has nothing left to close: the list stays.
    flow->OnRegionsBackClicked();
    EXPECT_TRUE(ShowsCategories(flow));
    EXPECT_EQ(flow->SearchContext()->Levels().size(), 2);
}

// ---- Reload ----

// The same list comes back: levels, filter, location mode, sort and a centre picked on the map.
TEST_F(POIListFlowTest, ReloadRestoresListLocationFilterAndSort)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_NO_FATAL_FAILURE(WalkToRestaurants(flow));
    names_.text = QStringLiteral("Alp");
    flow->OnSearchByName();
    lastPlaces_->method = 0;
    flow->OnSortByName();
    flow->OnChangeLocation();
    QuickInfoDouble picked;
    flow->OnPointOnMapData(&picked);
    PlaceLevel* before = lastPlaces_.data();

    emit maps_.MapsReloading();
    EXPECT_EQ(flow->CurrentScreen(), nullptr);
    emit maps_.MapsReloaded();
    Settle();

    ASSERT_NE(flow->SearchContext(), nullptr);
    ASSERT_TRUE(ShowsPlaces(flow));
    EXPECT_EQ(rootsMade_, 2);
    EXPECT_NE(lastPlaces_.data(), before);
    EXPECT_EQ(flow->SearchContext()->CurrentLevel(), lastPlaces_);
    EXPECT_EQ(flow->SearchContext()->Levels().size(), 3);
    EXPECT_EQ(Title(flow), QStringLiteral("Restaurants"));
    QString filter;
    lastPlaces_->GetFilterText(filter);
    EXPECT_EQ(filter, QStringLiteral("Alp"));
    EXPECT_EQ(lastPlaces_->method, 0);
    EXPECT_EQ(lastPlaces_->sortMode, 1);
    ASSERT_TRUE(IsSearchLocationFixed());
    GeoPosition3D centre;
    GetSearchLocation(centre);
    EXPECT_DOUBLE_EQ(centre.latitude, 46.25);
    EXPECT_DOUBLE_EQ(centre.longitude, 7.75);
}

// A reload while the flow is hidden (another flow in front) rebuilds it all the same.
TEST_F(POIListFlowTest, ReloadOfAHiddenFlowRebuildsTheLevel)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    TapCategory(flow, "Food & Drink");
    flow->hide();
    emit maps_.MapsReloading();
    emit maps_.MapsReloaded();
    ASSERT_NE(flow->CurrentScreen(), nullptr);
    EXPECT_EQ(flow->SearchContext()->Levels().size(), 2);
    flow->show();
    Settle();
    EXPECT_TRUE(ShowsCategories(flow));
    EXPECT_EQ(Title(flow), QStringLiteral("Food & Drink"));
}

// ---- Trips to the map ----

// The centre from the map: the pick is asked with both slots, the pair lands latitude first,
// the list runs again; a cancel only disconnects and shows the flow.
TEST_F(POIListFlowTest, SearchCentreFromTheMap)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_NO_FATAL_FAILURE(WalkToRestaurants(flow));
    const int runs = lastPlaces_->searches;
    for (const char* slot : {"OnPointOnMapData(IMapQuickInfo*)", "OnMapCanceled()"})
        EXPECT_GE(flow->metaObject()->indexOfSlot(slot), 0) << slot;
    flow->OnChangeLocation();
    EXPECT_EQ(mapEntries_.calls,
              std::vector<std::string>{"point 1OnPointOnMapData(IMapQuickInfo*) 1OnMapCanceled()"});
    mapEntries_.calls.clear();
    flow->hide();
    QuickInfoDouble picked;
    flow->OnPointOnMapData(&picked);
    EXPECT_TRUE(flow->isVisible());
    EXPECT_EQ(lastPlaces_->searches, runs + 1);
    GeoPosition3D centre;
    GetSearchLocation(centre);
    EXPECT_DOUBLE_EQ(centre.latitude, 46.25);
    EXPECT_DOUBLE_EQ(centre.longitude, 7.75);
    EXPECT_EQ(mapEntries_.calls, std::vector<std::string>{"disconnect"});

    mapEntries_.calls.clear();
    flow->hide();
    flow->OnMapCanceled();
    EXPECT_TRUE(flow->isVisible());
    EXPECT_EQ(mapEntries_.calls, std::vector<std::string>{"disconnect"});

    // The invokable form takes the longitude first and runs the list again.
    bool done = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(flow, "SetSearchLocation", Q_RETURN_ARG(bool, done), Q_ARG(double, 9.5),
                                          Q_ARG(double, 45.5)));
    EXPECT_TRUE(done);
    EXPECT_EQ(lastPlaces_->searches, runs + 2);
    GetSearchLocation(centre);
    EXPECT_DOUBLE_EQ(centre.latitude, 45.5);
    EXPECT_DOUBLE_EQ(centre.longitude, 9.5);
}

// Preview and go need a map object and a route to it: a place without a route, a row that is no
// map object and a null object do nothing.
TEST_F(POIListFlowTest, PreviewAndGoNeedAnObjectAndItsRoute)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    auto routable = QSharedPointer<PlaceDouble>::create(QStringLiteral("Alpine Grill"), true);
    auto unroutable = QSharedPointer<PlaceDouble>::create(QStringLiteral("Lake View"), false);
    const ISearchableObject_Ptr plain = NamedRow(QStringLiteral("Plain"), Qt::gray);

    flow->OnPreviewObject(unroutable);
    flow->OnPreviewObject(plain);
    flow->OnPreviewObject({});
    flow->OnGotoObject(unroutable);
    flow->OnGotoObject(plain);
    flow->OnGotoObject({});
    EXPECT_TRUE(mapEntries_.calls.empty());
    EXPECT_EQ(unroutable->routesAsked, 2);

    flow->OnPreviewObject(routable);
    EXPECT_EQ(mapEntries_.calls, std::vector<std::string>{"preview route 1OnMapCanceled()"});
    // No route manager: the route does not start and the user stays in the list.
    mapEntries_.calls.clear();
    flow->OnGotoObject(routable);
    EXPECT_TRUE(mapEntries_.calls.empty());
}

// View on map of rows without a box does nothing, with one it shows them; the map selection opens started and the flow
// hides until its back event closes it.
TEST_F(POIListFlowTest, ViewOnMapWithoutBoxAndMapSelection)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    flow->OnMultiPointViewOnMapPressed(0, 3);
    EXPECT_TRUE(mapEntries_.calls.empty());
    ASSERT_NO_FATAL_FAILURE(WalkToRestaurants(flow));
    flow->OnMultiPointViewOnMapPressed(0, 2);
    EXPECT_TRUE(mapEntries_.calls.empty());
    lastPlaces_->hasBox = true;
    flow->OnMultiPointViewOnMapPressed(0, 2);
    EXPECT_EQ(mapEntries_.calls, std::vector<std::string>{"view 1OnMapCanceled()"});

    flow->OnSelectMap();
    EXPECT_EQ(opened_, std::vector<std::string>{"MapSelectionFlow start"});
    EXPECT_FALSE(flow->isVisible());
    UIFlowMngr* selection = FindFlow(QStringLiteral("MapSelectionFlow"), QStringLiteral("MapSelectionFlowID"));
    ASSERT_NE(selection, nullptr);
    QPointer<UIFlowMngr> guard(selection);
    selection->SendBackEvent();
    Settle();
    EXPECT_TRUE(guard == nullptr || !guard->isVisible());
}

// ---- Opening and selecting places ----

// A place opens the detail flow with its object; tide and current stations open their own flow
// under its instance; any other marine object the detail flow.
TEST_F(POIListFlowTest, APlaceOpensDetailsAndAStationItsTideFlow)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    ASSERT_NO_FATAL_FAILURE(WalkToRestaurants(flow));
    TapPlace(flow, 0);
    EXPECT_EQ(opened_, (std::vector<std::string>{"POIDetailsFlow object", "POIDetailsFlow start"}));
    EXPECT_FALSE(flow->isVisible());
    auto* details = qobject_cast<RecordingFlow*>(FindFlow(QStringLiteral("POIDetailsFlow"), QStringLiteral("POIDetailsFlow")));
    ASSERT_NE(details, nullptr);
    QString name;
    ASSERT_FALSE(details->object.isNull());
    EXPECT_EQ(details->object->GetName(name), QStringLiteral("Alpine Grill"));
    // Its back event closes it and shows the list again.
    QPointer<RecordingFlow> detailsGuard(details);
    details->SendBackEvent();
    Settle();
    EXPECT_TRUE(flow->isVisible());
    EXPECT_TRUE(detailsGuard == nullptr || !detailsGuard->isVisible());

    Click(flow->CurrentScreen(), "btnBack");
    Click(flow->CurrentScreen(), "btnBack");
    TapCategory(flow, "Marine");
    ASSERT_TRUE(ShowsPlaces(flow));
    struct Case {
        int row;
        std::vector<std::string> opened;
    };
    for (const Case& c : {Case{0, {"TideCurrentFlow object", "TideCurrentFlow start"}},
                          Case{1, {"TideCurrentFlow object", "TideCurrentFlow start"}},
                          Case{2, {"POIDetailsFlow object", "POIDetailsFlow start"}}}) {
        SCOPED_TRACE(c.row);
        opened_.clear();
        flow->show();
        flow->OnItemSelected(c.row);
        EXPECT_EQ(opened_, c.opened);
        EXPECT_FALSE(flow->isVisible());
    }
    EXPECT_NE(FindFlow(QStringLiteral("TideCurrentFlow"), QStringLiteral("TidesFlowInstance_POIList")), nullptr);
}

// A station flow that leaves while it starts (nothing to show) leaves the list in view.
TEST_F(POIListFlowTest, AStationFlowThatLeavesAtOnceKeepsTheListShown)
{
    leaveOnStart_ = true;
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    TapCategory(flow, "Marine");
    flow->OnItemSelected(0);
    EXPECT_EQ(opened_, (std::vector<std::string>{"TideCurrentFlow object", "TideCurrentFlow start"}));
    EXPECT_TRUE(flow->isVisible());
}

// Among the places a name search found, a station group opens its list of stations (and Back
// comes to the places again); a place there still opens its details.
TEST_F(POIListFlowTest, AGroupAmongThePlacesOpensItsList)
{
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    const SearchContext_Ptr details = flow->SearchContext()->Details();
    auto stations = PlaceLevel_Ptr::create(
        details, QStringLiteral("Tide Stations"),
        std::vector<ISearchableObject_Ptr>{
            ISearchableObject_Ptr(new CMarineObjectItem(IMarineChartObject_Ptr(new StationDouble(6))))});
    auto found = QSharedPointer<GroupAmongPlaces>::create(
        details,
        std::vector<ISearchableObject_Ptr>{ISearchableObject_Ptr(new PlaceDouble(QStringLiteral("North Pumps"), true)),
                                           NamedRow(QStringLiteral("Tide Stations"), Qt::blue)},
        1, stations);
    flow->SearchContext()->Push(found);
    ASSERT_TRUE(flow->ShowPOIList());
    ASSERT_TRUE(ShowsPlaces(flow));

    TapPlace(flow, 1);
    EXPECT_TRUE(opened_.empty());
    ASSERT_TRUE(ShowsPlaces(flow));
    EXPECT_EQ(Title(flow), QStringLiteral("Tide Stations"));
    EXPECT_EQ(flow->SearchContext()->CurrentLevel(), stations);
    Settle();
    SaveScreen(*flow->CurrentScreen(), QStringLiteral("POIListFlow_group_among_places"));

    Click(flow->CurrentScreen(), "btnBack");
    ASSERT_TRUE(ShowsPlaces(flow));
    EXPECT_EQ(flow->SearchContext()->CurrentLevel(), found);
    TapPlace(flow, 0);
    EXPECT_EQ(opened_, (std::vector<std::string>{"POIDetailsFlow object", "POIDetailsFlow start"}));
}

// The selection flow: one sigSelected with the address, then it leaves; no go or preview.
TEST_F(POIListFlowTest, SelectionFlowEmitsSelectedOnceWithoutGoOrPreview)
{
    auto* flow = qobject_cast<POIListFlowMngr_Select*>(Open("POIListFlow_Select", "POIListFlow_SelectFlow"));
    ASSERT_NE(flow, nullptr);
    // As the openers wire it: sigSelected also reaches AcceptSelection.
    QObject::connect(flow, &POIListFlowMngr_Select::sigSelected, flow, &POIListFlowMngr_Select::AcceptSelection);
    QSignalSpy selected(flow, &POIListFlowMngr_Select::sigSelected);
    QSignalSpy left(flow, &UIFlowMngr::BackEvent);
    ASSERT_NO_FATAL_FAILURE(WalkToRestaurants(flow));
    auto* list = qobject_cast<POIListScreen*>(flow->CurrentScreen());
    ASSERT_NE(list, nullptr);

    // Its rows keep no direction, arrow or button.
    POIListItemData row;
    ASSERT_NE(list->FormatterInUse(), nullptr);
    list->FormatterInUse()->Format(lastPlaces_->rows[0], row);
    EXPECT_TRUE(row.hideDirection);
    EXPECT_EQ(row.name, QStringLiteral("Alpine Grill"));

    emit list->sigGotoObject(lastPlaces_->rows[0]);
    emit list->sigPreviewObject(lastPlaces_->rows[0]);
    EXPECT_TRUE(mapEntries_.calls.empty());
    SaveScreen(*list, QStringLiteral("POIListFlow_Select_places"));

    TapPlace(flow, 0);
    ASSERT_EQ(selected.count(), 1);
    const auto data = selected.at(0).at(0).value<IPOIAddressData_Ptr>();
    ASSERT_FALSE(data.isNull());
    EXPECT_EQ(data->GetName(), QStringLiteral("Alpine Grill"));
    EXPECT_EQ(left.count(), 1);
    EXPECT_TRUE(opened_.empty());
}

// ---- Saving a search ----

// The entry comes pre-filled with the level's title; an empty name takes the title; the text
// is the context's saved search. A cancelled entry emits nothing and stays.
TEST_F(POIListFlowTest, SaveFilterWithAnEmptyNameTakesTheTitle)
{
    auto* flow = qobject_cast<POISetupFilterFlow*>(Open("POISetupFilterFlow", "POISetupFilterFlow"));
    ASSERT_NE(flow, nullptr);
    ASSERT_NO_FATAL_FAILURE(WalkToRestaurants(flow));
    QSignalSpy saved(flow, &POISetupFilterFlow::FilterSelected);
    QSignalSpy left(flow, &UIFlowMngr::BackEvent);

    names_.accept = false;
    flow->OnSaveFilter();
    EXPECT_EQ(names_.initial, QStringLiteral("Restaurants"));
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(left.count(), 0);

    struct Case {
        QString entered;
        QString name;
    };
    for (const Case& c : {Case{QString(), QStringLiteral("Restaurants")},
                          Case{QStringLiteral("Dinner"), QStringLiteral("Dinner")}}) {
        saved.clear();
        names_.accept = true;
        names_.text = c.entered;
        flow->OnSaveFilter();
        ASSERT_EQ(saved.count(), 1);
        EXPECT_EQ(saved.at(0).at(1).toString(), c.name);
        EXPECT_EQ(saved.at(0).at(0).toString(), SavedTextOf(*flow->SearchContext()));
        EXPECT_TRUE(saved.at(0).at(0).toString().contains(QStringLiteral("Restaurants")));
    }
    EXPECT_EQ(left.count(), 2);
}

// ---- Rows ----

// The full formatter: name, position texts and the compass point of a map object, the record
// as it came for one without position; plain rows hide the trailing part. The fast one: name
// and icon only. The selection flow's hide the trailing part always.
TEST_F(POIListFlowTest, FormattersFillTheRows)
{
    const ISearchableObject_Ptr place(new PlaceDouble(QStringLiteral("Alpine Grill"), true));
    const ISearchableObject_Ptr unplaced(new PlaceDouble(QStringLiteral("Nowhere"), true, false));
    const ISearchableObject_Ptr plain = NamedRow(QStringLiteral("Plain"), Qt::gray);
    struct Case {
        bool full;
        bool selection;
        ISearchableObject_Ptr object;
        // Expected: name, distance, direction text, arrow index, hide-trailing.
        QString name;
        QString distance;
        QString direction;
        int arrow;
        bool hide;
    };
    const QString stale = QStringLiteral("stale");
    const std::vector<Case> cases{
        {true, false, place, QStringLiteral("Alpine Grill"), QStringLiteral("1.2 km"), QStringLiteral("E"), 4, false},
        {false, false, place, QStringLiteral("Alpine Grill"), QString(), QString(), 1, false},
        {true, false, unplaced, stale, stale, stale, 7, false},
        {false, false, unplaced, QStringLiteral("Nowhere"), QString(), QString(), 1, false},
        {true, false, plain, QStringLiteral("Plain"), QString(), QString(), 0, true},
        {false, false, plain, QStringLiteral("Plain"), QString(), QString(), 0, true},
        {true, true, place, QStringLiteral("Alpine Grill"), QStringLiteral("1.2 km"), QStringLiteral("E"), 4, true},
        {false, true, place, QStringLiteral("Alpine Grill"), QString(), QString(), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "full " << c.full << " selection " << c.selection << " "
                                        << c.name.toStdString());
        POIListItemData row;
        row.name = row.distance = row.directionText = stale;
        row.directionState = 7;
        MakePOIListFormatter(c.full, c.selection)->Format(c.object, row);
        EXPECT_EQ(row.name, c.name);
        EXPECT_EQ(row.distance, c.distance);
        EXPECT_EQ(row.directionText, c.direction);
        EXPECT_EQ(row.directionState, c.arrow);
        EXPECT_EQ(row.hideDirection, c.hide);
        if (c.name != stale) {
            EXPECT_EQ(row.icon.size(), QSize(38, 38));
        }
    }
    // While the user moves, the row shows the arrow instead of the compass point.
    auto moving = QSharedPointer<PlaceDouble>::create(QStringLiteral("Alpine Grill"), true);
    moving->moving = true;
    POIListItemData row;
    MakePOIListFormatter(true, false)->Format(moving, row);
    EXPECT_TRUE(row.useIndicator);
    row = POIListItemData();
    MakePOIListFormatter(true, false)->Format(place, row);
    EXPECT_FALSE(row.useIndicator);
}

// ---- Over the fake engine ----

// A list of places searched in the fake engine, reached by taps from a category row.
TEST_F(POIListFlowTest, PlaceListOverTheFakeEngine)
{
    fakeengine::FakePlaceEngine engine;
    engine.AddPlaces(QStringLiteral("Cafe "), 6, 0.4f);
    SetPoiRootMaker([this, &engine](const SearchContext_Ptr& details) -> CListQuery_Ptr {
        ++rootsMade_;
        root_ = QSharedPointer<CategoryLevel>::create(
            details, QString(),
            std::vector<CategoryLevel::Row>{
                {QStringLiteral("Cafes"), [&engine](const SearchContext_Ptr& d) -> CListQuery_Ptr {
                     auto list = QSharedPointer<fakeengine::FakeEngineQuery>::create(CreateQueryParams(d), engine);
                     list->SetTitle(QStringLiteral("Cafes"));
                     return list;
                 }}});
        return root_;
    });
    CCPOIListFlowBase* flow = Open();
    ASSERT_NE(flow, nullptr);
    TapCategory(flow, "Cafes");
    ASSERT_TRUE(ShowsPlaces(flow));
    QTRY_COMPARE(Text(flow->CurrentScreen(), "txtNumOfPOI"), QStringLiteral("6"));
    EXPECT_GE(engine.SearchCalls(), 1);
    EXPECT_EQ(Title(flow), QStringLiteral("Cafes"));
    SaveScreen(*flow->CurrentScreen(), QStringLiteral("POIListFlow_engine_places"));
    // Its rows are no map objects and the list has no item objects: nothing opens, the list stays.
    TapPlace(flow, 0);
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(flow->isVisible());
}

// lupdate finds the list flows' and the detail flow's texts each in its class's context: the
// menus, the compass points of the rows and the questions.
TEST(PoiFlowTexts, LupdateListsTheFlowContexts)
{
    TemplateTexts contexts;
    ASSERT_NO_FATAL_FAILURE(ReadTemplateTexts(POI_FLOWS_TEMPLATE, contexts));
    EXPECT_EQ(contexts["CCPOIListFlowBase"],
              (std::set<std::string> {"N", "NE", "E", "SE", "S", "SW", "W", "NW", "Query aborted", "Abort searching",
                                      "View on Map", "Sort by Name", "Sort by Distance", "Search by Name...",
                                      "Select Location", "Alphabetical search", "Distance search", "Regions",
                                      "Select Map"}));
    EXPECT_EQ(contexts["POISetupFilterFlow"], (std::set<std::string> {"Save", "Enter Name"}));
    EXPECT_EQ(contexts["POIDetailFlowMngr"], (std::set<std::string> {"GO", "Preview on Map", "Save as Waypoint",
                                                                      "Save this POI as a Waypoint?", "Save"}));
    EXPECT_EQ(contexts.size(), 3u);
}

}  // namespace
}  // namespace poiscreentest

#include "POIListFlowTest.moc"
