// What the place search lends the settings and data providers: the POI visibility list's
// category browser over two fake databases, and the nearby provider's search of the places
// around a position on the place-search worker.
#include "PlaceSearchServices.h"

#include "CQueryThread.h"
#include "CategoryNameTable.h"
#include "CategoryNames.h"
#include "EventLoopWait.h"
#include "FakePlaceEngine.h"
#include "ItemLists.h"
#include "PlaceListFakes.h"
#include "PlaceSearchFakes.h"
#include "PoiDatabaseLevels.h"
#include "ProductConfig.h"
#include "SearchLocation.h"
#include "cvnNameListPlaces.h"

#include <QMap>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

using namespace ns_PlaceSearch;

namespace {

struct FakeCategory {
    QString name;
    int16_t code;
    int32_t type;
    QList<FakeCategory> subcategories;
};

cvnBCPlace* MakeCategory(const FakeCategory& category, int16_t parentCode)
{
    auto* place = new cvnPlaceKind10();
    place->SetText(reinterpret_cast<const char16_t*>(category.name.utf16()));
    // A subcategory carries its category's code and its own as the second half.
    place->SetCategoryIndex(parentCode < 0 ? category.code : parentCode);
    place->SetSubIndex(parentCode < 0 ? int16_t(-1) : category.code);
    place->SetValueType(category.type);
    return place;
}

// Categories (with their subcategories) and groups by database path.
class CatalogueEngine : public IPoiLevelEngine {
public:
    CatalogueEngine() { SetPoiLevelEngine(this); }
    ~CatalogueEngine() override { SetPoiLevelEngine(nullptr); }
    int32_t Run(const SPlaceSource& source, const SPoiLevelRequest& request, PlaceOutput& output) override
    {
        const QString path = QString::fromUtf8(source.database->GetPath());
        if (request.kind == kGroupsRequestKind) {
            ++groupRequests;
            for (const QString& name : groups.value(path)) {
                auto* group = new cvnPlaceKind15();
                group->SetName(reinterpret_cast<const char16_t*>(name.utf16()));
                output.Add(group);
            }
            return 0;
        }
        for (const FakeCategory& category : categories.value(path)) {
            if (request.parent == nullptr) {
                output.Add(MakeCategory(category, -1));
            } else if (GetPlaceName(*request.parent) == category.name) {
                for (const FakeCategory& sub : category.subcategories)
                    output.Add(MakeCategory(sub, category.code));
            }
        }
        return 0;
    }
    QMap<QString, QList<FakeCategory>> categories;
    QMap<QString, QStringList> groups;
    int groupRequests = 0;
};

// Tables are only compared: one address per database.
char g_eastTable = 0;
char g_westTable = 0;
const PoiTableRef kEast = reinterpret_cast<PoiTableRef>(&g_eastTable);
const PoiTableRef kWest = reinterpret_cast<PoiTableRef>(&g_westTable);

QStringList Names(IPoiCategoryBrowser& browser)
{
    QStringList names;
    for (int i = 0; i < browser.GetCount(); ++i)
        names << (browser.IsCategory(i) ? QString() : QStringLiteral("-")) + browser.GetName(i);
    return names;
}

// Each code as "table:primary:secondary"; "null" for a null list.
QStringList Codes(IPoiCategoryBrowser& browser, int entry)
{
    const PoiCodeList codes = browser.GetCodes(entry);
    if (!codes)
        return {QStringLiteral("null")};
    QStringList out;
    for (const PoiCategoryCode& code : *codes) {
        const QString table = code.table == kEast ? "east" : code.table == kWest ? "west" : "other";
        out << QStringLiteral("%1:%2:%3").arg(table).arg(code.primary).arg(code.secondary);
    }
    return out;
}

// East holds Food (Pizza, Grill), Fuel and a group; West Fuel, Banks and Food (Pizza).
class PoiCategoryBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        CNameTable::Instance().Clear();
        SetPoiRootMaker({});
        previousMaker = GetCategoryGroupMaker();
        InstallPoiCategoryGroupMaker();
        engine.categories["/maps/east.img"] = {
            {"Food", 3, 30, {{"Pizza", 0, 31, {}}, {"Grill", 1, 32, {}}}}, {"Fuel", 1, 10, {}}};
        engine.categories["/maps/west.img"] = {
            {"Fuel", 1, 10, {}}, {"Banks", 2, 20, {}}, {"Food", 3, 30, {{"Pizza", 0, 31, {}}}}};
        engine.groups["/maps/east.img"] = {"Harbour walk"};
        installed.AddDatabase("/maps/east.img", 1, {{"East"}});
        installed.AddDatabase("/maps/west.img", 1, {{"West"}});
        SetPlaceDatabases(&installed);
        SetPoiTableFinder([](const SPlaceSource& source) {
            const QString name = PlaceSourceFileName(source);
            return name == "east.img" ? kEast : name == "west.img" ? kWest : nullptr;
        });
    }
    void TearDown() override
    {
        SetPoiTableFinder({});
        SetPlaceDatabases(nullptr);
        SetCategoryGroupMaker(previousMaker);
        SetPoiCategoryBrowserFactory(nullptr);
        SearchNearby::SetPlaceSearchMaker({});
        ClearFixedSearchLocation();
    }

    CatalogueEngine engine;
    fakeengine::FakePlaceDatabases installed;
    ICategoryGroupMaker* previousMaker = nullptr;
};

TEST_F(PoiCategoryBrowserTest, TheRootListsBothDatabasesCategoriesWithTheirCodes)
{
    InstallPlaceSearchServices();
    const std::unique_ptr<IPoiCategoryBrowser> browser = CreatePoiCategoryBrowser();
    ASSERT_TRUE(browser);
    // The special row is no category; groups are not searched; one row per name, in the order
    // the databases gave them.
    EXPECT_EQ(Names(*browser), (QStringList{"-Search by Name", "Food", "Fuel", "Banks"}));
    EXPECT_EQ(engine.groupRequests, 0);

    EXPECT_EQ(browser->GetIdentifier(1), 30);
    // A name both databases hold has the codes of both, each with its database's table.
    EXPECT_EQ(Codes(*browser, 2), (QStringList{"east:1:-1", "west:1:-1"}));
    EXPECT_EQ(Codes(*browser, 3), QStringList{"west:2:-1"});
    EXPECT_EQ(Codes(*browser, 1), (QStringList{"east:3:-1", "west:3:-1"}));
    EXPECT_FALSE(browser->GetIcon(1, QSize(38, 38)).isNull());

    // Outside the rows: nothing, and never a null code list.
    EXPECT_FALSE(browser->IsCategory(4));
    EXPECT_TRUE(browser->GetName(-1).isEmpty());
    EXPECT_EQ(browser->GetIdentifier(4), 0);
    EXPECT_TRUE(Codes(*browser, 4).isEmpty());
    EXPECT_FALSE(browser->Enter(4));
    browser->Leave();
    EXPECT_EQ(browser->GetCount(), 4);
}

TEST_F(PoiCategoryBrowserTest, EnteringACategoryShowsItsSubcategoriesAndLeavingShowsTheRootAgain)
{
    CPoiCategoryBrowser browser(std::make_unique<CSearchContext>([] {
        SearchContext details;
        details.firstByte = 1;
        return details;
    }()));
    ASSERT_EQ(browser.GetName(1), "Food");
    ASSERT_TRUE(browser.Enter(1));
    EXPECT_EQ(browser.Context()->Levels().size(), 2);
    // One row per name, each with its category's and its own code.
    EXPECT_EQ(Names(browser), (QStringList{"Grill", "Pizza"}));
    EXPECT_EQ(Codes(browser, 0), QStringList{"east:3:1"});
    EXPECT_EQ(Codes(browser, 1), (QStringList{"east:3:0", "west:3:0"}));
    EXPECT_EQ(browser.GetIdentifier(1), 31);
    browser.Leave();
    EXPECT_EQ(browser.Context()->Levels().size(), 1);
    EXPECT_EQ(Names(browser), (QStringList{"-Search by Name", "Food", "Fuel", "Banks"}));

    // A category without subcategories opens its places: no sub-level, and Leave still undoes it.
    EXPECT_FALSE(browser.Enter(2));
    browser.Leave();
    EXPECT_EQ(browser.Context()->Levels().size(), 1);
    EXPECT_EQ(Names(browser), (QStringList{"-Search by Name", "Food", "Fuel", "Banks"}));
    // A Leave without an Enter leaves the root.
    browser.Leave();
    EXPECT_EQ(browser.GetCount(), 4);
}

TEST_F(PoiCategoryBrowserTest, WithoutAFinderOrDirectoryTheCodesAreEmpty)
{
    SetPoiTableFinder({});
    const std::unique_ptr<IPoiCategoryBrowser> browser = CreatePoiCategoryBrowser();
    ASSERT_EQ(browser->GetName(2), "Fuel");
    EXPECT_TRUE(Codes(*browser, 2).isEmpty());
}

// The root of the nearby tests: its list of all places is a scripted place list, prepared
// before it is posted to the worker.
class NearbyRoot : public CQueryGroupList, public IListFactory {
public:
    using Prepare = std::function<void(placesearchtest::ScriptedPlaceList&)>;
    NearbyRoot(const SearchContext_Ptr& details, placesearchtest::FakeDatabase* database, Prepare prepare)
        : CQueryGroupList(CreateQueryParams(details), QString()), database(database), prepare(std::move(prepare))
    {
    }
    CListQuery* GetOwner() override { return this; }
    CListQuery_Ptr CreateList() override
    {
        list = QSharedPointer<placesearchtest::ScriptedPlaceList>::create(
            SSourceQueryParams{CreateQueryParams(Context()), SPlaceSource{database, nullptr}});
        list->withCentre = true;
        if (prepare)
            prepare(*list);
        return list;
    }
    placesearchtest::FakeDatabase* database;
    Prepare prepare;
    QSharedPointer<placesearchtest::ScriptedPlaceList> list;
};

class Seen : public QObject {
public:
    void Note(const QString& what)
    {
        std::lock_guard<std::mutex> lock(mutex);
        seen << what;
    }
    QStringList Get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }
    std::mutex mutex;
    QStringList seen;
};

void Watch(SearchNearby::INearbyPlaceSearch& search, Seen& seen)
{
    using SearchNearby::INearbyPlaceSearch;
    QObject::connect(&search, &INearbyPlaceSearch::ThreadStarted, &seen, [&seen] { seen.Note("started"); });
    QObject::connect(&search, &INearbyPlaceSearch::ListChanged, &seen,
                     [&seen](double radius) { seen.Note(QStringLiteral("changed %1").arg(radius)); });
    QObject::connect(&search, &INearbyPlaceSearch::QueryDone, &seen, [&seen] { seen.Note("done"); });
    QObject::connect(&search, &INearbyPlaceSearch::QueryFailed, &seen, [&seen] { seen.Note("failed"); });
    QObject::connect(&search, &INearbyPlaceSearch::QueryAborted, &seen, [&seen] { seen.Note("aborted"); });
    QObject::connect(&search, &INearbyPlaceSearch::ThreadStopped, &seen, [&seen] { seen.Note("stopped"); });
}

QStringList PlaceNames(const SearchNearby::PlaceList& places)
{
    QStringList names;
    for (const SearchNearby::NearbyPlace& place : places)
        names << place.name;
    return names;
}

class NearbyPlaceSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        SetQueryWorker(&worker);
        SetPoiRootMaker([this](const SearchContext_Ptr& details) {
            root = QSharedPointer<NearbyRoot>::create(details, &database, prepare);
            return root;
        });
    }
    void TearDown() override
    {
        SetPoiRootMaker({});
        SetQueryWorker(nullptr);
        SearchNearby::SetPlaceSearchMaker({});
        SetPoiCategoryBrowserFactory(nullptr);
        ClearFixedSearchLocation();
    }
    static ISearchableObject_Ptr Place(const QString& name, double latitude, double longitude, double distance)
    {
        auto object = QSharedPointer<placesearchtest::CountingMapObject>::create(name, latitude, longitude);
        object->fixedDistance = distance;
        return object;
    }

    CQueryThread worker;
    placesearchtest::FakeDatabase database{"/maps/east.img"};
    QSharedPointer<NearbyRoot> root;
    NearbyRoot::Prepare prepare;
};

TEST_F(NearbyPlaceSearchTest, FindsThePlacesAroundThePositionNearestFirstOnTheWorker)
{
    std::atomic<bool> onWorker{false};
    const ISearchableObject_Ptr far = Place("Far", 50.2, 10.2, 3.0);
    const ISearchableObject_Ptr unknown = Place("Unknown", 50.0, 10.0, -1.0);
    const ISearchableObject_Ptr near = Place("Near", 50.05, 10.01, 1.0);
    prepare = [&](placesearchtest::ScriptedPlaceList& list) {
        // Rows in no distance order, one of unknown distance, and a row that is no map object.
        list.items = {far, unknown, near, QSharedPointer<placesearchtest::PlainObject>::create("Label")};
        list.script = {placesearchtest::ScriptedStep{{{1.0f}, {3.0f}}, true}};
        list.onStep = [&onWorker](placesearchtest::ScriptedPlaceList& self) {
            onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
            self.centre.reached = 5.0;
        };
    };
    InstallPlaceSearchServices();
    std::unique_ptr<SearchNearby::INearbyPlaceSearch> search = SearchNearby::MakePlaceSearch(10.0, 50.0);
    ASSERT_TRUE(search);
    Seen seen;
    Watch(*search, seen);
    ASSERT_NE(search->CurrentList(), nullptr);
    EXPECT_TRUE(search->CurrentList()->empty());

    search->Start();
    ASSERT_TRUE(root && root->list);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return seen.Get().contains("stopped"); }));
    EXPECT_TRUE(onWorker.load());
    // The radius the step reached is reported, then the end of the query and of the run.
    const QStringList events = seen.Get();
    ASSERT_GE(events.size(), 4);
    EXPECT_EQ(events.front(), "started");
    EXPECT_TRUE(events.contains("changed 5"));
    EXPECT_EQ(events.mid(events.size() - 2), (QStringList{"done", "stopped"}));

    const std::shared_ptr<const SearchNearby::PlaceList> places = search->CurrentList();
    ASSERT_TRUE(places);
    EXPECT_EQ(PlaceNames(*places), (QStringList{"Near", "Far", "Unknown"}));
    EXPECT_DOUBLE_EQ(places->front().latitude, 50.05);
    EXPECT_DOUBLE_EQ(places->front().longitude, 10.01);
    // Each place carries the row it was read from, shared, for its detail screens to open.
    const std::vector<ISearchableObject_Ptr> rows = {near, far, unknown};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(places->at(i).name.toStdString());
        ASSERT_TRUE(places->at(i).object);
        EXPECT_EQ(static_cast<ISearchableObject*>(places->at(i).object.data()), rows[i].data());
    }
    // The search runs around the given position, not the device's.
    EXPECT_TRUE(IsSearchLocationFixed());
    GeoPosition3D centre;
    GetSearchLocation(centre);
    EXPECT_DOUBLE_EQ(centre.longitude, 10.0);
    EXPECT_DOUBLE_EQ(centre.latitude, 50.0);

    // Started once only.
    search->Start();
    worker.WaitIdle(false);
    EXPECT_EQ(root->list->steps, 1);
}

TEST_F(NearbyPlaceSearchTest, WithoutAListOfPlacesTheSearchFails)
{
    SetPoiRootMaker([](const SearchContext_Ptr&) { return CListQuery_Ptr(); });
    CNearbyPlaceSearch search(10.0, 50.0);
    Seen seen;
    Watch(search, seen);
    search.Start();
    ASSERT_TRUE(providertest::ProcessUntil([&] { return !seen.Get().isEmpty(); }));
    EXPECT_EQ(seen.Get(), QStringList{"failed"});
    EXPECT_TRUE(search.CurrentList()->empty());
    EXPECT_FALSE(search.Level());
}

// The provider keeps the places past the search that found them; a place's row reads what its
// list owns, so the list stays as long as a place's object does, and goes with the last one.
TEST_F(NearbyPlaceSearchTest, APlacesObjectKeepsItsListPastTheSearch)
{
    prepare = [&](placesearchtest::ScriptedPlaceList& list) {
        list.items = {Place("Near", 50.05, 10.01, 1.0)};
        list.script = {placesearchtest::ScriptedStep{{{1.0f}}, true}};
    };
    auto search = std::make_unique<CNearbyPlaceSearch>(10.0, 50.0);
    Seen seen;
    Watch(*search, seen);
    search->Start();
    ASSERT_TRUE(root && root->list);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return seen.Get().contains("stopped"); }));
    std::shared_ptr<const SearchNearby::PlaceList> places = search->CurrentList();
    ASSERT_EQ(places->size(), 1u);
    ISearchableMapObject_Ptr object = places->front().object;
    ASSERT_TRUE(object);
    const QWeakPointer<placesearchtest::ScriptedPlaceList> list = root->list;
    search.reset();
    root.reset();
    places.reset();
    ASSERT_FALSE(list.isNull());
    QString name;
    EXPECT_EQ(object->GetName(name), "Near");
    object.reset();
    EXPECT_TRUE(list.isNull());
}

TEST_F(NearbyPlaceSearchTest, DeletingTheSearchStopsItsRunningSearch)
{
    std::atomic<bool> inStep{false};
    std::atomic<bool> sawAbort{false};
    // The one step holds the run until the list is asked to abort.
    prepare = [&](placesearchtest::ScriptedPlaceList& list) {
        list.script = {placesearchtest::ScriptedStep{{{1.0f}}, true}};
        list.onStep = [&](placesearchtest::ScriptedPlaceList& self) {
            inStep = true;
            while (self.IsAbortRequested() == 0)
                std::this_thread::yield();
            sawAbort = true;
        };
    };
    auto search = std::make_unique<CNearbyPlaceSearch>(10.0, 50.0);
    Seen seen;
    Watch(*search, seen);
    search->Start();
    ASSERT_TRUE(providertest::ProcessUntil([&] { return inStep.load(); }));
    search.reset();
    EXPECT_TRUE(sawAbort.load());
    EXPECT_TRUE(worker.IsIdle());
    // Nothing reported the aborted run's list as done.
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen.Get().contains("done"));
}

}  // namespace
