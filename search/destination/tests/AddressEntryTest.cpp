// The address selection's answers and the city, street and house-number iterators, driven
// against a recorded destination fetch or a recorded address selection.
#include "AddressSearcherFixture.h"
#include "CAddressSelection.h"
#include "CMapList.h"
#include "IPlaceDBMaps.h"
#include "CDbCollation.h"
#include "CDbCollationCodePage.h"
#include "CSmartCitySearch.h"
#include "CStreetNumberSearch.h"
#include "CStreetSearch.h"
#include "FakeMapEntries.h"
#include "bvCDbStringComparator.h"
#include "cvnAddressPlaces.h"
#include "cvnCDestinationSelection.h"
#include "cvnNameListPlaces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// The address selection over a fetch that answers with a chosen code and records its request.

struct RecordedRequest {
    int32_t kind = -1;
    int32_t source = -1;
    int32_t fetchMode = -1;
    int32_t count = -2;
    std::u16string text;
    cvnCityRequestParams city;
    cvnRoadRequestParams road;
};

class RecordingSelection : public CAddressSelection {
public:
    explicit RecordingSelection(cvnCDestinationSelection* selection) : CAddressSelection(selection) {}

    int32_t code = 0;
    int32_t countAnswer = 0;
    bool addPlace = false;
    std::vector<RecordedRequest> requests;

protected:
    int32_t RunFetch(FetchOp, cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count) override
    {
        RecordedRequest r;
        r.kind = request->GetKind();
        r.source = request->GetSource();
        r.fetchMode = request->GetFetchMode();
        r.count = request->GetCount();
        r.text = request->GetText();
        if (auto* c = dynamic_cast<cvnCCityRequest*>(request)) {
            r.city = c->GetParams();
        }
        if (auto* road = dynamic_cast<cvnCRoadRequest*>(request)) {
            r.road = road->GetParams();
        }
        requests.push_back(r);
        if (count != nullptr) {
            *count = countAnswer;
        }
        if (addPlace) {
            output->Add(new cvnPlaceLabel(u"AB"));
        }
        return code;
    }
};

constexpr int32_t kExact = 0x40040000;
constexpr int32_t kFailed = static_cast<int32_t>(0x800F0000u);
constexpr int32_t kNoSearcher = static_cast<int32_t>(0x800F0008u);
constexpr int32_t kNoNameList = static_cast<int32_t>(0x800F000Bu);
constexpr int32_t kNotRead = static_cast<int32_t>(0x80000000u);

TEST(AddressSelectionTest, HouseNumberAnswersByResultCode)
{
    struct Case {
        int32_t code;
        int32_t count;
        bool placed;  // the fetch added a place
        bool answer;
        uint8_t exact;
    };
    const Case cases[] = {
        {kExact, 0, false, true, 1},      // the typed number exists: output and count not looked at
        {2, 0, false, true, 0},           // interpolated: one position, no count
        {0, 0, true, false, 0},           // nothing counted
        {0, 3, true, true, 0},
        {1, 0, false, false, 0},          // over the threshold counts as success, but counted nothing
        {kNoSearcher, 5, true, false, 0},
        {kFailed, 5, true, false, 0},
    };
    cvnCDestinationSelection destination;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code << std::dec << " count " << c.count);
        RecordingSelection selection(&destination);
        selection.code = c.code;
        selection.countAnswer = c.count;
        selection.addPlace = c.placed;
        cvnCRoadCFS road;
        cvnCDestinationOutput output(false, true);
        output.Add(new cvnPlaceLabel(u"stale"));
        int32_t count = -1;
        uint8_t exact = 7;
        EXPECT_EQ(selection.RequestHouseNumbers(&road, 10, u"12B", &count, &exact, &output), c.answer);
        EXPECT_EQ(exact, c.exact);
        ASSERT_EQ(selection.requests.size(), 1u);
        const RecordedRequest& r = selection.requests[0];
        EXPECT_EQ(r.kind, 8);
        EXPECT_EQ(r.source, 2);
        EXPECT_EQ(r.fetchMode, 0);
        EXPECT_EQ(r.count, 10);
        EXPECT_EQ(r.text, u"12B");
        // The stale entry went before the fetch.
        EXPECT_EQ(output.GetCount(), c.placed ? 1 : 0);
    }
}

TEST(AddressSelectionTest, LetterAnswersAndTooMany)
{
    struct Case {
        int32_t code;
        bool placed;
        bool roadAnswer;
        bool cityAnswer;
        uint8_t tooMany;
    };
    const Case cases[] = {
        {0, true, true, true, 0},
        {0, false, true, false, 0},  // roads: not negative; cities: no letters entry
        {1, true, true, true, 1},
        {1, false, true, true, 1},
        {kFailed, true, false, false, 0},
        {kNoNameList, true, false, false, 0},
        {kNotRead, false, false, false, 0},  // negative for the roads, nothing listed for the cities
    };
    cvnCDestinationSelection destination;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code << " placed " << c.placed);
        RecordingSelection selection(&destination);
        selection.code = c.code;
        selection.addPlace = c.placed;
        cvnCCity city;
        cvnCDestinationOutput output(false, true);
        uint8_t tooMany = 9;
        EXPECT_EQ(selection.RequestRoadLetters(&city, true, u"MAI", 1, &tooMany, &output), c.roadAnswer);
        EXPECT_EQ(tooMany, c.tooMany);
        tooMany = 9;
        EXPECT_EQ(selection.RequestCityLetters(false, true, u"OS", 1, &tooMany, &output), c.cityAnswer);
        EXPECT_EQ(tooMany, c.tooMany);
        ASSERT_EQ(selection.requests.size(), 2u);
        const RecordedRequest& road = selection.requests[0];
        EXPECT_EQ(road.kind, 5);
        EXPECT_EQ(road.count, 1);
        EXPECT_EQ(road.road.stagePlan, 4);
        EXPECT_EQ(road.road.splitFlag, 1);
        EXPECT_EQ(road.road.altCityNames, 1);
        const RecordedRequest& letters = selection.requests[1];
        EXPECT_EQ(letters.kind, 3);
        EXPECT_EQ(letters.count, 0);
        EXPECT_EQ(letters.fetchMode, 1);
        EXPECT_EQ(letters.city.postalCode, 1);
        EXPECT_EQ(letters.city.includeAliases, 1);
    }
}

TEST(AddressSelectionTest, CityRequestsCarryTheirNameModeAndCountAnswers)
{
    cvnCDestinationSelection destination;
    RecordingSelection selection(&destination);
    cvnCDestinationOutput output(false, true);
    int32_t count = 0;

    selection.countAnswer = 4;
    EXPECT_TRUE(selection.RequestCities(false, 100, u"0150", true, 1, true, &count, &output));
    selection.countAnswer = 0;
    EXPECT_FALSE(selection.RequestCities(false, 100, u"OSL", false, 0, true, &count, &output));
    EXPECT_FALSE(selection.RequestNearbyCities(false, true, 100, u"0150", 10.5, 59.9, &count, &output));
    selection.countAnswer = 2;
    EXPECT_TRUE(selection.RequestNearbyCities(false, false, 100, u"OSL", 10.5, 59.9, &count, &output));
    selection.code = kFailed;
    EXPECT_FALSE(selection.RequestNearbyCities(false, false, 100, u"OSL", 10.5, 59.9, &count, &output));

    ASSERT_EQ(selection.requests.size(), 5u);
    EXPECT_EQ(selection.requests[0].city.nameMode, 1);  // postal codes
    EXPECT_EQ(selection.requests[0].city.postalCode, 1);
    EXPECT_EQ(selection.requests[0].fetchMode, 1);
    EXPECT_EQ(selection.requests[0].count, 100);
    EXPECT_EQ(selection.requests[1].city.nameMode, 0);
    EXPECT_EQ(selection.requests[2].city.nameMode, 0);  // nearby: always 0, also for postal codes
    EXPECT_EQ(selection.requests[2].city.postalCode, 1);
    EXPECT_EQ(selection.requests[2].city.refLongitude, 10.5);
    EXPECT_EQ(selection.requests[2].city.refLatitude, 59.9);
    EXPECT_EQ(selection.requests[2].fetchMode, 0);
    // The name texts are filled again after a nearby request.
    EXPECT_TRUE(destination.PlaceDBFetcher().FillNames());
}

TEST(AddressSelectionTest, RoadRequestsAndNoSelection)
{
    cvnCDestinationSelection destination;
    RecordingSelection selection(&destination);
    cvnCCity city;
    cvnCDestinationOutput output(false, true);
    int32_t count = 0;
    selection.addPlace = true;
    EXPECT_TRUE(selection.RequestRoads(&city, false, 100, u"MAIN", 0, &count, &output));
    EXPECT_TRUE(selection.RequestRoads(&city, true, 100, u"MAIN", 0, nullptr, &output));
    selection.addPlace = false;
    EXPECT_FALSE(selection.RequestRoads(&city, true, 100, u"MAIN", 0, nullptr, &output));
    EXPECT_FALSE(selection.RequestAddressRange(&city, &output));
    ASSERT_EQ(selection.requests.size(), 4u);
    EXPECT_EQ(selection.requests[0].kind, 4);
    EXPECT_EQ(selection.requests[0].road.stagePlan, 4);
    EXPECT_EQ(selection.requests[0].road.countMatches, 1);
    EXPECT_EQ(selection.requests[1].road.countMatches, 0);
    EXPECT_EQ(selection.requests[1].road.altCityNames, 1);
    EXPECT_EQ(selection.requests[3].kind, 7);
    EXPECT_EQ(selection.requests[3].count, 1);

    // Without a destination selection nothing is asked and nothing answers yes.
    CAddressSelection none(nullptr);
    cvnStreetTextParts parts;
    std::strcpy(parts.part[0], "kept");
    EXPECT_EQ(none.SplitStreetName("MAIN ST", &parts), 0);
    EXPECT_STREQ(parts.part[0], "kept");
    output.Add(new cvnPlaceLabel(u"x"));
    EXPECT_FALSE(none.RequestRoads(&city, false, 100, u"MAIN", 0, nullptr, &output));
    EXPECT_TRUE(output.IsEmpty());
    EXPECT_FALSE(none.RequestCities(true, 100, u"OSL", false, 0, true, &count, &output));
    uint8_t exact = 5;
    EXPECT_FALSE(none.RequestHouseNumbers(&city, 10, u"1", &count, &exact, &output));
    EXPECT_EQ(exact, 0);
}

// ---------------------------------------------------------------------------------------------
// The iterators over a recorded address selection.

cvnCCity City(const char16_t* name, double lon, double lat, const char16_t* zip = u"")
{
    cvnCCity c;
    c.SetCityName(name);
    c.SetStateName(u"NO");
    c.SetZipCode(zip);
    c.SetPosition(lon, lat);
    return c;
}

struct CityCall {
    bool nearby;
    bool useIndex;
    int32_t count;
    int32_t fetchMode;
};

class FakeAddressSelection : public CAddressSelection {
public:
    FakeAddressSelection() : CAddressSelection(nullptr) {}

    std::vector<cvnCCity> cities;
    // Answer and count of each nearby request by whether it used the index.
    std::function<bool(bool useIndex, int32_t* count)> nearbyAnswer = [this](bool, int32_t* count) {
        *count = static_cast<int32_t>(cities.size());
        return !cities.empty();
    };
    std::vector<CityCall> cityCalls;
    std::vector<int32_t> letterModes;
    std::function<bool(int32_t mode, cvnCDestinationOutput*)> letters;
    int completions = 0;

    cvnCRoadCFS road;
    const bvCDbStringComparator* comparator = nullptr;
    std::string splitText;
    int splits = 0;
    int32_t roadLetterMode = -1;

    cvnPlaceKind7 range;
    bool hasRange = true;
    int rangeLoads = 0;
    int32_t houseCount = -1;

    bool RequestNearbyCities(bool useIndex, bool, int32_t count, const std::u16string&, double, double,
                             int32_t* countOut, cvnCDestinationOutput* output) override
    {
        output->DeleteAll();
        cityCalls.push_back({true, useIndex, count, 0});
        const bool answer = nearbyAnswer(useIndex, countOut);
        for (const cvnCCity& c : cities) {
            output->Add(new cvnCCity(c));
        }
        return answer;
    }
    bool RequestCities(bool useIndex, int32_t count, const std::u16string&, bool, int32_t fetchMode, bool,
                       int32_t* countOut, cvnCDestinationOutput* output) override
    {
        output->DeleteAll();
        cityCalls.push_back({false, useIndex, count, fetchMode});
        *countOut = useIndex ? 1 : 0;
        return useIndex;
    }
    bool RequestCityLetters(bool, bool, const std::u16string&, int32_t fetchMode, uint8_t*,
                            cvnCDestinationOutput* output) override
    {
        output->DeleteAll();
        letterModes.push_back(fetchMode);
        return letters(fetchMode, output);
    }
    int32_t CompleteCity(bool, cvnCCity*) override
    {
        ++completions;
        return 0;
    }

    bool RequestRoads(cvnBCPlace*, bool, int32_t, const std::u16string&, int32_t, int32_t*,
                      cvnCDestinationOutput* output) override
    {
        output->DeleteAll();
        output->Add(new cvnCRoadCFS(road));
        return true;
    }
    bool RequestRoadLetters(cvnBCPlace*, bool, const std::u16string&, int32_t fetchMode, uint8_t*,
                            cvnCDestinationOutput* output) override
    {
        output->DeleteAll();
        roadLetterMode = fetchMode;
        output->Add(new cvnPlaceLabel(u"AEIOU"));
        return true;
    }
    const bvCDbStringComparator* StreetComparator() override { return comparator; }
    int32_t SplitStreetName(const char* name, cvnStreetTextParts* parts) override
    {
        ++splits;
        splitText = name;
        std::strncpy(parts->part[1], name, sizeof parts->part[1] - 1);
        return 0;
    }

    bool RequestAddressRange(cvnBCPlace*, cvnCDestinationOutput* output) override
    {
        output->DeleteAll();
        ++rangeLoads;
        if (!hasRange) {
            return false;
        }
        output->Add(new cvnPlaceKind7(range));
        return true;
    }
    bool RequestHouseNumbers(cvnBCPlace*, int32_t count, const std::u16string&, int32_t* countOut, uint8_t* exactOut,
                             cvnCDestinationOutput* output) override
    {
        output->DeleteAll();
        houseCount = count;
        *countOut = 0;
        *exactOut = 1;
        return true;
    }
};

void Type(CAddressSearchIterator& it, const char16_t* text)
{
    for (; *text != 0; ++text) {
        it.AppendChar(*text);
    }
}

// Reference at 10 E, 60 N; cities about 1, 2 and 3 km north of it.
class CitySearchTest : public testing::Test {
protected:
    FakeAddressSelection selection;
    const cvnCCity near1 = City(u"Nordby", 10.0, 60.009);
    const cvnCCity near2 = City(u"Nordbo", 10.0, 60.018);
    const cvnCCity near3 = City(u"Nordli", 10.0, 60.027);
};

TEST_F(CitySearchTest, SamePrefixTwiceIsResolvedOnce)
{
    selection.cities = {near2, near1, near3, City(u"N1", 10, 61), City(u"N2", 10, 62), City(u"N3", 10, 63)};
    CSmartCitySearch search(&selection, 10.0, 60.0, nullptr, nullptr, false, 100);
    cvnCCity out;
    EXPECT_FALSE(search.ResolveCity(&out));  // nothing typed yet
    Type(search, u"NO");
    ASSERT_TRUE(search.ResolveCity(&out));
    EXPECT_EQ(std::u16string(out.GetCityName()), u"Nordby");
    ASSERT_EQ(selection.cityCalls.size(), 1u);
    EXPECT_EQ(selection.cityCalls[0].count, 100);
    EXPECT_FALSE(selection.cityCalls[0].useIndex);

    cvnCCity again;
    ASSERT_TRUE(search.ResolveCity(&again));
    EXPECT_EQ(std::u16string(again.GetCityName()), u"Nordby");
    EXPECT_EQ(selection.cityCalls.size(), 1u);
    EXPECT_EQ(selection.completions, 1);
    EXPECT_GT(search.GetSteps().back().distance, 0.9f);
    EXPECT_EQ(search.GetSteps().back().fromCandidates, 0);

    // Backspace drops the step: retyping resolves anew.
    search.Backspace();
    search.AppendChar(u'O');
    ASSERT_TRUE(search.ResolveCity(&again));
    EXPECT_EQ(selection.cityCalls.size(), 2u);
}

TEST_F(CitySearchTest, CandidateInAnyCaseBeforeNearbyCities)
{
    selection.cities = {near1};
    cvnCCity aliasCandidate = City(u"Kristiania", 10.7, 59.9);
    aliasCandidate.SetSettlementName(u"Ørje");
    aliasCandidate.SetSettlementFlag(1);  // shown by its alias name
    const cvnCCity candidates[] = {City(u"Bergen", 5.3, 60.4), aliasCandidate, City(u"Nordkapp", 25.8, 71.0)};
    CSmartCitySearch search(&selection, 10.0, 60.0, std::begin(candidates), std::end(candidates), false, 100);
    cvnCCity out;
    Type(search, u"øR");
    ASSERT_TRUE(search.ResolveCity(&out));
    EXPECT_EQ(std::u16string(out.GetCityName()), u"Kristiania");
    EXPECT_TRUE(selection.cityCalls.empty());
    EXPECT_EQ(search.GetSteps().back().fromCandidates, 1);
    EXPECT_EQ(search.GetSteps().back().distance, 0.0f);

    // "nORD": the candidate Nordkapp comes before the nearer Nordby.
    search.Clear();
    Type(search, u"nORD");
    ASSERT_TRUE(search.ResolveCity(&out));
    EXPECT_EQ(std::u16string(out.GetCityName()), u"Nordkapp");
    EXPECT_TRUE(selection.cityCalls.empty());
}

TEST_F(CitySearchTest, UsedNearbyCitiesAreSkippedAndTheLastIsProposedWhenAllAreUsed)
{
    // A city without a position is never nearest, but is the fallback by list order.
    selection.cities = {near3, near1, near2, City(u"Nowhere", 0, 0)};
    selection.nearbyAnswer = [](bool, int32_t* count) {
        *count = 10;
        return true;
    };
    CSmartCitySearch search(&selection, 10.0, 60.0, nullptr, nullptr, false, 100);
    std::vector<std::u16string> proposed;
    for (const char16_t* c : {u"N", u"O", u"R", u"D", u"B"}) {
        Type(search, c);
        cvnCCity out;
        ASSERT_TRUE(search.ResolveCity(&out));
        proposed.push_back(out.GetCityName());
    }
    const std::vector<std::u16string> expected = {u"Nordby", u"Nordbo", u"Nordli", u"Nowhere", u"Nowhere"};
    EXPECT_EQ(proposed, expected);
}

TEST_F(CitySearchTest, ReAsksBelowSixAndFromThreeHundred)
{
    struct Case {
        const char16_t* typed;
        bool firstAnswer;
        int32_t firstCount;
        std::vector<bool> indexOfCalls;
    };
    const Case cases[] = {
        {u"NO", false, 5, {false, true}},  // few without the index: ask the index
        {u"NO", false, 6, {false}},
        {u"NO", false, 0, {false, true}},
        {u"NOR", true, 300, {true, false}},  // too many through the index: ask without it
        {u"NOR", true, 299, {true}},
        {u"NOR", false, 2, {true}},  // already the index
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.firstCount);
        FakeAddressSelection fake;
        fake.cities = {near1};
        int calls = 0;
        fake.nearbyAnswer = [&](bool, int32_t* count) {
            const bool first = calls++ == 0;
            *count = first ? c.firstCount : 1;
            return first ? c.firstAnswer : true;
        };
        CSmartCitySearch search(&fake, 10.0, 60.0, nullptr, nullptr, false, 100);
        Type(search, c.typed);
        cvnCCity out;
        search.ResolveCity(&out);
        std::vector<bool> index;
        for (const CityCall& call : fake.cityCalls) {
            index.push_back(call.useIndex);
        }
        EXPECT_EQ(index, c.indexOfCalls);
        if (!search.GetSteps().back().HoldsCity()) {
            continue;
        }
        EXPECT_EQ(search.GetSteps().back().usedIndex, c.indexOfCalls.back() ? 1 : 0);
    }
}

TEST_F(CitySearchTest, SearchCitiesLimitAndIndexFollowTheProposedName)
{
    selection.cities = {City(u"Oslo", 10.0, 60.009)};
    CSmartCitySearch search(&selection, 10.0, 60.0, nullptr, nullptr, false, 100);
    cvnCDestinationOutput output(false, true);

    // Short text, no proposal: without the index, then the index when nothing came back.
    Type(search, u"OS");
    EXPECT_TRUE(search.SearchCities(&output));
    ASSERT_EQ(selection.cityCalls.size(), 2u);
    EXPECT_FALSE(selection.cityCalls[0].useIndex);
    EXPECT_TRUE(selection.cityCalls[1].useIndex);
    EXPECT_EQ(selection.cityCalls[1].fetchMode, 0);

    cvnCCity out;
    Type(search, u"L");
    ASSERT_TRUE(search.ResolveCity(&out));
    Type(search, u"O");
    ASSERT_TRUE(search.ResolveCity(&out));  // "OSLO" is as long as the proposed "Oslo"
    selection.cityCalls.clear();
    search.SetSearchPaging(1);
    EXPECT_TRUE(search.SearchCities(&output));
    ASSERT_EQ(selection.cityCalls.size(), 1u);
    EXPECT_EQ(selection.cityCalls[0].count, 300);
    EXPECT_TRUE(selection.cityCalls[0].useIndex);
    EXPECT_EQ(selection.cityCalls[0].fetchMode, 1);

    // Three characters: below four, the normal limit.
    search.Backspace();
    ASSERT_TRUE(search.ResolveCity(&out));
    selection.cityCalls.clear();
    EXPECT_TRUE(search.SearchCities(&output));
    EXPECT_EQ(selection.cityCalls[0].count, 100);
}

TEST_F(CitySearchTest, LettersAreAskedAgainFromTheStartWhenPagingFindsNone)
{
    selection.letters = [](int32_t mode, cvnCDestinationOutput* output) {
        if (mode == 0) {
            output->Add(new cvnPlaceLabel(u"EIL"));
        }
        return true;
    };
    CSmartCitySearch search(&selection, 10.0, 60.0, nullptr, nullptr, true, 100);
    std::u16string letters = u"old";
    uint8_t tooMany = 0;
    EXPECT_TRUE(search.GetLetterSet(&letters, &tooMany));  // nothing typed: one request from the start
    EXPECT_EQ(letters, u"EIL");
    EXPECT_EQ(selection.letterModes, (std::vector<int32_t>{0}));
    Type(search, u"B");
    selection.letterModes.clear();
    EXPECT_TRUE(search.GetLetterSet(&letters, &tooMany));
    EXPECT_EQ(letters, u"EIL");
    EXPECT_EQ(selection.letterModes, (std::vector<int32_t>{1, 0}));

    selection.letters = [](int32_t, cvnCDestinationOutput*) { return false; };
    EXPECT_FALSE(search.GetLetterSet(&letters, &tooMany));
    EXPECT_TRUE(letters.empty());
}

TEST_F(CitySearchTest, BackspaceOnAnEmptyTextRemovesOnlyAStep)
{
    CSmartCitySearch search(&selection, 10.0, 60.0, nullptr, nullptr, false, 100);
    Type(search, u"AB");
    search.CAddressSearchIterator::Clear();  // the text alone, as a bare iterator empties it
    ASSERT_EQ(search.GetSteps().size(), 2u);
    search.Backspace();
    EXPECT_TRUE(search.GetTyped().empty());
    EXPECT_EQ(search.GetSteps().size(), 1u);
    search.Clear();
    search.Backspace();
    EXPECT_TRUE(search.GetSteps().empty());
}

TEST(CityDistanceTest, NearestBeyondAHundredthOfAKilometre)
{
    cvnCDestinationOutput list(false, true);
    list.Add(new cvnCCity(City(u"Here", 10.0, 60.0)));       // closer than 0.01 km: never chosen
    list.Add(new cvnCCity(City(u"Far", 10.0, 60.09)));
    list.Add(new cvnCCity(City(u"Origin", 0.0, 0.0)));       // no position
    list.Add(new cvnCCity(City(u"Near", 10.0, 60.009)));
    list.Add(new cvnCCity(City(u"NearTwin", 10.0, 60.009)));  // a tie keeps the earlier
    float d = -1.0f;
    cvnCCity* c = CSmartCitySearch::NearestBeyond(list, 10.0, 60.0, 0.0f, &d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(std::u16string(c->GetCityName()), u"Near");
    EXPECT_NEAR(d, 1.0f, 0.05f);
    c = CSmartCitySearch::NearestBeyond(list, 10.0, 60.0, d, &d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(std::u16string(c->GetCityName()), u"Far");
    EXPECT_EQ(CSmartCitySearch::NearestBeyond(list, 10.0, 60.0, d, &d), nullptr);

    cvnCCity a = City(u"ÅS", 10, 60);
    cvnCCity b = City(u"ås", 11, 61);
    EXPECT_TRUE(CSmartCitySearch::SameCity(a, b));
    b.SetSettlementName(u"x");
    EXPECT_FALSE(CSmartCitySearch::SameCity(a, b));
}

// ---------------------------------------------------------------------------------------------
// Streets: the name crosses into 8-bit text in the map's code page.

// A UTF-8 map's code page, for the conversion only.
class Utf8CodePage final : public IDbCollation {
public:
    uint16_t CodePage() const override { return 65001; }
    int Compare(const char*, const char*, int) const override { return 0; }
    int CompareN(const char*, const char*, size_t, int) const override { return 0; }
    void FoldText(const char*, size_t, char*, size_t, size_t*, int, int) const override {}
    char FoldChar(char c, int, int) const override { return c; }
    void DecodeText(const char*, size_t, char16_t*, size_t) const override {}
    size_t DecodeString(const char*, char16_t*, size_t, uint32_t) const override { return 0; }
    int EncodeString(const char16_t* text, char* out, size_t outSize) const override
    {
        return EncodeText(text, std::char_traits<char16_t>::length(text), out, outSize);
    }
    int EncodeText(const char16_t* text, size_t n, char* out, size_t outSize) const override
    {
        std::string s;
        for (size_t i = 0; i < n && text[i] != 0; ++i) {
            const char16_t u = text[i];
            if (u < 0x80) {
                s += static_cast<char>(u);
            } else if (u < 0x800) {
                s += static_cast<char>(0xC0 | (u >> 6));
                s += static_cast<char>(0x80 | (u & 0x3F));
            } else {
                s += static_cast<char>(0xE0 | (u >> 12));
                s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                s += static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        const size_t length = std::min(s.size(), outSize - 1);
        std::memcpy(out, s.data(), length);
        out[length] = '\0';
        return 1;
    }
    int ConvertBySecondTable(const char*, char*, size_t) const override { return 0; }
};

TEST(StreetSearchTest, NamesCrossInTheMapsCodePage)
{
    CDbCollationCodePage latin(kCollationCompositeKey);
    Utf8CodePage utf8;
    const bvCDbStringComparator cp1252(&latin);
    const bvCDbStringComparator cpUtf8(&utf8);
    ASSERT_EQ(cp1252.GetCodePage(), 1252);
    struct Case {
        const char16_t* name;
        const bvCDbStringComparator* comparator;
        const char* bytes;
    };
    const Case cases[] = {
        {u"Straße", &cp1252, "Stra\xDF" "e"},
        {u"Élan", &cp1252, "\xC9lan"},
        {u"Straße", &cpUtf8, "Stra\xC3\x9F" "e"},
        {u"Élan", &cpUtf8, "\xC3\x89lan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes);
        FakeAddressSelection selection;
        selection.comparator = c.comparator;
        selection.road.SetName(c.name);
        selection.road.SetRecordId(3);
        CStreetSearch search(&selection, City(u"Bonn", 7.1, 50.7), false, 100);
        Type(search, u"STR");
        cvnCRoadCFS road;
        cvnStreetTextParts parts;
        ASSERT_TRUE(search.ResolveStreet(&road, &parts));
        EXPECT_EQ(std::u16string(road.GetName()), c.name);
        EXPECT_EQ(selection.splitText, c.bytes);
        EXPECT_STREQ(parts.part[1], c.bytes);
    }
}

TEST(StreetSearchTest, LongNamesAndMissingStreetsGiveNoText)
{
    CDbCollationCodePage latin(kCollationCompositeKey);
    const bvCDbStringComparator cp1252(&latin);
    char buffer[CStreetSearch::kStreetBytes];
    const std::u16string longest(259, u'A');
    EXPECT_TRUE(CStreetSearch::EncodeStreetName(&cp1252, longest.c_str(), longest.size(), buffer));
    EXPECT_EQ(std::strlen(buffer), 259u);
    const std::u16string tooLong(260, u'A');
    EXPECT_FALSE(CStreetSearch::EncodeStreetName(&cp1252, tooLong.c_str(), tooLong.size(), buffer));
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_FALSE(CStreetSearch::EncodeStreetName(nullptr, u"Main", 4, buffer));

    // A street without a name answers false before any split; without a comparator the name
    // is split as an empty text.
    FakeAddressSelection selection;
    CStreetSearch search(&selection, City(u"Bonn", 7.1, 50.7), true, 100);
    cvnCRoadCFS road;
    cvnStreetTextParts parts;
    EXPECT_FALSE(search.ResolveStreet(&road, &parts));
    EXPECT_EQ(selection.splits, 0);
    selection.road.SetName(u"Main");
    EXPECT_FALSE(search.ResolveStreet(&road, &parts));
    EXPECT_EQ(selection.splits, 1);
    EXPECT_EQ(selection.splitText, "");

    std::u16string letters;
    uint8_t tooMany = 0;
    EXPECT_TRUE(search.GetLetterSet(&letters, &tooMany));
    EXPECT_EQ(letters, u"AEIOU");
    EXPECT_EQ(selection.roadLetterMode, 0);
    Type(search, u"M");
    EXPECT_TRUE(search.GetLetterSet(&letters, &tooMany));
    EXPECT_EQ(selection.roadLetterMode, 1);
}

// ---------------------------------------------------------------------------------------------
// House numbers: the characters that may follow.

TEST(StreetNumberSearchTest, NextDigitsInsideTheRange)
{
    struct Case {
        const char16_t* from;
        const char16_t* to;
        const char16_t* typed;
        const char16_t* allowed;
    };
    const Case cases[] = {
        {u"100", u"250", u"", u"12"},
        {u"100", u"250", u"2", u"012345"},
        {u"100", u"250", u"25", u"0"},
        {u"100", u"250", u"1", u"0123456789"},
        {u"1", u"250", u"", u"123456789"},
        {u"12-1", u"12-9", u"", u"1-"},
        {u"12-1", u"12-9", u"12", u"123456789-"},
        {u"12-1", u"12-9", u"12-", u"123456789-"},
        {u"5", u"5", u"", u"5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed " << std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        EXPECT_EQ(CStreetNumberSearch::NextDigits(c.from, c.to, c.typed), c.allowed);
    }
    // Beyond the 51-character buffers: no digits.
    const std::u16string digits50(50, u'1');
    EXPECT_TRUE(CStreetNumberSearch::NextDigits(digits50 + u"1", digits50 + u"9", u"").empty());
    EXPECT_TRUE(CStreetNumberSearch::NextDigits(u"1", u"9", digits50).empty());
    const std::u16string ones17(17, u'1');
    EXPECT_EQ(CStreetNumberSearch::NextDigits(ones17 + u"0", ones17 + u"5", ones17), u"012345");
}

TEST(StreetNumberSearchTest, AllowedCharactersByRange)
{
    const std::u16string freeAlphabet = u"0123456789ABCDEFGHIKJLMNOPQRSTUVWXYZ.;*#<>-";
    struct Case {
        const char16_t* from;
        const char16_t* to;
        const char16_t* typed;
        bool answer;
        std::u16string allowed;
    };
    const Case cases[] = {
        {u"100", u"250", u"", true, u"12"},
        {u"100", u"250", u"2", true, u"012345"},
        {u"0", u"250", u"", false, u""},            // from "0": nothing
        {u"1A", u"99", u"", true, freeAlphabet},     // a letter in the range: the free alphabet
        {u"1", u"99B", u"7", true, freeAlphabet},
        {u"1", u"99B", u"7Q", true, freeAlphabet},
        {u"100", u"250", u"1A", false, u""},         // a letter after a numeric range
        // A dash is not a digit: the free alphabet, which ends with "-" as well.
        {u"12-1", u"12-9", u"12", true, freeAlphabet},
        {u"", u"", u"", false, u""},                 // no range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << static_cast<int>(c.from[0]) << " typed len "
                                        << std::char_traits<char16_t>::length(c.typed));
        FakeAddressSelection selection;
        selection.range.SetBounds(c.from, c.to);
        selection.hasRange = c.from[0] != 0;
        cvnCRoadCFS road;
        road.SetName(u"Hauptstraße");
        CStreetNumberSearch search(&selection, road);
        Type(search, c.typed);
        std::u16string allowed = u"old";
        EXPECT_EQ(search.GetAllowedChars(&allowed), c.answer);
        EXPECT_EQ(allowed, c.allowed);
        // Asked again for the same text: the same answer, the range loaded once.
        EXPECT_EQ(search.GetAllowedChars(&allowed), c.answer);
        EXPECT_EQ(allowed, c.allowed);
        EXPECT_EQ(selection.rangeLoads, selection.hasRange ? 1 : 2);
    }
}

TEST(StreetNumberSearchTest, AllowedCharactersFollowTheTypedText)
{
    FakeAddressSelection selection;
    selection.range.SetBounds(u"100", u"250");
    cvnCRoadCFS road;
    CStreetNumberSearch search(&selection, road);
    std::u16string allowed;
    EXPECT_TRUE(search.GetAllowedChars(&allowed));
    EXPECT_EQ(allowed, u"12");
    search.AppendChar(u'2');
    EXPECT_TRUE(search.GetAllowedChars(&allowed));
    EXPECT_EQ(allowed, u"012345");
    search.Backspace();
    EXPECT_TRUE(search.GetAllowedChars(&allowed));
    EXPECT_EQ(allowed, u"12");
    EXPECT_EQ(selection.rangeLoads, 1);
    EXPECT_FALSE(search.IsFreeAlphabet());

    uint8_t notExact = 9;
    cvnCDestinationOutput output(false, true);
    EXPECT_TRUE(search.CheckHouseNumber(&output, &notExact));
    EXPECT_EQ(notExact, 0);
    EXPECT_EQ(selection.houseCount, 10);
}

// ---------------------------------------------------------------------------------------------
// The street name through the address searcher of a 1252 map: split as typed.

int g_handleToken;

using StreetMap = cvnDestinationTesting::FakeMap;

class StreetMapData final : public IPlaceDBMaps {
public:
    IAddressSearchMap* AddressSearchMap(CMapHandle*, CMapInfoEntry*) override { return map; }
    IPlaceEngineMap* PlaceEngineMap(CMapHandle*, CMapInfoEntry*) override { return nullptr; }
    IPlaceSearchMap* PlaceSearchMap(CMapHandle*, CMapInfoEntry*) override { return nullptr; }
    IAddressIndexSession* AddressIndexSession(CMapHandle*, CMapEntry*) override { return nullptr; }
    IPlaceMapList* PlaceMapList(CMapHandle*, CMapEntry*) override { return nullptr; }
    IAddressSearchMap* map = nullptr;
};

class AddressSelectionSearcherTest : public cvnSearcherTesting::SearcherTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        const uint32_t zip = Zip(53111, "Bonn");
        ASSERT_NO_FATAL_FAILURE(Open({{"MAIN", zip}}));
        data_.map = &map_;
        destination_.SetMapData(&data_);
        destination_.Init(reinterpret_cast<CMapHandle*>(&g_handleToken), nullptr, &streetMap_, 0, 0, -1);
    }

    StreetMapData data_;
    StreetMap streetMap_;
    cvnCDestinationSelection destination_;
};

TEST_F(AddressSelectionSearcherTest, NonAsciiNamesSplitInTheMapsCodePage)
{
    CAddressSelection selection(&destination_);
    const bvCDbStringComparator* comparator = selection.StreetComparator();
    ASSERT_NE(comparator, nullptr);
    ASSERT_EQ(comparator->GetCodePage(), 1252);
    struct Case {
        const char16_t* name;
        const char* prefix;
        const char* type;
        const char* base;
    };
    const Case cases[] = {
        {u"Straße", "", "", "Stra\xDF" "e"},
        {u"N Élan ST", "N", "ST", "\xC9lan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        char buffer[CStreetSearch::kStreetBytes];
        ASSERT_TRUE(CStreetSearch::EncodeStreetName(comparator, c.name, std::char_traits<char16_t>::length(c.name),
                                                    buffer));
        cvnStreetTextParts parts;
        EXPECT_FALSE(IsFetchFailure(selection.SplitStreetName(buffer, &parts)));
        EXPECT_STREQ(parts.part[0], c.prefix);
        EXPECT_STREQ(parts.part[2], c.type);
        EXPECT_STREQ(parts.part[3], c.base);
    }
}

// ---------------------------------------------------------------------------------------------
// City, street and house number through the real fetches of one map: AVON (200; place row 1,
// zip row 2) with ASH and ELM ST (1 to 9, odd), BREE (100; place row 2, zip row 1) with OAK. A
// city's place row, zip row and postal-code entry differ, so a road search keyed by the wrong
// one finds the other city's streets.

class AddressEntryFetchTest : public cvnSearcherTesting::SearcherTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        withPlaces_ = true;
        places_.extended = false;
        const uint32_t avon = places_.names.Add("AVON");
        const uint32_t bree = places_.names.Add("BREE");
        const uint32_t ash = places_.names.Add("ASH");
        const uint32_t elmSt = places_.names.Add("ELM\x09ST");
        const uint32_t oak = places_.names.Add("OAK");
        places_.zips = {{100, bree, 0, 0}, {200, avon, 0, 0}};
        places_.places = {{2, 1, 2, 0, 0}, {1, 3, 1, 0, 0}, {0xFFFFFFFFu, 4, 3, 0, 0}};
        // The postal-code order: 00100 (BREE, place row 2), 00200 (AVON, place row 1).
        places_.zipIndex = {{1, 2}, {2, 1}};
        constexpr uint32_t kOwn = 0x80000000u;
        places_.index = {{kOwn | 1, ash}, {kOwn | 2, elmSt}, {kOwn | 3, oak},
                         {kOwn | 1, ash}, {kOwn | 2, elmSt}, {kOwn | 3, oak}};
        const uint32_t b = Zip(100, "BREE");
        const uint32_t a = Zip(200, "AVON");
        ASSERT_NO_FATAL_FAILURE(Open({{"ASH", a},
                                      {"ELM\x09ST", a, cvnSearcherTesting::PackedRange(1, 8, cvnSearcherTesting::kBothOdd)},
                                      {"OAK", b}}));
        data_.map = &map_;
        destination_.SetMapData(&data_);
        destination_.Init(reinterpret_cast<CMapHandle*>(&g_handleToken), nullptr, &streetMap_, 0, 0, -1);
    }

    // The city the city iterator proposes for a typed text.
    bool ResolveTyped(const char16_t* text, cvnCCity* city)
    {
        CSmartCitySearch search(&selection_, 0.0, 0.0, nullptr, nullptr, false, 50);
        Type(search, text);
        return search.ResolveCity(city);
    }

    StreetMapData data_;
    StreetMap streetMap_;
    cvnCDestinationSelection destination_;
    CAddressSelection selection_{&destination_};
};

std::u16string RoadName(const cvnCRoadCFS& road)
{
    return road.GetName();
}

TEST_F(AddressEntryFetchTest, CityStreetAndHouseNumberFollowTheFetches)
{
    cvnCCity avon;
    ASSERT_TRUE(ResolveTyped(u"AV", &avon));
    EXPECT_EQ(std::u16string(avon.GetCityName()), u"AVON");
    EXPECT_EQ(avon.GetSourceFlag(), 0) << "from the map's own city table";

    struct Case {
        const char16_t* typed;
        const char16_t* road;
        const char* base;
        const char* type;
    };
    const Case cases[] = {
        {u"ELM ST", u"ELM ST", "ELM", "ST"},
        {u"A", u"ASH", "ASH", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        CStreetSearch streets(&selection_, avon, false, 10);
        Type(streets, c.typed);
        cvnCRoadCFS road;
        cvnStreetTextParts parts;
        ASSERT_TRUE(streets.ResolveStreet(&road, &parts));
        EXPECT_EQ(RoadName(road), c.road);
        EXPECT_STREQ(parts.part[3], c.base);
        EXPECT_STREQ(parts.part[2], c.type);
    }
    CStreetSearch none(&selection_, avon, false, 10);
    Type(none, u"OAK");
    cvnCRoadCFS road;
    EXPECT_FALSE(none.ResolveStreet(&road, nullptr)) << "OAK lies in BREE";

    CStreetSearch elm(&selection_, avon, false, 10);
    Type(elm, u"ELM");
    ASSERT_TRUE(elm.ResolveStreet(&road, nullptr));
    CStreetNumberSearch numbers(&selection_, road);
    cvnPlaceKind7 range;
    ASSERT_TRUE(numbers.LoadRange(&range));
    EXPECT_EQ(std::u16string(range.GetLowest()), u"1");
    EXPECT_EQ(std::u16string(range.GetHighest()), u"9");
    std::u16string allowed;
    ASSERT_TRUE(numbers.GetAllowedChars(&allowed));
    EXPECT_EQ(allowed, u"123456789");
    numbers.AppendChar(u'5');
    cvnCDestinationOutput found(false, true);
    uint8_t notExact = 9;
    ASSERT_TRUE(numbers.CheckHouseNumber(&found, &notExact));
    EXPECT_EQ(notExact, 0) << "5 ELM ST is one exact address";
    ASSERT_EQ(found.GetCount(), 1);
    const auto* address = dynamic_cast<const cvnPlaceKind8*>(found.GetAt(0));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(std::u16string(address->GetStreet()), u"ELM ST");
    EXPECT_EQ(std::u16string(address->GetCityName()), u"AVON");
}

TEST_F(AddressEntryFetchTest, TheRoadsOfACityAreThoseOfItsPlaceRow)
{
    struct Case {
        const char16_t* city;
        const char16_t* typed;
        const char16_t* road;   // null: none
    };
    const Case cases[] = {
        {u"AV", u"A", u"ASH"},
        {u"AV", u"O", nullptr},
        {u"BR", u"O", u"OAK"},
        {u"BR", u"A", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.city, c.city + 2) << " " << char(c.typed[0]));
        cvnCCity city;
        ASSERT_TRUE(ResolveTyped(c.city, &city));
        cvnCDestinationOutput roads(false, true);
        const bool found = selection_.RequestRoads(&city, false, 10, c.typed, kFetchNew, nullptr, &roads);
        EXPECT_EQ(found, c.road != nullptr);
        if (found) {
            ASSERT_EQ(roads.GetCount(), 1);
            const auto* road = dynamic_cast<const cvnCRoadCFS*>(roads.GetAt(0));
            ASSERT_NE(road, nullptr);
            EXPECT_EQ(std::u16string(road->GetName()), c.road);
        }
    }
}

TEST_F(AddressEntryFetchTest, ACityOfThePostalCodesIsSearchedByItsNameOrderRow)
{
    cvnCDestinationOutput cities(false, true);
    int32_t count = 0;
    ASSERT_TRUE(selection_.RequestCities(false, 10, u"002", true, kFetchNew, false, &count, &cities));
    ASSERT_EQ(cities.GetCount(), 1);
    cvnCCity avon = *dynamic_cast<const cvnCCity*>(cities.GetAt(0));
    ASSERT_EQ(avon.GetRequestValue(), 2) << "delivered with the postal codes";
    ASSERT_NE(avon.GetEntryId() & kEntryZipOrder, 0u);
    CCityNameIndex* table = destination_.PlaceDBFetcher().GetAddressSearcher()->GetCityNameIndex();
    ASSERT_NE(table, nullptr);
    // The request's alternative-name switch is left in the city table after the search.
    for (const bool alternatives : {false, true}) {
        SCOPED_TRACE(alternatives);
        cvnCDestinationOutput roads(false, true);
        ASSERT_TRUE(selection_.RequestRoads(&avon, alternatives, 10, u"A", kFetchNew, nullptr, &roads));
        ASSERT_EQ(roads.GetCount(), 1);
        EXPECT_EQ(std::u16string(dynamic_cast<const cvnCRoadCFS*>(roads.GetAt(0))->GetName()), u"ASH");
        EXPECT_EQ(table->IsZipOrder(), alternatives ? 1 : 0);
    }
}

}  // namespace
