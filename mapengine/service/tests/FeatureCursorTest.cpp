// The cursor's facets: created once, kept while the cursor stays, reset by a move.
#include "CFeatureCursor.h"
#include "CFeatureReader.h"

#include <gtest/gtest.h>

namespace {

CFeaturePos Pos(uint32_t record)
{
    CFeaturePos pos;
    pos.mapIndex = 0;
    pos.layerId = 3;
    pos.cellNumber = 7;
    pos.recordIndex = record;
    return pos;
}

TEST(FeatureCursorTest, ACursorNeverAskedHoldsNoFacets)
{
    CFeatureCursor cursor(nullptr, nullptr);
    EXPECT_EQ(cursor.PositionState(), 0);
    EXPECT_EQ(cursor.PeekGeometry(), nullptr);
    EXPECT_EQ(cursor.PeekAttributeRecord(), nullptr);
    // Not positioned: the geometry is created but not valid.
    EXPECT_EQ(cursor.GetGeometry(), nullptr);
    EXPECT_NE(cursor.PeekGeometry(), nullptr);
    EXPECT_FALSE(cursor.GeometryReady());
}

TEST(FeatureCursorTest, FacetsAreCreatedOnceKeptOnTheSamePositionAndResetByAMove)
{
    CFeatureCursor cursor(nullptr, nullptr);
    cursor.MoveTo(Pos(1));
    EXPECT_EQ(cursor.PositionState(), CFeatureCursor::kPositioned);
    CFeatureGeometry* geometry = cursor.GetGeometry();
    ASSERT_NE(geometry, nullptr);
    EXPECT_TRUE(geometry->IsValid());
    EXPECT_EQ(geometry->Reader()->Position().recordIndex, 1u);

    cursor.MoveTo(Pos(1));
    EXPECT_TRUE(geometry->IsValid());   // the same feature: nothing reset
    EXPECT_EQ(cursor.GetGeometry(), geometry);

    cursor.MoveTo(Pos(2));
    EXPECT_FALSE(geometry->IsValid());  // reset, not freed
    EXPECT_EQ(cursor.PeekGeometry(), geometry);
    EXPECT_EQ(cursor.GetGeometry(), geometry);
    EXPECT_EQ(geometry->Reader()->Position().recordIndex, 2u);
}

TEST(FeatureCursorTest, AFeatureThatCannotBeReadLeavesEveryRecordNull)
{
    CFeatureCursor cursor(nullptr, nullptr);
    cursor.MoveTo(Pos(5));
    EXPECT_NE(cursor.GetGeometry(), nullptr);   // positioned without a record
    EXPECT_EQ(cursor.DecodedFeature(), nullptr);
    EXPECT_EQ(cursor.GetAttributeRecord(), nullptr);
    const CAttrRecord* attribute = cursor.PeekAttributeRecord();
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(cursor.GetExtRecord(), nullptr);
    EXPECT_EQ(cursor.GetIconRecord(), nullptr);
    EXPECT_EQ(cursor.GetPanelRecord(), nullptr);
    // Asked again: the same record, still not valid.
    EXPECT_EQ(cursor.GetAttributeRecord(), nullptr);
    EXPECT_EQ(cursor.PeekAttributeRecord(), attribute);
}

TEST(FeatureCursorTest, InvalidateLeavesTheCursorNotPositioned)
{
    CFeatureCursor cursor(nullptr, nullptr);
    cursor.MoveTo(Pos(1));
    ASSERT_NE(cursor.GetGeometry(), nullptr);
    cursor.Invalidate();
    EXPECT_EQ(cursor.PositionState(), 0);
    EXPECT_FALSE(cursor.GeometryReady());
    EXPECT_EQ(cursor.GetGeometry(), nullptr);
    // A move after the invalidation stands on the feature again, even the same one.
    cursor.MoveTo(Pos(1));
    EXPECT_NE(cursor.GetGeometry(), nullptr);
}

TEST(FeatureCursorTest, ResettingValidPartsKeepsTheGeometry)
{
    CFeatureCursor cursor(nullptr, nullptr);
    cursor.MoveTo(Pos(1));
    CFeatureGeometry* geometry = cursor.GetGeometry();
    ASSERT_NE(geometry, nullptr);
    cursor.ResetValidParts();
    EXPECT_TRUE(geometry->IsValid());
    EXPECT_EQ(cursor.PositionState(), CFeatureCursor::kPositioned);
}

}  // namespace
