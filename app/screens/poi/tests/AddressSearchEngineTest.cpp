// The address search engine and its fields over fake map sets and fixed city and street lists:
// which map sets give countries and which country is current, the text match, typing with
// completion and next letters, the shrinking fetch, the two sort orders and their distances.
#include "AddressSearchEngine.h"
#include "AddressSearchFields.h"
#include "CSmartCitySearch.h"
#include "CStreetNumberSearch.h"
#include "CStreetSearch.h"
#include "FakeAddressData.h"
#include "cvnCDestinationSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace AddressTesting;

namespace {

std::string Narrow(const std::u16string& text)
{
    return QString::fromStdU16String(text).toStdString();
}

// The map sets, databases and lists of one test; the engine owns the access.
class AddressEngineTest : public testing::Test {
protected:
    FakeDatabase* Database(const std::string& name, int32_t kind)
    {
        m_databases.push_back(std::make_unique<FakeDatabase>(name, kind));
        return m_databases.back().get();
    }
    // A map set with a descriptor of that name and flags over the databases.
    FakeMapSet* MapSet(const std::string& name, uint32_t flags, std::vector<CMapInfoEntry*> databases)
    {
        m_sets.push_back(std::make_unique<FakeMapSet>(name));
        m_sets.back()->databases = std::move(databases);
        access->mapSets.push_back(m_sets.back().get());
        access->descriptors[name] = {name, flags};
        return m_sets.back().get();
    }
    // One text-named country with letters on for both fields.
    void OneCountry() { MapSet("Land", kAddressTextNameFlag | 0x40000 | 0x1000, {Database("land.db", 5)}); }
    void Cities()
    {
        access->lists.cities = {
            MakeCity(u"Berlin", u"Berlin", 13.4, 52.5, u"10115"),
            MakeCity(u"Bern", u"Bern", 7.45, 46.95, u"3000"),
            MakeCity(u"Bergen", u"Vestland", 5.32, 60.39, u"5003"),
            MakeCity(u"Bremen", u"Bremen", 8.8, 53.08, u"28195"),
            MakeCity(u"Zorro", u"Nowhere", 0.0, 0.0, u"99999"),
        };
    }
    std::shared_ptr<CAddressSearchEngine> Engine()
    {
        engine = std::make_shared<CAddressSearchEngine>(5, std::move(m_owned));
        return engine;
    }
    std::vector<std::string> CountryNames() const
    {
        std::vector<std::string> names;
        for (const AddressCountry& c : engine->GetCountries()) {
            names.push_back(c.CountryName());
        }
        return names;
    }

    std::vector<std::unique_ptr<FakeDatabase>> m_databases;
    std::vector<std::unique_ptr<FakeMapSet>> m_sets;
    std::unique_ptr<FakeMapAccess> m_owned = std::make_unique<FakeMapAccess>();

public:
    FakeMapAccess* access = m_owned.get();
    std::shared_ptr<CAddressSearchEngine> engine;
};

void Type(CAddressSearchField& field, const char16_t* text)
{
    for (; *text != 0; ++text) {
        field.AddChar(*text);
    }
}

std::vector<std::string> ResultNames(CAddressResultList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) {
        AddressSearchItem item;
        list.GetItem(i, item);
        names.push_back(Narrow(item.name));
    }
    return names;
}

// ---------------------------------------------------------------------------------------------
// Countries

TEST_F(AddressEngineTest, MapSetsGiveCountriesByTheirFlagsAndDatabaseKinds)
{
    struct Case {
        const char* what;
        uint32_t flags;
        std::vector<int> kinds;  // -1: a database the engine cannot give
        std::vector<std::string> countries;
    };
    const Case cases[] = {
        {"no listed or text-name flag", 0x40000 | 0x1000, {5}, {}},
        {"no database of kind 5", kAddressListedFlag, {1, 3}, {}},
        {"each kind-5 database its own, by its own name", kAddressListedFlag, {5, 1, 5}, {"db0", "db2"}},
        {"the text-name flag gives one, by the set's name", kAddressTextNameFlag, {1, 5, 5}, {"Set"}},
        {"a missing database is passed over", kAddressListedFlag, {-1, 5}, {"db1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_owned = std::make_unique<FakeMapAccess>();
        access = m_owned.get();
        std::vector<CMapInfoEntry*> databases;
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            databases.push_back(c.kinds[i] < 0 ? nullptr : Database("db" + std::to_string(i), c.kinds[i]));
        }
        MapSet("Set", c.flags, databases);
        Engine();
        const bool opened = engine->OpenCountry(-1);
        EXPECT_EQ(CountryNames(), c.countries);
        EXPECT_EQ(opened, !c.countries.empty());
        EXPECT_EQ(engine->GetCurrentCountry(), c.countries.empty() ? -1 : 0);
        EXPECT_EQ(engine->GetDestinationSelection() != nullptr, opened);
        EXPECT_EQ(engine->GetCitySearch(false) != nullptr, opened);
        EXPECT_EQ(engine->GetZipCitySearch() != nullptr, opened);
    }
}

TEST_F(AddressEngineTest, CountryNamesSortByByteValueAndSetsWithoutDescriptorAreSkipped)
{
    MapSet("a", kAddressTextNameFlag, {Database("x.db", 5)});
    MapSet("B", kAddressTextNameFlag, {Database("y.db", 5)});
    MapSet("Mid", kAddressListedFlag, {Database("Aland.db", 5)});
    FakeMapSet* bare = MapSet("bare", kAddressTextNameFlag, {Database("z.db", 5)});
    access->descriptors.erase(bare->GetName());
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    // As LC_ALL=C sort: upper case before lower case.
    EXPECT_EQ(CountryNames(), (std::vector<std::string>{"Aland.db", "B", "a"}));
}

TEST_F(AddressEngineTest, FlagsOfTheCurrentCountryTurnTheNextLetterModesOn)
{
    struct Case {
        uint32_t flags;
        bool cityLetters;
        bool streetLetters;
    };
    const Case cases[] = {
        {kAddressListedFlag, false, false},
        {kAddressListedFlag | kAddressCityLettersFlag, true, false},
        {kAddressListedFlag | kAddressStreetLettersFlag, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        m_owned = std::make_unique<FakeMapAccess>();
        access = m_owned.get();
        MapSet("Set", c.flags, {Database("d", 5)});
        Engine();
        EXPECT_FALSE(engine->HasCityNextLetters(false));  // no country open yet
        ASSERT_TRUE(engine->OpenCountry(-1));
        EXPECT_EQ(engine->HasCityNextLetters(false), c.cityLetters);
        EXPECT_FALSE(engine->HasCityNextLetters(true));
        EXPECT_EQ(engine->HasStreetNextLetters(), c.streetLetters);

        CCitySearchField city(engine, 0);
        CCitySearchField zip(engine, 1);
        CStreetSearchField street(engine);
        CStreetNumberSearchField number(engine);
        EXPECT_EQ(city.GetType(), c.cityLetters ? 3 : 2);
        EXPECT_EQ(zip.GetType(), 2);
        EXPECT_EQ(street.GetType(), c.streetLetters ? 3 : 2);
        EXPECT_EQ(number.GetType(), c.streetLetters ? 5 : 4);
    }
}

TEST_F(AddressEngineTest, ThePositionPicksTheCountryOfTheRoadUnderIt)
{
    struct Case {
        const char* what;
        bool handle;
        bool matchReadable;
        bool matchFilled;
        bool nearRoad;
        int roadDatabase;  // index into the databases, -1 an unknown one
        std::string current;
        bool looksNear;
    };
    const Case cases[] = {
        {"no result, no road: the first", true, false, false, false, 0, "Alpha", true},
        {"the matched road's country", true, true, true, false, 1, "Beta", false},
        {"the road near the result's position", true, true, false, true, 2, "Gamma", true},
        {"a road of no listed country: the first", true, true, true, false, -1, "Alpha", false},
        {"no database handle: the first", false, true, true, false, 1, "Alpha", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_owned = std::make_unique<FakeMapAccess>();
        access = m_owned.get();
        std::vector<FakeDatabase*> dbs = {Database("a.db", 5), Database("b.db", 5), Database("c.db", 5)};
        // Engine order differs from name order.
        MapSet("Gamma", kAddressTextNameFlag, {dbs[2]});
        MapSet("Alpha", kAddressTextNameFlag, {dbs[0]});
        MapSet("Beta", kAddressTextNameFlag, {dbs[1]});
        FakeDatabase* elsewhere = Database("other.db", 1);
        access->hasHandle = c.handle;
        if (c.matchReadable) {
            access->matchedSegment = c.matchFilled ? MakeSegment(7) : CRoadSegment();
            access->matchedLongitude = 10500000;
            access->matchedLatitude = 60250000;
        }
        if (c.nearRoad) {
            access->nearSegment = MakeSegment(7);
        }
        access->segmentDatabases[7] = c.roadDatabase < 0 ? elsewhere : dbs[static_cast<size_t>(c.roadDatabase)];
        Engine();
        ASSERT_TRUE(engine->OpenCountry(-1));
        EXPECT_EQ(engine->GetCountries()[static_cast<size_t>(engine->GetCurrentCountry())].CountryName(), c.current);
        EXPECT_EQ(access->matchReads, 1);
        ASSERT_EQ(access->nearCalls.size(), c.looksNear ? 1u : 0u);
        if (c.looksNear && c.matchReadable) {
            // The result's second value with its sign changed.
            EXPECT_DOUBLE_EQ(access->nearCalls[0].x, 10.5);
            EXPECT_DOUBLE_EQ(access->nearCalls[0].y, -60.25);
        }
        if (c.looksNear) {
            EXPECT_EQ(access->nearCalls[0].radius, 1000.0);
            EXPECT_EQ(access->nearCalls[0].flags, 0xFFFFu);
        }
        // The selection is bound to the country's own database and set, with the value 5.
        ASSERT_EQ(access->selections.size(), 1u);
        const SelectionRecord& s = access->selections[0];
        const AddressCountry& country = engine->GetCountries()[static_cast<size_t>(engine->GetCurrentCountry())];
        EXPECT_EQ(s.database, country.database);
        EXPECT_EQ(s.mapSet, access->FindMapSetOfDatabase(country.database->GetName()));
        EXPECT_EQ(s.handle, c.handle ? access->Handle() : nullptr);
        EXPECT_EQ(s.textName, 1);
        EXPECT_EQ(s.selectionValue, 5);
    }
}

TEST_F(AddressEngineTest, OneCountryNeverReadsThePosition)
{
    OneCountry();
    access->matchedSegment = MakeSegment(1);
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    EXPECT_EQ(engine->GetCurrentCountry(), 0);
    EXPECT_EQ(access->matchReads, 0);
    EXPECT_TRUE(access->nearCalls.empty());
}

TEST_F(AddressEngineTest, AValidIndexOpensThatCountryWithoutRebuildingTheList)
{
    MapSet("A", kAddressTextNameFlag, {Database("a", 5)});
    MapSet("B", kAddressTextNameFlag, {Database("b", 5)});
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    access->mapSets.pop_back();  // a rebuild would lose "B"
    ASSERT_TRUE(engine->OpenCountry(1));
    EXPECT_EQ(engine->GetCurrentCountry(), 1);
    EXPECT_EQ(CountryNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(access->matchReads, 1);
    // An index past the list rebuilds it.
    ASSERT_TRUE(engine->OpenCountry(5));
    EXPECT_EQ(CountryNames(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(engine->GetCurrentCountry(), 0);
}

// The maps change under an open country: the engine keeps it and its searches rather than
// leaving searches over a deleted selection.
TEST_F(AddressEngineTest, AFailedOpenKeepsTheFormerCountryAndItsSearches)
{
    OneCountry();
    Cities();
    access->longitude = 7.0;
    access->latitude = 47.0;
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    cvnCDestinationSelection* selection = engine->GetDestinationSelection();
    CSmartCitySearch* search = engine->GetCitySearch(false);
    CCitySearchField field(engine, 0);
    Type(field, u"BE");

    access->mapSets.clear();
    EXPECT_FALSE(engine->OpenCountry(-1));
    EXPECT_EQ(engine->GetCurrentCountry(), 0);
    EXPECT_EQ(CountryNames(), (std::vector<std::string>{"Land"}));
    EXPECT_EQ(engine->GetDestinationSelection(), selection);
    EXPECT_EQ(engine->GetCitySearch(false), search);
    EXPECT_EQ(access->contextsAlive, 1);

    // The searches still run (ASan would catch a deleted selection or context here).
    Type(field, u"R");
    std::u16string completion;
    EXPECT_TRUE(field.GetCompletion(completion));
    AddressResultPosition begin, end;
    field.GetResults(begin, end);
    EXPECT_EQ(end.index, 3);
}

TEST_F(AddressEngineTest, ReopeningReplacesTheSearchesAndDropsTheOldOnes)
{
    OneCountry();
    Cities();
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    CStreetSearchField street(engine);
    street.Open(access->lists.cities[0], true, false);
    CStreetNumberSearchField number(engine);
    number.Open(cvnPlaceKind4());
    ASSERT_NE(engine->GetStreetSearch(), nullptr);
    ASSERT_TRUE(engine->OpenCountry(0));
    EXPECT_EQ(access->contextsAlive, 1);
    EXPECT_EQ(access->selections.size(), 2u);
    // The street searches read the former context: they go with it.
    EXPECT_EQ(engine->GetStreetSearch(), nullptr);
    EXPECT_EQ(engine->GetStreetNumberSearch(), nullptr);
    street.AddChar(u'A');  // no search: nothing found, no crash
    EXPECT_FALSE(street.HasMatch());
}

TEST_F(AddressEngineTest, WithoutACountryTheFieldsFindNothing)
{
    Engine();
    EXPECT_FALSE(engine->OpenCountry(-1));
    EXPECT_EQ(engine->GetCurrentCountry(), -1);
    CCitySearchField city(engine, 0);
    Type(city, u"BER");
    std::u16string completion;
    EXPECT_FALSE(city.GetCompletion(completion));
    AddressResultPosition begin, end;
    city.GetResults(begin, end);
    EXPECT_EQ(end.index, 0);
    EXPECT_EQ(Narrow(city.GetText()), "BER");
}

// ---------------------------------------------------------------------------------------------
// Text match

TEST_F(AddressEngineTest, FindTextMatchesUnderTheSortTable)
{
    Engine();
    struct Case {
        const char16_t* text;
        const char16_t* typed;
        int start;
        int position;
    };
    const Case cases[] = {
        {u"Berlin", u"Ber", 0, 0},
        {u"Berlin", u"ER", 0, 1},       // case folds
        {u"Bérlin", u"BER", 0, 0},      // so do diacritics
        {u"Berlin", u"lin", 0, 3},
        {u"abcabc", u"abc", 1, 3},
        {u"Ber", u"Berlin", 0, -1},     // longer than the text
        {u"Berlin", u"x", 0, -1},
        {u"Berlin", u"Ber", 7, -1},     // start past the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text) + " / " + Narrow(c.typed));
        EXPECT_EQ(engine->FindText(c.text, c.typed, c.start), c.position);
    }
    EXPECT_EQ(engine->FindText(nullptr, u"a", 0), -1);
    EXPECT_EQ(engine->FindText(u"a", nullptr, 0), -1);
}

// ---------------------------------------------------------------------------------------------
// City field

TEST_F(AddressEngineTest, TypingKeepsCompletionAndNextLettersInStep)
{
    OneCountry();
    Cities();
    access->longitude = 7.0;  // near Bern
    access->latitude = 47.0;
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    CCitySearchField field(engine, 0);
    // The letters of an empty text come with the field.
    EXPECT_EQ(Narrow(field.GetNextLetters()), "BZ");
    struct Step {
        char16_t key;  // 0: backspace
        const char* typed;
        const char* completion;
        const char* letters;
    };
    const Step steps[] = {
        {u'b', "b", "Bern", "ER"},
        // Each longer prefix proposes the next nearest city no shorter one proposed.
        {u'E', "bE", "Berlin", "R"},
        {u'R', "bER", "Bergen", "LNG"},
        {u'L', "bERL", "Berlin", "I"},
        {0, "bER", "Bergen", "LNG"},
        {u'X', "bERX", "", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        if (s.key == 0) {
            field.RemoveLast();
        } else {
            field.AddChar(s.key);
        }
        EXPECT_EQ(Narrow(field.GetText()), s.typed);
        EXPECT_EQ(Narrow(engine->GetCitySearch(false)->GetTyped()), s.typed);
        std::u16string completion;
        EXPECT_EQ(field.GetCompletion(completion), s.completion[0] != 0);
        EXPECT_EQ(Narrow(completion), s.completion);
        EXPECT_EQ(field.HasMatch(), s.completion[0] != 0);
        EXPECT_EQ(Narrow(field.GetNextLetters()), s.letters);
    }
}

TEST_F(AddressEngineTest, PostalCodeFieldHasAnEmptyCompletionThatCounts)
{
    OneCountry();
    Cities();
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    CCitySearchField zip(engine, 1);
    Type(zip, u"30");
    EXPECT_EQ(Narrow(engine->GetZipCitySearch()->GetTyped()), "30");
    EXPECT_TRUE(engine->GetCitySearch(false)->GetTyped().empty());
    std::u16string completion = u"stale";
    // No nearest city is looked for in postal-code mode.
    EXPECT_FALSE(zip.GetCompletion(completion));
    AddressResultPosition begin, end;
    zip.GetResults(begin, end);
    ASSERT_EQ(end.index, 1);
    ASSERT_TRUE(zip.SelectItem(0));
    EXPECT_TRUE(zip.GetCompletion(completion));
    EXPECT_TRUE(completion.empty());
}

TEST_F(AddressEngineTest, AFetchDropsTypedCharactersUntilItFindsSomething)
{
    OneCountry();
    Cities();
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    struct Case {
        const char16_t* typed;
        const char* left;
        int count;
    };
    const Case cases[] = {
        {u"BER", "BER", 3},
        {u"BERXQ", "BER", 3},
        {u"BRX", "BR", 1},
        {u"QQ", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        CCitySearchField field(engine, 0);
        engine->GetCitySearch(false)->Clear();
        Type(field, c.typed);
        AddressResultPosition begin, end;
        field.GetResults(begin, end);
        EXPECT_EQ(Narrow(field.GetText()), c.left);
        EXPECT_EQ(Narrow(engine->GetCitySearch(false)->GetTyped()), c.left);
        EXPECT_EQ(begin.index, 0);
        EXPECT_EQ(end.index, c.count);
        EXPECT_EQ(begin.list, &field.Results());
        EXPECT_EQ(field.Results().GetCount(), c.count);
        engine->GetCitySearch(false)->Clear();
    }
}

TEST_F(AddressEngineTest, SortToggleReordersByNameThenByDistance)
{
    OneCountry();
    Cities();
    access->lists.cities.push_back(MakeCity(u"Bern", u"Aargau", 8.0, 47.4));
    access->longitude = 7.44;  // in Bern
    access->latitude = 46.95;
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    access->lists.cities.push_back(MakeCity(u"Bzero", u"Nowhere", 0.0, 0.0));
    CCitySearchField field(engine, 0);
    Type(field, u"B");
    AddressResultPosition begin, end;
    field.GetResults(begin, end);
    EXPECT_EQ(field.GetSortType(), IAddressSearchSortTypes::NoSort);
    EXPECT_EQ(ResultNames(field.Results()),
              (std::vector<std::string>{"Berlin", "Bern", "Bergen", "Bremen", "Bern", "Bzero"}));

    ASSERT_TRUE(field.ApplySort(begin, end));
    EXPECT_EQ(field.GetSortType(), IAddressSearchSortTypes::SortByName);
    EXPECT_EQ(end.index, 6);
    // Same names order by region: Aargau's Bern before Bern's.
    EXPECT_EQ(ResultNames(field.Results()),
              (std::vector<std::string>{"Bergen", "Berlin", "Bern", "Bern", "Bremen", "Bzero"}));
    AddressSearchItem item;
    field.Results().GetItem(2, item);
    EXPECT_EQ(Narrow(item.address), "Aargau");
    // Already in that order: nothing to do.
    EXPECT_FALSE(field.ApplySort(begin, end));

    field.ToggleSort();
    EXPECT_EQ(field.GetRequestedSort(), IAddressSearchSortTypes::SortByDistance);
    ASSERT_TRUE(field.ApplySort(begin, end));
    EXPECT_EQ(field.GetSortType(), IAddressSearchSortTypes::SortByDistance);
    // The place without a position first.
    EXPECT_EQ(ResultNames(field.Results()),
              (std::vector<std::string>{"Bzero", "Bern", "Bern", "Bremen", "Berlin", "Bergen"}));
    field.Results().GetItem(0, item);
    EXPECT_EQ(item.distance, -1.0);
    field.Results().GetItem(1, item);
    EXPECT_EQ(Narrow(item.address), "Bern, 3000");
    EXPECT_GT(item.distance, 0.0);
    EXPECT_LT(item.distance, 1000.0);

    field.ToggleSort();
    EXPECT_EQ(field.GetRequestedSort(), IAddressSearchSortTypes::SortByName);
    // A new fetch starts unsorted.
    field.GetResults(begin, end);
    EXPECT_EQ(field.GetSortType(), IAddressSearchSortTypes::NoSort);
}

TEST_F(AddressEngineTest, SelectingAResultTakesItAsTheCity)
{
    OneCountry();
    Cities();
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    CCitySearchField field(engine, 0);
    Type(field, u"BER");
    AddressResultPosition begin, end;
    field.GetResults(begin, end);
    ASSERT_TRUE(field.ApplySort(begin, end));

    EXPECT_FALSE(field.SelectItem(-1));
    EXPECT_EQ(field.Results().GetCount(), 0);
    EXPECT_EQ(field.GetSortType(), IAddressSearchSortTypes::SortByName);  // kept

    field.GetResults(begin, end);
    EXPECT_FALSE(field.SelectItem(3));  // past the results
    ASSERT_TRUE(field.SelectItem(2));
    EXPECT_EQ(std::u16string(field.GetCity().GetCityName()), u"Bergen");
    EXPECT_EQ(field.Results().GetCount(), 0);
    std::u16string completion;
    ASSERT_TRUE(field.GetCompletion(completion));
    EXPECT_EQ(Narrow(completion), "Bergen");

    field.ClearResults();
    EXPECT_EQ(field.GetSortType(), IAddressSearchSortTypes::NoSort);
}

TEST_F(AddressEngineTest, DisplayNameIsTheSecondNameWhenItsFlagIsSet)
{
    cvnCCity city = MakeCity(u"Kristiania", u"Oslo", 10.7, 59.9, u"0150");
    EXPECT_EQ(std::u16string(CityDisplayName(city)), u"Kristiania");
    city.SetSettlementName(u"Oslo sentrum");
    city.SetSettlementFlag(1);
    EXPECT_EQ(std::u16string(CityDisplayName(city)), u"Oslo sentrum");
    CCityResultList list;
    list.Output().Add(new cvnCCity(city));
    list.Output().Add(new cvnCCity(MakeCity(u"Nowhere", u"X", 0.0, 0.0)));
    AddressSearchItem item;
    list.GetItem(0, item);
    EXPECT_EQ(Narrow(item.name), "Oslo sentrum");
    EXPECT_EQ(Narrow(item.address), "Oslo, 0150");
    list.GetItem(1, item);
    EXPECT_EQ(Narrow(item.address), "X");
    EXPECT_EQ(item.distance, -1.0);
    list.GetItem(2, item);  // past the list
    EXPECT_TRUE(item.name.empty());
}

// ---------------------------------------------------------------------------------------------
// Distances

struct DistancePair {
    double lon1, lat1, lon2, lat2, metres;
};

TEST(AddressDistanceTest, DistancesAgreeWithGeodesicsOnTheProjectSphere)
{
    const DistancePair pairs[] = {
#include "AddressDistances.inc"
    };
    for (const DistancePair& p : pairs) {
        SCOPED_TRACE(testing::Message() << p.lon1 << "," << p.lat1 << " -> " << p.lon2 << "," << p.lat2);
        CCityResultList list;
        list.SetReference(static_cast<int32_t>(std::lround(p.lon1 * 1e6)),
                          static_cast<int32_t>(std::lround(p.lat1 * 1e6)));
        list.Output().Add(new cvnCCity(MakeCity(u"C", u"R", p.lon2, p.lat2)));
        AddressSearchItem item;
        list.GetItem(0, item);
        EXPECT_NEAR(item.distance, p.metres, p.metres * 1e-9 + 1e-3);
        // The distance order measures the same, as a float.
        SetPlaceDistanceReference(list.RefLongitude(), list.RefLatitude());
        EXPECT_NEAR(PlaceDistanceFromReference(*list.Output().GetAt(0)), p.metres, p.metres * 1e-6);
    }
    SetPlaceDistanceReference(0, 0);
}

TEST(AddressDistanceTest, ClosePairsTakeTheFlatForm)
{
    // Within 0.2 degree on both axes: 111120 m per degree, longitude by the mean latitude's cosine.
    const double lon1 = 10.0, lat1 = 60.0, lon2 = 10.1, lat2 = 60.05;
    const double meanLat = (lat1 + lat2) / 2.0 * M_PI / 180.0;
    const double dx = (lon2 - lon1) * std::cos(meanLat) * 111120.0;
    const double dy = (lat2 - lat1) * 111120.0;
    CCityResultList list;
    list.SetReference(10000000, 60000000);
    list.Output().Add(new cvnCCity(MakeCity(u"C", u"R", lon2, lat2)));
    AddressSearchItem item;
    list.GetItem(0, item);
    EXPECT_NEAR(item.distance, std::hypot(dx, dy), 0.01);
}

TEST(AddressDistanceTest, TheDistanceOrderPutsPlacesWithoutPositionFirst)
{
    SetPlaceDistanceReference(7000000, 47000000);
    const cvnCCity near = MakeCity(u"Near", u"", 7.1, 47.0);
    const cvnCCity far = MakeCity(u"Far", u"", 9.0, 47.0);
    const cvnCCity none = MakeCity(u"None", u"", 0.0, 0.0);
    const cvnPlaceKind4 street;
    EXPECT_EQ(PlaceDistanceFromReference(none), -1.0f);
    EXPECT_EQ(PlaceDistanceFromReference(street), -1.0f);  // a kind without a position
    EXPECT_TRUE(PlaceDistanceLess(&none, &near));
    EXPECT_TRUE(PlaceDistanceLess(&near, &far));
    EXPECT_FALSE(PlaceDistanceLess(&far, &near));
    EXPECT_FALSE(PlaceDistanceLess(&near, &near));
    // Without a reference point nothing has a distance.
    SetPlaceDistanceReference(0, 0);
    EXPECT_EQ(PlaceDistanceFromReference(near), -1.0f);
    EXPECT_FALSE(PlaceDistanceLess(&near, &far));
}

// ---------------------------------------------------------------------------------------------
// Street and number fields

TEST_F(AddressEngineTest, StreetFieldFindsTheFirstStreetAndSplitsItsName)
{
    OneCountry();
    Cities();
    access->lists.streets = {MakeStreet(u"Hauptstraße", 11), MakeStreet(u"Hafenweg", 12),
                             MakeStreet(u"Gartenweg", 13)};
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    CStreetSearchField field(engine);
    field.AddChar(u'H');  // before Open: no search
    EXPECT_FALSE(field.HasMatch());
    field.Open(access->lists.cities[0], true, false);
    ASSERT_NE(engine->GetStreetSearch(), nullptr);
    EXPECT_TRUE(field.GetText().empty());
    EXPECT_EQ(Narrow(field.GetNextLetters()), "HG");

    EXPECT_TRUE(field.AddChar(u'h'));
    EXPECT_TRUE(field.AddChar(u'A'));
    std::u16string completion;
    ASSERT_TRUE(field.GetCompletion(completion));
    EXPECT_EQ(completion, u"Hauptstraße");
    EXPECT_EQ(field.GetStreet().GetRecordId(), 11);
    // The name crosses in the map's code page (1252).
    EXPECT_STREQ(field.GetTextPart(0), "Hauptstra\xDF" "e");
    EXPECT_EQ(Narrow(field.GetNextLetters()), "UF");

    EXPECT_FALSE(field.AddChar(u'Q'));
    EXPECT_FALSE(field.GetCompletion(completion));
    EXPECT_TRUE(completion.empty());
    field.RemoveLast();
    EXPECT_TRUE(field.GetCompletion(completion));
    EXPECT_EQ(Narrow(engine->GetStreetSearch()->GetTyped()), "hA");

    field.Close();
    EXPECT_EQ(engine->GetStreetSearch(), nullptr);
}

TEST_F(AddressEngineTest, StreetResultsShrinkAndASelectedStreetIsKept)
{
    OneCountry();
    Cities();
    access->lists.streets = {MakeStreet(u"Hauptstraße", 11), MakeStreet(u"Hafenweg", 12)};
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    CStreetSearchField field(engine);
    field.Open(access->lists.cities[0], true, true);
    Type(field, u"HAZZ");
    AddressResultPosition begin, end;
    field.GetResults(begin, end);
    EXPECT_EQ(Narrow(field.GetText()), "HA");
    ASSERT_EQ(end.index, 2);
    AddressSearchItem item;
    begin.list->GetItem(1, item);
    EXPECT_EQ(Narrow(item.name), "Hafenweg");
    EXPECT_TRUE(item.address.empty());
    EXPECT_EQ(item.distance, 0.0);
    // No sort for streets.
    EXPECT_FALSE(field.ApplySort(begin, end));
    EXPECT_EQ(field.GetSortType(), IAddressSearchSortTypes::NoSort);

    ASSERT_TRUE(field.SelectItem(1));
    EXPECT_EQ(std::u16string(field.GetStreet().GetName()), u"Hafenweg");
    EXPECT_EQ(field.GetStreet().GetRecordId(), 12);
    field.GetResults(begin, end);
    EXPECT_FALSE(field.SelectItem(-1));
    EXPECT_EQ(begin.list->GetCount(), 0);

    // Reopening for another city keeps the street unless asked to clear it.
    field.Open(access->lists.cities[1], false, false);
    EXPECT_TRUE(field.HasMatch());
    field.Open(access->lists.cities[1], true, false);
    EXPECT_FALSE(field.HasMatch());
}

TEST_F(AddressEngineTest, NumberFieldResolvesATypedHouseNumber)
{
    OneCountry();
    access->lists.houses = {u"12", u"7"};
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    CStreetNumberSearchField field(engine);
    std::u16string hint;
    EXPECT_TRUE(field.GetHint(hint));
    EXPECT_EQ(Narrow(hint), "<Enter number>");
    EXPECT_TRUE(field.IsNumeric());
    EXPECT_FALSE(field.Resolve());  // no search before Open

    cvnPlaceKind4 street;
    street.SetName(u"Hafenweg");
    street.SetRecordId(12);
    field.Open(street);
    ASSERT_NE(engine->GetStreetNumberSearch(), nullptr);
    EXPECT_FALSE(field.GetNextLetters().empty());
    Type(field, u"12");
    EXPECT_EQ(Narrow(engine->GetStreetNumberSearch()->GetTyped()), "12");
    std::u16string completion = u"kept";
    EXPECT_FALSE(field.GetCompletion(completion));
    EXPECT_EQ(completion, u"kept");
    ASSERT_TRUE(field.Resolve());
    EXPECT_TRUE(field.HasMatch());
    EXPECT_EQ(std::u16string(field.GetHouse().GetHouseNumber()), u"12");
    EXPECT_EQ(field.GetResolveWord(), 0);  // exact

    field.RemoveLast();
    EXPECT_FALSE(field.Resolve());  // "1" is no house
    EXPECT_EQ(field.GetResolveWord(), 1);
    EXPECT_TRUE(field.HasMatch());  // the former house stays

    field.Open(street);
    EXPECT_FALSE(field.HasMatch());
    EXPECT_TRUE(field.GetText().empty());
    field.Close();
    EXPECT_EQ(engine->GetStreetNumberSearch(), nullptr);
}

// The searcher's blocks are outside input: a part without its terminator stops at 100 bytes.
TEST_F(AddressEngineTest, AddressPartsAreReadWithinTheirBlocks)
{
    OneCountry();
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    cvnCCity place;
    std::u16string parts[4] = {u"x", u"x", u"x", u"x"};
    engine->GetAddressParts(&place, parts[0], parts[1], parts[2], parts[3]);
    for (const std::u16string& part : parts) {
        EXPECT_TRUE(part.empty());  // missing parts
    }
    access->addressParts = std::vector<std::string>{std::string(101, 'A'), "Stra\xDF" "e", "", "Bonn"};
    engine->GetAddressParts(&place, parts[0], parts[1], parts[2], parts[3]);
    EXPECT_EQ(parts[0], std::u16string(100, u'A'));
    EXPECT_EQ(parts[1], u"Straße");
    EXPECT_TRUE(parts[2].empty());
    EXPECT_EQ(parts[3], u"Bonn");
}

TEST_F(AddressEngineTest, TheEngineGoesWithItsSearchesOpen)
{
    OneCountry();
    Cities();
    Engine();
    ASSERT_TRUE(engine->OpenCountry(-1));
    engine->CreateStreetSearch(access->lists.cities[0], false);
    engine->CreateStreetNumberSearch(cvnPlaceKind4());
    EXPECT_EQ(engine->GetEngine(), engine.get());
    EXPECT_TRUE(engine->IsAvailable());
    EXPECT_EQ(engine->GetExtension(), nullptr);
    EXPECT_EQ(engine->GetBuffer(), nullptr);
    engine->DestroyCitySearches();
    EXPECT_EQ(engine->GetCitySearch(false), nullptr);
    EXPECT_EQ(engine->GetZipCitySearch(), nullptr);
    engine->RecreateCitySearches();
    EXPECT_NE(engine->GetCitySearch(true), nullptr);
    // The fake's storage outlives the engine; ASan checks the teardown.
    engine.reset();
}

}  // namespace
