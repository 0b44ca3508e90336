#include "CCountingEnginePool.h"
#include "CFixtureRoadNetwork.h"
#include "CNodeDecoder.h"
#include "CRoutingConfig.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;

constexpr uint32_t kSuperArcs = 20;
constexpr uint8_t kApproxMap = 1;
constexpr uint16_t kWord = kApproxMap | 2 << 7;   // map 1, level 2

CChainEntry Entry(uint32_t record, uint16_t first, uint16_t second, uint16_t word = kWord)
{
    return CChainEntry{record, 1, word, first, second};
}

CFixtureRoadNetwork::Chain Chain(uint32_t cell, uint32_t record, std::vector<GeoMapPoint> points,
                                 std::vector<CChainEntry> entries)
{
    CFixtureRoadNetwork::Chain c;
    c.layer = kSuperArcs;
    c.cell = cell;
    c.record = record;
    c.points = std::move(points);
    c.entries = std::move(entries);
    return c;
}

// Extra attribute bytes of a feature, its chain reference in the last eight.
std::vector<uint8_t> Extra(uint32_t cell, uint16_t record, uint16_t entry)
{
    std::vector<uint8_t> b = {0xAA, 0xBB};
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>(cell >> (8 * i)));
    }
    b.push_back(static_cast<uint8_t>(record));
    b.push_back(static_cast<uint8_t>(record >> 8));
    b.push_back(static_cast<uint8_t>(entry));
    b.push_back(static_cast<uint8_t>(entry >> 8));
    return b;
}

CRoadSegment Piece(uint32_t record, uint16_t first, uint16_t second, uint16_t word = kWord)
{
    CRoadSegment s;
    s.featureId = CFeatureId{record, 1, word};
    s.endWordA = first;
    s.endWordB = second;
    return s;
}

class ChainDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        config_.approximated.set = 1;
        config_.approximated.mapIndex = kApproxMap;
        config_.approximated.superArcLayer = kSuperArcs;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&net_);
        net_.AddLayer(kSuperArcs, 18, 50, kApproxMap);
        // Feature 500 runs along y = 0 over two chain records meeting at (30, 0).
        net_.AddChain(Chain(3, 1, {{0, 0}, {10, 0}, {20, 0}, {30, 0}},
                            {Entry(500, 0, 2), Entry(500, 2, 5), Entry(500, 5, 7)}));
        net_.AddChain(Chain(3, 2, {{30, 0}, {40, 0}, {50, 0}}, {Entry(500, 7, 9), Entry(501, 0, 3)}));
        // Feature 600 is stored against the chains' direction, over records meeting at (0, 100).
        net_.AddChain(Chain(4, 1, {{0, 100}, {10, 100}, {20, 100}}, {Entry(600, 9, 6), Entry(600, 6, 4)}));
        net_.AddChain(Chain(4, 2, {{-20, 100}, {-10, 100}, {0, 100}}, {Entry(600, 13, 11), Entry(600, 11, 9)}));
        // A chain of one entry.
        net_.AddChain(Chain(5, 1, {{0, 200}, {10, 200}}, {Entry(700, 0, 1)}));
        nodes_ = std::make_unique<CNodeDecoder>(nullptr, net_);
        ASSERT_NE(nodes_->Decoder(), nullptr);
    }
    void TearDown() override
    {
        nodes_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    static CFeatureExtraBytes View(const std::vector<uint8_t>& b)
    {
        return CFeatureExtraBytes{b.data(), static_cast<uint32_t>(b.size())};
    }

    CRoutingConfig config_;
    CFixtureRoadNetwork net_;
    std::unique_ptr<CNodeDecoder> nodes_;
};

TEST_F(ChainDecoderTest, EntriesBecomeSegmentsInEitherDirection)
{
    ASSERT_EQ(nodes_->LoadBorderNode(3, 1), 1);
    ASSERT_EQ(nodes_->GetEntryCount(), 3u);
    // Caller's bits: bit 12 (a direction group) and bits 24-31 survive, 0-2, 10, 11 and 19-23 do not.
    const uint32_t callerBits = 0xFF000000u | 0x1000u | 0x7u | 0xC00u | 0xF80000u;
    struct {
        uint32_t index;
        uint32_t ends;   // bits 7-8 in record direction
    } const cases[] = {{0, 0x80}, {1, 0}, {2, 0x100}};
    for (const auto& c : cases) {
        CRoadSegment f;
        f.attributes = callerBits;
        CRoadSegment r = f;
        int isFirst = -1;
        ASSERT_EQ(nodes_->GetEntrySegment(c.index, &f, 0, &isFirst), 1);
        EXPECT_EQ(isFirst, c.index == 0 ? 1 : 0);
        ASSERT_EQ(nodes_->GetEntrySegment(c.index, &r, 1, nullptr), 1);
        const int32_t x0 = static_cast<int32_t>(c.index) * 20;
        EXPECT_EQ(f.endAx, x0);
        EXPECT_EQ(f.endBx, x0 + 20);
        EXPECT_EQ(r.endAx, x0 + 20);
        EXPECT_EQ(r.endBx, x0);
        EXPECT_EQ(f.endWordA, r.endWordB);
        EXPECT_EQ(f.endWordB, r.endWordA);
        EXPECT_EQ(f.featureId, r.featureId);
        EXPECT_EQ(f.attributes, 0xFF000000u | 0x1000u | 0x40u | 0x200u | c.ends) << c.index;
        const uint32_t mirroredEnds = (c.ends & 0x80) << 1 | (c.ends & 0x100) >> 1;
        EXPECT_EQ(r.attributes, 0xFF000000u | 0x8000u | 0x40u | 0x200u | 0x08u | mirroredEnds) << c.index;
    }
    EXPECT_EQ(nodes_->GetEntrySegment(3, nullptr, 0, nullptr), 0);
    CSegmentKey key;
    ASSERT_EQ(nodes_->GetEntry(2, &key), 1);
    EXPECT_EQ(key.recordNumber, 500u);
    EXPECT_EQ(key.mapIndex, kApproxMap);
    EXPECT_EQ(key.level, 2);
    EXPECT_EQ(key.firstNode, 5);
    EXPECT_EQ(key.secondNode, 7);
    EXPECT_EQ(nodes_->GetEntry(3, &key), 0);
}

TEST_F(ChainDecoderTest, AOneEntryChainIsBothEndsWithItsOwnSource)
{
    ASSERT_EQ(nodes_->LoadBorderNode(5, 1), 1);
    CRoadSegment s;
    ASSERT_EQ(nodes_->GetEntrySegment(0, &s, 0, nullptr), 1);
    EXPECT_EQ(s.attributes & 0x180, 0x180u);
    EXPECT_EQ(s.attributes & 0x60, 0x60u);
    EXPECT_TRUE(s.IsFilled());
}

TEST_F(ChainDecoderTest, SegmentsAreFoundAcrossChainRecords)
{
    const auto ref500 = Extra(3, 1, 0);
    const auto ref600 = Extra(4, 1, 1);
    struct {
        const char* what;
        CRoadSegment segment;
        const std::vector<uint8_t>* extra;
        int found;
        uint32_t cell, record, entry;
    } const cases[] = {
        {"in the referenced record", Piece(500, 2, 5), &ref500, 1, 3, 1, 1},
        {"part of an entry's range", Piece(500, 6, 5), &ref500, 1, 3, 1, 2},
        {"continued forward through the shared end", Piece(500, 7, 9), &ref500, 1, 3, 2, 0},
        {"continued backward through the shared end", Piece(600, 13, 11), &ref600, 1, 4, 2, 0},
        {"backward in the referenced record", Piece(600, 9, 6), &ref600, 1, 4, 1, 0},
        {"a range spanning two entries", Piece(500, 1, 3), &ref500, 0, 0, 0, 0},
        {"beyond the feature's end", Piece(500, 9, 11), &ref500, 0, 0, 0, 0},
        {"another feature than the reference's", Piece(501, 0, 3), &ref500, 0, 0, 0, 0},
        {"a feature of another map", Piece(500, 2, 5, 2 | 2 << 7), &ref500, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        uint32_t entry = 99;
        EXPECT_EQ(nodes_->GetSegmentNode(c.segment, View(*c.extra), &entry), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(nodes_->Decoder()->key.cellNumber, c.cell) << c.what;
            EXPECT_EQ(nodes_->Decoder()->key.recordIndex, c.record) << c.what;
            EXPECT_EQ(entry, c.entry) << c.what;
        }
    }
}

TEST_F(ChainDecoderTest, ChainReferencesNeedTheApproximatedMapAndEightBytes)
{
    const auto full = Extra(0x01020304u, 0x0506, 0x0708);
    CChainRef ref;
    ASSERT_EQ(CNodeDecoder::ReadChainRef(kApproxMap, View(full), &ref), 1);
    EXPECT_EQ(ref.cellNumber, 0x01020304u);
    EXPECT_EQ(ref.recordIndex, 0x0506);
    EXPECT_EQ(ref.entryIndex, 0x0708);
    const std::vector<uint8_t> shortBytes(full.begin() + 3, full.end());
    EXPECT_EQ(CNodeDecoder::ReadChainRef(kApproxMap, View(shortBytes), &ref), 0);
    EXPECT_EQ(CNodeDecoder::ReadChainRef(0, View(full), &ref), 0);
    EXPECT_EQ(CNodeDecoder::ReadChainRef(kApproxMap, CFeatureExtraBytes{}, &ref), 0);
    // A reference to a record that is not there, and no super arc layer at all.
    uint32_t entry = 0;
    EXPECT_EQ(nodes_->GetSegmentNode(Piece(500, 2, 5), View(Extra(9, 9, 0)), &entry), 0);
    config_.approximated.superArcLayer = -1;
    EXPECT_EQ(nodes_->GetSegmentNode(Piece(500, 2, 5), View(Extra(3, 1, 0)), &entry), 0);
    EXPECT_EQ(nodes_->LoadBorderNode(3, 1), 0);
    EXPECT_EQ(nodes_->LoadByAddress(3, 1, CNodeDecoder::kNoLayer), 0);
}

TEST_F(ChainDecoderTest, ChainEndsAreFoundByTheSegmentAtThem)
{
    struct {
        const char* what;
        uint32_t cell, record, entry;
        int reversed;
        int atFirst;
    } const cases[] = {
        {"first entry in record direction", 3, 2, 0, 0, 1},
        {"last entry turned round", 3, 1, 2, 1, 0},
        {"last entry of a backward feature", 4, 2, 1, 1, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(nodes_->LoadBorderNode(c.cell, c.record), 1);
        CRoadSegment s;
        ASSERT_EQ(nodes_->GetEntrySegment(c.entry, &s, c.reversed, nullptr), 1);
        ASSERT_EQ(nodes_->LoadBorderNode(5, 1), 1);   // something else loaded
        int atFirst = -1;
        ASSERT_EQ(nodes_->FindChainEnd(s, &atFirst), 1) << c.what;
        EXPECT_EQ(nodes_->Decoder()->key.cellNumber, c.cell) << c.what;
        EXPECT_EQ(nodes_->Decoder()->key.recordIndex, c.record) << c.what;
        EXPECT_EQ(atFirst, c.atFirst) << c.what;
    }
    // An inner entry ends no chain.
    ASSERT_EQ(nodes_->LoadBorderNode(3, 1), 1);
    CRoadSegment inner;
    ASSERT_EQ(nodes_->GetEntrySegment(1, &inner, 0, nullptr), 1);
    int atFirst = -1;
    EXPECT_EQ(nodes_->FindChainEnd(inner, &atFirst), 0);
    EXPECT_EQ(nodes_->FindChainEnd(CRoadSegment{}, &atFirst), 0);
}

TEST(RoadSegment, SameDirectedAndSameGeometry)
{
    CRoadSegment a = Piece(500, 2, 5);
    a.attributes = CRoadSegment::kFilled;
    CRoadSegment flagsDiffer = a;
    flagsDiffer.featureId.layerWord |= 0x6000;   // end flags are no part of the identity
    CRoadSegment turned = a;
    turned.SwapEndNodes();
    CRoadSegment otherEnd = a;
    otherEnd.endWordB = 6;
    CRoadSegment otherLevel = a;
    otherLevel.featureId.layerWord = kApproxMap | 3 << 7;
    CRoadSegment empty = a;
    empty.attributes = 0;
    struct {
        const char* what;
        CRoadSegment b;
        bool geometry, directed;
    } const cases[] = {
        {"itself", a, true, true},          {"end flags", flagsDiffer, true, true},
        {"turned round", turned, false, false}, {"other second node", otherEnd, true, false},
        {"other level", otherLevel, false, false}, {"not filled", empty, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CRoadSegment::SameGeometry(a, c.b), c.geometry) << c.what;
        EXPECT_EQ(CRoadSegment::SameDirected(a, c.b), c.directed) << c.what;
    }
    CRoadSegment flags = a;
    flags.featureId.layerWord = static_cast<uint16_t>(kWord | 0x2000);
    flags.SwapEndNodes();
    EXPECT_EQ(flags.featureId.layerWord, kWord | 0x4000);
    EXPECT_EQ(flags.endWordA, 5);
    EXPECT_EQ(flags.endWordB, 2);
    CRoadSegment kept = a;
    kept.attributes = 0x40000u | 0x1000u | 0x400000u;   // bit 18 keeps the direction groups
    kept.MirrorAttributes();
    EXPECT_EQ(kept.attributes, 0x40000u | 0x1000u | 0x800000u | 0x08u);
}

TEST(RoadSegment, HeadingClassesOfTheEnds)
{
    struct {
        int64_t dx, dy;
        uint32_t code;
    } const headings[] = {
        {5, 2, 0}, {-5, 2, 4}, {2, 5, 2}, {2, -5, 6}, {3, 3, 1}, {-3, 3, 3}, {-3, -3, 5}, {3, -3, 7},
        {0, 0, 0}, {5, 3, 1}, {0, -1, 6},
    };
    for (const auto& h : headings) {
        EXPECT_EQ(CRoadSegment::HeadingClass(h.dx, h.dy), h.code) << h.dx << ", " << h.dy;
    }
    // An L-shaped feature: segment 1 -> 3 leaves point 1 towards point 2 and ends coming from point 2.
    const GeoMapPoint shape[] = {{0, 0}, {10, 0}, {20, 0}, {20, 10}};
    CRoadSegment s = Piece(500, 1, 3);
    s.attributes = 0x40000u | 0x7F000u | 0x3u;
    ASSERT_TRUE(s.SetEndHeadings(shape, 4));
    EXPECT_EQ((s.attributes >> 12) & 7, CRoadSegment::HeadingClass(10 - 20, 0));
    EXPECT_EQ((s.attributes >> 15) & 7, CRoadSegment::HeadingClass(20 - 20, 0 - 10));
    EXPECT_EQ(s.attributes & 0x40000u, 0u);
    EXPECT_EQ(s.attributes & 0x3u, 3u);
    CRoadSegment back = Piece(500, 3, 1);
    ASSERT_TRUE(back.SetEndHeadings(shape, 4));
    EXPECT_EQ((back.attributes >> 12) & 7, CRoadSegment::HeadingClass(0, 0 - 10));
    // Equal nodes and shapes too short for the nodes are refused, the word kept.
    for (CRoadSegment bad : {Piece(500, 2, 2), Piece(500, 1, 4), Piece(500, 0, 3)}) {
        const uint32_t before = bad.attributes;
        const uint32_t count = bad.endWordB == 3 ? 3u : 4u;
        EXPECT_FALSE(bad.SetEndHeadings(shape, count));
        EXPECT_EQ(bad.attributes, before);
    }
}

}  // namespace
