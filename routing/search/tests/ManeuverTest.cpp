// Maneuver classification over segments of three layers: one keeping left and right, one
// mirroring them, one non-routable.
#include "CRoutingConfig.h"
#include "cvnRCManeuver.h"
#include "cvnRCProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kKeeps = 0;
constexpr uint32_t kMirrors = 1;
constexpr uint32_t kLink = 2;

struct Seg {
    uint32_t layer = kKeeps;
    uint32_t record = 1;
    uint32_t nodeA = 1;
    uint32_t nodeB = 2;
    uint32_t startSector = 0;
    uint32_t endSector = 0;
    uint16_t wordA = 0;   // top bits of the first end-node word
    uint16_t wordB = 0;
    uint32_t level = 0;
};

CRoadSegment Make(const Seg& s)
{
    CRoadSegment r;
    r.featureId.recordNumber = s.record;
    r.featureId.elementIndex = 0;
    r.featureId.layerWord = static_cast<uint16_t>(s.layer | s.level << 7);
    r.endWordA = static_cast<uint16_t>(s.wordA | s.nodeA);
    r.endWordB = static_cast<uint16_t>(s.wordB | s.nodeB);
    r.attributes = CRoadSegment::kFilled | s.startSector << 12 | s.endSector << 15 | 2u << 3;
    return r;
}

constexpr uint16_t kRoundabout = 0x4000;
constexpr uint16_t kRamp = 0x8000;

class Maneuver : public ::testing::Test {
protected:
    void SetUp() override
    {
        config_.settings.routingSetCount = 3;
        config_.records.resize(3);
        for (CMapRoutingRecord& r : config_.records) {
            r.mapType = CMapRoutingRecord::kDetail;
            r.routingSetCount = 3;
            r.routingSets[0] = 2;
            r.routingSets[1] = 4;
            r.routingSets[2] = 8;
        }
        config_.records[kMirrors].rightSideMoving = 0;
        config_.records[kLink].mapType = CMapRoutingRecord::kApproximated;
        CRoutingConfig::SetCurrent(&config_);
        for (uint32_t i = 0; i < kRCPenaltyCount; ++i) {
            table_[i] = 100 + i;
        }
        view_.penalties = table_;
        view_.rampMode = 0;
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    uint32_t Classify(const CRoadSegment& f, const CRoadSegment& t, uint32_t direction, uint8_t kf = 255,
                      uint8_t kt = 255)
    {
        return ClassifyManeuver({&f, kf, 0}, {&t, kt, 0}, direction, view_);
    }

    CRoutingConfig config_;
    uint32_t table_[kRCPenaltyCount] = {};
    cvnRCPenaltyView view_;
};

TEST_F(Maneuver, ClassifiesTheMovesOfATable)
{
    struct Case {
        const char* what;
        Seg from, to;
        uint32_t direction;
        uint32_t rampMode;
        int32_t roundaboutGiven;
        uint32_t expected;
    };
    const Case cases[] = {
        // Back onto itself at its far end, whatever the sectors say.
        {"u-turn on itself", {.nodeA = 1, .nodeB = 2, .endSector = 3}, {.nodeA = 2, .nodeB = 1, .startSector = 5}, 0, 0, 0,
         kRCRealUTurn},
        {"roundabout entry forward", {.record = 1}, {.record = 2, .wordA = kRoundabout}, 0, 0, 1, kRCRoundaboutEntry},
        {"roundabout entry backward", {.record = 1}, {.record = 2, .wordA = kRoundabout}, 1, 0, 1, kRCRoundaboutExit},
        {"roundabout exit forward", {.record = 2, .wordA = kRoundabout}, {.record = 1}, 0, 0, 1, kRCRoundaboutExit},
        {"along the roundabout", {.record = 2, .wordA = kRoundabout}, {.record = 3, .wordA = kRoundabout}, 0, 0, 1,
         kRCRoundaboutThrough},
        {"within one roundabout feature", {.record = 2, .nodeA = 1, .nodeB = 2, .wordA = kRoundabout},
         {.record = 2, .nodeA = 2, .nodeB = 3, .wordA = kRoundabout}, 0, 0, 1, kRCNoManeuver},
        {"ANY ramp mode, onto a ramp", {.record = 1, .endSector = 2}, {.record = 2, .startSector = 0, .wordB = kRamp},
         0, 1, 0, kRCNoManeuver},
        {"ramp mode 2, only one ramp", {.record = 1, .endSector = 2}, {.record = 2, .startSector = 2, .wordB = kRamp},
         0, 2, 0, kRCPseudoUTurn},
        {"sectors 2 and 6 straight on", {.record = 1, .endSector = 2}, {.record = 2, .startSector = 6}, 0, 0, 0,
         kRCForward},
        {"backward front reads the other ends", {.record = 1, .startSector = 0, .endSector = 6},
         {.record = 2, .startSector = 2, .endSector = 0}, 1, 0, 0, kRCForward},
        {"difference 1 kept", {.record = 1, .endSector = 2}, {.record = 2, .startSector = 7}, 0, 0, 0, kRCSlightLeft},
        {"difference 1 mirrored", {.record = 1, .endSector = 2}, {.layer = kMirrors, .record = 2, .startSector = 7}, 0,
         0, 0, kRCSlightRight},
        {"same feature, slight turn", {.record = 1, .nodeA = 1, .nodeB = 2, .endSector = 3},
         {.record = 1, .nodeA = 2, .nodeB = 3, .startSector = 6}, 0, 0, 0, kRCNoManeuver},
        {"same feature, hard turn stays", {.record = 1, .nodeA = 1, .nodeB = 2, .endSector = 3},
         {.record = 1, .nodeA = 2, .nodeB = 3, .startSector = 2}, 0, 0, 0, kRCHardLeft},
        {"controlled access", {.record = 1, .endSector = 3, .wordA = 0x2000}, {.record = 2}, 0, 0, 0, kRCNoManeuver},
    };
    for (const Case& c : cases) {
        view_.rampMode = c.rampMode;
        view_.roundaboutPenaltiesGiven = c.roundaboutGiven;
        EXPECT_EQ(Classify(Make(c.from), Make(c.to), c.direction), c.expected) << c.what;
    }
}

TEST_F(Maneuver, UTurnThroughALinkLayerNeedsTheSameKey)
{
    const CRoadSegment road = Make({.record = 1, .endSector = 2});
    const CRoadSegment link = Make({.layer = kLink, .record = 7, .startSector = 6});
    EXPECT_EQ(Classify(road, link, 0, 5, 5), kRCRealUTurn);
    // Without a key, or with another one, only the non-routable layer rules.
    EXPECT_EQ(Classify(road, link, 0, 255, 255), kRCNoManeuver);
    EXPECT_EQ(Classify(road, link, 0, 5, 6), kRCNoManeuver);
    // The routable side with bit 11 is no u-turn.
    CRoadSegment marked = road;
    marked.attributes |= 0x800;
    EXPECT_EQ(Classify(marked, link, 0, 5, 5), kRCNoManeuver);
    EXPECT_TRUE(IsUTurnAtJunction(road, link, 5, 5));
    EXPECT_FALSE(IsUTurnAtJunction(road, link, 255, 255));
}

TEST_F(Maneuver, UnknownHeadingsAndAlwaysPenalisedRoundabouts)
{
    CRoadSegment f = Make({.record = 1, .endSector = 3});
    CRoadSegment t = Make({.record = 2, .startSector = 6});
    t.attributes |= CRoadSegment::kNoHeadings;
    EXPECT_EQ(Classify(f, t, 0), kRCNoManeuver);
    // A roundabout under roundabout mode 1 is not penalised, unless always penalised.
    view_.roundaboutMode = 1;
    view_.roundaboutPenaltiesGiven = 1;
    const CRoadSegment round = Make({.record = 3, .wordA = kRoundabout});
    EXPECT_EQ(Classify(f, round, 0), kRCNoManeuver);
    view_.alwaysPenaliseRoundabouts = 1;
    EXPECT_EQ(Classify(f, round, 0), kRCRoundaboutEntry);
}

TEST_F(Maneuver, LevelMaskUsesTheHigherPosition)
{
    // Levels below 2 sit at position 0, below 4 at 1, below 8 at 2.
    const CRoadSegment top = Make({.record = 1, .level = 1});
    const CRoadSegment mid = Make({.record = 2, .level = 3});
    EXPECT_TRUE(LevelMaskAllows(0x81, top, top));
    EXPECT_FALSE(LevelMaskAllows(0x81, top, mid));
    EXPECT_TRUE(LevelMaskAllows(0x82, top, mid));
    EXPECT_FALSE(LevelMaskAllows(0x02, top, mid));   // bit 7 missing
    EXPECT_FALSE(LevelMaskAllows(0x80, top, top));   // no position named
    EXPECT_TRUE(LevelMaskTest(top, mid, 0, 0));
    EXPECT_FALSE(LevelMaskTest(top, mid, 0x81, 0x82));   // the from mask first
    // With the profile's flag word a failing mask turns the penalty off.
    view_.profileFlags = 1;
    CRoadSegment f = Make({.record = 1, .endSector = 2, .level = 1});
    CRoadSegment t = Make({.record = 2, .startSector = 7, .level = 3});
    EXPECT_EQ(ClassifyManeuver({&f, 255, 0x81}, {&t, 255, 0}, 0, view_), kRCNoManeuver);
    EXPECT_EQ(ClassifyManeuver({&f, 255, 0x82}, {&t, 255, 0}, 0, view_), kRCSlightLeft);
}

// ClassifyManeuver takes a shorter way for plain moves; it must agree with the rules taken one
// by one for every combination of the bits either way reads: roundabout, ramp and controlled
// access, unknown headings, bit 11, layer (keeping, mirroring, non-routable), same feature or
// same segment, junction keys, level masks and every penalty mode, both fronts, with and
// without a routing configuration.
TEST_F(Maneuver, ShortWayAgreesWithTheRulesForEveryCombination)
{
    constexpr uint32_t kLayers[] = {kKeeps, kMirrors, kLink};
    struct SegBits {
        uint16_t wordA;
        uint16_t wordB;
        uint32_t attributes;
        uint32_t layer;
    };
    std::vector<SegBits> bits;
    for (uint32_t b = 0; b < 32; ++b) {
        for (uint32_t layer : kLayers) {
            bits.push_back({static_cast<uint16_t>(((b & 1) != 0 ? kRoundabout : 0) | ((b & 2) != 0 ? 0x2000 : 0)),
                            static_cast<uint16_t>((b & 4) != 0 ? kRamp : 0),
                            ((b & 8) != 0 ? CRoadSegment::kNoHeadings : 0) | ((b & 16) != 0 ? 0x800u : 0), layer});
        }
    }
    // Other feature; same feature onward; the same segment back.
    constexpr uint32_t kShapes[3][3] = {{2, 4, 5}, {1, 2, 3}, {1, 2, 1}};   // record, nodeA, nodeB of the to segment
    constexpr uint8_t kKeys[3][2] = {{255, 255}, {5, 5}, {5, 6}};
    constexpr uint8_t kMasks[4][2] = {{0, 0}, {0x81, 0}, {0, 0x81}, {0x82, 0x81}};
    struct Modes {
        int32_t flags;
        uint32_t ramp;
        uint32_t roundabout;
        int32_t given;
        int32_t always;
    };
    constexpr Modes kModes[] = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 2, 1, 0},
                                {0, 0, 1, 1, 1}, {0, 1, 0, 0, 0}, {0, 2, 0, 0, 0}, {1, 2, 0, 1, 0}};
    uint32_t counter = 0;
    uint32_t mismatches = 0;
    uint64_t cases = 0;
    uint32_t seen[kRCNoManeuver + 1] = {};
    for (CRoutingConfig* config : {&config_, static_cast<CRoutingConfig*>(nullptr)}) {
        CRoutingConfig::SetCurrent(config);
        for (const SegBits& fb : bits) {
            for (const SegBits& tb : bits) {
                for (const auto& shape : kShapes) {
                    // Headings and levels vary with the counter, so every pair of sectors turns up.
                    const uint32_t c = counter++;
                    CRoadSegment f = Make({.layer = fb.layer, .record = 1, .nodeA = 1, .nodeB = 2,
                                           .startSector = (c * 3) % 8, .endSector = c % 8, .wordA = fb.wordA,
                                           .wordB = fb.wordB, .level = 1});
                    CRoadSegment t = Make({.layer = tb.layer, .record = shape[0], .nodeA = shape[1], .nodeB = shape[2],
                                           .startSector = (c / 8) % 8, .endSector = (c * 5) % 8, .wordA = tb.wordA,
                                           .wordB = tb.wordB, .level = (c & 64) != 0 ? 3u : 1u});
                    f.attributes |= fb.attributes;
                    t.attributes |= tb.attributes;
                    for (const auto& keys : kKeys) {
                        for (const auto& masks : kMasks) {
                            const cvnRCMove from{&f, keys[0], masks[0]};
                            const cvnRCMove to{&t, keys[1], masks[1]};
                            for (const Modes& m : kModes) {
                                view_.profileFlags = m.flags;
                                view_.rampMode = m.ramp;
                                view_.roundaboutMode = m.roundabout;
                                view_.roundaboutPenaltiesGiven = m.given;
                                view_.alwaysPenaliseRoundabouts = m.always;
                                for (uint32_t direction = 0; direction < 2; ++direction) {
                                    const uint32_t expected = ClassifyManeuverByRules(from, to, direction, view_);
                                    const uint32_t got = ClassifyManeuver(from, to, direction, view_);
                                    ++cases;
                                    ++seen[std::min(expected, kRCNoManeuver)];
                                    if (got != expected && ++mismatches <= 5) {
                                        ADD_FAILURE() << "from " << std::hex << f.endWordA << '/' << f.endWordB
                                                      << '/' << f.attributes << " to " << t.endWordA << '/'
                                                      << t.endWordB << '/' << t.attributes << std::dec << " layers "
                                                      << fb.layer << ',' << tb.layer << " keys " << int(keys[0])
                                                      << ',' << int(keys[1]) << " masks " << int(masks[0]) << ','
                                                      << int(masks[1]) << " modes " << m.flags << m.ramp
                                                      << m.roundabout << m.given << m.always << " direction "
                                                      << direction << " config " << (config != nullptr)
                                                      << ": rules " << expected << ", got " << got;
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0u) << "of " << cases << " moves";
    // The sweep reached every kind, so no rule went untried.
    for (uint32_t kind = 0; kind <= kRCNoManeuver; ++kind) {
        EXPECT_GT(seen[kind], 0u) << "kind " << kind;
    }
}

TEST(SectorDifference, WrapsPositiveDifferences)
{
    EXPECT_EQ(SectorDifference(2, 2), 0u);
    EXPECT_EQ(SectorDifference(3, 2), 7u);
    EXPECT_EQ(SectorDifference(2, 3), 1u);
    EXPECT_EQ(SectorDifference(0, 7), 7u);
    EXPECT_EQ(SectorDifference(7, 0), 1u);
}

class Recorder : public IManeuverPenaltyListener {
public:
    void OnManeuverPenalty(const CRoadSegment& f, const CRoadSegment& t, uint32_t penalty, uint32_t index) override
    {
        from = f;
        to = t;
        this->penalty = penalty;
        this->index = index;
    }
    CRoadSegment from, to;
    uint32_t penalty = 0, index = 0;
};

TEST_F(Maneuver, PenaltyComesFromTheTableAndIsReported)
{
    Recorder recorder;
    view_.listener = &recorder;
    const CRoadSegment f = Make({.record = 1, .nodeA = 1, .nodeB = 2, .endSector = 2});
    const CRoadSegment t = Make({.record = 2, .nodeA = 4, .nodeB = 5, .startSector = 7});
    EXPECT_EQ(ManeuverPenalty(view_, {&f, 255, 0}, {&t, 255, 0}, 0), 101u);
    EXPECT_EQ(recorder.index, 1u);
    EXPECT_EQ(recorder.from.featureId.recordNumber, 1u);
    // The backward front reports the segments reversed and in the order to, from.
    ManeuverPenalty(view_, {&f, 255, 0}, {&t, 255, 0}, 1);
    EXPECT_EQ(recorder.from.featureId.recordNumber, 2u);
    EXPECT_EQ(recorder.from.PointIndexA(), 5u);
    EXPECT_EQ(recorder.to.PointIndexA(), 2u);
    // No maneuver costs nothing.
    const CRoadSegment back = Make({.record = 1, .nodeA = 2, .nodeB = 1});
    const CRoadSegment ramp = Make({.record = 9, .wordB = kRamp});
    view_.rampMode = 1;
    EXPECT_EQ(ManeuverPenalty(view_, {&f, 255, 0}, {&ramp, 255, 0}, 0), 0u);
    EXPECT_EQ(recorder.index, kRCNoManeuver);
    view_.listener = nullptr;
    EXPECT_EQ(ManeuverPenaltyReversedTo(view_, {&f, 255, 0}, Make({.record = 1, .nodeA = 1, .nodeB = 2}), 0),
              table_[kRCRealUTurn]);
    EXPECT_TRUE(IsSameSegmentUTurn(f, back));
}

}  // namespace
