// Feature handles made by a view's feature access over the item list's session double: the
// handle owns the feature's item and builds its screen shape into its shape set.
#include "CFeatureAccess.h"
#include "CFeatureHandle.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapItemList.h"
#include "EnginePoolTest.h"
#include "MapItemSessionDouble.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace cvnItemTesting;

class FeatureHandleTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        session_.layers = {PlainLayer()};
        session_.present = {true};
        session_.types = {Type(11, 0)};
        session_.shown = {true};
        // A point at the view's centre in a cell of micro-degree map units on layer 4.
        cell_.box = {9.0, 11.0, 49.0, 51.0};
        cell_.mapUnits = {1e-6, 1e-6, 0.0, 0.0};
        cell_.layer = 4;
        session_.withShapes = true;
        session_.shapeRecords = {
            {1, ShapeFeatureRecord{11, true, kShapeGeometryPoint, &point_, 1, nullptr, nullptr}}};
        MapItemFeature known = Feature(1);
        known.cell = &cell_;
        session_.described = {known};
        list_ = CMapItemList::Create(&session_, table_, 1);
        ASSERT_NE(list_, nullptr);
        list_->CreateQueries(&context_);
    }
    void TearDown() override
    {
        CMapItemList::Delete(list_);
        EnginePoolTest::TearDown();
    }

    const ScreenPoint point_{10000000, 50000000};
    CCellFrame cell_;
    CLayerTableEntry table_[1] = {{{0, 0}, 0, 0, 11}};
    CMapContext context_;
    ItemSession session_;
    CMapItemList* list_ = nullptr;
};

TEST_F(FeatureHandleTest, AHandleOwnsItsItemAndBuildsItsShape)
{
    CFeatureAccess access(list_, nullptr);
    CFeatureId id;
    id.recordNumber = 1;
    std::unique_ptr<CFeatureHandle> handle(access.CreateFeatureHandle(id));
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle->Item(), nullptr);
    EXPECT_TRUE(handle->OwnsItem());
    const CShapeSet* shapes = handle->GetShapeSet(0, true);
    ASSERT_NE(shapes, nullptr);
    ASSERT_NE(shapes->GetPointRef(), nullptr);
    const CPointShape* point = shapes->GetPointRef()->GetPoints();
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->point.x, 120, 1);
    EXPECT_NEAR(point->point.y, 160, 1);
    EXPECT_EQ(shapes->GetLineRef(), nullptr);
    handle.reset();   // the pool sees the item go with it

    // No such feature: a handle on nothing, its shape set empty and its answers the neutral ones.
    id.recordNumber = 9;
    std::unique_ptr<CFeatureHandle> none(access.CreateFeatureHandle(id));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Item(), nullptr);
    ASSERT_NE(none->GetShapeSet(0, true), nullptr);
    EXPECT_EQ(none->GetShapeSet(0, true)->Source(), nullptr);
    EXPECT_EQ(none->GetLabelKind(), 5);
}

}  // namespace
