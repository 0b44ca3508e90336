#include "GeneratorSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using cvnManeuverTesting::ManeuverFixture;
using cvnManeuverTesting::Matched;
using cvnManeuverTesting::Narrow;
using F = ManeuverFixture;

// Every network sits away from 0/0 (a position with a zero coordinate is refused).
constexpr int32_t X = 10000;
constexpr int32_t Y = 10000;
GeoMapPoint P(int32_t x, int32_t y) { return {X + x, Y + y}; }

struct Outcome {
    std::string forward;
    std::string backward;
    std::string road;   // text 0 of the road description
    int32_t forwardKind = 0;
    int32_t backwardKind = 0;
    uint8_t found = 1;
};

// Builds the network and returns the segment matched at its middle.
using Build = std::function<CRoadSegment(F&)>;

Outcome RunCase(const Build& build)
{
    F fx;
    const CRoadSegment ref = build(fx);
    cvnMGHolder holder;
    cvnMG_Create(&holder, &fx, nullptr);
    const GeoMapPoint mid{((ref.endAx + ref.endBx) / 2) >> 1, ((ref.endAy + ref.endBy) / 2) >> 1};
    const cvnMMResult_t r = Matched(ref, mid, 100, 100);
    Outcome o;
    cvnManeuver forward(80);
    cvnManeuver backward(80);
    cvnManeuverList road(80);
    EXPECT_EQ(cvnMG_ProcessMatch(&holder, &r), 0);
    EXPECT_EQ(cvnMG_GetCurrentManeuver(&holder, forward), 0);
    EXPECT_EQ(cvnMG_GetNextManeuver(&holder, backward), 0);
    EXPECT_EQ(cvnMG_GetManeuverList(&holder, road), 0);
    o.forward = Narrow(forward.Text());
    o.backward = Narrow(backward.Text());
    o.road = Narrow(road.Text(0));
    o.forwardKind = forward.kind;
    o.backwardKind = backward.kind;
    o.found = forward.found;
    cvnMG_Destroy(&holder);
    return o;
}

// Main St runs east for about 1.1 km; its east end is the junction of each case.
uint32_t Main(F& fx) { return fx.Add({P(0, 0), P(1000, 0)}, "Main St"); }

TEST(JunctionWalks, TextsOfTheSituations)
{
    struct Case {
        const char* what;
        Build build;
        Outcome expected;
    };
    const Case cases[] = {
        {"T-junction, names in joined order",
         [](F& fx) {
             const uint32_t m = Main(fx);
             fx.Add({P(1000, 0), P(1000, 500)}, "Elm St");
             fx.Add({P(1000, 0), P(1000, -500)}, "Oak Ave");
             return fx.Segment(m, 0);
         },
         {"Elm St/Oak Ave", "DEAD END", "Main St"}},
        {"names are cleaned: no leading no-break space, | and $ become / and a blank",
         [](F& fx) {
             const uint32_t m = Main(fx);
             fx.Add({P(1000, 0), P(1000, 500)}, "\xA0" "Elm|Oak$Rd");
             return fx.Segment(m, 0);
         },
         {"Elm/Oak Rd", "DEAD END", "Main St"}},
        {"a name met twice is written once",
         [](F& fx) {
             const uint32_t m = Main(fx);
             fx.Add({P(1000, 0), P(1000, 500)}, "Elm St");
             fx.Add({P(1000, 0), P(1000, -500)}, "Elm St");
             return fx.Segment(m, 0);
         },
         {"Elm St", "DEAD END", "Main St"}},
        {"turn-off onto a freeway",
         [](F& fx) {
             const uint32_t m = Main(fx);
             fx.Add({P(1000, 0), P(1000, 500)}, "I-5", F::kContrAcc);
             return fx.Segment(m, 0);
         },
         {"Freeway I-5", "DEAD END", "Main St"}},
        {"only unnamed roads ahead",
         [](F& fx) {
             const uint32_t m = Main(fx);
             fx.Add({P(1000, 0), P(1000, 500)});
             fx.Add({P(1000, 0), P(1000, -500)});
             return fx.Segment(m, 0);
         },
         {"Unnamed", "DEAD END", "Main St"}},
        {"turn-around connectors at a dead end",
         [](F& fx) {
             const uint32_t m = Main(fx);
             fx.Add({P(1000, 0), P(1020, 20)}, "", 0, F::kManeuver);
             fx.Add({P(1000, 0), P(1020, -20)}, "", 0, F::kManeuver);
             return fx.Segment(m, 0);
         },
         {"TurnAround", "DEAD END", "Main St"}},
        {"the road loops back to its start",
         [](F& fx) {
             const uint32_t ring = fx.Add({P(0, 0), P(500, 0), P(500, 500), P(0, 500), P(0, 0)}, "Ring Rd");
             return fx.Segment(ring, 0);
         },
         {"Circle Ring Rd", "Circle Ring Rd", "Ring Rd", 8, 8}},
        {"an unnamed roundabout ahead",
         [](F& fx) {
             const uint32_t m = Main(fx);
             fx.Add({P(1000, 0), P(1050, 50), P(1100, 0)}, "", F::kRoundabout);
             return fx.Segment(m, 0);
         },
         {"RoundAbout", "DEAD END", "Main St"}},
        {"on a roundabout",
         [](F& fx) {
             const uint32_t r = fx.Add({P(0, 0), P(50, 50), P(100, 0)}, "", F::kRoundabout);
             return fx.Segment(r, 0);
         },
         {"", "", "RoundAbout", 6, 6}},
        {"a named ramp entered from a freeway",
         [](F& fx) {
             fx.Add({P(-1000, 0), P(0, 0)}, "I-5", F::kContrAcc);
             const uint32_t ramp = fx.Add({P(0, 0), P(300, 200)}, "Exit 12B", 0, F::kRamp);
             fx.Add({P(300, 200), P(300, 800)}, "Elm St");
             return fx.Segment(ramp, 0);
         },
         {"Exit 12B", "I-5", "Exit 12B"}},
        {"an unnamed ramp",
         [](F& fx) {
             fx.Add({P(-1000, 0), P(0, 0)}, "I-5", F::kContrAcc);
             const uint32_t ramp = fx.Add({P(0, 0), P(300, 200)}, "", 0, F::kRamp);
             fx.Add({P(300, 200), P(300, 800)}, "Elm St");
             return fx.Segment(ramp, 0);
         },
         {"Elm St", "I-5", "Ramp "}},
        {"an unnamed ferry",
         [](F& fx) {
             fx.Add({P(-500, 0), P(0, 0)}, "Harbour Rd");
             const uint32_t ferry = fx.Add({P(0, 0), P(3000, 0)}, "", 0, 0, CRoadSegment::kFerry);
             fx.Add({P(3000, 0), P(3500, 0)}, "Quay St");
             return fx.Segment(ferry, 0);
         },
         {"Quay St", "Harbour Rd", "Boat Ferry"}},
        {"on a freeway with an exit ahead",
         [](F& fx) {
             const uint32_t i5 = fx.Add({P(0, 0), P(1000, 0), P(2000, 0), P(3000, 0)}, "I-5", F::kContrAcc);
             fx.Add({P(2000, 0), P(2300, -200)}, "Exit 12B", 0, F::kRamp);
             return fx.Segment(i5, 0);
         },
         {"Exit 12B", "I-5", "I-5"}},
        {"on a turn-around connector between two roads",
         [](F& fx) {
             fx.Add({P(-1000, 0), P(0, 0)}, "Main St");
             const uint32_t link = fx.Add({P(0, 0), P(20, 20)}, "", 0, F::kManeuver);
             fx.Add({P(20, 20), P(20, 1000)}, "Elm St");
             return fx.Segment(link, 0);
         },
         {"Elm St", "Main St", "Elm St"}},
        {"straight on wins over 45 degrees",
         [](F& fx) {
             const uint32_t m = Main(fx);
             fx.Add({P(1000, 0), P(1500, 500)}, "Main St");   // first in order, class 40 or 70
             fx.Add({P(1000, 0), P(2000, 0), P(2000, 500)}, "Main St");
             fx.Add({P(2000, 0), P(2000, -500)}, "Elm St");
             return fx.Segment(m, 0);
         },
         {"Elm St", "DEAD END", "Main St"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = RunCase(c.build);
        EXPECT_EQ(o.forward, c.expected.forward);
        EXPECT_EQ(o.backward, c.expected.backward);
        EXPECT_EQ(o.road, c.expected.road);
        EXPECT_EQ(o.forwardKind, c.expected.forwardKind);
        EXPECT_EQ(o.backwardKind, c.expected.backwardKind);
        EXPECT_EQ(o.found, c.expected.found);
    }
}

// A text callback's words replace the built-in ones; freeway and circle words get a blank.
TEST(JunctionWalks, CallbackWordsReplaceTheBuiltInOnes)
{
    F fx;
    const uint32_t m = Main(fx);
    fx.Add({P(1000, 0), P(1000, 500)}, "I-5", F::kContrAcc);
    cvnMGConfig_t config;
    config.textCallback = [](int32_t code, const char16_t* buffer) {
        // The buffer is the generator's to fill; the callback type hands it over const.
        char16_t* out = const_cast<char16_t*>(buffer);
        const char16_t* word = code == kMGFreeway ? u"Autobahn" : u"?";
        size_t i = 0;
        for (; word[i] != u'\0'; ++i)
            out[i] = word[i];
        out[i] = u'\0';
    };
    cvnManeuverGenerator g(&fx, &config);
    const cvnMMResult_t r = Matched(fx.Segment(m, 0), P(500, 0), 500, 500);
    ASSERT_EQ(g.ProcessMatch(&r), 0);
    cvnManeuver forward(80);
    ASSERT_EQ(g.GetCurrentManeuver(forward), 0);
    EXPECT_EQ(Narrow(forward.Text()), "Autobahn I-5");
}

// A freeway walk does not fail at its bound: the maneuver goes where the walk reached.
TEST(JunctionWalks, FreewayWalkStopsAt48Km)
{
    F fx;
    std::vector<GeoMapPoint> points;
    for (int i = 0; i <= 60; ++i)
        points.push_back(P(900 * i, 0));   // about 1 km each
    const uint32_t i5 = fx.Add(points, "I-5", F::kContrAcc);
    cvnManeuverGenerator g(&fx, nullptr);
    const cvnMMResult_t r = Matched(fx.Segment(i5, 0), P(450, 0), 500, 500);
    ASSERT_EQ(g.ProcessMatch(&r), 0);
    cvnManeuver forward(80);
    ASSERT_EQ(g.GetCurrentManeuver(forward), 0);
    EXPECT_EQ(forward.found, 1);
    EXPECT_EQ(Narrow(forward.Text()), "I-5");
    EXPECT_GE(forward.distance, 48000u);
    EXPECT_LT(forward.distance, 51000u);
    EXPECT_TRUE(forward.segment.IsFilled());
}

TEST(JunctionWalks, TurnClassesFollowTheHeadings)
{
    F fx;
    const uint32_t m = Main(fx);
    const uint32_t east = fx.Add({P(1000, 0), P(2000, 0)});
    const uint32_t northEast = fx.Add({P(1000, 0), P(1500, 500)});
    const uint32_t south = fx.Add({P(1000, 0), P(1000, -500)});
    const uint32_t flat = fx.net.AddRoad(std::vector<GeoMapPoint>{P(1000, 0), P(1000, 500)});   // no headings
    cvnManeuverGenerator g(&fx, nullptr);
    const CRoadSegment from = fx.Segment(m, 0);
    EXPECT_EQ(cvnManeuverGeneratorTestAccess::TurnClass(g, from, fx.Segment(east, 0)), 10);
    const int diagonal = cvnManeuverGeneratorTestAccess::TurnClass(g, from, fx.Segment(northEast, 0));
    EXPECT_TRUE(diagonal == 40 || diagonal == 70) << diagonal;
    EXPECT_EQ(cvnManeuverGeneratorTestAccess::TurnClass(g, from, fx.Segment(south, 0)), 60);
    EXPECT_EQ(cvnManeuverGeneratorTestAccess::TurnClass(g, from, fx.Segment(flat, 0)), 90);
}

// Walks that would not end: every one is bounded by its length and by coming back.
TEST(JunctionWalks, EndlessWalksEnd)
{
    {
        SCOPED_TRACE("a road without a junction for more than 24 km");
        F fx;
        std::vector<GeoMapPoint> points;
        for (int i = 0; i <= 25; ++i)
            points.push_back(P(1000 * i, 0));
        const uint32_t road = fx.Add(points, "Long Rd");
        cvnManeuverGenerator g(&fx, nullptr);
        EXPECT_EQ(cvnManeuverGeneratorTestAccess::WalkRoad(g, fx.Segment(road, 0), 1), -1);
    }
    {
        SCOPED_TRACE("a ring of ferries");
        F fx;
        const uint32_t ring =
            fx.Add({P(0, 0), P(500, 0), P(500, 500), P(0, 500), P(0, 0)}, "", 0, 0, CRoadSegment::kFerry);
        cvnManeuverGenerator g(&fx, nullptr);
        EXPECT_EQ(cvnManeuverGeneratorTestAccess::WalkFerry(g, fx.Segment(ring, 0), 1), -1);
    }
    {
        SCOPED_TRACE("a ferry with nothing at its end");
        F fx;
        fx.Add({P(-500, 0), P(0, 0)}, "Harbour Rd");
        const uint32_t ferry = fx.Add({P(0, 0), P(3000, 0)}, "", 0, 0, CRoadSegment::kFerry);
        cvnManeuverGenerator g(&fx, nullptr);
        EXPECT_EQ(cvnManeuverGeneratorTestAccess::WalkFerry(g, fx.Segment(ferry, 0), 1), -1);
        // The rebuild fails with it: the outputs are cleared.
        const cvnMMResult_t r = Matched(fx.Segment(ferry, 0), P(1500, 0), 1000, 1000);
        ASSERT_EQ(g.ProcessMatch(&r), 0);
        cvnManeuver m(80);
        EXPECT_EQ(g.GetCurrentManeuver(m), -1);
        EXPECT_EQ(cvnManeuverGeneratorTestAccess::Forward(g).found, 0);
    }
    {
        SCOPED_TRACE("a ring of unnamed ramps");
        F fx;
        const uint32_t m = Main(fx);
        const uint32_t ramp = fx.Add({P(1000, 0), P(1200, 0)}, "", 0, F::kRamp);
        fx.Add({P(1200, 0), P(1400, 200), P(1200, 400), P(1000, 200), P(1200, 0)}, "", 0, F::kRamp);
        cvnManeuverGenerator g(&fx, nullptr);
        std::u16string name = u"x";
        EXPECT_EQ(cvnManeuverGeneratorTestAccess::NameRampByTarget(g, fx.Segment(ramp, 0), name), -1);
        // The road walk that meets the ramp ends with an empty text.
        EXPECT_EQ(cvnManeuverGeneratorTestAccess::WalkRoad(g, fx.Segment(m, 0), 1), 0);
        EXPECT_EQ(Narrow(cvnManeuverGeneratorTestAccess::Forward(g).Text()), "");
    }
}

}  // namespace
