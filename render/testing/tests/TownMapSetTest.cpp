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

using cvnMapTesting::CRecordPayloadWriter;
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
        written.push_back({layer.header, layer.cells, layer.index});
    MakeMapSet(written);
    ASSERT_EQ(SetupAll(), 1);

    // The scene's counts as the benchmark's scene states them.
    const size_t expected[town::kStages] = {41, 300, 150, 120, 1, 1};
    for (int32_t s = 0; s < town::kStages; ++s) {
        SCOPED_TRACE(town::LayerOf(static_cast<town::Stage>(s)).name);
        ASSERT_EQ(scene_.Count(static_cast<town::Stage>(s)), expected[s]);
        EXPECT_EQ(layers[s].header.recordKind, town::LayerOf(static_cast<town::Stage>(s)).recordKind);
        // The boxes each cell should hold, in scene order.
        std::map<uint32_t, std::vector<RecordBox>> boxes;
        for (const town::Feature& f : scene_.stages[s]) {
            std::vector<cvnMapTesting::MapPoint> points;
            for (const town::Point& p : f.points)
                points.push_back(town::ToMap(p));
            const RecordBox box = CRecordPayloadWriter::BoundingBox(points);
            boxes[town::CellOf(box)].push_back(box);
        }
        size_t read = 0;
        for (uint32_t cell = town::kFirstCell; cell <= town::kLastCell; ++cell) {
            CLayerCursor cursor;
            ASSERT_EQ(CLayerCursor::Open(s, &cursor, &data_), 1);
            const int loaded = CLayerCache::LoadCell(cache_->Layer(static_cast<uint32_t>(s))->CellTable(), cell,
                                                     &cursor, &data_);
            const std::vector<RecordBox>& want = boxes[cell];
            if (want.empty()) {
                EXPECT_EQ(loaded, 0) << "cell " << cell << " holds nothing and is not in the index";
                CLayerCursor::Close(&cursor);
                continue;
            }
            ASSERT_EQ(loaded, 1) << "cell " << cell;
            const CCellRecordTable* table = cursor.cell->block->RecordTable();
            ASSERT_NE(table, nullptr);
            ASSERT_EQ(table->count, want.size() + 1) << "cell " << cell << ": its records and the end";
            const cvnMapTesting::MapPoint origin = town::CellOrigin(cell);
            for (size_t i = 0; i < want.size(); ++i) {
                const uint8_t* record = table->entries[i];
                ASSERT_NE(record, nullptr) << "cell " << cell << " record " << i;
                const RecordBox box{Word(record + 4) + origin.x, Word(record + 8) + origin.y,
                                    Word(record + 12) + origin.x, Word(record + 16) + origin.y};
                EXPECT_EQ(box, want[i]) << "cell " << cell << " record " << i;
            }
            read += want.size();
            CLayerCursor::Close(&cursor);
        }
        EXPECT_EQ(read, expected[s]);
    }
}

// Cells are the grid's: the view's corners fall in the first and last cell, and the sea,
// whose box reaches far past the view on every side, in a cell of the grid all the same.
TEST_F(TownMapSetTest, CellsCoverTheViewAndClampWhatLiesOutside)
{
    const int32_t w = town::kWidth * town::kUnitsPerPixel, h = town::kHeight * town::kUnitsPerPixel;
    struct Case {
        RecordBox box;
        uint32_t cell;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, town::kFirstCell},
        {{w - 1, h - 1, w - 1, h - 1}, town::kLastCell},
        {{-300000, -296800, 300000, 2500}, town::kFirstCell},   // centre below the view: clamped
        {{w + 50, 100, w + 90, 200}, 3},
        {{100, h + 5, 200, h + 9}, town::kLastCell - 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(town::CellOf(c.box), c.cell) << c.box[0] << " " << c.box[1];
    // Origins row by row from the lower left, 800 units a cell.
    const std::pair<uint32_t, cvnMapTesting::MapPoint> origins[] = {{1, {0, 0}}, {2, {800, 0}}, {4, {0, 800}}, {12, {1600, 2400}}};
    for (const auto& [cell, origin] : origins) {
        EXPECT_EQ(town::CellOrigin(cell).x, origin.x) << cell;
        EXPECT_EQ(town::CellOrigin(cell).y, origin.y) << cell;
    }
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
