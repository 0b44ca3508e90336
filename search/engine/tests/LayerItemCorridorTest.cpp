// The along-route search over the map engine's own readers: the written place map opened by
// the engine, each layer item read through its reference's corridor query, against the places
// the fixture wrote.
#include "CLayerItemCorridorReader.h"
#include "CPlaceRouteSearch.h"

#include "PlaceSessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using cvnPlaceTesting::CPlaceMapWriter;
using cvnPlaceTesting::FixturePlace;
using cvnPlaceTesting::PlaceMap;

using cvnSessionTesting::At;

// Metres from a place to the east-west line at latitude y between x0 and x1.
double MetresFromLine(const FixturePlace& p, double x0, double x1, double y)
{
    const MapPoint at = At(p);
    const double x = std::clamp(at.x, x0, x1);
    const double c = std::cos(at.y * M_PI / 180.0);
    return std::hypot((at.x - x) * c, at.y - y) * 111120.0;
}

// The route ahead as a fixed polyline.
class FixedRoute final : public IRouteAheadSource {
public:
    bool RouteAheadPolyline(const RouteAheadQuery&, std::vector<MapPoint>& out) override
    {
        out = points;
        return !out.empty();
    }
    std::vector<MapPoint> points;
};

// The session's map, its layer items read through corridor readers.
class SessionRouteMap final : public cvnSessionTesting::SessionPlaceMap {
public:
    using SessionPlaceMap::SessionPlaceMap;
    IRouteAheadSource* RouteAhead() override { return &route; }

    FixedRoute route;

protected:
    std::unique_ptr<IPlaceCellReader> OpenReader(std::unique_ptr<CLayerItemRef> ref, CFeatureCursor& cursor,
                                                 PlaceCellGrid*, bool* hasGrid) override
    {
        *hasGrid = false;
        return std::make_unique<CLayerItemCorridorReader>(std::move(ref), cursor);
    }
};

class LayerItemCorridorTest : public cvnSessionTesting::PlaceSessionTest {
protected:
    // An east-west line through the place map: two edges.
    const double y_ = CPlaceMapWriter::kSouth + 0.3;
    const double x0_ = CPlaceMapWriter::kWest + 0.1;
    const double x1_ = CPlaceMapWriter::kWest + 0.5;
    const std::vector<MapPoint> line_ = {{x0_, y_}, {(x0_ + x1_) / 2, y_}, {x1_, y_}};
};

// The reader hands over its layer's places within the width of the polyline, each with its
// nearest edge, its foot on the line and its squared distance held at 65535.
TEST_F(LayerItemCorridorTest, TheReaderDeliversThePlacesAlongThePolyline)
{
    std::unique_ptr<CLayerItemRef> ref(session_->CreateLayerItemRef());
    ASSERT_EQ(ref->Select(0), 1);
    CLayerItemCorridorReader reader(std::move(ref), *readCursor_);
    PlaceCorridorQuery corridor;
    corridor.points = line_.data();
    corridor.pointCount = static_cast<uint16_t>(line_.size());
    corridor.width = 1000;
    ASSERT_TRUE(reader.StartCorridor(corridor));
    std::map<int32_t, int32_t> vertexOf;
    while (IPlaceNearFeature* f = reader.Next()) {
        ASSERT_TRUE(f->IsPlace());
        const int32_t i = IndexOf(f->Identifier());
        ASSERT_LT(size_t(i), map_.places.size());
        const FixturePlace& p = map_.places[size_t(i)];
        EXPECT_EQ(p.layer, 0);
        vertexOf[i] = reader.CorridorVertex();
        MapPoint foot{};
        ASSERT_TRUE(reader.CorridorNearestPoint(&foot));
        EXPECT_NEAR(foot.y, y_, 1e-6) << p.name;
        EXPECT_NEAR(foot.x, std::clamp(At(p).x, x0_, x1_), 1e-4) << p.name;
        const double m = MetresFromLine(p, x0_, x1_, y_);
        const uint16_t key = reader.CorridorDistance();
        if (m < 200.0) {
            EXPECT_NEAR(key, m * m, m * m * 0.02 + 50.0) << p.name;
        } else if (m > 260.0) {
            EXPECT_EQ(key, 0xFFFF) << p.name;
        }
    }
    reader.Close();
    size_t expected = 0;
    for (size_t i = 0; i < map_.places.size(); ++i) {
        const FixturePlace& p = map_.places[i];
        const double m = MetresFromLine(p, x0_, x1_, y_);
        if (p.layer != 0 || (m > 980.0 && m < 1020.0)) {
            continue;   // a few metres between the engine's measure and ours at the rim
        }
        if (m < 1000.0) {
            ++expected;
            ASSERT_EQ(vertexOf.count(int32_t(i)), 1u) << p.name << " at " << m << " m";
            EXPECT_EQ(vertexOf[int32_t(i)], At(p).x < (x0_ + x1_) / 2 ? 0 : 1) << p.name;
        } else {
            EXPECT_EQ(vertexOf.count(int32_t(i)), 0u) << p.name << " at " << m << " m";
        }
    }
    EXPECT_GT(expected, 10u);
}

// The engine over the session: every layer item of an any-category criterion, ranked by the
// reader's distance, and one category's item only.
TEST_F(LayerItemCorridorTest, TheEngineSearchesAlongTheWrittenPlaces)
{
    SessionRouteMap search(map_, *session_, *readCursor_, *outCursor_);
    search.route.points = line_;
    CPlaceSearchEngine engine(&search, &search);
    ASSERT_TRUE(engine.IsBound());
    for (int16_t category : {int16_t(-1), int16_t(2)}) {
        SCOPED_TRACE(category);
        PlaceRouteCriterion criterion;
        criterion.categoryIndex = category;
        CRouteSearchRequest request;
        request.criteria = &criterion;
        request.criterionCount = 1;
        request.x = x0_;
        request.y = y_;
        request.wanted = 500;
        request.lengthKm = 50.0f;
        request.widthKm = 0.8f;
        request.sortMode = kRouteSortByDistance;
        ASSERT_EQ(engine.SearchAlongRoute(request), kPlaceOk);
        const CPlaceResultList* list = engine.Results();
        ASSERT_NE(list, nullptr);
        size_t expected = 0;
        size_t rim = 0;
        for (const FixturePlace& p : map_.places) {
            const double m = MetresFromLine(p, x0_, x1_, y_);
            if ((category == -1 || p.category == category + 1) && m < 800.0) {
                ++(m > 780.0 ? rim : expected);
            }
        }
        EXPECT_GE(size_t(list->Count()), expected);
        EXPECT_LE(size_t(list->Count()), expected + rim);
        EXPECT_GT(expected, 10u);
        for (int i = 0; i < list->Count(); ++i) {
            const FixturePlace& p = map_.places[size_t(IndexOf(list->At(i).record.recordNumber | 0xF8000000))];
            if (category != -1) {
                EXPECT_EQ(p.category, category + 1);
            }
            if (i > 0) {
                EXPECT_LE(list->At(i - 1).key, list->At(i).key);
            }
        }
    }
}

}  // namespace
