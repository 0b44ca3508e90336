// The saved-search text: the writer's exact fields, escapes that survive a round trip, the reader's
// tolerance of malformed fields, and a search rebuilt level by level from its own text over a
// small tree of scripted levels.
#include "SavedSearchText.h"

#include "CSearchContext.h"
#include "CompositeLists.h"
#include "ListQueryFakes.h"
#include "ProductConfig.h"
#include "RowNames.h"
#include "SearchLocation.h"

#include <QMap>

#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace ns_PlaceSearch;
using placesearchtest::PlainObject;
using placesearchtest::ScriptedListQuery;

// A level whose rows open the levels given per row and whose list of all places is given; its
// rows stay over its own searches.
class IndexLevel : public ScriptedListQuery, public IListFactory {
public:
    IndexLevel(const QueryParams& params, const QString& name) : ScriptedListQuery(params, name)
    {
        SetTitle(name);
        withMethod = false;
        objectList = 0;
    }
    void AddRow(const QString& name, QList<CListQuery_Ptr> opens)
    {
        items.append(ISearchableObject_Ptr(new PlainObject(name)));
        rows.insert(static_cast<int>(items.size()) - 1, std::move(opens));
    }
    void ClearResults(int) override { SetListDirty(); }
    QList<IQuery_Ptr> CreateChildQueries(int index) override
    {
        QList<IQuery_Ptr> out;
        for (const CListQuery_Ptr& level : rows.value(index))
            out << level;
        return out;
    }
    CListQuery* GetOwner() override { return this; }
    CListQuery_Ptr CreateList() override { return all; }

    QMap<int, QList<CListQuery_Ptr>> rows;
    CListQuery_Ptr all;
};

// A list of places: a search centre with its own sort mode.
class PlacesLevel : public ScriptedListQuery {
public:
    PlacesLevel(const QueryParams& params, const QString& name) : ScriptedListQuery(params, name) { SetTitle(name); }
    int GetParamsSortMode() override { return sortMode; }
};

class LevelStack : public ISavedSearchLevels {
public:
    CListQuery_Ptr TopLevel() override { return levels.isEmpty() ? CListQuery_Ptr() : levels.last(); }
    void PushLevel(const CListQuery_Ptr& level) override { levels << level; }
    QList<CListQuery_Ptr> levels;
};

// Root (no name) → "Food" → "Pizza" → its places "Pizza places"; "Food" also lists all its
// places as "Food places".
class SavedSearchTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        const QueryParams params = CreateQueryParams(SearchContext_Ptr::create());
        root = QSharedPointer<IndexLevel>::create(params, QString());
        food = QSharedPointer<IndexLevel>::create(params, QStringLiteral("Food"));
        pizza = QSharedPointer<IndexLevel>::create(params, QStringLiteral("Pizza"));
        pizzaPlaces = QSharedPointer<PlacesLevel>::create(params, QStringLiteral("Pizza places"));
        foodPlaces = QSharedPointer<PlacesLevel>::create(params, QStringLiteral("Food places"));
        root->AddRow(QStringLiteral("Fuel"), {});
        root->AddRow(QStringLiteral("Food"), {food});
        food->AddRow(QStringLiteral("Pizza"), {pizza});
        food->all = foodPlaces;
        pizza->AddRow(QStringLiteral("Pizza places"), {pizzaPlaces});
        pizza->all = pizzaPlaces;
        stack.levels << root;
    }

    QSharedPointer<IndexLevel> root;
    QSharedPointer<IndexLevel> food;
    QSharedPointer<IndexLevel> pizza;
    QSharedPointer<PlacesLevel> pizzaPlaces;
    QSharedPointer<PlacesLevel> foodPlaces;
    LevelStack stack;
};

SSavedSearch PlacesSearch(QStringList names)
{
    SSavedSearch search;
    search.names = std::move(names);
    search.type = SSavedSearch::kTypeObjects;
    search.locationMode = 0;
    search.sortMode = 1;
    return search;
}

TEST(SavedSearchFormatTest, WritesTheDocumentedExamplesByteForByte)
{
    SSavedSearch rootAlone;
    EXPECT_EQ(FormatSavedSearch(rootAlone), QStringLiteral("; type=I"));

    EXPECT_EQ(FormatSavedSearch(PlacesSearch({"Food", "Pizza"})),
              QStringLiteral("Food, Pizza; type=O; search=by_name; sorting=name; location=current_pos"));

    SSavedSearch filtered = PlacesSearch({"Food", "Pizza"});
    filtered.filter = QStringLiteral("mill");
    EXPECT_EQ(FormatSavedSearch(filtered),
              QStringLiteral("Food, Pizza; type=O; search=by_name; sorting=name; filter=\"mill\"; location=current_pos"));

    SSavedSearch spaced = PlacesSearch({"Fast Food"});
    spaced.filter = QStringLiteral("old mill");
    spaced.locationMode = 1;
    spaced.sortMode = 0;
    EXPECT_EQ(FormatSavedSearch(spaced),
              QStringLiteral("Fast`spaceFood; type=O; search=by_nearest; sorting=nearest; filter=\"old`spacemill\"; "
                             "location=current_pos"));

    // Unknown modes write no field; empty names are left out; a level that is neither writes
    // field 0 alone.
    SSavedSearch odd = PlacesSearch({"", "Food", ""});
    odd.locationMode = 7;
    odd.sortMode = -1;
    EXPECT_EQ(FormatSavedSearch(odd), QStringLiteral("Food; type=O; location=current_pos"));
    SSavedSearch neither;
    neither.names = QStringList{"Food"};
    neither.type = SSavedSearch::kTypeNone;
    EXPECT_EQ(FormatSavedSearch(neither), QStringLiteral("Food"));
}

TEST(SavedSearchFormatTest, FixedCentreWritesLonBeforeLatWithSevenDecimalsAsPythonDoes)
{
    // Expected texts from Python's format(x, '.7f').
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{10.0, "10.0000000"},           {50.0, "50.0000000"},
                          {-0.00000005, "-0.0000000"},    {179.99999995, "179.9999999"},
                          {1e-8, "0.0000000"},            {51.477928, "51.4779280"},
                          {-33.86881975, "-33.8688198"},  {0.12345675, "0.1234568"},
                          {-180.0, "-180.0000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SSavedSearch search = PlacesSearch({});
        search.fixedCentre = true;
        search.longitude = c.value;
        search.latitude = c.value;
        const QString text = FormatSavedSearch(search);
        const QString number = QString::fromLatin1(c.text);
        EXPECT_TRUE(text.endsWith(QStringLiteral("; location=fixed; lon=") + number + QStringLiteral("; lat=") + number))
            << text.toStdString();
        const SSavedSearch read = ParseSavedSearch(text);
        EXPECT_TRUE(read.fixedCentre);
        EXPECT_DOUBLE_EQ(read.longitude, number.toDouble());
        EXPECT_DOUBLE_EQ(read.latitude, number.toDouble());
    }
}

TEST(SavedSearchFormatTest, EscapedNamesAndFiltersSurviveARoundTrip)
{
    const QStringList texts{"`",        ",",         " ",          ";",          "\"",         "=",
                            "`comma",   "`'",        "a`,b c;d",   "x=\"y\"",    "`space`semi", "`quote`eq",
                            "Café, Bar", "; type=O", "`semi",      "``comma,,"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        SSavedSearch search = PlacesSearch({text, QStringLiteral("tail ") + text});
        search.filter = text;
        const QString written = FormatSavedSearch(search);
        const SSavedSearch read = ParseSavedSearch(written);
        EXPECT_EQ(read.names, search.names) << written.toStdString();
        EXPECT_EQ(read.filter, text) << written.toStdString();
        EXPECT_EQ(read.type, SSavedSearch::kTypeObjects);
        EXPECT_EQ(read.sortMode, 1);
    }
    // The backtick before "comma" is escaped itself, so the name is not a comma on reading.
    EXPECT_EQ(FormatSavedSearch(PlacesSearch({"`comma"})).section(QLatin1Char(';'), 0, 0), QStringLiteral("`'comma"));
}

TEST(SavedSearchParseTest, SpecialTextsOnlyWhenTheWholeTextEqualsThem)
{
    EXPECT_EQ(ParseSavedSearch(QStringLiteral("#Nav:Currents")).searchKind, 2);
    EXPECT_EQ(ParseSavedSearch(QStringLiteral("#Nav:Tides")).searchKind, 3);
    EXPECT_TRUE(ParseSavedSearch(QStringLiteral("#Nav:Tides")).names.isEmpty());

    const SSavedSearch tail = ParseSavedSearch(QStringLiteral("#Nav:Tides; type=I"));
    EXPECT_EQ(tail.searchKind, 0);
    EXPECT_EQ(tail.names, QStringList{"#Nav:Tides"});
    EXPECT_EQ(tail.type, SSavedSearch::kTypeIndex);
}

TEST(SavedSearchParseTest, FieldsAreReadByTheSortingTableAndMalformedOnesChangeNothing)
{
    struct Case {
        const char* text;
        SSavedSearch::Type type;
        int location;
        int sort;
        bool fixed;
        double lon;
        double lat;
    };
    const Case cases[] = {
        {"", SSavedSearch::kTypeIndex, 2, 2, false, 0, 0},
        {"A; TYPE=o; Search=BY_NAME; sorting=Name", SSavedSearch::kTypeObjects, 0, 1, false, 0, 0},
        {"A; type; type==O; type=O=I; =O; sorting=; bogus=1", SSavedSearch::kTypeIndex, 2, 2, false, 0, 0},
        {"A; type=X; search=by_far; sorting=random; location=moon", SSavedSearch::kTypeIndex, 2, 2, false, 0, 0},
        {"A; lat=1.5; location=fixed; lon=-2.25", SSavedSearch::kTypeIndex, 2, 2, true, -2.25, 1.5},
        {"A; location=fixed; lon=east; lat=1,5", SSavedSearch::kTypeIndex, 2, 2, true, 0, 0},
        {"A; location=fixed; location=current_pos; search=by_nearest; sorting=nearest", SSavedSearch::kTypeIndex, 1,
         0, false, 0, 0},
        {"A; type=O; sorting=name; sorting=default", SSavedSearch::kTypeObjects, 2, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SSavedSearch read = ParseSavedSearch(QString::fromUtf8(c.text));
        EXPECT_EQ(read.type, c.type);
        EXPECT_EQ(read.locationMode, c.location);
        EXPECT_EQ(read.sortMode, c.sort);
        EXPECT_EQ(read.fixedCentre, c.fixed);
        EXPECT_DOUBLE_EQ(read.longitude, c.lon);
        EXPECT_DOUBLE_EQ(read.latitude, c.lat);
        EXPECT_TRUE(read.filter.isEmpty());
    }
    // Raw spaces are separators only: they go before anything is split.
    EXPECT_EQ(ParseSavedSearch(QStringLiteral(" Fast Food ,  Pizza ;type = O")).names,
              (QStringList{"FastFood", "Pizza"}));
    EXPECT_EQ(ParseSavedSearch(QStringLiteral(" Fast Food ,  Pizza ;type = O")).type, SSavedSearch::kTypeObjects);
    // Names may carry a raw "=" or double quote: field 0 is never split on them.
    EXPECT_EQ(ParseSavedSearch(QStringLiteral("a=b, \"c\"; type=I")).names, (QStringList{"a=b", "\"c\""}));
}

TEST_F(SavedSearchTextTest, ASearchRebuiltFromItsOwnTextHasTheSameLevelsAndSettings)
{
    stack.levels << food << pizza << pizzaPlaces;
    pizzaPlaces->method.method = 1;
    pizzaPlaces->sortMode = 0;
    pizzaPlaces->SetFilterText(QStringLiteral("old mill"));
    const SSavedSearch captured = CaptureSavedSearch(stack.levels, true, 10.0, 50.0);
    const QString text = FormatSavedSearch(captured);
    EXPECT_EQ(text, QStringLiteral("Food, Pizza, Pizza`spaceplaces; type=O; search=by_nearest; sorting=nearest; "
                                   "filter=\"old`spacemill\"; location=fixed; lon=10.0000000; lat=50.0000000"));

    // A fresh tree of the same names.
    pizzaPlaces->method.method = 2;
    pizzaPlaces->sortMode = 2;
    pizzaPlaces->SetFilterText(QString());
    LevelStack rebuilt;
    rebuilt.levels << root;
    const SSavedSearch read = ParseSavedSearch(text);
    EXPECT_TRUE(read.fixedCentre);
    EXPECT_DOUBLE_EQ(read.longitude, 10.0);
    EXPECT_DOUBLE_EQ(read.latitude, 50.0);
    ASSERT_TRUE(DescendSavedSearch(rebuilt, read));
    EXPECT_EQ(rebuilt.levels, stack.levels);
    const SSavedSearch again = CaptureSavedSearch(rebuilt.levels, read.fixedCentre, read.longitude, read.latitude);
    EXPECT_EQ(FormatSavedSearch(again), text);
}

TEST_F(SavedSearchTextTest, TypeOnOverAnIndexLevelOpensTheListOfAllItsPlaces)
{
    // "sorting=default" leaves the level's own sort mode alone.
    foodPlaces->sortMode = 1;
    ASSERT_TRUE(DescendSavedSearch(stack, ParseSavedSearch(QStringLiteral("Food; type=O; search=by_name; "
                                                                          "sorting=default; filter=\"mill\""))));
    EXPECT_EQ(stack.levels, (QList<CListQuery_Ptr>{root, food, foodPlaces}));
    EXPECT_EQ(foodPlaces->method.method, 0);
    EXPECT_EQ(foodPlaces->sortMode, 1);
    QString filter;
    foodPlaces->GetFilterText(filter);
    EXPECT_EQ(filter, QStringLiteral("mill"));

    // Type I over the same names stops at the index level.
    LevelStack index;
    index.levels << root;
    ASSERT_TRUE(DescendSavedSearch(index, ParseSavedSearch(QStringLiteral("Food; type=I"))));
    EXPECT_EQ(index.levels, (QList<CListQuery_Ptr>{root, food}));
    // The root alone.
    LevelStack alone;
    alone.levels << root;
    ASSERT_TRUE(DescendSavedSearch(alone, ParseSavedSearch(QStringLiteral("; type=I"))));
    EXPECT_EQ(alone.levels, QList<CListQuery_Ptr>{root});
}

TEST_F(SavedSearchTextTest, AMissingCategoryEndsTheDescentAndAppliesNothingMore)
{
    const bool complete = DescendSavedSearch(
        stack, ParseSavedSearch(QStringLiteral("Food, Sushi, Pizza; type=O; search=by_name; sorting=name; "
                                               "filter=\"mill\"")));
    EXPECT_FALSE(complete);
    EXPECT_EQ(stack.levels, (QList<CListQuery_Ptr>{root, food}));
    for (const QSharedPointer<PlacesLevel>& places : {pizzaPlaces, foodPlaces}) {
        EXPECT_EQ(places->method.method, 2);
        EXPECT_EQ(places->sortMode, 2);
        QString filter;
        places->GetFilterText(filter);
        EXPECT_TRUE(filter.isEmpty());
    }

    // A name that is not a category of the root leaves the root alone.
    LevelStack tides;
    tides.levels << root;
    EXPECT_FALSE(DescendSavedSearch(tides, ParseSavedSearch(QStringLiteral("#Nav:Tides; type=I"))));
    EXPECT_EQ(tides.levels, QList<CListQuery_Ptr>{root});

    // Names below a list of places are skipped: it opens nothing by name.
    LevelStack below;
    below.levels << root;
    EXPECT_TRUE(DescendSavedSearch(below, ParseSavedSearch(QStringLiteral("Food, Pizza, Pizza`spaceplaces, x, y"))));
    EXPECT_EQ(below.levels, (QList<CListQuery_Ptr>{root, food, pizza, pizzaPlaces}));
}

TEST_F(SavedSearchTextTest, CaptureTypesTheTopLevelAndLeavesEmptyNamesOut)
{
    EXPECT_EQ(FormatSavedSearch(CaptureSavedSearch(stack.levels, true, 1.0, 2.0)), QStringLiteral("; type=I"));
    stack.levels << food;
    EXPECT_EQ(FormatSavedSearch(CaptureSavedSearch(stack.levels, false, 0.0, 0.0)), QStringLiteral("Food; type=I"));
    // A level that is neither an index nor a centre: field 0 alone.
    auto plain = QSharedPointer<ScriptedListQuery>::create(CreateQueryParams(SearchContext_Ptr::create()), "x");
    plain->SetTitle(QStringLiteral("Plain"));
    plain->withMethod = false;
    stack.levels << plain;
    EXPECT_EQ(FormatSavedSearch(CaptureSavedSearch(stack.levels, true, 1.0, 2.0)), QStringLiteral("Food, Plain"));
}

TEST_F(SavedSearchTextTest, DescriptionNamesTheSearchAndTheFilter)
{
    struct Case {
        int method;
        const char* filter;
        const char* text;
    };
    const Case cases[] = {{0, "", "Alphabetical search"},
                          {1, "", "Distance search"},
                          {2, "", ""},
                          {0, "mill", "Alphabetical search | filter: \"mill\""},
                          {2, "old mill", "filter: \"old mill\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pizzaPlaces->method.method = c.method;
        pizzaPlaces->SetFilterText(QString::fromUtf8(c.filter));
        EXPECT_EQ(DescribeSearch(*pizzaPlaces), QString::fromUtf8(c.text));
    }
    // An index level has no centre; only its filter shows.
    food->SetFilterText(QStringLiteral("pi"));
    EXPECT_EQ(DescribeSearch(*food), QStringLiteral("filter: \"pi\""));
}

// A search context over the same tree: the text it writes rebuilds the same walk.
class SavedSearchContextTest : public SavedSearchTextTest {
protected:
    void SetUp() override
    {
        SavedSearchTextTest::SetUp();
        SetPoiRootMaker([this](const SearchContext_Ptr&) { return CListQuery_Ptr(root); });
    }
    void TearDown() override
    {
        SetPoiRootMaker({});
        ClearFixedSearchLocation();
    }
};

TEST_F(SavedSearchContextTest, TheTextOfAContextRebuildsItsLevelsFilterSortAndCentre)
{
    SearchContext details;
    details.flags = 0;
    auto context = std::make_unique<CSearchContext>(details);
    ASSERT_FALSE(context->Levels().isEmpty());
    context->Push(food);
    context->Push(pizza);
    context->Push(pizzaPlaces);
    pizzaPlaces->method.method = 0;
    pizzaPlaces->sortMode = 1;
    pizzaPlaces->SetFilterText(QStringLiteral("mill"));
    context->SetSearchCenter(10.0, 50.0);
    const QString text = SavedTextOf(*context);
    EXPECT_EQ(text, QStringLiteral("Food, Pizza, Pizza`spaceplaces; type=O; search=by_name; sorting=name; "
                                   "filter=\"mill\"; location=fixed; lon=10.0000000; lat=50.0000000"));
    context.reset();
    EXPECT_FALSE(IsSearchLocationFixed());

    pizzaPlaces->method.method = 2;
    pizzaPlaces->sortMode = 2;
    pizzaPlaces->SetFilterText(QString());
    const std::unique_ptr<CSearchContext> rebuilt = SearchContextFromText(text);
    ASSERT_TRUE(rebuilt);
    ASSERT_FALSE(rebuilt->Levels().isEmpty());
    EXPECT_EQ(rebuilt->CurrentLevel(), CListQuery_Ptr(pizzaPlaces));
    EXPECT_TRUE(IsSearchLocationFixed());
    EXPECT_EQ(SavedTextOf(*rebuilt), text);

    // A text of the current position clears the fixed centre.
    const std::unique_ptr<CSearchContext> current = SearchContextFromText(QStringLiteral("Food; type=I"));
    EXPECT_FALSE(IsSearchLocationFixed());
    EXPECT_EQ(SavedTextOf(*current), QStringLiteral("Food; type=I"));
}

TEST_F(SavedSearchContextTest, SpecialTextsSetTheSearchKindOfTheDetails)
{
    struct Case {
        const char* text;
        int kind;
    };
    for (const Case& c : {Case{"#Nav:Currents", kSearchCurrents}, Case{"#Nav:Tides", kSearchTides},
                          Case{"#Nav:Tides; type=I", kSearchPoi}, Case{"", kSearchPoi}}) {
        SCOPED_TRACE(c.text);
        const std::unique_ptr<CSearchContext> context = SearchContextFromText(QString::fromUtf8(c.text));
        ASSERT_TRUE(context);
        EXPECT_EQ(context->Details()->firstValue, c.kind);
    }
}

}  // namespace
