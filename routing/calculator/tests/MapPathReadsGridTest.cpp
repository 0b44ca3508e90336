// The path unpacking's map reads over the seeded road grid the searches run on: one detailed map
// of one routing set, no approximated map and no super arcs.
#include "MapPathReads.h"

#include "CArcDecoder.h"
#include "CConnectionFinderImpl.h"
#include "CLayerCell.h"
#include "CNodeDecoder.h"
#include "CRoadGridRecords.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "EnginePoolTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using cvnMapTesting::CRoadGridRecords;

class MapPathReadsGrid : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        config_.AllocMapRecords(1);
        CRoadGridRecords::ConfigureRecord(config_.records[0]);
        CRoutingConfig::SetCurrent(&config_);
        grid_.WriteArcRecords(config_.records[0]);
        cell_ = CLayerCell::Make(1);
        ASSERT_NE(cell_, nullptr);
        grid_.SetCell(cell_);
        EngSetRecordDecoderKinds(&grid_);
        arcs_ = std::make_unique<CArcDecoder>(nullptr, grid_);
        nodes_ = std::make_unique<CNodeDecoder>(nullptr, grid_);
        attributes_ = std::make_unique<CSegmentAttributeReader>(nullptr, grid_);
        finder_ = std::make_unique<CConnectionFinderImpl>(*arcs_, *nodes_, attributes_.get(), grid_);
        reads_ = std::make_unique<MapPathReads>(finder_.get(), *nodes_, grid_);
    }
    void TearDown() override
    {
        reads_.reset();
        finder_.reset();
        attributes_.reset();
        nodes_.reset();
        arcs_.reset();
        EngSetRecordDecoderKinds(nullptr);
        grid_.SetCell(nullptr);
        CLayerCell::Destroy(cell_);
        CRoutingConfig::SetCurrent(nullptr);
        EnginePoolTest::TearDown();
    }
    CRoadSegment Road(uint32_t r, int reversed)
    {
        CRoadSegment s;
        EXPECT_TRUE(arcs_->LoadByAddress(0, 0, CRoadGridRecords::CellOf(r), 1));
        arcs_->DecodeSegment(0, reversed, &s);
        return s;
    }

    CRoadGridRecords grid_{6, 6, 7};
    CRoutingConfig config_;
    CLayerCell* cell_ = nullptr;
    std::unique_ptr<CArcDecoder> arcs_;
    std::unique_ptr<CNodeDecoder> nodes_;
    std::unique_ptr<CSegmentAttributeReader> attributes_;
    std::unique_ptr<CConnectionFinderImpl> finder_;
    std::unique_ptr<MapPathReads> reads_;
};

TEST_F(MapPathReadsGrid, EveryRoadIsRoutableOnTheOneLevelAndStandsForItself)
{
    ASSERT_GT(grid_.RoadCount(), 20u);
    for (uint32_t r = 0; r < grid_.RoadCount(); r += 5) {
        for (int reversed = 0; reversed < 2; ++reversed) {
            const CRoadSegment s = Road(r, reversed);
            EXPECT_TRUE(reads_->IsRoutableRoadLayer(s.LayerId())) << r;
            EXPECT_EQ(reads_->CountedLevels(s), 0x1u) << r;
            EXPECT_EQ(reads_->LevelIndex(s), 0u) << r;
            std::vector<CRoadSegment> out;
            ASSERT_EQ(reads_->MapToLevel(s, 0, out), 1) << r;
            ASSERT_EQ(out.size(), 1u) << r;
            EXPECT_EQ(out[0].Compare(s), CRoadSegment::kSameDirection) << r;
            out.clear();
            EXPECT_EQ(reads_->MapToLevel(s, 1, out), 0) << r;   // one routing set only
            EXPECT_EQ(reads_->GetLinkedSegments(s, out), 0) << r;
            EXPECT_TRUE(out.empty()) << r;
            std::vector<cvnRCSuperArc> arcs;
            EXPECT_EQ(reads_->GetSuperArcs(s, 0, cvnRCSuccessor::kNoKey, arcs), 1) << r;
            EXPECT_TRUE(arcs.empty()) << r;
        }
    }
}

}  // namespace
