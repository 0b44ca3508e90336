// The walk pools of a map context, the cell-inside tests of box and near walks.
#include "CCellWalk.h"
#include "CCoordScale.h"
#include "CDecoderSet.h"
#include "CMapDatabaseParts.h"
#include "CTextRecordDecoder.h"
#include "EngMemory.h"
#include "GeoMetric.h"

#include "CCountingEnginePool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;

// Grid cell n is the 10 x 10 box at (10 n, 0); chains and text records are counted.
struct FakeWalkServices final : ICellWalkServices {
    int Begin(CCellWalk*, const CMapBox&, CLayerShared*, CLayerData*, uint8_t) override { return 1; }
    int NextCell(CCellWalk*) override { return 0; }
    void DecodePart(uint32_t cellCode, CMapBox* box, const CLayerShared*) override
    {
        ++decodes;
        const int32_t x = static_cast<int32_t>(cellCode) * 10;
        *box = CMapBox{x, 0, x + 10, 10};
    }
    void IndexChainLast(CIndexCellWalk*) override { ++chains; }
    void ClearTextRecords(CIndexCellWalk* walk) override
    {
        ++cleared;
        walk->textRecords = nullptr;
    }
    int BeginNear(CNearCellWalk*, GeoMapPoint, int32_t, CLayerShared*, CLayerData*, uint8_t) override { return 1; }
    int ContinueNear(CNearCellWalk*) override { return 0; }
    int decodes = 0;
    int chains = 0;
    int cleared = 0;
};

class CellWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        EngSetCellWalkServices(&services_);
    }
    void TearDown() override
    {
        EngSetCellWalkServices(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    FakeWalkServices services_;
};

template <class Walk>
void LendTwentyOneAndGiveBack(CLayerDataBuffers* buffers, Walk* (CLayerDataBuffers::*acquire)(),
                              void (CLayerDataBuffers::*release)(Walk*), int (CLayerDataBuffers::*lent)() const)
{
    std::vector<Walk*> walks;
    const int before = CCountingEnginePool::live;
    for (int i = 0; i < CLayerDataBuffers::kPooled; ++i) {
        walks.push_back((buffers->*acquire)());
        ASSERT_NE(walks.back(), nullptr);
    }
    // Twenty distinct walks and no allocation for them.
    EXPECT_EQ(std::set<Walk*>(walks.begin(), walks.end()).size(), 20u);
    EXPECT_EQ(CCountingEnginePool::live, before);
    EXPECT_EQ((buffers->*lent)(), 20);

    Walk* extra = (buffers->*acquire)();
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(CCountingEnginePool::live, before + 1);
    EXPECT_EQ(extra->cellNumber, -1);
    (buffers->*release)(extra);
    EXPECT_EQ(CCountingEnginePool::live, before);
    EXPECT_EQ((buffers->*lent)(), 20);

    // A pooled walk comes back cleared and is lent again.
    walks[7]->cellNumber = 99;
    walks[7]->flags = CCellWalk::kPrepared | CCellWalk::kOnCell;
    walks[7]->suspended = 1;
    (buffers->*release)(walks[7]);
    EXPECT_EQ((buffers->*lent)(), 19);
    EXPECT_EQ(walks[7]->cellNumber, -1);
    EXPECT_EQ(walks[7]->flags, 0);
    EXPECT_EQ(walks[7]->suspended, 0);
    EXPECT_EQ((buffers->*acquire)(), walks[7]);
    for (Walk* walk : walks) {
        (buffers->*release)(walk);
    }
    EXPECT_EQ((buffers->*lent)(), 0);
}

TEST_F(CellWalkTest, PoolsLendTwentyWalksAndMakeTheTwentyFirstApart)
{
    CLayerDataBuffers* buffers = CLayerDataBuffers::Create();
    ASSERT_NE(buffers, nullptr);
    LendTwentyOneAndGiveBack<CGridCellWalk>(buffers, &CLayerDataBuffers::AcquireGridWalk,
                                            &CLayerDataBuffers::ReleaseGridWalk, &CLayerDataBuffers::LentGridWalks);
    LendTwentyOneAndGiveBack<CIndexCellWalk>(buffers, &CLayerDataBuffers::AcquireIndexWalk,
                                             &CLayerDataBuffers::ReleaseIndexWalk, &CLayerDataBuffers::LentIndexWalks);

    // Pooled walks start as the walks made apart do.
    CGridCellWalk* grid = buffers->AcquireGridWalk();
    EXPECT_EQ(grid->cellPosition[0], -1);
    EXPECT_EQ(grid->slots[31][3], -1);
    CIndexCellWalk* index = buffers->AcquireIndexWalk();
    EXPECT_EQ(index->value, -1);
    EXPECT_EQ(index->scratch[1], -360.0);
    EXPECT_EQ(index->unitFactor, 1.0);
    // An indexed walk's text records go when it is given back.
    int dummy = 0;
    index->textRecords = &dummy;
    buffers->ReleaseIndexWalk(index);
    EXPECT_EQ(services_.cleared, 1);
    buffers->ReleaseGridWalk(grid);
    CLayerDataBuffers::Free(buffers);

    // Without memory there are no pools.
    CCountingEnginePool::allowance = 1;
    EXPECT_EQ(CLayerDataBuffers::Create(), nullptr);
    CCountingEnginePool::allowance = -1;
}

TEST_F(CellWalkTest, BoxWalksTestTheirPreparedCellAgainstTheQueryBox)
{
    struct Case {
        int32_t cell;
        CMapBox query;
        int inside;
    };
    // Cell 2 is (20, 0) - (30, 10).
    for (const Case& c : {Case{2, {0, 0, 100, 100}, 1}, Case{2, {20, 0, 30, 10}, 1}, Case{2, {21, 0, 30, 10}, 0},
                          Case{2, {20, 1, 30, 10}, 0}, Case{2, {20, 0, 29, 10}, 0}, Case{2, {20, 0, 30, 9}, 0},
                          Case{3, {0, 0, 35, 10}, 0}}) {
        CGridCellWalk walk;
        walk.queryBox = c.query;
        walk.MovedToCell(c.cell);
        services_.decodes = 0;
        EXPECT_EQ(walk.IsCellInside(0, 0), c.inside) << c.cell << " " << c.query.minX << "," << c.query.minY;
        EXPECT_EQ(walk.IsCellInside(0, 0), c.inside);
        EXPECT_EQ(services_.decodes, 1);   // prepared once per cell
    }
    CIndexCellWalk indexed;
    indexed.entryBox = CMapBox{5, 5, 6, 6};
    indexed.queryBox = CMapBox{0, 0, 10, 10};
    indexed.MovedToCell(4);
    EXPECT_EQ(indexed.IsCellInside(0, 0), 1);
    EXPECT_EQ(indexed.cellBox.maxX, 6);
    indexed.Finish();
    EXPECT_EQ(services_.chains, 1);
}

class RingWalk final : public CNearCellWalk {
public:
    void Prepare() override
    {
        ++prepares;
        cellBox = next;
    }
    CMapBox next{0, 0, 0, 0};
    int prepares = 0;
};

TEST_F(CellWalkTest, NearWalksCallACellInsideWhenItsFarthestCornerIsWithinTheRadius)
{
    CCoordScale scale;
    scale.scale[0] = scale.scale[1] = 1e-5;
    scale.origin[0] = 10.0;
    scale.origin[1] = 50.0;
    CCoordSystem coords(1.0, &scale);
    const GeoMapPoint point{1000, 1000};
    const std::vector<CMapBox> cells = {{900, 900, 1100, 1100},  {1000, 1000, 1300, 1050}, {500, 980, 990, 1020},
                                        {1200, 1200, 1400, 1500}, {-400, 900, 1050, 1000}, {980, 300, 1020, 2000}};
    for (const CMapBox& cell : cells) {
        // Brute force: the farthest of all four corners.
        double farthest = 0.0;
        for (int32_t x : {cell.minX, cell.maxX}) {
            for (int32_t y : {cell.minY, cell.maxY}) {
                farthest = std::max(farthest, GeoDistanceSquared(coords, point, GeoMapPoint{x, y}));
            }
        }
        for (double radiusSquared : {farthest * 0.999, farthest * 1.001}) {
            SCOPED_TRACE(testing::Message() << cell.minX << "," << cell.minY << " " << radiusSquared / farthest);
            RingWalk walk;
            walk.coords = &coords;
            walk.point = point;
            walk.radiusSquared = radiusSquared;
            walk.next = cell;
            walk.MovedToCell(1);
            const int expected = radiusSquared >= farthest ? -1 : 0;
            EXPECT_EQ(walk.IsCellInside(0, 0), expected);
            // Kept until the walk moves on.
            walk.radiusSquared = expected ? 0.0 : farthest * 2;
            EXPECT_EQ(walk.IsCellInside(0, 0), expected);
            EXPECT_EQ(walk.prepares, 1);
            walk.ForgetCell();
            walk.MovedToCell(2);
            EXPECT_EQ(walk.IsCellInside(0, 0), expected ? 0 : -1);
            EXPECT_EQ(walk.prepares, 2);
        }
    }
    RingWalk walk;
    walk.coords = &coords;
    walk.point = point;
    walk.radiusSquared = GeoDistanceSquared(coords, point, GeoMapPoint{1100, 1000});
    EXPECT_EQ(walk.IsNear(GeoMapPoint{1100, 1000}), 1);
    EXPECT_EQ(walk.IsNear(GeoMapPoint{1101, 1000}), 0);
    EXPECT_EQ(walk.Fourth(), 1);
}

// Point levels only as far as the text decoder needs them.
struct TextLevels final : IRecordDecoderKinds {
    static void Parse(CRecordDecoder*) {}
    CRecordDecoder* Create(int) override { return nullptr; }
    int Rewind(CPointRecordDecoder* d, uint16_t capacity) override
    {
        if (!CRecordDecoder::Reset(d, capacity)) {
            return 0;
        }
        CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &Parse);
        CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &Parse);
        return 1;
    }
};

TEST_F(CellWalkTest, TheDatabasePartsOfALayerDataLendDecodersAndWalks)
{
    TextLevels levels;
    EngSetRecordDecoderKinds(&levels);
    CMapDatabaseParts concrete;
    ILayerDataParts& parts = concrete;
    CDecoderSet* decoders = parts.CreateDecoders();
    CDecoderWorkArea* area = parts.CreateWorkArea();
    CLayerDataBuffers* buffers = parts.CreateBuffers();
    ASSERT_NE(decoders, nullptr);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(buffers, nullptr);
    CRecordDecoder* text = CDecoderSet::Acquire(decoders, 16);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->kind, 16);
    EXPECT_EQ(CDecoderSet::Release(decoders, text, 16), 1);
    CIndexCellWalk* walk = buffers->AcquireIndexWalk();
    ASSERT_NE(walk, nullptr);
    buffers->ReleaseIndexWalk(walk);
    EXPECT_EQ(area->bufferCapacity, CDecoderWorkArea::kBufferCapacity);
    parts.FreeBuffers(buffers);
    parts.DestroyWorkArea(area);
    parts.DestroyDecoders(decoders);
    EngSetRecordDecoderKinds(nullptr);
}

}  // namespace
