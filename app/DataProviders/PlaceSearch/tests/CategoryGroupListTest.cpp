// The category group list over fake databases: groups keyed by category, rows in code-unit
// order, the search that touches nothing, the cached sources, the merge that moves the kept
// places into the list's own output, and the enumeration of the installed sources.
#include "CategoryGroupList.h"

#include "FakePlaceEngine.h"
#include "PlaceListFakes.h"
#include "ProductConfig.h"
#include "QueryTestSupport.h"
#include "RowNames.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace ns_PlaceSearch;
using placesearchtest::RowNames;
using ns_PlaceSearch::fakeengine::FakePlaceDatabases;
using placesearchtest::CountedMember;
using placesearchtest::g_livePlaces;
using placesearchtest::Recorder;

// Hands out the group lists the level above would build and records what it was asked.
class RecordingGroupMaker : public ICategoryGroupMaker {
public:
    RecordingGroupMaker() { SetCategoryGroupMaker(this); }
    ~RecordingGroupMaker() override { SetCategoryGroupMaker(nullptr); }

    CListQuery_Ptr BuildGroupList(const CCategoryGroup& group, const SearchContext_Ptr& details,
                                  bool skipFlagged) override
    {
        built << group.Name();
        entriesSeen << static_cast<int>(group.Entries().size());
        lastDetails = details;
        lastSkipFlagged = skipFlagged;
        return CreateFallbackQuery(CreateQueryParams(details));
    }
    CListQuery_Ptr CreateAllPlacesList(CCategoryGroupList&) override { return {}; }
    QList<CListQuery_Ptr> CreateTravelAgentLists(const CCategoryGroupList_Ptr& list,
                                                const SearchContext_Ptr& details) override
    {
        travelAgentAsked = list;
        lastDetails = details;
        return travelAgentLists;
    }

    QStringList built;
    QList<int> entriesSeen;
    SearchContext_Ptr lastDetails;
    bool lastSkipFlagged = true;
    CCategoryGroupList_Ptr travelAgentAsked;
    QList<CListQuery_Ptr> travelAgentLists;
};

class CategoryGroupListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        g_livePlaces = 0;
        details = SearchContext_Ptr::create();
        databases.AddDatabase("/maps/east.img", 3, {{"East"}});
        databases.AddDatabase("\\maps\\west.img", 3, {{"West"}});
        east = SPlaceSource{databases.GetAt(0), databases.GetAt(0)->GetRegion(0)};
        west = SPlaceSource{databases.GetAt(1), databases.GetAt(1)->GetRegion(0)};
    }
    void TearDown() override { SetPlaceDatabases(nullptr); }

    static cvnBCPlace* NewPlace(int tag) { return new CountedMember(1.0f, tag); }
    static SCategoryGroupEntry Entry(const SPlaceSource& source, cvnBCPlace* place)
    {
        SCategoryGroupEntry entry;
        entry.source = source;
        entry.place = place;
        return entry;
    }

    SearchContext_Ptr details;
    FakePlaceDatabases databases;
    SPlaceSource east;
    SPlaceSource west;
};

TEST_F(CategoryGroupListTest, OneCategoryHeldByTwoDatabasesIsOneRowWhoseSourcesAreBoth)
{
    {
        CCategoryGroupList list(details, QString());
        list.AddEntry({"Restaurants", 7}, Entry(east, NewPlace(1)));
        // The key decides the group, whatever name the record carries.
        list.AddEntry({"Dining", 7}, Entry(west, NewPlace(2)));
        EXPECT_EQ(list.GetCount(), 1);
        EXPECT_EQ(RowNames(list), QStringList{"Restaurants"});

        QStringList sources;
        list.GetItemSources(sources, 0);
        EXPECT_EQ(sources, (QStringList{"east.img", "west.img"}));
        list.GetItemSources(sources, 1);
        EXPECT_TRUE(sources.isEmpty());
        list.GetItemSources(sources, -1);
        EXPECT_TRUE(sources.isEmpty());
        EXPECT_EQ(list.Store().GroupAt(0)->Entries().size(), 2u);
        EXPECT_EQ(list.OwnedPlaceCount(), 2);
        // The row's list is built over both entries.
        RecordingGroupMaker maker;
        EXPECT_EQ(list.CreateChildQueries(0).size(), 1);
        EXPECT_EQ(maker.entriesSeen, QList<int>{2});
    }
    // The list deleted the places it owned, once each.
    EXPECT_EQ(g_livePlaces.load(), 0);
}

TEST_F(CategoryGroupListTest, RowsAreInCodeUnitOrderAndRowNumbersFollowThatOrder)
{
    CCategoryGroupList list(details, QString());
    // Added in this order; code units put upper case before lower case and the umlaut last.
    const QStringList added{"eel", QString::fromUtf8("\xc3\x84pfel"), "Zebra", "Apple"};
    for (int i = 0; i < added.size(); ++i)
        list.AddEntry({added[i], i + 1}, Entry(i % 2 == 0 ? east : west, NewPlace(i)));

    EXPECT_EQ(RowNames(list), (QStringList{"Apple", "Zebra", "eel", QString::fromUtf8("\xc3\x84pfel")}));
    QStringList sources;
    list.GetItemSources(sources, 0);  // "Apple", added last, from the west
    EXPECT_EQ(sources, QStringList{"west.img"});
    list.GetItemSources(sources, 2);  // "eel", added first, from the east
    EXPECT_EQ(sources, QStringList{"east.img"});
}

TEST_F(CategoryGroupListTest, SearchSucceedsAndAnnouncesARadiusOfZeroWithoutTouchingTheGroups)
{
    CCategoryGroupList list(details, QStringLiteral("Travel"));
    list.AddEntry({"Hotels", 3}, Entry(east, NewPlace(1)));
    Recorder recorder;
    list.ConnectListChanged(&recorder, SLOT(OnChanged(double)), Qt::DirectConnection);
    list.RequestAbort();

    EXPECT_EQ(list.DoSearch(), 1);
    EXPECT_EQ(recorder.seen, QStringList{"changed 0"});
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Store().GroupAt(0)->Entries().size(), 1u);
    EXPECT_EQ(list.OwnedPlaceCount(), 1);
    QString title;
    list.GetTitle(title);
    EXPECT_EQ(title, "Travel");
}

TEST_F(CategoryGroupListTest, TheSourcesAreWorkedOutOnceWithoutRepeatsOrEmptySources)
{
    CCategoryGroupList list(details, QString());
    list.AddEntry({"Hotels", 3}, Entry(east, NewPlace(1)));
    list.AddEntry({"Hotels", 3}, Entry(SPlaceSource{}, NewPlace(2)));
    list.AddEntry({"Fuel", 4}, Entry(west, NewPlace(3)));
    list.AddEntry({"Fuel", 4}, Entry(east, NewPlace(4)));

    const SPlaceSources_Ptr first = list.GetCategories();
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (SPlaceSources{east, west}));
    EXPECT_EQ(GetCategoryNames(first), (QStringList{"East", "West"}));

    // Later groups do not change what the first call gave.
    SPlaceSource north{databases.GetAt(0), nullptr};
    list.AddEntry({"Parks", 5}, Entry(north, NewPlace(5)));
    EXPECT_EQ(list.GetCategories(), first);
    EXPECT_EQ(list.GetCategories()->size(), 2u);

    std::vector<int32_t> indices{99};
    list.GetGroupSourceIndices(1, SPlaceSources{west, east}, indices);
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1}));
    list.GetGroupSourceIndices(7, SPlaceSources{west, east}, indices);
    EXPECT_TRUE(indices.empty());
}

TEST_F(CategoryGroupListTest, AGroupOpensTheListBuiltForItLabelledWithThePath)
{
    RecordingGroupMaker maker;
    CCategoryGroupList list(details, QString());
    list.AddEntry({"Hotels", 3}, Entry(east, NewPlace(1)));
    list.AddEntry({"Fuel", 4}, Entry(west, NewPlace(2)));
    RowNames(list);

    struct Case {
        QString label;
        int row;
        QString expected;
    };
    for (const Case& c : {Case{QString(), 0, "Fuel"}, Case{"POI", 1, "POI\tHotels"}}) {
        SCOPED_TRACE(c.expected.toStdString());
        list.SetSecondText(c.label);
        const QList<IQuery_Ptr> opened = list.CreateChildQueries(c.row);
        ASSERT_EQ(opened.size(), 1);
        auto* child = dynamic_cast<CListQuery*>(opened.first().data());
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->SecondText(), c.expected);
    }
    EXPECT_EQ(maker.built, (QStringList{"Fuel", "Hotels"}));
    EXPECT_EQ(maker.lastDetails, details);
    EXPECT_FALSE(maker.lastSkipFlagged);
    EXPECT_TRUE(list.CreateChildQueries(2).isEmpty());
    EXPECT_EQ(maker.built.size(), 2);
    // The list of all places is never null, even when the level above gives none.
    EXPECT_TRUE(list.CreateList());
    EXPECT_EQ(AsListFactory(&list), static_cast<IListFactory*>(&list));
}

// Merging keeps the groups of the keys (all for no keys) with their places, which the list now
// owns; the places of the groups left out are deleted; the other list is left empty. Every
// place goes exactly once (the sanitizer build sees a double delete or a leak).
TEST_F(CategoryGroupListTest, MergingMovesTheKeptPlacesHereAndDeletesTheRest)
{
    struct Case {
        QList<int32_t> keys;
        QStringList rows;
        int livesAfterMerge;
    };
    for (const Case& c : {Case{{}, {"Fuel", "Hotels", "Parks"}, 5}, Case{{3, 5}, {"Hotels", "Parks"}, 4},
                          Case{{9}, {"Hotels"}, 1}}) {
        SCOPED_TRACE(c.rows.join(',').toStdString());
        g_livePlaces = 0;
        {
            CCategoryGroupList list(details, QString());
            list.AddEntry({"Hotels", 3}, Entry(east, NewPlace(0)));
            auto other = std::make_unique<CCategoryGroupList>(details, QString());
            cvnBCPlace* hotel = NewPlace(1);
            other->AddEntry({"Hotels", 3}, Entry(west, hotel));
            other->AddEntry({"Fuel", 4}, Entry(west, NewPlace(2)));
            other->AddEntry({"Parks", 5}, Entry(east, NewPlace(3)));
            other->AddEntry({"Parks", 5}, Entry(west, NewPlace(4)));
            other->GetCategories();

            list.MergeFrom(*other, c.keys);
            EXPECT_EQ(g_livePlaces.load(), c.livesAfterMerge);
            EXPECT_EQ(RowNames(list), c.rows);
            EXPECT_EQ(list.OwnedPlaceCount(), c.livesAfterMerge);
            EXPECT_EQ(list.OwnsPlace(hotel), c.keys.isEmpty() || c.keys.contains(3));
            EXPECT_EQ(other->GetCount(), 0);
            EXPECT_EQ(other->OwnedPlaceCount(), 0);
            EXPECT_TRUE(other->GetCategories()->empty());
            // The other list goes first: the moved places must not go with it.
            other.reset();
            EXPECT_EQ(g_livePlaces.load(), c.livesAfterMerge);
            QStringList sources;
            list.GetItemSources(sources, 0);
            EXPECT_FALSE(sources.isEmpty());
        }
        EXPECT_EQ(g_livePlaces.load(), 0);
    }
}

TEST_F(CategoryGroupListTest, MergingAListIntoItselfChangesNothing)
{
    CCategoryGroupList list(details, QString());
    list.AddEntry({"Hotels", 3}, Entry(east, NewPlace(0)));
    list.MergeFrom(list, {});
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.OwnedPlaceCount(), 1);
    EXPECT_EQ(g_livePlaces.load(), 1);
}

// Sources of the installed databases: include and exclude names compared through the sorting
// table, kinds 4, 3, 2, 1 before the rest, each database's regions in its order.
TEST_F(CategoryGroupListTest, SourcesAreEnumeratedByNameAndKind)
{
    FakePlaceDatabases installed;
    installed.AddDatabase("/maps/one.img", 1, {{"One A"}, {"One B"}});
    installed.AddDatabase("/maps/four.img", 4, {{"Four"}});
    installed.AddDatabase("/maps/seven.img", 7, {{"Seven"}});
    installed.AddDatabase("/maps/two.img", 2, {{"Two"}});
    installed.AddDatabase("/maps/three.img", 3, {{"Three"}});
    installed.AddDatabase("/maps/bare.img", 4);
    SetPlaceDatabases(&installed);

    struct Case {
        QStringList include;
        QStringList exclude;
        QStringList regions;
    };
    const QList<Case> cases{
        {{}, {}, {"Four", "Three", "Two", "One A", "One B", "Seven"}},
        {{"one.img", "four.img", "seven.img"}, {}, {"Four", "One A", "One B", "Seven"}},
        {{}, {"four.img", "two.img"}, {"Three", "One A", "One B", "Seven"}},
        {{"one.img"}, {"one.img"}, {}},
        {{"bare.img"}, {}, {}},
        {{"none.img"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.include.join(',') + " / " + c.exclude.join(',')).toStdString());
        const SPlaceSources_Ptr sources = EnumerateSources(c.include, c.exclude);
        ASSERT_TRUE(sources);
        EXPECT_EQ(GetCategoryNames(sources), c.regions);
    }
}

TEST_F(CategoryGroupListTest, WithoutDatabasesThereAreNoSourcesAndNoTravelAgent)
{
    SetPlaceDatabases(nullptr);
    details->flags |= SearchContext::kTravelAgent;
    details->travelAgentRegionText = QStringLiteral("agent.img");
    EXPECT_TRUE(EnumerateSources({}, {})->empty());
    EXPECT_FALSE(HasTravelAgentSource(details));
    RecordingGroupMaker maker;
    EXPECT_FALSE(MakeTravelAgentList(details));
    EXPECT_FALSE(maker.travelAgentAsked);
}

TEST_F(CategoryGroupListTest, TheTravelAgentListIsTheLastListMadeOverANewGroupList)
{
    FakePlaceDatabases installed;
    installed.AddDatabase("/maps/agent.img", 3, {{"Agent"}});
    SetPlaceDatabases(&installed);
    RecordingGroupMaker maker;

    struct Case {
        bool flag;
        QString name;
        bool offered;
    };
    for (const Case& c : {Case{false, "agent.img", false}, Case{true, QString(), false},
                          Case{true, "other.img", false}, Case{true, "agent.img", true}}) {
        SCOPED_TRACE(c.name.toStdString());
        details->flags = c.flag ? SearchContext::kTravelAgent : 0;
        details->travelAgentRegionText = c.name;
        EXPECT_EQ(HasTravelAgentSource(details), c.offered);
    }
    EXPECT_FALSE(HasTravelAgentSource(SearchContext_Ptr()));

    // No lists from the holder: none.
    EXPECT_FALSE(MakeTravelAgentList(details));
    ASSERT_TRUE(maker.travelAgentAsked);
    EXPECT_EQ(maker.travelAgentAsked->Context(), details);

    const CListQuery_Ptr first = CreateFallbackQuery(CreateQueryParams(details));
    const CListQuery_Ptr last = CreateFallbackQuery(CreateQueryParams(details));
    maker.travelAgentLists = {first, last};
    EXPECT_EQ(MakeTravelAgentList(details), last);
}

TEST_F(CategoryGroupListTest, PinnedNamesAreDecodedOnlyWhenTheDetailsCodeThem)
{
    struct Case {
        uint8_t coded;
        QStringList expected;
    };
    for (const Case& c : {Case{0, {"s1", "Fuel"}}, Case{1, {"Search by Name", "Fuel"}}}) {
        SCOPED_TRACE(c.coded);
        details->codedIdentifiers = c.coded;
        CCategoryGroupList list(details, QString());
        list.AddEntry({"Fuel", 4}, Entry(east, NewPlace(1)));
        IItemList_Ptr before;
        list.GetItems(before, true);
        SetPinnedNames(list, {"s1", "Fuel"});
        EXPECT_EQ(list.ItemSourceFilter(), c.expected);
        EXPECT_TRUE(list.IsListDirty());
        IItemList_Ptr after;
        list.GetItems(after, false);
        EXPECT_NE(after, before);
    }
}

TEST(RegionIndicesTest, ANewKeyIsAppendedAndAKnownOneGainsOnlyItsMissingIndices)
{
    SRegionIndexRecord record;
    MergeRegionIndices(record, {"a", {1, 2}});
    MergeRegionIndices(record, {"b", {4}});
    MergeRegionIndices(record, {"a", {3, 2, 1, 5}});
    ASSERT_EQ(record.entries.size(), 2u);
    EXPECT_EQ(record.entries[0].key, "a");
    EXPECT_EQ(record.entries[0].indices, (std::vector<int32_t>{1, 2, 3, 5}));
    EXPECT_EQ(record.entries[1].indices, (std::vector<int32_t>{4}));
    EXPECT_EQ(record.positions.value("b"), 1);
}

}  // namespace
