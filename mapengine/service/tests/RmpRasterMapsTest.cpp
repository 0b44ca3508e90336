// The raster map interface: raster map sets by path, their scale rows, the tiles selected for
// a view and the bytes read from them, and the shared references on layer, set and region
// descriptions, over raster images and configurations written by the test writers.
#include "RmpRasterMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CContainerImageWriter.h"
#include "CHostFileWriter.h"
#include "CRasterImageWriter.h"
#include "CRegionIndex.h"
#include "RasterSetsTest.h"
#include "CViewTransform.h"

using cvnMapTesting::CContainerImageWriter;
using cvnMapTesting::CHostFileWriter;
using cvnMapTesting::ContainerImage;
using cvnMapTesting::CRasterImageWriter;
using cvnMapTesting::RasterImage;

namespace {

// 256 pixels of a 0.5-degree tile.
constexpr RmpResolution kBase{0.5 / 256, 0.5 / 256};

// One degree from west at latitude 10, in four 0.5-degree tiles whose data name their column
// and row ("c360r200:" and so on, then the fill).
std::string Image(double west, const std::string& fill = "0123456789")
{
    RasterImage image;
    image.minX = west;
    image.maxX = west + 1.0;
    image.minY = 10.0;
    image.maxY = 11.0;
    const auto c0 = static_cast<int32_t>(std::floor((west + 180.0) / 0.5));
    for (int32_t c = c0; c < c0 + 2; ++c) {
        for (int32_t r = 200; r < 202; ++r) {
            image.tiles.push_back({c, r, 'c' + std::to_string(c) + 'r' + std::to_string(r) + ":" + fill});
        }
    }
    return CRasterImageWriter::Build(image);
}

// The zoom table comes with the rows.
std::string Ini(const std::vector<std::string>& layers, const std::vector<std::string>& rows)
{
    return cvnMapTesting::RasterSetIni(rows.empty() ? "" : "4 1000 5000 20000", layers, rows);
}

class RasterMaps : public cvnMapTesting::RasterSetsTest {
protected:
    // A configuration file with its layer files l0, l1, ... (".tlm") beside it.
    std::string WritePlain(const std::string& name, const std::string& ini, const std::vector<std::string>& images)
    {
        for (size_t i = 0; i < images.size(); ++i) {
            EXPECT_TRUE(CHostFileWriter::Write(images[i], Host("SDMMC/raster/l" + std::to_string(i) + ".tlm")));
        }
        EXPECT_TRUE(CHostFileWriter::Write(ini, Host("SDMMC/raster/" + name)));
        return Device("SDMMC/raster/" + name);
    }
    static std::string ReadAll(RmpTile* tile)
    {
        std::string bytes(RmpImageGetDataSize(tile), '\0');
        EXPECT_EQ(RmpImageRead(tile, bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
        return bytes;
    }
};

TEST_F(RasterMaps, PathsLoadByTheirExtension)
{
    const std::string ini = Ini({"l0"}, {});
    const std::string container = WriteContainer("world.rmp", ini, {Image(0)});
    const std::string plain = WritePlain("rmp.ini", ini, {Image(2)});
    EXPECT_TRUE(CHostFileWriter::Write(ini, Host("SDMMC/raster/rmpini")));

    // No dot: nothing is added.
    EXPECT_EQ(RmpSetsAdd(Device("SDMMC/raster/rmpini").c_str()), 0);
    EXPECT_EQ(RmpSetsGetCount(), 0u);

    // The container's own "rmp.ini", its layer inside it.
    EXPECT_EQ(RmpSetsAdd(container.c_str()), 1);
    // The configuration file directly, its layer beside it.
    EXPECT_EQ(RmpSetsAdd(plain.c_str()), 1);
    ASSERT_EQ(RmpSetsGetCount(), 2u);
    const RmpMapRefHandle first = RmpMapRefHandle::Create(0);
    const RmpMapRefHandle second = RmpMapRefHandle::Create(1);
    EXPECT_EQ(first.GetKind(), kRmpContainer);
    EXPECT_STREQ(first.GetPath(), container.c_str());
    EXPECT_EQ(first.GetInfo().minX, 0.0);
    EXPECT_EQ(second.GetKind(), kRmpPlainConfig);
    EXPECT_EQ(second.GetInfo().minX, 2.0);
    EXPECT_EQ(second.GetInfo().maxY, 11.0);
}

TEST_F(RasterMaps, ScaleRowsDecideHowManyLayersLoad)
{
    const std::vector<std::string> images = {Image(0), Image(2), Image(4)};
    const std::vector<std::string> layers = {"l0", "l1", "l2"};
    // A row per layer loads every layer; the result follows the set list, which counts the
    // missing row after the last layer as a failure.
    const std::string all = WritePlain("all.ini", Ini(layers, {"1 2", "1 3", "2 3"}), images);
    RmpSetsAdd(all.c_str());
    ASSERT_EQ(RmpSetsGetCount(), 1u);
    EXPECT_EQ(RmpMapRefHandle::Create(0).GetLayerCount(), 3u);
    RmpSetsCloseAll();

    // Without the second row the loading ends after the first layer.
    const std::string gap = WritePlain("gap.ini", Ini(layers, {"1 2"}), images);
    EXPECT_EQ(RmpSetsAdd(gap.c_str()), 0);
    ASSERT_EQ(RmpSetsGetCount(), 1u);
    const RmpMapRefHandle set = RmpMapRefHandle::Create(0);
    EXPECT_EQ(set.GetLayerCount(), 1u);
    EXPECT_EQ(set.GetInfo().maxX, 1.0);
}

TEST_F(RasterMaps, SelectedTilesReadTheirBytes)
{
    const std::string path = WritePlain("tiles.ini", Ini({"l0"}, {}), {Image(0)});
    ASSERT_EQ(RmpSetsAdd(path.c_str()), 1);

    RmpImageList list;
    ASSERT_TRUE(list.HasSet());
    ASSERT_EQ(RmpSelectImages({0.2, 0.8, 10.2, 10.4}, kBase, &list, 1000.0, 1), 1);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(2), nullptr);
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        RmpTile* tile = list.GetAt(i);
        const std::string key = "c" + std::to_string(RmpImageGetKeyX(tile)) + "r" + std::to_string(RmpImageGetKeyY(tile));
        EXPECT_EQ(RmpImageGetKeyY(tile), 200);
        EXPECT_EQ(RmpImageGetWidth(tile), 256);
        EXPECT_EQ(RmpImageGetHeight(tile), 256);
        EXPECT_EQ(RmpImageGetKeyLevel(tile), 0);
        MapBox bounds;
        RmpImageGetBounds(tile, &bounds);
        EXPECT_EQ(bounds.maxX - bounds.minX, 0.5);
        EXPECT_EQ(bounds.minY, 10.0);

        ASSERT_EQ(RmpImageOpen(tile), 1);
        ASSERT_EQ(RmpImageGetDataSize(tile), key.size() + 11);
        EXPECT_EQ(ReadAll(tile), key + ":0123456789");
        RmpImageClose(tile);

        // Past the data: what is left, then nothing.
        ASSERT_EQ(RmpImageOpen(tile), 1);
        char buffer[64] = {};
        EXPECT_EQ(RmpImageRead(tile, buffer, 4), 4u);
        EXPECT_EQ(RmpImageRead(tile, buffer, sizeof buffer), key.size() + 7);
        EXPECT_EQ(std::string(buffer, key.size() + 7), key.substr(4) + ":0123456789");
        EXPECT_EQ(RmpImageRead(tile, buffer, sizeof buffer), 0u);
        RmpImageClose(tile);
    }

    // A new selection replaces the tiles; a view with no raster leaves the list empty.
    ASSERT_EQ(RmpSelectImages({0.2, 0.8, 10.2, 10.8}, kBase, &list, 1000.0, 1), 1);
    EXPECT_EQ(list.GetCount(), 4u);
    ASSERT_EQ(RmpSelectImages({50.0, 51.0, 10.2, 10.8}, kBase, &list, 1000.0, 1), 1);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(RmpSelectImages({0.2, 0.8, 10.2, 10.8}, kBase, nullptr, 1000.0, 1), 0);

    // Through a view transform: 256 pixels per half degree.
    CProjection projection;
    projection.SetupFromScale({0, 0}, {0.0, 10.0}, 512.0, CProjection::kPixelsPerUnit);
    projection.SetBounds({0, 0, 256, 256});
    const CViewTransform view(&projection);
    ASSERT_EQ(RmpSelectImagesForView({0.2, 0.4, 10.2, 10.4}, view, &list, 1), 1);
    EXPECT_EQ(list.GetCount(), 1u);
    const CViewTransform none;
    EXPECT_EQ(RmpSelectImagesForView({0.2, 0.4, 10.2, 10.4}, none, &list, 1), 0);
}

TEST_F(RasterMaps, ReferencesCopyTheDescriptions)
{
    const std::string path = WritePlain("refs.ini", Ini({"l0", "l1"}, {}), {Image(0), Image(3)});
    ASSERT_EQ(RmpSetsAdd(path.c_str()), 1);

    const RmpMapSetRef layer = RmpMapSetRef::Create(1);
    EXPECT_EQ(layer.GetInfo().minX, 3.0);
    EXPECT_EQ(layer.GetTileWidth(), 0.5);
    EXPECT_EQ(layer.GetPixelsX(), 256);
    EXPECT_EQ(layer.GetLayerIndex(), 1);
    EXPECT_GE(layer.GetRegionIndex(), 0);
    const RmpMapSetRef outside = RmpMapSetRef::Create(2);
    ASSERT_FALSE(outside.IsEmpty());
    EXPECT_EQ(outside.GetInfo().maxX, 0.0);
    EXPECT_STREQ(outside.GetName(), "");

    const RmpMapRefHandle set = RmpMapRefHandle::Create(0);
    const MapBox all = set.GetInfo();
    EXPECT_EQ(all.minX, 0.0);
    EXPECT_EQ(all.maxX, 4.0);
    EXPECT_EQ(all.minY, 10.0);
    EXPECT_EQ(all.maxY, 11.0);
    const RmpMapRefHandle past = RmpMapRefHandle::Create(1);
    EXPECT_EQ(past.GetInfo().maxX, 0.0);
    EXPECT_EQ(past.GetLayerCount(), 0u);

    const RmpRegionRefHandle region = RmpRegionRefHandle::Create(0);
    EXPECT_DOUBLE_EQ(region.GetXResolution(), 0.5 / 256);
    EXPECT_EQ(region.GetLayerCount(), 2u);
    EXPECT_EQ(RmpRegionRefHandle::Create(5).GetLayerCount(), 0u);

    // The copies stay when the sets go.
    RmpSetsCloseAll();
    EXPECT_EQ(layer.GetInfo().minX, 3.0);
    EXPECT_EQ(set.GetInfo().maxX, 4.0);
    EXPECT_EQ(region.GetLayerCount(), 2u);
    EXPECT_EQ(RmpMapSetRef().GetInfo().minX, 0.0);
}

struct Counted {
    static int live;
    Counted() { ++live; }
    ~Counted() { --live; }
};
int Counted::live = 0;

TEST(RasterReference, TheLastCopyDeletesTheDescription)
{
    using Ref = RmpSharedRef<Counted>;
    {
        Ref first = Ref::Make();
        ASSERT_EQ(Counted::live, 1);
        Ref second = first;
        EXPECT_EQ(second.UseCount(), 2u);
        Ref third;
        third = second;
        const Ref& same = third;
        third = same;   // keeps the body
        EXPECT_EQ(first.UseCount(), 3u);
        first.Release();
        EXPECT_TRUE(first.IsEmpty());
        EXPECT_EQ(Counted::live, 1);
        second.Release();
        EXPECT_EQ(Counted::live, 1);
        EXPECT_EQ(third.UseCount(), 1u);
        // Assigning an empty reference releases the last copy.
        third = Ref();
        EXPECT_EQ(Counted::live, 0);
        third.Release();
    }
    {
        const Ref kept = Ref::Make();
        { const Ref copy = kept; }
        EXPECT_EQ(Counted::live, 1);
    }
    EXPECT_EQ(Counted::live, 0);
}

}  // namespace
