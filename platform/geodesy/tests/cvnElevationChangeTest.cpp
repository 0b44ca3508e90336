#include <gtest/gtest.h>

#include <vector>

#include "IElevationSource.h"
#include "cvnElevationChange.h"

namespace {

// Records the points asked for and answers with a scripted profile.
class FakeElevationSource final : public IElevationSource {
public:
    std::vector<int16_t> profile;  // repeated from the start when shorter than asked
    uint32_t answer = kElevationsFilled;
    std::vector<double> points;

    uint32_t GetElevations(const double* pts, int32_t count, int16_t* elevations) override
    {
        points.assign(pts, pts + 2 * count);
        if (answer != kElevationsFilled)
            return answer;
        for (int32_t i = 0; i < count; ++i)
            elevations[i] = profile.empty() ? 0 : profile[i % profile.size()];
        return answer;
    }
    int32_t Samples() const { return static_cast<int32_t>(points.size() / 2); }
    uint16_t GetLevelCount() override { return 0; }
    int GetLevelInfo(int32_t, CElevationLevelInfo*) override { return 0; }
    double GetElevationValue(const double*) override { return 0.0; }
    IElevationProfile* CreateProfile() override { return nullptr; }
};

TEST(cvnElevationChange, SamplesEveryFiftyMetresOfLatitudeFromTwoToOneHundredAndOne)
{
    struct Case {
        int32_t dLongitude, dLatitude;  // micro-degrees from (8 E, 47 N)
        int32_t samples;
        const char* what;
    };
    const Case cases[] = {
        {0, 90, 2, "10 m"},
        {0, 0, 2, "no distance"},
        {0, 9000, 20, "1 km: 0.009 degree × 2222.4"},
        {9000, 0, 20, "1 km of longitude degrees, not scaled by latitude"},
        {0, 90000, 101, "10 km"},
        {20000000, 0, 101, "20 degrees: capped, not wrapped in 16 bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeElevationSource source;
        source.profile = {100};
        const int32_t lon1 = 8000000, lat1 = 47000000;
        cvnElevationChange(&source, lon1, lat1, lon1 + c.dLongitude, lat1 + c.dLatitude, nullptr, nullptr);
        ASSERT_EQ(source.Samples(), c.samples);
        // Geographic form: longitude, then the latitude negated, start and end included.
        EXPECT_DOUBLE_EQ(source.points[0], 8.0);
        EXPECT_DOUBLE_EQ(source.points[1], -47.0);
        EXPECT_NEAR(source.points[2 * c.samples - 2], (lon1 + c.dLongitude) * 1e-6, 1e-12);
        EXPECT_NEAR(source.points[2 * c.samples - 1], -(lat1 + c.dLatitude) * 1e-6, 1e-12);
        const double step = (source.points[3] - source.points[1]);
        for (int32_t k = 1; k < c.samples; ++k)
            EXPECT_NEAR(source.points[2 * k + 1] - source.points[2 * k - 1], step, 1e-12);
    }
}

TEST(cvnElevationChange, NetChangeWithDescentAndAscent)
{
    FakeElevationSource source;
    // 20 samples over 1 km: up 30, down 50, up 5 ... repeated.
    source.profile = {200, 230, 180, 185};
    int32_t descent = 1;
    int32_t ascent = -1;
    const int32_t net = cvnElevationChange(&source, 0, 0, 0, 9000, &descent, &ascent);
    ASSERT_EQ(source.Samples(), 20);
    // Samples 0..19 run through the profile five times; the last is 185.
    EXPECT_EQ(net, 185 - 200);
    EXPECT_EQ(descent, -50 * 5);
    EXPECT_EQ(ascent, 30 * 5 + 5 * 5 + 15 * 4);
    EXPECT_EQ(ascent + descent, net);

    int32_t onlyAscent = 0;
    EXPECT_EQ(cvnElevationChange(&source, 0, 0, 0, 9000, nullptr, &onlyAscent), net);
    EXPECT_EQ(onlyAscent, ascent);
}

TEST(cvnElevationChange, FailsWithoutDataAndLeavesTheSums)
{
    FakeElevationSource source;
    source.answer = IElevationSource::kNoElevationData;
    int32_t descent = 7;
    int32_t ascent = 8;
    EXPECT_EQ(cvnElevationChange(&source, 0, 0, 0, 9000, &descent, &ascent), kCvnElevationChangeFailed);
    EXPECT_EQ(descent, 7);
    EXPECT_EQ(ascent, 8);
    EXPECT_EQ(cvnElevationChange(nullptr, 0, 0, 0, 9000, &descent, &ascent), kCvnElevationChangeFailed);
    EXPECT_EQ(descent, 7);
}

}  // namespace
