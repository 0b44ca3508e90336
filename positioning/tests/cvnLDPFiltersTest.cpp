#include <gtest/gtest.h>

#include <vector>

#include "cvnLDPFilters.h"

namespace {

// The first value after construction, a reset or a gap is taken unchanged by every kind.
TEST(LDPFilters, FirstValueAfterStartResetOrGapIsTakenAsItIs)
{
    cvnLDPExpFilter exp;
    exp.Configure(0.7, 1, 1.0e10, 0.0, 10.0);
    cvnLDPMeanFilter mean;
    mean.Configure(0, 0.0, 0.0, 10.0);
    cvnLDPWindowFilter window;
    window.Configure(5, 1, 1.0e10, 0.0, 10.0);
    EXPECT_EQ(exp.Update(4.0, 1.0, false), 4.0);
    EXPECT_EQ(mean.Update(4.0, 1.0, false), 4.0);
    EXPECT_EQ(window.Update(4.0, 1.0, false), 4.0);
    EXPECT_DOUBLE_EQ(exp.Update(8.0, 2.0, false), 0.3 * 8.0 + 0.7 * 4.0);
    EXPECT_EQ(mean.Update(8.0, 2.0, false), 6.0);
    EXPECT_EQ(window.Update(8.0, 2.0, false), 6.0);
    // 10.5 s later: a gap above 10 s restarts all three.
    EXPECT_EQ(exp.Update(20.0, 12.5, false), 20.0);
    EXPECT_EQ(mean.Update(20.0, 12.5, false), 20.0);
    EXPECT_EQ(window.Update(20.0, 12.5, false), 20.0);
    exp.Reset();
    mean.Reset();
    window.Reset();
    EXPECT_EQ(exp.Update(1.0, 13.0, false), 1.0);
    EXPECT_EQ(mean.Update(1.0, 13.0, false), 1.0);
    EXPECT_EQ(mean.Count(), 1);
    EXPECT_EQ(window.Update(1.0, 13.0, false), 1.0);
}

// Max rejects k refuses k + 1 outliers in a row; the next one restarts at its value.
TEST(LDPFilters, OutliersAreRefusedUpToMaxRejectsPlusOneThenRestart)
{
    const struct {
        int maxRejects;
        double jump;
        double rate;
        std::vector<double> values;  // one a second from t = 1
        std::vector<int> rejected;
        double last;
    } cases[] = {
        {1, 5.0, 0.0, {10, 20, 21, 22, 23}, {0, 1, 1, 0, 0}, 23.0},
        {2, 5.0, 0.0, {10, 20, 21, 22, 23}, {0, 1, 1, 1, 0}, 23.0},
        {1, 5.0, 0.0, {10, 20, 12, 30}, {0, 1, 0, 1}, 12.0},  // an inlier clears the count
        {1, 1.0e10, 2.0, {10, 13, 11.5}, {0, 1, 0}, 11.5},     // 3 per second is too fast
        {0, 5.0, 2.0, {10, 50, 90}, {0, 0, 0}, 90.0},         // no tests at all
    };
    for (const auto& c : cases) {
        cvnLDPMeanFilter filter;
        filter.Configure(c.maxRejects, c.jump, c.rate, 10.0);
        std::vector<int> rejected;
        for (size_t i = 0; i < c.values.size(); ++i) {
            rejected.push_back(filter.Accept(c.values[i], 1.0 + static_cast<double>(i), false));
        }
        SCOPED_TRACE(c.maxRejects);
        EXPECT_EQ(rejected, c.rejected);
        EXPECT_EQ(filter.LastValue(), c.last);
    }
}

TEST(LDPFilters, ZeroCanMeanNoValue)
{
    cvnLDPMeanFilter mean;
    mean.Configure(0, 0.0, 0.0, 20.0);
    mean.Update(3.0, 1.0, true);
    EXPECT_EQ(mean.Accept(0.0, 2.0, true), 1);
    EXPECT_EQ(mean.Update(0.0, 2.0, true), 3.0);
    EXPECT_EQ(mean.Count(), 1);
    EXPECT_EQ(mean.Update(0.0, 3.0, false), 1.5);
}

TEST(LDPFilters, WindowAveragesTheLastNAccepted)
{
    cvnLDPWindowFilter window;
    window.Configure(5, 1, 80.0, 12.0, 10.0);
    double mean = 0.0;
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(window.Full(), i > 5);
        mean = window.Update(i, i, false);
    }
    EXPECT_EQ(mean, 5.0);
    // A refused value leaves the mean.
    EXPECT_EQ(window.Update(100.0, 8.0, false), 5.0);
    EXPECT_EQ(window.Update(8.0, 9.0, false), 6.0);
}

TEST(LDPFilters, AdaptiveWeightFollowsTheValueAndUpdateWithRestoresIt)
{
    const struct {
        double x;
        bool plain;
        double weight;
    } cases[] = {
        {5.0, true, 0.3},
        {10.0, true, 0.12},
        {5.0, false, 0.3},    // q = 1: 0.6 * 1 / 2
        {10.0, false, 0.48},  // q = 4: 0.6 * 4 / 5
        {50.0, false, 60.0 / 101.0},  // q = 100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        cvnLDPAdaptiveExpFilter filter;
        filter.Configure(5.0, 0.0, 0.6, 1, 1.0e10, 0.0, 10.0);
        filter.Update(c.x * 2.0, 1.0, false, c.plain);  // start state 2x
        const double s = filter.Update(c.x, 2.0, false, c.plain);
        EXPECT_NEAR(s, (1.0 - c.weight) * c.x + c.weight * 2.0 * c.x, 1e-9);
    }
    cvnLDPAdaptiveExpFilter capped;
    capped.Configure(-1.0, 0.0, 0.99, 1, 1.0e10, 0.0, 10.0);
    capped.Update(0.0, 1.0, false, true);
    EXPECT_NEAR(capped.Update(10.0, 2.0, false, true), 0.05 * 10.0, 1e-9);

    cvnLDPAdaptiveExpFilter filter;
    filter.Configure(5.0, 0.0, 0.6, 1, 1.0e10, 0.0, 10.0);
    filter.Update(10.0, 1.0, false, true);
    EXPECT_NEAR(filter.UpdateWith(20.0, 2.0, 0.8, 0.0, false, true), 0.2 * 20.0 + 0.8 * 10.0, 1e-9);
    EXPECT_EQ(filter.Weight(), 0.6);
    // Weight 0.6 and scale 5 again: x = 5 smooths with 0.3.
    const double s = filter.Value();
    EXPECT_NEAR(filter.Update(5.0, 3.0, false, true), 0.7 * 5.0 + 0.3 * s, 1e-9);
}

}  // namespace
