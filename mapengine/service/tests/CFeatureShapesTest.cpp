// Feature shapes: the shape class chosen by record kind and kept while the kind stays, points
// and segments through the projection, lines and areas through the clipper in each mode, the
// screen grid's registrations, the view set from a cell's frame, and the shape set's typed
// references. The feature cursor and the screen grid are doubles.
#include "CFeatureShapes.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "CBlockArena.h"
#include "EngLocks.h"

namespace {

// Records by feature record number.
class FakeCursor : public IShapeFeatureSource {
public:
    explicit FakeCursor(int* deleted) : m_deleted(deleted) {}
    ~FakeCursor() override { ++*m_deleted; }
    bool MoveToFeature(const CFeatureId& id, uint16_t layer) override
    {
        lastLayer = layer;
        const auto it = records.find(id.recordNumber);
        m_current = it != records.end() ? &it->second : nullptr;
        return m_current != nullptr;
    }
    void Invalidate() override { m_current = nullptr; }
    const ShapeFeatureRecord* Current() const override { return m_current; }

    std::map<uint32_t, ShapeFeatureRecord> records;
    uint16_t lastLayer = 0;

private:
    int* m_deleted;
    const ShapeFeatureRecord* m_current = nullptr;
};

class FakeGrid : public IShapeScreenGrid {
public:
    uint32_t Width() const override { return width; }
    uint32_t Height() const override { return height; }
    void SetCellRatio(int32_t x, int32_t y) override
    {
        ratioX = x;
        ratioY = y;
    }
    void AddLine(const ScreenPoint*, uint16_t count) override { lines.push_back(count); }
    void AddArea(const ScreenPoint*, uint16_t count) override { areas.push_back(count); }

    uint32_t width = 8;
    uint32_t height = 8;
    int32_t ratioX = -1;
    int32_t ratioY = -1;
    std::vector<uint16_t> lines;
    std::vector<uint16_t> areas;
};

CFeatureId Id(uint32_t record)
{
    CFeatureId id;
    id.recordNumber = record;
    return id;
}

// A view of 240 x 320 pixels at 1 pixel per map unit (grid step 1e-4 degrees, 1e4 pixels per
// degree) with map unit 0 at pixel 0; a cell frame of that grid.
class FeatureShapes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(EngLocksInit(), 1);
        CBlockArena::SetupEngineArea();
        m_projection.SetupFromScale({0, 0}, {0.0, 0.0}, 1e4, CProjection::kPixelsPerUnit);
        m_projection.SetBounds(kView);
        m_frame.box = {-0.1, 0.1, -0.1, 0.1};
        m_frame.mapUnits = {1e-4, 1e-4, 0.0, 0.0};
        m_frame.screenWidth = 3;
        m_frame.screenHeight = 4;
        m_frame.layer = 7;
        m_context.projection = &m_projection;
        m_context.clipper = &m_clipper;
        m_context.screenGrid = &m_grid;
        m_context.suppressSnap = &m_suppress;
        m_context.clipBox = &kView;
        m_cursor = new FakeCursor(&m_cursorsDeleted);
        m_builder = new CShapeBuilder(m_cursor, &m_context);
    }
    void TearDown() override
    {
        delete m_builder;
        EXPECT_EQ(m_cursorsDeleted, 1);
        m_clipper.Release();
        CLineClipper::FreeSharedWorkAreas();
        EngLocksFree();
    }
    void Add(uint32_t number, uint8_t kind, uint8_t geometry, const std::vector<ScreenPoint>& points)
    {
        m_points[number] = points;
        ShapeFeatureRecord record;
        record.kind = kind;
        record.loaded = true;
        record.geometryType = geometry;
        record.points = m_points[number].data();
        record.pointCount = static_cast<uint16_t>(points.size());
        record.attributes = &m_attributes;
        record.decoder = &m_decoder;
        m_cursor->records[number] = record;
    }
    CShape* Build(uint32_t number, int mode = 1)
    {
        m_builder->Bind(Id(number), &m_frame);
        return m_builder->Build(mode, true);
    }

    static constexpr IntRect kView{0, 0, 240, 320};
    CProjection m_projection;
    CLineClipper m_clipper;
    FakeGrid m_grid;
    int m_suppress = 0;
    CCellFrame m_frame;
    CDrawContext m_context;
    FakeCursor* m_cursor = nullptr;
    CShapeBuilder* m_builder = nullptr;
    int m_cursorsDeleted = 0;
    int m_attributes = 0;
    int m_decoder = 0;
    std::map<uint32_t, std::vector<ScreenPoint>> m_points;
};

TEST_F(FeatureShapes, TheShapeStaysWhileTheKindStays)
{
    Add(1, 11, kShapeGeometryPoint, {{10, 20}});
    Add(2, 11, kShapeGeometryPoint, {{30, 40}});
    Add(3, 19, kShapeGeometryPoint, {{50, 60}});
    CShape* first = Build(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_cursor->lastLayer, 7);
    // A mark the builder never writes shows whether the object lives on.
    first->parts[kShapePart6] = first;
    CShape* second = Build(2);
    ASSERT_EQ(second, first);
    EXPECT_EQ(second->parts[kShapePart6], first);
    const CShapeRef ref(second);
    ASSERT_NE(ref.GetPoints(), nullptr);
    EXPECT_EQ(ref.GetPoints()->point.x, 30);
    EXPECT_EQ(ref.GetPoints()->point.y, 40);

    // Kind 19 also makes a point shape, but a new one.
    CShape* third = Build(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(m_builder->Kind(), 19);
    EXPECT_EQ(third->parts[kShapePart6], nullptr);
    EXPECT_EQ(CShapeRef(third).GetPoints()->point.x, 50);
    EXPECT_EQ(third->attributes, &m_attributes);
}

TEST_F(FeatureShapes, KindsAndRecordsThatBuildNothing)
{
    Add(1, 11, kShapeGeometryLine, {{10, 20}});   // a point kind needs point geometry
    Add(2, 14, kShapeGeometryPoint, {{10, 20}});  // no shape for this kind
    Add(3, 13, kShapeGeometryArea, {{10, 20}, {30, 40}});
    Add(4, 16, kShapeGeometryPoint, {{10, 20}});
    m_cursor->records[4].loaded = false;
    for (const uint32_t number : {1u, 2u, 3u, 4u}) {
        EXPECT_EQ(Build(number), nullptr) << number;
    }
    // Without a bound cell nothing is built.
    Add(5, 11, kShapeGeometryPoint, {{10, 20}});
    m_builder->Bind(Id(5), &m_frame);
    m_builder->Unbind();
    EXPECT_EQ(m_builder->Build(1, false), nullptr);
}

TEST_F(FeatureShapes, SegmentsAndLinesInPixels)
{
    Add(1, 17, kShapeGeometryPoint, {{-10, 20}, {300, 40}});
    const CShape* segment = Build(1);
    ASSERT_NE(segment, nullptr);
    const CSegmentShape* s = CShapeRef(segment).GetSegments();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->from.x, -10);   // segments are not clipped
    EXPECT_EQ(s->to.x, 300);

    Add(2, 13, kShapeGeometryLine, {{-10, 100}, {100, 100}, {100, 400}});
    const CShape* line = Build(2, 1);
    ASSERT_NE(line, nullptr);
    const CLineShape* l = CShapeRef(line).GetLines();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->points.size(), 3u);
    EXPECT_EQ(l->points.front().x, 0);
    EXPECT_EQ(l->points.back().y, 320);
    EXPECT_EQ(l->attributes, &m_attributes);
    // Mode 0 projects the whole line and leaves the clipper's mode as it was.
    m_clipper.mode = CLineClipper::kModeView;
    const CShape* whole = m_builder->Build(0, false);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(CShapeRef(whole).GetLines()->points.front().x, -10);
    EXPECT_EQ(m_clipper.mode, CLineClipper::kModeView);

    // A line wholly outside leaves nothing to draw.
    Add(3, 13, kShapeGeometryLine, {{-10, 100}, {-20, 200}});
    EXPECT_EQ(Build(3, 1), nullptr);
}

TEST_F(FeatureShapes, AreasNeedThreePointsAfterClipping)
{
    Add(1, 12, kShapeGeometryArea, {{-50, 100}, {100, 50}, {100, 150}});
    const CShape* area = Build(1, 1);
    ASSERT_NE(area, nullptr);
    const CAreaShape* a = CShapeRef(area).GetAreas();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->points.size(), 5u);   // four corners and the closing point
    EXPECT_EQ(a->points.front().x, a->points.back().x);
    EXPECT_EQ(a->attributes, &m_decoder);

    // A sliver touching the box in one point is cut to two ring points: no shape.
    Add(2, 12, kShapeGeometryArea, {{0, 100}, {-50, 90}, {-50, 110}});
    EXPECT_EQ(Build(2, 1), nullptr);
    ASSERT_EQ(m_clipper.GetResult(), 1);
    EXPECT_EQ(m_clipper.GetPolygonResult().count, 2u);
}

TEST_F(FeatureShapes, TheViewComesFromTheCellsFrame)
{
    // Mode 3 on a view lying on whole map units: the clipper cuts in map units; the grid gets
    // its ratio (241 / 4, 321 / 5) and every line and area.
    Add(1, 13, kShapeGeometryLine, {{-10, 100}, {300, 100}});
    Add(2, 12, kShapeGeometryArea, {{-50, 100}, {100, 50}, {100, 150}});
    ASSERT_NE(Build(1, 3), nullptr);
    EXPECT_EQ(m_clipper.mode, CLineClipper::kModeOffset);
    EXPECT_EQ(m_grid.ratioX, 60);
    EXPECT_EQ(m_grid.ratioY, 64);
    const CLineShape* line = CShapeRef(m_builder->Current()).GetLines();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->points.front().x, 0);
    EXPECT_EQ(line->points.back().x, 240);
    ASSERT_NE(Build(2, 3), nullptr);
    EXPECT_EQ(m_grid.lines, (std::vector<uint16_t>{2}));
    EXPECT_EQ(m_grid.areas, (std::vector<uint16_t>{3}));

    // A grid of 2 x 2 cells or less takes no registrations; mode 1 sets no ratio.
    m_grid.width = 2;
    m_grid.ratioX = -1;
    ASSERT_NE(Build(1, 2), nullptr);
    EXPECT_EQ(m_grid.lines.size(), 1u);
    ASSERT_NE(Build(1, 1), nullptr);
    EXPECT_EQ(m_grid.ratioX, 60);

    // With the snap suppressed the clipper stays in pixels.
    m_suppress = 1;
    ASSERT_NE(Build(1, 1), nullptr);
    EXPECT_EQ(m_clipper.mode, CLineClipper::kModeView);
    EXPECT_EQ(m_projection.Grid().xStep, 1e-4);
}

TEST_F(FeatureShapes, AShapeSetOffersOnlyTheShapesOwnPart)
{
    Add(1, 11, kShapeGeometryPoint, {{10, 20}});
    CShapeSet set;
    set.Init();
    EXPECT_EQ(set.GetPointRef(), nullptr);
    set.Attach(Build(1));
    ASSERT_NE(set.GetPointRef(), nullptr);
    EXPECT_EQ(set.GetPointRef()->GetPoints()->point.y, 20);
    EXPECT_EQ(set.GetLineRef(), nullptr);
    EXPECT_EQ(set.GetAreaRef(), nullptr);
    EXPECT_EQ(set.GetSegmentRef(), nullptr);
    EXPECT_EQ(set.GetPointRef()->GetLines(), nullptr);
    set.Destroy();
    EXPECT_EQ(set.Source(), nullptr);
    EXPECT_EQ(set.GetPointRef(), nullptr);
    EXPECT_EQ(CShapeRef().GetPoints(), nullptr);
}

}  // namespace
