// The near search over the map engine's own readers: the written place map opened by the
// engine, each layer item read through its layer item reference's near and box queries and the
// session's feature cursor, against the places the fixture wrote.
#include "CLayerItemCellReader.h"

#include "PlaceSessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using cvnPlaceTesting::CPlaceMapWriter;
using cvnPlaceTesting::FixturePlace;
using cvnPlaceTesting::PlaceMap;

using cvnSessionTesting::At;

uint32_t Metres(const MapPoint& centre, const FixturePlace& p)
{
    const MapPoint at = At(p);
    return static_cast<uint32_t>(PlaceDistanceKm(MapPoint{centre.x, -centre.y}, MapPoint{at.x, -at.y}) * 1000.0f);
}

// The session's map, its layer items read through the engine's references.
class SessionSearchMap final : public cvnSessionTesting::SessionPlaceMap {
public:
    using SessionPlaceMap::SessionPlaceMap;

protected:
    std::unique_ptr<IPlaceCellReader> OpenReader(std::unique_ptr<CLayerItemRef> ref, CFeatureCursor& cursor,
                                                 PlaceCellGrid* grid, bool* hasGrid) override
    {
        auto reader = std::make_unique<CLayerItemCellReader>(std::move(ref), cursor);
        *hasGrid = reader->Grid(grid);
        return reader;
    }
};

class NearSearchMapTest : public cvnSessionTesting::PlaceSessionTest {};

// A layer item's near query hands over every place of its layer within the radius (one ring
// up to it; whole cells, so farther places of a cell come too), each with its grid point and
// codes; its box query the places in the box.
TEST_F(NearSearchMapTest, TheItemReaderDeliversItsLayersPlaces)
{
    std::unique_ptr<CLayerItemRef> ref(session_->CreateLayerItemRef());
    ASSERT_EQ(ref->Select(0), 1);
    CLayerItemCellReader reader(std::move(ref), *readCursor_);
    PlaceCellGrid grid;
    ASSERT_TRUE(reader.Grid(&grid));
    EXPECT_DOUBLE_EQ(grid.xStep, CPlaceMapWriter::kDegreesPerUnit);
    EXPECT_NEAR(grid.xOrigin, CPlaceMapWriter::kWest, 1e-9);
    EXPECT_NEAR(grid.yOrigin, CPlaceMapWriter::kSouth, 1e-9);

    const MapPoint centre{CPlaceMapWriter::kWest + 0.3, CPlaceMapWriter::kSouth + 0.3};
    ASSERT_TRUE(reader.StartNear(centre, 10000, 2000));
    std::set<int32_t> seen;
    while (IPlaceNearFeature* f = reader.Next()) {
        ASSERT_TRUE(f->IsPlace());
        EXPECT_EQ(f->RecordKind(), kPlaceKindPlaceRecord);
        const int32_t i = IndexOf(f->Identifier());
        ASSERT_LT(size_t(i), map_.places.size());
        const FixturePlace& p = map_.places[size_t(i)];
        EXPECT_EQ(f->Category(), p.category);
        EXPECT_EQ(f->Subcategory(), p.subcategory);
        EXPECT_EQ(f->Group(), int16_t(p.group));
        EXPECT_STREQ(f->Name(), p.name.c_str());
        int32_t q[2] = {};
        ASSERT_TRUE(f->GridPoint(q));
        EXPECT_EQ(q[0], p.point.x);
        EXPECT_EQ(q[1], p.point.y);
        seen.insert(i);
    }
    EXPECT_FALSE(reader.HasMoreRings());
    EXPECT_EQ(reader.ReachedMetres(), 10000u);
    size_t expected = 0;
    for (size_t i = 0; i < map_.places.size(); ++i) {
        const FixturePlace& p = map_.places[i];
        const uint32_t m = Metres(centre, p);
        // A few metres of difference between the engine's distance and ours at the rim.
        if (p.layer != 0 || (m > 9950 && m < 10050)) {
            continue;
        }
        if (m <= 10000) {
            EXPECT_EQ(seen.count(int32_t(i)), 1u) << p.name << " at " << m << " m";
            ++expected;
        }
    }
    EXPECT_GT(expected, 20u);
    reader.Close();

    const double r = 0.05;
    ASSERT_TRUE(reader.StartBox(centre.x - r, centre.x + r, centre.y - r, centre.y + r));
    std::set<int32_t> boxed;
    while (IPlaceNearFeature* f = reader.Next()) {
        boxed.insert(IndexOf(f->Identifier()));
    }
    std::set<int32_t> inBox;
    for (size_t i = 0; i < map_.places.size(); ++i) {
        const MapPoint at = At(map_.places[i]);
        if (map_.places[i].layer == 0 && std::fabs(at.x - centre.x) <= r && std::fabs(at.y - centre.y) <= r)
            inBox.insert(int32_t(i));
    }
    EXPECT_FALSE(inBox.empty());
    EXPECT_EQ(boxed, inBox);
}

// The engine over the session: the nearest places by key, as over the in-memory fixture.
TEST_F(NearSearchMapTest, TheEngineRanksTheWrittenPlaces)
{
    SessionSearchMap search(map_, *session_, *readCursor_, *outCursor_);
    CPlaceSearchEngine engine(&search, &search);
    ASSERT_TRUE(engine.IsBound());
    const MapPoint centre{CPlaceMapWriter::kWest + 0.2, CPlaceMapWriter::kSouth + 0.4};
    CCallbackNearSearchNotifyer goOn([](int, double, void*) { return true; }, nullptr);
    for (int16_t category : {int16_t(-1), int16_t(2)}) {
        SCOPED_TRACE(category);
        ASSERT_EQ(engine.SearchNear(centre, category, -1, -1, 40, 15.0, 0, nullptr, &goOn, nullptr, 0, 5.0f), kPlaceOk);
        CPlaceSearchFrame frame;
        frame.SetCentre(centre, 15.0);
        const PlaceCellGrid grid{CPlaceMapWriter::kDegreesPerUnit, CPlaceMapWriter::kDegreesPerUnit,
                                 CPlaceMapWriter::kWest, CPlaceMapWriter::kSouth + 2.0 * frame.Centre().y};
        ASSERT_TRUE(frame.SetCellFrame(&grid));
        std::vector<std::pair<uint32_t, int32_t>> expected;
        for (size_t i = 0; i < map_.places.size(); ++i) {
            const FixturePlace& p = map_.places[i];
            // Place records are keyed by their grid point wherever their cell lies.
            if (category == -1 || p.category == category + 1) {
                const int32_t q[2] = {p.point.x, p.point.y};
                expected.push_back({frame.GridKey(q), int32_t(i)});
            }
        }
        std::sort(expected.begin(), expected.end());
        const CPlaceResultList* list = engine.Results();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Count(), 40);
        ASSERT_GT(expected.size(), 40u);
        for (int i = 0; i + 1 < list->Count(); ++i) {
            EXPECT_EQ(list->At(i).key, expected[size_t(i)].first) << i;
        }
        // Stepping loads each hit into the output place through the session's cursor.
        COutputPlace* out = nullptr;
        ASSERT_EQ(engine.Step(kPlaceStepFirst, &out), kPlaceOk);
        ASSERT_NE(out, nullptr);
        EXPECT_NEAR(out->GetDistance(&centre, -1, nullptr),
                    PlaceDistanceKm(MapPoint{centre.x, -centre.y},
                                    MapPoint{At(map_.places[size_t(expected[0].second)]).x,
                                             -At(map_.places[size_t(expected[0].second)]).y}),
                    0.01f);
    }
}

}  // namespace
