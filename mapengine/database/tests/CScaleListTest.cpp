// Scale lists: lookups in plain and snap mode (against a linear reading of the step rule on
// random rows), rows set and merged from ranges, the text form, and the per-layer collections.
// Snap mode uses the built-in zoom row: 0, 50, 100, 200, 500, 1000, 3000, 5000, 10000, 20000,
// 30000, 60000, ...
#include "CLayerScaleRanges.h"
#include "CLayerScaleRefs.h"
#include "CScaleList.h"
#include "CScaleTable.h"
#include "EngMemory.h"
#include "EnginePoolTest.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::pair<double, int>>;

Steps RowOf(const CScaleList& list, uint16_t row)
{
    Steps steps;
    const ScaleStep* s = list.Steps(row);
    for (uint16_t i = 0; i < list.StepCount(row); ++i) {
        steps.emplace_back(s[i].scale, s[i].level);
    }
    return steps;
}

class ScaleList : public cvnMapTesting::EnginePoolTest {
protected:
    void TearDown() override
    {
        list_.Clear();
        CScaleTable::Destroy();
        EnginePoolTest::TearDown();
    }
    // The list parsed from text, one row.
    CScaleList& Parsed(const char* text, int snap = 0)
    {
        std::string copy = text;
        EXPECT_EQ(list_.Parse(copy.data()), 1);
        EXPECT_EQ(copy, text);
        list_.snap = snap;
        return list_;
    }

    CScaleList list_;
};

TEST_F(ScaleList, FindNearestPlainAndSnap)
{
    Parsed("2 0 5000 1 20000 0");
    EXPECT_EQ(RowOf(list_, 0), (Steps{{0, 0}, {5000, 1}, {20000, 0}}));
    const struct {
        double scale;
        int plain;
        int snap;
    } cases[] = {
        {-10, 0, 0}, {0, 0, 0}, {4999, 0, 0}, {5000, 1, 0}, {5000.5, 1, 1}, {19999, 1, 1}, {20000, 0, 1}, {20001, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        list_.snap = 0;
        EXPECT_EQ(list_.FindNearest(c.scale, 0), c.plain);
        list_.snap = 1;
        EXPECT_EQ(list_.FindNearest(c.scale, 0), c.snap);
        // A row beyond the rows reads the last row.
        EXPECT_EQ(list_.FindNearest(c.scale, 9), c.snap);
    }
    // Below the first step its level holds.
    Parsed("1 3 100 0");
    EXPECT_EQ(list_.FindNearest(-1, 0), 3);
    CScaleList none;
    EXPECT_EQ(none.FindNearest(100, 0), 0);
    Parsed("0 4");
    EXPECT_EQ(list_.FindNearest(100, 0), 0);
}

TEST_F(ScaleList, FindNearestAgreesWithTheStepRuleOnRandomRows)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int count = 2 + static_cast<int>(random() % 11);
        std::string text = std::to_string(count - 1) + " " + std::to_string(random() % 4);
        std::vector<std::pair<double, int>> steps{{0.0, 0}};
        double scale = 0;
        for (int i = 1; i < count; ++i) {
            scale += 1 + random() % 50;
            const int level = static_cast<int>(random() % 4);
            text += ' ' + std::to_string(static_cast<int>(scale)) + ' ' + std::to_string(level);
        }
        Parsed(text.c_str());
        const ScaleStep* s = list_.Steps(0);
        ASSERT_EQ(list_.StepCount(0), count);
        for (int snap = 0; snap <= 1; ++snap) {
            list_.snap = snap;
            for (int i = 0; i < count; ++i) {
                for (const double probe : {s[i].scale - 0.5, s[i].scale, s[i].scale + 0.5}) {
                    // The level of the last step at or below the scale (snap: below it), else
                    // the first step's.
                    int expected = s[0].level;
                    for (int j = 0; j < count; ++j) {
                        if (snap ? s[j].scale < probe : s[j].scale <= probe) {
                            expected = s[j].level;
                        }
                    }
                    ASSERT_EQ(list_.FindNearest(probe, 0), expected) << text << " at " << probe << " snap " << snap;
                }
            }
        }
    }
}

TEST_F(ScaleList, GetAtExAndGetAtGiveTheFirstShownStep)
{
    Parsed("2 0 5000 1 20000 0");
    EXPECT_EQ(list_.GetAtEx(0, 1), 5000.0);
    EXPECT_EQ(list_.GetAt(0, 1), 20000.0);
    EXPECT_EQ(list_.GetAtEx(0, CScaleList::kAnyLevel), 5000.0);
    EXPECT_EQ(list_.GetAt(5, CScaleList::kAnyLevel), 20000.0);
    EXPECT_EQ(list_.GetAtEx(0, 2), 0.0);
    EXPECT_EQ(list_.GetAt(0, 2), 0.0);
    // A row that ends shown reaches the top of the scale table.
    Parsed("2 0 5000 2 9000 1");
    EXPECT_EQ(list_.GetAtEx(0, CScaleList::kAnyLevel), 5000.0);
    EXPECT_EQ(list_.GetAt(0, 1), CScaleTable::kTopScale);
    CScaleList none;
    EXPECT_EQ(none.GetAtEx(0, 1), 0.0);
    EXPECT_EQ(none.GetAt(0, 1), 0.0);
}

TEST_F(ScaleList, FindScaleWithLevelSearchesUpOrDown)
{
    Parsed("2 0 5000 1 20000 0");
    const struct {
        double scale;
        int level;
        int upward;
        int found;
        double out;
    } cases[] = {
        {50000, 1, 0, 1, 18500},   // 0.9 x 20000 + 0.1 x 5000
        {50000, 1, 1, 0, -1},
        {1000, 1, 1, 1, 5000},
        {1000, 1, 0, 0, -1},
        {10000, 1, 0, 1, 10000},
        {10000, 2, 1, 0, -1},
        {-4, 0, 1, 1, -4},   // a negative scale stands on the first step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scale << " level " << c.level << " up " << c.upward);
        double out = -1;
        EXPECT_EQ(list_.FindScaleWithLevel(0, c.scale, static_cast<uint8_t>(c.level), c.upward, out), c.found);
        EXPECT_EQ(out, c.out);
    }
    EXPECT_EQ(list_.FindStepBelow(0, 5000), 1);
    EXPECT_EQ(list_.FindStepBelow(1, 5000), CScaleList::kNoStep);
    list_.snap = 1;
    EXPECT_EQ(list_.FindStepBelow(0, 5000), 0);

    // Without rows any shown level is found where asked; an empty row has no steps.
    CScaleList none;
    double out = 0;
    EXPECT_EQ(none.FindScaleWithLevel(0, 700, 1, 0, out), 1);
    EXPECT_EQ(out, 700.0);
    EXPECT_EQ(none.FindScaleWithLevel(0, 700, 0, 0, out), 0);
    Parsed("0 1");
    EXPECT_EQ(list_.FindScaleWithLevel(0, 700, 1, 0, out), 0);
}

TEST_F(ScaleList, SetRowReplacesOrMerges)
{
    const struct {
        const char* name;
        int snap;
        ScaleRange range;
        Steps steps;
    } cases[] = {
        {"a range", 0, {1000, 20000, 1}, {{0, 0}, {1000, 1}, {20000, 0}}},
        {"from the lowest level", 0, {20, 20000, 3}, {{20, 3}, {20000, 0}}},
        {"the empty range", 0, {0, 0, 1}, {{0, 0}}},
        {"snap: the start one level down", 1, {5000, 20000, 1}, {{0, 0}, {3000, 1}, {20000, 0}}},
        {"snap: level 1 is the lowest", 1, {50, 1000, 1}, {{0, 1}, {1000, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list_.snap = c.snap;
        ASSERT_EQ(list_.CreateRows(2), 1);
        ASSERT_EQ(list_.SetRow(1, c.range, 1), 1);
        EXPECT_EQ(RowOf(list_, 1), c.steps);
        EXPECT_EQ(list_.StepCount(0), 0);
        EXPECT_EQ(list_.SetRow(2, c.range, 1), 0);
    }
    // In snap mode the range shows from the zoom level of its start to that of its end.
    list_.snap = 1;
    ASSERT_EQ(list_.SetRow(0, {5000, 20000, 1}, 1), 1);
    EXPECT_EQ(list_.FindNearest(3000, 0), 0);
    EXPECT_EQ(list_.FindNearest(5000, 0), 1);
    EXPECT_EQ(list_.FindNearest(20000, 0), 1);
    EXPECT_EQ(list_.FindNearest(30000, 0), 0);

    // Without replace the row's range (as level 1) is merged with the new one.
    list_.snap = 0;
    ASSERT_EQ(list_.SetRow(0, {1000, 20000, 1}, 1), 1);
    ASSERT_EQ(list_.SetRow(0, {10000, 60000, 2}, 0), 1);
    EXPECT_EQ(RowOf(list_, 0), (Steps{{0, 0}, {1000, 1}, {10000, 2}, {60000, 0}}));
}

TEST_F(ScaleList, MergeRangesBuildsTheStepFunctionOfBoth)
{
    const struct {
        const char* name;
        int snap;
        ScaleRange a;
        ScaleRange b;
        Steps steps;
    } cases[] = {
        {"overlap, higher level wins", 0, {1000, 5000, 1}, {3000, 8000, 2}, {{0, 0}, {1000, 1}, {3000, 2}, {8000, 0}}},
        {"ordered by start", 0, {3000, 8000, 2}, {1000, 5000, 1}, {{0, 0}, {1000, 1}, {3000, 2}, {8000, 0}}},
        {"overlap, one level", 0, {1000, 5000, 1}, {3000, 8000, 1}, {{0, 0}, {1000, 1}, {8000, 0}}},
        {"inside a higher level", 0, {1000, 20000, 2}, {3000, 5000, 1}, {{0, 0}, {1000, 2}, {20000, 0}}},
        {"inside a lower level", 0, {1000, 20000, 1}, {3000, 5000, 2},
         {{0, 0}, {1000, 1}, {3000, 2}, {5000, 1}, {20000, 0}}},
        {"disjoint", 0, {1000, 3000, 1}, {10000, 20000, 1}, {{0, 0}, {1000, 1}, {3000, 0}, {10000, 1}, {20000, 0}}},
        {"touching", 0, {1000, 3000, 1}, {3000, 8000, 2}, {{0, 0}, {1000, 1}, {3000, 2}, {8000, 0}}},
        {"from the lowest level", 0, {0, 5000, 1}, {10000, 20000, 1}, {{0, 1}, {5000, 0}, {10000, 1}, {20000, 0}}},
        {"an end at 0 adds nothing", 0, {1000, 0, 1}, {3000, 8000, 2}, {{0, 0}, {3000, 2}, {8000, 0}}},
        {"nothing at all", 0, {0, 0, 1}, {0, 0, 2}, {{0, 0}}},
        {"snap: consecutive levels join", 1, {1000, 3000, 1}, {5000, 20000, 1}, {{0, 0}, {500, 1}, {20000, 0}}},
        {"snap: consecutive levels follow", 1, {1000, 3000, 1}, {5000, 20000, 2},
         {{0, 0}, {500, 1}, {3000, 2}, {20000, 0}}},
        {"snap: a gap of a level stays", 1, {1000, 3000, 1}, {10000, 20000, 1},
         {{0, 0}, {500, 1}, {3000, 0}, {5000, 1}, {20000, 0}}},
        {"snap: a touching start stays", 1, {1000, 3000, 1}, {3000, 8000, 2}, {{0, 0}, {500, 1}, {3000, 2}, {8000, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list_.snap = c.snap;
        ASSERT_EQ(list_.CreateRows(1), 1);
        ASSERT_EQ(list_.MergeRanges(0, c.a, c.b), 1);
        EXPECT_EQ(RowOf(list_, 0), c.steps);
    }
    EXPECT_EQ(list_.MergeRanges(1, {1000, 5000, 1}, {3000, 8000, 2}), 0);

    // Consecutive levels followed in snap mode: each zoom level shows its own range.
    list_.snap = 1;
    ASSERT_EQ(list_.MergeRanges(0, {1000, 3000, 1}, {5000, 20000, 2}), 1);
    EXPECT_EQ(list_.FindNearest(1000, 0), 1);
    EXPECT_EQ(list_.FindNearest(3000, 0), 1);
    EXPECT_EQ(list_.FindNearest(5000, 0), 2);
}

TEST_F(ScaleList, LoadAndLoadPairMakeOneRowPerRange)
{
    const ScaleRange layer[3] = {{1000, 5000, 1}, {0, 0, 1}, {20, 800, 1}};
    ASSERT_EQ(list_.Load(layer, 3, 1), 1);
    ASSERT_EQ(list_.RowCount(), 3);
    EXPECT_EQ(RowOf(list_, 0), (Steps{{0, 0}, {1000, 1}, {5000, 0}}));
    EXPECT_EQ(RowOf(list_, 1), (Steps{{0, 0}}));
    EXPECT_EQ(RowOf(list_, 2), (Steps{{20, 1}, {800, 0}}));
    // Merging needs one range per row.
    EXPECT_EQ(list_.Load(layer, 2, 0), 0);
    const ScaleRange more[3] = {{3000, 8000, 2}, {0, 0, 1}, {0, 0, 1}};
    ASSERT_EQ(list_.Load(more, 3, 0), 1);
    EXPECT_EQ(RowOf(list_, 0), (Steps{{0, 0}, {1000, 1}, {3000, 2}, {8000, 0}}));
    EXPECT_EQ(RowOf(list_, 2), (Steps{{20, 1}, {800, 0}}));

    const ScaleRange kind1[3] = {{0, 0, 1}, {1000, 5000, 1}, {1000, 5000, 1}};
    const ScaleRange kind2[3] = {{3000, 8000, 2}, {0, 0, 2}, {3000, 8000, 2}};
    ASSERT_EQ(list_.LoadPair(kind1, kind2, 3), 1);
    ASSERT_EQ(list_.RowCount(), 3);
    EXPECT_EQ(RowOf(list_, 0), (Steps{{0, 0}, {3000, 2}, {8000, 0}}));
    EXPECT_EQ(RowOf(list_, 1), (Steps{{0, 0}, {1000, 1}, {5000, 0}}));
    EXPECT_EQ(RowOf(list_, 2), (Steps{{0, 0}, {1000, 1}, {3000, 2}, {8000, 0}}));

    // Out of engine pool: the load fails and leaves nothing behind.
    Pool::allowance = 3;
    EXPECT_EQ(list_.Load(layer, 3, 1), 0);
    Pool::allowance = -1;
}

TEST_F(ScaleList, ParseReadsOneRowFromTheText)
{
    const struct {
        const char* text;
        Steps steps;
    } cases[] = {
        {"2 0 5000 1 20000 0", {{0, 0}, {5000, 1}, {20000, 0}}},
        {"  1\t2 1250.5 0\r\n", {{0, 2}, {1250.5, 0}}},
        {"0 3", {}},
        {"-3 1 100 2", {}},
        {"3 1 100 2", {{0, 1}, {100, 2}}},                 // count cut to the pairs given
        {"2 1 100 2 300", {{0, 1}, {100, 2}, {300, 0}}},   // a missing last level reads 0
        {"1 300 50 258", {{0, 44}, {50, 2}}},              // levels keep their low 8 bits
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Parsed(c.text);
        ASSERT_EQ(list_.RowCount(), 1);
        EXPECT_EQ(RowOf(list_, 0), c.steps);
    }
}

TEST_F(ScaleList, LayerCollectionsKeepTheirRanges)
{
    CLayerScaleRanges ranges(3);
    ASSERT_EQ(ranges.LayerCount(), 3);
    ASSERT_EQ(ranges.LayerList(0)->CreateRows(5), 1);
    ASSERT_EQ(ranges.LabelList(0)->CreateRows(5), 1);
    const LayerScaleRangeSet set{{1000, 20000, 9}, {1000, 5000, 9}, {3000, 8000, 9}};
    EXPECT_EQ(ranges.SetRanges(0, set, 2), 0);   // not enabled yet
    double out = 0;
    EXPECT_EQ(ranges.FindScaleWithLevel(0, 50000, 1, 0, out, 2), 0);
    EXPECT_EQ(ranges.GetVisibleEnd(0, 2), 0.0);

    ranges.enabled = 1;
    ASSERT_EQ(ranges.SetRanges(0, set, 2), 1);
    EXPECT_EQ(ranges.SetRanges(3, set, 2), 0);
    EXPECT_EQ(ranges.SetRanges(0, set, 5), 0);
    LayerScaleRangeSet back{};
    ASSERT_EQ(ranges.GetRanges(0, back, 2), 1);
    EXPECT_EQ(back.visible.from, 1000.0);
    EXPECT_EQ(back.visible.to, 20000.0);
    // Where both label ranges cover a scale the second level holds.
    EXPECT_EQ(back.label1.from, 1000.0);
    EXPECT_EQ(back.label1.to, 3000.0);
    EXPECT_EQ(back.label2.from, 3000.0);
    EXPECT_EQ(back.label2.to, 8000.0);
    EXPECT_EQ(back.label2.level, 2);
    EXPECT_EQ(ranges.GetVisibleEnd(0, 2), 20000.0);
    ASSERT_EQ(ranges.FindScaleWithLevel(0, 50000, 1, 0, out, 2), 1);
    EXPECT_EQ(out, 0.9 * 20000 + 0.1 * 1000);
    EXPECT_EQ(ranges.GetRanges(3, back, 2), 0);

    CLayerScaleRefs refs(2);
    CScaleList* model = refs.MakeSingle(1);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->CreateRows(5), 1);
    EXPECT_EQ(refs.MakeSingle(1), model);
    EXPECT_EQ(model->RowCount(), 0);   // made empty again
    CScaleList* block = refs.MakeBlock(0);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block[3].CreateRows(5), 1);
    EXPECT_EQ(refs.Block(0), block);
    EXPECT_EQ(refs.Single(0), nullptr);
    EXPECT_EQ(refs.MakeSingle(2), nullptr);
    EXPECT_EQ(refs.MakeBlock(2), nullptr);
}

// The engine start-up makes both collections with new: they take the block the engine heap
// just gave back, and return it there.
template <class T>
bool MadeOnEngineHeap(T* (*make)())
{
    void* probe = EngAlloc(sizeof(T));
    EngFree(probe);
    T* made = make();
    const bool same = made != nullptr && static_cast<void*>(made) == probe;
    delete made;
    void* again = EngAlloc(sizeof(T));
    EngFree(again);
    return same && again == probe;
}

TEST_F(ScaleList, LayerCollectionsLiveOnTheEngineHeap)
{
    EngSetEngineActive(true);
    EXPECT_TRUE(MadeOnEngineHeap<CLayerScaleRanges>([] { return new (std::nothrow) CLayerScaleRanges(3); }));
    EXPECT_TRUE(MadeOnEngineHeap<CLayerScaleRefs>([] { return new (std::nothrow) CLayerScaleRefs(2); }));
    EngSetEngineActive(false);
}

}  // namespace
