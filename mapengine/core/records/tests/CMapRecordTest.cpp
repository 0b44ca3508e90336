#include "CMapRecord.h"

#include "CLegendHandler.h"
#include "CPlainLegendPart.h"
#include "RecordsPoolDouble.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using MapRecordTest = RecordsPoolTest;

TEST_F(MapRecordTest, ConstructionGivesTheDefaults)
{
    CMapRecord record;
    EXPECT_EQ(record.kind, 2);
    EXPECT_EQ(record.layerTable.first, -1);
    EXPECT_EQ(record.layerRecords.count, 0);
    EXPECT_EQ(record.pairs[3].first, -1);
    ASSERT_NE(record.smallObject, nullptr);
    EXPECT_EQ(record.smallObject[0] | record.smallObject[1] | record.smallObject[2], 0u);
    ASSERT_NE(record.parts, nullptr);
    EXPECT_EQ(record.parts->legend, nullptr);
    EXPECT_EQ(record.parts->selectedLayer, CMapRecord::kNoLayer);
    EXPECT_DOUBLE_EQ(record.GetDetailScale(0), 0.0);
}

TEST_F(MapRecordTest, CoverageTakesPolygonOrRectangleCorners)
{
    const MapPoint triangle[] = {{2.0, 5.0}, {-1.0, 7.0}, {4.0, 6.0}};
    struct Case {
        const char* name;
        const MapPoint* polygon;
        uint16_t count;
        uint16_t points;
        bool owned;
        double minX, maxX, minY, maxY;
    };
    const Case cases[] = {
        {"no polygon", nullptr, 0, 4, true, 10.0, 20.0, 30.0, 40.0},
        {"polygon of count 0", triangle, 0, 4, true, 10.0, 20.0, 30.0, 40.0},
        {"triangle", triangle, 3, 3, false, -1.0, 4.0, 5.0, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CMapRecord record;
            record.SetCoverage(50000.0, 10.0, 20.0, 30.0, 40.0, c.polygon, c.count);
            EXPECT_DOUBLE_EQ(record.detailScale, 50000.0);
            EXPECT_DOUBLE_EQ(record.GetDetailScale(4), 50000.0);
            EXPECT_DOUBLE_EQ(record.north, 40.0);
            ASSERT_EQ(record.pointCount, c.points);
            EXPECT_EQ(record.ownsPolygon, c.owned);
            EXPECT_EQ(record.polygon == triangle, !c.owned);
            EXPECT_DOUBLE_EQ(record.minX, c.minX);
            EXPECT_DOUBLE_EQ(record.maxX, c.maxX);
            EXPECT_DOUBLE_EQ(record.minY, c.minY);
            EXPECT_DOUBLE_EQ(record.maxY, c.maxY);
            if (c.owned) {
                EXPECT_DOUBLE_EQ(record.polygon[1].x, 20.0);   // (east, south) second
                EXPECT_DOUBLE_EQ(record.polygon[1].y, 30.0);
                EXPECT_DOUBLE_EQ(record.polygon[3].x, 10.0);   // (west, north) last
                EXPECT_DOUBLE_EQ(record.polygon[3].y, 40.0);
            }
            ASSERT_NE(record.rings, nullptr);
            EXPECT_EQ(record.rings[0], 0);
            EXPECT_EQ(record.rings[1], c.points + 1);
            ASSERT_NE(record.pointFlags, nullptr);
            EXPECT_EQ(std::vector<uint8_t>(record.pointFlags, record.pointFlags + c.points),
                      std::vector<uint8_t>(c.points, 1));
            EXPECT_EQ(record.workPath.points, record.workPoints);
            EXPECT_EQ(record.polygonPath.points, record.polygon);
            EXPECT_EQ(record.polygonPath.pointCount, c.points);
            EXPECT_EQ(record.polygonPath.marker, 1);
            EXPECT_EQ(record.workPath.rings, record.rings);
        }
        // The owned corners and work records went with the record; a given polygon stayed.
        EXPECT_EQ(RecordsPoolDouble::live, 0);
    }
}

TEST_F(MapRecordTest, NewCoverageReplacesTheOwnedCorners)
{
    CMapRecord record;
    record.SetCoverage(1.0, 0.0, 1.0, 0.0, 1.0, nullptr, 0);
    const int afterFirst = RecordsPoolDouble::live;
    record.SetCoverage(2.0, 0.0, 3.0, 0.0, 3.0, nullptr, 0);
    EXPECT_EQ(RecordsPoolDouble::live, afterFirst);
    EXPECT_DOUBLE_EQ(record.maxX, 3.0);
}

TEST_F(MapRecordTest, DetailAppliesOnlyToRecordsOfKindTwo)
{
    CMapRecord record;
    const double scales[] = {100.0, 200.0, 300.0, 400.0, 500.0};
    record.SetDetailScales(scales);
    struct Case {
        int32_t kind;
        int setting;
        double scale;
        bool within;
    };
    const Case cases[] = {
        {1, 3, 1e9, true},    {2, 3, 400.0, true},  {2, 3, 401.0, false},
        {2, 0, 101.0, false}, {2, 4, 500.0, true},  {2, 9, 501.0, false},   // beyond the settings: the last
    };
    for (const Case& c : cases) {
        record.kind = c.kind;
        EXPECT_EQ(record.IsWithinDetail(c.scale, c.setting), c.within)
            << "kind " << c.kind << " setting " << c.setting << " scale " << c.scale;
    }
    record.ResetDetailScales();
    EXPECT_DOUBLE_EQ(record.GetDetailScale(3), 0.0);
}

struct LayerRecord {
    uint8_t flag;
    uint8_t other[7];
};

TEST_F(MapRecordTest, LayerRecordsStayWithinTheMapAndTheArray)
{
    LayerRecord layers[6] = {};
    CMapRecord record;
    record.layerRecords = {2, 3};
    record.layerRecordArray = {reinterpret_cast<uint8_t*>(layers), sizeof(LayerRecord), 6, 0};
    EXPECT_EQ(record.GetLayerRecord(0), reinterpret_cast<uint8_t*>(&layers[2]));
    EXPECT_EQ(record.GetLayerRecord(2), reinterpret_cast<uint8_t*>(&layers[4]));
    EXPECT_EQ(record.GetLayerRecord(3), nullptr);
    // A range reaching past the array answers null rather than an address beyond it.
    record.layerRecords = {4, 5};
    EXPECT_NE(record.GetLayerRecord(1), nullptr);
    EXPECT_EQ(record.GetLayerRecord(2), nullptr);
}

TEST_F(MapRecordTest, DefaultLayerIsTheFirstFlaggedOneWhenKeyed)
{
    struct Case {
        int16_t key;
        uint8_t flags[3];
        uint16_t preset;
        uint16_t expected;
    };
    const Case cases[] = {
        {5, {0, 1, 1}, CMapRecord::kNoLayer, 1},
        {0, {0, 1, 1}, CMapRecord::kNoLayer, CMapRecord::kNoLayer},
        {-1, {1, 0, 0}, CMapRecord::kNoLayer, CMapRecord::kNoLayer},
        {5, {0, 0, 0}, CMapRecord::kNoLayer, CMapRecord::kNoLayer},
        {5, {1, 1, 1}, 2, 2},   // already selected
    };
    for (const Case& c : cases) {
        LayerRecord layers[4] = {{9, {}}, {c.flags[0], {}}, {c.flags[1], {}}, {c.flags[2], {}}};
        CMapRecord record;
        record.layerRecords = {1, 3};
        record.layerRecordArray = {reinterpret_cast<uint8_t*>(layers), sizeof(LayerRecord), 4, 0};
        record.parts->selectionKey = c.key;
        record.parts->selectedLayer = c.preset;
        record.SelectDefaultLayer();
        EXPECT_EQ(record.parts->selectedLayer, c.expected) << "key " << c.key;
    }
}

ILegendPart* g_made = nullptr;

ILegendPart* MakeHandler(CMapRecord&)
{
    g_made = new ILegendPart;
    return g_made;
}

TEST_F(MapRecordTest, PartKindChoosesTheLegendPart)
{
    CLegendHandler::SetFactory(&MakeHandler);
    CMapRecord handler;
    CMapRecord::CreatePart(handler, CMapRecord::kPartLegendHandler);
    EXPECT_EQ(handler.parts->legend, g_made);
    CLegendHandler::SetFactory(nullptr);

    CMapRecord other;
    CMapRecord::CreatePart(other, 7);
    EXPECT_EQ(other.parts->legend, nullptr);

    CMapRecord plain;
    plain.layerTable = {1, 2};
    CMapRecord::CreatePart(plain, CMapRecord::kPartPlain);
    ILegendPart* part = plain.parts->legend;
    ASSERT_NE(dynamic_cast<CPlainLegendPart*>(part), nullptr);
    EXPECT_EQ(part->MapCode(0x1234, 5, 0, nullptr, nullptr, 1, 0), 0x1234u);
    EXPECT_EQ(part->MapCode(0x1234, 16, 0, nullptr, nullptr, 1, 1), 0x12u);
    EXPECT_EQ(part->MapCode(0x1234, 16, 0, nullptr, nullptr, 1, 0), 0xFFFFu);

    // Entries of 4 bytes with the field first; the map owns entries 1 and 2 of 4.
    uint8_t table[16] = {};
    EXPECT_EQ(part->PrepareLayers(table, 4, 4), 1);
    EXPECT_EQ(std::vector<uint8_t>({table[0], table[4], table[8], table[12]}), std::vector<uint8_t>({0, 7, 7, 0}));
    // A table shorter than the map's range is written only within itself.
    uint8_t shortTable[8] = {};
    EXPECT_EQ(part->PrepareLayers(shortTable, 4, 2), 1);
    EXPECT_EQ(shortTable[4], 7);
}

}   // namespace
