// A map view's layer walks and object-walker handle over a session on the layer-cursor
// doubles: the features of a box, handed out as records, and the empty object record.
#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CFeatureRecord.h"
#include "CMapViewHandles.h"
#include "PickerFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace cvnPickTesting;

using MapViewHandlesTest = PickerFixture;

TEST_F(MapViewHandlesTest, ALayerWalkHandsOutTheFeaturesOfTheBox)
{
    const CLayerWalkAccess access(session_);
    std::unique_ptr<CLayerWalkHandle> walk(access.CreateWalkHandle(kTextIndex));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetLayerClass(), 0);   // points
    ASSERT_NE(walk->GetGeoBox(), nullptr);

    const CGeoBox box{8.2, 8.45, 45.1, 45.3};
    std::set<Key> expected;
    for (const TestRecord& r : Records()) {
        const CGeoBox g = GeoOf(r.box);
        if (!(g.maxX < box.minX || g.minX > box.maxX || g.maxY < box.minY || g.minY > box.maxY))
            expected.insert({r.cell, r.index});
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(walk->StartBox(box, 3), 1);
    std::set<Key> met;
    CFeatureRecord record;
    while (walk->NextRecord(record) != 0) {
        ASSERT_NE(record.Cursor(), nullptr);
        met.insert(KeyOf(&record));
    }
    EXPECT_EQ(met, expected);

    // A box beside the layer: nothing to start on.
    EXPECT_EQ(walk->StartBox({20.0, 21.0, 10.0, 11.0}, 3), 0);

    std::unique_ptr<CLayerWalkHandle> lines(access.CreateWalkHandle(kLineIndex));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->GetLayerClass(), 2);
    EXPECT_EQ(CLayerWalkAccess(nullptr).CreateWalkHandle(kTextIndex), nullptr);

    // The layer data keeps no keyed index, so a keyed search finds nothing and binds nothing.
    const int32_t values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CFeatureRecord searched;
    int found = -1;
    EXPECT_EQ(walk->FindFeature(searched, values, 0, &found), 0);
    EXPECT_EQ(searched.Cursor(), nullptr);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(walk->FindFeature(searched, nullptr, 0, &found), 0);
}

TEST_F(MapViewHandlesTest, TheObjectWalkerHandleGivesTheEmptyRecordWhenThereIsNone)
{
    CObjectWalkerHandle objects(session_);
    CObjectRecord record;
    record.objectNumber = 7;
    record.latitude = 1.0;
    EXPECT_EQ(objects.Begin({8.0, 9.0, 45.0, 46.0}), 0);   // no object slots here
    EXPECT_EQ(objects.Next(&record), 0);
    EXPECT_EQ(record.objectNumber, -1);
    EXPECT_EQ(record.latitude, 360.0);
    objects.SetMode(2);
    EXPECT_TRUE(objects.GetMode());
    EXPECT_EQ(objects.OpenModelStream(record), nullptr);   // the map has no images
    EXPECT_EQ(objects.OpenMapImageStream(0), nullptr);
}

}  // namespace
