// The house numbers of a street over a written street table: the numbered sides of a
// street's records, a typed number matched against them (parity, zip codes, nested ranges,
// the nearest range), placed on the map, listed per zip code, and the runs of a name list.
#include "AddressSearcherFixture.h"
#include "EngResultCodes.h"

#include <string>
#include <vector>

using namespace cvnSearcherTesting;

namespace {

// Counts the placements and places every number on side 1 of its record.
class CountingPlacer final : public IHouseNumberPlacer {
public:
    bool PlaceNumber(int32_t record, const char* number, bool, CHousePosition* position, int* kind, char* text,
                     size_t room) override
    {
        ++calls;
        *kind = 0;
        *position = CHousePosition{{record, 0, 0, 0}};
        if (text != nullptr && room > 0) {
            std::snprintf(text, room, "%s", number);
        }
        return true;
    }
    bool RecordCenter(int32_t, CHousePosition*) override { return false; }
    int calls = 0;
};

// Ash: two records numbered 0 to 0. Elm: 1-99 odd / 2-98 even in zip 100, 50-90 even / 51-89
// odd in zip 200, 21-41 odd / 22-40 even in zip 100. Oak: 1-99 odd / 2-98 even. All in Avon.
class HouseNumberStateTest : public SearcherTest {
protected:
    void SetUp() override
    {
        SearcherTest::SetUp();
        const uint32_t a = Zip(100, "AVON");
        const uint32_t b = Zip(200, "AVON");
        Open({{"ASH", a, 0},
              {"ASH", a, 0},
              {"ELM", a, PackedRange(1, 98, kBothOdd)},
              {"ELM", b, PackedRange(50, 40, kBothEven)},
              {"ELM", a, PackedRange(21, 20, kBothOdd)},
              {"OAK", a, PackedRange(1, 98, kBothOdd)}});
        ash_ = RecordOf("ASH");
        elm_ = RecordOf("ELM");
        oak_ = RecordOf("OAK");
    }

    // The sides the number lies on, as {record, low, high}.
    std::vector<std::string> Candidates(CHouseNumberState& state)
    {
        std::vector<std::string> out;
        for (int32_t item : state.Ranges().Candidates()) {
            const CHouseRangeSide& side = state.Ranges().Sides()[static_cast<size_t>(item)];
            out.push_back(std::to_string(side.record) + ":" + side.low.text + "-" + side.high.text);
        }
        return out;
    }

    static CHouseNumber Number(const char* text)
    {
        CHouseNumber number;
        number.Set(text);
        return number;
    }

    int32_t ash_ = -1;
    int32_t elm_ = -1;
    int32_t oak_ = -1;
};

TEST_F(HouseNumberStateTest, TypedNumbersMatchTheSidesOfTheirParityAndZip)
{
    CHouseNumberState& state = searcher_->HouseNumbers();
    const std::string e = std::to_string(elm_);
    struct Case {
        int32_t street;
        const char* number;
        bool severalZips;
        std::vector<std::string> candidates;
    };
    const Case cases[] = {
        {ash_, "12", false, {}},   // every side 0 to 0: nothing to match
        {oak_, "12", false, {std::to_string(oak_) + ":2-98"}},   // the odd side refuses an even number
        {elm_, "12", false, {e + ":2-98"}},
        {elm_, "60", true, {e + ":2-98", std::to_string(elm_ + 1) + ":50-90"}},
        {elm_, "31", false, {e + ":1-99", std::to_string(elm_ + 2) + ":21-41"}},
        {elm_, "100", false, {}},
        {elm_, "ABC", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.street << " " << c.number);
        ASSERT_TRUE(state.Target(c.street));
        EXPECT_EQ(state.MatchQuery(Number(c.number)), c.severalZips);
        EXPECT_EQ(Candidates(state), c.candidates);
    }
    ASSERT_TRUE(state.Target(ash_));
    EXPECT_TRUE(state.Ranges().Sides().empty());

    ASSERT_TRUE(state.Target(elm_));
    state.MatchQuery(Number("60"));
    const int32_t inB = state.ChooseCandidate("200");
    ASSERT_GE(inB, 0);
    EXPECT_EQ(state.Ranges().Sides()[static_cast<size_t>(inB)].record, elm_ + 1) << "the zip's own side";
    state.MatchQuery(Number("31"));
    const int32_t inner = state.ChooseCandidate(nullptr);
    ASSERT_GE(inner, 0);
    EXPECT_STREQ(state.Ranges().Sides()[static_cast<size_t>(inner)].low.text, "21") << "the innermost range wins";
    EXPECT_EQ(state.ChooseCandidate("999"), -1);
}

TEST_F(HouseNumberStateTest, TheSameStreetAndNumberReuseWhatWasRead)
{
    CountingPlacer placer;
    searcher_->SetHouseNumberPlacer(&placer);
    CHouseNumberState& state = searcher_->HouseNumbers();
    ASSERT_TRUE(state.Target(elm_));
    const uint32_t rebuilds = state.Rebuilds();
    state.MatchQuery(Number("31"));
    const int placed = placer.calls;
    EXPECT_GT(placed, 0);
    state.MatchQuery(Number("31"));
    EXPECT_EQ(placer.calls, placed) << "the same text keeps its candidates";
    char low[kDbNameBuffer] = {};
    char high[kDbNameBuffer] = {};
    ASSERT_EQ(searcher_->GetRangeText(elm_, low, high), kEngDone);
    ASSERT_EQ(searcher_->GetRangeText(elm_, low, high), kEngDone);
    EXPECT_EQ(state.Rebuilds(), rebuilds) << "the same street only restarts";
    EXPECT_EQ(searcher_->GetRangeText(oak_, low, high), kEngDone);
    EXPECT_EQ(state.Rebuilds(), rebuilds + 1);
    state.MatchQuery(Number("31"));
    EXPECT_GT(placer.calls, placed) << "a rebuilt list matches again";
}

TEST_F(HouseNumberStateTest, RangeTextsAndPlacementsOfAStreet)
{
    struct Case {
        int32_t street;
        const char* smallest;
        const char* largest;
    };
    const Case cases[] = {{ash_, "0", "0"}, {elm_, "1", "99"}, {oak_, "1", "99"}};
    for (const Case& c : cases) {
        char low[kDbNameBuffer] = "x";
        char high[kDbNameBuffer] = "x";
        ASSERT_EQ(searcher_->GetRangeText(c.street, low, high), kEngDone) << c.street;
        EXPECT_STREQ(low, c.smallest);
        EXPECT_STREQ(high, c.largest);
    }
    EXPECT_EQ(searcher_->LocateOnAnyRange(elm_, "31"), 2) << "on side 1";
    EXPECT_EQ(searcher_->LocateOnAnyRange(elm_, "22"), 1) << "on side 2";
    EXPECT_EQ(searcher_->LocateOnAnyRange(ash_, "31"), 0);
    char low[kDbNameBuffer] = {};
    char high[kDbNameBuffer] = {};
    EXPECT_EQ(searcher_->GetRangeText(-1, low, high), kEngNoMatch) << "no street to walk";
}

TEST_F(HouseNumberStateTest, FindHouseNumberPlacesTheNumberOrNamesTheNearestRange)
{
    struct Case {
        int32_t street;
        const char* number;
        uint32_t code;
        int32_t record;
        uint32_t flag;
        const char* low;
        const char* high;
        const char* text;
    };
    const Case cases[] = {
        {elm_, "31", kEngDone, elm_ + 2, 0, "21", "41", "31"},   // nested: the inner range
        {oak_, "12", kEngDone, oak_, 0, "2", "98", "12"},
        {elm_, "12", kEngDone, elm_, 0, "2", "98", "12"},
        {elm_, "60", 1, -1, 1, "0", "0", "0"},                 // in two zip codes
        {elm_, "500", kEngDone, elm_, 1, "1", "99", "99"},      // the nearest range, its end placed
        {ash_, "5", 2, ash_, 1, "0", "0", "0"},                 // no ranges: the street's centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.street << " " << c.number);
        CHousePosition position;
        int32_t record = 99;
        CHouseLookupResult result;
        EXPECT_EQ(searcher_->FindHouseNumber(c.street, c.number, &position, &record, &result), c.code);
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(result.flag, c.flag);
        EXPECT_STREQ(result.low, c.low);
        EXPECT_STREQ(result.high, c.high);
        EXPECT_STREQ(result.number, c.text);
        if (c.code == 2) {
            EXPECT_EQ(position.words[0], c.street);
            EXPECT_EQ(position.words[2], CRecordRangePlacer::kFractionUnit / 2);
        }
    }
}

TEST_F(HouseNumberStateTest, OnTheMapsFeaturesNumbersTakeTheirPoints)
{
    FakeFeaturePoints points;
    map_.points = &points;
    CAddressSearcher* searcher = nullptr;
    CAddressSearcher::Create(&searcher, map_);
    ASSERT_NE(searcher, nullptr);
    struct Case {
        int32_t street;
        const char* number;
        uint32_t code;
        double fraction;
    };
    const Case cases[] = {
        {oak_, "1", kEngDone, 0.0},   // the first number of the side
        {oak_, "99", kEngDone, 1.0},
        {ash_, "5", 2, 0.5},          // no ranges: halfway along the street's feature
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.street << " " << c.number);
        CHousePosition position;
        int32_t record = -1;
        CHouseLookupResult result;
        ASSERT_EQ(searcher->FindHouseNumber(c.street, c.number, &position, &record, &result), c.code);
        EXPECT_DOUBLE_EQ(PointOf(position).x, c.fraction);
        EXPECT_DOUBLE_EQ(PointOf(position).y, 10.0) << "on the record's feature";
    }
    CHouseLocation out[4];
    uint32_t count = 0;
    ASSERT_EQ(searcher->ListNumberRanges(elm_, 4, out, &count), kEngDone);
    ASSERT_EQ(count, 3u);
    EXPECT_DOUBLE_EQ(PointOf(out[0].position).x, 0.5);
    EXPECT_EQ(out[0].quality, 3);
    CAddressSearcher::Destroy(&searcher);
}

TEST_F(HouseNumberStateTest, ListsGiveOneLocationPerZipAndPerRecordPlace)
{
    CHouseLocation out[4];
    uint32_t count = 9;
    ASSERT_EQ(searcher_->ListHouseNumbers(elm_, "60", 4, out, &count), kEngDone);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(out[0].record, elm_);
    EXPECT_EQ(out[0].quality, 1) << "side 2";
    EXPECT_EQ(out[1].record, elm_ + 1);
    EXPECT_EQ(out[1].quality, 2) << "side 1";
    EXPECT_EQ(out[1].zipRef, 2);
    ASSERT_EQ(searcher_->ListHouseNumbers(elm_, "60", 1, out, &count), kEngDone);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(searcher_->ListHouseNumbers(elm_, "700", 4, out, &count), kEngFailed);
    EXPECT_EQ(count, 0u);

    ASSERT_EQ(searcher_->ListNumberRanges(elm_, 4, out, &count), kEngDone);
    ASSERT_EQ(count, 3u) << "zip 100, 200, then 100 again";
    EXPECT_EQ(out[2].record, elm_ + 2);
    EXPECT_EQ(out[2].quality, 3) << "the middle";
    ASSERT_EQ(searcher_->ListNumberRanges(elm_, 2, out, &count), kEngDone);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(searcher_->ListNumberRanges(ash_, 4, out, &count), kEngDone);
    EXPECT_EQ(count, 1u) << "one name and place";
}

TEST_F(HouseNumberStateTest, RunsOfRecordsAreWalkedInListMode)
{
    CHouseNumberState& state = searcher_->HouseNumbers();
    const std::vector<CRecordRun> runs = {{elm_, 2}, {oak_, 1}};
    ASSERT_TRUE(state.SetRecordList(runs));
    EXPECT_TRUE(state.InListMode());
    const uint32_t rebuilds = state.Rebuilds();
    EXPECT_EQ(state.CountRecords(100), 3);
    EXPECT_EQ(state.CurrentRecord(), elm_);
    std::vector<int32_t> records;
    CStreetRecordValues values;
    while (state.NextRecord(&values)) {
        records.push_back(values.record);
    }
    EXPECT_EQ(records, (std::vector<int32_t>{elm_, elm_ + 1, oak_}));
    EXPECT_EQ(values.zipRef, -1) << "list mode does not read the zip/city reference";
    EXPECT_EQ(state.CurrentRecord(), -1) << "past the runs";
    ASSERT_TRUE(state.SetRecordList(runs));
    EXPECT_EQ(state.Rebuilds(), rebuilds) << "the same runs only restart";
    EXPECT_EQ(state.Ranges().Sides().size(), 6u);
    char low[kDbNameBuffer] = {};
    char high[kDbNameBuffer] = {};
    ASSERT_EQ(state.GetRangeText(low, high), kEngDone);
    EXPECT_STREQ(low, "1");
    EXPECT_STREQ(high, "99");

    CHousePosition position;
    int32_t record = -1;
    CHouseLookupResult result;
    EXPECT_EQ(searcher_->FindHouseNumber(state, "31", &position, &record, &result), kEngDone);
    EXPECT_EQ(record, oak_) << "of equal ranges in one zip, the later";

    // A handle operation takes the state back to its street.
    ASSERT_EQ(searcher_->GetRangeText(elm_, low, high), kEngDone);
    EXPECT_FALSE(state.InListMode());
    EXPECT_FALSE(state.SetRecordList({}));
    EXPECT_EQ(searcher_->FindHouseNumber(state, "31", &position, &record, &result), kEngFailed) << "not ready";
}

}  // namespace
