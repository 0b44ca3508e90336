#include "ManeuverFixture.h"
#include "cvnRoadNameCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using cvnManeuverTesting::ManeuverFixture;

class RoadNameCacheTest : public ::testing::Test {
protected:
    // Road i runs east along y = 100 * i.
    uint32_t AddRoad(const std::string& name)
    {
        const int32_t y = static_cast<int32_t>(100 * ++m_roads);
        return fx.Add({{0, y}, {50, y}}, name);
    }
    ManeuverFixture fx;
    int m_roads = 0;
};

TEST_F(RoadNameCacheTest, BothDirectionsShareOneEntryAndTheLeastRecentIsReused)
{
    ASSERT_TRUE(fx.net.Ready());
    std::vector<CRoadSegment> s;
    for (int i = 0; i < 11; ++i)
        s.push_back(fx.Segment(AddRoad("Road" + std::to_string(i)), 0));
    cvnRoadNameCache cache(fx.Client());
    EXPECT_TRUE(cache.HasName(s[0]));
    EXPECT_TRUE(cache.HasName(s[0].Reversed()));
    EXPECT_EQ(fx.nameReads, 1u);
    for (int i = 1; i < 10; ++i)
        EXPECT_TRUE(cache.HasName(s[i]));
    EXPECT_TRUE(cache.HasName(s[0]));   // s[1] is now the least recent
    EXPECT_EQ(fx.nameReads, 10u);
    EXPECT_TRUE(cache.HasName(s[10]));   // reuses s[1]'s entry
    EXPECT_EQ(fx.nameReads, 11u);
    EXPECT_TRUE(cache.HasName(s[0]));
    EXPECT_TRUE(cache.HasName(s[2]));
    EXPECT_EQ(fx.nameReads, 11u);
    EXPECT_TRUE(cache.HasName(s[1]));
    EXPECT_EQ(fx.nameReads, 12u);
    EXPECT_EQ(cache.Questions(), 16u);
    EXPECT_EQ(cache.Fills(), 12u);
}

TEST_F(RoadNameCacheTest, RoadsAreComparedByBaseAndType)
{
    // Stored names: base, tab and type, then 0x10 and a prefix, 0x11 and a suffix.
    const CRoadSegment northMain = fx.Segment(AddRoad("Main\tSt\x10N"), 0);
    const CRoadSegment mainSouth = fx.Segment(AddRoad("Main\tSt\x11S"), 0);
    const CRoadSegment mainAve = fx.Segment(AddRoad("Main\tAve"), 0);
    const CRoadSegment unnamedA = fx.Segment(AddRoad(""), 0);
    const CRoadSegment unnamedB = fx.Segment(AddRoad(""), 0);
    const uint32_t bypass = AddRoad("");
    fx.Attach(bypass, {{"Bypass", 0}});
    cvnRoadNameCache cache(fx.Client());

    EXPECT_TRUE(cache.IsSameRoad(northMain, mainSouth));
    EXPECT_FALSE(cache.IsSameRoad(northMain, mainAve));
    EXPECT_TRUE(cache.IsSameRoad(unnamedA, unnamedB));
    EXPECT_FALSE(cache.IsSameRoad(unnamedA, mainAve));
    EXPECT_TRUE(cache.IsSameRoad(unnamedA, unnamedA.Reversed()));
    EXPECT_STREQ(cache.GetDisplayNames(northMain, false).names[0], "N Main St");
    EXPECT_STREQ(cache.GetKeyNames(northMain, false).names[0], "Main St");

    // The attached name counts once the names were read with refresh.
    const CRoadSegment b = fx.Segment(bypass, 0);
    EXPECT_FALSE(cache.HasName(b));
    EXPECT_FALSE(cache.IsSameRoad(b, mainAve));
    EXPECT_TRUE(cache.HasName(b));
    EXPECT_STREQ(cache.GetDisplayNames(b, false).names[1], "Bypass");
}

TEST(RoadNameOrder, FirstThenOthersThenValueFive)
{
    cvnRoadNameSet in;
    const uint16_t seconds[] = {5, 5, 1, 5, 2};
    for (int i = 0; i < 5; ++i) {
        std::snprintf(in.names[i], sizeof in.names[i], "n%d", i);
        in.secondCodes[i] = seconds[i];
        in.values[i] = i;
    }
    in.count = 5;
    cvnRoadNameSet out;
    ASSERT_EQ(cvnRoadNameCache::OrderNames(in, out), 1);
    const char* order[] = {"n0", "n2", "n4", "n1", "n3"};
    ASSERT_EQ(out.count, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(out.names[i], order[i]);
    EXPECT_EQ(out.values[1], 2);

    in.count = 0;
    EXPECT_EQ(cvnRoadNameCache::OrderNames(in, out), 1);
    EXPECT_EQ(out.count, 0);
    // Twelve names, eleven of them qualifying: more than the list holds.
    in.count = 12;
    EXPECT_EQ(cvnRoadNameCache::OrderNames(in, out), 0);
}

// A failed fill (more attached names than a list holds) answers an empty set and leaves the
// entry unfilled, so the next question reads again.
TEST_F(RoadNameCacheTest, AFailedFillAnswersNoNames)
{
    const uint32_t crowded = AddRoad("Main\tSt");
    std::vector<ManeuverFixture::Attached> names;
    for (int i = 0; i < 11; ++i)
        names.push_back({"Alias" + std::to_string(i), static_cast<uint16_t>(i == 3 ? 5 : 0)});
    fx.Attach(crowded, names);
    const CRoadSegment s = fx.Segment(crowded, 0);
    cvnRoadNameCache cache(fx.Client());
    EXPECT_EQ(cache.GetKeyNames(s, true).count, 0);
    EXPECT_EQ(cache.GetKeyNames(s, true).count, 0);
    EXPECT_EQ(cache.Fills(), 2u);
    EXPECT_TRUE(cache.HasName(s));   // its own name still reads
}

}  // namespace
