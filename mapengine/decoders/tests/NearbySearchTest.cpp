#include "CNearbySearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Kilometres of one degree on the engine's earth.
const double kKmPerDegree = 6370.0 * kPi / 180.0;

class FakeFeature : public CNearbyFeature {
public:
    double Distance(GeoPoint) override { return distance; }
    bool Contains(GeoPoint) override { return containsCentre; }

    double distance = 0.0;
    bool containsCentre = false;
    uint32_t ring = 0;   // metres
    std::string nameText;
    std::string joined;
};

std::unique_ptr<FakeFeature> MakeFeature(double distance, int32_t key, const char* name = "", uint32_t record = 0)
{
    auto f = std::make_unique<FakeFeature>();
    f->distance = distance;
    f->id.key = key;
    f->id.pos.recordIndex = record != 0 ? record : static_cast<uint32_t>(key);
    f->extent = {distance, distance, -distance, -distance};
    f->nameText = name;
    f->kind = 16;
    return f;
}

// Layers of features; a ring cursor hands a layer's features out ring by ring.
class FakeSource : public INearbySource {
public:
    class Cursor : public INearbyRingCursor {
    public:
        explicit Cursor(std::vector<FakeFeature*> features) : features_(std::move(features))
        {
            std::stable_sort(features_.begin(), features_.end(),
                             [](const FakeFeature* a, const FakeFeature* b) { return a->ring < b->ring; });
            ring_ = features_.empty() ? kNoMoreRings : features_.front()->ring;
        }
        uint32_t Ring() override { return ring_; }
        CNearbyFeature* Read() override
        {
            if (next_ < features_.size() && features_[next_]->ring == ring_) {
                return features_[next_++];
            }
            ring_ = next_ < features_.size() ? features_[next_]->ring : kNoMoreRings;
            ++ringsWalked;
            return nullptr;
        }
        uint32_t ringsWalked = 0;

    private:
        std::vector<FakeFeature*> features_;
        size_t next_ = 0;
        uint32_t ring_;
    };

    FakeFeature& Add(uint16_t layer, std::unique_ptr<FakeFeature> feature)
    {
        FakeFeature& f = *feature;
        f.name = f.nameText.c_str();
        f.text = f.joined.c_str();
        layers[layer].push_back(std::move(feature));
        return f;
    }

    uint32_t TableCount() override { return 2; }
    CNearbyTableInfo TableInfo(uint32_t table) override
    {
        CNearbyTableInfo info;
        info.categoryFilter = table == 1;
        info.mergeByGroup = table == 1;
        info.addressData = table == 1;
        return info;
    }
    int GroupExists(uint32_t, uint8_t category, uint8_t, uint16_t type) override
    {
        return category == 4 && type == 9;
    }
    int SearchableLayers(uint32_t, CEngPlainArray<uint16_t>& out) override
    {
        for (const auto& entry : layers) {
            if (!out.Append(entry.first)) {
                return 0;
            }
        }
        return 1;
    }
    int LayersOfType(uint32_t, uint16_t, CEngPlainArray<uint16_t>& out) override
    {
        // Two groups on the same layer: the layer must be searched once.
        return out.Append(2) && out.Append(2);
    }
    uint16_t LayerOfCategory(uint32_t, uint8_t category) override { return category == 4 ? 2 : kNoLayer; }
    int QueryBox(uint16_t layer, const CGeoBox& box, INearbyFeatureSink& sink) override
    {
        boxes.push_back(box);
        queriedLayers.push_back(layer);
        for (const auto& f : layers[layer]) {
            if (!sink.Feature(*f)) {
                return 0;
            }
        }
        return 1;
    }
    // Stands on ring 100 for ever without a feature.
    class StuckCursor : public Cursor {
    public:
        StuckCursor() : Cursor({}) {}
        uint32_t Ring() override { return 100; }
        CNearbyFeature* Read() override { return nullptr; }
    };

    INearbyRingCursor* OpenRings(uint16_t layer, GeoPoint, int32_t ringLimit, bool) override
    {
        limits.push_back(ringLimit);
        if (stuck) {
            ++open;
            return new StuckCursor();
        }
        std::vector<FakeFeature*> features;
        for (const auto& f : layers[layer]) {
            features.push_back(f.get());
        }
        auto* cursor = new Cursor(features);
        cursors.push_back(cursor);
        ++open;
        return cursor;
    }
    void CloseRings(INearbyRingCursor* cursor) override
    {
        --open;
        walked += static_cast<Cursor*>(cursor)->ringsWalked;
        delete cursor;
    }
    int FindTexts(uint32_t table, const CNearbyFeatureId& id, char (*texts)[100]) override
    {
        if (id.key != 5) {
            return 0;
        }
        for (int i = 0; i < 3; ++i) {
            std::snprintf(texts[i], 100, "table %u text %d", table, i);
        }
        return 1;
    }

    std::map<uint16_t, std::vector<std::unique_ptr<FakeFeature>>> layers;
    std::vector<CGeoBox> boxes;
    std::vector<uint16_t> queriedLayers;
    std::vector<int32_t> limits;
    std::vector<Cursor*> cursors;
    int open = 0;
    uint32_t walked = 0;
    bool stuck = false;
};

class ScriptedVisitor : public INearbyVisitor {
public:
    int Continue(CNearbySearch&) override { return ++continues < stopAtContinue ? 1 : 0; }
    int Progress(CNearbySearch&) override
    {
        ++progresses;
        return 1;
    }
    int Accept(CNearbyFeature& feature) override { return feature.id.key != rejectKey ? 1 : 0; }
    int Next(CNearbySearch&) override { return 1; }
    int continues = 0;
    int stopAtContinue = 1000;
    int progresses = 0;
    int32_t rejectKey = -2;
};

std::vector<double> Distances(const CNearbySearch& search)
{
    std::vector<double> out;
    for (uint32_t i = 0; i < search.GetResultCount(); ++i) {
        out.push_back(search.GetResult(i)->distance);
    }
    return out;
}

CNearbyQuery RadiusQuery(double degrees)
{
    CNearbyQuery q;
    q.mode = CNearbyQuery::kModeRadius;
    q.radius = degrees * kKmPerDegree;
    return q;
}

TEST(NearbySearchTest, RadiusModeDropsFeaturesPastTheLimit)
{
    FakeSource source;
    source.Add(1, MakeFeature(1.0, 1));
    source.Add(1, MakeFeature(2.0, 2));
    CNearbySearch search(source);
    const CNearbyQuery q = RadiusQuery(1.5);
    ASSERT_EQ(search.Search(0, &q), 1);
    EXPECT_EQ(Distances(search), std::vector<double>{1.0});
    EXPECT_EQ(search.ConsideredCount(), 1u);
    // The search box is the centre +- the radius; at latitude 0 as wide as high.
    ASSERT_EQ(source.boxes.size(), 1u);
    EXPECT_NEAR(source.boxes[0].maxY, 1.5, 1e-9);
    EXPECT_NEAR(source.boxes[0].minX, -1.5, 1e-9);
}

TEST(NearbySearchTest, AFullListKeepsTheNearestAndNarrowsTheNextLayersBox)
{
    FakeSource source;
    source.Add(1, MakeFeature(3.0, 3));
    source.Add(1, MakeFeature(1.0, 1));
    source.Add(1, MakeFeature(2.0, 2));
    source.Add(2, MakeFeature(2.5, 4));
    CNearbySearch search(source);
    CNearbyQuery q = RadiusQuery(10.0);
    q.maxResults = 2;
    ASSERT_EQ(search.Search(0, &q), 1);
    EXPECT_EQ(Distances(search), (std::vector<double>{1.0, 2.0}));
    ASSERT_EQ(source.boxes.size(), 2u);
    EXPECT_NEAR(source.boxes[1].maxY, 2.0, 1e-9);
    EXPECT_NEAR(source.boxes[1].maxX, 2.0, 1e-9);
}

TEST(NearbySearchTest, EqualFeaturesMergeIntoOneResult)
{
    FakeSource source;
    source.Add(1, MakeFeature(1.0, 1, "Mill"));
    source.Add(1, MakeFeature(1.0, 2, "Mill"));             // same extent, name and text
    source.Add(1, MakeFeature(1.0, 3, "Mill")).joined = "other text";
    source.Add(1, MakeFeature(1.0, 4, ""));
    source.Add(1, MakeFeature(1.0, 5, ""));                  // no name: never merged
    CNearbySearch search(source);
    CNearbyQuery q;
    q.mode = CNearbyQuery::kModeBox;
    q.box = {-5, 5, -5, 5};
    ASSERT_EQ(search.Search(0, &q), 1);
    ASSERT_EQ(search.GetResultCount(), 4u);
    EXPECT_EQ(search.GetResult(0)->ids.count, 2u);
    EXPECT_EQ(search.GetResult(0)->ids.items[1].key, 2);
    EXPECT_STREQ(search.GetResult(0)->name.c_str(), "Mill");
    for (uint32_t i = 1; i < 4; ++i) {
        EXPECT_EQ(search.GetResult(i)->ids.count, 1u);
    }
}

TEST(NearbySearchTest, TablesThatMergeByGroupJoinEqualNonZeroGroups)
{
    FakeSource source;
    source.Add(2, MakeFeature(1.0, 1)).group = 7;
    source.Add(2, MakeFeature(2.0, 2)).group = 7;
    source.Add(2, MakeFeature(3.0, 3)).group = 0;
    source.Add(2, MakeFeature(3.0, 4)).group = 0;
    CNearbySearch search(source);
    CNearbyQuery q = RadiusQuery(10.0);
    ASSERT_EQ(search.Search(1, &q), 1);
    ASSERT_EQ(search.GetResultCount(), 3u);
    EXPECT_EQ(search.GetResult(0)->ids.count, 2u);
    EXPECT_STREQ(search.GetResult(0)->text.c_str(), "");
}

TEST(NearbySearchTest, MergeByKeyKeepsTheNearerOfTwoFeatures)
{
    FakeSource source;
    source.Add(1, MakeFeature(2.0, 8, "", 1));
    source.Add(1, MakeFeature(3.0, 8, "", 2));   // farther: ignored
    source.Add(1, MakeFeature(1.0, 8, "", 3));   // nearer: replaces
    source.Add(1, MakeFeature(4.0, -1, "", 4));  // without keys: kept apart
    source.Add(1, MakeFeature(5.0, -1, "", 5));
    CNearbySearch search(source);
    CNearbyQuery q = RadiusQuery(10.0);
    q.mergeByKey = 1;
    q.identifiedOnly = 0;
    ASSERT_EQ(search.Search(0, &q), 1);
    ASSERT_EQ(search.GetResultCount(), 3u);
    EXPECT_EQ(search.GetResult(0)->id.pos.recordIndex, 3u);
    EXPECT_EQ(Distances(search), (std::vector<double>{1.0, 4.0, 5.0}));
}

TEST(NearbySearchTest, FiltersSelectByCategoryTypeValueAndKey)
{
    struct Case {
        const char* name;
        uint8_t category;
        uint8_t subcategory;
        uint16_t type;
        int32_t valuedOnly;
        int32_t identifiedOnly;
        std::vector<int32_t> keys;
    };
    // Features: key 1 kind 16 category 4/1 type 9 value 1; key 2 kind 16 category 4/2 type 8
    // value 0; key 3 kind 13 (category 255) type 9; key -1 kind 16 category 4/1 value 1.
    const Case cases[] = {
        {"everything identified", 255, 3, 0xFFFF, 0, 1, {1, 2, 3}},
        {"everything", 255, 255, 0xFFFF, 0, 0, {-1, 1, 2, 3}},
        {"category", 4, 255, 0xFFFF, 0, 1, {1, 2}},
        {"category and subcategory", 4, 2, 0xFFFF, 0, 1, {2}},
        {"type", 255, 255, 9, 0, 1, {1, 3}},
        {"valued only", 255, 255, 0xFFFF, 1, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSource source;
        auto add = [&](int32_t key, uint8_t kind, uint8_t cat, uint8_t sub, uint16_t type, uint8_t value) {
            FakeFeature& f = source.Add(2, MakeFeature(1.0 + key * 0.1, key, "", 10 + key));
            f.kind = kind;
            f.category = cat;
            f.subcategory = sub;
            f.type = type;
            f.valueByte = value;
        };
        add(1, 16, 4, 1, 9, 1);
        add(2, 16, 4, 2, 8, 0);
        add(3, 13, 4, 1, 9, 1);
        add(-1, 16, 4, 1, 9, 1);
        CNearbySearch search(source);
        CNearbyQuery q = RadiusQuery(10.0);
        q.category = c.category;
        q.subcategory = c.subcategory;
        q.type = c.type;
        q.valuedOnly = c.valuedOnly;
        q.identifiedOnly = c.identifiedOnly;
        ASSERT_EQ(search.Search(0, &q), 1);
        std::vector<int32_t> keys;
        for (uint32_t i = 0; i < search.GetResultCount(); ++i) {
            keys.push_back(search.GetResult(i)->key);
        }
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(NearbySearchTest, LayersComeFromTheCategoryOrTheTypesGroups)
{
    FakeSource source;
    source.Add(1, MakeFeature(1.0, 1));
    source.Add(2, MakeFeature(1.0, 2));
    CNearbySearch search(source);
    CNearbyQuery q = RadiusQuery(10.0);
    q.type = 9;
    ASSERT_EQ(search.Search(0, &q), 1);
    EXPECT_EQ(source.queriedLayers, std::vector<uint16_t>{2});

    // A filtered table that knows no such group searches nothing.
    source.queriedLayers.clear();
    q.category = 5;
    ASSERT_EQ(search.Search(1, &q), 1);
    EXPECT_EQ(search.GetResultCount(), 0u);
    EXPECT_TRUE(source.queriedLayers.empty());

    q.category = 4;
    ASSERT_EQ(search.Search(1, &q), 1);
    EXPECT_EQ(source.queriedLayers, std::vector<uint16_t>{2});
}

TEST(NearbySearchTest, BadRequestsAnswerZeroAndClearTheResults)
{
    FakeSource source;
    source.Add(1, MakeFeature(1.0, 1));
    CNearbySearch search(source);
    CNearbyQuery q = RadiusQuery(10.0);
    ASSERT_EQ(search.Search(0, &q), 1);
    EXPECT_EQ(search.GetResultCount(), 1u);
    EXPECT_EQ(search.Search(2, &q), 0);
    EXPECT_EQ(search.GetResultCount(), 0u);
    EXPECT_EQ(search.Search(0, nullptr), 0);
    q.maxResults = 0;
    EXPECT_EQ(search.Search(0, &q), 0);
    EXPECT_EQ(search.GetResult(0), nullptr);
}

TEST(NearbySearchTest, TheVisitorSkipsAndStops)
{
    FakeSource source;
    for (int32_t k = 1; k <= 5; ++k) {
        source.Add(1, MakeFeature(k, k));
    }
    CNearbySearch search(source);
    ScriptedVisitor visitor;
    visitor.rejectKey = 2;
    visitor.stopAtContinue = 3;
    CNearbyQuery q = RadiusQuery(10.0);
    q.visitor = &visitor;
    ASSERT_EQ(search.Search(0, &q), 1);
    // Key 2 skipped; the third kept feature stops the search after it was added.
    EXPECT_EQ(Distances(search), (std::vector<double>{1.0, 3.0, 4.0}));
}

TEST(NearbySearchTest, RingLimitOfZeroWalksOnlyTheFirstRing)
{
    FakeSource source;
    source.Add(1, MakeFeature(0.001, 1)).ring = 0;
    source.Add(1, MakeFeature(0.01, 2)).ring = 500;
    source.Add(1, MakeFeature(0.02, 3)).ring = 1000;
    CNearbySearch search(source);
    CNearbyQuery q;
    q.mode = CNearbyQuery::kModeRings;
    q.radius = 0.0;
    q.unlimitedRings = 0;
    ASSERT_EQ(search.Search(0, &q), 1);
    EXPECT_EQ(source.limits, std::vector<int32_t>{0});
    EXPECT_EQ(Distances(search), std::vector<double>{0.001});
    EXPECT_EQ(source.walked, 1u);
    EXPECT_EQ(source.open, 0);
}

TEST(NearbySearchTest, ACursorWhoseRingsStopGrowingEndsTheRingSearch)
{
    FakeSource source;
    source.Add(1, MakeFeature(0.001, 1));
    source.stuck = true;
    CNearbySearch search(source);
    CNearbyQuery q;
    q.mode = CNearbyQuery::kModeRings;
    q.radius = 5.0;
    ASSERT_EQ(search.Search(0, &q), 1);
    EXPECT_EQ(search.GetResultCount(), 0u);
    EXPECT_EQ(source.open, 0);
}

// Features at random distances over several layers, each in the ring of its distance: the ring
// search and the box search both give the nearest ones in the order of a plain sort.
TEST(NearbySearchTest, ResultsFollowABruteForceSortOfTheSameDistances)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> metres(0.0, 20000.0);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        FakeSource source;
        std::vector<double> all;
        for (int32_t k = 1; k <= 60; ++k) {
            const double m = metres(random);
            const double degrees = m / 1000.0 / kKmPerDegree;
            FakeFeature& f = source.Add(static_cast<uint16_t>(k % 3), MakeFeature(degrees, k));
            f.ring = static_cast<uint32_t>(m / 1000.0) * 1000u;
            all.push_back(degrees);
        }
        std::sort(all.begin(), all.end());
        all.resize(10);
        for (int32_t mode : {CNearbyQuery::kModeRings, CNearbyQuery::kModeRadius}) {
            CNearbySearch search(source);
            ScriptedVisitor visitor;
            CNearbyQuery q = RadiusQuery(1.0);
            q.mode = mode;
            q.maxResults = 10;
            q.visitor = &visitor;
            ASSERT_EQ(search.Search(0, &q), 1);
            EXPECT_EQ(Distances(search), all);
            if (mode == CNearbyQuery::kModeRings) {
                EXPECT_GE(search.FinalCount(), 10u);
                EXPECT_GT(visitor.progresses, 0);
                EXPECT_EQ(source.open, 0);
            }
        }
    }
}

TEST(NearbySearchTest, ResultTextsComeFromTheFirstTableWithAddressData)
{
    FakeSource source;
    CNearbySearch search(source);
    char texts[3][CNearbySearch::kTextSize] = {};
    CNearbyFeatureId id = {};
    id.key = 5;
    EXPECT_EQ(search.FillResultTexts(id, texts), 1);
    EXPECT_STREQ(texts[2], "table 1 text 2");
    id.key = 6;
    EXPECT_EQ(search.FillResultTexts(id, texts), 0);
}

TEST(NearbySearchTest, CompareResultsOrdersByDistanceThenUnsignedKey)
{
    CNearbyResult a;
    CNearbyResult b;
    a.distance = b.distance = 1.0;
    a.key = 3;
    b.key = -1;   // 0xFFFFFFFF: after every other key
    EXPECT_LT(CNearbySearch::CompareResults(a, b), 0);
    b.distance = 0.5;
    EXPECT_GT(CNearbySearch::CompareResults(a, b), 0);
    b = {};
    b.distance = 1.0;
    b.key = 3;
    EXPECT_EQ(CNearbySearch::CompareResults(a, b), 0);
}

} // namespace
