// The line decoder holder and the look-up of a segment's line record over doubles of the
// decoder kinds, the road record access and the routing layers' line layers.
#include "CRecordDecoderKinds.h"
#include "CRoadSegment.h"
#include "CTextRecordDecoder.h"
#include "DecoderSupport.h"
#include "EngMemory.h"
#include "IRoadRecordAccess.h"
#include "KindDecoderFixture.h"
#include "LineAreaDecoders.h"

#include "CCountingEnginePool.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

struct LineKinds final : IRecordDecoderKinds {
    struct Line : CShapeRecordDecoder {};
    static void Parse(CRecordDecoder*) {}
    CRecordDecoder* Create(int kind) override
    {
        if (kind != 13) {
            return nullptr;
        }
        Line* d = NewPooledDecoder<Line>();
        if (d == nullptr || !CRecordDecoder::Reset(d, 2)) {
            return nullptr;
        }
        CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &Parse);
        d->kind = 13;
        return d;
    }
    int Rewind(CPointRecordDecoder*, uint16_t) override { return 0; }
};

// Layers by engine index with their kind; a load fails for cell 99.
struct Access final : IRoadRecordAccess {
    int FindAtPoint(uint32_t, GeoMapPoint, std::vector<CFeaturePos>&) override { return 0; }
    int FindInGeoBox(uint32_t, const CGeoBox&, std::vector<CFeaturePos>&) override { return 0; }
    void Load(CRecordDecoder* decoder, const CFeaturePos& pos) override
    {
        loads.push_back(pos);
        decoder->failed = pos.cellNumber == 99 ? 1 : 0;
    }
    int GetLayerInfo(uint32_t layer, uint8_t* kind, uint16_t* layerId, uint16_t* mapIndex) override
    {
        auto it = kinds.find(layer);
        if (it == kinds.end()) {
            return 0;
        }
        *kind = it->second;
        *layerId = static_cast<uint16_t>(layer + 100);
        *mapIndex = 3;
        return 1;
    }
    std::map<uint32_t, uint8_t> kinds{{40, 13}, {41, 17}};
    std::vector<CFeaturePos> loads;
};

struct Layers final : IRoadLineLayers {
    uint32_t LineLayer(uint8_t routingLayer, uint8_t level) override
    {
        auto it = files.find({routingLayer, level});
        return it != files.end() ? it->second : kNoLayer;
    }
    std::map<std::pair<int, int>, uint32_t> files{{{5, 2}, 40}, {{5, 3}, 41}, {{6, 0}, 77}};
};

class DecoderSupportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cvnMapTesting::CCountingEnginePool::Install();
        EngSetRecordDecoderKinds(&kinds_);
    }
    void TearDown() override
    {
        CDecoderHolder::Destroy(holder_);
        EngSetRecordDecoderKinds(nullptr);
        EXPECT_EQ(cvnMapTesting::CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    static CRoadSegment Segment(uint8_t routingLayer, uint8_t level, uint32_t record, bool filled = true)
    {
        CRoadSegment segment;
        segment.featureId.recordNumber = record;
        segment.featureId.elementIndex = 17;
        segment.featureId.layerWord = static_cast<uint16_t>(routingLayer | level << 7 | 0x2000);
        segment.attributes = filled ? CRoadSegment::kFilled | 0x10 : CRoadSegment::kEmptyAttributes;
        return segment;
    }

    LineKinds kinds_;
    Access access_;
    Layers layers_;
    CLayerData* data_ = reinterpret_cast<CLayerData*>(0x1000);   // handed on, never read here
    CDecoderHolder* holder_ = nullptr;
};

TEST_F(DecoderSupportTest, HolderMakesALineDecoderOverTheLayerData)
{
    EngSetRecordDecoderKinds(nullptr);
    EXPECT_EQ(CDecoderHolder::Create(data_), nullptr) << "no line decoder to be had";
    EngSetRecordDecoderKinds(&kinds_);
    holder_ = CDecoderHolder::Create(data_);
    ASSERT_NE(holder_, nullptr);
    ASSERT_NE(holder_->decoder, nullptr);
    EXPECT_EQ(holder_->decoder->kind, 13);
    EXPECT_EQ(holder_->decoder->owner, data_);
    CDecoderHolder::Destroy(nullptr);
}

TEST_F(DecoderSupportTest, SegmentsFindTheLineRecordOfTheirRoutingLayerAndLevel)
{
    holder_ = CDecoderHolder::Create(data_);
    ASSERT_NE(holder_, nullptr);
    struct Case {
        const char* what;
        CRoadSegment segment;
        bool found;
        bool loads;
    };
    const Case cases[] = {
        {"a line layer of kind 13", Segment(5, 2, 1234), true, true},
        {"the record does not load", Segment(5, 2, 99), false, true},
        {"the level's layer holds arcs", Segment(5, 3, 1234), false, false},
        {"no layer on the level", Segment(5, 4, 1234), false, false},
        {"a layer the map does not have", Segment(6, 0, 1234), false, false},
        {"a segment that is not filled", Segment(5, 2, 1234, false), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        access_.loads.clear();
        holder_->decoder->failed = 7;
        EXPECT_EQ(LocateSegmentLine(holder_, c.segment, layers_, access_), c.found);
        ASSERT_EQ(access_.loads.size(), c.loads ? 1u : 0u);
        if (!c.loads) {
            EXPECT_EQ(holder_->decoder->failed, 7u) << "the decoder is left alone";
            continue;
        }
        const CFeaturePos& pos = access_.loads[0];
        EXPECT_EQ(pos.mapIndex, 3);
        EXPECT_EQ(pos.layerId, 140);
        EXPECT_EQ(pos.cellNumber, c.segment.featureId.recordNumber);
        EXPECT_EQ(pos.recordIndex, 17u);
    }
    EXPECT_FALSE(LocateSegmentLine(nullptr, Segment(5, 2, 1234), layers_, access_));
}

TEST_F(DecoderSupportTest, AFeatureThatCannotBeLoadedReportsTheError)
{
    holder_ = CDecoderHolder::Create(nullptr);
    ASSERT_NE(holder_, nullptr);
    // Without a cell reference or layer data there is nothing to load from.
    EXPECT_FALSE(holder_->LoadFeature(CFeaturePos{0, 1, 5, 1}, nullptr));
    EXPECT_NE(holder_->decoder->failed, 0u);
}

// Two holders over the real line kind, lines written and loaded as a cell holds them.
class CopyDecodedLineTest : public KindDecoderTest {
protected:
    using Writer = cvnMapTesting::CRecordPayloadWriter;
    void SetUp() override
    {
        KindDecoderTest::SetUp();
        EngSetRecordDecoderKinds(&kinds_);
        target_ = CDecoderHolder::Create(nullptr);
        source_ = CDecoderHolder::Create(nullptr);
        ASSERT_NE(target_, nullptr);
        ASSERT_NE(source_, nullptr);
    }
    void TearDown() override
    {
        CDecoderHolder::Destroy(target_);
        CDecoderHolder::Destroy(source_);
        EngSetRecordDecoderKinds(nullptr);
        KindDecoderTest::TearDown();
    }
    void LoadLine(CDecoderHolder* holder, const std::vector<cvnMapTesting::MapPoint>& points, uint8_t classByte)
    {
        Writer::Line line;
        line.points = points;
        line.classByte = classByte;
        const cvnMapTesting::RecordBox box = Writer::BoundingBox(points);
        Load(holder->decoder, box, Writer::LinePayload(line, box));
    }
    static std::vector<GeoMapPoint> Points(CDecoderHolder* holder)
    {
        auto* line = static_cast<CLineRecordDecoder*>(holder->decoder);
        std::vector<GeoMapPoint> out(line->GetPointCount());
        EXPECT_EQ(line->CopyPoints(out.data(), 1), 1);
        return out;
    }

    CRecordDecoderKinds kinds_;
    CDecoderHolder* target_ = nullptr;
    CDecoderHolder* source_ = nullptr;
};

TEST_F(CopyDecodedLineTest, TheTargetTakesTheLineAndItsPointsAndTheSourceKeepsNone)
{
    LoadLine(target_, {{1100, 2100}, {1120, 2090}}, 3);   // its points are given back
    LoadLine(source_, {{1500, 2500}, {1510, 2490}, {1400, 2600}, {1390, 2610}}, 9);
    ASSERT_EQ(source_->decoder->failed, 0u);
    const std::vector<GeoMapPoint> points = Points(source_);
    const GeoMapPoint* list = static_cast<CLineRecordDecoder*>(source_->decoder)->points;
    const int live = cvnMapTesting::CCountingEnginePool::live;

    ASSERT_TRUE(CopyDecodedLine(target_, source_));
    auto* to = static_cast<CLineRecordDecoder*>(target_->decoder);
    auto* from = static_cast<CLineRecordDecoder*>(source_->decoder);
    EXPECT_EQ(to->points, list) << "passed, not copied";
    EXPECT_EQ(from->points, nullptr);
    EXPECT_EQ(from->pointCount, 0);
    EXPECT_EQ(cvnMapTesting::CCountingEnginePool::live, live - 1) << "the target's old points went back";
    EXPECT_EQ(to->GetClass(), 9);
    EXPECT_EQ(to->key.recordIndex, 3u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(to->box[i], from->box[i]);
    }
    const std::vector<GeoMapPoint> copied = Points(target_);
    ASSERT_EQ(copied.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(copied[i].x, points[i].x);
        EXPECT_EQ(copied[i].y, points[i].y);
    }
    // The source reads its next record into points of its own.
    LoadLine(source_, {{1200, 2200}, {1210, 2230}}, 4);
    EXPECT_EQ(Points(target_).size(), 4u);
    EXPECT_EQ(Points(source_).size(), 2u);
}

TEST_F(CopyDecodedLineTest, ASourceWithItsErrorFlagSetCopiesNothing)
{
    LoadLine(target_, {{1100, 2100}, {1120, 2090}}, 3);
    LoadLine(source_, {{1500, 2500}, {1510, 2490}, {1400, 2600}}, 9);
    source_->decoder->failed = 1;
    EXPECT_FALSE(CopyDecodedLine(target_, source_));
    EXPECT_EQ(Points(target_).size(), 2u);
    EXPECT_FALSE(CopyDecodedLine(target_, target_));
    EXPECT_FALSE(CopyDecodedLine(nullptr, source_));
}

TEST(EngDeleteHeldTest, DestroysThroughTheVirtualDestructorAndEmptiesTheHolder)
{
    struct Base {
        virtual ~Base() = default;
    };
    struct Counted : Base {
        explicit Counted(int* count) : m_count(count) {}
        ~Counted() override { ++*m_count; }
        int* m_count;
    };
    int destroyed = 0;
    Base* held = new Counted(&destroyed);
    EngDeleteHeld(held);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(held, nullptr);
    EngDeleteHeld(held);
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
