#include "AttributeBlob.h"
#include "DeferredDrawQueue.h"
#include "PainterSet.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct DrawCall {
    const cvnSkin::StyleRecord* style;
    bool projected;
    std::vector<PainterPoint> points;
    std::vector<uint8_t> flags;
    std::vector<uint8_t> blob;
    bool pointsInArena;
    const uint8_t* flagsPointer;
};

// Records what it is asked to draw, copying the geometry as it stood at the call.
class RecordingPainter : public Painter {
public:
    RecordingPainter(PainterSet* set, std::vector<DrawCall>* log, const std::vector<uint8_t>* arena)
        : Painter(set), m_log(log), m_arena(arena) {}
    int32_t Draw(const FeatureGeometry& g, const cvnSkin::StyleRecord* s) override { return Record(g, s, false); }
    int32_t DrawProjected(const FeatureGeometry& g, const cvnSkin::StyleRecord* s) override { return Record(g, s, true); }

private:
    int32_t Record(const FeatureGeometry& g, const cvnSkin::StyleRecord* s, bool projected) {
        DrawCall call{s, projected, {g.points, g.points + g.count}, {}, {}, false, g.edgeFlags};
        // Area painters alone read the flags, one a point.
        if (g.edgeFlags && s && s->kind == 1) call.flags.assign(g.edgeFlags, g.edgeFlags + g.count);
        if (g.blob && g.blob->data) call.blob.assign(g.blob->data, g.blob->data + g.blob->length);
        auto* p = reinterpret_cast<const uint8_t*>(g.points);
        call.pointsInArena = m_arena && p >= m_arena->data() && p < m_arena->data() + m_arena->size();
        m_log->push_back(call);
        return 1;
    }
    std::vector<DrawCall>* m_log;
    const std::vector<uint8_t>* m_arena;
};

template <class Style>
Style MakeStyle(uint32_t kind, int32_t type) {
    Style style;
    style.kind = kind;
    style.painterType = type;
    return style;
}

// A painter set whose line type 3 and area type 5 record; the arena is the test's.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override { UseArena(4096); }
    void UseArena(size_t size) {
        arena.assign(size, 0);
        delete set.linePainters[3];
        delete set.areaPainters[5];
        set.linePainters[3] = new RecordingPainter(&set, &log, &arena);
        set.areaPainters[5] = new RecordingPainter(&set, &log, &arena);
        set.SetQueueArena(static_cast<uint32_t>(arena.size()), arena.data());
    }
    DeferredDrawQueue& queue() { return *set.Queue(); }
    int32_t Add(const cvnSkin::StyleRecord& style, std::vector<PainterPoint> pts, uint32_t level) {
        return queue().Add(FeatureGeometry{pts.data(), static_cast<uint32_t>(pts.size()), 0, nullptr, nullptr}, &style, level);
    }

    std::vector<uint8_t> arena;
    std::vector<DrawCall> log;
    PainterSet set;
    cvnSkin::LineStyle3 lineA = MakeStyle<cvnSkin::LineStyle3>(0, 3);
    cvnSkin::LineStyle3 lineB = MakeStyle<cvnSkin::LineStyle3>(0, 3);
    cvnSkin::AreaStyle5 area = MakeStyle<cvnSkin::AreaStyle5>(1, 5);
};

TEST_F(QueueTest, ArenaBoundsPointCopies) {
    UseArena(64);
    std::vector<PainterPoint> eight(8, PainterPoint{1, 2});
    EXPECT_EQ(Add(lineA, eight, 2), 1);
    EXPECT_EQ(queue().ArenaUsed(), 64u);
    EXPECT_EQ(Add(lineA, {{7, 7}}, 2), 0);
    EXPECT_EQ(Add(lineA, {}, 2), 1) << "no points need no room";

    // Points already in the arena take no further space.
    auto* inArena = reinterpret_cast<const PainterPoint*>(arena.data());
    EXPECT_EQ(queue().Add(FeatureGeometry{inArena, 8, 0, nullptr, nullptr}, &lineA, 2), 1);
    EXPECT_EQ(queue().ArenaUsed(), 64u);

    // The arena's bound counts the points alone: edge flags take none of its room.
    UseArena(64);
    const uint8_t flags[8] = {1, 0, 1, 0, 1, 0, 1, 1};
    EXPECT_EQ(queue().Add(FeatureGeometry{eight.data(), 8, 0, flags, nullptr}, &area, 2), 1);
    EXPECT_EQ(queue().ArenaUsed(), 64u);
    EXPECT_EQ(queue().Add(FeatureGeometry{inArena, 8, 0, flags, nullptr}, &area, 2), 1);
    EXPECT_EQ(queue().ArenaUsed(), 64u);
    EXPECT_EQ(Add(lineA, {}, 2), 1);

    queue().DrawLevel(2);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].points.size(), 8u);
    EXPECT_EQ(log[0].flags, std::vector<uint8_t>(flags, flags + 8));
    EXPECT_EQ(log[1].flags, std::vector<uint8_t>(flags, flags + 8));
    EXPECT_TRUE(log[0].pointsInArena);
    EXPECT_EQ(log[0].points[7].y, 2);
}

TEST_F(QueueTest, CopiesPointsFlagsAndBlobSoCallersMayReuseThem) {
    std::vector<PainterPoint> pts{{0, 0}, {10, 0}, {10, 10}};
    uint8_t flags[3] = {1, 0, 1};
    uint8_t bytes[5] = {1, 2, 3, 4, 5};
    AttributeBlob blob;
    blob.Assign(4, bytes, 5);
    ASSERT_EQ(queue().Add(FeatureGeometry{pts.data(), 3, 0x1234, flags, &blob}, &area, 1), 1);
    pts.assign(3, PainterPoint{-1, -1});
    std::memset(flags, 9, sizeof flags);
    blob.Assign(4, nullptr, 0);

    queue().DrawLevel(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].points[1].x, 10);
    EXPECT_EQ(log[0].flags, (std::vector<uint8_t>{1, 0, 1}));
    EXPECT_EQ(log[0].blob, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

// Line painters never read edge flags, and a piece of a line (a dash, an arrowhead) carries the
// line's flags pointer whatever its own point count: the queue keeps that pointer without reading
// it. An area's flags, one a point, are copied.
TEST_F(QueueTest, EdgeFlagsCopiedForAreasAndKeptForLines) {
    const uint8_t lineFlags[2] = {1, 1};  // the line's two points; the arrowhead has three
    std::vector<PainterPoint> head{{95, -5}, {100, 0}, {95, 5}};
    ASSERT_EQ(queue().Add(FeatureGeometry{head.data(), 3, 0, lineFlags, nullptr}, &lineA, 1), 1);
    uint8_t areaFlags[3] = {1, 0, 1};
    ASSERT_EQ(queue().Add(FeatureGeometry{head.data(), 3, 0, areaFlags, nullptr}, &area, 1), 1);
    areaFlags[1] = 7;

    log.clear();
    queue().DrawLevel(1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].flagsPointer, lineFlags);
    EXPECT_NE(log[1].flagsPointer, areaFlags);
    EXPECT_EQ(log[1].flags, (std::vector<uint8_t>{1, 0, 1}));
}

TEST_F(QueueTest, RunsKeepArrivalOrderAndLevelWordPicksTheOperation) {
    EXPECT_EQ(Add(lineA, {{0, 0}, {1, 1}}, 2), 1);
    EXPECT_EQ(Add(lineA, {{0, 0}, {1, 1}}, 2), 1);
    EXPECT_EQ(Add(lineB, {{0, 0}, {1, 1}}, 0x80000002u), 1);
    EXPECT_EQ(Add(lineA, {{0, 0}, {1, 1}}, 2), 1);
    queue().DrawLevel(0x80000002u);  // the top bit is ignored
    ASSERT_EQ(log.size(), 4u);
    const cvnSkin::StyleRecord* order[] = {&lineA, &lineA, &lineB, &lineA};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(log[i].style, order[i]) << i;
        EXPECT_EQ(log[i].projected, i == 2) << i;
    }
    queue().DrawLevel(2);
    EXPECT_EQ(log.size(), 4u) << "a drawn level draws nothing until queued again";
}

TEST_F(QueueTest, ClearWithoutForceKeepsUndrawnLevels) {
    Add(lineA, {{0, 0}, {1, 1}}, 2);
    Add(lineA, {{0, 0}, {1, 1}}, 3);
    const size_t used = queue().ArenaUsed();
    queue().DrawLevel(2);
    log.clear();
    EXPECT_EQ(queue().Clear(false), 0);
    EXPECT_EQ(queue().ArenaUsed(), used);
    EXPECT_FALSE(queue().InUse(2));
    EXPECT_TRUE(queue().InUse(3));
    queue().DrawLevel(3);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(queue().Clear(false), 1);
    EXPECT_EQ(queue().ArenaUsed(), 0u);

    Add(lineA, {{0, 0}, {1, 1}}, 4);
    EXPECT_EQ(queue().Clear(true), 1);
    EXPECT_FALSE(queue().InUse(4));
}

TEST_F(QueueTest, RefusesWhatItCannotHold) {
    for (uint32_t level : {5u, 6u, 0x80000005u, 0x7FFFFFFFu})
        EXPECT_EQ(Add(lineA, {{0, 0}, {1, 1}}, level), 0) << level;
    set.SetQueueArena(0, nullptr);
    EXPECT_EQ(Add(lineA, {{0, 0}, {1, 1}}, 1), 0);
    // A style of no painter family is kept but passed over when drawn.
    cvnSkin::SymbolStyle1 symbol;
    symbol.kind = 2;
    UseArena(256);
    EXPECT_EQ(Add(symbol, {{0, 0}}, 1), 1);
    queue().DrawLevel(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(QueueTest, DrawFeatureDrawsOrQueuesByBucketAndTilt) {
    const PainterPoint pts[2] = {{0, 0}, {5, 5}};
    struct Case {
        uint8_t perspective;
        uint32_t bucket;
        bool drawnAtOnce;
        bool projected;
    } cases[] = {
        {0, 0, true, false}, {1, 0, true, true}, {0, 3, false, false}, {1, 3, false, true},
        {0, 7, true, false},  // beyond the queue's levels: drawn at once, not lost
        {1, 0x80000006u, true, true},
    };
    for (const Case& c : cases) {
        log.clear();
        set.perspective = c.perspective;
        EXPECT_EQ(set.DrawFeature(&area, pts, 2, 0, nullptr, nullptr, c.bucket), 1);
        EXPECT_EQ(log.size(), c.drawnAtOnce ? 1u : 0u) << c.bucket;
        if (!c.drawnAtOnce) {
            EXPECT_TRUE(queue().InUse(3));
            set.DrawQueueLevel(3);
            ASSERT_EQ(log.size(), 1u);
        }
        EXPECT_EQ(log.back().projected, c.projected) << c.bucket;
        set.ClearQueue(true);
    }

    // No style, or a kind of no painter family: nothing drawn, nothing queued.
    log.clear();
    cvnSkin::SymbolStyle1 symbol;
    symbol.kind = 2;
    EXPECT_EQ(set.DrawFeature(nullptr, pts, 2, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(set.DrawFeature(&symbol, pts, 2, 0, nullptr, nullptr, 0), 0);
    EXPECT_EQ(set.DrawFeature(&symbol, pts, 2, 0, nullptr, nullptr, 3), 0);
    // A record whose kind word claims another family is not taken for it.
    cvnSkin::LineStyle3 liar = MakeStyle<cvnSkin::LineStyle3>(1, 5);
    EXPECT_EQ(set.DrawFeature(&liar, pts, 2, 0, nullptr, nullptr, 0), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(queue().InUse(3));
}

TEST(PainterSet, FillsEverySlotAndStartsFlat) {
    PainterSet set;
    for (auto* p : set.linePainters) EXPECT_NE(p, nullptr);
    for (auto* p : set.areaPainters) EXPECT_NE(p, nullptr);
    for (auto* p : set.labelDrawers) EXPECT_NE(p, nullptr);
    for (auto* p : set.symbolPainters) EXPECT_NE(p, nullptr);
    EXPECT_NE(set.Queue(), nullptr);
    EXPECT_EQ(set.canvas, nullptr);
    EXPECT_EQ(set.projection, nullptr);
    EXPECT_EQ(set.perspective, 0);
    EXPECT_EQ(set.LinePainter(15), nullptr);
    EXPECT_EQ(set.AreaPainter(-1), nullptr);
}

}  // namespace
