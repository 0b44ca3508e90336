// The layer cursor's queries over a layer of 1000 records in 100 cells, in grid and indexed
// organisation, each against a scan of all records. Cells, walks and decoders are doubles: a
// cell's records come from a table, walks visit the cells that meet the box (near walks: the
// cells within the radius, ring by ring), and point decoders answer from the records' boxes.
#include "CCellWalk.h"
#include "CDecoderSet.h"
#include "CAttrCursor.h"
#include "CLayerQuery.h"
#include "CTileLoader.h"
#include "CTextRecordDecoder.h"
#include "EngScaleToInt.h"
#include "GeoMetric.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

using cvnLayerTesting::LayerTest;
using namespace cvnLayerQueryTesting;

constexpr int kRecordsPerCell = 10;

// ---- Fixture -------------------------------------------------------------------------------

using Found = std::vector<std::pair<uint32_t, uint32_t>>;   // (cell, index), in walk order

class LayerQueryTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        EngSetMapContainerServices(&records_);
        EngSetRecordDecoderKinds(&kinds_);
        EngSetCellWalkServices(&walks_);
        scale_.scale[0] = scale_.scale[1] = kScale;
        scale_.origin[0] = kWest;
        scale_.origin[1] = kSouth;
        walks_.coords = &coords_;
        std::vector<cvnLayerTesting::TestLayer> layers;
        // Grid and indexed point layers, and a grid line layer of the same records.
        uint16_t id = 30;   // the layers' numbers within the map
        for (auto [version, kind] : {std::pair<uint8_t, uint8_t>{0, 11}, {1, 11}, {0, 13}}) {
            cvnLayerTesting::TestLayer layer = Layer(id++, version, kind);
            layer.header.box = {0, 0, kGrid * kCellSize, kGrid * kCellSize};
            layer.header.xScale = layer.header.yScale = kScale;
            layer.header.xOffset = static_cast<float>(kWest);
            layer.header.yOffset = static_cast<float>(kSouth);
            layer.header.bounds = {static_cast<float>(kWest), static_cast<float>(kWest + 1.0),
                                   static_cast<float>(kSouth), static_cast<float>(kSouth + 1.0)};
            layers.push_back(layer);
        }
        MakeMapSet(layers);
        ASSERT_EQ(SetupAll(), 1);
        data_.buffers = CLayerDataBuffers::Create();
        data_.decoders = CDecoderSet::Create();
        ASSERT_NE(data_.buffers, nullptr);
        ASSERT_NE(data_.decoders, nullptr);
    }
    void TearDown() override
    {
        EXPECT_EQ(data_.buffers->LentGridWalks(), 0);
        EXPECT_EQ(data_.buffers->LentIndexWalks(), 0);
        CLayerDataBuffers::Free(data_.buffers);
        CDecoderSet::Destroy(data_.decoders);
        data_.buffers = nullptr;
        data_.decoders = nullptr;
        CLayerCache::Delete(cache_);
        cache_ = nullptr;
        EngSetCellWalkServices(nullptr);
        EngSetRecordDecoderKinds(nullptr);
        LayerTest::TearDown();
    }

    static Found Collect(CLayerQuery& q)
    {
        Found found;
        for (bool more = q.HasPosition() != 0; more; more = q.Next() != 0) {
            const CFeaturePos& pos = q.GetPosition();
            found.emplace_back(pos.cellNumber, pos.recordIndex);
        }
        return found;
    }
    static Found Sorted(Found found)
    {
        std::sort(found.begin(), found.end());
        return found;
    }
    template <class Pred>
    static Found Scan(Pred pred)
    {
        Found found;
        for (const TestRecord& r : Records()) {
            if (pred(r)) {
                found.emplace_back(r.cell, r.index);
            }
        }
        return found;
    }
    static CMapBox ToMap(const CGeoBox& g)
    {
        auto x = [](double v) { return EngScaleToInt(kWest, kScale, v); };
        auto y = [](double v) { return EngScaleToInt(kSouth, kScale, v); };
        return {x(g.minX), y(g.minY), x(g.maxX), y(g.maxY)};
    }
    static CGeoBox Clip(const CGeoBox& g)
    {
        return {std::max(g.minX, kWest), std::min(g.maxX, kWest + 1.0), std::max(g.minY, kSouth),
                std::min(g.maxY, kSouth + 1.0)};
    }

    Containers records_;
    PointKinds kinds_;
    Walks walks_;
    CCoordScale scale_;
    CCoordSystem coords_{1.0, &scale_};
};

// Query boxes in map units, some past the layer's edges.
const std::vector<CMapBox>& MapBoxes()
{
    static const std::vector<CMapBox> boxes = [] {
        std::vector<CMapBox> out = {{-500, -500, 10500, 10500}, {0, 0, 0, 0}, {4000, 4000, 4000, 9999},
                                    {-100, 2000, 1500, 2500}, {9999, 9999, 20000, 20000}, {3500, 3500, 3600, 3600}};
        uint32_t seed = 99;
        for (int i = 0; i < 14; ++i) {
            const int32_t x = static_cast<int32_t>(Rand(seed) % 10000), y = static_cast<int32_t>(Rand(seed) % 10000);
            const int32_t w = static_cast<int32_t>(Rand(seed) % 3000), h = static_cast<int32_t>(Rand(seed) % 3000);
            out.push_back({x, y, x + w, y + h});
        }
        return out;
    }();
    return boxes;
}

TEST_F(LayerQueryTest, BoxQueriesFindWhatAScanFindsInBothOrganisations)
{
    for (int layer : {0, 1}) {
        CLayerQuery q;
        ASSERT_EQ(q.Open(layer, &data_), 1);
        size_t total = 0;
        for (const CMapBox& box : MapBoxes()) {
            SCOPED_TRACE(testing::Message() << "layer " << layer << " box " << box.minX << "," << box.minY << " "
                                            << box.maxX << "," << box.maxY);
            ASSERT_EQ(q.FindInBox(box), 1);
            const Found found = Collect(q);
            total += found.size();
            EXPECT_EQ(Sorted(found), Scan([&](const TestRecord& r) { return Meets(r.box, box); }));
            EXPECT_EQ(std::set(found.begin(), found.end()).size(), found.size());   // each once
            EXPECT_FALSE(q.IsActive());
        }
        EXPECT_GT(total, 1000u);   // the first box holds every record
        // A box outside the layer: set up, nothing found.
        ASSERT_EQ(q.FindInBox(CMapBox{10001, 0, 12000, 5000}), 1);
        EXPECT_EQ(q.HasPosition(), 0);
        EXPECT_EQ(q.GetPosition().recordIndex, 0xFFFFu);
    }
}

TEST_F(LayerQueryTest, GeographicBoxesInEveryTestModeFindWhatAScanFinds)
{
    uint32_t seed = 5;
    std::vector<CGeoBox> boxes = {{7.5, 9.5, 44.0, 47.0}, {8.10025, 8.20025, 45.30025, 45.50025}};
    for (int i = 0; i < 10; ++i) {
        // Edges a quarter unit off the map units, so no record edge lies on them.
        const double x = kWest + (Rand(seed) % 9000 + 0.25) * kScale, y = kSouth + (Rand(seed) % 9000 + 0.25) * kScale;
        const double w = (Rand(seed) % 2500) * kScale, h = (Rand(seed) % 2500) * kScale;
        boxes.push_back({x, x + w, y, y + h});
    }
    size_t counts[5] = {};
    for (int layer : {0, 1}) {
        CLayerQuery q;
        ASSERT_EQ(q.Open(layer, &data_), 1);
        for (const CGeoBox& box : boxes) {
            const CGeoBox clipped = Clip(box);
            const CMapBox map = ToMap(clipped);
            auto geoMeets = [&](const TestRecord& r) {
                const CGeoBox g = GeoOf(r.box);
                return !(g.maxX < clipped.minX || g.minX > clipped.maxX || g.maxY < clipped.minY ||
                         g.minY > clipped.maxY);
            };
            auto geoInside = [&](const TestRecord& r) {
                const CGeoBox g = GeoOf(r.box);
                return g.minX >= clipped.minX && g.maxX <= clipped.maxX && g.minY >= clipped.minY &&
                       g.maxY <= clipped.maxY;
            };
            const std::vector<std::function<bool(const TestRecord&)>> modes = {
                [&](const TestRecord& r) { return Meets(r.box, map) && geoMeets(r); },
                [&](const TestRecord& r) { return Meets(r.box, map) && (Within(r.box, map) || geoInside(r)); },
                [&](const TestRecord& r) { return Meets(r.box, map) && geoMeets(r) && !geoInside(r); },
                [&](const TestRecord& r) { return Meets(r.box, map); },
                [&](const TestRecord& r) { return Meets(r.box, map); },
            };
            for (int mode = 0; mode < 5; ++mode) {
                SCOPED_TRACE(testing::Message() << "layer " << layer << " mode " << mode << " box " << box.minX
                                                << "," << box.minY);
                ASSERT_EQ(q.FindInGeoBox(mode, box, nullptr), 1);
                const Found expected = Scan(modes[static_cast<size_t>(mode)]);
                EXPECT_EQ(Sorted(Collect(q)), expected);
                counts[mode] += expected.size();
            }
        }
        // The modes differ on these boxes: 2 keeps fewer than 0, which keeps no more than 3.
        EXPECT_LT(counts[2], counts[0]);
        EXPECT_LE(counts[0], counts[3]);
        EXPECT_GT(counts[1], 0u);
        // An exclusion box drops the records wholly inside it; one that holds the box drops all.
        const CGeoBox box{8.0, 8.5, 45.0, 45.5};
        const CGeoBox exclusion{8.1, 8.3, 45.1, 45.3};
        ASSERT_EQ(q.FindInGeoBox(3, box, &exclusion), 1);
        const CMapBox map = ToMap(box), excluded = ToMap(exclusion);
        EXPECT_EQ(Sorted(Collect(q)),
                  Scan([&](const TestRecord& r) { return Meets(r.box, map) && !Within(r.box, excluded); }));
        const CGeoBox around{7.0, 9.0, 44.0, 47.0};
        ASSERT_EQ(q.FindInGeoBox(3, box, &around), 1);
        EXPECT_EQ(q.HasPosition(), 0);
        // A box touching the layer only along its west edge still walks.
        ASSERT_EQ(q.FindInGeoBox(3, CGeoBox{7.0, 8.0, 45.0, 46.0}, nullptr), 1);
        EXPECT_EQ(Sorted(Collect(q)), Scan([](const TestRecord& r) { return r.box[0] == 0; }));
    }
}

TEST_F(LayerQueryTest, PointAndCellQueriesFindTheRecordsOfTheirPointOrCell)
{
    for (int layer : {0, 1}) {
        CLayerQuery q;
        ASSERT_EQ(q.Open(layer, &data_), 1);
        for (size_t i : {0u, 5u, 123u, 777u, 999u}) {
            const TestRecord& target = Records()[i];
            for (GeoMapPoint p : {GeoMapPoint{target.box[0], target.box[1]}, GeoMapPoint{target.box[2], target.box[3]}}) {
                SCOPED_TRACE(testing::Message() << "layer " << layer << " point " << p.x << "," << p.y);
                auto atPoint = [&](const TestRecord& r) {
                    return (r.box[0] == p.x && r.box[1] == p.y) || (r.box[2] == p.x && r.box[3] == p.y);
                };
                ASSERT_EQ(q.FindAtPoint(p), 1);
                EXPECT_EQ(Sorted(Collect(q)), Scan(atPoint));
                ASSERT_EQ(q.SeekPoint(target.cell, p), 1);
                EXPECT_EQ(Sorted(Collect(q)),
                          Scan([&](const TestRecord& r) { return r.cell == target.cell && atPoint(r); }));
            }
            ASSERT_EQ(q.Seek(target.cell), 1);
            EXPECT_EQ(Collect(q), Scan([&](const TestRecord& r) { return r.cell == target.cell; }));
        }
        // Records 1 and 6 of a cell share their box: a point query finds both.
        const TestRecord& first = Records()[40];
        ASSERT_EQ(q.FindAtPoint(GeoMapPoint{first.box[0], first.box[1]}), 1);
        EXPECT_GE(Collect(q).size(), 2u);
        ASSERT_EQ(q.FindAtPoint(GeoMapPoint{-1, 5}), 1);
        EXPECT_EQ(q.HasPosition(), 0);
        ASSERT_EQ(q.Seek(5000), 1);   // no such cell
        EXPECT_EQ(q.HasPosition(), 0);

        CCellRef ref;
        CFeaturePos pos;
        ASSERT_EQ(q.LoadPositionCell(&ref, 42, 3, &pos), 1);
        EXPECT_EQ(pos.cellNumber, 42u);
        EXPECT_EQ(ref.Index(), 3);
        EXPECT_EQ(q.LoadPositionCell(&ref, 42, 11, &pos), 0);
        EXPECT_EQ(ref.Cell(), nullptr);
    }
}

TEST_F(LayerQueryTest, NearQueriesFindTheRecordsWithinTheRadiusRingByRing)
{
    struct Case {
        double x, y;
        int32_t radius;
        uint8_t acceptAll;
        uint8_t stepwise;
        int32_t ringWidth;
    };
    const Case cases[] = {
        {8.5, 45.5, 1500, 0, 0, 0},   {8.5, 45.5, 1500, 1, 0, 0},      {8.05, 45.93, 3000, 0, 1, 700},
        {8.27, 45.61, 2500, 1, 1, 400}, {8.9, 45.1, -1, 0, 0, 0},       {8.0, 45.0, 800, 0, 1, 0},
    };
    for (int layer : {0, 1}) {
        CLayerQuery q;
        ASSERT_EQ(q.Open(layer, &data_), 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "layer " << layer << " near " << c.x << "," << c.y << " r "
                                            << c.radius << " all " << int(c.acceptAll) << " step "
                                            << int(c.stepwise));
            const GeoMapPoint p{EngScaleToInt(kWest, kScale, c.x), EngScaleToInt(kSouth, kScale, c.y)};
            const int32_t radius =
                c.radius >= 0 ? c.radius
                              : static_cast<int32_t>(std::ceil(std::hypot(std::max(p.x, kGrid * kCellSize - p.x),
                                                                          std::max(p.y, kGrid * kCellSize - p.y))));
            const double r2 = Walks::RadiusSquared(radius);
            auto cellInside = [&](uint32_t cell) {
                const CMapBox b = CellBox(cell);
                double farthest = 0.0;
                for (int32_t x : {b.minX, b.maxX}) {
                    for (int32_t y : {b.minY, b.maxY}) {
                        farthest = std::max(farthest, GeoDistanceSquared(coords_, p, GeoMapPoint{x, y}));
                    }
                }
                return farthest <= r2;
            };
            auto near = [&](const TestRecord& r) {
                if (CellDistance(p, r.cell) > radius) {
                    return false;
                }
                return c.acceptAll || cellInside(r.cell) ||
                       GeoDistanceSquared(coords_, p, GeoMapPoint{r.box[0], r.box[1]}) <= r2;
            };
            ASSERT_EQ(q.FindNear(c.x, c.y, c.radius, c.acceptAll, c.stepwise, c.ringWidth), 1);
            Found found = Collect(q);
            int continues = 0;
            while (q.IsActive() && q.Continue() == 1) {
                ++continues;
                Found ring = Collect(q);
                found.insert(found.end(), ring.begin(), ring.end());
                ASSERT_LT(continues, 100);
            }
            EXPECT_EQ(Sorted(found), Scan(near));
            EXPECT_FALSE(found.empty());
            if (c.stepwise && c.ringWidth != 0 && c.ringWidth < radius) {
                EXPECT_GT(continues, 0);   // one ring at a time
            } else if (!c.stepwise) {
                EXPECT_EQ(continues, 0);
            }
            EXPECT_FALSE(q.IsActive());
        }
        EXPECT_EQ(q.GetNearRingCount(), -1);
    }
}

TEST_F(LayerQueryTest, FindNearestGivesTheScansNearestDistanceAndWhetherItIsUnique)
{
    uint32_t seed = 11;
    std::vector<GeoPoint> points;
    for (int i = 0; i < 12; ++i) {
        points.push_back({kWest + (Rand(seed) % 10000) * kScale, kSouth + (Rand(seed) % 10000) * kScale});
    }
    // Exactly on the centre of a record whose box another record shares.
    const TestRecord& twin = Records()[300];
    points.push_back({kWest + (twin.box[0] + twin.box[2]) / 2.0 * kScale, kSouth + (twin.box[1] + twin.box[3]) / 2.0 * kScale});
    int haves = 0;
    int shared = 0;
    for (int layer : {0, 1}) {
        CLayerQuery q;
        ASSERT_EQ(q.Open(layer, &data_), 1);
        for (const GeoPoint& p : points) {
            for (int mode : {3, 0}) {
                SCOPED_TRACE(testing::Message() << "layer " << layer << " point " << p.x << "," << p.y << " mode "
                                                << mode);
                const double rx = 0.03, ry = 0.02;
                const CMapBox map = ToMap(Clip(CGeoBox{p.x - rx, p.x + rx, p.y - ry, p.y + ry}));
                double best = rx * rx + ry * ry;
                int ties = 0;
                bool have = false;
                for (const TestRecord& r : Records()) {
                    if (!Meets(r.box, map)) {
                        continue;
                    }
                    const CGeoBox g = GeoOf(r.box);
                    CCoordSystem cs(1.0, &scale_);
                    GeoSetLatitudeFactor(cs, p);
                    const double dx = (g.minX + g.maxX) / 2 - p.x, dy = (g.minY + g.maxY) / 2 - p.y;
                    const double d = cs.k * dx * dx + dy * dy;
                    if (d < best || (d == best && !have)) {
                        best = d;
                        ties = 1;
                        have = true;
                    } else if (have && d == best) {
                        ++ties;
                    }
                }
                CFeaturePos pos;
                int unique = -1;
                const int found = q.FindNearest(p.x, p.y, rx, ry, mode, &pos, &unique);
                ASSERT_EQ(found, have ? 1 : 0);
                if (!have) {
                    continue;
                }
                const TestRecord& r = Records()[pos.cellNumber * kRecordsPerCell + pos.recordIndex - 1];
                const CGeoBox g = GeoOf(r.box);
                CCoordSystem cs(1.0, &scale_);
                GeoSetLatitudeFactor(cs, p);
                const double dx = (g.minX + g.maxX) / 2 - p.x, dy = (g.minY + g.maxY) / 2 - p.y;
                EXPECT_EQ(cs.k * dx * dx + dy * dy, best);
                EXPECT_EQ(unique, ties == 1 ? 1 : 0);
                ++haves;
                shared += ties > 1 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(haves, 20);
    EXPECT_GT(shared, 0);
}

TEST_F(LayerQueryTest, CellFiltersSkipCellsAndClosedCursorsRefuseQueries)
{
    CLayerQuery q;
    EXPECT_EQ(q.FindInBox(CMapBox{0, 0, 100, 100}), 0);
    EXPECT_EQ(q.Open(-1, &data_), 0);
    EXPECT_EQ(q.Seek(1), 0);
    ASSERT_EQ(q.Open(0, &data_), 1);
    q.SetCellFilter([](uint32_t cell, uint32_t) { return static_cast<int>(cell % 2); });
    ASSERT_EQ(q.FindInBox(CMapBox{0, 0, 10000, 10000}), 1);
    EXPECT_EQ(Sorted(Collect(q)), Scan([](const TestRecord& r) { return r.cell % 2 == 1; }));
    // The decoder comes from the context's set and goes back with the cursor.
    q.SetCellFilter(nullptr);
    ASSERT_EQ(q.FindInBox(CMapBox{0, 0, 10000, 10000}), 1);
    ASSERT_NE(q.GetDecoder(), nullptr);
    EXPECT_EQ(CDecoderSet::IsLent(data_.decoders, 11), 1);
    q.Close();
    EXPECT_EQ(CDecoderSet::IsLent(data_.decoders, 11), 0);
    EXPECT_EQ(q.GetDecoder(), nullptr);
}

TEST_F(LayerQueryTest, TileLoadersLoadAPointOnceAndDoNotRetryAFailedOne)
{
    CTileLoader loader(&data_, 11);
    ASSERT_NE(loader.Decoder(), nullptr);
    EXPECT_EQ(loader.LastSlot(), -1);
    const TestRecord& target = Records()[517];
    const GeoMapPoint point{target.box[0], target.box[1]};
    const size_t atPoint = Scan([&](const TestRecord& r) { return Meets(r.box, CMapBox{point.x, point.y, point.x, point.y}); }).size();
    ASSERT_GE(atPoint, 1u);

    PointKinds::parses = 0;
    EXPECT_EQ(loader.Load(point, 0), 1);
    // Each record at the point went through the decoder once.
    EXPECT_EQ(PointKinds::parses, static_cast<int>(atPoint));
    EXPECT_EQ(loader.Load(point, 0), 1);
    EXPECT_EQ(PointKinds::parses, static_cast<int>(atPoint));
    // Another layer of the same records: loaded anew.
    EXPECT_EQ(loader.Load(point, 1), 1);
    EXPECT_EQ(PointKinds::parses, static_cast<int>(2 * atPoint));

    // Nothing at a point: it fails, and asking again does not look again.
    const GeoMapPoint empty{9999, 9999};
    ASSERT_TRUE(Scan([&](const TestRecord& r) { return Meets(r.box, CMapBox{9999, 9999, 9999, 9999}); }).empty());
    EXPECT_EQ(loader.Load(empty, 0), 0);
    const int finds = PointKinds::parses;
    EXPECT_EQ(loader.Load(empty, 0), 0);
    EXPECT_EQ(PointKinds::parses, finds);
    EXPECT_EQ(loader.Decoder()->failed, 1u);
    // No layer: fails and the point is marked.
    EXPECT_EQ(loader.Load(point, CTileLoader::kNoLayer), 0);
    EXPECT_EQ(loader.Load(point, CTileLoader::kNoLayer), 0);
    EXPECT_EQ(loader.Decoder()->failed, 1u);
    EXPECT_EQ(loader.Load(point, 0), 1);

    // A decoder reference loads only a new position, or when told to reload.
    CDecoderRef ref;
    ref.decoder = CreateRecordDecoder(11);
    ref.decoder->owner = &data_;
    PointKinds::parses = 0;
    const CFeaturePos pos{0, 30, 12, 4};
    EXPECT_EQ(CDecoderRef::LoadAt(&ref, pos, nullptr), 1);
    EXPECT_EQ(CDecoderRef::LoadAt(&ref, pos, nullptr), 1);
    EXPECT_EQ(PointKinds::parses, 1);
    ref.reload = true;
    EXPECT_EQ(CDecoderRef::LoadAt(&ref, pos, nullptr), 1);
    EXPECT_EQ(PointKinds::parses, 2);
    EXPECT_EQ(CDecoderRef::LoadAt(&ref, CFeaturePos{0, 30, 12, 40}, nullptr), 0);
    EXPECT_EQ(CDecoderRef::LoadAt(&ref, CFeaturePos{0, 0, 12, 4}, nullptr), 0);   // no layer 0 in the map
}

struct ExactStretch final : ISharedStretchTest {
    int Covers(const GeoMapPoint* stretch, uint16_t n, const GeoMapPoint* points, uint16_t count) override
    {
        ++calls;
        if (n != count) {
            return 0;
        }
        for (uint16_t i = 0; i < n; ++i) {
            if (stretch[i].x != points[i].x || stretch[i].y != points[i].y) {
                return 0;
            }
        }
        return 1;
    }
    int calls = 0;
};

TEST_F(LayerQueryTest, AttributeCursorsFindTheLinesThatHoldTheQueryPoints)
{
    ExactStretch stretch;
    EngSetSharedStretchTest(&stretch);
    constexpr uint32_t kLines = 2;
    for (size_t i : {0u, 210u, 655u}) {
        const TestRecord& query = Records()[i];
        // The lines whose two corners are the query's: the query itself and its twin.
        const Found expected = Scan([&](const TestRecord& r) {
            return r.box[0] == query.box[0] && r.box[1] == query.box[1] && r.box[2] == query.box[2] &&
                   r.box[3] == query.box[3];
        });
        ASSERT_EQ(expected.size(), 2u);
        for (int type : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "record " << i << " type " << type);
            CAttrCursor cursor(&data_);
            const CAttrQuery q{kLines, query.cell, query.index, 0, 1, kLines};
            ASSERT_EQ(cursor.Read(q, type), 1);
            Found found;
            while (CRecordDecoder* d = cursor.Next()) {
                found.emplace_back(d->key.cellNumber, d->key.recordIndex);
            }
            EXPECT_EQ(Sorted(found), expected);
        }
    }
    EXPECT_GT(stretch.calls, 0);
    CAttrCursor cursor(&data_);
    EXPECT_EQ(cursor.Read(CAttrQuery{kLines, 3, 1, 0, 1, 0}, 0), 0);   // a point layer searched
    EXPECT_EQ(cursor.Next(), nullptr);
    EXPECT_EQ(cursor.Read(CAttrQuery{kLines, 3, 1, 0, 2, kLines}, 0), 0);   // no third point
    EXPECT_EQ(cursor.Read(CAttrQuery{kLines, 3, 1, 2, 0, kLines}, 1), 0);
    EXPECT_EQ(cursor.Read(CAttrQuery{kLines, 3, 1, 0, 1, kLines}, 2), 0);   // no such filter
    EngSetSharedStretchTest(nullptr);
}

}  // namespace
