// The stack of query levels of one place search: opening rows, going back, name searches, the
// list of all places, the region table, and the moves of the search centre with the items box.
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

// A category level that also makes the list of all its places.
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
    int made = 0;
    Level_Ptr allPlaces;
};
using FactoryLevel_Ptr = QSharedPointer<FactoryLevel>;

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
    ASSERT_EQ(found, category->allPlaces);
    EXPECT_EQ(category->allPlaces->filter, QStringLiteral("Mar"));
    EXPECT_EQ(category->resets, 1);
    EXPECT_TRUE(category->Blocked());

    // On a place list the text goes to the list itself.
    EXPECT_EQ(context.SearchByName(QStringLiteral("Mari")), found);
    EXPECT_EQ(category->allPlaces->filter, QStringLiteral("Mari"));
    EXPECT_EQ(category->allPlaces->resets, 1);
    EXPECT_FALSE(category->allPlaces->Blocked());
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
    }
    SetPlaceDatabases(nullptr);
}

}  // namespace
