// Walks along a road feature's arcs on level 0 until the feature is known on level 1: both
// directions, turn masks and one-way codes, restrictions, saturating costs, the node map.
#include "CFeatureWalk.h"

#include "CCountingEnginePool.h"
#include "CFixtureRoadNetwork.h"
#include "CLimitedSegmentList.h"
#include "CRoutingConfig.h"
#include "CSegmentList.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;

constexpr uint32_t kLevel0 = 10;
constexpr uint32_t kLevel1 = 11;
constexpr uint32_t kFeature = 7001;
constexpr uint32_t kPedestrian = CFeatureWalk::kPedestrianBit;
// A(0,0) - B(100,0) - C(200,0) - D(300,0), nodes 0, 2, 5, 9; level 1 holds A-D whole.
constexpr GeoMapPoint kA{0, 0};
constexpr GeoMapPoint kB{100, 0};
constexpr GeoMapPoint kC{200, 0};
constexpr GeoMapPoint kD{300, 0};

GeoMapPoint Doubled(GeoMapPoint p)
{
    return GeoMapPoint{2 * p.x, 2 * p.y};
}

class Level1Locator final : public IFeatureEndLocator {
public:
    int FindFeatureEnd(GeoMapPoint, const CFeatureEndKey&) override { return 0; }
    uint32_t CurrentLevel() const override { return 1; }
};

class Restrictions final : public ITurnRestrictionSource {
public:
    int GetTurnRestrictionKind(const CRoadSegment& from, const CRoadSegment& into, int, uint8_t arm) override
    {
        ++asked;
        lastFromNode = from.endWordB & 0x1FFF;
        lastArm = arm;
        return (into.endWordA & 0x1FFF) == refusedFromNode ? 2 : 0;
    }
    int asked = 0;
    uint32_t lastFromNode = 0;
    uint8_t lastArm = 0;
    uint32_t refusedFromNode = 0xFFFF;
};

class NodeMap final : public IWalkNodeMap {
public:
    using Key = std::tuple<int32_t, int32_t, uint32_t, uint32_t, uint32_t, uint32_t>;
    static Key Make(GeoMapPoint p, const CFeatureEndKey& k)
    {
        return Key{p.x, p.y, k.mapIndex, k.level, k.recordNumber, k.value};
    }
    int Lookup(GeoMapPoint p, const CFeatureEndKey& k, int& found, int& outFlag) override
    {
        auto it = answers.find(Make(p, k));
        if (it == answers.end()) {
            return 0;
        }
        found = it->second.first;
        outFlag = it->second.second;
        return 1;
    }
    void Store(GeoMapPoint p, const CFeatureEndKey& k, int found, int outFlag) override
    {
        answers[Make(p, k)] = {found, outFlag};
    }
    CArcStep* Step(GeoMapPoint p, const CFeatureEndKey& k, int direction) override
    {
        return &steps[std::tuple_cat(Make(p, k), std::make_tuple(direction))];
    }
    std::map<Key, std::pair<int, int>> answers;
    std::map<std::tuple<int32_t, int32_t, uint32_t, uint32_t, uint32_t, uint32_t, int>, CArcStep> steps;
};

class FeatureWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        config_.records.resize(2);
        CMapRoutingRecord& detail = config_.records[0];
        detail.mapType = CMapRoutingRecord::kDetail;
        detail.routingSetCount = 2;
        detail.rdbLayers[0] = kLevel0;
        detail.rdbLayers[1] = kLevel1;
        detail.primLsQty = 2;
        config_.records[1].mapType = CMapRoutingRecord::kApproximated;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&net_);
        net_.AddLayer(kLevel0, 17, 40, 0);
        net_.AddLayer(kLevel1, 17, 41, 0);
        AddArc(kLevel0, 1, kA, kB, 0, 2, 1, 2, 100, 10);
        AddArc(kLevel0, 2, kB, kC, 2, 5, 3, 4, 100, 20);
        AddArc(kLevel0, 3, kC, kD, 5, 9, 5, 6, 100, 30);
        AddArc(kLevel1, 1, kA, kD, 0, 9, 1, 6, 300, 60);
        Remake(nullptr);
    }
    void TearDown() override
    {
        walk_.reset();
        arcs_.reset();
        first_.Clear();   // the lists hold engine pool blocks
        second_.Clear();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    void AddArc(uint32_t layer, uint32_t record, GeoMapPoint a, GeoMapPoint b, uint16_t nodeA, uint16_t nodeB,
                uint8_t armA, uint8_t armB, uint32_t length, uint32_t cost)
    {
        CFixtureRoadNetwork::Arc arc;
        arc.layer = layer;
        arc.cell = 3;
        arc.record = record;
        CArcRecordValues& v = arc.values;
        v.endA = a;
        v.endB = b;
        v.recordNumber = kFeature;
        v.value = 1;
        v.level = 0;
        v.nodeA = nodeA;
        v.nodeB = nodeB;
        v.oneWay = 2;
        v.endWordA = 1;
        v.endWordB = 1;
        v.length = length;
        v.cost = cost;
        v.armA = armA;
        v.armB = armB;
        v.attributeFields = kPedestrian;
        // Leaving masks tell which step's mask came out: record number in the low byte.
        v.turnMasks[CArcRecordValues::kForwardMode0] = 0x100 | record;
        v.turnMasks[CArcRecordValues::kReverseMode0] = 0x200 | record;
        v.turnMasks[CArcRecordValues::kForwardMode1] = 0x300 | record;
        v.turnMasks[CArcRecordValues::kReverseMode1] = 0x400 | record;
        net_.AddArc(arc);
    }
    CArcRecordValues& Arc(uint32_t i) { return net_.Arcs()[i].values; }
    void Remake(IWalkNodeMap* nodeMap)
    {
        walk_.reset();
        arcs_ = std::make_unique<CArcDecoder>(nullptr, net_);
        walk_ = std::make_unique<CFeatureWalk>(*arcs_, &locator_, &restrictions_, nodeMap);
    }
    static CFeatureEndKey Key(uint16_t node)
    {
        CFeatureEndKey k;
        k.recordNumber = kFeature;
        k.value = 1;
        k.node = node;
        return k;
    }
    // A segment whose second end is the point.
    static CRoadSegment EndingAt(GeoMapPoint p)
    {
        CRoadSegment s;
        s.endBx = 2 * p.x;
        s.endBy = 2 * p.y;
        return s;
    }

    CRoutingConfig config_;
    CFixtureRoadNetwork net_;
    Level1Locator locator_;
    Restrictions restrictions_;
    std::unique_ptr<CArcDecoder> arcs_;
    std::unique_ptr<CFeatureWalk> walk_;
    CSegmentList first_;
    CSegmentList second_;
    CWalkResult collector_{first_, second_};
};

TEST_F(FeatureWalkTest, WalksBothWaysToTheNextKnownPoint)
{
    ASSERT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0, 0, collector_, 0), 1);
    ASSERT_EQ(first_.GetCount(), 3u);
    EXPECT_EQ(first_.GetAtConst(0)->endAx, 0);
    EXPECT_EQ(first_.GetAtConst(2)->endBx, 2 * kD.x);
    const CWalkSummary& f = collector_.Summary(0);
    EXPECT_EQ(f.length, 300u);
    EXPECT_EQ(f.cost, 60u);
    EXPECT_EQ(f.recordIndex, 1u);
    EXPECT_EQ(f.entryArm, 1);
    EXPECT_EQ(f.farArm, 6);
    EXPECT_EQ(f.leaveMask, 0x103u);   // forward mode 0 of the last arc

    // Backward from D, mode 1: every segment turned round, the reverse mode-1 mask of A-B.
    ASSERT_EQ(walk_->WalkFeature(Key(9), EndingAt(kD), 0, 1, 0, 0, collector_, 0), 1);
    ASSERT_EQ(second_.GetCount(), 3u);
    EXPECT_EQ(second_.GetAtConst(0)->endAx, 2 * kD.x);
    EXPECT_EQ(second_.GetAtConst(0)->endWordA & 0x1FFF, 9);
    EXPECT_EQ(second_.GetAtConst(2)->endBx, 2 * kA.x);
    const CWalkSummary& b = collector_.Summary(1);
    EXPECT_EQ(b.entryArm, 6);
    EXPECT_EQ(b.farArm, 1);
    EXPECT_EQ(b.leaveMask, 0x401u);
    EXPECT_EQ(b.recordIndex, 3u);

    // A third result is refused.
    EXPECT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0, 0, collector_, 0), 0);
    EXPECT_EQ(collector_.Count(), 2);
}

TEST_F(FeatureWalkTest, BothWaysRunsTheBackwardWalkToo)
{
    // From B: forward reaches D, backward reaches A.
    ASSERT_EQ(walk_->WalkBothWays(Key(2), EndingAt(kB), 0, 0, 0, collector_, 0), 1);
    EXPECT_EQ(collector_.Count(), 2);
    EXPECT_EQ(first_.GetCount(), 2u);
    EXPECT_EQ(second_.GetCount(), 1u);
    // Not a detailed map: nothing.
    CFeatureEndKey other = Key(2);
    other.mapIndex = 1;
    CSegmentList a;
    CSegmentList b;
    CWalkResult fresh(a, b);
    EXPECT_EQ(walk_->WalkBothWays(other, EndingAt(kB), 0, 0, 0, fresh, 0), 0);
    EXPECT_EQ(fresh.Count(), 0);
}

TEST_F(FeatureWalkTest, TurnMasksOneWayCodesAndRestrictionsStopTheWalk)
{
    // The first arc entered on arm 1: refused by bit 1 of the start mask; nothing delivered.
    EXPECT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0x2, 0, collector_, 0), 0);
    EXPECT_EQ(collector_.Count(), 0);
    // Arms beyond the mask's 32 bits are never marked.
    Arc(0).armA = 200;
    Remake(nullptr);
    EXPECT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0xFFFFFFFF, 0, collector_, 0), 1);
    // The second arc's entry arm 3 against the first arc's leaving mask 0x101: bit 0 only.
    Arc(0).turnMasks[CArcRecordValues::kForwardMode0] = 0x8;
    Remake(nullptr);
    EXPECT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0, 0, collector_, 0), 0);
    Arc(0).turnMasks[CArcRecordValues::kForwardMode0] = 0x101;

    // One-way codes: 1 passes along (mode ? forward : backward), 0 the other way, 3 never.
    struct {
        uint8_t code;
        int mode;
        int forward;
        int passes;
    } const cases[] = {
        {1, 1, 1, 1}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 1, 0}, {3, 0, 1, 0}, {3, 1, 1, 0},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) {
            Arc(i).oneWay = c.code;
        }
        Remake(nullptr);
        CSegmentList a;
        CSegmentList b;
        CWalkResult result(a, b);
        const int got = c.forward ? walk_->WalkFeature(Key(0), EndingAt(kA), 1, c.mode, 0, 0, result, 0)
                                  : walk_->WalkFeature(Key(9), EndingAt(kD), 0, c.mode, 0, 0, result, 0);
        EXPECT_EQ(got, c.passes) << "code " << int(c.code) << " mode " << c.mode << " forward " << c.forward;
    }
    for (int i = 0; i < 3; ++i) {
        Arc(i).oneWay = 2;
    }

    // With restrictions: the turn from the segment walked last, refused at C.
    Remake(nullptr);
    restrictions_.refusedFromNode = 5;
    CSegmentList a;
    CSegmentList b;
    CWalkResult result(a, b);
    EXPECT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0xFFFFFFFF, 0, result, 1), 0);
    EXPECT_EQ(restrictions_.asked, 3);
    EXPECT_EQ(restrictions_.lastFromNode, 5u);
    EXPECT_EQ(restrictions_.lastArm, 5);
    restrictions_.refusedFromNode = 0xFFFF;
    EXPECT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0xFFFFFFFF, 0, result, 1), 1);
    // A segment without the pedestrian bit is not walked with restrictions.
    Arc(1).attributeFields = 0;
    Remake(nullptr);
    EXPECT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0, 0, result, 1), 0);
}

TEST_F(FeatureWalkTest, CostsSaturateAndLengthsDoNot)
{
    Arc(0).cost = 0xFFFFFF00u;
    Arc(1).cost = 0x200;
    Arc(0).length = 0xFFFFFF00u;
    Arc(1).length = 0x200;
    Remake(nullptr);
    ASSERT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0, 0, collector_, 0), 1);
    EXPECT_EQ(collector_.Summary(0).cost, 0xFFFFFFFFu);
    EXPECT_EQ(collector_.Summary(0).length, 0xFFFFFF00u + 0x200u + 100u);
    EXPECT_EQ(collector_.Summary(0).flag, 0u);
    Arc(2).flagWord = 4;
    Remake(nullptr);
    CSegmentList a;
    CSegmentList b;
    CWalkResult result(a, b);
    ASSERT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0, 0, result, 0), 1);
    EXPECT_EQ(result.Summary(0).flag, 1u);

    // Arcs with neither stored (as the map's arc records): each counts its ends' distance, at
    // least 1, and the total cost is unknown.
    for (uint32_t i = 0; i < 3; ++i) {
        Arc(i).length = 0;
        Arc(i).cost = CArcRecordValues::kCostUnknown;
    }
    Remake(nullptr);
    CSegmentList c;
    CSegmentList d;
    CWalkResult unknown(c, d);
    ASSERT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0, 0, unknown, 0), 1);
    EXPECT_GE(unknown.Summary(0).length, 3u);
    EXPECT_EQ(unknown.Summary(0).cost, CArcRecordValues::kCostUnknown);
}

TEST_F(FeatureWalkTest, BrokenArcsAndFullListsDeliverNothing)
{
    net_.Arcs()[1].broken = true;
    Remake(nullptr);
    EXPECT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0, 0, collector_, 0), 0);
    net_.Arcs()[1].broken = false;
    Remake(nullptr);
    CLimitedSegmentList small(2);
    CSegmentList b;
    CWalkResult refusing(small, b);
    EXPECT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0, 0, refusing, 0), 0);
    EXPECT_EQ(refusing.Count(), 0);
}

TEST_F(FeatureWalkTest, TheNodeMapAnswersAgainWithoutTheDecoder)
{
    NodeMap nodeMap;
    Remake(&nodeMap);
    int flag = -1;
    ASSERT_EQ(walk_->Find(Doubled(kD), Key(9), &flag), 1);
    EXPECT_EQ(flag, 0);   // both end words of the arc are set
    const int queries = net_.pointQueries;
    const int loads = net_.loads;
    ASSERT_EQ(walk_->Find(Doubled(kD), Key(9), &flag), 1);
    EXPECT_EQ(net_.pointQueries, queries);
    EXPECT_EQ(net_.loads, loads);
    EXPECT_EQ(walk_->Find(Doubled(kB), Key(2), nullptr), 0);
    // A walk fills the node map's steps once; the second walk reads no arc on level 0.
    ASSERT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0, 0, collector_, 0), 1);
    const int afterFirst = net_.pointQueries;
    ASSERT_EQ(walk_->WalkFeature(Key(0), EndingAt(kA), 1, 0, 0, 0, collector_, 0), 1);
    EXPECT_EQ(net_.pointQueries, afterFirst);
    EXPECT_EQ(second_.GetCount(), 3u);
    EXPECT_EQ(nodeMap.steps.size(), 3u);
}

}  // namespace

namespace {

TEST_F(FeatureWalkTest, ALoopInTheDataEndsTheWalk)
{
    // Feature 7009 goes round E(0,500) - F(100,500) - E with nodes 0 -> 2 -> 0 and is never
    // known on level 1: without a bound the walk would circle for ever.
    for (uint32_t record = 20; record < 22; ++record) {
        const bool out = record == 20;
        AddArc(kLevel0, record, out ? GeoMapPoint{0, 500} : GeoMapPoint{100, 500},
               out ? GeoMapPoint{100, 500} : GeoMapPoint{0, 500}, out ? 0 : 2, out ? 2 : 0, 255, 255, 1, 1);
        net_.Arcs().back().values.recordNumber = 7009;
    }
    Remake(nullptr);
    CFeatureEndKey key = Key(0);
    key.recordNumber = 7009;
    CRoadSegment start;
    start.endBx = 0;
    start.endBy = 2 * 500;
    EXPECT_EQ(walk_->WalkFeature(key, start, 1, 0, 0, 0, collector_, 0), 0);
    EXPECT_EQ(collector_.Count(), 0);
    EXPECT_GE(net_.pointQueries, static_cast<int>(CFeatureWalk::kMaxSteps));   // it went round
}

}  // namespace
