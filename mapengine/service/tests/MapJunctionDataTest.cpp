// The junction data over the map database's readers: the fixture street grid laid out as arc
// records (key bytes the arcs' arm numbers, turn masks theirs) and road features, with
// junction rule tiles (kind 20) and sign tiles (kind 22) written as records and read by the
// product's decoders. The road network answers on the map as on the grid fixture.
#include "CArcDecoder.h"
#include "CCountingEnginePool.h"
#include "CFixtureRoadNetwork.h"
#include "CFixtureSegmentGeometry.h"
#include "CJunctionRules.h"
#include "CLayerCell.h"
#include "CMapJunctionData.h"
#include "CPointTileRecords.h"
#include "CRecordDecoderKinds.h"
#include "CRecordPayloadWriter.h"
#include "CRestrictionLoader.h"
#include "CRoadNetwork.h"
#include "CRoadNetworkView.h"
#include "CRoutingLayers.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentGeometry.h"
#include "DetailDecoders.h"
#include "EngAllocators.h"
#include "EngMemory.h"
#include "IRoadRecordAccess.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;
using Writer = cvnMapTesting::CRecordPayloadWriter;

constexpr uint32_t kSide = 6;
constexpr int32_t kSpacing = 100;
constexpr uint32_t kGroupLayer = 40;
constexpr uint32_t kArcLayer = 50;
constexpr uint32_t kRuleLayer = 30;
constexpr uint32_t kSignLayer = 31;
constexpr uint32_t kArcCells = 1000;   // an edge's arc: cell 1000 + record, record index the edge
// The junction of row 2 (record 3) and column 3 (record 10).
constexpr GeoMapPoint kJunction{3 * kSpacing, 2 * kSpacing};
constexpr uint32_t kRow = 3;
constexpr uint32_t kColumn = kSide + 3 + 1;

// The compass way from a to b, as the grid fixture names its key bytes.
uint8_t Compass(GeoMapPoint a, GeoMapPoint b)
{
    return static_cast<uint8_t>(b.x > a.x ? 0 : b.y > a.y ? 1 : b.x < a.x ? 2 : 3);
}

// A segment as both sides name it: record and point indexes A and B.
std::tuple<uint32_t, uint32_t, uint32_t> KeyOf(const CRoadSegment& s)
{
    return {s.featureId.recordNumber, s.PointIndexA(), s.PointIndexB()};
}

std::string U32(uint32_t v)
{
    std::string s;
    Writer::PutU32(s, v);
    return s;
}

// The product's decoders of kinds 20 and 22, the network fixture's for the road records.
class CMixedKinds final : public IRecordDecoderKinds {
public:
    explicit CMixedKinds(CFixtureRoadNetwork& network) : m_network(network) {}
    CRecordDecoder* Create(int kind) override
    {
        return kind == CEntryTableDecoder::kKind || kind == CPanelDecoder::kKind ? m_kinds.Create(kind)
                                                                                 : m_network.Create(kind);
    }
    int Rewind(CPointRecordDecoder* decoder, uint16_t capacity) override { return m_kinds.Rewind(decoder, capacity); }

private:
    CRecordDecoderKinds m_kinds;
    CFixtureRoadNetwork& m_network;
};

class MapJunctionDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_grid = new CFixtureRoadNetwork;
        CFixtureSegmentGeometry::MakeGrid(*s_grid, kSide, kSide, kSpacing);
    }
    static void TearDownTestSuite()
    {
        delete s_grid;
        s_grid = nullptr;
    }
    void SetUp() override
    {
        CCountingEnginePool::Install();
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        cell_ = CLayerCell::Make(7);
        ASSERT_NE(cell_, nullptr);
        tiles_.cell = cell_;
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config_));
        CMapRoutingRecord& r = config_.records[0];
        r.ResetDirections();
        r.groupCount = 1;
        r.groupLayers[0] = kGroupLayer;
        r.rdbLayers[0] = kArcLayer;
        r.primLsQty = 1;   // level 0 is served by arcs
        r.specialLayers[CMapRoutingRecord::kSignsLayer] = kSignLayer;
        CRoutingConfig::SetCurrent(&config_);
        CRoutingSummary::Refresh();

        map_.scale = &config_.coordScale;
        map_.AddLayer(kGroupLayer, 13, 60, 0);
        map_.AddLayer(kArcLayer, 17, 70, 0);
        std::mt19937 random(8107);
        for (CFixtureRoadNetwork::Feature f : s_grid->Features()) {
            f.layer = kGroupLayer;
            f.cell = f.record;
            f.block.presence = 1;
            if (f.record == kRow) {
                f.block.typeWord = 2;   // a symbol byte
                f.block.data[CFeatureAttributeBlock::kSymbolByte] = 0x5A;
                fixture_.symbols[f.record] = 0x5A;
            }
            map_.AddFeature(f);
            for (uint32_t e = 0; e + 1 < f.points.size(); ++e)
                AddArc(f, e, random);
        }
        EngSetRecordDecoderKinds(&kinds_);
        features_ = std::make_unique<CSegmentAttributeReader>(nullptr, map_);
        view_ = std::make_unique<CRoadNetworkView>(map_);
        geometry_ = std::make_unique<CSegmentGeometry>(nullptr, map_, *features_, &map_, view_.get());
        geometry_->Init();
        rules_ = std::make_unique<CJunctionRules>(nullptr, &tiles_);
        signs_ = std::make_unique<CRestrictionLoader>(nullptr, &tiles_);
        junctions_ = std::make_unique<CMapJunctionData>(*geometry_, *rules_, *signs_, *features_, map_);
        onMap_ = std::make_unique<CRoadNetwork>(fixture_, junctions_.get());
    }
    void TearDown() override
    {
        onMap_.reset();
        junctions_.reset();
        signs_.reset();
        rules_.reset();
        geometry_.reset();
        view_.reset();
        features_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
        CLayerCell::Destroy(cell_);
        EngFreeAllocators();
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }

    // The arc of edge e, with key bytes the compass ways running into each end, random turn
    // masks over the four keys given to the fixture too (both ways of naming one end), and
    // rule tiles at end B.
    void AddArc(const CFixtureRoadNetwork::Feature& f, uint32_t e, std::mt19937& random)
    {
        const GeoMapPoint a = f.points[e];
        const GeoMapPoint b = f.points[e + 1];
        CFixtureRoadNetwork::Arc arc;
        arc.layer = kArcLayer;
        arc.cell = kArcCells + f.record;
        arc.record = e;
        CArcRecordValues& v = arc.values;
        v.endA = a;
        v.endB = b;
        v.recordNumber = f.record;
        v.value = static_cast<uint16_t>(f.record);
        v.nodeA = static_cast<uint16_t>(e);
        v.nodeB = static_cast<uint16_t>(e + 1);
        v.oneWay = f.record % 7 == 0 ? CRoadSegment::kOneWayBToA : CRoadSegment::kBothWays;
        v.armA = Compass(b, a);
        v.armB = Compass(a, b);
        v.attributeFields = CJunctionRules::kRulesBit;
        const uint32_t intoB = random() & 0xF;
        const uint32_t intoA = random() & 0xF;
        v.turnMasks[CArcRecordValues::kForwardMode0] = intoB;
        v.turnMasks[CArcRecordValues::kReverseMode0] = intoA;
        v.turnMasks[CArcRecordValues::kForwardMode1] = 0xFFFFFFFFu;   // another mode: never read
        v.turnMasks[CArcRecordValues::kReverseMode1] = 0xFFFFFFFFu;
        fixture_.turnMasks[{f.record, e, e + 1, 1}] = intoB;
        fixture_.turnMasks[{f.record, e + 1, e, 0}] = intoB;
        fixture_.turnMasks[{f.record, e, e + 1, 0}] = intoA;
        fixture_.turnMasks[{f.record, e + 1, e, 1}] = intoA;
        map_.AddArc(arc);
    }

    // The arc of a feature's edge as the arc decoder gives it.
    CRoadSegment Arc(uint32_t record, uint32_t edge, bool reversed = false)
    {
        CRoadSegment s;
        CArcDecoder& arcs = geometry_->Arcs();
        EXPECT_EQ(arcs.LoadByAddress(0, 0, kArcCells + record, edge), 1) << record << " " << edge;
        if (arcs.IsValid())
            arcs.DecodeSegment(0, reversed ? 1 : 0, &s);
        return s;
    }
    // Every arc at the junction, ending there (in) or leaving it (out).
    std::vector<CRoadSegment> ArcsAt(GeoMapPoint p, bool in)
    {
        std::vector<CRoadSegment> found;
        for (const auto& f : s_grid->Features()) {
            for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
                const bool atB = f.points[e + 1].x == p.x && f.points[e + 1].y == p.y;
                const bool atA = f.points[e].x == p.x && f.points[e].y == p.y;
                if (atA || atB)
                    found.push_back(Arc(f.record, e, atB != in));
            }
        }
        return found;
    }
    void TimeOfDay(bool on) { config_.records[0].specialLayers[CMapRoutingRecord::kTodLayer] = on ? kRuleLayer : -1; }

    static inline CFixtureRoadNetwork* s_grid = nullptr;
    CRoutingConfig config_;
    CLayerCell* cell_ = nullptr;
    cvnMapTesting::CPointTileRecords tiles_;  // of the rule and sign layers
    CFixtureRoadNetwork map_;
    CMixedKinds kinds_{map_};
    CFixtureSegmentGeometry fixture_{*s_grid};
    CRoadNetwork onFixture_{fixture_, &fixture_};
    std::unique_ptr<CSegmentAttributeReader> features_;
    std::unique_ptr<CRoadNetworkView> view_;
    std::unique_ptr<CSegmentGeometry> geometry_;
    std::unique_ptr<CJunctionRules> rules_;
    std::unique_ptr<CRestrictionLoader> signs_;
    std::unique_ptr<CMapJunctionData> junctions_;
    std::unique_ptr<CRoadNetwork> onMap_;
};

TEST_F(MapJunctionDataTest, TurnsAtEveryJunctionAreTheFixtures)
{
    std::map<int, uint32_t> results;
    for (int32_t x = 0; x < static_cast<int32_t>(kSide); ++x) {
        for (int32_t y = 0; y < static_cast<int32_t>(kSide); ++y) {
            const GeoMapPoint j{x * kSpacing, y * kSpacing};
            for (const CRoadSegment& s : ArcsAt(j, true)) {
                for (const CRoadSegment& t : ArcsAt(j, false)) {
                    // S into the junction, and S travelled against its sense out of its end A.
                    for (const bool reversed : {false, true}) {
                        const CRoadSegment from = reversed ? s.Reversed() : s;
                        const int expected = onFixture_.EvaluateTurn(from, t, reversed, nullptr, nullptr, nullptr);
                        ASSERT_EQ(onMap_->EvaluateTurn(from, t, reversed, nullptr, nullptr, nullptr), expected)
                            << x << "/" << y << " " << s.featureId.recordNumber << " into "
                            << t.featureId.recordNumber << (reversed ? " reversed" : "");
                        ++results[expected];
                    }
                }
                // Key bytes in both senses.
                for (const bool reversed : {false, true}) {
                    uint8_t expected = 0, found = 0;
                    ASSERT_EQ(onFixture_.GetEndKeyByte(s, reversed, expected), 1);
                    ASSERT_EQ(onMap_->GetEndKeyByte(s, reversed, found), 1);
                    EXPECT_EQ(found, expected);
                }
            }
        }
    }
    EXPECT_GT(results[CRoadNetwork::kTurnAllowed], 0u);
    EXPECT_GT(results[CRoadNetwork::kTurnMasked], 0u);
    EXPECT_GT(results[CRoadNetwork::kTurnOneWay], 0u);
    EXPECT_GT(results[CRoadNetwork::kTurnMaskedAndOneWay], 0u);
    EXPECT_EQ(results[CRoadNetwork::kTurnUnknown], 0u);

    // A segment of no arc has no junction words: the turn cannot be told.
    CRoadSegment stray = Arc(kRow, 2);
    stray.featureId.recordNumber = 999;
    EXPECT_EQ(onMap_->EvaluateTurn(stray, Arc(kColumn, 2), false, nullptr, nullptr, nullptr),
              CRoadNetwork::kTurnUnknown);
    uint8_t key = 0;
    EXPECT_EQ(onMap_->GetEndKeyByte(stray, false, key), 0);
}

TEST_F(MapJunctionDataTest, RestrictionsAndTurnPairsComeFromTheRuleTile)
{
    // At the junction: from the west (key 0) into the north (its key running in: 3) a rule of
    // kind 0, into the south (1) one of kind 1; from the south (1) a timed prohibition into
    // the east (2) and two joins, into the east and the west.
    const std::string always = "CNN000100000031000000002359";
    tiles_.tiles.push_back({kRuleLayer, kJunction,
                            Writer::EntryTable({std::string("\x01\x02", 2) + always},
                                               {std::string("\x00\x03", 2), std::string("\x80\x01", 2),
                                                std::string("\x41\x02", 2), std::string("\x41\x00", 2)},
                                               {})});
    const CRoadSegment fromWest = Arc(kRow, 2);
    const CRoadSegment fromSouth = Arc(kColumn, 1);
    const CRoadSegment north = Arc(kColumn, 2);
    const CRoadSegment south = Arc(kColumn, 1, true);
    const CRoadSegment east = Arc(kRow, 3);
    const CDateTime monday(2009, 6, 1, 19, 0);

    struct Case {
        const char* name;
        CRoadSegment s, t;
        bool timed;
        CRestrictionFlags flags;   // what the record holds, for the fixture
        int turn;
        int kind;
    } const cases[] = {
        {"kind 0", fromWest, north, true, {false, true, false}, CRoadNetwork::kTurnRestrictedSecond, 1},
        {"kind 1", fromWest, south, true, {false, false, true}, CRoadNetwork::kTurnAllowed, 2},
        {"prohibited now", fromSouth, east, true, {true, false, false}, CRoadNetwork::kTurnRestrictedFirst, 0},
        {"no time given", fromSouth, east, false, {false, false, false}, CRoadNetwork::kTurnAllowed, 0},
        {"no rule", fromWest, east, true, {false, false, false}, CRoadNetwork::kTurnAllowed, 0},
    };
    TimeOfDay(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture_.restrictions.clear();
        fixture_.restrictions[{c.s.featureId.recordNumber, c.t.featureId.recordNumber}] = c.flags;
        const CDateTime* time = c.timed ? &monday : nullptr;
        const CJunctionWords open{0, 0};
        EXPECT_EQ(onFixture_.EvaluateTurn(c.s, c.t, false, &open, nullptr, time), c.turn);
        EXPECT_EQ(onMap_->EvaluateTurn(c.s, c.t, false, &open, nullptr, time), c.turn);
        EXPECT_EQ(onFixture_.GetTurnRestrictionKind(c.s, c.t, time), c.kind);
        EXPECT_EQ(onMap_->GetTurnRestrictionKind(c.s, c.t, time), c.kind);
    }
    // Segments without the rules bit read no record.
    CRoadSegment plain = fromWest;
    plain.attributes &= ~CJunctionRules::kRulesBit;
    CRoadSegment plainNorth = north;
    plainNorth.attributes &= ~CJunctionRules::kRulesBit;
    EXPECT_EQ(onMap_->GetTurnRestrictionKind(plain, plainNorth, &monday), 0);

    // The joins as turn pairs, on the map as on the fixture given the same keys.
    fixture_.keyPairs[{kJunction.x, kJunction.y}] = {{1, 2}, {1, 0}};
    CTurnList expected, found;
    ASSERT_EQ(onFixture_.GetNodeTurnPairs(fromWest, expected), 1);
    ASSERT_EQ(onMap_->GetNodeTurnPairs(fromWest, found), 1);
    ASSERT_EQ(found.GetCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(KeyOf(found[i].from), KeyOf(expected[i].from)) << i;
        EXPECT_EQ(KeyOf(found[i].to), KeyOf(expected[i].to)) << i;
        EXPECT_EQ(CRoadSegment::Coordinate(found[i].from.endBx), kJunction.x);
        EXPECT_EQ(CRoadSegment::Coordinate(found[i].to.endAy), kJunction.y);
    }
    EXPECT_EQ(KeyOf(found[0].from), KeyOf(fromSouth));
    EXPECT_EQ(KeyOf(found[0].to), KeyOf(east));

    // A junction whose tile holds no joins has no pairs; one without a tile cannot be read.
    tiles_.tiles.push_back(
        {kRuleLayer, {kSpacing, 2 * kSpacing}, Writer::EntryTable({}, {std::string("\x00\x03", 2)}, {})});
    ASSERT_EQ(onMap_->GetNodeTurnPairs(Arc(kRow, 0), found), 1);
    EXPECT_EQ(found.GetCount(), 0u);
    EXPECT_EQ(onMap_->GetNodeTurnPairs(Arc(kRow, 1), found), 0);
    TimeOfDay(false);
    EXPECT_EQ(onMap_->GetNodeTurnPairs(fromWest, found), 0);
    EXPECT_EQ(onMap_->GetTurnRestrictionKind(fromWest, north, &monday), 0);
}

TEST_F(MapJunctionDataTest, SignpostsComeFromTheSignTile)
{
    // Records by key bytes: another arc in from the east, S then leaving east, S then north
    // twice; texts in rows with their values; the tile's 4-bit list gives key 3 the value 9.
    Writer::Panel panel;
    panel.variable = true;
    panel.items = {std::string("\x02\x03", 2), std::string("\x00\x02", 2), std::string("\x00\x03\x03", 3)};
    panel.hasNibbles = true;
    panel.nibbles = {0, 0, 0, 9};
    panel.patterns = {"!from the east%" + U32(1), "!turn off%" + U32(2),
                      "!North%" + U32(10) + "|!Ring%" + U32(11) + "^!Airport@7%" + U32(12)};
    tiles_.tiles.push_back({kSignLayer, kJunction, Writer::PanelPayload(panel)});
    CFixtureSegmentGeometry::SignTile tile;
    tile.records = {{{2, 3}, {{"from the east", 0, 1}}},
                    {{0, 2}, {{"turn off", 0, 2}}},
                    {{0, 3, 3}, {{"North", 0, 10}, {"Ring", 0, 11}, {"Airport", 1, 12}}}};
    tile.bytes[3] = 9;
    fixture_.signTiles[{kJunction.x, kJunction.y}] = tile;

    const auto same = [](const CSignList& found, const CSignList& expected) {
        ASSERT_EQ(found.GetCount(), expected.GetCount());
        for (uint32_t i = 0; i < found.GetCount(); ++i) {
            const CSignEntry& f = found[i];
            const CSignEntry& e = expected[i];
            EXPECT_EQ(f.value, e.value) << i;
            ASSERT_EQ(f.path.GetCount(), e.path.GetCount()) << i;
            for (uint32_t k = 0; k < f.path.GetCount(); ++k)
                EXPECT_EQ(KeyOf(f.path[k]), KeyOf(e.path[k])) << i << " " << k;
            ASSERT_EQ(f.groups.GetCount(), e.groups.GetCount()) << i;
            for (uint32_t g = 0; g < f.groups.GetCount(); ++g) {
                ASSERT_EQ(f.groups[g].GetCount(), e.groups[g].GetCount());
                for (uint32_t t = 0; t < f.groups[g].GetCount(); ++t) {
                    EXPECT_STREQ(f.groups[g][t].text.c_str(), e.groups[g][t].text.c_str());
                    EXPECT_EQ(f.groups[g][t].values[0], e.groups[g][t].values[0]);
                }
            }
        }
    };
    const CRoadSegment s = Arc(kRow, 2);
    const CRoadSegment north = Arc(kColumn, 2);
    const CRoadSegment east = Arc(kRow, 3);
    CSignList expected, found;
    for (const CRoadSegment& t : {north, east}) {
        ASSERT_EQ(onFixture_.GetSignposts(s, t, expected), 1);
        ASSERT_EQ(onMap_->GetSignposts(s, t, found), 1);
        same(found, expected);
    }
    ASSERT_EQ(onFixture_.GetSegmentSignLists(s, expected), 1);
    ASSERT_EQ(onMap_->GetSegmentSignLists(s, found), 1);
    same(found, expected);
    ASSERT_EQ(found.GetCount(), 2u);
    EXPECT_EQ(found[0].value, 5u);   // no tile byte for key 2: the row's sign nibble
    EXPECT_EQ(found[1].value, 9u);
    ASSERT_EQ(found[1].path.GetCount(), 3u);
    EXPECT_EQ(KeyOf(found[1].path[2]), KeyOf(Arc(kColumn, 3)));
    // The element's type and number, and its column.
    const CSignText& ring = found[1].groups[0][1];
    EXPECT_EQ(ring.values[1], 1);
    EXPECT_EQ(ring.values[2], 5);
    EXPECT_EQ(ring.number, 1u);
    EXPECT_EQ(found[1].groups[1][0].values[2], 7);

    // The symbol byte's nibbles by sense; a feature without one has none.
    EXPECT_EQ(onMap_->GetSignNibble(east), 5);
    EXPECT_EQ(onMap_->GetSignNibble(east.Reversed()), 0x0A);
    EXPECT_EQ(onMap_->GetSignNibble(north), 0);

    // A junction without a tile, a map without a signs layer.
    EXPECT_EQ(onMap_->GetSignposts(Arc(kRow, 0), Arc(kRow, 1), found), 0);
    EXPECT_EQ(found.GetCount(), 0u);
    config_.records[0].specialLayers[CMapRoutingRecord::kSignsLayer] = -1;
    EXPECT_EQ(onMap_->GetSignposts(s, north, found), 0);
}

TEST_F(MapJunctionDataTest, SegmentSignsFollowTheArcsLinks)
{
    using Sign = CRoadNetwork::CSegmentSign;
    // The row's edge 2 links at its end A onto edge 1, which links back at its end B; both
    // ends keep their words, so neither end is without a block.
    auto& arcs = map_.Arcs();
    CFixtureRoadNetwork::Arc* own = nullptr;
    CFixtureRoadNetwork::Arc* onward = nullptr;
    for (auto& a : arcs) {
        if (a.cell == kArcCells + kRow && a.record == 2)
            own = &a;
        if (a.cell == kArcCells + kRow && a.record == 1)
            onward = &a;
    }
    ASSERT_NE(own, nullptr);
    ASSERT_NE(onward, nullptr);
    own->values.endWordA = own->values.endWordB = 1;
    own->values.links[0] = CArcLink{1, kArcCells + kRow, 1, 44, 0, 0};
    onward->values.links[1] = CArcLink{1, kArcCells + kRow, 2, 45, 0, 0};

    const CRoadSegment s = Arc(kRow, 2);
    ASSERT_EQ(s.attributes & (CRoadSegment::kEndANoSign | CRoadSegment::kEndBNoSign), 0u);
    Sign a, b;
    ASSERT_EQ(onMap_->GetSegmentSigns(s, &a, &b), 1);
    EXPECT_EQ(a.first, 1u);
    EXPECT_EQ(a.fourth, 44u);
    EXPECT_EQ(KeyOf(a.segment), KeyOf(Arc(kRow, 1)));   // ends at S's start
    EXPECT_EQ(b.first, 0u);
    EXPECT_FALSE(b.segment.IsFilled());
    // Turned round, the sign is end B's and goes on the other way.
    ASSERT_EQ(onMap_->GetSegmentSigns(s.Reversed(), &a, &b), 1);
    EXPECT_EQ(a.first, 0u);
    EXPECT_EQ(b.first, 1u);
    EXPECT_EQ(KeyOf(b.segment), KeyOf(Arc(kRow, 1, true)));

    // A link that does not name the arc back, or an address without an arc.
    onward->values.links[1].recordIndex = 3;
    EXPECT_EQ(onMap_->GetSegmentSigns(s, &a, nullptr), 0);
    own->values.links[0].recordIndex = 77;
    EXPECT_EQ(onMap_->GetSegmentSigns(s, &a, nullptr), 0);
    EXPECT_EQ(onMap_->GetSegmentSigns(s, nullptr, &b), 1);   // end B has nothing to follow

    // Arcs whose end words are 0 have no blocks at either end: nothing is read.
    const CRoadSegment bare = Arc(kRow, 4);
    const int loads = map_.loads;
    ASSERT_EQ(onMap_->GetSegmentSigns(bare, &a, &b), 1);
    EXPECT_EQ(map_.loads, loads);
    EXPECT_EQ(a.first, 0u);
    EXPECT_EQ(b.first, 0u);

    // The sign arc is decoded only while the decoder still holds it.
    CArcSignBlocks blocks;
    own->values.links[0].recordIndex = 1;
    ASSERT_EQ(junctions_->GetSignBlocks(s, blocks), 1);
    EXPECT_EQ(blocks.blocks[0].node, 2);
    EXPECT_EQ(blocks.blocks[1].node, 3);
    ASSERT_EQ(junctions_->LoadSignArc(blocks.blocks[0], 0, 0, blocks), 1);
    Arc(kRow, 4);
    CRoadSegment decoded;
    EXPECT_EQ(junctions_->DecodeSignArc(false, decoded), 0);
    EXPECT_EQ(junctions_->LoadSignArc(blocks.blocks[0], 0, 0, blocks), 0);   // an absent block
}

}  // namespace
