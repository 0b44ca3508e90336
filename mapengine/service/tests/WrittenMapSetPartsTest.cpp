// The map service's parts of a map set over a map it opened from written files: what the real
// factory makes reads the map's own layers.
#include "CMapListNode.h"
#include "CMapSessions.h"
#include "CMapSetPartsFactory.h"
#include "CTwoMapSetWriter.h"
#include "MapDbSetTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using cvnMapTesting::CTwoMapSetWriter;

class WrittenMapSetPartsTest : public cvnMapTesting::MapDbSetTest {
protected:
    CMapSet* DefaultMapSet()
    {
        CDefaultSession* session = CMapSetSessions::GetDefaultSession(reinterpret_cast<CMapListNode*>(handle_));
        return session != nullptr ? &session->MapSet() : nullptr;
    }
};

// A tile loader finds the records whose boxes hold the point asked for, wherever in the box it
// lies, not only the records that end there; a point outside every box loads nothing.
TEST_F(WrittenMapSetPartsTest, ATileLoaderLoadsTheRecordsWhoseBoxesHoldThePoint)
{
    constexpr uint32_t kTileLayer = 0;
    cvnMapTesting::TwoMapSet set;
    // One point record over a box, one a point of its own; the add-on map is empty.
    set.base = {{"Tiles", 11, {{0, {{100, 200}, {400, 500}}}, {0, {{700, 700}}}}}};
    set.addOn = {{"Extra", 11, {}}};
    ASSERT_NO_FATAL_FAILURE(OpenWritten(CTwoMapSetWriter::Build(set), 2));
    CMapSet* mapSet = DefaultMapSet();
    ASSERT_NE(mapSet, nullptr);
    auto* part = dynamic_cast<CTileLoaderPart*>(mapSet->GetBaseTileLoader());
    ASSERT_NE(part, nullptr) << "the factory makes a loader of point records";
    CTileLoader& loader = part->Loader();

    // Three by three by three points inside the box: corners, edges and the inside.
    std::vector<GeoMapPoint> inside;
    for (const int32_t x : {100, 101, 250, 399, 400})
        for (const int32_t y : {200, 201, 350, 499, 500})
            inside.push_back({x, y});
    for (const GeoMapPoint p : inside) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        ASSERT_EQ(loader.Load(p, kTileLayer), 1);
        ASSERT_NE(loader.Decoder(), nullptr);
        EXPECT_EQ(loader.Decoder()->key.recordIndex, 1u) << "the box's record";
    }
    EXPECT_EQ(loader.Load({700, 700}, kTileLayer), 1);
    EXPECT_EQ(loader.Decoder()->key.recordIndex, 2u);
    for (const GeoMapPoint p : {GeoMapPoint{99, 300}, GeoMapPoint{250, 501}, GeoMapPoint{699, 700}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(loader.Load(p, kTileLayer), 0);
    }
}

}  // namespace
