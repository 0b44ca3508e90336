// Raster map sets: configurations as plain files and inside containers, their zoom tables and
// scale rows, rows that name no table entry, the queries over sets and regions, the engine's
// close event and the release of every mount.
#include "CRasterSetList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CContainerImageWriter.h"
#include "CHostFileWriter.h"
#include "CMapData.h"
#include "CMapEngine.h"
#include "CMapRecord.h"
#include "CRasterImageWriter.h"
#include "CRegionIndex.h"
#include "RasterSetsTest.h"
#include "CVFileSystem.h"

using cvnMapTesting::CContainerImageWriter;
using cvnMapTesting::CHostFileWriter;
using cvnMapTesting::ContainerImage;
using cvnMapTesting::CRasterImageWriter;
using cvnMapTesting::RasterImage;

namespace {

// An image of 0.5-degree tiles at the given longitude, pixels giving its resolution.
std::string Image(double west, uint16_t pixels = 256)
{
    RasterImage image;
    image.pixelsX = pixels;
    image.pixelsY = pixels;
    image.minX = west;
    image.maxX = west + 1.0;
    image.minY = 10.0;
    image.maxY = 11.0;
    image.tiles = {{0, 0, "t"}};
    return CRasterImageWriter::Build(image);
}

std::string Ini(const std::string& zoom, const std::vector<std::string>& layers, const std::vector<std::string>& rows)
{
    return cvnMapTesting::RasterSetIni(zoom, layers, rows);
}

class RasterSets : public cvnMapTesting::RasterSetsTest {
protected:
    // A plain configuration base.extension with its images base0, base1, ... beside it; the
    // device path of the configuration.
    std::string WritePlain(const std::string& base, const std::string& ini, const std::vector<std::string>& images,
                           const std::string& extension = "ini")
    {
        for (size_t i = 0; i < images.size(); ++i) {
            EXPECT_TRUE(CHostFileWriter::Write(images[i], Host("SDMMC/raster/" + base + std::to_string(i) + ".tlm")));
        }
        EXPECT_TRUE(CHostFileWriter::Write(ini, Host("SDMMC/raster/" + base + "." + extension)));
        return Device("SDMMC/raster/" + base + "." + extension);
    }
    static std::vector<std::pair<double, double>> Ranges(uint32_t set)
    {
        RmpMapRef ref;
        ref.Fill(set);
        std::vector<std::pair<double, double>> ranges;
        for (const RmpImageInfo& info : ref.images) {
            const CRegionIndex::RegionEntry* region = CRegionIndex::GetInstance()->GetAt(info.regionIndex);
            ranges.emplace_back(region->minScale, region->maxScale);
        }
        return ranges;
    }
    static uint32_t UseCount(const std::string& container)
    {
        CVFileSystem* vfs = CVFileSystem::Existing();
        const int index = vfs != nullptr ? vfs->FindImage(container.c_str()) : -1;
        return index < 0 ? 0 : vfs->GetUseCount(index);
    }
};

TEST_F(RasterSets, ScaleRowsTakeTheirRangesFromTheZoomTable)
{
    const std::string ini =
        Ini("4 100 200 400", {"plain0", "plain1", "plain2"}, {"1 3", "0 2", "2 2"});
    const std::string path = WritePlain("plain", ini, {Image(0), Image(2), Image(4)});
    // Rows exist for exactly the layers: the list ends at the first empty layer entry, which
    // needs no row.
    EXPECT_EQ(RmpSetsAdd(path.c_str()), 1);
    ASSERT_EQ(RmpSetsGetCount(), 1u);
    EXPECT_EQ(Ranges(0), (std::vector<std::pair<double, double>>{{100, 400}, {0, 200}, {200, 200}}));
    RmpMapRef ref;
    ref.Fill(0);
    EXPECT_STREQ(ref.name.c_str(), path.c_str());
    EXPECT_EQ(ref.kind, kRmpPlainConfig);
    const MapBox bounds = ref.GetBounds();
    EXPECT_EQ(bounds.minX, 0.0);
    EXPECT_EQ(bounds.maxX, 5.0);
    EXPECT_EQ(bounds.minY, 10.0);
    EXPECT_EQ(bounds.maxY, 11.0);
    EXPECT_EQ(RmpGetImageCount(), 3u);
    EXPECT_EQ(RmpGetRegionCount(), 3u);
}

// A layer without its scale row ends the reading as a failure: the layers before it stay.
TEST_F(RasterSets, AMissingScaleRowEndsTheReadingAtThatLayer)
{
    const std::string path =
        WritePlain("gap", Ini("4 100 200 400", {"gap0", "gap1", "gap2"}, {"1 3"}), {Image(0), Image(2), Image(4)});
    EXPECT_EQ(RmpSetsAdd(path.c_str()), 0);
    ASSERT_EQ(RmpSetsGetCount(), 1u);
    EXPECT_EQ(Ranges(0), (std::vector<std::pair<double, double>>{{100, 400}}));
}

TEST_F(RasterSets, WithoutScaleRowsLayersHaveNoRangeAndTheReadingEndsAtTheFirstGap)
{
    const std::string path = WritePlain("noscale", Ini("", {"noscale0", "noscale1"}, {}), {Image(0), Image(2)}, "INI");
    EXPECT_EQ(RmpSetsAdd(path.c_str()), 1);
    EXPECT_EQ(Ranges(0), (std::vector<std::pair<double, double>>{{-1, -1}, {-1, -1}}));
    // The two images share resolution and range: one region holding both.
    EXPECT_EQ(RmpGetRegionCount(), 1u);
    RmpRegionRef region;
    region.Fill(0);
    EXPECT_EQ(region.images.size(), 2u);
    EXPECT_DOUBLE_EQ(region.xResolution, 0.5 / 256);
}

TEST_F(RasterSets, TheBuiltInTableServesAnEmptyOrZeroLength)
{
    for (const char* zoom : {"", "0 7 8"}) {
        SCOPED_TRACE(zoom);
        const std::string path = WritePlain("builtin", Ini(zoom, {"builtin0"}, {"2 19"}), {Image(0)});
        EXPECT_EQ(RmpSetsAdd(path.c_str()), 1);   // no row is needed after the last layer
        EXPECT_EQ(Ranges(0), (std::vector<std::pair<double, double>>{{100, 8000000}}));
        RmpSetsCloseAll();
    }
}

// A row naming no entry of the table, and a table of negative length, add no layer: the
// set's result is 0, the other layers are added all the same.
TEST_F(RasterSets, RowsOutsideTheTableAndNegativeLengthsAddNoLayer)
{
    struct Case {
        const char* name;
        std::string zoom;
        std::vector<std::string> rows;
        std::vector<std::pair<double, double>> ranges;
    };
    const std::vector<Case> cases = {
        {"row past the table", "4 100 200 400", {"1 4", "1 2"}, {{100, 200}}},
        {"negative row", "4 100 200 400", {"-1 2", "0 3"}, {{0, 400}}},
        {"row past the built-in table", "", {"0 20", "19 19"}, {{8000000, 8000000}}},
        {"negative length", "-3 100 200", {"0 1", "0 0"}, {}},
        {"length beyond 16 bits wraps negative", "65535 1", {"0 0", "0 0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WritePlain("rows", Ini(c.zoom, {"rows0", "rows1"}, c.rows), {Image(0), Image(2, 512)});
        EXPECT_EQ(RmpSetsAdd(path.c_str()), 0);
        if (c.ranges.empty()) {
            EXPECT_EQ(RmpSetsGetCount(), 0u);   // no image: the set is removed again
            EXPECT_EQ(RmpGetImageCount(), 0u);
        } else {
            ASSERT_EQ(RmpSetsGetCount(), 1u);
            EXPECT_EQ(Ranges(0), c.ranges);
        }
        RmpSetsCloseAll();
    }
}

TEST_F(RasterSets, ContainersInCapitalsAreMountedOncePerAddAndReleasedAsOften)
{
    const std::string ini = Ini("", {"l0", "l1"}, {});
    const std::string rmp = WriteContainer("set.RMP", ini, {Image(0), Image(3)});
    const std::string imi = WriteContainer("other.imi", ini, {Image(6)});
    const uint32_t before = UseCount(rmp);
    EXPECT_EQ(RmpSetsAdd(rmp.c_str()), 1);
    EXPECT_EQ(RmpSetsAdd(rmp.c_str()), 1);
    EXPECT_EQ(RmpSetsAdd(imi.c_str()), 0);   // its second layer is missing
    ASSERT_EQ(RmpSetsGetCount(), 3u);
    EXPECT_EQ(UseCount(rmp), before + 2);
    EXPECT_EQ(UseCount(imi), 1u);
    EXPECT_EQ(RmpSetsGetImages(1), (std::vector<int32_t>{2, 3}));
    RmpMapRef ref;
    ref.Fill(2);
    EXPECT_EQ(ref.kind, kRmpContainer);
    ASSERT_EQ(ref.images.size(), 1u);
    EXPECT_EQ(ref.images[0].box.minX, 6.0);

    RmpSetsCloseAll();
    EXPECT_EQ(RmpSetsGetCount(), 0u);
    EXPECT_EQ(UseCount(rmp), before);
    EXPECT_EQ(UseCount(imi), 0u);
}

TEST_F(RasterSets, UnusablePathsLeaveNoSet)
{
    const std::string ini = WritePlain("good", Ini("", {"good0"}, {}), {Image(0)});
    for (const std::string& path : {std::string("\\SDMMC\\raster\\noext"), std::string("\\SDMMC\\raster\\a.txt"),
                                   std::string("\\SDMMC\\raster\\missing.rmp"),
                                   std::string("\\SDMMC\\raster\\missing.ini")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(RmpSetsAdd(path.c_str()), 0);
        EXPECT_EQ(RmpSetsGetCount(), 0u);
    }
    RmpMapRef ref;
    ref.Fill(0);   // nothing to fill
    EXPECT_TRUE(ref.images.empty());
    EXPECT_EQ(ref.GetBounds().maxX, 0.0);
    RmpImageInfo info{};
    info.imageNumber = 77;
    RmpGetMapSetInfo(0, &info);
    EXPECT_EQ(info.imageNumber, 77);
    ASSERT_EQ(RmpSetsAdd(ini.c_str()), 1);
    RmpGetMapSetInfo(0, &info);
    EXPECT_EQ(info.imageNumber, 0);
    RmpGetMapSetInfo(1, &info);
    RmpGetMapSetInfo(-1, &info);
    EXPECT_EQ(info.box.minX, 0.0);
}

TEST_F(RasterSets, TheEngineCloseUnregistersAndClosesEverySet)
{
    const std::string rmp = WriteContainer("close.rmp", Ini("", {"l0"}, {}), {Image(0)});
    ASSERT_EQ(RmpSetsAdd(rmp.c_str()), 1);
    RmpSetsOnEngineEvent(3);   // other events do nothing
    EXPECT_EQ(RmpSetsGetCount(), 1u);
    engine_->CloseMaps(1);     // tells the list: closed, the container released
    EXPECT_EQ(RmpSetsGetCount(), 0u);
    EXPECT_EQ(UseCount(rmp), 0u);
    // Registered again by the next add, and the engine's destruction frees that observer.
    ASSERT_EQ(RmpSetsAdd(rmp.c_str()), 1);
    engine_->CloseMaps(1);
    EXPECT_EQ(RmpSetsGetCount(), 0u);
    ASSERT_EQ(RmpSetsAdd(rmp.c_str()), 1);
}

TEST_F(RasterSets, LoadAllReadsTheContainersOfTheMapRecords)
{
    const std::string a = WriteContainer("a.img", Ini("", {"l0"}, {}), {Image(0)});
    const std::string b = WriteContainer("b.img", Ini("", {"l0", "l1"}, {}), {Image(2)});
    CMapData data;
    CMapRecord records[3];
    records[0].texts[CMapRecord::kContainerText] = a.c_str();
    records[2].texts[CMapRecord::kContainerText] = b.c_str();
    data.mapRecords = records;
    data.mapCount = 3;
    CMapData* previous = CMapData::Current();
    CMapData::SetCurrent(&data);
    EXPECT_EQ(RmpSetsLoadAll(), 1);
    CMapData::SetCurrent(previous);
    data.mapRecords = nullptr;
    data.mapCount = 0;
    ASSERT_EQ(RmpSetsGetCount(), 2u);   // b failed but holds an image
    EXPECT_EQ(RmpSetsGetImages(0), (std::vector<int32_t>{0}));
    EXPECT_EQ(RmpSetsGetImages(1), (std::vector<int32_t>{1}));
}

TEST(RasterSetsWithoutEngine, AddAndLoadAllFailAndTheToleranceKeepsItsValues)
{
    ASSERT_EQ(CMapEngine::Instance(), nullptr);
    EXPECT_EQ(RmpSetsAdd("\\x.ini"), 0);
    EXPECT_EQ(RmpSetsLoadAll(), 0);
    double lower = 0;
    double upper = 0;
    RmpGetScaleRange(&lower, &upper);
    EXPECT_EQ(lower, 0.5);
    EXPECT_EQ(upper, 4.0);
    RmpSetScaleRange(0.25, 8.0);
    RmpGetScaleRange(&lower, &upper);
    EXPECT_EQ(lower, 0.25);
    EXPECT_EQ(upper, 8.0);
    RmpSetScaleRange(0.5, 4.0);
}

}   // namespace
