// The shortcut rows of a category list: the code and name of each, what a tap opens and which
// regions it searches, and when the affiliate rows stay shut.
#include "ShortcutRows.h"

#include "ListQueryFakes.h"
#include "ProductConfig.h"
#include "QueryTestSupport.h"
#include "ResultGroups.h"

#include <gtest/gtest.h>

using namespace ns_PlaceSearch;
using placesearchtest::CountingNameCache;
using placesearchtest::RecordingSearchFront;
using placesearchtest::Scripted;
using placesearchtest::ScriptedListQuery;

namespace {

class ShortcutRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        context = SearchContext_Ptr::create();
        QueryParams params = CreateQueryParams(context);
        params.filterText = "Oak";
        parentQuery = QSharedPointer<ScriptedListQuery>::create(params, "parent");
        parentQuery->regions = RegionNames_Ptr(new QStringList{"Europe"});
        parent = parentQuery;
    }
    static QStringList RegionsOf(ISpecialEntry& entry)
    {
        QStringList names{"stale"};
        entry.GetRegionNames(names);
        return names;
    }

    SearchContext_Ptr context;
    QSharedPointer<ScriptedListQuery> parentQuery;
    CListQuery_Ptr parent;
    RecordingSearchFront front;
    CountingNameCache cache;
};

TEST_F(ShortcutRowsTest, OnlyTheFourEntriesAnswerASpecialCode)
{
    struct Case {
        ISearchableObject_Ptr object;
        int code;
        QString name;
    };
    const Case cases[] = {
        {ISearchableObject_Ptr(new CSearchByNameEntry(parent, false)), 0x1, "Search by Name"},
        {ISearchableObject_Ptr(new CAllSubcategoriesEntry(parent)), 0x2, "All subcategories"},
        {ISearchableObject_Ptr(new CTravelAgentEntry(parent)), 0x2000000, "Travel Agent"},
        {ISearchableObject_Ptr(new CAaaEntry(parent)), 0x1000000, "AAA"},
        {ISearchableObject_Ptr(new placesearchtest::PlainObject("Fuel")), 0, "Fuel"},
        {ISearchableObject_Ptr(new CResultGroup("Food", "k")), 0, "Food"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(c.object->GetReservedValue(), c.code);
        QString name;
        EXPECT_EQ(c.object->GetName(name), c.name);
        if (c.code != 0) {
            EXPECT_EQ(c.object->IsMapObject(), 0);
            EXPECT_EQ(c.object->GetType(), 0);
        }
    }
}

TEST_F(ShortcutRowsTest, SearchByNameAsksForANameAndOpensTheParentsGroupQuery)
{
    placesearchtest::Recorder recorder;
    QObject::connect(parentQuery->GetEventsManager(), &CQuery_EventsMngrImpl::RequestStrFilter, &recorder,
                     &placesearchtest::Recorder::OnDone, Qt::DirectConnection);
    CSearchByNameEntry entry(parent, false);
    QList<IQuery_Ptr> queries;
    entry.CreateQueries(queries);

    EXPECT_EQ(recorder.seen, QStringList{"done"});
    EXPECT_EQ(front.log, QStringList{"prepare parent"});
    ASSERT_EQ(queries.size(), 1);
    ASSERT_EQ(parentQuery->groupsMade.size(), 1);
    EXPECT_EQ(queries[0].data(), parentQuery->groupsMade[0]);
    QString filter;
    queries[0]->GetFilterText(filter);
    EXPECT_EQ(filter, "Oak");
    EXPECT_EQ(RegionsOf(entry), QStringList{"Europe"});
}

TEST_F(ShortcutRowsTest, SearchByNameWithItsFlagStartsFromTheContext)
{
    CSearchByNameEntry entry(parent, true);
    QList<IQuery_Ptr> queries;
    entry.CreateQueries(queries);
    EXPECT_EQ(front.log, (QStringList{"place list '' []", "prepare place list"}));
    ASSERT_EQ(queries.size(), 1);
    ASSERT_EQ(front.placeLists.size(), 1);
    EXPECT_EQ(queries[0].data(), front.placeLists[0]->groupsMade.value(0));
    EXPECT_EQ(front.placeLists[0]->Params().context, context);
    EXPECT_EQ(parentQuery->groupsMade.size(), 0);
    EXPECT_TRUE(RegionsOf(entry).isEmpty());

    // A list that cannot group leaves the row nothing to open.
    parentQuery->withGroup = false;
    CSearchByNameEntry plain(parent, false);
    plain.CreateQueries(queries);
    EXPECT_TRUE(queries.isEmpty());
}

TEST_F(ShortcutRowsTest, AllSubcategoriesOpensTheParentsGroupQuery)
{
    CAllSubcategoriesEntry entry(parent);
    QList<IQuery_Ptr> queries;
    entry.CreateQueries(queries);
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(queries[0].data(), parentQuery->groupsMade.value(0));
    EXPECT_TRUE(front.log.isEmpty());
}

TEST_F(ShortcutRowsTest, AffiliateEntriesNeedTheirFlagAndRegionText)
{
    struct Case {
        const char* name;
        int32_t flags;
        QString aaaText;
        QString travelText;
        bool aaaOpens;
        bool travelOpens;
    };
    const Case cases[] = {
        {"flags set, no region texts", SearchContext::kAAA | SearchContext::kTravelAgent, "", "", false, false},
        {"region texts, flags clear", 0, "aaa.gmp", "travel.gmp", false, false},
        {"the default flags", SearchContext::kDefaultFlags, "aaa.gmp", "travel.gmp", false, false},
        {"travel agent only", SearchContext::kTravelAgent, "aaa.gmp", "travel.gmp", false, true},
        {"both", SearchContext::kAAA | SearchContext::kTravelAgent, "aaa.gmp", "travel.gmp", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context->flags = c.flags;
        context->aaaRegionText = c.aaaText;
        context->travelAgentRegionText = c.travelText;
        CAaaEntry aaa(parent);
        CTravelAgentEntry travel(parent);
        QList<IQuery_Ptr> queries;
        aaa.CreateQueries(queries);
        EXPECT_EQ(queries.size(), c.aaaOpens ? 1 : 0);
        EXPECT_EQ(RegionsOf(aaa), c.aaaOpens ? QStringList{"aaa.gmp"} : QStringList());
        travel.CreateQueries(queries);
        EXPECT_EQ(queries.size(), c.travelOpens ? 1 : 0);
        EXPECT_EQ(RegionsOf(travel), c.travelOpens ? QStringList{"travel.gmp"} : QStringList());
    }
}

TEST_F(ShortcutRowsTest, TravelAgentLinksTheSavedCategoriesByNumber)
{
    context->flags = SearchContext::kTravelAgent;
    context->travelAgentRegionText = "travel.gmp";
    context->travelAgentCategories = {70, 71};
    context->categoryIdentifiers = {"s33554432", "s16"};
    context->codedIdentifiers = 1;
    cache.EntryForCategoryName("Fuel");
    CTravelAgentEntry entry(parent);
    QList<IQuery_Ptr> queries;
    entry.CreateQueries(queries);

    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(cache.asked, (QStringList{"Fuel", "Travel Agent", "Next Map"}));
    EXPECT_EQ(front.log, (QStringList{"place list 'Travel Agent' [travel.gmp]", "restrict [70,71]", "place list '' []",
                                      "link 'Travel Agent' with '' [1,2]"}));
    EXPECT_EQ(queries[0], front.placeLists[0]);
    // The parent's filter and sort mode, in the parent's context.
    EXPECT_EQ(Scripted(queries[0])->Params().filterText, "Oak");
    EXPECT_EQ(Scripted(queries[0])->Params().context, context);

    // Without saved categories no second list is made.
    context->categoryIdentifiers.clear();
    front.log.clear();
    entry.CreateQueries(queries);
    EXPECT_EQ(front.log, (QStringList{"place list 'Travel Agent' [travel.gmp]", "restrict [70,71]"}));
}

TEST_F(ShortcutRowsTest, AaaOpensAPlaceListOverItsCategoriesAndRegion)
{
    context->flags = SearchContext::kAAA;
    context->aaaRegionText = "aaa.gmp";
    context->aaaCategories = {5};
    CAaaEntry entry(parent);
    QList<IQuery_Ptr> queries;
    entry.CreateQueries(queries);
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(front.log, (QStringList{"place list 'AAA' [aaa.gmp]", "restrict [5]"}));
    EXPECT_TRUE(cache.asked.isEmpty());
}

TEST_F(ShortcutRowsTest, WithoutTheSearchFrontTheAffiliatesOpenNothing)
{
    context->flags = SearchContext::kAAA | SearchContext::kTravelAgent;
    context->aaaRegionText = "aaa.gmp";
    context->travelAgentRegionText = "travel.gmp";
    SetSearchFrontMaker(nullptr);
    CAaaEntry aaa(parent);
    CTravelAgentEntry travel(parent);
    CSearchByNameEntry byName(parent, true);
    QList<IQuery_Ptr> queries;
    for (ISpecialEntry* entry : {static_cast<ISpecialEntry*>(&aaa), static_cast<ISpecialEntry*>(&travel),
                                 static_cast<ISpecialEntry*>(&byName)}) {
        entry->CreateQueries(queries);
        EXPECT_TRUE(queries.isEmpty());
    }
}

}  // namespace
