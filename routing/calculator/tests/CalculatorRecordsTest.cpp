// The calculator's client records: options round trip, the request it builds, the cancel
// handle, the progress observer and the cost adjuster adaptor.
#include "cvnRCCalculatorRecords.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(CalculatorOptionsTest, SetThenGetGivesTheSameRecordWithFlagsAsZeroOrOne)
{
    cvnRCRouteOptions in;
    cvnRC_ClearProfileFallbacks(in.fallbacks);
    EXPECT_TRUE(cvnRC_SetProfileFallback(in.fallbacks, {5, 0}, kRCPedestrian));
    in.searchMode = 0;
    in.profileIndex = kRCPedestrian;
    in.word = 7;
    in.arrivalTolerancePercent = -3;
    in.timeRadius = 12;

    struct Row {
        uint8_t given;
        uint8_t reported;
    };
    for (const Row& row : {Row{0, 0}, Row{1, 1}, Row{2, 1}, Row{255, 1}}) {
        in.expandToBaseLevel = row.given;
        in.restrictionOption = row.given;
        cvnRCRouterOptions state;
        state.timeRadius = 99;   // overwritten: defaults first, then the record
        cvnRC_OptionsFromPublic(in, state);
        cvnRCRouteOptions out;
        cvnRC_OptionsToPublic(state, out);
        SCOPED_TRACE(static_cast<int>(row.given));
        EXPECT_EQ(out.expandToBaseLevel, row.reported);
        EXPECT_EQ(out.restrictionOption, row.reported);
        EXPECT_EQ(state.expandToBaseLevel, row.reported);   // what the search acts on agrees
        EXPECT_EQ(out.searchMode, 0u);
        EXPECT_EQ(out.profileIndex, kRCPedestrian);
        EXPECT_EQ(out.word, 7u);
        EXPECT_EQ(out.arrivalTolerancePercent, -3);
        EXPECT_EQ(out.timeRadius, 12);
        for (uint32_t i = 0; i < kRCProfileCount; ++i) {
            EXPECT_EQ(out.fallbacks[i].distanceLimitKm, i == kRCPedestrian ? 5 : -1);
            EXPECT_EQ(out.fallbacks[i].substitute, 0u);
        }
    }
    // A stored word other than 1 reads as unset.
    cvnRCRouterOptions state;
    state.expandToBaseLevel = 2;
    cvnRCRouteOptions out;
    cvnRC_OptionsToPublic(state, out);
    EXPECT_EQ(out.expandToBaseLevel, 0);
}

TEST(CalculatorOptionsTest, FallbackIsStoredOnlyForProfileIndexes)
{
    cvnRCProfileFallback table[kRCProfileCount];
    EXPECT_FALSE(cvnRC_SetProfileFallback(table, {5, 14}, 0));
    EXPECT_FALSE(cvnRC_SetProfileFallback(table, {5, 0}, 14));
    EXPECT_EQ(table[0].distanceLimitKm, -1);
    EXPECT_TRUE(cvnRC_SetProfileFallback(table, {5, 13}, 13));
    EXPECT_EQ(table[13].substitute, 13u);
}

class CountingAdjuster final : public IRouteCostAdjuster {
public:
    uint32_t SegmentCost(const CRoadSegment&, uint32_t value, const CDateTime& time) override
    {
        seen = time;
        return value * 2;
    }
    uint32_t MovePenalty(const CRoadSegment&, const CRoadSegment&, uint32_t value, const CDateTime&) override
    {
        return value + 5;
    }
    CDateTime seen;
};

TEST(CalculatorRequestTest, WithoutDepartureListenerOrAdjusterTheRequestCarriesNulls)
{
    cvnRCProgress progress;
    cvnRCCostAdjusterAdaptor adjuster;
    cvnRCRequest request;
    request.trafficWanted = 1;   // cleared first
    cvnRCRouteRequest client;
    cvnRC_BuildRequest(&client, progress, adjuster, request);
    EXPECT_EQ(request.departure, nullptr);
    EXPECT_EQ(request.progressObserver, nullptr);
    EXPECT_EQ(request.costAdjuster, nullptr);
    EXPECT_EQ(request.trafficSource, nullptr);
    EXPECT_EQ(request.timeSkipListener, nullptr);
    EXPECT_EQ(request.trafficWanted, 0u);
    EXPECT_EQ(request.timeRulesWanted, 0u);
    EXPECT_EQ(request.forbiddenMoves, nullptr);
    EXPECT_EQ(request.traceSink, nullptr);

    cvnRC_BuildRequest(nullptr, progress, adjuster, request);
    EXPECT_EQ(request.searchKey, nullptr);
}

TEST(CalculatorRequestTest, HoldersAreReadThroughAndCountsNeedTheirLists)
{
    cvnRCMoveList moves;
    cvnRCMoveListHolder movesHolder{0, &moves};
    cvnRCDateTime when{2026, 12, 20, 8, 0, 0};
    cvnRCDepartureHolder departure{&when};
    CountingAdjuster client;
    const int32_t key[2] = {1, 2};
    cvnRCRouteRequest r;
    r.forbiddenMoves = &movesHolder;
    r.departure = &departure;
    r.trafficWanted = 1;
    r.timeRulesWanted = 1;
    r.avoidedCount = 3;   // without a list
    r.timeAreaCount = 4;
    r.searchKey = key;
    r.searchKeyLength = 2;
    r.costAdjuster = &client;

    cvnRCProgress progress;
    cvnRCCostAdjusterAdaptor adjuster;
    cvnRCRequest request;
    cvnRC_BuildRequest(&r, progress, adjuster, request);
    EXPECT_EQ(request.forbiddenMoves, &moves);
    EXPECT_EQ(request.departure, &when);
    EXPECT_EQ(request.trafficWanted, 1u);
    EXPECT_EQ(request.timeRulesWanted, 1u);
    EXPECT_EQ(request.avoidedCount, 0u);
    EXPECT_EQ(request.timeAreaCount, 0u);
    EXPECT_EQ(request.searchKey, key);
    EXPECT_EQ(request.searchKeyLength, 2u);
    EXPECT_EQ(request.costAdjuster, &adjuster);
    EXPECT_EQ(adjuster.Client(), &client);
    EXPECT_EQ(request.progressObserver, nullptr);
    EXPECT_EQ(request.trafficSource, nullptr);

    // The next request without an adjuster leaves none behind.
    const cvnRCRouteRequest bare;
    cvnRC_BuildRequest(&bare, progress, adjuster, request);
    EXPECT_EQ(adjuster.Client(), nullptr);
}

TEST(CalculatorAdjusterTest, ForwardsWithTheDateOrPassesTheValue)
{
    cvnRCCostAdjusterAdaptor adaptor;
    const CRoadSegment s = CRoadSegment::Empty();
    const CDateTime when(2026, 12, 20, 8, 30, 0);
    EXPECT_EQ(adaptor.AdjustSegmentCost(s, 40, when), 40u);
    EXPECT_EQ(adaptor.AdjustPenalty(s, s, 40, when), 0u);
    CountingAdjuster client;
    adaptor.SetClient(&client);
    EXPECT_EQ(adaptor.AdjustSegmentCost(s, 40, when), 80u);
    EXPECT_EQ(client.seen.Equals(when), 1);
    EXPECT_EQ(adaptor.AdjustPenalty(s, s, 40, when), 45u);
}

TEST(CalculatorCancelTest, HandleSetsTheFlagFromAnotherThread)
{
    std::atomic<uint32_t> flag{0};
    cvnRCCancelHandle handle(&flag);
    std::thread other([&handle] { handle.Cancel(); });
    other.join();
    EXPECT_EQ(flag.load(), 1u);
    cvnRCCancelHandle none(nullptr);
    none.Cancel();   // no flag: nothing happens
}

class RecordingListener final : public IRouteProgressListener {
public:
    void Report(float percent, uint32_t) override { percents.push_back(percent); }
    void Step(int32_t x, int32_t, uint32_t cost, uint32_t first, uint32_t direction, uint32_t second) override
    {
        steps.push_back({static_cast<uint32_t>(x), cost, first, direction, second});
    }
    void Connection(int32_t, int32_t, uint32_t cost, bool rejected) override
    {
        connections.push_back(rejected ? cost + 1000 : cost);
    }
    std::vector<float> percents;
    std::vector<std::vector<uint32_t>> steps;
    std::vector<uint32_t> connections;
};

TEST(CalculatorProgressTest, EveryHundredthStepMovesTheClosestPointAndReportsThePercent)
{
    cvnRCProgress progress;
    progress.ReportStep({1, 1}, 1, 0);   // no listener: counted, nothing reported
    RecordingListener listener;
    progress.SetListener(&listener);
    progress.Begin({0, 0}, {1000, 0});
    progress.SetValues(2, 3);
    for (uint32_t i = 0; i < 99; ++i) {
        progress.ReportStep({500, 0}, 7, 0);
    }
    EXPECT_TRUE(listener.steps.empty());
    progress.ReportStep({250, 0}, 7, 0);   // forward front a quarter of the way
    ASSERT_EQ(listener.percents.size(), 1u);
    EXPECT_FLOAT_EQ(listener.percents[0], 25.0f);
    EXPECT_EQ(listener.steps[0], (std::vector<uint32_t>{250, 7, 2, 0, 3}));
    for (uint32_t i = 0; i < 100; ++i) {
        progress.ReportStep({500, 0}, 9, 1);   // backward front half the way
    }
    EXPECT_FLOAT_EQ(listener.percents.back(), 75.0f);
    for (uint32_t i = 0; i < 100; ++i) {
        progress.ReportStep({100, 0}, 9, 0);   // farther than its closest point: no change
    }
    EXPECT_FLOAT_EQ(progress.LastPercent(), 75.0f);
    progress.ReportConnection({3, 4}, 11, true);
    progress.ReportConnection({3, 4}, 12, false);
    EXPECT_EQ(listener.connections, (std::vector<uint32_t>{1011, 12}));

    progress.Begin({5, 5}, {5, 5});   // nothing to cover
    for (uint32_t i = 0; i < 100; ++i) {
        progress.ReportStep({5, 5}, 1, 0);
    }
    EXPECT_FLOAT_EQ(progress.LastPercent(), 0.0f);
}

}  // namespace
