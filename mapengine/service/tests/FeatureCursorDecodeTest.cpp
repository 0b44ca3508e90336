// The cursor over decoded features of a layer in the layer cache: facets are decoded once per
// feature and reset by a move.
#include "CDecoderSet.h"
#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CMapData.h"
#include "CMapSet.h"
#include "CRoutingAttrRecord.h"
#include "CTextRecordDecoder.h"
#include "DecodedLayersTest.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace cvnLayerQueryTesting;

constexpr uint16_t kPointLayer = 30;   // engine layer 0
constexpr uint16_t kLineLayer = 33;    // engine layer 1
constexpr uint32_t kCell = 42;

class FeatureCursorDecodeTest : public DecodedLayersTest<Containers, PointKinds> {
protected:
    void SetUp() override
    {
        DecodedLayersTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenLayers({Layer(kPointLayer, 0, 11), Layer(kLineLayer, 0, 13)}));
    }
    void TearDown() override
    {
        SetRecordExtension(nullptr);
        DecodedLayersTest::TearDown();
    }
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

TEST_F(FeatureCursorDecodeTest, ALinesKindAndSubKindAreItsClassAndShieldType)
{
    CFeatureCursor cursor(&data_, nullptr);
    cursor.MoveTo(CFeaturePos{0, kLineLayer, kCell, 5});
    CFeatureAttrRecord* line = cursor.GetAttributeRecord();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->RecordKind(), 13);
    CFeatureReader* reader = cursor.GetGeometry()->Reader();
    EXPECT_EQ(line->GetKind(), reader->GetLineClass());
    // No map record: no shield table and no fallback, which the reader tells apart from 5.
    EXPECT_EQ(reader->GetShieldType(), 6);
    EXPECT_EQ(line->GetSubKind(), 6);

    cursor.MoveTo(CFeaturePos{0, kPointLayer, kCell, 5});
    CFeatureAttrRecord* point = cursor.GetAttributeRecord();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetKind(), CFeatureAttrRecord::kNoKind);
    EXPECT_EQ(point->GetSubKind(), CFeatureAttrRecord::kNoSubKind);
}

TEST_F(FeatureCursorDecodeTest, AMissingLayerLeavesTheCursorPositionedWithoutRecords)
{
    CFeatureCursor cursor(&data_, nullptr);
    cursor.MoveTo(CFeaturePos{0, 99, kCell, 5});
    EXPECT_EQ(cursor.PositionState(), CFeatureCursor::kPositioned);
    EXPECT_NE(cursor.GetGeometry(), nullptr);
    EXPECT_EQ(cursor.GetAttributeRecord(), nullptr);
}

TEST_F(FeatureCursorDecodeTest, AMoveToASegmentStandsOnItsFeature)
{
    CFeatureCursor cursor(&data_, nullptr);
    CFeatureId segment;
    segment.recordNumber = kCell;
    segment.elementIndex = 5;
    cursor.MoveToSegment(0, segment);
    EXPECT_EQ(cursor.PositionState(), CFeatureCursor::kPositioned);
    CFeatureAttrRecord* attribute = cursor.GetAttributeRecord();
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->Position().recordIndex, 5u);
    EXPECT_EQ(attribute->LayerId(), kPointLayer);
    const int parses = PointKinds::parses;

    cursor.MoveToSegment(0, segment);   // the same: kept
    EXPECT_TRUE(attribute->IsValid());
    EXPECT_EQ(PointKinds::parses, parses);

    segment.elementIndex = 6;
    cursor.MoveToSegment(0, segment);
    EXPECT_FALSE(attribute->IsValid());
    ASSERT_EQ(cursor.GetAttributeRecord(), attribute);
    EXPECT_EQ(attribute->Position().recordIndex, 6u);

    // The same cell and record in another layer is another feature.
    cursor.MoveToSegment(1, segment);
    ASSERT_NE(cursor.GetAttributeRecord(), nullptr);
    EXPECT_EQ(cursor.GetAttributeRecord()->LayerId(), kLineLayer);
}

TEST(CreateFeatureCursorTest, ACursorOverTheMapSetsLayerDataAndTheEnginesTables)
{
    EXPECT_EQ(CreateFeatureCursor(nullptr), nullptr);
    CMapSet set(nullptr, nullptr);
    CFeatureCursor* cursor = CreateFeatureCursor(&set);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->MapData(), CAttributeTable::Current());
    EXPECT_EQ(cursor->PositionState(), 0);
    EXPECT_EQ(cursor->PeekGeometry(), nullptr);
    delete cursor;
}

class LineExtension final : public IRecordExtension {
public:
    int FillMultiLink(CMultiLinkRecord&) override { return 1; }
    int ConvertLinkLength(CLinkLengthRecord&) override { return 1; }
    int ParseEntryRules(CEntryTableRecord&) override { return 1; }
    int FillLineAttributes(CLineAttrRecord& record) override
    {
        ++fills;
        return record.Cursor() != nullptr && record.Cursor()->DecodedFeature() != nullptr ? 1 : 0;
    }
    int FillLineSegments(CLineSegmentRecord& record) override { return record.Allocate(2, 16); }
    int fills = 0;
};

TEST_F(FeatureCursorDecodeTest, TheRoutingRecordStandsOnLinesAndTheExtensionFillsItsLineParts)
{
    CFeatureCursor cursor(&data_, nullptr);
    // A point feature has no routing facet.
    cursor.MoveTo(CFeaturePos{0, kPointLayer, kCell, 5});
    EXPECT_EQ(cursor.GetRoutingRecord(), nullptr);
    EXPECT_EQ(cursor.GetPanelRecord(), nullptr);

    // Without an extension a line's routing record is valid, its line parts are not.
    cursor.MoveTo(CFeaturePos{0, kLineLayer, kCell, 5});
    CRoutingAttrRecord* routing = cursor.GetRoutingRecord();
    ASSERT_NE(routing, nullptr);
    EXPECT_EQ(routing->GetLineAttr(), nullptr);
    EXPECT_EQ(routing->GetLineSegments(), nullptr);
    EXPECT_EQ(routing->GetRoadLink(), nullptr);   // not of the line's kind
    EXPECT_EQ(routing->GetWordList(), nullptr);

    LineExtension extension;
    SetRecordExtension(&extension);
    CLineAttrRecord* attributes = routing->GetLineAttr();
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(routing->GetLineAttr(), attributes);
    EXPECT_EQ(extension.fills, 1);   // loaded once while the cursor stays
    CLineSegmentRecord* segments = routing->GetLineSegments();
    ASSERT_NE(segments, nullptr);
    EXPECT_EQ(segments->count, 2);

    // A move resets the facet and its kind records; they load again for the next line.
    cursor.MoveTo(CFeaturePos{0, kLineLayer, kCell, 6});
    EXPECT_FALSE(routing->IsValid());
    EXPECT_FALSE(attributes->IsValid());
    EXPECT_EQ(segments->count, 0);
    ASSERT_EQ(cursor.GetRoutingRecord(), routing);
    EXPECT_EQ(routing->GetLineAttr(), attributes);
    EXPECT_EQ(extension.fills, 2);
}

}  // namespace

TEST_F(FeatureCursorDecodeTest, TheReaderGivesItsShapeRecordOnlyForItsShapeKind)
{
    CFeatureCursor cursor(&data_, nullptr);
    struct Case {
        uint16_t layer;
        bool point;
        bool line;
    };
    for (const Case& c : {Case{kPointLayer, true, false}, Case{kLineLayer, false, true}}) {
        cursor.MoveTo(CFeaturePos{0, c.layer, kCell, 5});
        CFeatureReader* reader = cursor.GetGeometry()->Reader();
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->GetPointShape() != nullptr, c.point) << c.layer;
        EXPECT_EQ(reader->GetLineShape() != nullptr, c.line) << c.layer;
        EXPECT_EQ(reader->GetAreaShape(), nullptr) << c.layer;
        // Without type tables the class is the type byte, here the record index.
        EXPECT_EQ(reader->GetClassWord(), 5) << c.layer;
        EXPECT_EQ(reader->GetIdValue(), 5) << c.layer;
        CMapBox box{};
        reader->GetBoundsMap(&box);
        CMapBox raw{};
        reader->GetBoundsRaw(&raw);
        EXPECT_EQ(box.minX, raw.minX);
        EXPECT_EQ(box.maxY, raw.maxY);
    }
    // The line's shape record holds its decoded points.
    cursor.MoveTo(CFeaturePos{0, kLineLayer, kCell, 5});
    const CShapeRecordDecoder* line = cursor.GetGeometry()->Reader()->GetLineShape();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pointCount, 2);
    // A point record's shape is its decoded point.
    cursor.MoveTo(CFeaturePos{0, kPointLayer, kCell, 6});
    const CPointRecordDecoder* point = cursor.GetGeometry()->Reader()->GetPointShape();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->typeBytes[0], 6);

    // A reader that is not positioned reads nothing: every sentinel.
    CFeatureReader idle(&data_, nullptr);
    EXPECT_EQ(idle.GetPointShape(), nullptr);
    EXPECT_EQ(idle.GetLineShape(), nullptr);
    EXPECT_EQ(idle.GetClassWord(), 0xFFFF);
    EXPECT_EQ(idle.GetIdValue(), 0xFFFF);
}
