// The zoom level a map view's features read their level entries for: the level of the view's
// current scale in the zoom table of the feature's own map, given to every cursor the view
// makes.
#include "CExtValueView.h"
#include "CFeatureCursor.h"
#include "CFeatureRecord.h"
#include "CLentMapSessionSet.h"
#include "CMapSession.h"
#include "CScaleTable.h"
#include "CTwoMapSetWriter.h"
#include "MapDbSetTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SessionZoomLevelsTest : public cvnMapTesting::MapDbSetTest {};

TEST_F(SessionZoomLevelsTest, AViewsCursorsReadTheLevelOfItsScaleInEachMapsOwnTable)
{
    cvnMapTesting::TwoMapSet set;
    set.base = {{"Lights", 11, {{0, {{100, 100}}}}}};
    set.addOn = {{"Extra", 11, {{0, {{200, 200}}}}}};
    // The base map's own zoom table: 0, 300, 600, 1000, 2000; the add-on has none and takes
    // the built-in one (0, 50, 100, 200, 500, 1000, ...).
    set.baseSections = {{"TRANSFORMCOORD", {{"ZOOM_TBL", "5 300 600 1000 2000"}}}};
    ASSERT_NO_FATAL_FAILURE(OpenWritten(cvnMapTesting::CTwoMapSetWriter::Build(set), 2));
    CScaleTable* table = CScaleTable::GetInstance();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetLastLevel(0), 5) << "the base map's own table is loaded";

    CLentMapSessionSet lent(handle_);
    ASSERT_TRUE(lent.IsReady());
    std::unique_ptr<CMapSession> view(CMapSession::Open(lent.SessionSet(), {}, "Zoom", false));
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->CurrentScale(), 0.0);
    view->ZoomByAtCentre(view->CurrentScale() / 1000.0);
    ASSERT_NEAR(view->CurrentScale(), 1000.0, 1.0);

    std::unique_ptr<CFeatureCursor> cursor(view->CreateFeatureCursor());
    ASSERT_NE(cursor, nullptr);
    const IExtValueZoom* zoom = cursor->Zoom();
    ASSERT_NE(zoom, nullptr) << "the view's cursors know its zoom level";
    EXPECT_EQ(zoom->CurrentZoomLevel(0), 3) << "the base map's own table";
    EXPECT_EQ(zoom->CurrentZoomLevel(1), 5) << "the built-in table";

    // The level follows the view's changes of scale.
    view->ZoomByAtCentre(1000.0 / 600.0);
    ASSERT_NEAR(view->CurrentScale(), 600.0, 1.0);
    EXPECT_EQ(zoom->CurrentZoomLevel(0), 2);

    // An owning record's own cursor reads for the same view.
    CFeatureRecord owning(1);
    cursor->MoveTo(CFeaturePos{0, 1, cvnMapTesting::CTwoMapSetWriter::kCell, 1});
    ASSERT_EQ(owning.Bind(cursor.get()), 1);
    ASSERT_NE(owning.Cursor(), cursor.get());
    EXPECT_EQ(owning.Cursor()->Zoom(), zoom);
}

}  // namespace
