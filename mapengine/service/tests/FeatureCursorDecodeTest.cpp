// The cursor over decoded features of a layer in the layer cache: facets are decoded once per
// feature and reset by a move.
#include "CDecoderSet.h"
#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace cvnLayerQueryTesting;

constexpr uint16_t kPointLayer = 30;
constexpr uint32_t kCell = 42;

class FeatureCursorDecodeTest : public cvnLayerTesting::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        EngSetMapContainerServices(&records_);
        EngSetRecordDecoderKinds(&kinds_);
        EngSetCellWalkServices(&walks_);
        scale_.scale[0] = scale_.scale[1] = kScale;
        scale_.origin[0] = kWest;
        scale_.origin[1] = kSouth;
        walks_.coords = &coords_;
        cvnLayerTesting::TestLayer layer = Layer(kPointLayer, 0, 11);
        layer.header.box = {0, 0, kGrid * kCellSize, kGrid * kCellSize};
        layer.header.xScale = layer.header.yScale = kScale;
        layer.header.xOffset = static_cast<float>(kWest);
        layer.header.yOffset = static_cast<float>(kSouth);
        layer.header.bounds = {static_cast<float>(kWest), static_cast<float>(kWest + 1.0),
                               static_cast<float>(kSouth), static_cast<float>(kSouth + 1.0)};
        MakeMapSet({layer});
        ASSERT_EQ(SetupAll(), 1);
        data_.buffers = CLayerDataBuffers::Create();
        data_.decoders = CDecoderSet::Create();
        ASSERT_NE(data_.buffers, nullptr);
        ASSERT_NE(data_.decoders, nullptr);
    }
    void TearDown() override
    {
        CLayerDataBuffers::Free(data_.buffers);
        CDecoderSet::Destroy(data_.decoders);
        data_.buffers = nullptr;
        data_.decoders = nullptr;
        CLayerCache::Delete(cache_);
        cache_ = nullptr;
        EngSetCellWalkServices(nullptr);
        EngSetRecordDecoderKinds(nullptr);
        LayerTest::TearDown();
    }

    Containers records_;
    PointKinds kinds_;
    Walks walks_;
    CCoordScale scale_;
    CCoordSystem coords_{1.0, &scale_};
};

TEST_F(FeatureCursorDecodeTest, TheAttributeRecordIsDecodedOncePerFeature)
{
    {
        CFeatureCursor cursor(&data_, nullptr);
        cursor.MoveTo(CFeaturePos{0, kPointLayer, kCell, 5});
        CFeatureAttrRecord* attribute = cursor.GetAttributeRecord();
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->RecordKind(), 11);
        EXPECT_EQ(attribute->KindFlags(), 0);
        EXPECT_EQ(attribute->LayerId(), kPointLayer);
        EXPECT_EQ(attribute->LayerIndex(), 0);
        EXPECT_EQ(attribute->ClassWord(), -1);   // no attribute tables
        const int parses = PointKinds::parses;

        cursor.MoveTo(CFeaturePos{0, kPointLayer, kCell, 5});
        EXPECT_TRUE(attribute->IsValid());
        EXPECT_EQ(cursor.GetAttributeRecord(), attribute);
        EXPECT_EQ(PointKinds::parses, parses);   // not decoded again

        // These point decoders keep no attribute block: no extended record, so no icon.
        EXPECT_EQ(cursor.GetExtRecord(), nullptr);
        EXPECT_EQ(cursor.GetIconRecord(), nullptr);
        EXPECT_EQ(cursor.GetPanelRecord(), nullptr);

        cursor.MoveTo(CFeaturePos{0, kPointLayer, kCell, 6});
        EXPECT_FALSE(attribute->IsValid());
        EXPECT_EQ(cursor.GetAttributeRecord(), attribute);
        EXPECT_TRUE(attribute->IsValid());
        EXPECT_GT(PointKinds::parses, parses);
        EXPECT_EQ(cursor.GetGeometry()->Reader()->Position().recordIndex, 6u);
    }
    // The cursor's reader frees its decoder with the cursor, before the cache goes.
}

TEST_F(FeatureCursorDecodeTest, AMissingLayerLeavesTheCursorPositionedWithoutRecords)
{
    CFeatureCursor cursor(&data_, nullptr);
    cursor.MoveTo(CFeaturePos{0, 99, kCell, 5});
    EXPECT_EQ(cursor.PositionState(), CFeatureCursor::kPositioned);
    EXPECT_NE(cursor.GetGeometry(), nullptr);
    EXPECT_EQ(cursor.GetAttributeRecord(), nullptr);
}

}  // namespace
