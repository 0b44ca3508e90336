// The session's routing context and router state, the forbidden-move list and the statistics.
#include "cvnRCContext.h"

#include <gtest/gtest.h>

namespace {

CRoadSegment Seg(uint32_t record, uint32_t a, uint32_t b)
{
    CRoadSegment s;
    s.featureId.recordNumber = record;
    s.featureId.elementIndex = 0;
    s.featureId.layerWord = 1;
    s.endWordA = static_cast<uint16_t>(a);
    s.endWordB = static_cast<uint16_t>(b);
    s.attributes = CRoadSegment::kFilled | 2u << 3 | 1u << 12 | 5u << 15;
    return s;
}

TEST(RoutingContext, MadeOnceWithTheSessionAndItsDefaults)
{
    EXPECT_EQ(cvnRC_GetContext(nullptr), nullptr);
    auto session = std::make_unique<CMapSessionBase>();
    cvnRCContext* context = cvnRC_GetContext(session.get());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(cvnRC_GetContext(session.get()), context);
    EXPECT_EQ(context->session, session.get());
    for (uint32_t action : context->attributeActions) {
        EXPECT_EQ(action, kRCNoAttributeAction);
    }
    cvnRCRouterState* router = cvnRC_GetRouterState(session.get());
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(router->options.searchMode, 1u);
    EXPECT_EQ(router->options.word, 1u);
    EXPECT_EQ(router->options.timeRadius, -1);
    EXPECT_EQ(router->options.fallbacks[13].distanceLimitKm, -1);
    EXPECT_EQ(router->penaltyView.penalties, router->penalties);
    EXPECT_EQ(router->memory.Allocator(), nullptr);
    EXPECT_EQ(router->memory.SetupAllocator(cvnRCMemoryRequest{}), 1);   // the engine pool
    // A departure the context owns goes with the session (the sanitizer sees a leak otherwise).
    context->departure = std::make_unique<cvnRCDateTime>(cvnRCDateTime{2026, 12, 19, 8, 0, 0});
    session.reset();
}

TEST(RoutingContext, StatisticsSumExceptTwoMaxima)
{
    cvnRCContext context;
    const uint32_t first[kRCStatisticsWords] = {1, 2, 3, 40, 5, 6, 70, 8, 9, 10};
    const uint32_t second[kRCStatisticsWords] = {1, 1, 1, 4, 1, 1, 700, 1, 1, 1};
    context.AddStatistics(first);
    context.AddStatistics(second);
    const uint32_t expected[kRCStatisticsWords] = {2, 3, 4, 40, 6, 7, 700, 9, 10, 11};
    for (uint32_t i = 0; i < kRCStatisticsWords; ++i) {
        EXPECT_EQ(context.statistics[i], expected[i]) << i;
    }
    context.ClearStatistics();
    EXPECT_EQ(context.statistics[6], 0u);
}

TEST(RoutingContext, PenaltyViewFollowsTheProfile)
{
    cvnRCRouterState router;
    router.profile.rampPenaltyMode = 2;
    router.profile.roundaboutPenaltiesGiven = 1;
    router.profile.flags = 5;
    router.RefreshPenaltyView();
    EXPECT_EQ(router.penaltyView.rampMode, 2u);
    EXPECT_EQ(router.penaltyView.roundaboutPenaltiesGiven, 1);
    EXPECT_EQ(router.penaltyView.profileFlags, 5);
    EXPECT_EQ(router.penaltyView.listener, nullptr);
}

TEST(ForbiddenMoves, MatchByFeatureOrientationAndSharedNode)
{
    cvnRCMoveList list;
    const CRoadSegment from = Seg(1, 1, 2);
    const CRoadSegment to = Seg(2, 3, 4);
    EXPECT_EQ(list.Find(from, to), cvnRCMoveList::kNotFound);
    EXPECT_EQ(list.AddUnique(from, to), cvnRCMoveList::kAdded);
    EXPECT_EQ(list.AddUnique(from, to), cvnRCMoveList::kAlreadyListed);
    EXPECT_EQ(list.AddUnique(Seg(1, 5, 6), to), cvnRCMoveList::kAdded);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Find(Seg(1, 5, 6), to), 1);
    // Another node at the junction end, the other orientation or an empty record: no match.
    EXPECT_EQ(list.Find(Seg(1, 1, 7), to), cvnRCMoveList::kNotFound);
    EXPECT_EQ(list.Find(from, Seg(2, 4, 3)), cvnRCMoveList::kNotFound);
    EXPECT_EQ(list.Find(from, CRoadSegment::Empty()), cvnRCMoveList::kNotFound);
    // The backward front asks with the pair turned around.
    EXPECT_TRUE(list.Contains(from, to, false));
    EXPECT_FALSE(list.Contains(from, to, true));
    EXPECT_TRUE(list.Contains(to.Reversed(), from.Reversed(), true));

    cvnRCMoveList copy;
    ASSERT_EQ(copy.CopyFrom(list), 1);
    EXPECT_EQ(copy.Count(), 2u);
    copy.Remove(0);
    copy.Remove(5);
    EXPECT_EQ(copy.Count(), 1u);
    EXPECT_EQ(copy.Find(Seg(1, 5, 6), to), 0);
    EXPECT_EQ(list.Count(), 2u);
}

}  // namespace
