// The line clipper: the outcode cut of lines into parts, the ring cut of areas with their
// flags, copies of shapes inside the view, map-unit input in each mode, the limits of the work
// areas, the ownership of the shared work areas, and lines and rings against stored values of
// an independent geometry library (reference/make_clip_expected.py).
#include "CLineClipper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <thread>
#include <vector>

#include "CBlockArena.h"
#include "CEngineStartupDouble.h"
#include "CMapEngine.h"
#include "EngHooks.h"
#include "EngLocks.h"

// Found by argument lookup, so beside ScreenPoint.
static bool operator==(const ScreenPoint& a, const ScreenPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

static void PrintTo(const ScreenPoint& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ")";
}

namespace {

struct ReferenceLine {
    std::vector<ScreenPoint> points;
    std::vector<std::array<double, 4>> parts;
};
struct ReferenceRing {
    std::vector<ScreenPoint> points;
    double area;
};
#include "ClipReference.inc"

const IntRect kView{0, 0, 240, 320};

CClipShape Shape(const std::vector<ScreenPoint>& points, const std::vector<uint8_t>* flags = nullptr)
{
    CClipShape shape;
    shape.count = static_cast<uint16_t>(points.size());
    shape.points = points.data();
    shape.flags = flags != nullptr ? flags->data() : nullptr;
    return shape;
}

std::vector<ScreenPoint> Points(const ScreenPoint* p, uint32_t n)
{
    return std::vector<ScreenPoint>(p, p + n);
}

double RingArea(const ScreenPoint* p, uint32_t n)
{
    double twice = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        const ScreenPoint& a = p[i];
        const ScreenPoint& b = p[(i + 1) % n];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::fabs(twice) / 2.0;
}

class LineClipper : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(EngLocksInit(), 1);
        CBlockArena::SetupEngineArea();
    }
    void TearDown() override
    {
        CLineClipper::FreeSharedWorkAreas();
        EngLocksFree();
    }
};

TEST_F(LineClipper, LinesBreakIntoPartsAtTheBox)
{
    CLineClipper clipper;
    clipper.Init(kView, nullptr);
    struct Case {
        const char* what;
        std::vector<ScreenPoint> line;
        std::vector<ScreenPoint> points;
        std::vector<uint16_t> table;
    };
    const std::vector<Case> cases = {
        {"across from left to right", {{-10, 100}, {250, 100}}, {{0, 100}, {240, 100}}, {0, 2}},
        {"out, in and out again",
         {{-10, 10}, {20, 10}, {20, -10}, {40, -10}, {40, 10}, {60, 10}},
         {{0, 10}, {20, 10}, {20, 0}, {40, 0}, {40, 10}, {60, 10}},
         {0, 3, 6}},
        {"entirely above", {{10, 330}, {200, 400}}, {}, {0}},
        {"inside and leaving", {{10, 10}, {20, 20}, {300, 20}}, {{10, 10}, {20, 20}, {240, 20}}, {0, 3}},
        {"a corner cut", {{-10, 10}, {10, -10}}, {{0, 0}, {0, 0}}, {0, 2}},
        {"steep through the bottom", {{100, -50}, {103, 50}}, {{101, 0}, {103, 50}}, {0, 2}},
    };
    for (const Case& c : cases) {
        CClipShape shape = Shape(c.line);
        ASSERT_EQ(clipper.ClipLine(shape), 1) << c.what;
        const CLineClipper::LineResult& r = clipper.GetLineResult();
        EXPECT_EQ(Points(r.points, r.count), c.points) << c.what;
        EXPECT_EQ(std::vector<uint16_t>(r.partStarts, r.partStarts + r.partCount + 1), c.table) << c.what;
    }
}

TEST_F(LineClipper, LinesMatchTheReferenceParts)
{
    CLineClipper clipper;
    clipper.Init(kView, nullptr);
    int index = 0;
    for (const ReferenceLine& ref : kReferenceLines) {
        CClipShape shape = Shape(ref.points);
        ASSERT_EQ(clipper.ClipLine(shape), 1) << index;
        const CLineClipper::LineResult& r = clipper.GetLineResult();
        ASSERT_EQ(r.partCount, ref.parts.size()) << index;
        for (uint32_t k = 0; k < r.partCount; ++k) {
            const ScreenPoint first = r.points[r.partStarts[k]];
            const ScreenPoint last = r.points[r.partStarts[k + 1] - 1];
            // Truncated crossings lie within a pixel of the exact ones.
            EXPECT_NEAR(first.x, ref.parts[k][0], 1.0) << index << " part " << k;
            EXPECT_NEAR(first.y, ref.parts[k][1], 1.0) << index << " part " << k;
            EXPECT_NEAR(last.x, ref.parts[k][2], 1.0) << index << " part " << k;
            EXPECT_NEAR(last.y, ref.parts[k][3], 1.0) << index << " part " << k;
        }
        ++index;
    }
}

TEST_F(LineClipper, RingsMatchTheReferenceAreas)
{
    CLineClipper clipper;
    clipper.Init(kView, nullptr);
    int index = 0;
    for (const ReferenceRing& ref : kReferenceRings) {
        CClipShape shape = Shape(ref.points);
        const int clipped = clipper.ClipArea(shape);
        if (ref.area == 0.0) {
            EXPECT_EQ(clipped, 0) << index;
            continue;
        }
        ASSERT_EQ(clipped, 1) << index;
        const CLineClipper::PolygonResult& r = clipper.GetPolygonResult();
        ASSERT_GE(r.count, 3u) << index;
        EXPECT_EQ(r.points[0], r.points[r.count]) << index;
        EXPECT_EQ(r.partCount, 1u);
        EXPECT_EQ(r.partStarts[1], r.count + 1);
        // Each crossing is truncated by under a pixel along its edge.
        EXPECT_NEAR(RingArea(r.points, r.count), ref.area, 0.01 * ref.area + 50.0) << index;
        for (uint32_t i = 0; i <= r.count; ++i) {
            ASSERT_TRUE(r.points[i].x >= 0 && r.points[i].x <= 240 && r.points[i].y >= 0 && r.points[i].y <= 320);
        }
        ++index;
    }
}

TEST_F(LineClipper, ACutRingCarriesTheFlagsOfItsCrossings)
{
    CLineClipper clipper;
    clipper.Init(kView, nullptr);
    // The apex (flag 3) lies left of the box: the ring leaves the box towards it and comes back.
    const std::vector<ScreenPoint> triangle = {{100, 100}, {-100, 150}, {100, 200}};
    const std::vector<uint8_t> flags = {1, 3, 2};
    CClipShape shape = Shape(triangle, &flags);
    ASSERT_EQ(clipper.ClipArea(shape), 1);
    const CLineClipper::PolygonResult& r = clipper.GetPolygonResult();
    const std::vector<ScreenPoint> expected = {{100, 100}, {0, 125}, {0, 175}, {100, 200}, {100, 100}};
    EXPECT_EQ(Points(r.points, r.count + 1), expected);
    EXPECT_EQ(std::vector<uint8_t>(r.flags, r.flags + r.count + 1), (std::vector<uint8_t>{1, 0, 3, 2, 0}));
}

TEST_F(LineClipper, AnAreaOnTheBoxIsCopiedNotCut)
{
    CLineClipper clipper;
    clipper.Init(kView, nullptr);
    // A cut would start the ring at another corner and drop the flags' order.
    const std::vector<ScreenPoint> ring = {{240, 0}, {240, 320}, {0, 320}, {0, 0}};
    const std::vector<uint8_t> flags = {5, 6, 7, 8};
    CClipShape shape = Shape(ring, &flags);
    ASSERT_EQ(clipper.ClipArea(shape), 1);
    const CLineClipper::PolygonResult& r = clipper.GetPolygonResult();
    EXPECT_EQ(r.count, 4u);
    EXPECT_EQ(Points(r.points, r.count + 1), (std::vector<ScreenPoint>{{240, 0}, {240, 320}, {0, 320}, {0, 0}, {240, 0}}));
    EXPECT_EQ(std::vector<uint8_t>(r.flags, r.flags + r.count + 1), (std::vector<uint8_t>{5, 6, 7, 8, 0}));
    EXPECT_EQ(r.partStarts[1], 5);

    // A line inside is copied whole as one part.
    const std::vector<ScreenPoint> line = {{0, 0}, {240, 320}, {10, 10}};
    CClipShape inside = Shape(line);
    ASSERT_EQ(clipper.ClipLine(inside), 1);
    EXPECT_EQ(Points(clipper.GetLineResult().points, clipper.GetLineResult().count), line);
}

TEST_F(LineClipper, TooManyPointsFailWithoutTouchingTheResult)
{
    CLineClipper clipper;
    clipper.Init(kView, nullptr);
    const std::vector<ScreenPoint> small = {{-10, 100}, {250, 100}};
    CClipShape first = Shape(small);
    ASSERT_EQ(clipper.ClipLine(first), 1);
    const CLineClipper::LineResult before = clipper.GetLineResult();

    std::vector<ScreenPoint> big(CLineClipper::kMaxPoints + 1);
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = {static_cast<int32_t>(i % 500) - 100, static_cast<int32_t>(i % 7) * 60};
    }
    for (int (CLineClipper::*clip)(CClipShape&) :
         {&CLineClipper::ClipLine, &CLineClipper::ClipArea, &CLineClipper::ClipPoints, &CLineClipper::ClipPolygon}) {
        CClipShape shape = Shape(big);
        EXPECT_EQ((clipper.*clip)(shape), 0);
        EXPECT_EQ(clipper.GetResult(), 0);
        const CLineClipper::LineResult& after = clipper.GetLineResult();
        ASSERT_EQ(after.points, before.points);
        ASSERT_EQ(after.count, 2u);
        EXPECT_EQ(after.points[0], (ScreenPoint{0, 100}));
        EXPECT_EQ(after.points[1], (ScreenPoint{240, 100}));
    }
}

TEST_F(LineClipper, TooManyPartsOverflow)
{
    CLineClipper clipper;
    clipper.Init(kView, nullptr);
    // Every segment crosses the box from side to side: one part each.
    std::vector<ScreenPoint> zigzag(CLineClipper::kMaxPoints);
    for (size_t i = 0; i < zigzag.size(); ++i) {
        zigzag[i] = {i % 2 == 0 ? -10 : 250, static_cast<int32_t>(10 + i % 300)};
    }
    CClipShape shape = Shape(zigzag);
    EXPECT_EQ(clipper.ClipLine(shape), 0);
    EXPECT_TRUE(CLineClipper::Overflowed());
    EXPECT_EQ(clipper.GetLineResult().count, 0u);

    // Every part holds two points, so the points run out before the part table: 8000 parts
    // fill the 16000 points exactly, one more overflows.
    shape.count = 8001;
    shape.boxValid = false;
    ASSERT_EQ(clipper.ClipLine(shape), 1);
    EXPECT_FALSE(CLineClipper::Overflowed());
    EXPECT_EQ(clipper.GetLineResult().partCount, 8000u);
    EXPECT_EQ(clipper.GetLineResult().partStarts[8000], 16000);
    shape.count = 8002;
    EXPECT_EQ(clipper.ClipLine(shape), 0);
    EXPECT_TRUE(CLineClipper::Overflowed());
}

TEST_F(LineClipper, ASecondClipperWaitsForTheFirstsRelease)
{
    const std::vector<ScreenPoint> line = {{-10, 100}, {250, 100}};
    CLineClipper first;
    CLineClipper second;
    CLineClipper own(true);
    for (CLineClipper* c : {&first, &second, &own}) {
        c->Init(kView, nullptr);
    }
    CClipShape shape = Shape(line);
    ASSERT_EQ(first.ClipLine(shape), 1);
    EXPECT_EQ(second.ClipLine(shape), 0);
    EXPECT_EQ(second.GetResult(), 0);
    EXPECT_EQ(second.ClipArea(shape), 0);
    EXPECT_EQ(second.TryAcquire(), 0);
    EXPECT_EQ(second.Release(), 0);
    // Own work areas never wait, and clip under the same lock.
    EXPECT_EQ(own.ClipLine(shape), 1);
    EXPECT_NE(own.GetLineResult().points, first.GetLineResult().points);
    EXPECT_EQ(own.HasWorkAreas(), 1);

    EXPECT_EQ(first.Release(), 1);
    ASSERT_EQ(second.ClipLine(shape), 1);
    EXPECT_EQ(second.GetLineResult().points, first.GetLineResult().points);
    EXPECT_EQ(second.HasWorkAreas(), 1);
    EXPECT_EQ(first.ClipLine(shape), 0);
    {
        // An owner that goes without Release does not lock the others out.
        CLineClipper gone;
        gone.Init(kView, nullptr);
        EXPECT_EQ(second.Release(), 1);
        ASSERT_EQ(gone.ClipLine(shape), 1);
    }
    EXPECT_EQ(first.ClipLine(shape), 1);
    EXPECT_EQ(first.Release(), 1);
}

TEST_F(LineClipper, TheSharedAreasFillTheEnginesWorkArea)
{
    size_t size = 0;
    const auto* area = static_cast<const uint8_t*>(EngGetWorkArea(&size));
    EXPECT_EQ(size, 304388u);
    CLineClipper clipper;
    clipper.Init(kView, nullptr);
    const std::vector<ScreenPoint> line = {{-10, 100}, {250, 100}};
    CClipShape shape = Shape(line);
    ASSERT_EQ(clipper.ClipLine(shape), 1);
    const auto* points = reinterpret_cast<const uint8_t*>(clipper.GetLineResult().points);
    EXPECT_TRUE(points >= area && points < area + size);
    // All but the 4 bytes past the areas.
    EXPECT_LT(CBlockArena::Engine().LargestFree(), CBlockArena::kGranule);

    // The maps reopen: the arena is set up again, and the next clip takes fresh areas rather
    // than blocks that short-lived buffers now use.
    CBlockArena::SetupEngineArea();
    EXPECT_EQ(clipper.HasWorkAreas(), 0);
    ASSERT_EQ(clipper.ClipLine(shape), 1);
    EXPECT_LT(CBlockArena::Engine().LargestFree(), CBlockArena::kGranule);

    // Engine shutdown gives them back through the installed release.
    EngReleaseWorkAreas();
    EXPECT_EQ(clipper.HasWorkAreas(), 0);
    EXPECT_EQ(CBlockArena::Engine().LargestFree(), size);

    // Without room in the arena nothing is prepared, and the next clip tries again.
    void* blocker = CBlockArena::Engine().Alloc(1000);
    EXPECT_EQ(clipper.ClipLine(shape), 0);
    CBlockArena::Engine().Free(blocker);
    EXPECT_EQ(clipper.ClipLine(shape), 1);
}

TEST_F(LineClipper, ClippersOnSeveralThreadsKeepTheirOwnResults)
{
    // Each thread its own clipper and line; the shared set goes to whoever asks first and is
    // given back after each clip, the own sets never wait.
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong]() {
            CLineClipper clipper(t % 2 == 0);
            clipper.Init(kView, nullptr);
            const std::vector<ScreenPoint> line = {{-10, 10 * t}, {250, 10 * t + 100}};
            for (int i = 0; i < 300; ++i) {
                CClipShape shape = Shape(line);
                if (clipper.ClipLine(shape) == 1) {
                    const CLineClipper::LineResult& r = clipper.GetLineResult();
                    wrong[t] += r.count != 2 || r.points[0].x != 0 || r.points[1].x != 240 ? 1 : 0;
                }
                clipper.Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, (std::vector<int>{0, 0, 0, 0}));
}

class EngineClipper : public cvnMapTesting::EngineStartupTest {};

TEST_F(EngineClipper, TheEnginesDestructionGivesTheSharedAreasBack)
{
    CreateOver(TwoMaps());
    // The start-up double finishes no open, so the engine has not set its area up: do it here,
    // whatever ran before in this process.
    CBlockArena::SetupEngineArea();
    CLineClipper clipper;
    clipper.Init(kView, nullptr);
    const std::vector<ScreenPoint> line = {{-10, 100}, {250, 100}};
    CClipShape shape = Shape(line);
    ASSERT_EQ(clipper.ClipLine(shape), 1);
    ASSERT_EQ(clipper.HasWorkAreas(), 1);
    CMapEngine::Delete(engine_);
    engine_ = nullptr;
    EXPECT_EQ(clipper.HasWorkAreas(), 0);
    size_t size = 0;
    EngGetWorkArea(&size);
    EXPECT_EQ(CBlockArena::Engine().LargestFree(), size);
}

// 10 E 50 N at 1000 pixels per degree, north up, on the 240 x 320 view; map units of 1e-4
// degrees from the origin.
class MapUnitClipper : public LineClipper {
protected:
    void SetUp() override
    {
        LineClipper::SetUp();
        m_projection.SetupFromScale({120, 160}, {10.0, 50.0}, 1000.0, CProjection::kPixelsPerUnit);
        m_projection.SetBounds(kView);
        m_projection.SetGrid(kUnits, {9.0, 11.0, 49.0, 51.0});
        m_projection.SetFastPathEnabled(1);
        m_clipper.Setup(kView, kUnits, &m_projection);
    }
    // Map units of a pixel.
    static ScreenPoint Unit(double px, double py)
    {
        return {static_cast<int32_t>(std::lround((10.0 + (px - 120) / 1000.0) * 1e4)),
                static_cast<int32_t>(std::lround((50.0 + (py - 160) / 1000.0) * 1e4))};
    }
    static constexpr GridDefinition kUnits{1e-4, 1e-4, 0.0, 0.0};
    CProjection m_projection;
    CLineClipper m_clipper;
};

TEST_F(MapUnitClipper, TheClipBoxesFollowTheView)
{
    EXPECT_TRUE(m_clipper.IsSetUp());
    const int32_t* box = m_clipper.MapClipBox();
    EXPECT_EQ(box[0], 98800);
    EXPECT_EQ(box[1], 498400);
    EXPECT_EQ(box[2], 101200);
    EXPECT_EQ(box[3], 501600);
    EXPECT_EQ(m_clipper.Offset().x, 100000);
    EXPECT_EQ(m_clipper.Offset().y, 500000);

    CLineClipper rotated;
    rotated.SetupRotated(box, kUnits, &m_projection);
    EXPECT_EQ(rotated.ViewClipBox()[0], 0);
    EXPECT_EQ(rotated.ViewClipBox()[3], 320);
}

TEST_F(MapUnitClipper, EveryModeGivesTheSamePixels)
{
    const std::vector<ScreenPoint> line = {Unit(-50, 100), Unit(100, 100), Unit(100, 400), Unit(200, 400),
                                           Unit(200, 200), Unit(300, 200)};
    const std::vector<ScreenPoint> expected = {{0, 100}, {100, 100}, {100, 320}, {200, 320}, {200, 200}, {240, 200}};
    for (const int mode : {CLineClipper::kModeView, CLineClipper::kModeOffset}) {
        for (const bool projected : {false, true}) {
            m_clipper.mode = mode;
            m_clipper.projectedInput = projected;
            CClipShape shape = Shape(line);
            ASSERT_EQ(m_clipper.ClipPoints(shape), 1) << mode << projected;
            const CLineClipper::LineResult& r = m_clipper.GetLineResult();
            ASSERT_EQ(r.partCount, 2u) << mode << projected;
            ASSERT_EQ(r.count, expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_NEAR(r.points[i].x, expected[i].x, 1) << mode << projected << " " << i;
                EXPECT_NEAR(r.points[i].y, expected[i].y, 1) << mode << projected << " " << i;
            }
            shape.boxValid = false;
            ASSERT_EQ(m_clipper.ClipPolygon(shape), 1);
            EXPECT_NEAR(RingArea(m_clipper.GetPolygonResult().points, m_clipper.GetPolygonResult().count),
                        RingArea(expected.data(), static_cast<uint32_t>(expected.size())), 1200.0);
        }
    }

    // Copy: projected, never cut.
    m_clipper.mode = CLineClipper::kModeCopy;
    CClipShape shape = Shape(line);
    ASSERT_EQ(m_clipper.ClipPoints(shape), 1);
    EXPECT_EQ(m_clipper.GetLineResult().count, line.size());
    EXPECT_NEAR(m_clipper.GetLineResult().points[0].x, -50, 1);
    EXPECT_NEAR(m_clipper.GetLineResult().points[2].y, 400, 1);

    // Invalid: every cut fails; a shape inside is still copied.
    m_clipper.mode = CLineClipper::kModeInvalid;
    shape.boxValid = false;
    EXPECT_EQ(m_clipper.ClipPoints(shape), 0);
    EXPECT_EQ(m_clipper.ClipPolygon(shape), 0);
    // Lines in pixels are cut only in mode 0.
    m_clipper.mode = CLineClipper::kModeOffset;
    const std::vector<ScreenPoint> pixels = {{-10, 100}, {250, 100}};
    CClipShape view = Shape(pixels);
    EXPECT_EQ(m_clipper.ClipLine(view), 0);
}

TEST_F(MapUnitClipper, AShapeInsideIsCopiedThroughTheProjection)
{
    const std::vector<ScreenPoint> line = {Unit(10, 10), Unit(200, 300)};
    CClipShape shape = Shape(line);
    ASSERT_EQ(m_clipper.ClipPoints(shape), 1);
    const CLineClipper::LineResult& r = m_clipper.GetLineResult();
    ASSERT_EQ(r.count, 2u);
    EXPECT_EQ(r.points[0], m_projection.GridToScreenFast(line[0].x, line[0].y));
    EXPECT_EQ(r.points[1], m_projection.GridToScreenFast(line[1].x, line[1].y));
    EXPECT_TRUE(shape.boxValid);
    EXPECT_EQ(shape.box[2], line[1].x);

    // Without a projection map units cannot become pixels.
    CLineClipper bare;
    bare.Setup(kView, kUnits, nullptr);
    EXPECT_EQ(bare.mode, CLineClipper::kModeInvalid);
    EXPECT_EQ(m_clipper.Release(), 1);
    EXPECT_EQ(bare.ClipPoints(shape), 0);
}

}  // namespace
