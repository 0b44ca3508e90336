#include "CRoutingLayers.h"

#include "CRoutingConfig.h"
#include "RouteAttributes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Layers: 0 detailed (standard layout), 1 without routing, 2 approximated with empty tables,
// 3 detailed with "AR_PEDEST" in its label byte and a time-of-day and a signs layer.
class RoutingLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.AllocMapRecords(4);
        CMapRoutingRecord& detail = config.records[0];
        detail.mapType = CMapRoutingRecord::kDetail;
        ApplyStandardRouteLayout(detail);
        detail.groupCount = 2;
        detail.groupLayers[0] = 10;
        detail.groupLayers[1] = 11;
        detail.layerDirections[1] = CMapRoutingRecord::kDirBoth;
        detail.routingSetCount = 3;
        detail.routingSets[0] = 2;
        detail.routingSets[1] = 5;
        detail.routingSets[2] = 9;
        detail.rdbLayers[0] = 20;
        detail.rdbLayers[1] = 21;
        detail.rdbLayers[2] = 22;
        config.records[1].mapType = CMapRoutingRecord::kNoRouting;
        config.records[2].mapType = CMapRoutingRecord::kApproximated;
        config.records[2].routingSetCount = 5;
        CMapRoutingRecord& walk = config.records[3];
        walk.mapType = CMapRoutingRecord::kDetail;
        walk.mainByteTable[kAttrArPedest] = {0, 1, 3, 0};
        walk.specialLayers[CMapRoutingRecord::kTodLayer] = 30;
        walk.todDataPresent = 1;
        walk.specialLayers[CMapRoutingRecord::kSignsLayer] = 31;
        config.settings.multiplier = 1;
        CRoutingConfig::SetCurrent(&config);
    }
    void TearDown() override
    {
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
    }

    static CRoadSegment Segment(uint32_t layer, uint32_t level, uint32_t speedCategory)
    {
        CRoadSegment s;
        s.featureId = {77, 1, static_cast<uint16_t>(layer | level << 7 | speedCategory << 10)};
        s.attributes = CRoadSegment::kFilled;
        return s;
    }

    CRoutingConfig config;
};

TEST_F(RoutingLayersTest, LayerTableLookups)
{
    EXPECT_EQ(CRoutingLayers::GetLayerCount(), 4u);
    EXPECT_EQ(CRoutingLayers::GetLayerKind(2), CMapRoutingRecord::kApproximated);
    EXPECT_EQ(CRoutingLayers::GetLayerKind(200), CMapRoutingRecord::kNoRouting);
    EXPECT_EQ(CRoutingLayers::GetLevelLayer(0, 1), 11);
    EXPECT_EQ(CRoutingLayers::GetLevelLayer(0, 2), CRoutingLayers::kNone);
    EXPECT_EQ(CRoutingLayers::FindLevelLayer(0, 11), 1);
    EXPECT_EQ(CRoutingLayers::FindLevelLayer(0, 12), CRoutingLayers::kNone);
    EXPECT_EQ(CRoutingLayers::GetSpeedCategory(0, 21), 1);
    EXPECT_EQ(CRoutingLayers::GetSpeedCategory(0, 23), CRoutingLayers::kNone);
    EXPECT_EQ(CRoutingLayers::GetSpeedCategory(1, 21), CRoutingLayers::kNone);
    EXPECT_EQ(CRoutingLayers::GetSpeedCategory(200, 21), CRoutingLayers::kNone);
    EXPECT_EQ(CRoutingLayers::GetLevelOfValue(0, 4), 1);
    EXPECT_EQ(CRoutingLayers::GetLevelOfValue(0, 9), CRoutingLayers::kNoLevel);
    EXPECT_EQ(CRoutingLayers::GetLevelOfValue(1, 0), CRoutingLayers::kNoLevel);
    EXPECT_TRUE(CRoutingLayers::IsLevelType3(0, 1));
    EXPECT_FALSE(CRoutingLayers::IsLevelType3(0, 0));
    EXPECT_EQ(CRoutingLayers::GetLevelCount(0), 3);
    EXPECT_EQ(CRoutingLayers::GetLevelValue(0, 2), 9);
    EXPECT_EQ(CRoutingLayers::GetArcLayers(0)[2], 22);
    EXPECT_EQ(CRoutingLayers::GetArcLayers(9), nullptr);
    EXPECT_TRUE(CRoutingLayers::HasAuxLayer(3, CRoutingLayers::kSigns));
    EXPECT_EQ(CRoutingLayers::GetAuxLayer(3, CRoutingLayers::kTimeOfDay), 30);
    EXPECT_FALSE(CRoutingLayers::HasAuxLayer(0, CRoutingLayers::kSigns));
    EXPECT_FALSE(CRoutingLayers::HasAuxLayer(3, 6));

    // Routing kind 1 is the map type "DETAIL" of the record.
    EXPECT_FALSE(CRoutingLayers::IsNonRoutable(Segment(0, 0, 0)));
    EXPECT_TRUE(CRoutingLayers::IsNonRoutable(Segment(1, 0, 0)));
    EXPECT_TRUE(CRoutingLayers::IsNonRoutable(Segment(2, 0, 0)));
    EXPECT_TRUE(CRoutingLayers::IsNonRoutable(Segment(100, 0, 0)));
}

TEST_F(RoutingLayersTest, AttributesByLayerKind)
{
    struct {
        uint32_t layer, attribute;
        bool has;
    } const cases[] = {
        {0, 1, true},    {0, 5, true},  {0, 11, true},  // route byte, route byte, label byte
        {0, 20, false},  {0, 33, false}, {0, 36, false},
        {1, 1, false},   {200, 1, false},
        {2, 5, true},    {2, 13, true},  {2, 1, true},  // approximated: by definition
        {2, 2, false},   {2, 10, false}, {2, 33, false},
        {3, 33, true},   {3, 1, false},
        {0, 3, false},   {2, 3, false},                 // CONTRACC needs a multiplier above 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRoutingLayers::HasAttribute(c.layer, c.attribute), c.has) << c.layer << " " << c.attribute;
    config.settings.multiplier = 2;
    EXPECT_TRUE(CRoutingLayers::HasAttribute(0, kAttrContracc));
    EXPECT_TRUE(CRoutingLayers::HasAttribute(2, kAttrContracc));

    EXPECT_TRUE(CRoutingLayers::SupportsTravelMode(1, CRoutingLayers::kModeCar));
    EXPECT_TRUE(CRoutingLayers::SupportsTravelMode(3, CRoutingLayers::kModePedestrian));
    EXPECT_FALSE(CRoutingLayers::SupportsTravelMode(0, CRoutingLayers::kModePedestrian));
    EXPECT_TRUE(CRoutingLayers::SupportsTravelMode(0, CRoutingLayers::kModeTruck));
    EXPECT_FALSE(CRoutingLayers::SupportsTravelMode(0, 2));
    EXPECT_TRUE(CRoutingLayers::HasAttributeOrTruckLayer(3, kAttrArTrucks));
    EXPECT_FALSE(CRoutingLayers::HasAttributeOrTruckLayer(2, kAttrArTrucks));
    EXPECT_FALSE(CRoutingLayers::HasAttributeOrTruckLayer(0, 34));

    // Pedestrian data: a label-byte entry counts for both kinds, a route-byte one for detailed.
    EXPECT_TRUE(CRoutingLayers::HasPedestrianData(3));
    EXPECT_FALSE(CRoutingLayers::HasPedestrianData(0));
    config.records[2].routeByteTable[kAttrArPedest] = {0, 1, 0, 2};
    EXPECT_FALSE(CRoutingLayers::HasPedestrianData(2));
    config.records[0].routeByteTable[kAttrArPedest] = {0, 1, 0, 2};
    EXPECT_TRUE(CRoutingLayers::HasPedestrianData(0));
}

TEST_F(RoutingLayersTest, SpeedsAndConfigurationWideValues)
{
    config.settings.categoryCount = 5;
    EXPECT_EQ(CRoutingLayers::GetSpeedTableCount(), 5u);
    EXPECT_EQ(CRoutingLayers::GetSpeed(Segment(0, 0, 0)), 130u);
    EXPECT_EQ(CRoutingLayers::GetSpeed(Segment(0, 0, 4)), 60u);
    EXPECT_EQ(CRoutingLayers::GetSpeed(Segment(0, 0, 7)), 0u);   // past a five-entry table
    EXPECT_EQ(CRoutingLayers::GetSpeed(Segment(0, 0, 5)), 0u);

    EXPECT_FALSE(CRoutingLayers::IsUnitScaleAboveOne());
    EXPECT_EQ(CRoutingLayers::GetCoordScale(), &config.coordScale);
    EXPECT_FALSE(CRoutingLayers::HasApproximatedNetwork());
    EXPECT_EQ(CRoutingLayers::GetApproximatedLayer(), CRoutingLayers::kNone);
    EXPECT_EQ(CRoutingLayers::GetSuperArcLayer(), CRoutingLayers::kNone);
    config.approximated = {1, 2, 40, 41};
    EXPECT_TRUE(CRoutingLayers::HasApproximatedNetwork());
    EXPECT_EQ(CRoutingLayers::GetApproximatedLayer(), 2);
    EXPECT_EQ(CRoutingLayers::GetSuperArcLayer(), 40);

    EXPECT_FALSE(CRoutingLayers::HasDroppedLayers());
    config.excluded.Add(7);
    EXPECT_TRUE(CRoutingLayers::HasDroppedLayers());
    EXPECT_EQ(CRoutingLayers::GetDroppedLayer(0), 7);
    EXPECT_EQ(CRoutingLayers::GetDroppedLayer(1), CRoutingLayers::kNone);

    CRoutingConfig::SetCurrent(nullptr);
    EXPECT_EQ(CRoutingLayers::GetCoordScale(), nullptr);
    EXPECT_EQ(CRoutingLayers::GetSpeed(Segment(0, 0, 0)), 0u);
    EXPECT_EQ(CRoutingLayers::GetLayerCount(), 0u);
    EXPECT_EQ(CRoutingLayers::GetLevelOfValue(0, 1), CRoutingLayers::kNoLevel);
    EXPECT_TRUE(CRoutingLayers::IsNonRoutable(Segment(0, 0, 0)));
}

TEST_F(RoutingLayersTest, SummaryOfTheConfiguration)
{
    CRoutingSummary::Refresh();
    const CRoutingSummary& s = CRoutingSummary::Get();
    EXPECT_EQ(s.networkKind, 1u);
    EXPECT_EQ(s.routableLayers, 3u);
    EXPECT_EQ(s.levelCount, 5);
    EXPECT_EQ(s.hasDetailedLayers, 1u);
    EXPECT_EQ(s.hasTimeOfDayData, 1u);
    EXPECT_EQ(s.hasAuxLayer[CRoutingLayers::kSigns], 1u);
    EXPECT_EQ(s.hasAuxLayer[CRoutingLayers::kLanes], 0u);
    EXPECT_TRUE(CRoutingSummary::IsPedestrianDataPresent());

    config.excluded.Add(1);
    config.records[3].mapType = CMapRoutingRecord::kNoRouting;
    CRoutingSummary::Refresh();
    EXPECT_EQ(s.networkKind, 2u);
    EXPECT_EQ(s.routableLayers, 2u);
    EXPECT_EQ(s.hasTimeOfDayData, 0u);
    EXPECT_FALSE(CRoutingSummary::IsPedestrianDataPresent());

    CRoutingConfig::SetCurrent(nullptr);
    CRoutingSummary::Refresh();
    EXPECT_EQ(s.networkKind, 0u);
    EXPECT_EQ(s.levelCount, 0);
}

TEST_F(RoutingLayersTest, SegmentEndsUnpackEveryField)
{
    CSegmentFields f{};
    EXPECT_EQ(GetSegmentEnds(CRoadSegment{}, f), 0);

    CRoadSegment s = Segment(0, 1, 6);
    s.featureId.layerWord |= 0xA000;   // bits 13 and 15
    s.endWordA = 0x2000 | 0x8000 | 12;
    s.endWordB = 0x4000 | 4;
    s.endAx = 2 * 1000;
    s.endAy = 2 * -500 + 1;            // end flag
    s.endBx = 2 * 1010;
    s.endBy = 2 * -490;
    s.attributes |= 5u | (2u << 3) | (CRoadSegment::kSourceChainPiece << 5) | CRoadSegment::kEndANoSign |
                    (4u << 12) | (1u << 15) | CRoadSegment::kFerry | CRoadSegment::kGhost;
    ASSERT_EQ(GetSegmentEnds(s, f), 1);
    EXPECT_EQ(f.endAx, 1000);
    EXPECT_EQ(f.endAy, -500);
    EXPECT_EQ(f.endBy, -490);
    EXPECT_EQ(f.recordNumber, 77u);
    EXPECT_EQ(f.layerId, 0);
    EXPECT_EQ(f.level, 1);
    EXPECT_EQ(f.pointIndexA, 12);
    EXPECT_EQ(f.pointIndexB, 4);
    EXPECT_EQ(f.directionCode, 2u);
    EXPECT_EQ(f.levelSlot, 5);
    EXPECT_EQ(f.layerBit13 + 2 * f.layerBit14 + 4 * f.layerBit15, 5u);
    EXPECT_EQ(f.endABit13 + 2 * f.endABit14 + 4 * f.endABit15, 5u);
    EXPECT_EQ(f.endBBit13 + 2 * f.endBBit14 + 4 * f.endBBit15, 2u);
    EXPECT_EQ(f.ferry + 2 * f.ghost + 4 * f.timeDay + 8 * f.pedestrian, 3u);
    EXPECT_EQ(f.speedCategory, 6);
    EXPECT_EQ(f.hasRestrictionRecord, 1u);
    EXPECT_EQ(f.notRoutable, 0u);
    EXPECT_EQ(f.noHeadings, 0u);
    EXPECT_EQ(f.headingCodeA, 4u);
    EXPECT_EQ(f.headingCodeB, 1u);
    // Level flag: level 1 below the layer's level-0 value 2; with a multiplier above 1 it is
    // end A's bit 13.
    EXPECT_EQ(f.levelFlag, 1u);
    config.records[0].routingSets[0] = 1;
    GetSegmentEnds(s, f);
    EXPECT_EQ(f.levelFlag, 0u);
    config.settings.multiplier = 4;
    GetSegmentEnds(s, f);
    EXPECT_EQ(f.levelFlag, 1u);
}

}  // namespace
