// A real session's map-item list over layer files written by the fixture writers: the items
// of a view, the features each item type walks compared with a plain scan of the layers'
// records, their shapes on screen, feature items made for an identifier, and the walk going
// with the context.
#include "CBlockArena.h"
#include "CFeatureAccess.h"
#include "CFeatureCursor.h"
#include "CFeatureHandle.h"
#include "CFeatureReader.h"
#include "CFeatureRecord.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapItemList.h"
#include "CMapItemQueries.h"
#include "CMapSession.h"
#include "ElevationDataFixture.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"
#include "MapItemSessionDouble.h"
#include "PointLineLayers.h"
#include "SessionSetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace cvnLayerQueryTesting;

using Key = std::pair<uint32_t, uint32_t>;   // cell, record

constexpr uint16_t kPointLayer = 0;
constexpr uint16_t kLineLayer = 1;
constexpr IntRect kView{0, 0, 200, 200};
constexpr IntRect kNoFilter{0, 0, 0, 0};

// A point layer and a line layer over the records' grid (8..9 E, 45..46 N); item type 0 lists
// the points, item type 1 the lines, each in phase 1 of its layer. One session shows the square
// on a 200 x 200 pixel view.
class MapSessionItemsTest : public cvnSessionTesting::PointLineLayersTest<PointKinds> {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        // The clipper's shared work areas come from the engine's arena.
        CBlockArena::SetupEngineArea();
        ASSERT_NO_FATAL_FAILURE(WriteLayers());

        cvnItemTesting::ListPointsAndLines(items_, kPointLayer, kLineLayer);

        cvnSessionTesting::PointAtTables(mapData_, slots_, types_, maps_, itemTypes_, defaults_);
        engineState_ = cvnSessionTesting::ReadyLayerState(mapData_, engineView_);
        ASSERT_NE(engineState_, nullptr);
        MapSessionSet set = cvnSessionTesting::SessionSetOn(node_, *engineState_, mapData_, &data_);
        set.layers = layerTable_;
        set.layerCount = 2;
        set.itemData = &items_;
        session_ = CMapSession::Open(set, {}, "Map", false);
        ASSERT_NE(session_, nullptr);
        ShowSquare();
    }
    void TearDown() override
    {
        if (node_->Context() != nullptr)
            node_->Context()->layerData = nullptr;   // the fixture's
        delete node_;
        engineState_.reset();
        CLineClipper::FreeSharedWorkAreas();
        ReleaseLayers();
        LayerTest::TearDown();
    }
    void ShowSquare() { ASSERT_TRUE(cvnSessionTesting::ShowSquare(*session_, kView)); }
    // The session's plane box as the layers' records keep it: the latitudes back.
    static MapBox LayerBoxOf(const MapBox& plane) { return {plane.minX, plane.maxX, -plane.maxY, -plane.minY}; }
    // The records whose boxes meet the plane box, as the walk is asked for it (micro-degrees).
    static std::set<Key> InBox(const MapBox& plane)
    {
        auto micro = [](double v) { return std::round(v * 1e6) * 1e-6; };
        const MapBox geo = LayerBoxOf(plane);
        const CGeoBox box{micro(geo.minX), micro(geo.maxX), micro(geo.minY), micro(geo.maxY)};
        std::set<Key> out;
        for (const TestRecord& r : Records()) {
            const CGeoBox g = GeoOf(r.box);
            if (!(g.maxX < box.minX || g.minX > box.maxX || g.maxY < box.minY || g.minY > box.maxY))
                out.insert({r.cell, r.index});
        }
        return out;
    }
    static const TestRecord* RecordOf(const CFeatureId& id)
    {
        for (const TestRecord& r : Records())
            if (r.cell == id.recordNumber && r.index == id.elementIndex)
                return &r;
        return nullptr;
    }
    // Where a record's point lies on screen; the plane's y is minus the latitude.
    ScreenPoint OnScreen(int32_t x, int32_t y)
    {
        return session_->Projection().ApplyAffine({kWest + x * kScale, -(kSouth + y * kScale)});
    }
    // The features the kind-4 query of the item type walks in the list's boxes.
    std::vector<MapItemFeature> Walk(CMapItemList& list, uint16_t itemType)
    {
        std::vector<MapItemFeature> out;
        const CMapItemRef ref{CMapItemList::kItemType, itemType, 0};
        CMapItemQuery* query = list.GetQueryFor(ref);
        CLayerFeatureQuery* features = query != nullptr ? query->AsLayerFeatures() : nullptr;
        if (features == nullptr || features->BeginQuery(nullptr, nullptr) == 0)
            return out;
        while (CFeatureItem* item = features->NextFeature())
            out.push_back(*item->Feature());
        return out;
    }

    cvnItemTesting::ItemSession items_;   // as the map data's item records
    LayerSlotRecord slots_[2] = {{"points", 1, 11, 0, 0, 0, 0}, {"lines", 1, 13, 0, 0, 1, 0}};
    const uint16_t typeSlots_[2] = {0, 1};
    LayerTypeRecord types_[1] = {{"all", 1, 0, 0, typeSlots_, 2}};
    LayerMapRecord maps_[1] = {{1, 0, 2, 0, {}}};
    LayerItemTypeTable itemTypes_{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults_[2] = {1, 1};
    CLayerTableEntry layerTable_[2] = {{{0, 0}, 0, 0, 11}, {{0, 0}, 0, 0, 13}};
    LayerStateMapData mapData_{};
    cvnSessionTesting::SquareStateView engineView_;
    std::unique_ptr<CLayerState> engineState_;
    CMapListNode* node_ = new CMapListNode;
    CMapSession* session_ = nullptr;
};

TEST_F(MapSessionItemsTest, EachItemTypeWalksTheFeaturesOfItsLayerInTheSearchBox)
{
    CMapItemList* list = session_->GetItemList();
    ASSERT_EQ(list->CollectInBox({40, 60, 130, 150}, 0, 0, kNoFilter), 1);
    std::vector<std::pair<int32_t, uint16_t>> kinds;
    for (uint32_t i = 0; i < list->ItemCount(); ++i)
        kinds.push_back({list->Items()[i].kind, list->Items()[i].value});
    const std::vector<std::pair<int32_t, uint16_t>> expected = {
        {1, 0xFFFF}, {4, 0}, {4, 1}, {7, 0}, {7, 1}, {8, 0xFFFF}, {9, 0xFFFF}, {10, 0xFFFF}};
    EXPECT_EQ(kinds, expected);

    const std::set<Key> inBox = InBox(list->geoSearchBox);
    ASSERT_GT(inBox.size(), 5u);
    for (uint16_t itemType : {uint16_t{0}, uint16_t{1}}) {
        SCOPED_TRACE(itemType);
        std::set<Key> walked;
        for (const MapItemFeature& f : Walk(*list, itemType)) {
            EXPECT_TRUE(walked.insert({f.id.recordNumber, f.id.elementIndex}).second) << "each feature once";
            EXPECT_EQ(f.id.layerWord, itemType == 0 ? kPointLayer : kLineLayer);
            EXPECT_EQ(f.recordKind, itemType == 0 ? 11 : 13);
            EXPECT_EQ(f.itemType, itemType);
            ASSERT_NE(f.cell, nullptr);
            EXPECT_EQ(f.cell->layer, f.id.layerWord);
            // Without type tables a feature's type code is its type byte, here its record index.
            EXPECT_EQ(f.classWord, f.id.elementIndex);
        }
        EXPECT_EQ(walked, inBox);
    }

    // A filter box inside the search box: what lies wholly within it is left out.
    ASSERT_EQ(list->CollectInBox({40, 60, 130, 150}, 0, 0, {70, 90, 100, 120}), 1);
    const MapBox f = LayerBoxOf(list->geoFilterBox);
    ASSERT_LT(f.minX, f.maxX);
    std::set<Key> outside = InBox(list->geoSearchBox);
    for (const Key& k : InBox(list->geoFilterBox)) {
        const TestRecord* r = RecordOf(CFeatureId{k.first, static_cast<uint16_t>(k.second), 0});
        const CGeoBox g = GeoOf(r->box);
        if (g.minX >= f.minX && g.maxX <= f.maxX && g.minY >= f.minY && g.maxY <= f.maxY)
            outside.erase(k);
    }
    ASSERT_LT(outside.size(), InBox(list->geoSearchBox).size());
    std::set<Key> walked;
    for (const MapItemFeature& feature : Walk(*list, 0))
        walked.insert({feature.id.recordNumber, feature.id.elementIndex});
    EXPECT_EQ(walked, outside);

    // A filter box over the whole search box leaves nothing to walk.
    ASSERT_EQ(list->CollectInBox({40, 60, 130, 150}, 0, 0, {40, 60, 130, 150}), 1);
    EXPECT_TRUE(Walk(*list, 0).empty());
}

TEST_F(MapSessionItemsTest, WalkedFeaturesAreShapedWhereTheirRecordsLieOnScreen)
{
    CMapItemList* list = session_->GetItemList();
    ASSERT_EQ(list->CollectInBox(kView, 0, 0, kNoFilter), 1);
    int points = 0;
    int lines = 0;
    for (uint16_t itemType : {uint16_t{0}, uint16_t{1}}) {
        CLayerFeatureQuery* query = list->GetQueryFor({CMapItemList::kItemType, itemType, 0})->AsLayerFeatures();
        ASSERT_NE(query, nullptr);
        ASSERT_EQ(query->BeginQuery(nullptr, nullptr), 1);
        while (CFeatureItem* item = query->NextFeature()) {
            const TestRecord* record = RecordOf(item->Feature()->id);
            ASSERT_NE(record, nullptr);
            const ScreenPoint corner = OnScreen(record->box[0], record->box[1]);
            CShape* shape = item->BuildShape(1, true);
            ASSERT_NE(shape, nullptr);
            if (itemType == 0) {
                const CPointShape* point = CShapeRef(shape).GetPoints();
                ASSERT_NE(point, nullptr);
                EXPECT_NEAR(point->point.x, corner.x, 1);
                EXPECT_NEAR(point->point.y, corner.y, 1);
                ++points;
                continue;
            }
            // A line from the box's south-west corner to its north-east one, inside the view.
            const CLineShape* line = CShapeRef(shape).GetLines();
            ASSERT_NE(line, nullptr);
            ASSERT_GE(line->points.size(), 2u);
            const ScreenPoint far = OnScreen(record->box[2], record->box[3]);
            EXPECT_NEAR(line->points.front().x, corner.x, 1);
            EXPECT_NEAR(line->points.front().y, corner.y, 1);
            EXPECT_NEAR(line->points.back().x, far.x, 1);
            EXPECT_NEAR(line->points.back().y, far.y, 1);
            ++lines;
        }
    }
    EXPECT_EQ(points, static_cast<int>(Records().size()));
    EXPECT_EQ(lines, static_cast<int>(Records().size()));
}

TEST_F(MapSessionItemsTest, AFeatureItemIsMadeForAWalkedIdentifierOnly)
{
    CMapItemList* list = session_->GetItemList();
    ASSERT_EQ(list->CollectInBox(kView, 0, 0, kNoFilter), 1);
    const std::vector<MapItemFeature> walked = Walk(*list, 1);
    ASSERT_FALSE(walked.empty());
    const MapItemFeature& seen = walked[walked.size() / 2];

    std::unique_ptr<CFeatureItem> item(list->CreateFeatureItem(seen.id));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Feature()->id, seen.id);
    EXPECT_EQ(item->Feature()->itemType, 1);
    EXPECT_EQ(item->Feature()->recordKind, 13);
    EXPECT_EQ(item->typeCode, seen.classWord);
    EXPECT_EQ(item->Feature()->cell, seen.cell);
    ASSERT_NE(item->BuildShape(1, true), nullptr);
    EXPECT_NE(CShapeRef(item->BuildShape(1, true)).GetLines(), nullptr);

    // A record past the cell's, a layer no item type lists, a layer the map has not.
    CFeatureId missing = seen.id;
    missing.elementIndex = static_cast<uint16_t>(g_recordsPerCell + 1);
    EXPECT_EQ(list->CreateFeatureItem(missing), nullptr);
    CFeatureId unlisted = seen.id;
    unlisted.layerWord = 7;
    EXPECT_EQ(list->CreateFeatureItem(unlisted), nullptr);
    items_.types[1].layer = 7;   // listed now, but no such layer
    EXPECT_EQ(list->CreateFeatureItem(unlisted), nullptr);
}

// A feature handle reads its feature's records through its item's cursor, and a handle bound
// to another item reads that one's, never the cursor of an item it has let go.
TEST_F(MapSessionItemsTest, AFeatureHandlesRecordStandsOnItsItemsFeature)
{
    CMapItemList* list = session_->GetItemList();
    ASSERT_EQ(list->CollectInBox(kView, 0, 0, kNoFilter), 1);
    const std::vector<MapItemFeature> lines = Walk(*list, 1);
    const std::vector<MapItemFeature> points = Walk(*list, 0);
    ASSERT_FALSE(lines.empty());
    ASSERT_FALSE(points.empty());

    CFeatureAccess access(list, nullptr);
    std::unique_ptr<CFeatureHandle> handle(access.CreateFeatureHandle(lines.front().id));
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle->Item(), nullptr);
    CFeatureRecord* record = handle->GetRecord();
    ASSERT_NE(record->Cursor(), nullptr);
    EXPECT_EQ(record->Cursor(), handle->Item()->Cursor());
    EXPECT_EQ(record->GetGeometryKind(), 13);
    const CFeatureReader* reader = record->GetGeometryReader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Position().cellNumber, lines.front().id.recordNumber);
    EXPECT_EQ(reader->Position().recordIndex, lines.front().id.elementIndex);
    // The session's cursors decode no class words: no class, no symbol, the kind's type code.
    EXPECT_EQ(handle->GetClass(), CFeatureHandle::kNoClass);
    EXPECT_EQ(handle->GetSymbolRef(), -1);
    EXPECT_EQ(handle->GetTypeCode(), FeatureTypeCode(13, 0xFFFF));

    // Bound to the point's item (the line's deleted with it), the record follows.
    CFeatureItem* point = list->CreateFeatureItem(points.front().id);
    ASSERT_NE(point, nullptr);
    handle->Bind(point, true);
    record = handle->GetRecord();
    EXPECT_EQ(record->Cursor(), point->Cursor());
    EXPECT_EQ(record->GetGeometryKind(), 11);
    ASSERT_NE(record->GetGeometryReader(), nullptr);
    EXPECT_EQ(record->GetGeometryReader()->Position().cellNumber, points.front().id.recordNumber);

    // On nothing: an unbound record and the neutral answers.
    handle->Bind(nullptr, false);
    EXPECT_EQ(handle->GetRecord()->Cursor(), nullptr);
    EXPECT_EQ(handle->GetTypeCode(), CFeatureRecord::kNoTypeCode);
    EXPECT_EQ(handle->GetClass(), CFeatureHandle::kNoClass);
    EXPECT_EQ(handle->GetSymbolRef(), -1);
}

TEST_F(MapSessionItemsTest, TheWalkGoesWithTheContextAndComesBackWithTheNext)
{
    EXPECT_NE(session_->FeatureWalk(), nullptr);
    node_->Context()->layerData = nullptr;   // the fixture's, not the context's to free
    node_->ReleaseContext();
    EXPECT_EQ(session_->FeatureWalk(), nullptr);
    EXPECT_EQ(session_->CreateShapeSource(), nullptr);
    MapItemFeature feature{};
    EXPECT_EQ(session_->DescribeFeature(CFeatureId{}, &feature), 0);

    auto* context = new CMapContext;
    context->session = 1;
    context->layerData = &data_;
    ASSERT_EQ(session_->Rebind(context), 1);
    ShowSquare();
    CMapItemList* list = session_->GetItemList();
    ASSERT_EQ(list->CollectInBox(kView, 0, 0, kNoFilter), 1);
    EXPECT_EQ(Walk(*list, 0).size(), Records().size());
}

// ---- Contours ----

// A session on a map without layer data, its elevation the fixture's two levels; the view
// shows 200 x 100 pixels about (1.6 E, 45.5 N) at 1,600 pixels a degree, on level 0, whose
// heights rise 10 m a column eastwards: 86 m to 114 m, the 100 m contour about the middle.
// North is up: the session's plane has the latitude negated.
class MapSessionContoursTest : public cvnElevationTesting::ElevationDataTest {
protected:
    void SetUp() override
    {
        ElevationDataTest::SetUp();
        cvnSessionTesting::PointAtTables(mapData_, slots_, types_, maps_, itemTypes_, defaults_);
        engineState_ = cvnSessionTesting::ReadyLayerState(mapData_, engineView_);
        ASSERT_NE(engineState_, nullptr);
        MapSessionSet set = cvnSessionTesting::SessionSetOn(node_, *engineState_, mapData_);
        session_ = CMapSession::Open(set, {}, "Map", false);
        ASSERT_NE(session_, nullptr);
        session_->Projection().SetupFromScale({100, 50}, {1.6, -45.5}, 1600.0, CProjection::kPixelsPerUnit);
        session_->ApplyViewRect(kBox);
        session_->Refresh(0);
    }
    void TearDown() override
    {
        delete node_;
        engineState_.reset();
        ElevationDataTest::TearDown();
    }
    struct Segment {
        ScreenPoint a;
        ScreenPoint b;
        int32_t contour;
    };
    std::vector<Segment> Trace(const IntRect& rect)
    {
        std::vector<Segment> out;
        const MapItemVisitor visitor{&out, [](void* user, const ScreenPoint& a, const ScreenPoint& b, int32_t c) {
                                         static_cast<std::vector<Segment>*>(user)->push_back({a, b, c});
                                         return 1;
                                     }};
        session_->TraceContours(rect, visitor);
        return out;
    }

    static constexpr IntRect kBox{0, 0, 200, 100};
    LayerSlotRecord slots_[1] = {{"area", 1, 12, 0, 0, 0xFFFF, 0}};
    const uint16_t typeSlots_[1] = {0};
    LayerTypeRecord types_[1] = {{"all", 1, 0, 0, typeSlots_, 1}};
    LayerMapRecord maps_[1] = {{1, 0, 1, 0, {}}};
    LayerItemTypeTable itemTypes_{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults_[1] = {1};
    LayerStateMapData mapData_{};
    cvnSessionTesting::SquareStateView engineView_;
    std::unique_ptr<CLayerState> engineState_;
    CMapListNode* node_ = new CMapListNode;
    CMapSession* session_ = nullptr;
};

TEST_F(MapSessionContoursTest, TheCurrentLevelsContoursAreTracedOverTheRectangleForTheVisitor)
{
    EXPECT_TRUE(Trace(kBox).empty());   // no elevation yet
    ASSERT_NE(LoadTwoLevels(), nullptr);
    ASSERT_EQ(session_->AttachElevation(data_), data_);
    data_->SetProjection(&session_->Projection());
    ASSERT_EQ(data_->PrepareForView(kBox, 1000.0, false), 0);

    const IntRect inner{1, 1, 199, 99};
    const std::vector<Segment> all = Trace(inner);
    ASSERT_FALSE(all.empty());
    // The mesh's quads (every 10 pixels) that meet the rectangle are sliced whole.
    constexpr int32_t kMesh = 10;
    std::set<int32_t> contours;
    for (const Segment& s : all) {
        for (const ScreenPoint& p : {s.a, s.b}) {
            EXPECT_GE(p.x, inner.left - kMesh);
            EXPECT_LE(p.x, inner.right + kMesh);
            EXPECT_GE(p.y, inner.top - kMesh);
            EXPECT_LE(p.y, inner.bottom + kMesh);
        }
        contours.insert(s.contour);
    }
    EXPECT_EQ(contours.size(), 1u) << "one contour crosses the view";
    // The western strip lies below it: nothing to trace there.
    EXPECT_TRUE(Trace({1, 1, 30, 99}).empty());

    // Suspended data traces nothing.
    data_->Levels()->state = 2;
    EXPECT_TRUE(Trace(inner).empty());
}

}  // namespace
