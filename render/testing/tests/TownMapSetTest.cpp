// The "town" scene's map set: the written layers open through the layer cache over the real
// container services, and their cells hold every feature of the scene once, in the cell of its
// box, with that box; the written container opens as a map set of one base map.
#include "TownMapSet.h"

#include "CEngLayerRecord.h"
#include "CItemBlock.h"
#include "CMapContainers.h"
#include "CMapSetConfig.h"
#include "ConfigTestFixture.h"
#include "EngPathFunctions.h"
#include "LayerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnMapTesting::RecordBox;

constexpr uint32_t kSeed = 35;

int32_t Word(const uint8_t* bytes)
{
    uint32_t v = 0;
    for (int b = 3; b >= 0; --b)
        v = v << 8 | bytes[b];
    return static_cast<int32_t>(v);
}

class TownMapSetTest : public cvnLayerTesting::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        services_.SetLayerRecords(records_, town::kStages);
        EngSetMapContainerServices(&services_);
    }
    void TearDown() override
    {
        CLayerCache::Delete(cache_);
        cache_ = nullptr;
        services_.SetLayerRecords(nullptr, 0);
        LayerTest::TearDown();
    }

    const town::Scene scene_ = town::MakeScene(kSeed);
    CEngLayerRecord records_[town::kStages]{};
    CMapContainers services_{&containers_};
};

TEST_F(TownMapSetTest, EveryFeatureLiesInItsCellWithItsBox)
{
    const cvnMapTesting::MapSet set = town::BuildMapSet(scene_);
    ASSERT_EQ(set.maps.size(), 1u);
    const auto& layers = set.maps[0].layers;
    ASSERT_EQ(layers.size(), static_cast<size_t>(town::kStages));
    std::vector<cvnLayerTesting::TestLayer> written;
    for (const auto& layer : layers)
        written.push_back({layer.header, layer.cells, layer.index, {}});
    MakeMapSet(written);
    ASSERT_EQ(SetupAll(), 1);

    // The scene's counts as the benchmark's scene states them.
    const size_t expected[town::kStages] = {41, 300, 150, 120, 1, 1};
    for (int32_t s = 0; s < town::kStages; ++s) {
        SCOPED_TRACE(town::LayerOf(static_cast<town::Stage>(s)).name);
        ASSERT_EQ(scene_.Count(static_cast<town::Stage>(s)), expected[s]);
        EXPECT_EQ(layers[s].header.recordKind, town::LayerOf(static_cast<town::Stage>(s)).recordKind);
        // The boxes each cell should hold, in scene order.
        const RecordBox extent = town::Extent(scene_, static_cast<town::Stage>(s));
        EXPECT_EQ(layers[s].header.box, extent);
        std::map<uint32_t, std::vector<RecordBox>> boxes;
        for (const town::Feature& f : scene_.stages[s])
            boxes[town::CellOf(town::BoxOf(f), extent)].push_back(town::BoxOf(f));
        EXPECT_EQ(layers[s].header.firstParameter, boxes.begin()->first);
        EXPECT_EQ(layers[s].header.secondParameter, boxes.rbegin()->first);
        size_t read = 0;
        for (const auto& [cell, want] : boxes) {
            CLayerCursor cursor;
            ASSERT_EQ(CLayerCursor::Open(s, &cursor, &data_), 1);
            const int loaded = CLayerCache::LoadCell(cache_->Layer(static_cast<uint32_t>(s))->CellTable(), cell,
                                                     &cursor, &data_);
            ASSERT_EQ(loaded, 1) << "cell " << cell;
            const CCellRecordTable* table = cursor.cell->block->RecordTable();
            ASSERT_NE(table, nullptr);
            ASSERT_EQ(table->count, want.size() + 1) << "cell " << cell << ": its records and the end";
            const RecordBox rect = town::CellRectOf(cell, extent);
            for (size_t i = 0; i < want.size(); ++i) {
                const uint8_t* record = table->entries[i];
                ASSERT_NE(record, nullptr) << "cell " << cell << " record " << i;
                const RecordBox box{Word(record + 4) + rect[0], Word(record + 8) + rect[1],
                                    Word(record + 12) + rect[0], Word(record + 16) + rect[1]};
                EXPECT_EQ(box, want[i]) << "cell " << cell << " record " << i;
                EXPECT_TRUE(box[0] >= rect[0] && box[1] >= rect[1] && box[2] <= rect[2] && box[3] <= rect[3])
                    << "cell " << cell << " record " << i << " reaches out of its cell";
            }
            read += want.size();
            CLayerCursor::Close(&cursor);
        }
        // A cell of the range that holds nothing is not in the index.
        for (uint32_t cell = layers[s].header.firstParameter; cell <= layers[s].header.secondParameter; ++cell) {
            if (boxes.count(cell) != 0)
                continue;
            CLayerCursor cursor;
            ASSERT_EQ(CLayerCursor::Open(s, &cursor, &data_), 1);
            EXPECT_EQ(CLayerCache::LoadCell(cache_->Layer(static_cast<uint32_t>(s))->CellTable(), cell, &cursor, &data_), 0)
                << "cell " << cell;
            CLayerCursor::Close(&cursor);
            break;
        }
        EXPECT_EQ(read, expected[s]);
    }
}

// Cells are the map database's grid cells of the layer's box: the finest of the aligned and
// the shifted grid that holds the whole box, cell 1 (the whole box) when none does; no level
// finer than the one whose cells span 80 pixels.
TEST_F(TownMapSetTest, AFeatureLiesInTheFinestGridCellThatHoldsItsBox)
{
    const RecordBox view{0, 0, town::kWidth * town::kUnitsPerPixel, town::kHeight * town::kUnitsPerPixel};
    const RecordBox wide{0, 0, 4 * view[2], 4 * view[3]};   // level 3: cells of 1200 x 1600
    EXPECT_EQ(town::FinestLevel(view), 1);
    EXPECT_EQ(town::FinestLevel(wide), 3);
    struct Case {
        RecordBox box;
        RecordBox extent;
        uint32_t cell;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, view, 2},                 // level 1, aligned: cells 2 to 5
        {{1200, 0, 1200, 0}, view, 3},             // on an edge: the cell to its right
        {{1190, 0, 1210, 10}, view, 7},            // across the aligned edge: shifted, cells 6 to 14
        {{1190, 1590, 1210, 1610}, view, 10},      // the shifted grid's middle cell
        {{500, 100, 1900, 200}, view, 1},          // wider than any cell but the whole box
        {{-300000, -296800, 300000, 2500}, {-300000, -296800, 300000, 300000}, 1},
        {{10, 10, 20, 20}, wide, 56},              // level 3, aligned, its first cell
        {{9590, 12790, 9600, 12800}, wide, 119},   // and its last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box[0] << " " << c.box[1] << " " << c.box[2] << " " << c.box[3]);
        EXPECT_EQ(town::CellOf(c.box, c.extent), c.cell);
        const RecordBox rect = town::CellRectOf(c.cell, c.extent);
        EXPECT_TRUE(c.box[0] >= rect[0] && c.box[1] >= rect[1] && c.box[2] <= rect[2] && c.box[3] <= rect[3]);
    }
    // Shifted cells reach half a cell past the box and are clipped to it.
    EXPECT_EQ(town::CellRectOf(7, view), (RecordBox{600, 0, 1800, 800}));
    EXPECT_EQ(town::CellRectOf(1, view), view);
    EXPECT_EQ(town::ToMap({0, town::kHeight}).y, 0) << "the view's lower edge is the map's y 0";
    EXPECT_EQ(town::ToMap({24, 0}).x, 240);
}

// The written container opens as a map set of one base map in language 40, its layer files
// and configuration readable at their virtual paths.
class TownMapSetConfigTest : public cvnConfigTesting::ConfigTest {};

TEST_F(TownMapSetConfigTest, TheWrittenContainerOpensAsOneBaseMap)
{
    cvnMapTesting::WrittenMapSet written;
    ASSERT_TRUE(cvnMapTesting::CMapSetWriter::Write(town::BuildMapSet(town::MakeScene(kSeed)), Host(""), &written));
    ASSERT_EQ(written.containers.size(), 1u);
    ASSERT_EQ(written.layerFiles.size(), static_cast<size_t>(town::kStages));
    EXPECT_FALSE(written.layerCache.empty());
    const std::string& container = written.containers[0];
    ASSERT_GE(EngMountContainer(container.c_str(), nullptr), 0);
    for (const std::string& layer : written.layerFiles)
        EXPECT_EQ(EngPathExists(layer.c_str()), 1) << layer;

    CMapSetConfig config;
    ASSERT_EQ(config.AddMapSet(container.c_str()), 1);
    EXPECT_EQ(config.CheckLanguages(), 1);
    EXPECT_EQ(config.GetLanguage(), 40);
    ASSERT_EQ(config.GetEntryCount(), 1u);
    CRefStrStd path;
    ASSERT_TRUE(config.GetEntryPath(*config.GetEntry(0), path));
    EXPECT_EQ(std::string(path.c_str()), Virtual(container, "lay_info.ini"));
    config.Close();
}

}  // namespace
