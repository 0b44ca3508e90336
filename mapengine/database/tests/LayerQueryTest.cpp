// The layer cursor's queries over a layer of 1000 records in 100 cells, in grid and indexed
// organisation, each against a scan of all records. Cells, walks and decoders are doubles: a
// cell's records come from a table, walks visit the cells that meet the box (near walks: the
// cells within the radius, ring by ring), and point decoders answer from the records' boxes.
#include "CCellWalk.h"
#include "CDecoderSet.h"
#include "CAttrCursor.h"
#include "CFeatureReader.h"
#include "CLayerQuery.h"
#include "CLayerScaleRanges.h"
#include "CMapRecord.h"
#include "CSelectionFeatures.h"
#include "CTileLoader.h"
#include "CTextRecordDecoder.h"
#include "CViewSelection.h"
#include "EngScaleToInt.h"
#include "GeoMetric.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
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
        SetGridScale(scale_);
        walks_.coords = &coords_;
        std::vector<cvnLayerTesting::TestLayer> layers;
        // Grid and indexed point layers, and a grid line layer of the same records.
        uint16_t id = 30;   // the layers' numbers within the map
        for (auto [version, kind] : {std::pair<uint8_t, uint8_t>{0, 11}, {1, 11}, {0, 13}}) {
            cvnLayerTesting::TestLayer layer = Layer(id++, version, kind);
            PlaceOnGrid(layer.header);
            layers.push_back(layer);
        }
        MakeMapSet(layers);
        ASSERT_EQ(SetupAll(), 1);
        ASSERT_TRUE(cvnLayerQueryTesting::CreateQueryParts(data_));
    }
    void TearDown() override
    {
        EXPECT_EQ(data_.buffers->LentGridWalks(), 0);
        EXPECT_EQ(data_.buffers->LentIndexWalks(), 0);
        cvnLayerQueryTesting::FreeQueryParts(data_);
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

// Type index = type byte + 100; names "n<layer>.<index>"; one map record with one shield.
struct Tables final : IFeatureTables {
    uint16_t TypeIndex(uint32_t, uint8_t typeByte) override { return static_cast<uint16_t>(typeByte + 100); }
    const char* NameText(uint32_t layer, uint16_t index) override
    {
        name = "n" + std::to_string(layer) + "." + std::to_string(index);
        return name.c_str();
    }
    const CMapRecord* MapRecord(uint16_t mapIndex) override { return mapIndex == 0 && withMap ? &map : nullptr; }
    std::string name;
    CMapRecord map;
    bool withMap = true;
};

TEST_F(LayerQueryTest, FeatureReadersDecodeOnDemandAndAnswerFromTheRecord)
{
    constexpr uint16_t kPoints = 30, kLines = 32;
    Tables tables;
    CMapRecord::ShieldPair shield{7, 103};   // feature type 103 (record 3) shows shield 7
    tables.map.shields = static_cast<CMapRecord::ShieldPair*>(EngAlloc(sizeof shield));
    *tables.map.shields = shield;
    tables.map.shieldCount = 1;
    CFeatureReader reader(&data_, &tables);

    // Identities: record 3 a database reference, record 5 plain.
    struct Case {
        uint32_t record;
        int32_t featureId, externalId;
        int plain;
    };
    for (const Case& c : {Case{3, static_cast<int32_t>(0xF8000006u), 6, 0}, Case{5, 5, 5, 1}}) {
        ASSERT_EQ(reader.Seek(CFeaturePos{0, kPoints, 42, c.record}, nullptr), 1);
        EXPECT_EQ(reader.State(), CFeatureReader::kStatePositioned);
        EXPECT_EQ(reader.GetTypeByte(), c.record);
        EXPECT_EQ(reader.GetRecordNumber(), static_cast<int32_t>(c.record));
        ASSERT_EQ(reader.Seek(CFeaturePos{0, kPoints, 42, c.record}, nullptr), 1);
        CGeoBox extent{};
        reader.GetExtent(&extent);
        const TestRecord& r = Records()[42 * kRecordsPerCell + c.record - 1];
        const CGeoBox expected = GeoOf(r.box);
        EXPECT_NEAR(extent.minX, expected.minX, 1e-12);
        EXPECT_NEAR(extent.maxY, expected.maxY, 1e-12);
        EXPECT_EQ(reader.State(), CFeatureReader::kStateDecoded);
        EXPECT_EQ(reader.FeatureId(), c.featureId);
        EXPECT_EQ(reader.ExternalId(), c.externalId);
        EXPECT_EQ(reader.PlainId(), c.plain);
        EXPECT_EQ(reader.TypeIndex(), static_cast<int32_t>(c.record + 100));
        GeoPoint centre{}, anchor{};
        ASSERT_EQ(reader.GetAnchorPoint(&centre, &anchor), 1);
        EXPECT_NEAR(centre.x, (expected.minX + expected.maxX) / 2, 1e-12);
        EXPECT_NEAR(reader.DistanceTo(centre), 0.0, 1e-9);
        EXPECT_STREQ(reader.GetName(), "n0.0");
    }
    // The same layer again: the decoder stays; a point record gives no line class or shield,
    // and is not decoded for them.
    const CRecordDecoder* decoder = reader.Decoder();
    ASSERT_EQ(reader.Seek(CFeaturePos{0, kPoints, 43, 1}, nullptr), 1);
    EXPECT_EQ(reader.Decoder(), decoder);
    PointKinds::parses = 0;
    EXPECT_EQ(reader.GetLineClass(), 4);
    EXPECT_EQ(reader.GetShieldType(), 5);
    EXPECT_EQ(PointKinds::parses, 0);
    GeoPoint* points = nullptr;
    uint16_t count = 0;
    EXPECT_EQ(reader.GetPoints(&points, &count), 0);
    EXPECT_EQ(reader.GetPointAtFraction(nullptr, 0.5, nullptr, -1, -1, nullptr, nullptr, 0), 0);

    // An absent cell: no extent, a centre of (0, 0), every query fails.
    ASSERT_EQ(reader.Seek(CFeaturePos{0, kPoints, 4000, 1}, nullptr), 1);
    CGeoBox none{};
    reader.GetExtent(&none);
    EXPECT_EQ(none.minX, 360.0);
    EXPECT_EQ(none.maxX, -360.0);
    EXPECT_EQ(reader.GetTypeByte(), 255);
    EXPECT_EQ(reader.GetRecordNumber(), -1);
    GeoPoint centre{1, 1};
    reader.GetCenter(&centre);
    EXPECT_EQ(centre.x, 0.0);
    EXPECT_EQ(centre.y, 0.0);
    EXPECT_EQ(reader.State(), CFeatureReader::kStatePositioned);
    CGeoBox layerBox{};
    reader.GetLayerBox(&layerBox);
    EXPECT_NEAR(layerBox.minX, kWest, 1e-6);

    // A line layer: the point decoder goes, lines give their points, class, shield and fraction.
    for (uint32_t record : {3u, 4u}) {
        ASSERT_EQ(reader.Seek(CFeaturePos{0, kLines, 17, record}, nullptr), 1);
        if (record == 3) {
            EXPECT_EQ(reader.Decoder(), nullptr);   // the point decoder went with its layer
        }
        EXPECT_EQ(reader.GetLineClass(), 4);
        EXPECT_EQ(reader.Decoder()->kind, 13);
        EXPECT_EQ(reader.GetShieldType(), record == 3 ? 7 : 5);
        const TestRecord& r = Records()[17 * kRecordsPerCell + record - 1];
        ASSERT_EQ(reader.GetPoints(&points, &count), 1);
        ASSERT_EQ(count, 2);
        EXPECT_NEAR(points[1].x, kWest + r.box[2] * kScale, 1e-12);
        delete[] points;
        GeoPoint half{}, start{}, end{};
        int16_t index = -1;
        ASSERT_EQ(reader.GetPointAtFraction(&half, 0.5, &index, -1, -1, &start, &end, 0), 1);
        EXPECT_NEAR(half.x, kWest + (r.box[0] + r.box[2]) / 2.0 * kScale, 1e-9);
        EXPECT_EQ(index, 0);
        EXPECT_NEAR(end.y, kSouth + r.box[3] * kScale, 1e-12);
        GeoPoint same{};
        ASSERT_EQ(FeatureGetPointAtFraction(CFeaturePos{0, kLines, 17, record}, &data_, &tables, &same, 0.5, &index), 1);
        EXPECT_EQ(same.x, half.x);
        EXPECT_STREQ(reader.GetName(), "n2.0");   // a line's name is at index 0
    }
    tables.withMap = false;
    {
        CFeatureReader mapless(&data_, &tables);
        ASSERT_EQ(mapless.Seek(CFeaturePos{0, kLines, 18, 3}, nullptr), 1);
        EXPECT_EQ(mapless.GetShieldType(), 6);   // no map record: no table, no fallback
    }
    EXPECT_EQ(FeatureGetPointAtFraction(CFeaturePos{0, kPoints, 17, 3}, &data_, &tables, &centre, 0.5, nullptr), 0);

    // Reading a cursor's records with the cursor's decoder.
    CLayerQuery cursor;
    ASSERT_EQ(cursor.Open(0, &data_), 1);
    ASSERT_EQ(cursor.FindInBox(CMapBox{0, 0, 999, 999}), 1);
    reader.AttachToLayer(cache_->Layer(0));
    ASSERT_EQ(reader.TakeCursorRecord(cursor), 1);
    EXPECT_EQ(reader.Decoder(), cursor.GetDecoder());
    EXPECT_EQ(reader.Position().recordIndex, cursor.GetPosition().recordIndex);
    EXPECT_EQ(reader.State(), CFeatureReader::kStateDecoded);
    reader.Reset();   // forgets the cursor's decoder
    EXPECT_EQ(reader.Decoder(), nullptr);
    EXPECT_NE(cursor.GetDecoder(), nullptr);
    cursor.Close();
}

TEST_F(LayerQueryTest, ASelectionReadsBoxesFirstPointsAndLayersFromTheMapData)
{
    constexpr uint16_t kPoints = 30, kLines = 32;
    // The line layer's visibility: level 1 from 5000 to 20000 in every detail row.
    CLayerScaleRanges ranges(3);
    ranges.enabled = 1;
    CScaleList* visibility = ranges.LayerList(2);
    ASSERT_EQ(visibility->CreateRows(4), 1);
    for (uint16_t row = 0; row < 4; ++row) {
        ASSERT_EQ(visibility->SetRow(row, ScaleRange{5000.0, 20000.0, 1}, 1), 1);
    }
    CSelectionFeatures features(&data_, &ranges);

    // A record's box in degrees; a point's point and a line's first point.
    for (uint16_t layer : {kPoints, kLines}) {
        for (uint32_t record : {1u, 7u}) {
            const CGeoBox expected = GeoOf(Records()[42 * kRecordsPerCell + record - 1].box);
            CGeoBox box{};
            ASSERT_TRUE(features.FeatureBox(CFeaturePos{0, layer, 42, record}, box));
            EXPECT_NEAR(box.minX, expected.minX, 1e-12);
            EXPECT_NEAR(box.maxX, expected.maxX, 1e-12);
            EXPECT_NEAR(box.minY, expected.minY, 1e-12);
            EXPECT_NEAR(box.maxY, expected.maxY, 1e-12);
            GeoPoint first{};
            ASSERT_TRUE(features.FirstPoint(CFeaturePos{0, layer, 42, record}, first));
            EXPECT_NEAR(first.x, expected.minX, 1e-12);
            EXPECT_NEAR(first.y, expected.minY, 1e-12);
        }
    }
    CGeoBox box{};
    GeoPoint first{};
    for (const CFeaturePos& absent : {CFeaturePos{0, 99, 42, 1}, CFeaturePos{0, kPoints, 42, kRecordsPerCell + 1}}) {
        EXPECT_FALSE(features.FeatureBox(absent, box));
        EXPECT_FALSE(features.FirstPoint(absent, first));
    }

    // The engine layer of a layer id, and its level-1 scales.
    ISelectionFeatures::LayerInfo info;
    ASSERT_TRUE(features.FindLayer(0, kLines, info));
    EXPECT_EQ(info.engineLayer, 2);
    EXPECT_EQ(info.recordKind, 13);
    EXPECT_TRUE(info.scaleControlled);
    ASSERT_TRUE(features.FindLayer(0, kPoints, info));
    EXPECT_EQ(info.engineLayer, 0);
    EXPECT_EQ(info.recordKind, 11);
    EXPECT_FALSE(info.scaleControlled);
    EXPECT_FALSE(features.FindLayer(0, 99, info));
    EXPECT_FALSE(features.FindLayer(1, kPoints, info));
    double found = 0.0;
    ASSERT_TRUE(features.FindScaleWithLevel(2, 1000.0, true, found));
    EXPECT_DOUBLE_EQ(found, 5000.0);
    ASSERT_TRUE(features.FindScaleWithLevel(2, 50000.0, false, found));
    EXPECT_DOUBLE_EQ(found, 0.9 * 20000.0 + 0.1 * 5000.0);

    // A selection over them: the union of the highlighted records' boxes; a record that is not
    // there adds nothing.
    CViewSelection selection(nullptr, &features);
    SelectionItem point;
    point.pos = CFeaturePos{0, kPoints, 42, 1};
    SelectionItem line;
    line.pos = CFeaturePos{0, kLines, 42, 7};
    SelectionItem missing;
    missing.pos = CFeaturePos{0, 99, 42, 1};
    for (const SelectionItem& item : {point, line, missing}) {
        selection.Add(item, nullptr, nullptr);
    }
    const CGeoBox a = GeoOf(Records()[42 * kRecordsPerCell].box);
    const CGeoBox b = GeoOf(Records()[42 * kRecordsPerCell + 6].box);
    EXPECT_NEAR(selection.Box().minX, std::min(a.minX, b.minX), 1e-12);
    EXPECT_NEAR(selection.Box().maxX, std::max(a.maxX, b.maxX), 1e-12);
    EXPECT_NEAR(selection.Box().minY, std::min(a.minY, b.minY), 1e-12);
    EXPECT_NEAR(selection.Box().maxY, std::max(a.maxY, b.maxY), 1e-12);
}

}  // namespace
