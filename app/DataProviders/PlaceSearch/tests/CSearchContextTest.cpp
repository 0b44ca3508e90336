// The stack of query levels of one place search: opening rows, going back, name searches, the
// list of all places, the region table, and the moves of the search centre with the items box;
// the regions feature over fake databases, the saved text of a context and the category table
// a closed search lets go.
#include "CSearchContext.h"

#include "CQuery_EventsMngrImpl.h"
#include "CompositeLists.h"
#include "GeoBoundingBox.h"
#include "FakePlaceEngine.h"
#include "PlaceSearchFakes.h"
#include "PoiDatabaseLevels.h"
#include "ProductConfig.h"
#include "RowNames.h"
#include "CategoryNameTable.h"
#include "CategoryTestSupport.h"
#include "ListQueryFakes.h"
#include "QueryRun.h"
#include "UnionPlaceList.h"
#include "cvnDrawResourceWriter.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"
#include "SearchLocation.h"

#include "CCurrentPositionProvider.h"

#include <QMap>

#include <gtest/gtest.h>

#include <cfloat>

using namespace ns_PlaceSearch;

namespace {

// A level with scripted rows: what each row opens, a centre or none, a box of its rows.
class Level : public CQueryGroupList {
public:
    Level(const SearchContext_Ptr& details, bool centred, int rows = 1)
        : CQueryGroupList(CreateQueryParams(details), QString()), centred(centred), rows(rows)
    {
        GetEventsManager();
    }
    int HasSearchMethod() override { return centred ? 1 : 0; }
    int GetCount() override { return rows; }
    void ClearResults(int /*full*/) override { ++resets; }
    void SetFilterText(const QString& text) override { filter = text; }
    QList<IQuery_Ptr> CreateChildQueries(int index) override
    {
        opened.append(index);
        return opens.value(index);
    }
    int GetBoundingBox(int /*first*/, int /*count*/, GeoBoundingBox& out) override
    {
        if (!hasBox)
            return 0;
        out = box;
        return 1;
    }
    bool Blocked() { return EventsManager()->signalsBlocked(); }
    void OnCurrentPositionChanged() override { ++moves; }

    bool centred;
    int rows;
    int resets = 0;
    int moves = 0;
    QString filter = QStringLiteral("unset");
    QList<int> opened;
    QMap<int, QList<IQuery_Ptr>> opens;
    bool hasBox = false;
    GeoBoundingBox box;
};
using Level_Ptr = QSharedPointer<Level>;

// A category level that also makes the list of all its places, and the one a name looks
// through.
class FactoryLevel : public Level, public IListFactory {
public:
    using Level::Level;
    CListQuery* GetOwner() override { return this; }
    CListQuery_Ptr CreateList() override
    {
        ++made;
        allPlaces = Level_Ptr::create(Context(), true);
        return allPlaces;
    }
    CListQuery_Ptr CreateListForName() override
    {
        namedPlaces = Level_Ptr::create(Context(), true);
        return namedPlaces;
    }
    int made = 0;
    Level_Ptr allPlaces;
    Level_Ptr namedPlaces;
};
using FactoryLevel_Ptr = QSharedPointer<FactoryLevel>;

// A place list: a move of the centre drops its rows, and what they opened.
class DroppingLevel : public Level {
public:
    explicit DroppingLevel(const SearchContext_Ptr& details) : Level(details, true, 2) {}
    void ClearResults(int full) override
    {
        Level::ClearResults(full);
        opens.clear();
    }
};

class CSearchContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        details.flags = 0;  // no special rows: the root stays the scripted level
        details.followsCurrentPosition = 1;
        SetPoiRootMaker([this](const SearchContext_Ptr& shared) {
            root = Level_Ptr::create(shared, false, 3);
            return root;
        });
    }
    void TearDown() override
    {
        SetPoiRootMaker({});
        ClearFixedSearchLocation();
    }
    static IQuery_Ptr Q(const CListQuery_Ptr& level) { return level; }

    placesearchtest::PositionBus bus;
    SearchContext details;
    Level_Ptr root;
};

TEST_F(CSearchContextTest, TheRootIsCurrentAndBackAtTheRootGivesNull)
{
    CSearchContext context(details);
    ASSERT_EQ(context.CurrentLevel(), root);
    EXPECT_TRUE(context.Back().isNull());
    EXPECT_EQ(context.CurrentLevel(), root);
    EXPECT_EQ(context.Levels().size(), 1);
    EXPECT_FALSE(root->Blocked());
}

TEST_F(CSearchContextTest, OpeningARowPushesItsLevelsAndOnlyTheTopSendsSignals)
{
    CSearchContext context(details);
    auto category = Level_Ptr::create(context.Details(), false);
    auto places = Level_Ptr::create(context.Details(), true);
    root->opens[1] = {Q(category)};
    category->opens[0] = {Q(places)};
    const int rootResets = root->resets;

    EXPECT_EQ(context.OpenItem(1, false), category);
    EXPECT_EQ(root->GetCurrentIndex(), 1);
    EXPECT_EQ(root->opened, QList<int>{1});
    EXPECT_EQ(root->resets, rootResets + 1);  // shown again, it runs again
    EXPECT_TRUE(root->Blocked());
    EXPECT_FALSE(category->Blocked());

    EXPECT_EQ(context.OpenItem(0, false), places);
    EXPECT_TRUE(category->Blocked());
    EXPECT_EQ(context.Levels().size(), 3);

    // Back to a category level clears its text; back at the root the root sends again.
    category->filter = QStringLiteral("pizza");
    EXPECT_EQ(context.Back(), category);
    EXPECT_EQ(category->filter, QString());
    EXPECT_FALSE(category->Blocked());
    EXPECT_EQ(context.Back(), root);
    EXPECT_FALSE(root->Blocked());
    EXPECT_TRUE(context.Back().isNull());
}

// A row of a place list that opens a level (a station group found by name) opens it, though
// the centre's move on the way drops the list's rows.
TEST_F(CSearchContextTest, ARowOfAPlaceListOpensItsLevelBeforeTheCentreMoves)
{
    CSearchContext context(details);
    auto places = QSharedPointer<DroppingLevel>::create(context.Details());
    auto stations = Level_Ptr::create(context.Details(), true);
    places->opens[1] = {Q(stations)};
    root->opens[0] = {Q(places)};
    context.OpenItem(0, false);
    ASSERT_EQ(context.CurrentLevel(), places);
    EXPECT_EQ(context.OpenItem(1, false), stations);
    EXPECT_EQ(places->opened, QList<int>{1});
    EXPECT_GE(places->resets, 1) << "the centre moved";
    EXPECT_EQ(context.Levels().size(), 3);
}

TEST_F(CSearchContextTest, SeveralLevelsOfOneRowArePushedInOrder)
{
    CSearchContext context(details);
    auto first = Level_Ptr::create(context.Details(), false);
    auto second = Level_Ptr::create(context.Details(), true);
    root->opens[0] = {Q(first), Q(second)};
    EXPECT_EQ(context.OpenItem(0, false), second);
    ASSERT_EQ(context.Levels().size(), 3);
    EXPECT_EQ(context.Levels()[1], first);
    EXPECT_EQ(first->resets, 1);
    EXPECT_TRUE(first->Blocked());
}

TEST_F(CSearchContextTest, ARowThatOpensNothingLeavesTheStackAsItIs)
{
    CSearchContext context(details);
    EXPECT_EQ(context.OpenItem(2, false), root);
    EXPECT_EQ(context.Levels().size(), 1);
    EXPECT_FALSE(root->Blocked());
}

TEST_F(CSearchContextTest, OpenObjectsTurnsALastListFactoryIntoTheListOfItsPlaces)
{
    CSearchContext context(details);
    auto category = FactoryLevel_Ptr::create(context.Details(), false);
    root->opens[0] = {Q(category)};
    root->opens[1] = {Q(category)};

    // Without openObjects the factory level itself opens.
    EXPECT_EQ(context.OpenItem(0, false), category);
    EXPECT_EQ(category->made, 0);
    context.Back();

    const CListQuery_Ptr opened = context.OpenItem(1, true);
    EXPECT_EQ(category->made, 1);
    EXPECT_EQ(opened, category->allPlaces);
}

TEST_F(CSearchContextTest, OpenObjectListOnlyForAListFactoryThatIsNoPlaceList)
{
    CSearchContext context(details);
    // The root is no list factory: nothing changes.
    EXPECT_EQ(context.OpenObjectList(), root);

    auto category = FactoryLevel_Ptr::create(context.Details(), false);
    root->opens[0] = {Q(category)};
    context.OpenItem(0, false);
    const CListQuery_Ptr all = context.OpenObjectList();
    EXPECT_EQ(all, category->allPlaces);
    EXPECT_EQ(category->resets, 1);
    EXPECT_TRUE(category->Blocked());
    EXPECT_EQ(context.Levels().size(), 3);

    // A centred factory is a list of places already.
    auto centred = FactoryLevel_Ptr::create(context.Details(), true);
    category->allPlaces->opens[0] = {Q(centred)};
    context.OpenItem(0, false);
    EXPECT_EQ(context.OpenObjectList(), centred);
    EXPECT_EQ(centred->made, 0);
}

TEST_F(CSearchContextTest, SearchByNameFiltersAPlaceListAndOpensTheAllPlacesListOfACategory)
{
    CSearchContext context(details);
    auto category = FactoryLevel_Ptr::create(context.Details(), false);
    root->opens[0] = {Q(category)};
    context.OpenItem(0, false);

    const CListQuery_Ptr found = context.SearchByName(QStringLiteral("Mar"));
    ASSERT_TRUE(found);
    ASSERT_EQ(found, category->namedPlaces) << "the list a name looks through";
    EXPECT_EQ(category->made, 0);
    EXPECT_EQ(category->namedPlaces->filter, QStringLiteral("Mar"));
    EXPECT_EQ(category->resets, 1);
    EXPECT_TRUE(category->Blocked());

    // On a place list the text goes to the list itself.
    EXPECT_EQ(context.SearchByName(QStringLiteral("Mari")), found);
    EXPECT_EQ(category->namedPlaces->filter, QStringLiteral("Mari"));
    EXPECT_EQ(category->namedPlaces->resets, 1);
    EXPECT_FALSE(category->namedPlaces->Blocked());
    EXPECT_EQ(context.Levels().size(), 3);
}

TEST_F(CSearchContextTest, PushedPlaceListsFollowThePositionOnlyWhileTheCentreIsFree)
{
    CSharedPositionProvider_Ptr provider;
    GetOrCreateSharedPositionProvider(provider);
    CSearchContext context(details);
    auto places = Level_Ptr::create(context.Details(), true);
    auto fixedPlaces = Level_Ptr::create(context.Details(), true);
    root->opens[0] = {Q(places)};
    places->opens[0] = {Q(fixedPlaces)};
    context.OpenItem(0, false);
    emit provider->PointInfoChanged();
    EXPECT_EQ(places->moves, 1);
    EXPECT_EQ(root->moves, 0);  // a category level has no centre

    // Pushed while the centre is fixed: not connected.
    context.SetSearchCenter(10.0, 50.0);
    context.OpenItem(0, false);
    emit provider->PointInfoChanged();
    EXPECT_EQ(fixedPlaces->moves, 0);
    EXPECT_EQ(places->moves, 1);  // blocked below the top
}

TEST_F(CSearchContextTest, TheRegionTableShrinksOnlyWhenItsLastRecordsGo)
{
    const int before = CSearchContext::RegionTableSize();
    auto first = std::make_unique<CSearchContext>(details);
    auto middle = std::make_unique<CSearchContext>(details);
    auto last = std::make_unique<CSearchContext>(details);
    EXPECT_EQ(first->RegionRecordIndex(), before);
    EXPECT_EQ(last->RegionRecordIndex(), before + 2);
    EXPECT_EQ(CSearchContext::RegionTableSize(), before + 3);

    middle.reset();  // freed in the middle: stays
    EXPECT_EQ(CSearchContext::RegionTableSize(), before + 3);
    last.reset();  // the freed middle goes with it
    EXPECT_EQ(CSearchContext::RegionTableSize(), before + 1);
    first.reset();
    EXPECT_EQ(CSearchContext::RegionTableSize(), before);
}

TEST_F(CSearchContextTest, ACenteredContextFixesTheCentreAndAFollowingOneClearsIt)
{
    ASSERT_TRUE(bus.registered);
    bus.MoveTo(7.0, 47.0);
    SearchContext fixedDetails = details;
    fixedDetails.followsCurrentPosition = 0;
    fixedDetails.referenceLongitude = 10.0;
    fixedDetails.referenceLatitude = 50.0;
    CSearchContext fixed(fixedDetails);
    EXPECT_TRUE(IsSearchLocationFixed());
    EXPECT_EQ(fixed.Details()->referenceLongitude, 10.0);

    CSearchContext following(details);
    EXPECT_FALSE(IsSearchLocationFixed());  // for both
    EXPECT_EQ(following.Details()->referenceLongitude, 7.0);
    EXPECT_EQ(following.Details()->referenceLatitude, 47.0);
}

TEST_F(CSearchContextTest, SetSearchCenterMovesEveryLevelAndUpdatesWaitWhileFixed)
{
    ASSERT_TRUE(bus.registered);
    bus.MoveTo(7.0, 47.0);
    CSearchContext context(details);
    auto places = Level_Ptr::create(context.Details(), true);
    root->opens[0] = {Q(places)};
    context.OpenItem(0, false);
    const int rootResets = root->resets;

    context.SetSearchCenter(10.0, 50.0);
    EXPECT_TRUE(IsSearchLocationFixed());
    EXPECT_EQ(context.Details()->referenceLongitude, 10.0);
    EXPECT_EQ(context.Details()->referenceLatitude, 50.0);
    EXPECT_EQ(places->resets, 1);         // found around the old centre
    EXPECT_EQ(root->resets, rootResets);  // a category level ignores the move

    bus.MoveTo(8.0, 48.0);
    context.UpdateSearchCenter();
    EXPECT_EQ(context.Details()->referenceLongitude, 10.0);
    EXPECT_EQ(places->resets, 1);

    ClearFixedSearchLocation();
    context.UpdateSearchCenter();
    EXPECT_EQ(context.Details()->referenceLongitude, 8.0);
    EXPECT_EQ(context.Details()->referenceLatitude, 48.0);
    EXPECT_EQ(places->resets, 2);
}

TEST_F(CSearchContextTest, SetSearchCenterOnAnEmptyContextFixesTheCentreOnly)
{
    SetPoiRootMaker([](const SearchContext_Ptr&) { return CListQuery_Ptr(); });
    CSearchContext context(details);
    ASSERT_TRUE(context.CurrentLevel().isNull());
    const double longitude = context.Details()->referenceLongitude;
    context.SetSearchCenter(10.0, 50.0);
    EXPECT_TRUE(IsSearchLocationFixed());
    GeoPosition3D centre;
    GetSearchLocation(centre);
    EXPECT_EQ(centre.longitude, 10.0);
    EXPECT_EQ(centre.latitude, 50.0);
    EXPECT_EQ(centre.altitude, -9999.0);
    EXPECT_EQ(context.Details()->referenceLongitude, longitude);
    // Nothing to open, close or search.
    EXPECT_TRUE(context.OpenItem(0, true).isNull());
    EXPECT_TRUE(context.Back().isNull());
    EXPECT_TRUE(context.SearchByName(QStringLiteral("x")).isNull());
    double b[4] = {1, 2, 3, 4};
    EXPECT_FALSE(context.GetItemsRect(0, 1, &b[0], &b[1], &b[2], &b[3]));
}

TEST_F(CSearchContextTest, TheItemsRectangleTakesInTheDevice)
{
    ASSERT_TRUE(bus.registered);
    bus.MoveTo(5.0, 45.0);
    CSearchContext context(details);
    double b[4] = {1, 2, 3, 4};
    // A category level has no centre: false, outputs untouched.
    EXPECT_FALSE(context.GetItemsRect(0, 3, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(b[0], 1.0);

    auto places = Level_Ptr::create(context.Details(), true);
    root->opens[0] = {Q(places)};
    context.OpenItem(0, false);
    // The list has no box of those rows.
    EXPECT_FALSE(context.GetItemsRect(0, 3, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(b[0], 1.0);

    // Rows north-east of the device: the box reaches back to it.
    places->hasBox = true;
    places->box = GeoBoundingBox(10.0, 52.0, 12.0, 50.0);
    ASSERT_TRUE(context.GetItemsRect(0, 3, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(b[0], 5.0);   // west
    EXPECT_EQ(b[1], 52.0);  // north
    EXPECT_EQ(b[2], 12.0);  // east
    EXPECT_EQ(b[3], 45.0);  // south

    // Rows with no position: the device's point alone.
    places->box = GeoBoundingBox();
    ASSERT_TRUE(context.GetItemsRect(0, 3, &b[0], &b[1], &b[2], &b[3]));
    EXPECT_EQ(b[0], 5.0);
    EXPECT_EQ(b[1], 45.0);
    EXPECT_EQ(b[2], 5.0);
    EXPECT_EQ(b[3], 45.0);
}

// Root categories by database file: what the index levels find in each.
class RootCategoryEngine : public IPoiLevelEngine {
public:
    RootCategoryEngine() { SetPoiLevelEngine(this); }
    ~RootCategoryEngine() override { SetPoiLevelEngine(nullptr); }
    int32_t Run(const SPlaceSource& source, const SPoiLevelRequest& request, PlaceOutput& output) override
    {
        if (request.kind == kGroupsRequestKind || request.parent != nullptr)
            return 0;
        for (const QString& name : categories.value(QString::fromUtf8(source.database->GetPath()))) {
            auto* place = new cvnPlaceKind10();
            place->SetText(reinterpret_cast<const char16_t*>(name.utf16()));
            output.Add(place);
        }
        return 0;
    }
    QMap<QString, QStringList> categories;
};

TEST_F(CSearchContextTest, TheDefaultRootMergesTheDatabasesBelowItsSpecialRows)
{
    SetPoiRootMaker({});
    CNameTable::Instance().Clear();
    RootCategoryEngine engine;
    engine.categories["/maps/east.img"] = {"Fuel", "Restaurants"};
    engine.categories["/maps/west.img"] = {"Restaurants"};
    engine.categories["/maps/agent.img"] = {"Agencies"};
    fakeengine::FakePlaceDatabases installed;
    installed.AddDatabase("/maps/east.img", 1, {{"East"}});
    installed.AddDatabase("/maps/west.img", 1, {{"West"}});
    installed.AddDatabase("/maps/agent.img", 1, {{"Agent"}});
    SetPlaceDatabases(&installed);

    details.flags = SearchContext::kSearchByName;
    details.travelAgentRegionText = QStringLiteral("agent.img");
    {
        CSearchContext context(details);
        ASSERT_TRUE(context.CurrentLevel());
        // The travel-agent database is left out; one row per name.
        EXPECT_EQ(placesearchtest::RowNames(*context.CurrentLevel()),
                  (QStringList{"Search by Name", "Fuel", "Restaurants"}));
        // The special row answers the map view as every special row does: one reference to no
        // category.
        IItemList_Ptr view;
        context.CurrentLevel()->GetItems(view, false);
        ASSERT_TRUE(view);
        ISearchableObject_Ptr first;
        view->GetItem(first, 0);
        ASSERT_TRUE(first);
        auto* refs = dynamic_cast<IItemIconSource*>(first->GetCategories());
        ASSERT_NE(refs, nullptr);
        EXPECT_EQ(refs->GetMapRefs(), (QList<SMapRef>{SMapRef{}}));
    }
    SetPlaceDatabases(nullptr);
}

// A list of places found for a category group: titled by the group, over the group's sources.
class GroupPlaces : public placesearchtest::ScriptedListQuery, public ILevelSources {
public:
    GroupPlaces(const QueryParams& params, const QString& name, SPlaceSources_Ptr sources)
        : ScriptedListQuery(params, name), sources(std::move(sources))
    {
        SetTitle(name);
    }
    SPlaceSources_Ptr GetCategories() override { return sources; }
    SPlaceSources_Ptr sources;
};
using GroupPlaces_Ptr = QSharedPointer<GroupPlaces>;

// What a category group opens here: "Food" a list of its subcategories over the same sources
// ("Pizza" everywhere, "Sushi" only in the West), "Fuel" an index level, any other group its
// places.
class RegionMaker : public ICategoryGroupMaker {
public:
    CListQuery_Ptr BuildGroupList(const CCategoryGroup& group, const SearchContext_Ptr& details, bool) override
    {
        auto sources = QSharedPointer<SPlaceSources>::create();
        for (const SCategoryGroupEntry& entry : group.Entries())
            sources->push_back(entry.source);
        if (group.Name() == QLatin1String("Food")) {
            auto subcategories = CCategoryGroupList_Ptr::create(details, group.Name());
            for (const SPlaceSource& source : *sources) {
                subcategories->AddEntry({QStringLiteral("Pizza"), 1}, {source});
                if (PlaceSourceRegionName(source) == QLatin1String("West"))
                    subcategories->AddEntry({QStringLiteral("Sushi"), 2}, {source});
            }
            return subcategories;
        }
        if (group.Name() == QLatin1String("Fuel")) {
            lastFactory = FactoryLevel_Ptr::create(details, false);
            return lastFactory;
        }
        return GroupPlaces_Ptr::create(MakeQueryParams(details), group.Name(), sources);
    }
    CListQuery_Ptr CreateAllPlacesList(CCategoryGroupList&) override { return {}; }
    QList<CListQuery_Ptr> CreateTravelAgentLists(const CCategoryGroupList_Ptr&, const SearchContext_Ptr&) override
    {
        return {};
    }
    FactoryLevel_Ptr lastFactory;
};

// The region names of a level's sources, in their order.
QStringList RegionsOf(CListQuery* level)
{
    QStringList names;
    if (const SPlaceSources_Ptr sources = LevelSources(level)) {
        for (const SPlaceSource& source : *sources)
            names << PlaceSourceRegionName(source);
    }
    return names;
}

// Five databases of one region each. The root leaves out "Harbour" (the AAA database) and
// "marina.img" (the travel-agent one); the region map covers them all. "West" is held by two
// databases.
class CSearchContextRegionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        CNameTable::Instance().Clear();
        SetPoiRootMaker({});
        previousMaker = GetCategoryGroupMaker();
        SetCategoryGroupMaker(&maker);
        engine.categories["/maps/east.img"] = {"Food", "Fuel", "Restaurants"};
        engine.categories["/maps/west.img"] = {"Food", "Fuel", "Parks", "Restaurants"};
        engine.categories["/maps/west2.img"] = {"Parks"};
        engine.categories["/maps/Harbour"] = {"Restaurants"};
        engine.categories["/maps/marina.img"] = {"Restaurants"};
        installed.AddDatabase("/maps/east.img", 1, {{"East"}});
        installed.AddDatabase("/maps/west.img", 1, {{"West"}});
        installed.AddDatabase("/maps/west2.img", 1, {{"West"}});
        installed.AddDatabase("/maps/Harbour", 1, {{"Harbour"}});
        installed.AddDatabase("/maps/marina.img", 1, {{"Marina"}});
        SetPlaceDatabases(&installed);
        details.flags = 0;
        details.followsCurrentPosition = 1;
        details.secondByte = 1;
        details.aaaRegionText = QStringLiteral("Harbour");
        details.travelAgentRegionText = QStringLiteral("marina.img");
        details.generalRegionText = QStringLiteral("West");
    }
    void TearDown() override
    {
        SetPlaceDatabases(nullptr);
        SetCategoryGroupMaker(previousMaker);
        ClearFixedSearchLocation();
    }
    // Opens the current level's row of that name.
    static CListQuery_Ptr OpenNamed(CSearchContext& context, const QString& name)
    {
        const int row = FindRowByName(*context.CurrentLevel(), name, 0);
        EXPECT_GE(row, 0) << name.toStdString();
        return row < 0 ? CListQuery_Ptr() : context.OpenItem(row, false);
    }

    RootCategoryEngine engine;
    fakeengine::FakePlaceDatabases installed;
    RegionMaker maker;
    ICategoryGroupMaker* previousMaker = nullptr;
    SearchContext details;
};

TEST_F(CSearchContextRegionsTest, RegionNamesAreTheRegionsThatHoldTheCurrentLevel)
{
    // No special source name and no preferred region: nothing is applied by itself.
    details.generalRegionText.clear();
    struct Case {
        QStringList path;
        uint8_t regionsOn;
        QStringList names;
    } cases[] = {
        {{}, 1, {}},  // the root is a list factory
        {{"Restaurants"}, 1, {"East", "West", "Harbour", "Marina"}},
        {{"Parks"}, 1, {"West"}},  // two databases, one region
        {{"Food"}, 1, {}},         // a list factory
        {{"Food", "Pizza"}, 1, {"East", "West"}},
        {{"Food", "Sushi"}, 1, {"West"}},
        {{"Restaurants"}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.join(QLatin1Char('/')).toStdString() + (c.regionsOn ? " on" : " off"));
        details.secondByte = c.regionsOn;
        CSearchContext context(details);
        for (const QString& name : c.path)
            ASSERT_TRUE(OpenNamed(context, name));
        EXPECT_EQ(context.GetRegionNames(), c.names);
        EXPECT_EQ(context.Levels().size(), c.path.size() + 1);
        EXPECT_TRUE(context.ChosenRegion().isEmpty());
    }
}

TEST_F(CSearchContextRegionsTest, APlaceListInSeveralRegionsGetsTheNamedRegionElseThePreferredOne)
{
    struct Case {
        const char* what;
        const char* key;
        const char* sourceFile;
        bool centred;
        uint8_t regionsOn;
        const char* preferred;
        const char* applied;  // empty: the level stays as pushed
    } cases[] = {
        {"the AAA source's region", "Restaurants", "Harbour", true, 1, "West", "Harbour"},
        {"no region bears the travel-agent name", "Restaurants", "marina.img", true, 1, "West", "West"},
        {"an ordinary source", "Restaurants", "east.img", true, 1, "West", "West"},
        {"the preferred region does not hold it", "Restaurants", "east.img", true, 1, "North", ""},
        {"in one region only", "Parks", "west.img", true, 1, "West", ""},
        {"regions off", "Restaurants", "Harbour", true, 0, "West", ""},
        {"a category level", "Restaurants", "Harbour", false, 1, "West", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        details.secondByte = c.regionsOn;
        details.generalRegionText = QString::fromUtf8(c.preferred);
        CSearchContext context(details);
        const QString key = QString::fromUtf8(c.key);
        auto level = GroupPlaces_Ptr::create(CreateQueryParams(context.Details()), key,
                                             EnumerateSources({QString::fromUtf8(c.sourceFile)}, {}));
        level->withMethod = c.centred;
        level->SetSecondText(key);
        context.Push(level);

        ASSERT_EQ(context.Levels().size(), 2);
        const QString applied = QString::fromUtf8(c.applied);
        EXPECT_EQ(context.ChosenRegion(), applied);
        if (applied.isEmpty()) {
            EXPECT_EQ(context.CurrentLevel(), level);
            continue;
        }
        const auto joined = context.CurrentLevel().dynamicCast<CUnionPlaceList>();
        ASSERT_TRUE(joined);
        QString title;
        joined->GetTitle(title);
        EXPECT_EQ(title, key);
        EXPECT_EQ(joined->SecondText(), key);
        // The places of that region only.
        ASSERT_EQ(joined->ChildCount(), 1);
        EXPECT_EQ(RegionsOf(joined->Children()[0].data()), QStringList{applied});
    }
}

TEST_F(CSearchContextRegionsTest, ApplyRegionPutsTheUnionOverTheRegionInPlaceOfTheLevel)
{
    details.generalRegionText.clear();
    CSearchContext context(details);
    const CListQuery_Ptr food = OpenNamed(context, "Food");
    ASSERT_TRUE(OpenNamed(context, "Pizza"));
    ASSERT_EQ(context.Levels().size(), 3);
    EXPECT_EQ(context.GetRegionNames(), (QStringList{"East", "West"}));

    // Both names of the path are followed: Food, then Pizza in its subcategories.
    for (const char* region : {"East", "West"}) {
        SCOPED_TRACE(region);
        const auto joined = context.ApplyRegion(QString::fromUtf8(region)).dynamicCast<CUnionPlaceList>();
        ASSERT_TRUE(joined);
        EXPECT_EQ(context.CurrentLevel(), joined);
        ASSERT_EQ(context.Levels().size(), 3);
        EXPECT_EQ(context.Levels()[1], food);
        EXPECT_EQ(joined->SecondText(), QStringLiteral("Food\tPizza"));
        QString title;
        joined->GetTitle(title);
        EXPECT_EQ(title, QStringLiteral("Pizza"));
        ASSERT_EQ(joined->ChildCount(), 1);
        EXPECT_EQ(RegionsOf(joined->Children()[0].data()), QStringList{QString::fromUtf8(region)});
        EXPECT_EQ(context.ChosenRegion(), QString::fromUtf8(region));
        // The names stay those of the level the region was chosen for.
        EXPECT_EQ(context.GetRegionNames(), (QStringList{"East", "West"}));
    }

    // An index level the path opens stands for the list of all its places.
    context.Back();
    context.Back();
    ASSERT_TRUE(OpenNamed(context, "Fuel"));
    const auto joined = context.ApplyRegion(QStringLiteral("West")).dynamicCast<CUnionPlaceList>();
    ASSERT_TRUE(joined);
    ASSERT_TRUE(maker.lastFactory);
    EXPECT_EQ(maker.lastFactory->made, 1);
    ASSERT_EQ(joined->ChildCount(), 1);
    EXPECT_EQ(joined->Children()[0], maker.lastFactory->allPlaces);
    EXPECT_EQ(context.Levels().size(), 2);
}

TEST_F(CSearchContextRegionsTest, BackForgetsTheChosenRegion)
{
    CSearchContext context(details);
    const CListQuery_Ptr food = OpenNamed(context, "Food");
    ASSERT_TRUE(OpenNamed(context, "Pizza"));
    EXPECT_EQ(context.ChosenRegion(), QStringLiteral("West"));
    ASSERT_TRUE(context.CurrentLevel().dynamicCast<CUnionPlaceList>());

    EXPECT_EQ(context.Back(), food);
    EXPECT_TRUE(context.ChosenRegion().isEmpty());
    EXPECT_TRUE(context.GetRegionNames().isEmpty());

    // A level of one region: its own names, nothing chosen.
    const CListQuery_Ptr sushi = OpenNamed(context, "Sushi");
    EXPECT_EQ(context.CurrentLevel(), sushi);
    EXPECT_FALSE(sushi.dynamicCast<CUnionPlaceList>());
    EXPECT_EQ(context.GetRegionNames(), QStringList{"West"});
    EXPECT_TRUE(context.ChosenRegion().isEmpty());

    context.Back();
    ASSERT_TRUE(OpenNamed(context, "Pizza"));
    EXPECT_EQ(context.ChosenRegion(), QStringLiteral("West"));
    EXPECT_EQ(context.CurrentLevel()->SecondText(), QStringLiteral("Food\tPizza"));
}

TEST_F(CSearchContextRegionsTest, AContextBuiltFromItsOwnTextWritesTheSameText)
{
    struct Case {
        uint8_t regionsOn;
        bool fixed;
        const char* text;
    } cases[] = {
        {0, false, "Food, Pizza; type=O; search=by_default; sorting=default; location=current_pos"},
        {1, false, "Food, Pizza; type=O; search=by_default; sorting=default; location=current_pos"},
        {1, true,
         "Food, Pizza; type=O; search=by_default; sorting=default; location=fixed; lon=10.0000000; lat=50.0000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        details.secondByte = c.regionsOn;
        QString text;
        {
            CSearchContext context(details);
            // The root's title is no step of the path.
            EXPECT_EQ(context.ToSavedText(), QStringLiteral("; type=I"));
            ASSERT_TRUE(OpenNamed(context, "Food"));
            EXPECT_EQ(context.ToSavedText(), QStringLiteral("Food; type=I"));
            ASSERT_TRUE(OpenNamed(context, "Pizza"));
            if (c.fixed)
                context.SetSearchCenter(10.0, 50.0);
            text = context.ToSavedText();
        }
        EXPECT_EQ(text, QString::fromUtf8(c.text));

        CSearchContext rebuilt(text);
        ASSERT_EQ(rebuilt.Levels().size(), 3);
        QString title;
        rebuilt.CurrentLevel()->GetTitle(title);
        EXPECT_EQ(title, QStringLiteral("Pizza"));
        // Default details: no regions feature, the places of every region.
        EXPECT_TRUE(rebuilt.CurrentLevel().dynamicCast<GroupPlaces>());
        EXPECT_EQ(IsSearchLocationFixed(), c.fixed);
        EXPECT_EQ(rebuilt.ToSavedText(), text);
    }
}

TEST_F(CSearchContextRegionsTest, SetSourcesMakesTheRowsAgainFromTheNamedSources)
{
    CCategoryGroupList list(SearchContext_Ptr::create(details), QString());
    SetSources(list, {QStringLiteral("east.img")});
    EXPECT_EQ(placesearchtest::RowNames(list), (QStringList{"Food", "Fuel", "Restaurants"}));
    SetSources(list, {QStringLiteral("west2.img")});
    EXPECT_EQ(placesearchtest::RowNames(list), QStringList{"Parks"});
    EXPECT_EQ(RegionsOf(&list), QStringList{"West"});
    // Without names: every source but the special ones.
    SetSources(list, {});
    EXPECT_EQ(placesearchtest::RowNames(list), (QStringList{"Food", "Fuel", "Parks", "Restaurants"}));
    EXPECT_EQ(list.OwnedPlaceCount(), 8);  // the earlier rows' places are gone
}

class CSearchContextDrawResourcesTest : public placesearchtest::DrawResourcesTest {
protected:
    static std::string Resources(const char* name)
    {
        std::vector<cvnDrawResourceWriter::Entry> tables[6];
        tables[5] = {{name, "", "", 12}};
        return cvnDrawResourceWriter::Bytes(cvnDrawResourceWriter::Lay(tables));
    }
};

TEST_F(CSearchContextDrawResourcesTest, AClosedSearchLetsTheCategoryTableGo)
{
    ASSERT_NO_FATAL_FAILURE(UseDrawResources(Resources("Restaurant")));
    EXPECT_EQ(CategoryIndex::Instance().FindName(12, 5), QStringLiteral("<Restaurant>"));
    WriteHost("HDD/APP/draw_res.bin", Resources("Bistro"));
    EXPECT_EQ(CategoryIndex::Instance().FindName(12, 5), QStringLiteral("<Restaurant>"));  // read once

    SetPoiRootMaker([](const SearchContext_Ptr&) { return CListQuery_Ptr(); });
    {
        SearchContext details;
        CSearchContext context(details);
    }
    SetPoiRootMaker({});
    EXPECT_EQ(CategoryIndex::Instance().FindName(12, 5), QStringLiteral("<Bistro>"));
}

}  // namespace
