// Start candidates from an endpoint's candidates: costs and flags, excluded segments left out,
// traffic node values, and the one-per-end-point rule of secondary-layer endpoints.
#include "CRoutingConfig.h"
#include "cvnRCProfile.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCStartCandidates.h"
#include "OpenTransitionMap.h"
#include "cvnRCTransitionEvaluator.h"

#include <gtest/gtest.h>

namespace {

using NoMap = OpenTransitionMap;

class NodeValues final : public IRCNodeValueSource {
public:
    int ReadNodeValues(const CRoadSegment&, uint32_t& a, uint32_t& b, uint32_t& flag) override
    {
        a = first;
        b = second;
        flag = 1;
        return ok ? 1 : 0;
    }
    uint32_t first = 100;
    uint32_t second = 100;
    bool ok = true;
};

cvnRCEndpointCandidate Candidate(int32_t endX, uint32_t length, uint32_t cost, uint32_t attributes = 0,
                                 uint32_t secondary = 0)
{
    cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
    c.segment.featureId.layerWord = 0;
    c.associated = c.segment;
    c.associated.featureId.recordNumber = static_cast<uint32_t>(endX);
    c.associated.endWordA = 1;
    c.associated.endWordB = 2;
    c.associated.endBx = endX * 2;
    c.associated.attributes = CRoadSegment::kFilled | CRoadSegment::kBothWays << 3 | attributes;
    c.word = 0x30;
    c.byte = 4;
    c.fraction = 0.25;
    c.startDistance = length;
    c.startDistanceCopy = cost;
    c.positionDistance = 7;
    c.secondaryLayer = secondary;
    return c;
}

class StartCandidates : public ::testing::Test {
protected:
    cvnRCTransitionEvaluator Evaluator()
    {
        return cvnRCTransitionEvaluator(m_map, m_cost, m_view, m_params, nullptr, nullptr);
    }

    cvnRCProfile m_profile;
    cvnRCSegmentCost m_cost{nullptr, nullptr, m_profile, kRCQuickest, 0};
    cvnRCPenaltyView m_view;
    cvnRCEvaluatorParams m_params;
    NoMap m_map;
    RouteEndpoint m_endpoint;
    cvnRCStartCandidates m_list;
};

TEST_F(StartCandidates, RecordsCarryTheCandidatesCostAndKeys)
{
    m_profile.forbidFerry = 1;
    ASSERT_EQ(m_endpoint.AddCandidate(Candidate(10, 40, 50)), 1);
    ASSERT_EQ(m_endpoint.AddCandidate(Candidate(20, 1, 2, CRoadSegment::kFerry)), 1);
    ASSERT_EQ(m_endpoint.AddCandidate(Candidate(30, 60, 70, 0)), 1);
    m_endpoint.SetMapPoint(5, 6);
    cvnRCTransitionEvaluator e = Evaluator();
    ASSERT_EQ(m_list.Build(m_cost, e, m_endpoint, 0, false, nullptr), 1);
    ASSERT_EQ(m_list.Count(), 2u);   // the ferry is excluded
    const cvnRCNode& n = m_list.At(0).node;
    EXPECT_EQ(n.distance, 50u);
    EXPECT_EQ(n.length, 40u);
    EXPECT_EQ(n.restrictions, 0x30u);
    EXPECT_EQ(n.exitKey, 4u);
    EXPECT_EQ(n.flags, 2u);
    EXPECT_EQ(n.Parent(), 0xFFFFFFu);
    EXPECT_EQ(m_list.At(1).candidateIndex, 2u);
    EXPECT_EQ(m_list.Point().x, 5);
    // A marked segment under a road profile: its first end-node word's bit 15.
    RouteEndpoint marked;
    cvnRCEndpointCandidate c = Candidate(10, 1, 1);
    c.associated.endWordA |= 0x8000;
    ASSERT_EQ(marked.AddCandidate(c), 1);
    ASSERT_EQ(m_list.Build(m_cost, e, marked, 1, false, nullptr), 1);
    EXPECT_EQ(m_list.At(0).node.flags, 2u | kRCUsedMarked);
}

TEST_F(StartCandidates, TrafficNodeValuesShiftTheCost)
{
    ASSERT_EQ(m_endpoint.AddCandidate(Candidate(10, 40, 50, 1u << 5)), 1);
    cvnRCTransitionEvaluator e = Evaluator();
    NodeValues values;
    ASSERT_EQ(m_list.Build(m_cost, e, m_endpoint, 0, true, &values), 1);
    EXPECT_EQ(m_list.At(0).node.distance, 50u);   // equal values: unchanged
    EXPECT_EQ(m_list.At(0).node.flags & kRCTrafficValuesDiffer, 0);
    values.second = 500;   // fraction 0.75 (first node below second): 50 + 375 - 75
    ASSERT_EQ(m_list.Build(m_cost, e, m_endpoint, 0, true, &values), 1);
    EXPECT_EQ(m_list.At(0).node.distance, 350u);
    EXPECT_NE(m_list.At(0).node.flags & kRCTrafficValuesDiffer, 0);
    values.first = 1000;   // a cost that would go below zero stays at 0
    values.second = 0;
    ASSERT_EQ(m_list.Build(m_cost, e, m_endpoint, 0, true, &values), 1);
    EXPECT_EQ(m_list.At(0).node.distance, 0u);
    values.ok = false;
    EXPECT_EQ(m_list.Build(m_cost, e, m_endpoint, 0, true, &values), 0);
    EXPECT_EQ(m_list.Count(), 0u);
}

TEST_F(StartCandidates, SecondaryLayerKeepsTheCheaperOfOneEndPoint)
{
    ASSERT_EQ(m_endpoint.AddCandidate(Candidate(10, 40, 90, 0, 1)), 1);
    ASSERT_EQ(m_endpoint.AddCandidate(Candidate(10, 41, 60, 0, 1)), 1);
    ASSERT_EQ(m_endpoint.AddCandidate(Candidate(10, 42, 80, 0, 1)), 1);
    ASSERT_EQ(m_endpoint.AddCandidate(Candidate(20, 43, 10, 0, 1)), 1);
    ASSERT_EQ(m_endpoint.IsSecondaryLayer(), 1u);
    cvnRCTransitionEvaluator e = Evaluator();
    ASSERT_EQ(m_list.Build(m_cost, e, m_endpoint, 0, false, nullptr), 1);
    ASSERT_EQ(m_list.Count(), 2u);
    EXPECT_EQ(m_list.At(0).candidateIndex, 1u);
    EXPECT_EQ(m_list.At(0).node.distance, 67u);   // with the distance from the requested position
    EXPECT_EQ(m_list.At(0).node.length, 48u);
    EXPECT_EQ(m_list.At(1).candidateIndex, 3u);
}

}  // namespace
