// Setting a search up from two endpoints: the node order from the mode word, the candidates and
// what an endpoint without any gives, the fronts' first levels, the distance class and the lowest
// level from the endpoints' layer group.
#include "OpenTransitionMap.h"
#include "RouteEndpoint.h"
#include "cvnRCContext.h"
#include "cvnRCProfile.h"
#include "cvnRCSearch.h"
#include "cvnRCSearchStats.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCTransitionEvaluator.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

constexpr uint32_t kArcSource = 1u << 5;

cvnRCEndpointCandidate Candidate(uint32_t record, uint32_t secondary = 0, uint32_t attributes = 0)
{
    cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
    c.segment.featureId.recordNumber = record;
    c.associated = c.segment;
    c.associated.endWordA = 1;
    c.associated.endWordB = 2;
    c.associated.endBx = static_cast<int32_t>(record) * 2;
    c.associated.attributes = CRoadSegment::kFilled | CRoadSegment::kBothWays << 3 | attributes;
    c.startDistance = 10;
    c.startDistanceCopy = 10;
    c.secondaryLayer = secondary;
    return c;
}

// Layer groups by record number: {group, top-level byte}; unknown records fail.
class Groups final : public IRCLayerGroups {
public:
    bool LayerGroup(const CRoadSegment& s, int32_t& group, uint8_t& top) override
    {
        const auto it = of.find(s.featureId.recordNumber);
        if (it == of.end()) {
            return false;
        }
        group = it->second.first;
        top = it->second.second;
        return true;
    }
    std::map<uint32_t, std::pair<int32_t, uint8_t>> of;
};

class FixedLine final : public IRCStraightLine {
public:
    double Distance(GeoMapPoint, GeoMapPoint) override { return distance; }
    double distance = 0.0;
};

class FailingValues final : public IRCNodeValueSource {
public:
    int ReadNodeValues(const CRoadSegment&, uint32_t&, uint32_t&, uint32_t&) override { return 0; }
};

class SearchInit : public ::testing::Test {
protected:
    SearchInit()
    {
        m_profile.classes = {cvnRCDistanceClass::Default(kLevels), cvnRCDistanceClass::Default(kLevels),
                             cvnRCDistanceClass::Default(kLevels)};
        m_profile.classes[0].upperLimit = 3.0;
        m_profile.classes[1].upperLimit = 10.0;
        m_profile.levelUse.assign(kLevels, cvnRCSearchSetUse{});
        for (cvnRCSearchSetUse& u : m_profile.levelUse) {
            u.used = 1;
            u.minimumDistance = 0.0;
        }
        m_profile.mixedModeLevels = 2;
        m_start.SetMapPoint(100, 200);
        m_destination.SetMapPoint(300, 400);
    }

    std::unique_ptr<cvnRCSearch> Make(uint32_t profileIndex = kRCQuickest)
    {
        m_cost = std::make_unique<cvnRCSegmentCost>(nullptr, nullptr, m_profile, profileIndex, 0);
        m_evaluator = std::make_unique<cvnRCTransitionEvaluator>(m_map, *m_cost, m_view, m_params, nullptr, nullptr);
        cvnRCSearchSetup s;
        s.context.levels = kLevels;
        s.context.cost = m_cost.get();
        s.context.evaluator = m_evaluator.get();
        s.context.stats = &m_stats;
        s.context.profileIndex = profileIndex;
        s.profile = &m_profile;
        s.init.router = &m_router;
        s.init.layers = &m_groups;
        s.init.straightLine = &m_line;
        s.init.nodeValues = m_values;
        s.init.traffic = m_values != nullptr;
        return std::make_unique<cvnRCSearch>(s);
    }

    static constexpr uint32_t kLevels = 4;
    cvnRCProfile m_profile;
    cvnRCRouterState m_router;
    Groups m_groups;
    FixedLine m_line;
    IRCNodeValueSource* m_values = nullptr;
    cvnRCSearchStats m_stats;
    OpenTransitionMap m_map;
    cvnRCPenaltyView m_view;
    cvnRCEvaluatorParams m_params;
    std::unique_ptr<cvnRCSegmentCost> m_cost;
    std::unique_ptr<cvnRCTransitionEvaluator> m_evaluator;
    RouteEndpoint m_start;
    RouteEndpoint m_destination;
};

TEST_F(SearchInit, NodeOrderFollowsTheModeWord)
{
    ASSERT_EQ(m_start.AddCandidate(Candidate(1)), 1);
    ASSERT_EQ(m_destination.AddCandidate(Candidate(2)), 1);
    struct Case {
        uint32_t word;
        uint32_t profile;
        uint32_t mode;
        uint16_t threshold;
        uint32_t attributeBit;
    };
    const Case cases[] = {
        {0, kRCQuickest, 1, 0, 0},
        {1, kRCQuickest, 2, 0, 0},
        {2, kRCQuickest, 3, 2, 0},
        {0xFFFFFFFF, kRCQuickest, 3, 2, 0},
        {1, cvnRCTransitionEvaluator::kPedestrianProfile, 2, 0, 1},
    };
    for (const Case& c : cases) {
        m_router.options.searchMode = c.word;
        std::unique_ptr<cvnRCSearch> search = Make(c.profile);
        ASSERT_TRUE(search->Init(m_start, m_destination, false)) << c.word;
        EXPECT_EQ(search->Order().mode, c.mode) << c.word;
        EXPECT_EQ(search->Order().classThreshold, c.threshold) << c.word;
        EXPECT_EQ(search->Order().useAttributeBit, c.attributeBit) << c.word;
        EXPECT_EQ(search->State(), cvnRCSearch::kStateSearching);
    }
}

TEST_F(SearchInit, AnEndpointWithoutCandidatesGivesSevenAndAFailedBuildFails)
{
    ASSERT_EQ(m_start.AddCandidate(Candidate(1, 0, kArcSource)), 1);
    {
        m_router.cancel.store(1);
        std::unique_ptr<cvnRCSearch> search = Make();
        ASSERT_TRUE(search->Init(m_start, m_destination, false));
        EXPECT_EQ(search->State(), cvnRCSearch::kStateNoCandidates);
        cvnRCSearchOutcome out;
        EXPECT_TRUE(search->Run(m_start, m_destination, false, out));
        EXPECT_EQ(out.type, cvnRCSearch::kStateNoCandidates);
        EXPECT_EQ(search->Candidates(cvnRCSide::kStart).Count(), 1u);
    }
    {
        // The traffic node values cannot be read: the start list cannot be built.
        ASSERT_EQ(m_destination.AddCandidate(Candidate(2)), 1);
        FailingValues values;
        m_values = &values;
        std::unique_ptr<cvnRCSearch> search = Make();
        EXPECT_FALSE(search->Init(m_start, m_destination, false));
        cvnRCSearchOutcome out;
        out.type = 4;
        EXPECT_FALSE(search->Run(m_start, m_destination, false, out));
        EXPECT_EQ(out.type, cvnRCSearch::kStateFailed);
        m_values = nullptr;
    }
}

TEST_F(SearchInit, FrontsStartAtTheBaseLevelOrAtZeroOnASecondaryLayer)
{
    RouteEndpoint secondary;
    secondary.SetMapPoint(5, 5);
    ASSERT_EQ(secondary.AddCandidate(Candidate(7, 1)), 1);
    ASSERT_EQ(m_start.AddCandidate(Candidate(1)), 1);
    std::unique_ptr<cvnRCSearch> search = Make();
    m_router.cancel.store(1);
    ASSERT_TRUE(search->Init(m_start, secondary, false));
    EXPECT_EQ(search->Level(cvnRCSide::kStart), kLevels - 1);
    EXPECT_EQ(search->Level(cvnRCSide::kDestination), 0u);
    EXPECT_EQ(m_router.cancel.load(), 0u);   // a cancel of the last leg does not stop this one
    ASSERT_TRUE(search->Init(secondary, m_start, false));
    EXPECT_EQ(search->Level(cvnRCSide::kStart), 0u);
    EXPECT_EQ(search->Level(cvnRCSide::kDestination), kLevels - 1);
}

TEST_F(SearchInit, TheDistanceChoosesTheFirstClassThatHoldsIt)
{
    ASSERT_EQ(m_start.AddCandidate(Candidate(1)), 1);
    ASSERT_EQ(m_destination.AddCandidate(Candidate(2)), 1);
    m_profile.smallPathLengthGiven = 1;
    m_profile.smallPathLength = 4.0;
    struct Case {
        double distance;
        uint32_t chosen;
        bool small;
    };
    const Case cases[] = {{0.0, 0, true}, {3.0, 0, true}, {3.5, 1, true}, {4.0, 1, false}, {10.0, 1, false},
                          {1e12, 2, false}};
    for (const Case& c : cases) {
        m_line.distance = c.distance;
        std::unique_ptr<cvnRCSearch> search = Make();
        ASSERT_TRUE(search->Init(m_start, m_destination, false));
        EXPECT_DOUBLE_EQ(search->Distance(), c.distance);
        EXPECT_EQ(m_router.distanceClass, &m_profile.classes[c.chosen]) << c.distance;
        EXPECT_EQ(search->SmallPath(), c.small) << c.distance;
    }
}

TEST_F(SearchInit, OneLayerGroupSetsTheLowestLevel)
{
    ASSERT_EQ(m_start.AddCandidate(Candidate(1)), 1);
    ASSERT_EQ(m_start.AddCandidate(Candidate(2)), 1);
    ASSERT_EQ(m_destination.AddCandidate(Candidate(3)), 1);
    m_line.distance = 50.0;
    struct Case {
        std::map<uint32_t, std::pair<int32_t, uint8_t>> groups;
        uint32_t lowest;
    };
    const Case cases[] = {
        {{{1, {4, 1}}, {2, {4, 2}}, {3, {4, 0}}}, 2},   // the largest top byte of the group
        {{{1, {4, 1}}, {2, {5, 2}}, {3, {4, 0}}}, 0},   // two groups
        {{{1, {-1, 1}}, {2, {-1, 2}}, {3, {-1, 2}}}, 0},   // no group
        {{{1, {4, 1}}, {2, {4, 2}}}, 0},                // a layer without a record
    };
    for (const Case& c : cases) {
        m_groups.of = c.groups;
        std::unique_ptr<cvnRCSearch> search = Make();
        ASSERT_TRUE(search->Init(m_start, m_destination, false));
        EXPECT_EQ(search->LowestLevel(), c.lowest);
        const cvnRCLevelMap& map = search->LevelMap();
        EXPECT_EQ(map[0], kRCNoLevel);
        for (uint32_t level = 1; level < kLevels; ++level) {
            // Every set is used at this distance: the next level up, but never below the lowest.
            const uint32_t expected = level - 1 >= c.lowest ? level - 1 : kRCNoLevel;
            EXPECT_EQ(map[level], expected) << level << " lowest " << c.lowest;
        }
    }
}

TEST_F(SearchInit, ASecondaryEndpointLeavesTheLowestLevelAtZero)
{
    ASSERT_EQ(m_start.AddCandidate(Candidate(1)), 1);
    ASSERT_EQ(m_destination.AddCandidate(Candidate(3, 1)), 1);
    m_groups.of = {{1, {4, 2}}, {3, {4, 2}}};
    std::unique_ptr<cvnRCSearch> search = Make();
    ASSERT_TRUE(search->Init(m_start, m_destination, false));
    EXPECT_EQ(search->LowestLevel(), 0u);
}

}   // namespace
