#include "CContourBuilder.h"
#include "CElevationFileWriter.h"
#include "CElevationLevelSet.h"
#include "CElevationLevels.h"
#include "CElevationViewDouble.h"
#include "ConfigTestFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

#include "elevationReference.inc"

using cvnMapTesting::CElevationFileWriter;
using cvnMapTesting::CElevationViewDouble;
using cvnMapTesting::ElevationFileDesc;

constexpr double kCell = 1.0 / 16;
constexpr int32_t kPixelsPerCell = 64;

struct Segment {
    ContourScreenPoint a;
    ContourScreenPoint b;
    int32_t contour;
};

struct Recorder {
    std::vector<Segment> segments;
    int cancelAfter = -1;   // segments after which the cancel test answers nonzero
    int begins = 0;

    ContourSink Sink()
    {
        return {this, [](void* user, ContourScreenPoint a, ContourScreenPoint b, int32_t c) {
                    static_cast<Recorder*>(user)->segments.push_back({a, b, c});
                }};
    }
    ContourCallbacks Callbacks()
    {
        ContourCallbacks callbacks;
        callbacks.user = this;
        callbacks.cancel = [](void* user) {
            auto* r = static_cast<Recorder*>(user);
            return r->cancelAfter >= 0 && static_cast<int>(r->segments.size()) >= r->cancelAfter ? 1 : 0;
        };
        callbacks.begin = [](void* user, int, int) { ++static_cast<Recorder*>(user)->begins; };
        return callbacks;
    }
    int Count(int32_t contour) const
    {
        int n = 0;
        for (const Segment& s : segments) {
            n += s.contour == contour ? 1 : 0;
        }
        return n;
    }
};

class ContourBuilderTest : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        EngSetElevationViewFactory(&CElevationViewDouble::Create);
    }
    void TearDown() override
    {
        builder_.Release();
        set_.Close();
        levels_.Close();
        EngSetElevationViewFactory(nullptr);
        ConfigTest::TearDown();
    }
    // One level over one file; the view shows one cell per 64 screen units, y up, with the
    // grid origin at screen (0, 0).
    void Open(const ElevationFileDesc& desc)
    {
        const int32_t one[] = {1};
        ASSERT_EQ(levels_.Create(1, one, one), 1);
        const std::string path = WriteDevice("SDMMC/c/a.blx", CElevationFileWriter::Build(desc));
        levels_.Level(0)->files[0].path = path.c_str();
        ASSERT_TRUE(levels_.Open());
        ASSERT_EQ(set_.Open(&holder_, &levels_), 1);
        set_.SetLevel(0);
        CGridProjection& grid = *levels_.Level(0)->projection;
        view_.a = kPixelsPerCell / kCell;
        view_.d = kPixelsPerCell / kCell;
        view_.p = kCell / kPixelsPerCell;
        view_.s = kCell / kPixelsPerCell;
        view_.lon0 = grid.OriginX();
        view_.lat0 = grid.OriginY();
        grid.Attach(&view_);
        builder_.SetMesh({CContourBuilder::kIdentityStep, 0}, {0, CContourBuilder::kIdentityStep}, kPixelsPerCell, 0);
    }
    static ElevationFileDesc Flat(int16_t height)
    {
        ElevationFileDesc desc;
        desc.sample = [height](int32_t, int32_t) { return height; };
        return desc;
    }
    // The parallelogram of file cells (column, row) over (w, h) cells; the file starts at level cell 16.
    static CellParallelogram Cells(int32_t column, int32_t row, int32_t w, int32_t h)
    {
        return {(16 + column) * 4096, (16 + row) * 4096, w * 4096, 0, 0, h * 4096};
    }

    CElevationLevels levels_;
    CElevationLevelSet set_;
    ElevationViewHolder holder_;
    CContourBuilder builder_{&holder_};
    ElevationViewTransform view_;
};

TEST_F(ContourBuilderTest, SlicesTriangles)
{
    Open(Flat(0));
    Recorder r;
    bool stop = false;
    const CellPoint p[3] = {{0, 0}, {3 * 4096, 0}, {0, 3 * 4096}};
    // Flat: nothing.
    const int32_t flat[3] = {6000, 6000, 6000};
    builder_.SliceTriangle(p, flat, r.Sink(), &stop);
    EXPECT_TRUE(r.segments.empty());

    // Lowest and middle vertex on contour 1: that edge, once.
    const int32_t onContour[3] = {4096, 4096, 6000};
    builder_.SliceTriangle(p, onContour, r.Sink(), &stop);
    ASSERT_EQ(r.segments.size(), 1u);
    EXPECT_EQ(r.segments[0].contour, 1);
    EXPECT_EQ(r.segments[0].a.x, 0);
    EXPECT_EQ(r.segments[0].b.x, 3 * kPixelsPerCell);
    EXPECT_EQ(r.segments[0].b.y, 0);

    // 0, 150, 250 m with a step of 100 m: contour 1 below the middle vertex, 2 above it.
    r.segments.clear();
    const int32_t rising[3] = {0, 6144, 10240};
    builder_.SliceTriangle(p, rising, r.Sink(), &stop);
    ASSERT_EQ(r.segments.size(), 2u);
    EXPECT_EQ(r.segments[0].contour, 1);
    // Two thirds of the way to the middle vertex, two fifths of the way to the high one.
    EXPECT_NEAR(r.segments[0].a.x, 2 * kPixelsPerCell, 2);
    EXPECT_EQ(r.segments[0].a.y, 0);
    EXPECT_EQ(r.segments[0].b.x, 0);
    EXPECT_NEAR(r.segments[0].b.y, 1.2 * kPixelsPerCell, 2);
    EXPECT_EQ(r.segments[1].contour, 2);
    EXPECT_NEAR(r.segments[1].b.y, 2.4 * kPixelsPerCell, 2);
    // The vertices' order does not matter.
    Recorder other;
    const CellPoint q[3] = {p[2], p[0], p[1]};
    const int32_t z[3] = {10240, 0, 6144};
    builder_.SliceTriangle(q, z, other.Sink(), &stop);
    ASSERT_EQ(other.segments.size(), 2u);
    EXPECT_EQ(other.segments[1].b.y, r.segments[1].b.y);

    // Negative contour units.
    Recorder low;
    const int32_t below[3] = {-3 * 4096 - 5, -4096 + 7, 100};
    builder_.SliceTriangle(p, below, low.Sink(), &stop);
    EXPECT_EQ(low.Count(-4), 0);
    EXPECT_EQ(low.Count(-3), 1);
    EXPECT_EQ(low.Count(-2), 1);
    EXPECT_EQ(low.Count(-1), 1);
    EXPECT_EQ(low.Count(0), 1);

    // Outline mode marks the second vertex first.
    builder_.SetOutlineMode(1);
    Recorder marks;
    builder_.SliceTriangle(p, flat, marks.Sink(), &stop);
    ASSERT_EQ(marks.segments.size(), 1u);
    EXPECT_EQ(marks.segments[0].contour, CContourBuilder::kOutlineMark);
    EXPECT_EQ(marks.segments[0].a.x, 3 * kPixelsPerCell);
}

TEST_F(ContourBuilderTest, HeightStepAndBase)
{
    ElevationFileDesc desc;
    desc.sample = [](int32_t c, int32_t r) { return static_cast<int16_t>(c == 0 && r == 0 ? -150 : 40); };
    Open(desc);
    EXPECT_EQ(builder_.SetHeightStep(409600, set_), -500 * 4096);
    EXPECT_EQ(builder_.Step(), 409600);
    EXPECT_EQ(builder_.Base(), -500 * 4096 - 2048);   // -500.5 m
    set_.SetLevel(-1);
    EXPECT_EQ(builder_.SetHeightStep(409600, set_), kElevationNoHeight);
    // Without a level the builder holds what the level set reports then: base -300 m.
    EXPECT_EQ(builder_.Base(), -300 * 4096);
    EXPECT_EQ(builder_.Step(), 409600);
}

TEST_F(ContourBuilderTest, DrawsQuadsSkipsNoDataAndCancels)
{
    ElevationFileDesc desc;
    desc.sample = [](int32_t c, int32_t r) {
        return static_cast<int16_t>(c == 5 && r == 5 ? -16192 : (c < 8 ? 90 : 150 + 10 * r));
    };
    Open(desc);
    builder_.SetHeightStep(409600, set_);
    Recorder r;
    const ContourCallbacks callbacks = r.Callbacks();
    builder_.SetCallbacks(&callbacks);

    // A flat area draws nothing.
    ASSERT_EQ(builder_.DrawContours(Cells(1, 1, 3, 3), true, r.Sink(), set_), 1);
    EXPECT_EQ(r.begins, 1);
    EXPECT_TRUE(r.segments.empty());

    // Around the cell without data: nothing, unless outlines are on.
    ASSERT_EQ(builder_.DrawContours(Cells(4, 4, 2, 2), true, r.Sink(), set_), 1);
    EXPECT_TRUE(r.segments.empty());
    builder_.SetOutlineMode(1);
    ASSERT_EQ(builder_.DrawContours(Cells(4, 4, 2, 2), true, r.Sink(), set_), 1);
    int diagonals = 0;
    for (const Segment& s : r.segments) {
        if (s.contour == CContourBuilder::kOutlineMark && (s.a.x != s.b.x || s.a.y != s.b.y)) {
            ++diagonals;
            EXPECT_EQ(std::abs(s.a.x - s.b.x), kPixelsPerCell);
            EXPECT_EQ(std::abs(s.a.y - s.b.y), kPixelsPerCell);
        }
    }
    EXPECT_EQ(diagonals, 2 * 4);   // the four quads that share the node without data
    builder_.SetOutlineMode(0);

    // The step from 90 m to 150 m and more crosses contour 1 (99.5 m).
    r.segments.clear();
    ASSERT_EQ(builder_.DrawContours(Cells(6, 0, 4, 4), true, r.Sink(), set_), 1);
    EXPECT_GT(r.Count(1), 0);
    r.segments.clear();
    r.cancelAfter = 1;
    ASSERT_EQ(builder_.DrawContours(Cells(6, 0, 4, 4), true, r.Sink(), set_), 1);
    EXPECT_EQ(r.segments.size(), 1u);

    // Without a clipping rectangle only a call for all quads draws; with one, the visible ones.
    r.cancelAfter = -1;
    r.segments.clear();
    ASSERT_EQ(builder_.DrawContours(Cells(6, 0, 4, 4), false, r.Sink(), set_), 1);
    EXPECT_TRUE(r.segments.empty());
    builder_.SetClip(0, 0, 10000, 10000);
    ASSERT_EQ(builder_.DrawContours(Cells(6, 0, 4, 4), false, r.Sink(), set_), 1);
    EXPECT_GT(r.Count(1), 0);

    levels_.contoursOff = 1;
    EXPECT_EQ(builder_.DrawContours(Cells(6, 0, 4, 4), true, r.Sink(), set_), 0);
    levels_.contoursOff = 0;
    set_.SetLevel(-1);
    EXPECT_EQ(builder_.DrawContours(Cells(6, 0, 4, 4), true, r.Sink(), set_), 0);
}

TEST_F(ContourBuilderTest, HeightAtAPoint)
{
    ElevationFileDesc desc;
    desc.sample = [](int32_t c, int32_t r) { return static_cast<int16_t>(100 + 10 * c + r); };
    desc.unitFactor = 2;
    Open(desc);
    builder_.SetHeightStep(409600, set_);
    const CellPoint on{(16 + 3) * 4096, (16 + 4) * 4096};
    EXPECT_EQ(builder_.HeightAt(&on, set_), 2 * (100 + 30 + 4) * 4096);
    const CellPoint between{(16 + 3) * 4096 + 2048, (16 + 4) * 4096};
    EXPECT_EQ(builder_.HeightAt(&between, set_), 2 * (100 + 35 + 4) * 4096);
    const CellPoint outside{1000 * 4096, 1000 * 4096};
    EXPECT_EQ(builder_.HeightAt(&outside, set_), kElevationNoHeight);
    EXPECT_EQ(builder_.HeightAt(nullptr, set_), kElevationNoHeight);
    EXPECT_GT(builder_.GetBufferBytes(), 0u);
    builder_.Release();
    EXPECT_EQ(builder_.GetBufferBytes(), 0u);
}

TEST_F(ContourBuilderTest, LevelsAndCrossingsMatchGdal)
{
    ElevationFileDesc desc;
    desc.tileColumns = 2;
    desc.tileRows = 2;
    desc.sample = [](int32_t c, int32_t r) {
        return r < kContourRows && c < kContourColumns ? kContourGrid[r][c] : static_cast<int16_t>(-16192);
    };
    Open(desc);
    builder_.SetHeightStep(409600, set_);
    ASSERT_EQ(builder_.Base(), -2048);   // contour n lies at n x 100 m - 0.5 m
    Recorder r;
    ASSERT_EQ(builder_.DrawContours(Cells(0, 0, kContourColumns - 1, kContourRows - 1), true, r.Sink(), set_), 1);

    // Crossings of the mesh's edges: distinct segment ends on a node row or a node column. An
    // end on a node itself comes from a centre edge that rounds onto the node.
    int32_t ox = 0;
    int32_t oy = 0;
    levels_.Level(0)->projection->CellToScreen({builder_.Mesh().x, builder_.Mesh().y}, &ox, &oy);
    std::map<int32_t, std::set<std::pair<int32_t, int32_t>>> crossings;
    for (const Segment& s : r.segments) {
        for (ContourScreenPoint p : {s.a, s.b}) {
            const bool onColumn = (p.x - ox) % kPixelsPerCell == 0;
            const bool onRow = (p.y - oy) % kPixelsPerCell == 0;
            if (onColumn != onRow) {
                crossings[s.contour * 100].insert({p.x, p.y});
            }
        }
    }
    std::map<int32_t, size_t> expected;
    for (const ContourCount& c : kContourCounts) {
        expected[c.level] = static_cast<size_t>(c.crossings);
    }
    std::map<int32_t, size_t> found;
    for (const auto& [level, points] : crossings) {
        found[level] = points.size();
    }
    EXPECT_EQ(found, expected);
}

}  // namespace
