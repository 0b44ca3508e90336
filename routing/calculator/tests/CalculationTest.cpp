// The pieces of a calculation around the search: statuses by search type, attribute actions
// on the calculation's profile, the penalties in length units, the fallback guard and the leg
// start after a stop.
#include "CIniTextWriter.h"
#include "CRouteProfileTable.h"
#include "ConfigTestFixture.h"
#include "cvnRCCalculation.h"

#include <gtest/gtest.h>

using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::IniContent;

namespace {

TEST(CalculationStatusTest, SearchTypesGiveTheirStatuses)
{
    const struct {
        uint32_t type;
        int32_t status;
    } rows[] = {{1, 1}, {2, 4}, {3, 4}, {5, 6}, {7, 9}, {0, 2}, {4, 2}, {6, 2}, {8, 2}};
    for (const auto& row : rows) {
        EXPECT_EQ(cvnRC_StatusForSearchType(row.type), row.status) << row.type;
    }
}

class AttributeActionTest : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        const std::string folder = "SDMMC/actions/";
        ASSERT_TRUE(CIniTextWriter::Write(IniContent{{{"QUICKEST", {{"LEFT", "0"}}}}}, Host(folder + "r_modes.cfg")));
        // FERRY: AVOID multiplies by 2/1, PREFER puts 1/4 in place.
        ASSERT_TRUE(CIniTextWriter::Write(
            IniContent{{{"FERRY", {{"AVOID", "2/1 2/1 2/1 2/1 2/1 2/1 2/1 2/1*"}, {"PREFER", "1/4 1/4 1/4 1/4 1/4 1/4 1/4 1/4s"}}}}},
            Host(folder + "avoid.cfg")));
        ASSERT_EQ(table.Load(Device(folder).c_str(), "", 3), 1);
        for (cvnRCFraction& f : base.attributeFactors[6].values) {
            f = cvnRCFraction::Of(3, 2);
        }
        base.attributeFactors[0].values[0] = cvnRCFraction::Of(5, 7);
    }

    uint32_t NoActions(uint32_t attribute, uint32_t action)
    {
        for (uint32_t& a : actions) {
            a = kRCNoAction;
        }
        actions[attribute] = action;
        return action;
    }

    CRouteProfileTable table;
    cvnRCProfile base;
    uint32_t actions[kRCAttributeCount] = {};
};

TEST_F(AttributeActionTest, MultiplyFlagMultipliesAndEveryLegStartsFromTheBase)
{
    NoActions(6, 0);   // "AVOID" of "FERRY"
    cvnRCProfile active = base;
    cvnRC_ApplyAttributeActions(base, actions, table, active);
    for (const cvnRCFraction& f : active.attributeFactors[6].values) {
        EXPECT_EQ(f, (cvnRCFraction{6, 2, 1}));
    }
    // A second leg of the same calculation weighs ferries alike, not 12/2.
    cvnRC_ApplyAttributeActions(base, actions, table, active);
    EXPECT_EQ(active.attributeFactors[6].values[3], (cvnRCFraction{6, 2, 1}));
    EXPECT_EQ(active.attributeFactors[0].values[0], cvnRCFraction::Of(5, 7));
    // The base (the table's profile copy) is untouched.
    EXPECT_EQ(base.attributeFactors[6].values[0], cvnRCFraction::Of(3, 2));
}

TEST_F(AttributeActionTest, ReplaceAndNoneAndProductsPastThirtyTwoBits)
{
    NoActions(6, 1);   // "PREFER": put in place
    cvnRCProfile active = base;
    cvnRC_ApplyAttributeActions(base, actions, table, active);
    EXPECT_EQ(active.attributeFactors[6].values[0], cvnRCFraction::Of(1, 4));

    NoActions(6, kRCNoAction);
    active.attributeFactors[6].values[0] = cvnRCFraction::Of(9, 9);   // left from a former leg
    cvnRC_ApplyAttributeActions(base, actions, table, active);
    EXPECT_EQ(active.attributeFactors[6].values[0], cvnRCFraction::Of(3, 2));

    // A huge factor keeps its ratio instead of wrapping.
    NoActions(6, 0);
    base.attributeFactors[6].values[0] = cvnRCFraction::Of(0xF0000000u, 0x10000000u);
    cvnRC_ApplyAttributeActions(base, actions, table, active);
    const cvnRCFraction& f = active.attributeFactors[6].values[0];
    ASSERT_NE(f.denominator, 0u);
    EXPECT_DOUBLE_EQ(static_cast<double>(f.numerator) / f.denominator, 30.0);
}

uint32_t TimesTen(double distance, const void*) { return static_cast<uint32_t>(distance * 10.0 + 0.5); }

TEST(CalculationPenaltyTest, DistanceProfilesWeighPenaltiesByTwiceTheBaseSpeed)
{
    cvnRCProfile p;
    p.maneuverPenalties[kRCRealUTurn] = 0.5f;
    p.entryPenalties[kRCGate] = 0.25f;
    uint32_t out[kRCPenaltyCount] = {};
    // V = 100: time-based w = 3600, distance-based w = 1440.
    cvnRC_ConvertPenalties(p, kRCQuickest, 100, &TimesTen, nullptr, out);
    EXPECT_EQ(out[kRCRealUTurn], 18000u);
    EXPECT_EQ(out[kRCManeuverKinds + kRCGate], 9000u);
    EXPECT_EQ(out[kRCForward], 0u);
    for (uint32_t profile : {kRCShortest, kRCShortestDistAtr, kRCPedestrian, kRCBike}) {
        cvnRC_ConvertPenalties(p, profile, 100, &TimesTen, nullptr, out);
        EXPECT_EQ(out[kRCRealUTurn], 7200u) << profile;
    }
}

TEST(CalculationFallbackTest, SubstituteLastsOneCalculationOnEveryWayOut)
{
    cvnRCRouterOptions options;
    options.profileIndex = kRCPedestrian;
    options.fallbacks[kRCPedestrian] = {5, kRCQuickest};
    const struct {
        double km;
        uint32_t during;
    } rows[] = {{7.0, kRCQuickest}, {5.0, kRCPedestrian}, {0.0, kRCPedestrian}};
    for (const auto& row : rows) {
        {
            cvnRCProfileFallbackGuard guard(options);
            guard.Apply(row.km);
            EXPECT_EQ(options.profileIndex, row.during) << row.km;
        }
        EXPECT_EQ(options.profileIndex, kRCPedestrian);
    }
    options.fallbacks[kRCPedestrian] = {-1, kRCQuickest};   // none
    cvnRCProfileFallbackGuard guard(options);
    guard.Apply(1000.0);
    EXPECT_EQ(options.profileIndex, kRCPedestrian);
}

CRoadSegment Road(uint32_t record, uint16_t a, uint16_t b)
{
    CRoadSegment s = CRoadSegment::Empty();
    s.featureId.layerWord = 3;
    s.featureId.recordNumber = record;
    s.featureId.elementIndex = 0;
    s.endWordA = a;
    s.endWordB = b;
    s.attributes = CRoadSegment::kFilled;
    return s;
}

cvnRCEndpointCandidate On(const CRoadSegment& s, uint32_t distance)
{
    cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
    c.segment = s;
    c.startDistance = distance;
    c.startDistanceCopy = distance;
    c.secondaryLayer = 0;
    return c;
}

TEST(CalculationStopTest, NextLegStartsOnTheArrivalSegmentWithTheUTurnOnTheWayBack)
{
    CRoutePath arrived;
    arrived.GetDestination().candidate = On(Road(7, 0, 1), 0);   // points back along the arrival
    RouteEndpoint stop;
    ASSERT_EQ(stop.AddCandidate(On(Road(7, 0, 1), 100)), 1);   // back the way the route came
    ASSERT_EQ(stop.AddCandidate(On(Road(7, 1, 0), 200)), 1);   // on along it
    ASSERT_EQ(stop.AddCandidate(On(Road(8, 0, 1), 300)), 1);   // another road
    stop.SetPosition(1.5, 2.5);
    stop.SetMapPoint(15, 25);

    const struct {
        bool uTurn;
        uint32_t back;
    } rows[] = {{true, 100 + 40}, {false, 100}};
    for (const auto& row : rows) {
        RouteEndpoint start;
        ASSERT_TRUE(cvnRC_LegStartFromStop(stop, arrived, row.uTurn, 40, start));
        ASSERT_EQ(start.GetCandidateCount(), 2u);
        EXPECT_EQ(start.GetCandidate(0)->startDistance, row.back);
        EXPECT_EQ(start.GetCandidate(0)->startDistanceCopy, row.back);
        EXPECT_EQ(start.GetCandidate(1)->startDistance, 200u);
        EXPECT_EQ(start.GetX(), 1.5);
        EXPECT_EQ(start.GetMapY(), 25);
        EXPECT_EQ(start.GetLayerId(), stop.GetLayerId());
    }
    // Past 32 bits the penalty saturates.
    RouteEndpoint far;
    ASSERT_EQ(far.AddCandidate(On(Road(7, 0, 1), 0xFFFFFFF0u)), 1);
    RouteEndpoint start;
    ASSERT_TRUE(cvnRC_LegStartFromStop(far, arrived, true, 40, start));
    EXPECT_EQ(start.GetCandidate(0)->startDistance, 0xFFFFFFFFu);

    // No candidate on the arrival segment: the leg cannot start.
    RouteEndpoint elsewhere;
    ASSERT_EQ(elsewhere.AddCandidate(On(Road(8, 0, 1), 0)), 1);
    EXPECT_FALSE(cvnRC_LegStartFromStop(elsewhere, arrived, true, 40, start));
    EXPECT_EQ(start.GetCandidateCount(), 0u);
}

}  // namespace
