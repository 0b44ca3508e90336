// The engine base and the group searchers over the place map fixture: group selection, the
// browse of a name range, the near-search set-up with its stepping, and the search over the
// maps of an entry with merged results.
#include "CPlaceEngineBase.h"

#include "CImageList.h"
#include "bvCDbNearSearchNotifyer.h"
#include "CPlaceMapWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace {

using cvnPlaceTesting::CPlaceMapWriter;
using cvnPlaceTesting::FixturePlace;
using cvnPlaceTesting::PlaceMap;

// Degrees per grid unit of the fake map's cells.
constexpr double kDegreesPerUnit = 1e-5;

bool HasPrefixNoCase(const std::string& name, const char* text)
{
    const size_t n = std::strlen(text);
    return name.size() >= n && strncasecmp(name.c_str(), text, n) == 0;
}

// One map of places: its place table sorted by name (record number = row), and its features,
// a feature position (record + 1) << 16 | 1, 1, 1 standing on a record's single place.
class FixtureMap : public IPlaceEngineMap, public IOutputPlaceOwner, public IPlaceTableCursor {
public:
    explicit FixtureMap(std::vector<FixturePlace> places) : places_(std::move(places))
    {
        std::stable_sort(places_.begin(), places_.end(), [](const FixturePlace& a, const FixturePlace& b) {
            return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
        });
        groups_.recordIndex = {0, 1, 2};
        groups_.mainEntry = 0;
        groups_.baseIndex = 1;
        records_.resize(4);
        records_[1] = PlaceMapRecord{0, "All places", false, {4, 5, 6}};
        records_[2] = PlaceMapRecord{0, "Fuel", true, {5}};
        records_[3] = PlaceMapRecord{7, "Other table", false, {}};   // no such cursor
    }

    static PlaceReference At(int record)
    {
        PlaceReference ref;
        ref.position[0] = static_cast<int32_t>((static_cast<uint32_t>(record + 1) << 16) | 1u);
        ref.position[1] = 1;
        ref.position[2] = 1;
        return ref;
    }
    // The place's point in degrees (latitude in the map's sense).
    MapPoint PointOf(int record) const
    {
        const FixturePlace& p = places_[static_cast<size_t>(record)];
        return MapPoint{p.point.x * kDegreesPerUnit, p.point.y * kDegreesPerUnit};
    }
    const std::vector<FixturePlace>& Places() const { return places_; }

    // IPlaceEngineMap
    bool HasPlaceTable() override { return placeTable; }
    const PlaceGroupTable* GroupTable() override { return groupTable ? &groups_ : nullptr; }
    const std::vector<PlaceMapRecord>& MapRecords() override { return records_; }
    int CursorCount() override { return 1; }
    IPlaceTableCursor* Cursor(int index) override { return index == 0 ? this : nullptr; }
    IOutputPlaceOwner* FeatureOwner() override { return this; }
    IPlaceFeature* CurrentFeature() override { return &feature_; }

    // IPlaceTableCursor
    bool IsPositioned() override { return current_ >= 0; }
    const CDbCollation* KeyCollation() override { return collation; }
    uint32_t RecordCount() override { return static_cast<uint32_t>(places_.size()); }
    bool ReadRecord(int32_t number) override
    {
        if (number < 0 || static_cast<size_t>(number) >= places_.size())
            return false;
        current_ = number;
        ++reads;
        return true;
    }
    bool ReadFieldText(int32_t field, char* buffer, size_t size) override
    {
        if (current_ < 0 || field != 1)
            return false;
        std::snprintf(buffer, size, "%s", places_[static_cast<size_t>(current_)].name.c_str());
        return true;
    }
    bool KeySearchRange(int keyField, const char* text, int32_t* first, int32_t* last) override
    {
        ++rangeSearches;
        *first = *last = -1;
        if (keyField != 1)
            return false;
        for (size_t i = 0; i < places_.size(); ++i) {
            if (HasPrefixNoCase(places_[i].name, text)) {
                if (*first < 0)
                    *first = static_cast<int32_t>(i);
                *last = static_cast<int32_t>(i);
            }
        }
        return *first >= 0;
    }
    bool ReadRecordName(int32_t number, char* buffer, size_t size) override
    {
        if (number < 0 || static_cast<size_t>(number) >= places_.size())
            return false;
        std::snprintf(buffer, size, "%s", places_[static_cast<size_t>(number)].name.c_str());
        return true;
    }

    // IOutputPlaceOwner: every feature is the point of one record.
    bool MoveToFeature(const int32_t position[3]) override
    {
        const int r = static_cast<int>(static_cast<uint32_t>(position[0]) >> 16) - 1;
        if (r < 0 || static_cast<size_t>(r) >= places_.size())
            return false;
        standing_ = r;
        return true;
    }
    int SelectedTable() override { return 0; }
    bool MoveToRecordPosition(uint16_t index) override
    {
        if (current_ < 0 || index != 0)
            return false;
        standing_ = current_;
        return true;
    }
    uint8_t GeometryKind() override { return 16; }
    bool Extent(PlaceBox* out) override
    {
        const MapPoint p = PointOf(standing_);
        *out = PlaceBox{p.x, p.x, p.y, p.y};
        return true;
    }
    bool Centre(MapPoint* out) override
    {
        if (!measurable)
            return false;
        *out = PointOf(standing_);
        return true;
    }
    bool ContainsPoint(const MapPoint&) override { return false; }
    bool NearestPoint(const MapPoint&, MapPoint* out) override { return Centre(out); }
    int32_t NameOffset() override { return standing_; }
    int32_t NameIndex() override { return standing_; }
    const char* ShapeText() override { return places_[static_cast<size_t>(standing_)].name.c_str(); }
    uint16_t PositionCount() override { return 1; }
    bool PositionAt(uint16_t index, uint32_t words[3]) override
    {
        if (index != 0)
            return false;
        const PlaceReference ref = At(standing_);
        for (int i = 0; i < 3; ++i)
            words[i] = static_cast<uint32_t>(ref.position[i]);
        return true;
    }
    uint16_t TextPartCount() override { return 0; }
    const char* TextPartKey(uint16_t) override { return nullptr; }
    const char* TextPartValue(uint16_t) override { return nullptr; }
    uint16_t AttributeWord() override { return 0xFFFF; }
    uint8_t AttributeByte() override { return 24; }
    std::unique_ptr<CMediaEntryHandle> FindMediaImage(const char*) override { return nullptr; }
    bvCDbStringComparator* Comparator() override { return nullptr; }
    bool NearSearchCentre(MapPoint*) override { return false; }

    int Standing() const { return standing_; }

    // The place the reader stands on; its attribute record carries codes 9/8 when asked to.
    class StandingFeature : public IPlaceFeature {
    public:
        explicit StandingFeature(FixtureMap* map) : map_(map) {}
        const FixturePlace& Place() { return map_->places_[static_cast<size_t>(map_->standing_)]; }
        bool IsPlace() override { return true; }
        int32_t Identifier() override { return static_cast<int32_t>(Place().id); }
        uint8_t Category() override { return Place().category; }
        uint8_t Subcategory() override { return Place().subcategory; }
        uint32_t UniqueNumber() override { return Place().uniqueNumber; }
        void Position(int32_t out[3]) override
        {
            const PlaceReference ref = At(map_->standing_);
            std::copy(ref.position, ref.position + 3, out);
        }
        bool BoxCorner(double* x, double* y) override
        {
            const MapPoint p = map_->PointOf(map_->standing_);
            *x = p.x;
            *y = p.y;
            return true;
        }
        const char* Name() override { return Place().name.c_str(); }
        uint32_t TextCount() override { return static_cast<uint32_t>(Place().texts.size()); }
        const char* TextAt(uint32_t i) override { return Place().texts.at(i).c_str(); }
        bool AttributeCategory(uint8_t* category, uint8_t* subcategory) override
        {
            if (!map_->attributeCodes)
                return false;
            *category = 9;
            *subcategory = 8;
            return true;
        }

    private:
        FixtureMap* map_;
    };

    const CDbCollation* collation = &DbNoCaseCollation();
    bool placeTable = true;
    bool groupTable = true;
    bool measurable = true;
    bool attributeCodes = false;
    int reads = 0;
    int rangeSearches = 0;

private:
    std::vector<FixturePlace> places_;
    PlaceGroupTable groups_;
    std::vector<PlaceMapRecord> records_;
    int32_t current_ = -1;
    int standing_ = 0;
    StandingFeature feature_{this};
};

// An engine whose near search offers every place of its map within the radius, keyed by
// metres, as the derived engine's search will.
class NearEngine : public CPlaceEngineBase {
public:
    explicit NearEngine(FixtureMap* map) : CPlaceEngineBase(map), map_(map) {}
    static std::unique_ptr<CPlaceEngineBase> Make(IPlaceEngineMap* map)
    {
        return std::make_unique<NearEngine>(static_cast<FixtureMap*>(map));
    }

protected:
    bool RunNearSearch() override
    {
        for (size_t r = 0; r < map_->Places().size(); ++r) {
            MapPoint p = map_->PointOf(static_cast<int>(r));
            p.y = -p.y;
            const uint32_t key = Frame().FeatureDistance(p);
            if (key == kPlaceNoDistance)
                continue;
            Current().Reset();
            const PlaceReference ref = FixtureMap::At(static_cast<int>(r));
            std::copy(ref.position, ref.position + 3, Current().position);
            Current().SetIdentifier(static_cast<int32_t>(map_->Places()[r].id));
            Current().SetName(map_->Places()[r].name.c_str(), false);
            OfferCurrent(key, nullptr);
        }
        return List().Count() > 0;
    }

private:
    FixtureMap* map_;
};

class PlaceEngineBaseTest : public testing::Test {
protected:
    static const PlaceMap& Fixture()
    {
        static const PlaceMap* map = new PlaceMap(CPlaceMapWriter::Generate(10000));
        return *map;
    }
    FixtureMap map_{Fixture().places};
};

TEST_F(PlaceEngineBaseTest, GroupTableAnswers)
{
    CGroupSearcher searcher(&map_);
    ASSERT_TRUE(searcher.IsReady());
    EXPECT_EQ(searcher.GetGroupCount(), 3);
    EXPECT_STREQ(searcher.GetGroupName(1), "Fuel");
    EXPECT_EQ(searcher.GetGroupName(3), nullptr);
    // The main entry, a record marked as listed, one that is not.
    EXPECT_TRUE(searcher.IsGroupListed(0));
    EXPECT_TRUE(searcher.IsGroupListed(1));
    EXPECT_FALSE(searcher.IsGroupListed(2));
    // Open once its cursor holds a record; a cursor index beyond the cursors is never open.
    EXPECT_FALSE(searcher.IsGroupOpen(0));
    ASSERT_TRUE(map_.ReadRecord(0));
    EXPECT_TRUE(searcher.IsGroupOpen(0));
    EXPECT_FALSE(searcher.IsGroupOpen(2));

    EXPECT_EQ(searcher.GetTableSize(), nullptr);
    EXPECT_EQ(searcher.SelectGroup(3), kPlaceBadState) << "an index equal to the group count";
    EXPECT_EQ(searcher.SelectGroup(-1), kPlaceBadState);
    EXPECT_EQ(searcher.GetTableSize(), nullptr);
    ASSERT_EQ(searcher.SelectGroup(0), kPlaceOk);
    ASSERT_NE(searcher.GetTableSize(), nullptr);
    EXPECT_EQ(*searcher.GetTableSize(), 10000u);

    std::vector<uint16_t> items;
    EXPECT_EQ(searcher.Engine()->ItemsToVisit(items), 3);
    EXPECT_EQ(items, (std::vector<uint16_t>{4, 5, 6}));
    ASSERT_EQ(searcher.SelectGroup(1), kPlaceOk);
    EXPECT_EQ(searcher.Engine()->ItemsToVisit(items), 1);

    // A refused selection leaves nothing selected.
    EXPECT_EQ(searcher.SelectGroup(5), kPlaceBadState);
    EXPECT_EQ(searcher.Engine()->ItemsToVisit(items), 0);
    EXPECT_EQ(searcher.Engine()->ReadFieldText(1), nullptr);
}

TEST_F(PlaceEngineBaseTest, UnusableSearchersAnswerTheirEmptyValues)
{
    struct Case {
        const char* what;
        bool placeTable;
        bool groupTable;
        bool map;
    };
    for (const Case& c : {Case{"no place table", false, true, true}, Case{"no group table", true, false, true},
                          Case{"no map", true, true, false}}) {
        SCOPED_TRACE(c.what);
        map_.placeTable = c.placeTable;
        map_.groupTable = c.groupTable;
        CGroupSearcher searcher(c.map ? &map_ : nullptr);
        COutputPlace* out = nullptr;
        EXPECT_FALSE(searcher.IsReady());
        EXPECT_EQ(searcher.GetMap(), nullptr);
        EXPECT_EQ(searcher.GetGroupCount(), 0);
        EXPECT_EQ(searcher.GetResultCount(), 0);
        EXPECT_EQ(searcher.GetComparator(), nullptr);
        EXPECT_EQ(searcher.GetGroupName(0), nullptr);
        EXPECT_FALSE(searcher.IsGroupListed(0));
        EXPECT_FALSE(searcher.IsGroupOpen(0));
        EXPECT_EQ(searcher.SelectGroup(0), kPlaceBadState);
        EXPECT_EQ(searcher.GetTableSize(), nullptr);
        EXPECT_EQ(searcher.StartBrowse("a", 0), kPlaceBadState);
        EXPECT_EQ(searcher.StartNearSearch({}, 10, 5.0, 0, nullptr), kPlaceBadState);
        EXPECT_EQ(searcher.Step(kPlaceStepNext, &out), kPlaceBadState);
        EXPECT_EQ(searcher.LoadRecordId(0, &out), kPlaceBadState);
        EXPECT_EQ(out, nullptr);
    }
}

TEST_F(PlaceEngineBaseTest, NothingSelectedRefusesSearchesAndSteps)
{
    CPlaceEngineBase engine(&map_);
    COutputPlace* out = nullptr;
    EXPECT_EQ(engine.StartBrowse("ab", 0), kPlaceBadState);
    EXPECT_EQ(engine.StartNearSearch({}, 10, 5.0, 0, nullptr), kPlaceBadState);
    EXPECT_EQ(engine.Step(kPlaceStepCurrent, &out), kPlaceBadState);
    EXPECT_EQ(engine.StepTo(0, &out), kPlaceBadState);
    EXPECT_EQ(engine.ReadFieldText(1), nullptr);
    EXPECT_EQ(out, nullptr);
}

// Browsing a name range delivers each record of the range once, by record number, in table
// order; the steps past both ends give 0x80040000.
TEST_F(PlaceEngineBaseTest, BrowseStepsThroughTheNameRange)
{
    CPlaceEngineBase engine(&map_);
    ASSERT_EQ(engine.SelectGroup(0), kPlaceOk);
    for (const char* prefix : {"ab", "Fa", "a&", "#"}) {
        SCOPED_TRACE(prefix);
        std::vector<std::string> expected;
        for (const FixturePlace& p : map_.Places())
            if (HasPrefixNoCase(p.name, prefix))
                expected.push_back(p.name);
        if (expected.empty()) {
            EXPECT_EQ(engine.StartBrowse(prefix, 0), kPlaceBadState);
            continue;
        }
        ASSERT_EQ(engine.StartBrowse(prefix, 0), kPlaceOk);
        EXPECT_EQ(engine.Mode(), CPlaceEngineBase::kModeBrowse);
        COutputPlace* out = nullptr;
        EXPECT_EQ(engine.Step(kPlaceStepCurrent, &out), kPlaceBadState) << "nothing delivered yet";
        std::vector<std::string> got;
        while (engine.Step(kPlaceStepNext, &out) == kPlaceOk) {
            ASSERT_EQ(out, &engine.Output());
            const int32_t record = out->GetReference()->recordNumber;
            got.push_back(map_.Places()[static_cast<size_t>(record)].name);
            EXPECT_EQ(map_.Standing(), record);
            EXPECT_STREQ(engine.ReadFieldText(1), got.back().c_str());
        }
        EXPECT_EQ(got, expected);
        // Past the end it stays on the last record; back by one from there.
        EXPECT_EQ(engine.Step(kPlaceStepNext, &out), kPlaceNoFurtherEntry);
        if (expected.size() > 1) {
            ASSERT_EQ(engine.Step(kPlaceStepPrevious, &out), kPlaceOk);
            EXPECT_EQ(map_.Places()[static_cast<size_t>(out->GetReference()->recordNumber)].name,
                      expected[expected.size() - 2]);
        }
        ASSERT_EQ(engine.Step(kPlaceStepFirst, &out), kPlaceOk);
        EXPECT_EQ(out->GetReference()->recordNumber, engine.RangeFirst());
        EXPECT_EQ(engine.Step(kPlaceStepPrevious, &out), kPlaceNoFurtherEntry);
        ASSERT_EQ(engine.Step(kPlaceStepLast, &out), kPlaceOk);
        EXPECT_EQ(out->GetReference()->recordNumber, engine.RangeLast());
        EXPECT_EQ(engine.Step(kPlaceStepCurrent, &out), kPlaceOk);
        EXPECT_EQ(engine.Step(7, &out), kPlaceBadState);
    }
}

TEST_F(PlaceEngineBaseTest, BrowseOfOneRecord)
{
    // A name the fixture has once.
    std::string single;
    for (const FixturePlace& p : map_.Places()) {
        size_t same = 0;
        for (const FixturePlace& q : map_.Places())
            same += HasPrefixNoCase(q.name, p.name.c_str()) ? 1 : 0;
        if (same == 1) {
            single = p.name;
            break;
        }
    }
    ASSERT_FALSE(single.empty());
    CPlaceEngineBase engine(&map_);
    ASSERT_EQ(engine.SelectGroup(0), kPlaceOk);
    ASSERT_EQ(engine.StartBrowse(single.c_str(), 0), kPlaceOk);
    COutputPlace* out = nullptr;
    ASSERT_EQ(engine.Step(kPlaceStepNext, &out), kPlaceOk);
    EXPECT_EQ(map_.Places()[static_cast<size_t>(out->GetReference()->recordNumber)].name, single);
    EXPECT_EQ(engine.Step(kPlaceStepNext, &out), kPlaceNoFurtherEntry);
    EXPECT_EQ(engine.StepTo(5, &out), kPlaceOk) << "browse: the last output place";
}

// The base runs no search of its own: the set-up fails and leaves no result list.
TEST_F(PlaceEngineBaseTest, BaseNearSearchFindsNothing)
{
    CPlaceEngineBase engine(&map_);
    ASSERT_EQ(engine.SelectGroup(0), kPlaceOk);
    EXPECT_EQ(engine.StartNearSearch({0.1, 0.1}, 10, 5.0, 0, nullptr), kPlaceBadState);
    EXPECT_EQ(engine.Mode(), CPlaceEngineBase::kModeNone);
    EXPECT_EQ(engine.Results(), nullptr);
    COutputPlace* out = nullptr;
    EXPECT_EQ(engine.Step(kPlaceStepNext, &out), kPlaceBadState);
}

TEST_F(PlaceEngineBaseTest, NearSearchSetUp)
{
    NearEngine engine(&map_);
    ASSERT_EQ(engine.SelectGroup(0), kPlaceOk);
    // A name is prefiltered by its range unless flag 0x4 says it is tested per feature.
    ASSERT_EQ(engine.StartNearSearch({0.1, 0.1}, 10, 5.0, 0, "ab"), kPlaceOk);
    EXPECT_EQ(map_.rangeSearches, 1);
    EXPECT_GE(engine.RangeFirst(), 0);
    ASSERT_EQ(engine.StartNearSearch({0.1, 0.1}, 10, 5.0, kPlaceNameNotPrefiltered, "ab"), kPlaceOk);
    EXPECT_EQ(map_.rangeSearches, 1);
    EXPECT_EQ(engine.RangeFirst(), -1);
    EXPECT_EQ(engine.StartNearSearch({0.1, 0.1}, 10, 5.0, 0, "zzzzzz"), kPlaceBadState) << "no name range";
    EXPECT_EQ(engine.Mode(), CPlaceEngineBase::kModeNone);
    // The centre is kept with the latitude negated.
    ASSERT_EQ(engine.StartNearSearch({0.1, 0.2}, 10, 5.0, 0, nullptr), kPlaceOk);
    EXPECT_DOUBLE_EQ(engine.Frame().Centre().y, -0.2);
    EXPECT_STREQ(engine.NameText(), "");
}

// A notifier that counts what it is asked.
struct CountingNotifier : bvCDbNearSearchNotifyer {
    bool Continue() override { return true; }
    bool Progress(int, double) override
    {
        ++progress;
        return true;
    }
    bool Tick(int) override { return true; }
    int progress = 0;
};

// The near search proper sees the notifier and ring step its set-up was given; a set-up without
// them leaves none of an earlier search's (that notifier lived on its caller's stack).
TEST_F(PlaceEngineBaseTest, NearSearchKeepsItsNotifierAndRingStep)
{
    struct Seen {
        bvCDbNearSearchNotifyer* notifier = nullptr;
        float ringStep = -1.0f;
    };
    class ReportingEngine : public NearEngine {
    public:
        ReportingEngine(FixtureMap* map, Seen* seen) : NearEngine(map), seen_(seen) {}

    protected:
        bool RunNearSearch() override
        {
            seen_->notifier = Notifier();
            seen_->ringStep = RingStepKm();
            if (Notifier() != nullptr)
                Notifier()->Progress(0, 0.0);
            return NearEngine::RunNearSearch();
        }

    private:
        Seen* seen_;
    };
    Seen seen;
    CGroupSearcher searcher(std::make_unique<ReportingEngine>(&map_, &seen));
    CountingNotifier notifier;
    EXPECT_EQ(searcher.StartNearSearch({0.1, 0.1}, 10, 5.0, 0, nullptr, &notifier, 0.5f), kPlaceBadState)
        << "nothing selected";
    EXPECT_EQ(notifier.progress, 0);
    ASSERT_EQ(searcher.SelectGroup(0), kPlaceOk);
    ASSERT_EQ(searcher.StartNearSearch({0.1, 0.1}, 10, 5.0, 0, nullptr, &notifier, 0.5f), kPlaceOk);
    EXPECT_EQ(seen.notifier, &notifier);
    EXPECT_EQ(seen.ringStep, 0.5f);
    EXPECT_EQ(notifier.progress, 1);
    EXPECT_EQ(searcher.Engine()->Notifier(), nullptr) << "gone with the call";
    ASSERT_EQ(searcher.StartNearSearch({0.1, 0.1}, 10, 5.0, 0, nullptr), kPlaceOk);
    EXPECT_EQ(seen.notifier, nullptr);
    EXPECT_EQ(seen.ringStep, 0.0f);
    EXPECT_EQ(notifier.progress, 1);
}

// The comparator follows the selected table's collation: case-blind for a no-case table,
// exact for a case table; a table without cursor gives the engine's default back.
TEST_F(PlaceEngineBaseTest, TheComparatorFollowsTheSelectedTable)
{
    CGroupSearcher searcher(&map_);
    bvCDbStringComparator* comparator = searcher.GetComparator();
    ASSERT_NE(comparator, nullptr);
    IDbCollation* unselected = comparator->GetCollation();
    ASSERT_EQ(searcher.SelectGroup(0), kPlaceOk);
    ASSERT_NE(comparator->GetCollation(), nullptr);
    EXPECT_NE(comparator->GetCollation(), unselected);
    EXPECT_EQ(comparator->Compare("Pizza", "PIZZA", 0), 0);
    EXPECT_LT(comparator->Compare("Bar", "cafe", 0), 0);

    const CDbCollation exact(kCollationCase);
    map_.collation = &exact;
    ASSERT_EQ(searcher.SelectGroup(0), kPlaceOk);
    EXPECT_NE(comparator->Compare("Pizza", "PIZZA", 0), 0);
    EXPECT_EQ(searcher.GetComparator(), comparator) << "one comparator per engine";

    ASSERT_EQ(searcher.SelectGroup(2), kPlaceOk) << "its cursor index names no cursor";
    EXPECT_EQ(comparator->GetCollation(), unselected);
    map_.collation = &DbNoCaseCollation();
}

// The option byte goes to every engine; the answer tells whether each had one before.
TEST_F(PlaceEngineBaseTest, SetOptionReachesEveryEngine)
{
    FixtureMap other(Fixture().places);
    other.groupTable = false;   // an unusable map still has its engine
    auto set = CGroupSearcherSet::Create({&map_, &other});
    ASSERT_NE(set, nullptr);
    struct Step {
        uint8_t value;
        bool answer;
    };
    for (const Step& step : {Step{1, false}, Step{2, true}, Step{0, true}, Step{3, false}, Step{4, true}}) {
        SCOPED_TRACE(int(step.value));
        EXPECT_EQ(set->SetOption(step.value), step.answer);
        for (int i = 0; i < set->Count(); ++i)
            EXPECT_EQ(set->At(i)->Engine()->Option(), step.value);
    }
    // One engine without a value makes the answer false, the others are still set.
    set->At(1)->Engine()->SetOption(0);
    EXPECT_FALSE(set->SetOption(5));
    EXPECT_EQ(set->At(0)->Engine()->Option(), 5);
    EXPECT_EQ(set->At(1)->Engine()->Option(), 5);
}

// The base makes no layer items of a map without a layer set.
TEST_F(PlaceEngineBaseTest, NoItemsWithoutALayerSet)
{
    CPlaceEngineBase engine(&map_);
    EXPECT_EQ(engine.MakeItem(0), nullptr);
}

// The nearest-first list of one map: stepping delivers the entries in key order through the
// output place; StepTo checks its index.
TEST_F(PlaceEngineBaseTest, NearSearchStepsThroughTheList)
{
    NearEngine engine(&map_);
    ASSERT_EQ(engine.SelectGroup(0), kPlaceOk);
    const MapPoint centre{0.3, 0.3};
    ASSERT_EQ(engine.StartNearSearch(centre, 8, 30.0, 0, nullptr), kPlaceOk);
    ASSERT_EQ(engine.Mode(), CPlaceEngineBase::kModeResults);
    ASSERT_EQ(engine.ResultCount(), 8);

    // The eight nearest by the same measure.
    std::vector<std::pair<float, int>> byDistance;
    for (size_t r = 0; r < map_.Places().size(); ++r)
        byDistance.push_back({PlaceDistanceKm(centre, map_.PointOf(static_cast<int>(r))), static_cast<int>(r)});
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return uint32_t(a.first * 1000.0) < uint32_t(b.first * 1000.0); });

    COutputPlace* out = nullptr;
    uint32_t previous = 0;
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(engine.Step(kPlaceStepNext, &out), kPlaceOk) << i;
        const CPlaceResultEntry& entry = engine.List().At(i);
        EXPECT_GE(entry.key, previous);
        previous = entry.key;
        EXPECT_EQ(map_.Standing(), (static_cast<uint32_t>(entry.record.position[0]) >> 16) - 1);
        EXPECT_EQ(uint32_t(PlaceDistanceKm(centre, map_.PointOf(map_.Standing())) * 1000.0), entry.key);
        // The entry's distance through the output place is its key.
        EXPECT_EQ(engine.EntryDistance(entry), entry.key);
        EXPECT_EQ(entry.key, uint32_t(byDistance[static_cast<size_t>(i)].first * 1000.0));
    }
    EXPECT_EQ(engine.Step(kPlaceStepNext, &out), kPlaceNoFurtherEntry);
    ASSERT_EQ(engine.Step(kPlaceStepPrevious, &out), kPlaceOk);
    EXPECT_EQ(engine.Step(kPlaceStepLast, &out), kPlaceOk);

    struct Jump {
        int index;
        int code;
    };
    for (const Jump& j : {Jump{-1, kPlaceIndexOutOfRange}, Jump{8, kPlaceIndexOutOfRange}, Jump{0, kPlaceOk},
                          Jump{7, kPlaceOk}}) {
        SCOPED_TRACE(j.index);
        EXPECT_EQ(engine.StepTo(j.index, &out), j.code);
        if (j.code == kPlaceOk) {
            EXPECT_EQ(engine.Current().position[0], engine.List().At(j.index).record.position[0]);
        }
    }
}

TEST_F(PlaceEngineBaseTest, EntryDistanceWithoutAMeasure)
{
    NearEngine engine(&map_);
    ASSERT_EQ(engine.SelectGroup(0), kPlaceOk);
    ASSERT_EQ(engine.StartNearSearch({0.3, 0.3}, 4, 30.0, 0, nullptr), kPlaceOk);
    map_.measurable = false;
    EXPECT_EQ(engine.EntryDistance(engine.List().At(0)), kPlaceNoDistance);
}

// The name test takes a place's own name, an empty one for a labelled feature, else the
// record's name read from the table.
TEST_F(PlaceEngineBaseTest, NameTestSources)
{
    NearEngine engine(&map_);
    ASSERT_EQ(engine.SelectGroup(0), kPlaceOk);
    const std::string& name = map_.Places()[42].name;
    const std::string prefix = name.substr(0, 3);
    ASSERT_EQ(engine.StartNearSearch({0.3, 0.3}, 4, 30.0, kPlaceNameNotPrefiltered, prefix.c_str()), kPlaceOk);
    struct Case {
        const char* what;
        const char* own;
        bool isPlace;
        bool labelled;
        int32_t record;
        bool passes;
    };
    for (const Case& c : {Case{"own name", name.c_str(), true, false, -1, true},
                          Case{"own name not matching", "~~~", true, false, 42, false},
                          Case{"labelled", nullptr, false, true, 42, false},
                          Case{"read from the table", nullptr, false, false, 42, true},
                          Case{"record beyond the table", nullptr, false, false, 10000, false},
                          Case{"name beginning 0x0E", "\x0E" "abc", true, false, -1, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine.TestName(c.own, c.isPlace, c.labelled, c.record), c.passes);
    }
    EXPECT_EQ(engine.NameTests(), 6);
}

// The search over the maps of an entry: radius 0 widens in steps until half the capacity is
// merged (flag bit 0 clear); each hit is delivered by its map's searcher.
TEST_F(PlaceEngineBaseTest, SearcherSetMergesTheMaps)
{
    std::vector<FixturePlace> first;
    std::vector<FixturePlace> second;
    for (size_t i = 0; i < Fixture().places.size(); ++i)
        ((i / 4) % 2 == 0 ? first : second).push_back(Fixture().places[i]);
    FixtureMap a(first);
    FixtureMap b(second);
    FixtureMap unusable(second);
    unusable.groupTable = false;

    auto set = CGroupSearcherSet::Create({&a, &b}, &NearEngine::Make);
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(set->IsReady());
    EXPECT_EQ(set->At(2), nullptr);
    EXPECT_EQ(set->At(-1), nullptr);
    EXPECT_EQ(set->GetGroupCount(), 3);
    EXPECT_STREQ(set->GetGroupName(0), "All places");
    EXPECT_EQ(set->SelectGroup(3), kPlaceBadState);
    ASSERT_EQ(set->SelectGroup(0), kPlaceOk);
    EXPECT_EQ(set->GetTableSize(), 10000u);

        const MapPoint centre = a.PointOf(100);
    const int merged = set->SearchNear(centre, 10, 0.0, 0, nullptr);
    EXPECT_GE(merged, 5);
    EXPECT_EQ(set->GetMergedCount(), merged);
    // It stopped at the first radius step that gave five: the step before gave fewer.
    const double radius = set->LastRadius();
    ASSERT_GT(radius, 2.0) << "the fixture is too dense for this centre";
    const double before = radius == 6.0 ? 2.0 : radius == 15.0 ? 6.0 : 15.0;
    int within = 0;
    for (FixtureMap* map : {&a, &b})
        for (size_t r = 0; r < map->Places().size(); ++r)
            within += PlaceDistanceKm(centre, map->PointOf(static_cast<int>(r))) <= before ? 1 : 0;
    EXPECT_LT(within, 5);

    CGroupSearcher* searcher = nullptr;
    COutputPlace* out = nullptr;
    int16_t mapIndex = -1;
    int fromA = 0;
    int fromB = 0;
    float previous = 0.0f;
    for (int i = 0; i < merged; ++i) {
        ASSERT_EQ(set->Step(kPlaceStepNext, &searcher, &out, &mapIndex), kPlaceOk);
        ASSERT_TRUE(mapIndex == 0 || mapIndex == 1);
        FixtureMap& map = mapIndex == 0 ? a : b;
        EXPECT_EQ(searcher, set->At(mapIndex));
        EXPECT_EQ(out, &searcher->Engine()->Output());
        const float km = PlaceDistanceKm(centre, map.PointOf(map.Standing()));
        EXPECT_LE(km, static_cast<float>(radius));
        EXPECT_GE(km + 0.001f, previous) << "merged in distance order";
        previous = km;
        (mapIndex == 0 ? fromA : fromB) += 1;
    }
    EXPECT_EQ(set->Step(kPlaceStepNext, &searcher, &out, &mapIndex), kPlaceNoFurtherEntry);
    EXPECT_GT(fromA, 0);
    EXPECT_GT(fromB, 0);

    // A set with an unusable map cannot select on every map.
    auto partial = CGroupSearcherSet::Create({&a, &unusable}, &NearEngine::Make);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->SelectGroup(0), kPlaceBadState);
    EXPECT_EQ(partial->At(1)->GetGroupCount(), 0);
}

// With flag bit 0 the radius widens until the list is full.
TEST_F(PlaceEngineBaseTest, SearcherSetFillsTheListWithFlagBit0)
{
    auto set = CGroupSearcherSet::Create({&map_}, &NearEngine::Make);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->SelectGroup(0), kPlaceOk);
    EXPECT_EQ(set->SearchNear(map_.PointOf(3), 40, 0.0, kPlaceSearchFillList, nullptr), 40);
    auto empty = CGroupSearcherSet::Create({});
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->IsReady());
    EXPECT_EQ(empty->GetGroupCount(), 0);
}

// A feature as FillCurrent reads it.
struct FakeFeature : IPlaceFeature {
    bool place = true;
    int32_t id = 0;
    uint8_t category = 3;
    uint8_t subcategory = 2;
    uint32_t unique = 77;
    int32_t position[3] = {0x00020001, 5, 6};
    std::string name = "Pizza Roma";
    std::vector<std::string> texts = {"HOURS 9-5", "PHONE 555"};
    bool IsPlace() override { return place; }
    int32_t Identifier() override { return id; }
    uint8_t Category() override { return place ? category : 255; }
    uint8_t Subcategory() override { return place ? subcategory : 255; }
    uint32_t UniqueNumber() override { return unique; }
    void Position(int32_t out[3]) override { std::copy(position, position + 3, out); }
    bool BoxCorner(double* x, double* y) override
    {
        *x = 1.5;
        *y = -2.5;
        return true;
    }
    const char* Name() override { return name.c_str(); }
    uint32_t TextCount() override { return static_cast<uint32_t>(texts.size()); }
    const char* TextAt(uint32_t i) override { return texts.at(i).c_str(); }
    bool AttributeCategory(uint8_t*, uint8_t*) override { return false; }
};

TEST_F(PlaceEngineBaseTest, FillCurrentFromTheFeature)
{
    struct Case {
        const char* what;
        bool place;
        int32_t id;
        bool uniqueNumbers;
        int32_t placeId, record;
        uint16_t category;
        int32_t unique;
        const char* name;
        const char* texts;
    };
    const Case cases[] = {
        {"a place by record", true, static_cast<int32_t>(0xF8000123u), false, 0, 0x123, 3, 77, "Pizza Roma",
         "HOURS 9-5PHONE 555"},
        {"a place by identifier", true, 0x01000005, false, 0x01000005, 0, 3, 77, "Pizza Roma", "HOURS 9-5PHONE 555"},
        {"another feature", false, 42, false, 42, 0, 255, 0, "", ""},
        {"unique numbers: no box, name or texts", true, 42, true, 42, 0, 3, 77, "old name", "old texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPlaceEngineBase engine(&map_);
        ASSERT_EQ(engine.SelectGroup(0), kPlaceOk);
        engine.SetUniqueNumbers(c.uniqueNumbers);
        engine.Current().SetName("old name", false);
        engine.Current().SetTexts("old texts", false);
        FakeFeature f;
        f.place = c.place;
        f.id = c.id;
        engine.FillCurrent(f);
        const CPlaceRecord& r = engine.Current();
        EXPECT_EQ(r.placeId, c.placeId);
        EXPECT_EQ(r.recordNumber, c.record);
        EXPECT_EQ(r.category, c.category);
        EXPECT_EQ(r.uniqueNumber, c.unique);
        EXPECT_EQ(r.position[0], 0x00020001);
        EXPECT_EQ(r.position[2], 6);
        EXPECT_STREQ(r.name, c.name);
        EXPECT_STREQ(r.texts, c.texts);
        EXPECT_EQ(r.minX, c.uniqueNumbers ? 0.0 : 1.5);
    }
}

TEST_F(PlaceEngineBaseTest, FillCurrentCutsNameAndTexts)
{
    CPlaceEngineBase engine(&map_);
    ASSERT_EQ(engine.SelectGroup(0), kPlaceOk);
    FakeFeature f;
    f.name = std::string(150, 'n');
    f.texts = {std::string(200, 'a'), std::string(100, 'b'), "never"};
    engine.FillCurrent(f);
    EXPECT_EQ(std::strlen(engine.Current().name), 100u);
    const std::string texts = engine.Current().texts;
    EXPECT_EQ(texts, std::string(200, 'a') + std::string(56, 'b')) << "joined up to 256 bytes";
}

// Loading a hit keeps its copy with the loaded feature's codes: its attribute record's when it
// carries them, else the reader's.
TEST_F(PlaceEngineBaseTest, LoadReferenceByPositionAndByRecord)
{
    CPlaceEngineBase engine(&map_);
    ASSERT_EQ(engine.SelectGroup(0), kPlaceOk);
    COutputPlace* out = nullptr;
    ASSERT_EQ(engine.LoadReference(FixtureMap::At(17), &out), kPlaceOk);
    EXPECT_EQ(out, &engine.Output());
    EXPECT_EQ(map_.Standing(), 17);
    EXPECT_EQ(engine.OutputRecord().position[0], FixtureMap::At(17).position[0]);
    EXPECT_EQ(engine.OutputRecord().recordNumber, 17) << "the text record's name offset";
    EXPECT_EQ(engine.OutputRecord().category, map_.Places()[17].category);

    map_.attributeCodes = true;
    ASSERT_EQ(engine.LoadReference(PlaceRecordReference(23), &out), kPlaceOk);
    EXPECT_EQ(map_.Standing(), 23);
    EXPECT_EQ(engine.OutputRecord().recordNumber, 23);
    EXPECT_EQ(engine.OutputRecord().position[1], -1);
    EXPECT_EQ(engine.OutputRecord().category, 9);
    EXPECT_EQ(engine.OutputRecord().subcategory, 8);

    EXPECT_EQ(engine.LoadReference(PlaceRecordReference(10000), &out), kPlaceBadState) << "beyond the table";
    PlaceReference nothing;
    EXPECT_EQ(engine.LoadReference(nothing, &out), kPlaceBadState);
    EXPECT_EQ(engine.LoadRecordId(10000, &out), kPlaceBadState);
}

}  // namespace
