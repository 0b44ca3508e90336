// The map-item list with elevation data: which layer yields the elevation item under the
// layer state's switches, and the elevation query over loaded levels, also through its
// item handle.
#include "CItemQueryResult.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapItemList.h"
#include "CMapItemQueries.h"
#include "ElevationDataFixture.h"
#include "MapItemSessionDouble.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace cvnItemTesting;

constexpr IntRect kView{0, 0, 240, 320};
constexpr IntRect kNoFilterRect{0, 0, 0, 0};

class MapItemElevationTest : public cvnElevationTesting::ElevationDataTest {
protected:
    void SetUp() override
    {
        ElevationDataTest::SetUp();
        session_.layers = {PlainLayer(), PlainLayer()};
        session_.present = {true, true};
        list_ = CMapItemList::Create(&session_, table_, 2);
        ASSERT_NE(list_, nullptr);
        list_->CreateQueries(&context_);
    }
    void TearDown() override
    {
        CMapItemList::Delete(list_);
        ElevationDataTest::TearDown();
    }
    // The layer of the collected elevation item; -1 without one.
    int ElevationLayer()
    {
        EXPECT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 1);
        int layer = -1;
        for (uint32_t i = 0; i < list_->ItemCount(); ++i)
            if (list_->Items()[i].kind == CMapItemList::kElevation) {
                EXPECT_EQ(layer, -1) << "one elevation item a walk";
                layer = list_->Items()[i].value;
            }
        return layer;
    }

    CLayerTableEntry table_[2] = {{{0, 0}, 0, 0, 11}, {{0, 0}, 0, 0, 11}};
    CMapContext context_;
    ItemSession session_;
    CMapItemList* list_ = nullptr;
};

struct SwitchCase {
    MapItemElevationSwitches switches;
    uint8_t firstLayerType;
    int layer;
};

TEST_F(MapItemElevationTest, TheFirstLayerThatTheSwitchesAdmitYieldsTheElevation)
{
    EXPECT_EQ(ElevationLayer(), -1);   // no elevation data
    ASSERT_NE(LoadTwoLevels(), nullptr);
    list_->SetElevation(data_);
    const SwitchCase cases[] = {
        {{1, 0, 0}, 0, 0},   // always
        {{1, 0, 0}, MapItemLayer::kTypeNoElevation, 1},
        {{0, 1, 2}, 0, 0},   // state 2 admits the first layer only
        {{0, 1, 0}, 0, 1},
        {{0, 1, 1}, 0, 1},
        {{0, 1, 3}, 0, -1},
        {{0, 0, 2}, 0, -1},  // the layer state's flag off
    };
    for (const SwitchCase& c : cases) {
        session_.elevation = c.switches;
        session_.layers[0].layerType = c.firstLayerType;
        EXPECT_EQ(ElevationLayer(), c.layer)
            << c.switches.always << c.switches.flag << c.switches.state << " " << int{c.firstLayerType};
    }
    // A layer not present, or shown in no part, yields none.
    session_.elevation = {1, 0, 0};
    session_.layers[0].layerType = 0;
    session_.present = {false, true};
    EXPECT_EQ(ElevationLayer(), 1);
    session_.present = {false, false};
    EXPECT_EQ(ElevationLayer(), -1);
}

TEST_F(MapItemElevationTest, TheElevationQueryTracesTheCurrentLevelUnderTheSearchBox)
{
    CElevationQuery* query = list_->GetQueryFor({2, 0, 0})->AsElevation();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(list_->GetQueryFor({2, 0, 0})->AsAreaLayer(), nullptr);
    MapItemVisitor visitor{nullptr, [](void*, const ScreenPoint& a, const ScreenPoint&, int32_t arg) {
                               return a.x + arg;
                           }};
    EXPECT_FALSE(query->HasElevation());
    EXPECT_EQ(query->GetCurrentLevelKind(), 0);
    EXPECT_EQ(query->Visit(visitor), 0);

    ASSERT_NE(LoadTwoLevels(), nullptr);
    list_->SetElevation(data_);
    // Around (1.5, 45.5), north up: the session's plane has the latitude negated.
    session_.projection.SetupFromScale({120, 160}, {1.5, -45.5}, 1600.0, CProjection::kPixelsPerUnit);
    session_.scale = 1000.0;
    ASSERT_EQ(list_->Begin(kView, 0, 0, kNoFilterRect), 1);
    ASSERT_EQ(data_->SelectLevel(0), 1);
    EXPECT_TRUE(query->HasElevation());
    EXPECT_EQ(query->GetCurrentLevelKind(), data_->GetCurrentKind());
    ASSERT_EQ(query->Visit(visitor), 1);
    // Level 0 serves the scale: its contours are traced one pixel in from each side of the
    // search box, for the client's visitor.
    EXPECT_EQ(query->covered, 1);
    EXPECT_EQ(session_.traced.left, 1);
    EXPECT_EQ(session_.traced.bottom, 319);
    EXPECT_EQ(session_.visited, 8);

    // Suspended data covers nothing.
    data_->Levels()->state = 2;
    EXPECT_EQ(query->Visit(visitor), 0);
    EXPECT_EQ(query->covered, 0);
}

class PointVisitor final : public CItemVisitor {
public:
    int32_t Visit(const ScreenPoint& first, const ScreenPoint& second, int32_t argument) override
    {
        seen.push_back({first, second});
        return argument + 1;
    }
    std::vector<std::pair<ScreenPoint, ScreenPoint>> seen;
};

TEST_F(MapItemElevationTest, TheElevationHandleHandsTheContoursToTheClientsVisitor)
{
    CItemQueryResult result;
    ASSERT_NE(result.Bind(list_->GetQueryFor({2, 0, 0})), nullptr);
    CElevationItemHandle* handle = result.AsElevation();
    ASSERT_NE(handle, nullptr);
    PointVisitor visitor;
    EXPECT_EQ(handle->Visit(visitor), 0);   // no elevation data
    EXPECT_EQ(handle->GetCurrentLevelKind(), 0);

    ASSERT_NE(LoadTwoLevels(), nullptr);
    list_->SetElevation(data_);
    session_.projection.SetupFromScale({120, 160}, {1.5, -45.5}, 1600.0, CProjection::kPixelsPerUnit);
    session_.scale = 1000.0;
    ASSERT_EQ(list_->Begin(kView, 0, 0, kNoFilterRect), 1);
    ASSERT_EQ(data_->SelectLevel(0), 1);
    EXPECT_EQ(handle->GetCurrentLevelKind(), data_->GetCurrentKind());
    ASSERT_EQ(handle->Visit(visitor), 1);
    ASSERT_EQ(visitor.seen.size(), 1u);
    EXPECT_EQ(visitor.seen[0].first.x, 1);
    EXPECT_EQ(visitor.seen[0].second.y, 319);
    EXPECT_EQ(session_.visited, 8);
}

}  // namespace
