// The display map over a written place map: made once, dropped on a map reload and before a
// power-off, made again on the next request.
#include "CMapView.h"
#include "DisplayMapDriver.h"
#include "DisplayMapView.h"
#include "PlaceSessionFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DisplayMapTest : public cvnSessionTesting::LentPlaceMapTest {
protected:
    DisplayMapTest() : LentPlaceMapTest(20) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LentPlaceMapTest::SetUp());
        ns_PlaceSearch::SetDisplayMapViewMaker(
            [this](CMapHandle*, double width, double height, const char* name, int flags) -> CMapView* {
                ++made;
                lastName = name;
                lastWidth = width;
                lastHeight = height;
                lastFlags = flags;
                MapSessionViewParams params;
                params.displayFactorX = width;
                params.displayFactorY = height;
                return CMapView::Open(lent_->SessionSet(), params, name, false, {});
            });
        placesearchtest::InstallMapManager();
    }
    void TearDown() override
    {
        placesearchtest::DropDisplayView();
        ns_PlaceSearch::SetDisplayMapViewMaker({});
        placesearchtest::RemoveMapManager();
        LentPlaceMapTest::TearDown();
    }

    int made = 0;
    std::string lastName;
    double lastWidth = 0.0;
    double lastHeight = 0.0;
    int lastFlags = -1;
};

TEST_F(DisplayMapTest, MadeOnceAndAgainAfterReloadOrPowerOff)
{
    CMapView* first = placesearchtest::DisplayView();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(lastName, "MapPS");
    EXPECT_EQ(lastWidth, 63.0);
    EXPECT_EQ(lastHeight, 63.0);
    EXPECT_EQ(lastFlags, 0);
    EXPECT_EQ(placesearchtest::DisplayView(), first);
    EXPECT_EQ(made, 1);

    placesearchtest::EmitMapsReloading();
    CMapView* second = placesearchtest::DisplayView();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(made, 2);
    // The new view reads the map as the first did.
    EXPECT_GT(second->GetFeatureAccess().GetItemTypeCount(), 0);

    placesearchtest::EmitPrepareForPowerOff();
    EXPECT_NE(placesearchtest::DisplayView(), nullptr);
    EXPECT_EQ(made, 3);
}

TEST_F(DisplayMapTest, WithoutAMakerThereIsNoView)
{
    ns_PlaceSearch::SetDisplayMapViewMaker({});
    EXPECT_EQ(placesearchtest::DisplayView(), nullptr);
}

}  // namespace
