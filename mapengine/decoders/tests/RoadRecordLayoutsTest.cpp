// The road kinds as the map database's holders read them: payloads written by the fixture
// writer, decoded by the real kinds and answered by the arc, chain, speed-limit, junction-rule,
// lane and connection-point holders. Records a kind does not store (the arcs' arms and end
// codes) come from the fake road network beside them.
#include "BoxLinkDecoders.h"
#include "CArcDecoder.h"
#include "CConnectionFinderImpl.h"
#include "CFeatureAttr.h"
#include "CJunctionRules.h"
#include "CLaneTable.h"
#include "CLayerCell.h"
#include "CNodeDecoder.h"
#include "CRecordDecoderKinds.h"
#include "CRoadPositionFinder.h"
#include "CRouteHelper.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentGeometry.h"
#include "DetailDecoders.h"
#include "EngMemory.h"
#include "RouteAttributes.h"

#include "CCountingEnginePool.h"
#include "CRecordPayloadWriter.h"
#include "JunctionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::RecordBox;
using Writer = cvnMapTesting::CRecordPayloadWriter;

constexpr uint32_t kArcLayer = 10;
constexpr uint32_t kChainLayer = 11;
constexpr uint32_t kSpeedLayer = 12;
constexpr uint32_t kRuleLayer = 13;
constexpr uint32_t kLaneLayer = 14;
constexpr uint32_t kPointLayer = 15;
constexpr uint32_t kFakeArcLayer = 16;
constexpr uint32_t kFeatureLayer = 17;
constexpr uint32_t kCell = 7;

// Written records in some layers, read by the real kinds; every other layer and kind is the
// junction fixture's.
class RealRecords final : public IRoadRecordAccess, public IRecordDecoderKinds {
public:
    RealRecords() = default;
    ~RealRecords() override { Close(); }
    RealRecords(const RealRecords&) = delete;
    RealRecords& operator=(const RealRecords&) = delete;

    // The cell the records lie in, from the engine pool.
    bool Open()
    {
        m_cell = CLayerCell::Make(kCell);
        return m_cell != nullptr;
    }
    void Close()
    {
        CLayerCell::Destroy(m_cell);
        m_cell = nullptr;
    }

    void AddLayer(uint32_t index, uint8_t kind, uint16_t layerId, bool real)
    {
        if (kind == 17 || kind == 18 || kind == 21) {
            fakes.net.AddLayer(index, kind, layerId, 0);
        } else {
            fakes.AddLayer(index, kind, layerId, 0);
        }
        m_layerOf[layerId] = index;
        if (real) {
            m_realKinds.insert(kind);
        }
    }
    // A record of the layer (box in map units, the cell's origin 0) found at the given points.
    void Add(uint32_t layer, uint32_t record, const std::vector<GeoMapPoint>& at, const RecordBox& box,
             const std::string& payload, uint8_t linkDetail = 0, uint8_t coordFlags = 0)
    {
        m_records[{layer, record}] = Stored{at, Writer::Frame(box, payload), linkDetail, coordFlags};
    }

    int FindAtPoint(uint32_t layerIndex, GeoMapPoint p, std::vector<CFeaturePos>& out) override
    {
        uint8_t kind = 0;
        uint16_t layerId = 0;
        uint16_t mapIndex = 0;
        if (!GetLayerInfo(layerIndex, &kind, &layerId, &mapIndex) || !m_realKinds.count(kind)) {
            return fakes.FindAtPoint(layerIndex, p, out);
        }
        out.clear();
        for (const auto& [key, r] : m_records) {
            for (GeoMapPoint q : r.at) {
                if (key.first == layerIndex && q.x == p.x && q.y == p.y) {
                    out.push_back(CFeaturePos{mapIndex, layerId, kCell, key.second});
                    break;
                }
            }
        }
        return 1;
    }
    int FindInGeoBox(uint32_t layerIndex, const CGeoBox& box, std::vector<CFeaturePos>& out) override
    {
        return fakes.FindInGeoBox(layerIndex, box, out);
    }
    void Load(CRecordDecoder* d, const CFeaturePos& pos) override
    {
        auto layer = m_layerOf.find(pos.layerId);
        auto r = layer != m_layerOf.end() ? m_records.find({layer->second, pos.recordIndex}) : m_records.end();
        if (r == m_records.end()) {
            fakes.Load(d, pos);
            return;
        }
        d->scale.scale[0] = 1e-5;
        d->scale.scale[1] = 1e-5;
        d->layerFlags[0] = r->second.coordFlags;
        d->layerFlags[1] = r->second.linkDetail;
        CRecordDecoder::LoadRecord(d, reinterpret_cast<const uint8_t*>(r->second.bytes.data()),
                                   static_cast<uint32_t>(r->second.bytes.size()), pos, m_cell);
    }
    int GetLayerInfo(uint32_t layerIndex, uint8_t* recordKind, uint16_t* layerId, uint16_t* mapIndex) override
    {
        return fakes.GetLayerInfo(layerIndex, recordKind, layerId, mapIndex);
    }
    CRecordDecoder* Create(int kind) override
    {
        return m_realKinds.count(kind) ? m_real.Create(kind) : fakes.Create(kind);
    }
    int Rewind(CPointRecordDecoder* d, uint16_t capacity) override { return fakes.Rewind(d, capacity); }

    junction_fixture::JunctionFixture fakes;

private:
    struct Stored {
        std::vector<GeoMapPoint> at;
        std::string bytes;
        uint8_t linkDetail = 0;
        uint8_t coordFlags = 0;
    };
    CLayerCell* m_cell = nullptr;
    CRecordDecoderKinds m_real;
    std::set<int> m_realKinds;
    std::map<uint16_t, uint32_t> m_layerOf;
    std::map<std::pair<uint32_t, uint32_t>, Stored> m_records;
};

class RoadRecordLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        config_.records.resize(1);
        CMapRoutingRecord& map = config_.records[0];
        map.mapType = CMapRoutingRecord::kDetail;
        map.routingSetCount = 1;
        map.rdbLayers[0] = kArcLayer;
        map.specialLayers[CMapRoutingRecord::kSpeedLimLayer] = kSpeedLayer;
        map.specialLayers[CMapRoutingRecord::kTodLayer] = kRuleLayer;
        map.specialLayers[CMapRoutingRecord::kLaneTravLayer] = kLaneLayer;
        config_.approximated.connectPoints = kPointLayer;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&access_);
        ASSERT_TRUE(access_.Open());
    }
    void TearDown() override
    {
        access_.Close();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    static CFeaturePos Pos(uint16_t layerId, uint32_t record) { return CFeaturePos{0, layerId, kCell, record}; }

    CRoutingConfig config_;
    RealRecords access_;
};

// A link's header: nodes 5 and 9, one-way code 2, class 3, the feature's record 7001 and
// value 42; bit 31 flags the extra byte (plain form) or the long tail (extended form).
Writer::LinkHeader Header(bool bit31)
{
    Writer::LinkHeader h;
    h.firstNode = 5;
    h.secondNode = 9;
    h.linkValue = 2;
    h.classCode = 3;
    h.bit31 = bit31;
    h.longValue = 7001;
    h.shortValue = 42;
    return h;
}

TEST_F(RoadRecordLayoutsTest, LinkRecordsAnswerTheArcHolder)
{
    access_.AddLayer(kArcLayer, 17, 40, true);
    const Writer::Tail tail{{1, 2, 3, 4}, 1, 5, 3};
    const Writer::DetailHalf ownCell{11, 120, true, 0};
    const Writer::DetailHalf farCell{12, 340, false, 99};
    struct Case {
        const char* name;
        uint8_t linkDetail;
        bool bit31;
        std::string afterHeader;
        uint8_t flagPresent;
        uint8_t flagByte;
        std::vector<uint8_t> routeBytes;
        uint8_t linkPresent[2];
        uint32_t linkCell[2];
        uint16_t linkRecord[2];
        uint32_t linkLength[2];
    };
    const std::vector<Case> cases = {
        // Flag byte 0x0B: level 3 in bits 0-2; three route bytes.
        {"plain, flag byte and route bytes", 0, true, Writer::ShortTail(tail) + "\x0B\x15\x03\x81", 1, 0x0B,
         {0x15, 0x03, 0x81}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {"plain, no flag byte", 0, false, Writer::ShortTail(tail) + "\x25", 0, 0, {0x25}, {0, 0}, {0, 0}, {0, 0},
         {0, 0}},
        // Both halves: end A links into this cell, end B into cell 99.
        {"extended, links at both ends", 1, false, Writer::DetailBothHalves(ownCell, farCell, false) +
                                                       Writer::ShortTail(tail) + "\x02\x44",
         1, 0x02, {0x44}, {1, 1}, {kCell, 99}, {11, 12}, {120, 340}},
        {"extended, a link at end B only", 1, false, Writer::DetailOneHalf(farCell, false) + Writer::ShortTail(tail),
         0, 0, {}, {0, 1}, {0, 99}, {0, 12}, {0, 340}},
    };
    const RecordBox box{100, 200, 300, 260};   // corner 0: end A (100, 200), end B (300, 260)
    for (uint32_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        access_.Add(kArcLayer, i + 1, {{100, 200}, {300, 260}}, box,
                    Writer::LinkWord(500 + i, 0) + Writer::LinkHeaderBytes(Header(c.bit31)) + c.afterHeader,
                    c.linkDetail);
    }
    CArcDecoder arcs(nullptr, access_);
    ASSERT_NE(arcs.Decoder(), nullptr);
    for (uint32_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(arcs.LoadRange(Pos(40, i + 1)), 1) << c.name;
        const CArcRecordDecoder& a = *arcs.Decoder();
        EXPECT_EQ(a.flagPresent, c.flagPresent) << c.name;
        EXPECT_EQ(a.flagByte, c.flagByte) << c.name;
        EXPECT_EQ(a.level, c.flagByte & 7) << c.name;
        for (uint32_t b = 0; b < 5; ++b) {
            EXPECT_EQ((a.routePresence >> b) & 1u, b < c.routeBytes.size() ? 1u : 0u) << c.name << " byte " << b;
            EXPECT_EQ(a.routeBytes[b], b < c.routeBytes.size() ? c.routeBytes[b] : 0) << c.name << " byte " << b;
        }
        for (int e = 0; e < 2; ++e) {
            EXPECT_EQ(a.links[e].present, c.linkPresent[e]) << c.name << " end " << e;
            EXPECT_EQ(a.links[e].cellNumber, c.linkCell[e]) << c.name << " end " << e;
            EXPECT_EQ(a.links[e].recordIndex, c.linkRecord[e]) << c.name << " end " << e;
            EXPECT_EQ(a.links[e].length, c.linkLength[e]) << c.name << " end " << e;
            EXPECT_EQ(a.links[e].cost, c.linkLength[e]) << c.name << " end " << e;
        }
        // Not stored in the record: no arms, empty masks.
        EXPECT_EQ(a.armA, CArcRecordDecoder::kNoArm) << c.name;
        EXPECT_EQ(a.armB, CArcRecordDecoder::kNoArm) << c.name;

        for (int reversed = 0; reversed < 2; ++reversed) {
            CRoadSegment s;
            arcs.DecodeSegment(0, reversed, &s);
            EXPECT_EQ(s.featureId.recordNumber, 7001u) << c.name;
            EXPECT_EQ(s.featureId.elementIndex, 42) << c.name;
            EXPECT_EQ((s.featureId.layerWord >> 7) & 7, c.flagByte & 7) << c.name;
            EXPECT_EQ(s.endWordA & 0x1FFF, reversed ? 9 : 5) << c.name;
            EXPECT_EQ(s.endWordB & 0x1FFF, reversed ? 5 : 9) << c.name;
            EXPECT_EQ(s.endAx, reversed ? 600 : 200) << c.name;
            EXPECT_EQ(s.endBx, reversed ? 200 : 600) << c.name;
            EXPECT_EQ((s.attributes >> 3) & 3, 2u) << c.name;   // code 2 stays when turned round
        }
    }
    // A segment of the real arc at level 0 finds it at its end: record 1, first there, has the
    // same feature and nodes but level 3 from its flag byte.
    CRoadSegment s;
    ASSERT_EQ(arcs.LoadRange(Pos(40, 2)), 1);
    arcs.DecodeSegment(0, 0, &s);
    ASSERT_EQ(arcs.LoadRange(Pos(40, 1)), 1);
    EXPECT_EQ(arcs.FindSegment(s, CArcDecoder::kMatchBoth, 0), 1);
    EXPECT_EQ(arcs.Decoder()->key.recordIndex, 2u);
}

TEST_F(RoadRecordLayoutsTest, ALinkThatFailsLeavesTheHolderWithoutAnArc)
{
    access_.AddLayer(kArcLayer, 17, 40, true);
    const RecordBox box{100, 200, 300, 260};
    // Exactly 10 bytes after the link word, and a tail count that names no tail.
    access_.Add(kArcLayer, 1, {}, box, Writer::LinkWord(1, 0) + Writer::LinkHeaderBytes(Header(false)), 1);
    access_.Add(kArcLayer, 2, {}, box, Writer::LinkWord(1, 0) + Writer::LinkHeaderBytes(Header(false)) +
                                           std::string(17, '\0'));
    CArcDecoder arcs(nullptr, access_);
    for (uint32_t record : {1u, 2u}) {
        EXPECT_EQ(arcs.LoadRange(Pos(40, record)), 0) << record;
        EXPECT_EQ(arcs.Decoder()->recordNumber, 0u) << record;
        EXPECT_EQ(arcs.Decoder()->links[0].present + arcs.Decoder()->links[1].present, 0) << record;
    }
}

TEST_F(RoadRecordLayoutsTest, MultiLinkRecordsAnswerTheChainHolder)
{
    access_.AddLayer(kChainLayer, 18, 41, true);
    // Three entries of feature 7001 (map 0, level 2: feature word 2 << 7), nodes 0-4-6-9.
    const std::vector<Writer::SubRecord> subs = {
        {7001, {42, 2 << 7, 0, 4}}, {7001, {42, 2 << 7, 4, 6}}, {7001, {42, 2 << 7, 6, 9}}};
    const std::vector<cvnMapTesting::MapPoint> inner = {{150, 210}, {220, 240}};
    const Writer::Tail tail{{1, 2, 3, 4}, 0, 0, 0};
    const RecordBox box{100, 200, 300, 260};
    access_.Add(kChainLayer, 1, {}, box, Writer::LinkWord(9, 0) + Writer::SubRecords(subs, inner) +
                                             Writer::ShortTail(tail));
    // One entry and no inner point.
    access_.Add(kChainLayer, 2, {}, box, Writer::LinkWord(9, 3) + Writer::SubRecords({subs[0]}, {}) +
                                             Writer::ShortTail(tail));
    // 10 bytes left: no sub-record.
    access_.Add(kChainLayer, 3, {}, box, Writer::LinkWord(9, 0) + std::string(10, '\0'));
    CNodeDecoder chains(nullptr, access_);

    ASSERT_EQ(chains.LoadByAddress(kCell, 1, kChainLayer), 1);
    ASSERT_EQ(chains.GetEntryCount(), 3u);
    const GeoMapPoint points[4] = {{100, 200}, {150, 210}, {220, 240}, {300, 260}};
    for (uint32_t i = 0; i < 3; ++i) {
        CSegmentKey key;
        ASSERT_EQ(chains.GetEntry(i, &key), 1) << i;
        EXPECT_EQ(key.recordNumber, 7001u) << i;
        EXPECT_EQ(key.value, 42) << i;
        EXPECT_EQ(key.mapIndex, 0) << i;
        EXPECT_EQ(key.level, 2) << i;
        EXPECT_EQ(key.firstNode, subs[i].words[2]) << i;
        EXPECT_EQ(key.secondNode, subs[i].words[3]) << i;
        CRoadSegment s;
        int first = 0;
        ASSERT_EQ(chains.GetEntrySegment(i, &s, 0, &first), 1) << i;
        EXPECT_EQ(s.endAx, 2 * points[i].x) << i;
        EXPECT_EQ(s.endAy, 2 * points[i].y) << i;
        EXPECT_EQ(s.endBx, 2 * points[i + 1].x) << i;
        EXPECT_EQ(s.endBy, 2 * points[i + 1].y) << i;
        EXPECT_EQ((s.attributes >> 5) & 3, 2u) << i;
    }
    CSegmentKey key;
    EXPECT_EQ(chains.GetEntry(3, &key), 0);

    ASSERT_EQ(chains.LoadByAddress(kCell, 2, kChainLayer), 1);
    ASSERT_EQ(chains.GetEntryCount(), 1u);
    CRoadSegment s;
    ASSERT_EQ(chains.GetEntrySegment(0, &s, 0, nullptr), 1);
    EXPECT_EQ(s.endAx, 600);   // corner 3: (max, max) to (min, min)
    EXPECT_EQ(s.endBx, 200);
    EXPECT_EQ((s.attributes >> 5) & 3, 3u);
    EXPECT_EQ(chains.Decoder()->armFirst, CArcRecordDecoder::kNoArm);

    EXPECT_EQ(chains.LoadByAddress(kCell, 3, kChainLayer), 0);
    EXPECT_EQ(chains.GetEntryCount(), 0u);
}

TEST_F(RoadRecordLayoutsTest, AChainWhosePoolRunsDryIsEmpty)
{
    access_.AddLayer(kChainLayer, 18, 41, true);
    const std::vector<Writer::SubRecord> subs = {{1, {1, 0, 0, 1}}, {1, {1, 0, 1, 2}}};
    access_.Add(kChainLayer, 1, {}, {0, 0, 10, 10}, Writer::LinkWord(9, 0) + Writer::SubRecords(subs, {{5, 5}}) +
                                                         Writer::ShortTail({}));
    CNodeDecoder chains(nullptr, access_);
    // Each allocation of the parse in turn fails: the chain is then empty, never half-made.
    for (int allowance = 0; allowance < 3; ++allowance) {
        CCountingEnginePool::allowance = allowance;
        chains.LoadByAddress(kCell, 1, kChainLayer);
        CCountingEnginePool::allowance = -1;
        const CChainRecordDecoder& c = *chains.Decoder();
        EXPECT_EQ(c.entryCount, 0) << allowance;
        CRoadSegment s;
        EXPECT_EQ(chains.GetEntrySegment(0, &s, 0, nullptr), 0) << allowance;
        chains.LoadByAddress(kCell, 2, kChainLayer);   // none: the next load reads again
    }
    ASSERT_EQ(chains.LoadByAddress(kCell, 1, kChainLayer), 1);
    EXPECT_EQ(chains.GetEntryCount(), 2u);
}

TEST_F(RoadRecordLayoutsTest, WordListsAreTheSpeedLimitTiles)
{
    access_.AddLayer(kFakeArcLayer, 17, 40, false);
    access_.AddLayer(kSpeedLayer, 21, 42, true);
    config_.records[0].rdbLayers[0] = kFakeArcLayer;
    CFixtureRoadNetwork::Arc arc;
    arc.layer = kFakeArcLayer;
    arc.cell = 5;
    arc.values.endA = {100, 100};
    arc.values.endB = {200, 100};
    arc.values.recordNumber = 7001;
    arc.values.nodeA = 0;
    arc.values.nodeB = 3;
    arc.values.endCodes[0] = 6;
    arc.values.endCodes[1] = 9;
    access_.fakes.net.AddArc(arc);
    // End codes 9 and 6 with speeds 80 and 254.
    access_.Add(kSpeedLayer, 1, {{100, 100}}, {100, 100, 100, 100}, Writer::WordList({0x5009, 0xFE06}));
    access_.Add(kSpeedLayer, 2, {{200, 100}}, {200, 100, 200, 100}, Writer::WordList({0x1009}));

    CArcDecoder arcs(nullptr, access_);
    CRouteHelper speeds(nullptr, arcs, &access_);
    ASSERT_EQ(arcs.LoadByAddress(0, 0, 5, 1), 1);
    CRoadSegment s;
    uint32_t value = 0;
    uint32_t kind = 0;
    uint32_t index = 0;
    arcs.DecodeSegment(0, 0, &s);
    ASSERT_EQ(speeds.FindEndEntry(s, &value, &kind, &index), 1);
    EXPECT_EQ(index, 1u);   // end A's code 6
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(kind, CRouteHelper::kSpeedCode254);
    arcs.DecodeSegment(0, 1, &s);
    ASSERT_EQ(speeds.FindEndEntry(s, &value, &kind, &index), 1);
    EXPECT_EQ(index, 0u);   // end B's code 9, in its own tile
    EXPECT_EQ(value, 0x10u);
    EXPECT_EQ(kind, CRouteHelper::kLimit);
}

const std::string kAlways = "CNN000100000031000000002359";
const CTimeWindow kMoment{CDateTime(2009, 6, 1, 19, 0), CDateTime(2009, 6, 1, 19, 0)};

std::string Wide(uint8_t from, uint8_t to, const std::string& rule)
{
    return std::string{static_cast<char>(from), static_cast<char>(to)} + rule;
}

std::string Split(uint8_t arm, uint8_t kind, const std::string& rule)
{
    return std::string(1, static_cast<char>(arm | kind << 5)) + rule;
}

std::string Flag(uint8_t from, uint8_t to, uint8_t kind)
{
    const uint8_t bits = kind == 1 ? 0x80 : kind == 2 ? 0x40 : 0;
    return std::string{static_cast<char>(from | bits), static_cast<char>(to)};
}

TEST_F(RoadRecordLayoutsTest, EntryTablesAreTheJunctionRules)
{
    access_.AddLayer(kRuleLayer, 20, 43, true);
    const GeoMapPoint junction{100, 100};
    // Timed prohibition 1 -> 2; turn rules 3 -> 5 of kind 2, 1 -> 4 of kind 0, 4 -> 1 of kind 1;
    // time rules: arm 6 kind 3 (never), arm 7 kind 0 (forward only).
    access_.Add(kRuleLayer, 1, {junction}, {100, 100, 100, 100},
                Writer::EntryTable({Wide(1, 2, kAlways)}, {Flag(3, 5, 2), Flag(1, 4, 0), Flag(4, 1, 1)},
                                   {Split(6, 3, kAlways), Split(7, 0, kAlways)}));
    CJunctionRules rules(nullptr, &access_);
    ASSERT_EQ(rules.LoadRange(junction, 0), 1);
    EXPECT_EQ(rules.MatchTimeRule(1, 2, kMoment), 0);
    EXPECT_EQ(rules.MatchTimeRule(2, 1, kMoment), 1);
    EXPECT_EQ(rules.HasRule(1, 4), 1);
    EXPECT_EQ(rules.HasRule(4, 1), 0);
    EXPECT_EQ(rules.SumRules(5, 3), 1);
    EXPECT_EQ(rules.ApplyTimeRules(1, 6, kMoment), 0);
    EXPECT_EQ(rules.ApplyTimeRules(1, 7, kMoment), 1);
    EXPECT_EQ(rules.ApplyTimeRules(0, 7, kMoment), 0);
    CTurnRestriction r;
    rules.CombineRules(1, 1, 4, 1, &kMoment, r);
    EXPECT_EQ(r.GetKind1(), 1u);
    EXPECT_EQ(r.GetTimeBlocked(), 0u);
    rules.CombineRules(1, 1, 1, 2, &kMoment, r);
    EXPECT_EQ(r.GetTimeBlocked(), 1u);
    CRulePairList list;
    ASSERT_EQ(rules.ListKind2Rules(junction, 0, list), 1);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.At(0).fromArm, 3);
    EXPECT_EQ(list.At(0).toArm, 5);
}

TEST_F(RoadRecordLayoutsTest, GroupsAreTheLaneTraversals)
{
    access_.AddLayer(kFakeArcLayer, 17, 40, false);
    access_.AddLayer(kLaneLayer, 23, 44, true);
    config_.records[0].rdbLayers[0] = kFakeArcLayer;
    const GeoMapPoint junction{100, 100};
    const auto addArc = [&](uint32_t record, GeoMapPoint a, GeoMapPoint b, uint16_t nodeB, uint8_t armA,
                            uint8_t armB) {
        CFixtureRoadNetwork::Arc arc;
        arc.layer = kFakeArcLayer;
        arc.cell = 5;
        arc.record = record;
        arc.values.endA = a;
        arc.values.endB = b;
        arc.values.recordNumber = 7000 + record;
        arc.values.nodeB = nodeB;
        arc.values.endWordA = arc.values.endWordB = 1;
        arc.values.armA = armA;
        arc.values.armB = armB;
        access_.fakes.net.AddArc(arc);
    };
    addArc(1, {0, 100}, junction, 2, 255, 1);        // arrives on arm 1
    addArc(2, junction, {200, 100}, 5, 2, 255);      // leaves on arm 2
    addArc(3, {110, 95}, {300, 95}, 3, 4, 255);      // leaves the sub-junction (10, -5) on arm 4
    using G = Writer::GroupEntry;
    // Group 0: 1 -> 2 lanes 0 -> 0 and 1 -> 1, 1 -> 3 lane 1 -> 0; sub-junction at offsets
    // (10, -5): 1 -> 4 lane 2 -> 15 (no lane). Arm 1's descriptor: pairs (0, 1), (2, 3).
    const std::vector<Writer::Group> groups = {
        {{0, 0}, {G{{1, 2}, 0, 0}, G{{1, 2}, 1, 1}, G{{1, 3}, 1, 0}}},
        {{10, 0xFB}, {G{{1, 4}, 2, 15}}},
    };
    access_.Add(kLaneLayer, 1, {junction}, {100, 100, 100, 100},
                Writer::GroupPayload(groups, {{1, 700, {0, 1, 2, 3}}, {6, 800, {5, 5}}}));

    CArcDecoder arcs(nullptr, access_);
    CLaneTable lanes(nullptr, &access_, arcs);
    const auto segment = [&](uint32_t record) {
        EXPECT_EQ(arcs.LoadByAddress(0, 0, 5, record), 1);
        CRoadSegment s;
        arcs.DecodeSegment(0, 0, &s);
        return s;
    };
    const CRoadSegment in = segment(1);
    CLanePairs pairs;
    ASSERT_EQ(lanes.GetTurnLanes(in, segment(2), pairs), 1);
    EXPECT_EQ(std::vector<uint8_t>(pairs.Pairs(), pairs.Pairs() + 2 * pairs.Count()),
              (std::vector<uint8_t>{0, 0, 1, 1}));
    ASSERT_EQ(lanes.GetTurnLanes(in, segment(3), pairs), 1);
    EXPECT_EQ(std::vector<uint8_t>(pairs.Pairs(), pairs.Pairs() + 2 * pairs.Count()),
              (std::vector<uint8_t>{2, 255}));
    CArmDescriptorList descriptors;
    ASSERT_EQ(lanes.GetArmDescriptors(in, descriptors), 1);
    ASSERT_EQ(descriptors.Count(), 1);
    uint16_t value = 0;
    uint32_t laneCount = 0;
    ASSERT_EQ(descriptors.GetElement(0, &value, &laneCount, &pairs), 1);
    EXPECT_EQ(value, 700);
    EXPECT_EQ(std::vector<uint8_t>(pairs.Pairs(), pairs.Pairs() + 2 * pairs.Count()),
              (std::vector<uint8_t>{0, 1, 2, 3}));
}

TEST_F(RoadRecordLayoutsTest, DirectedValuesAreTheConnectionPoints)
{
    access_.AddLayer(kPointLayer, 19, 45, true);
    // Long form: fractions 0.25 and 0.75, chain cell 0x12345 record 9, node 17, entry 3;
    // classes 1 and 2 (both directions).
    access_.Add(kPointLayer, 1, {}, {300, 400, 300, 400},
                Writer::DirectedLong(0.25f, 0.75f, 0x12345, 9, 17, false, 1, 3, 2));
    // Second class 3: not for direction 0.
    access_.Add(kPointLayer, 2, {}, {300, 400, 300, 400},
                Writer::DirectedLong(0.5f, 0.5f, 0x12345, 9, 17, true, 1, 3, 3));
    // Compact form, mode 2: masks 0x11223344 (32-bit) and 0x55 (8-bit).
    access_.Add(kPointLayer, 3, {}, {300, 400, 300, 400},
                Writer::DirectedCompact(0x06, {{0x11223344u, true}, {0x55u, false}}));
    CConnectionPointLoader points(nullptr, &access_);

    ASSERT_EQ(points.LoadRange(Pos(45, 1)), 1);
    CRoadPosition p;
    ASSERT_EQ(points.Read(1, p), 1);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 400);
    EXPECT_EQ(p.chainCell, 0x12345u);
    EXPECT_EQ(p.chainRecord, 9u);
    EXPECT_EQ(p.node, 17);
    EXPECT_EQ(p.entryIndex, 3);
    EXPECT_DOUBLE_EQ(p.entryFraction, 0.25);
    EXPECT_DOUBLE_EQ(p.chainFraction, 0.75);
    EXPECT_EQ(p.turnMask, 1u);
    ASSERT_EQ(points.Read(0, p), 1);
    EXPECT_EQ(p.turnMask, 2u);

    ASSERT_EQ(points.LoadRange(Pos(45, 2)), 1);
    EXPECT_EQ(points.Read(0, p), 0);
    EXPECT_EQ(points.Read(1, p), 1);

    ASSERT_EQ(points.LoadRange(Pos(45, 3)), 1);
    ASSERT_EQ(points.Read(1, p), 1);
    EXPECT_EQ(p.turnMask, 0x11223344u);
    ASSERT_EQ(points.Read(0, p), 1);
    EXPECT_EQ(p.turnMask, 0x55u);
    EXPECT_EQ(p.chainCell, 0xFFFFFFFFu);   // the compact form names no chain
}

// Route bytes 2 of the standard layout: bit 4 time rules ("TIMEDAY"), bit 7 a state border
// ("ST_BND"). The flag byte's two 3-bit values are the ends' heading codes, canonical order.
TEST_F(RoadRecordLayoutsTest, LinkRecordsGiveTheirSegmentsTheAttributesOfTheirRouteBytes)
{
    ApplyStandardRouteLayout(config_.records[0]);
    access_.AddLayer(kArcLayer, 17, 40, true);
    access_.AddLayer(kRuleLayer, 20, 43, true);
    struct Case {
        const char* name;
        bool flagByte;
        std::string trailing;   // flag byte, then route bytes
        bool border;
        bool timeRules;
        uint32_t headingA;      // at node 5, the record's end A
        uint32_t headingB;
    };
    const std::vector<Case> cases = {
        {"border and time rules", true, "\x0B\x15\x90", true, true, 3, 1},
        {"time rules only", true, "\x2C\x15\x10", false, true, 4, 5},
        {"second route byte clear", true, "\x3A\x15\x00", false, false, 2, 7},
        {"no flag byte: no headings", false, "\x25", false, false, 0, 0},
    };
    const RecordBox box{100, 200, 300, 260};   // end A (100, 200), end B (300, 260)
    for (uint32_t i = 0; i < cases.size(); ++i) {
        access_.Add(kArcLayer, i + 1, {{100, 200}, {300, 260}}, box,
                    Writer::LinkWord(500 + i, 0) + Writer::LinkHeaderBytes(Header(cases[i].flagByte)) +
                        Writer::ShortTail({}) + cases[i].trailing);
    }
    CArcDecoder arcs(nullptr, access_);
    const auto decode = [&](uint32_t record, int reversed) {
        EXPECT_EQ(arcs.LoadRange(Pos(40, record)), 1) << record;
        CRoadSegment s;
        arcs.DecodeSegment(0, reversed, &s);
        return s;
    };
    for (uint32_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        for (int reversed = 0; reversed < 2; ++reversed) {
            const CRoadSegment s = decode(i + 1, reversed);
            // Bits 11 and up; every map of the standard layout lets pedestrians pass (bit 21).
            const uint32_t first = reversed ? c.headingB : c.headingA;
            const uint32_t second = reversed ? c.headingA : c.headingB;
            const uint32_t want = (c.border ? 1u << 11 : 0) | first << 12 | second << 15 |
                                  (c.flagByte ? 0 : CRoadSegment::kNoHeadings) |
                                  (c.timeRules ? CJunctionRules::kRulesBit : 0) | CRoadSegment::kPedestrian;
            EXPECT_EQ(s.attributes & ~0x7FFu, want) << c.name << (reversed ? ", reversed" : "");
            EXPECT_EQ(s.Source(), CRoadSegment::kSourceArc) << c.name;
        }
    }

    // A rule record at end B: the turn rule 1 -> 4 applies to a segment that has rules there.
    access_.Add(kRuleLayer, 1, {{300, 260}}, {300, 260, 300, 260}, Writer::EntryTable({}, {Flag(1, 4, 0)}, {}));
    CJunctionRules rules(nullptr, &access_);
    const CRoadSegment onward = decode(4, 1);
    for (uint32_t i = 0; i < cases.size(); ++i) {
        CTurnRestriction r;
        rules.GetRestriction(decode(i + 1, 0), onward, 1, 4, 0, nullptr, r);
        EXPECT_EQ(r.GetKind0(), cases[i].timeRules ? 1u : 0u) << cases[i].name;
    }
}

// Link records store no length, cost, turn masks, arms, end codes, end words or border: what
// reads them takes each for unknown, not for the zero a map could have said.
TEST_F(RoadRecordLayoutsTest, WhatALinkRecordDoesNotStoreIsTakenForUnknown)
{
    access_.AddLayer(kArcLayer, 17, 40, true);
    access_.AddLayer(kSpeedLayer, 21, 42, true);
    access_.Add(kArcLayer, 1, {{100, 200}, {300, 260}}, {100, 200, 300, 260},
                Writer::LinkWord(500, 0) + Writer::LinkHeaderBytes(Header(true)) + Writer::ShortTail({}) + "\x01");
    // A speed-limit tile at end A whose only entry has code 0.
    access_.Add(kSpeedLayer, 1, {{100, 200}}, {100, 200, 100, 200}, Writer::WordList({0x5000}));

    CArcDecoder arcs(nullptr, access_);
    ASSERT_EQ(arcs.LoadRange(Pos(40, 1)), 1);
    const CArcRecordDecoder& a = *arcs.Decoder();
    EXPECT_EQ(a.length, 0u);
    EXPECT_EQ(a.cost, CArcRecordValues::kCostUnknown);
    EXPECT_EQ(a.endCodesAbsent, 1);
    EXPECT_EQ(a.flagWord | a.turnMasks[0] | a.turnMasks[1] | a.turnMasks[2] | a.turnMasks[3], 0u);
    EXPECT_EQ(a.endWordA | a.endWordB | a.endMask | a.borderCode, 0);

    for (int reversed = 0; reversed < 2; ++reversed) {
        CArcInfo info;
        arcs.DecodeArcInfo(0, reversed, 0, &info);
        EXPECT_GT(info.lengthAndFlag & ~CArcInfo::kFlagBit, 0u) << "a length of 0 would block the arc";
        EXPECT_EQ(info.cost, CArcRecordValues::kCostUnknown);
        EXPECT_EQ(info.farArm, CArcRecordDecoder::kNoArm);
        EXPECT_EQ(info.nearArm, CArcRecordDecoder::kNoArm);
        // No sign block at either end.
        EXPECT_EQ(info.segment.attributes & (CRoadSegment::kEndBNoSign | CRoadSegment::kEndANoSign),
                  CRoadSegment::kEndBNoSign | CRoadSegment::kEndANoSign);
    }

    CRoadSegment s;
    arcs.DecodeSegment(0, 0, &s);
    CSegmentAttributeReader features(nullptr, access_);
    CSegmentGeometry geometry(nullptr, access_, features, nullptr, nullptr);
    uint32_t length = 0;
    uint32_t cost = 0;
    uint32_t flag = 7;
    // The stored values as they are: no length (its readers then reckon from the shape), no
    // known cost.
    ASSERT_EQ(geometry.GetSegmentCost(s, &length, &cost, &flag), 1);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(cost, CArcRecordValues::kCostUnknown);
    EXPECT_EQ(flag, 0u);

    // The arc names no code: the tile's code 0 is not its.
    CRouteHelper speeds(nullptr, arcs, &access_);
    uint32_t value = 77;
    uint32_t kind = 77;
    EXPECT_EQ(speeds.FindEndEntry(s, &value, &kind, nullptr), 0);
    EXPECT_EQ(value, 77u);
}

// Multi-link records store no direction, cost, length, arms or end codes either: a chain is
// open both ways at an unknown cost, an expansion at its end offers it in a place of its own,
// and an arc on its first piece is taken for it without being called its match.
TEST_F(RoadRecordLayoutsTest, AMultiLinkRecordIsOfferedBothWaysAtAnUnknownCost)
{
    config_.records.resize(2);
    CMapRoutingRecord& approximated = config_.records[1];
    approximated.mapType = CMapRoutingRecord::kApproximated;
    approximated.routingSetCount = 1;
    config_.approximated.mapIndex = 1;
    config_.approximated.superArcLayer = kChainLayer;
    access_.AddLayer(kArcLayer, 17, 40, true);
    access_.AddLayer(kChainLayer, 18, 41, true);
    const GeoMapPoint junction{100, 200};
    // Chain 1: one piece of feature 7000 into the junction. Chain 2: two pieces of feature 7001
    // out of it. Feature word 1: map 1, level 0.
    access_.Add(kChainLayer, 1, {{0, 200}, junction}, {0, 200, 100, 200},
                Writer::LinkWord(9, 0) + Writer::SubRecords({{7000, {1, 1, 0, 3}}}, {}) + Writer::ShortTail({}));
    access_.Add(kChainLayer, 2, {junction, {300, 260}}, {100, 200, 300, 260},
                Writer::LinkWord(10, 0) +
                    Writer::SubRecords({{7001, {2, 1, 0, 4}}, {7001, {2, 1, 4, 6}}}, {{150, 210}}) +
                    Writer::ShortTail({}));
    // An arc on the chain's first piece, from the junction.
    access_.Add(kArcLayer, 1, {junction, {300, 260}}, {100, 200, 300, 260},
                Writer::LinkWord(500, 0) + Writer::LinkHeaderBytes(Header(false)) + Writer::ShortTail({}));

    CNodeDecoder chains(nullptr, access_);
    ASSERT_EQ(chains.LoadByAddress(kCell, 2, kChainLayer), 1);
    const CChainRecordDecoder& c = *chains.Decoder();
    EXPECT_EQ(c.oneWay, CRoadSegment::kBothWays);
    EXPECT_EQ(c.cost, CArcRecordValues::kCostUnknown);
    EXPECT_EQ(c.length, 0u);
    EXPECT_EQ(c.endCodesAbsent, 1);
    for (int reversed = 0; reversed < 2; ++reversed) {
        CRoadSegment piece;
        ASSERT_EQ(chains.GetEntrySegment(1, &piece, reversed, nullptr), 1);
        EXPECT_EQ(piece.DirectionCode(), CRoadSegment::kBothWays) << reversed;
    }
    CArcDecoder arcs(nullptr, access_);
    ASSERT_EQ(arcs.LoadRange(Pos(40, 1)), 1);
    EXPECT_EQ(CConnectionFinderImpl::ArcMatchesChainEnd(chains, 0, arcs), 0);

    CSegmentAttributeReader features(nullptr, access_);
    CSegmentGeometry geometry(nullptr, access_, features, nullptr, nullptr);
    ASSERT_EQ(geometry.Chains().LoadByAddress(kCell, 1, kChainLayer), 1);
    CRoadSegment arriving;
    ASSERT_EQ(geometry.Chains().GetEntrySegment(0, &arriving, 0, nullptr), 1);
    CSegmentGeometry::Request request;
    ASSERT_EQ(geometry.ExpandFromSegment(arriving, request, nullptr, nullptr), 1);
    std::vector<uint32_t> offered;
    CExpansionEntry e;
    while (geometry.NextEntry(&e)) {
        offered.push_back(e.info.segment.featureId.recordNumber);
        EXPECT_GT(e.info.lengthAndFlag & ~CArcInfo::kFlagBit, 0u);
        EXPECT_EQ(e.info.cost, CArcRecordValues::kCostUnknown);
    }
    // The way back along chain 1 and on along chain 2.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<uint32_t>{7000, 7001}));
}

// A road feature's attribute block (marker 253: byte pair and text) is the block the map
// database reads: the text its extra bytes, the pair its symbol and flag bytes, the pair mode
// its type word. The feature's chain reference, its last eight extra bytes, names the chain.
TEST_F(RoadRecordLayoutsTest, RoadFeatureRecordsHandTheirAttributeBlockToTheMapDatabase)
{
    config_.records[0].groupLayers[0] = kFeatureLayer;
    config_.approximated.mapIndex = 0;
    config_.approximated.superArcLayer = kChainLayer;
    access_.AddLayer(kFeatureLayer, 13, 46, true);
    access_.AddLayer(kChainLayer, 18, 41, true);
    // Chain reference: cell 7, record 3, entry 1 (little-endian).
    const std::string chainRef("\x07\x00\x00\x00\x03\x00\x01\x00", 8);
    struct Case {
        const char* name;
        uint8_t marker;
        std::string block;       // after the geometry
        uint8_t coordFlags;
        uint32_t extraLength;    // 0: no extra bytes
        int label;               // -1: none
        int symbol;              // -1: none
        int flagCode;            // -1: none
        bool chain;
    };
    const std::vector<Case> cases = {
        // Pair (0x41, 0x05): the extended pair, the symbol 'A'; label 'L' and the reference.
        {"label, symbol and chain", 253, "\x41\x05" "L" + chainRef, 0, 9, 'L', 0x41, -1, true},
        // Flag byte 0x83: its low bits hold the extra length, 3 of the text's 10 bytes.
        {"length in the flag byte", 253, "\x02\x83" "abcdefghij", 0, 3, 'a', 0x02, -1, false},
        // The layer marks its blocks: the flag code is the symbol byte's low two bits.
        {"marked block", 253, "\x06\x01" + chainRef, 2, 8, -1, -1, 2, true},
        {"plain feature code", 1, "\x34\x12", 0, 0, -1, -1, -1, false},
    };
    const RecordBox box{100, 200, 200, 260};
    for (uint32_t i = 0; i < cases.size(); ++i) {
        Writer::Line line;
        line.marker = cases[i].marker;
        line.points = {{100, 200}, {200, 260}};   // one 8-bit step
        line.code = cases[i].block;
        access_.Add(kFeatureLayer, i + 1, {}, box, Writer::LinePayload(line, box), 0, cases[i].coordFlags);
    }
    access_.Add(kChainLayer, 3, {}, box, Writer::LinkWord(9, 0) +
                                             Writer::SubRecords({{5, {1, 0, 0, 1}}, {5, {1, 0, 1, 2}}}, {{150, 210}}) +
                                             Writer::ShortTail({}));

    CSegmentAttributeReader features(nullptr, access_);
    CNodeDecoder chains(nullptr, access_);
    for (uint32_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        CSegmentAttributeRecord record;
        ASSERT_EQ(features.GetRecord(CFeatureKey{kCell, static_cast<uint16_t>(i + 1), 0, 0}, &record), 1) << c.name;
        ASSERT_EQ(record.pointCount, 2) << c.name;
        const CFeatureExtraBytes extra = CFeatureAttr::ExtraBytes(record.block);
        EXPECT_EQ(extra.bytes != nullptr ? extra.length : 0u, c.extraLength) << c.name;
        uint8_t ch = 0;
        EXPECT_EQ(CFeatureAttr::GetLabelChar(record.block, &ch) ? int{ch} : -1, c.label) << c.name;
        EXPECT_EQ(CFeatureAttr::GetSymbolChar(record.block, &ch) ? int{ch} : -1, c.symbol) << c.name;
        EXPECT_EQ(CFeatureAttr::GetFlagCode(record.block, &ch) ? int{ch} : -1, c.flagCode) << c.name;
        uint32_t entry = 99;
        ASSERT_EQ(chains.LoadFeatureChain(0, extra, &entry), c.chain ? 1 : 0) << c.name;
        if (c.chain) {
            EXPECT_EQ(entry, 1u) << c.name;
            EXPECT_EQ(chains.GetEntryCount(), 2u) << c.name;
        }
    }
}

}  // namespace
