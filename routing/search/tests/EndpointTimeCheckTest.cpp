// The endpoint time check over a scripted road network: which candidates are judged, at what
// time, and how the restriction states and the reach limit decide.
#include "CRoutingConfig.h"
#include "EngTimeRestrictionSwitch.h"
#include "GridConfig.h"
#include "cvnRCContext.h"
#include "cvnRCEndpointTimeCheck.h"
#include "cvnRCTransitionEvaluator.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

constexpr uint32_t kFails = 99;   // the scripted evaluation fails

class ScriptedTimes final : public IEndpointTimeMap {
public:
    int GetTimeRestriction(const CRoadSegment& segment, uint8_t index, const CDateTime& time,
                           uint32_t& state) override
    {
        calls.push_back({segment.featureId.recordNumber, index, time});
        const uint32_t s = states.count(segment.featureId.recordNumber) != 0 ? states[segment.featureId.recordNumber] : 2;
        if (s == kFails) {
            return 0;
        }
        state = s;
        return 1;
    }

    struct Call {
        uint32_t record;
        uint8_t index;
        CDateTime time;
    };
    std::map<uint32_t, uint32_t> states;
    std::vector<Call> calls;
};

// A candidate on road `record`, `x` degrees east of the start; with time rules unless told.
cvnRCEndpointCandidate Candidate(uint32_t record, double x = 0.001, bool timeRules = true)
{
    cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
    c.segment.featureId.layerWord = 0;
    c.associated = c.segment;
    c.associated.featureId.recordNumber = record;
    c.associated.attributes = CRoadSegment::kFilled | (timeRules ? CRoadSegment::kTimeDay : 0u);
    c.byte = static_cast<uint8_t>(record);
    c.x = x;
    c.y = 0.0;
    c.secondaryLayer = 0;
    return c;
}

RouteEndpoint Endpoint(const std::vector<cvnRCEndpointCandidate>& candidates)
{
    RouteEndpoint e;
    e.SetMapPoint(0, 0);
    for (const cvnRCEndpointCandidate& c : candidates) {
        EXPECT_EQ(e.AddCandidate(c), 1);
    }
    return e;
}

class EndpointTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One map unit is 1e-5 degrees; the Manhattan measure is twice dx + dy.
        SetGridMeasure(m_config);
        CRoutingConfig::SetCurrent(&m_config);
        EngTimeRestrictionSwitch = 1;
    }
    void TearDown() override
    {
        EngTimeRestrictionSwitch = 0;
        CRoutingConfig::SetCurrent(nullptr);
    }

    int Blocked(const RouteEndpoint& start, const RouteEndpoint& destination, const RouteStopList* stops = nullptr)
    {
        EndpointTimeCheck check(m_times, start, destination, m_departure, stops, m_options);
        return check.IsBlocked();
    }

    CRoutingConfig m_config;
    ScriptedTimes m_times;
    cvnRCRouterOptions m_options;
    CDateTime m_departure{2026, 3, 2, 10, 0, 0};
};

TEST_F(EndpointTime, StatesDecideByTheEndpointsRole)
{
    // States: 0 open only to leave, 1 only to arrive, 2 open, 3 closed, 99 not evaluated.
    struct Case {
        const char* name;
        uint32_t start, stop, destination;
        int expected;
    } const cases[] = {
        {"all open", 2, 2, 2, 0},
        {"leave-only start", 0, 0, 2, 0},
        {"leave-only destination", 2, 2, 0, 1},
        {"arrive-only destination", 2, 2, 1, 0},
        {"arrive-only start", 1, 2, 2, 1},
        {"arrive-only stop: a stop is left", 2, 1, 2, 1},
        {"closed stop", 2, 3, 2, 1},
        {"unevaluated is usable", kFails, kFails, kFails, 0},
    };
    for (const Case& c : cases) {
        m_times.states = {{1, c.start}, {2, c.stop}, {3, c.destination}};
        RouteStop stop;
        stop.set = 1;
        stop.GetFirstEndpoint() = Endpoint({Candidate(2)});
        stop.GetSecondEndpoint() = Endpoint({Candidate(4)});   // never judged
        m_times.states[4] = 3;
        RouteStopList stops;
        ASSERT_EQ(stops.Append(stop), 1);
        EXPECT_EQ(Blocked(Endpoint({Candidate(1)}), Endpoint({Candidate(3)}), &stops), c.expected) << c.name;
    }
}

TEST_F(EndpointTime, CandidatesAndTheSwitch)
{
    m_times.states = {{1, 3}, {2, 2}};
    // One usable candidate is enough; a road without time rules is never asked about.
    EXPECT_EQ(Blocked(Endpoint({Candidate(1), Candidate(2)}), Endpoint({Candidate(5, 0.001, false)})), 0);
    EXPECT_EQ(m_times.calls.size(), 2u);
    EXPECT_EQ(m_times.calls[0].index, 1);   // the candidate's restriction index is handed on
    EXPECT_EQ(Blocked(Endpoint({Candidate(1)}), Endpoint({Candidate(2)})), 1);
    EXPECT_EQ(Blocked(Endpoint({}), Endpoint({Candidate(2)})), 1);   // nothing to start from

    m_times.calls.clear();
    EngTimeRestrictionSwitch = 0;
    EXPECT_EQ(Blocked(Endpoint({Candidate(1)}), Endpoint({Candidate(1)})), 0);
    EXPECT_TRUE(m_times.calls.empty());
}

TEST_F(EndpointTime, DestinationIsJudgedWhenTheRouteWouldReachIt)
{
    m_times.states = {{3, 2}};
    // 5 degrees east: 500,000 map units, a measure of 1,000,000 length units, 1,000 seconds.
    ASSERT_EQ(Blocked(Endpoint({Candidate(1, 0.0)}), Endpoint({Candidate(3, 5.0)})), 0);
    ASSERT_EQ(m_times.calls.size(), 2u);
    EXPECT_EQ(m_times.calls[0].time.Equals(m_departure), 1);   // the start at the departure
    const CDateTime& t = m_times.calls[1].time;
    EXPECT_EQ(t.Equals(CDateTime(2026, 3, 2, 10, 16, 40)), 1)
        << t.hour << ":" << t.minute << ":" << t.second;

    // Past the reach limit (time radius 10: 360,000 length units) a destination is not judged.
    m_times.states = {{3, 3}};
    m_times.calls.clear();
    m_options.timeRadius = 10;
    EXPECT_EQ(Blocked(Endpoint({Candidate(1, 0.0)}), Endpoint({Candidate(3, 5.0)})), 0);
    EXPECT_EQ(m_times.calls.size(), 1u);
    EXPECT_EQ(Blocked(Endpoint({Candidate(1, 0.0)}), Endpoint({Candidate(3, 0.01)})), 1);   // within it
    // The start is judged wherever it lies.
    m_times.states = {{1, 3}};
    EXPECT_EQ(Blocked(Endpoint({Candidate(1, 5.0)}), Endpoint({Candidate(3, 0.01)})), 1);

    // Without the cosine table nothing is measured: the destination is not waved through as
    // far away, but judged at the departure.
    m_config.settings.tableValid = 0;
    m_times.states = {{3, 3}};
    m_times.calls.clear();
    EXPECT_EQ(Blocked(Endpoint({Candidate(1, 0.0)}), Endpoint({Candidate(3, 5.0)})), 1);
    ASSERT_EQ(m_times.calls.size(), 2u);
    EXPECT_EQ(m_times.calls[1].time.Equals(m_departure), 1);
}

TEST(TimeEstimate, RadiusCacheAndUnmeasuredDistances)
{
    const CDateTime departure(2026, 3, 2, 23, 59, 0);
    {
        cvnRCTimeEstimate estimate(departure, {0, 0}, 1000);
        EXPECT_EQ(estimate.EstimateTimeAt({10, 0}), 0);   // no configuration: nothing measured
        EXPECT_EQ(estimate.CurrentTime().Equals(departure), 1);
    }
    CRoutingConfig config;
    config.metricLength = 1;
    config.settings.cosLatTable = {3};
    config.settings.cosLatTableSize = 1;
    config.settings.multiplier = 3;
    config.settings.step = 1;
    config.settings.tableValid = 1;
    CRoutingConfig::SetCurrent(&config);
    cvnRCTimeEstimate estimate(departure, {0, 0}, 200000);
    EXPECT_EQ(estimate.EstimateTimeAt({30000, 0}), 1);   // 60,000 units: 60 seconds, into the next day
    EXPECT_EQ(estimate.CurrentTime().Equals(CDateTime(2026, 3, 3, 0, 0, 0)), 1);
    EXPECT_EQ(estimate.EstimateTimeAt({100000, 0}), 0);   // outside: the time stays
    EXPECT_EQ(estimate.CurrentTime().Equals(CDateTime(2026, 3, 3, 0, 0, 0)), 1);
    EXPECT_EQ(estimate.PointInRadius(), 0);
    EXPECT_EQ(estimate.EstimateTimeAt({30000, 0}), 1);
    CRoutingConfig::SetCurrent(nullptr);
}

}  // namespace
