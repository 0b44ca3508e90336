// Icons read from written icon sets: records and bits of good files, every damaged size and
// offset refused with the icon left empty, and the icon set of an open map found by name.
#include "CIconSetFile.h"
#include "CIconSetWriter.h"
#include "ConfigTestFixture.h"
#include "LegendDoubles.h"

#include <gtest/gtest.h>

#include <string>

using cvnMapTesting::CIconSetWriter;
using cvnMapTesting::IconSet;
using cvnMapTesting::IconSetIcon;
using cvnMapTesting::IconSetLayout;

namespace {

class IconSetFile : public cvnConfigTesting::ConfigTest {
protected:
    void TearDown() override
    {
        LegendSetServices(nullptr);
        ConfigTest::TearDown();
    }
    // Writes the bytes below the root; their device path.
    std::string Write(const std::string& relative, const std::string& bytes) { return WriteDevice(relative, bytes); }

    static void ExpectEmpty(const CLegendIcon& icon)
    {
        EXPECT_EQ(icon.Image(), nullptr);
        EXPECT_EQ(icon.Mask(), nullptr);
        EXPECT_EQ(icon.ByteSize(), 0u);
        EXPECT_EQ(icon.record.width, 0);
        EXPECT_EQ(icon.record.imageOffset, 0u);
    }
    static std::string Bits(const uint8_t* bits, uint32_t size)
    {
        return bits != nullptr ? std::string(reinterpret_cast<const char*>(bits), size) : std::string();
    }
};

TEST_F(IconSetFile, IconsAreReadWithTheirRecordAndBits)
{
    IconSet set;
    set.icons = {
        {.width = 16, .height = 16},
        {.width = 5, .height = 3, .bitsPerPixel = 8, .value0 = 0x01020304, .value1 = 0x0506, .value2 = 0x0708,
         .value3 = 0x090A0B0C, .value4 = 0x0D},
        {.width = 3, .height = 3, .bitsPerPixel = 1},   // 9 bits: one byte each
    };
    IconSetLayout layout;
    const std::string path = Write("SDMMC/icons/bmp4bit.ICS", CIconSetWriter::Build(set, &layout));

    CLegendIcon icon;
    const uint32_t sizes[] = {128, 15, 1};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CIconSetFile::ReadIcon(&icon, i, path.c_str(), 5), i | 5 << 16);
        EXPECT_EQ(icon.ByteSize(), sizes[i]);
        EXPECT_EQ(icon.record.width, set.icons[i].width);
        EXPECT_EQ(icon.record.height, set.icons[i].height);
        EXPECT_EQ(icon.record.bitsPerPixel, set.icons[i].bitsPerPixel);
        EXPECT_EQ(icon.record.imageOffset, layout.images[i]);
        EXPECT_EQ(icon.record.maskOffset, layout.masks[i]);
        EXPECT_EQ(Bits(icon.Image(), icon.ByteSize()), layout.imageBits[i]);
        EXPECT_EQ(Bits(icon.Mask(), icon.ByteSize()), layout.maskBits[i]);
    }
    ASSERT_EQ(CIconSetFile::ReadIcon(&icon, 1, path.c_str(), 0), 1);
    EXPECT_EQ(icon.record.value0, 0x01020304u);
    EXPECT_EQ(icon.record.value1, 0x0506);
    EXPECT_EQ(icon.record.value2, 0x0708);
    EXPECT_EQ(icon.record.value3, 0x090A0B0Cu);
    EXPECT_EQ(icon.record.value4, 0x0D);
}

TEST_F(IconSetFile, DamagedFilesAreRefusedAndLeaveTheIconEmpty)
{
    const auto one = [](IconSetIcon icon) {
        IconSet set;
        set.icons = {IconSetIcon{}, icon};
        return set;
    };
    const std::string good = CIconSetWriter::Build(one({}));
    const uint32_t length = static_cast<uint32_t>(good.size());
    IconSet counted = one({});
    counted.count = 1;

    const struct {
        const char* what;
        std::string bytes;
        int32_t index;
    } cases[] = {
        {"an index not below the count", good, 2},
        {"a negative index", good, -1},
        {"a count smaller than the icons", CIconSetWriter::Build(counted), 1},
        {"a file shorter than its header", good.substr(0, 30), 0},
        {"a file ending inside the index", good.substr(0, CIconSetWriter::kIndexOffset + 12), 1},
        {"a record past the end", CIconSetWriter::Build(one({.recordOffset = length - 10})), 1},
        {"a record offset that wraps in 32 bits", CIconSetWriter::Build(one({.recordOffset = 0xFFFFFFF0u})), 1},
        {"image bits past the end", CIconSetWriter::Build(one({.imageOffset = length - 15})), 1},
        {"mask bits one byte past the end", CIconSetWriter::Build(one({.maskOffset = length - 15})), 1},
        {"a mask offset that wraps in 32 bits", CIconSetWriter::Build(one({.maskOffset = 0xFFFFFFFFu})), 1},
        {"width 0", CIconSetWriter::Build(one({.width = 0})), 1},
        {"a negative height", CIconSetWriter::Build(one({.height = -4})), 1},
        {"negative width and height", CIconSetWriter::Build(one({.width = -8, .height = -4})), 1},
        {"no bits per pixel", CIconSetWriter::Build(one({.bitsPerPixel = 0})), 1},
        {"fewer bits than a byte", CIconSetWriter::Build(one({.width = 7, .height = 1, .bitsPerPixel = 1})), 1},
        // 255 x 32767 x 32767 / 8 bytes: far beyond the file, and beyond 32 bits.
        {"a size beyond 32 bits", CIconSetWriter::Build(one({.width = 32767, .height = 32767, .bitsPerPixel = 255,
                                                              .image = std::string(16, 'i'), .mask = std::string(16, 'm')})),
         1},
    };
    CLegendIcon icon;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string path = Write("SDMMC/damaged/" + std::to_string(i) + ".ICS", cases[i].bytes);
        // A good icon first, so that a refusal is seen to clear it.
        ASSERT_EQ(CIconSetFile::ReadIcon(&icon, 0, Write("SDMMC/good.ICS", good).c_str(), 0), 0);
        EXPECT_EQ(CIconSetFile::ReadIcon(&icon, cases[i].index, path.c_str(), 0), -1);
        ExpectEmpty(icon);
    }
    EXPECT_EQ(CIconSetFile::ReadIcon(&icon, 0, Device("SDMMC/absent.ICS").c_str(), 0), -1);
    EXPECT_EQ(CIconSetFile::ReadIcon(nullptr, 0, Device("SDMMC/good.ICS").c_str(), 0), -1);
}

TEST_F(IconSetFile, AnOpenMapsIconSetIsFoundInItsDirectoryOrBesideItsContainer)
{
    IconSet set;
    set.icons = {IconSetIcon{}, IconSetIcon{.width = 2, .height = 2}};
    const std::string bytes = CIconSetWriter::Build(set);
    // Map 0: only the second name in its directory; map 1: no directory, the file beside its
    // container; map 2: the icon set inside its container; map 3: a directory without one.
    Write("SDMMC/m0/bbmp4bit.ICS", bytes);
    Write("SDMMC/m1/bmp4bit.ICS", bytes);
    const std::string inside = MountContainer("SDMMC/m2/map.img", {.files = {{"bmp4bit.ICS", bytes}}});
    cvnLegendTesting::FakeLegendServices services;
    services.maps = {{Device("SDMMC/m0"), ""},
                     {"", Device("SDMMC/m1/map.img")},
                     {Virtual(inside, ""), inside},
                     {Device("SDMMC/m3"), Device("SDMMC/m3/map.img")}};

    CLegendIcon icon;
    EXPECT_EQ(CIconSetFile::ReadIcon(&icon, 1, nullptr, 0), -1) << "no services";
    LegendSetServices(&services);
    EXPECT_EQ(CIconSetFile::ReadIcon(&icon, 1, nullptr, 0), 1);
    EXPECT_EQ(icon.ByteSize(), 2u);
    EXPECT_EQ(CIconSetFile::ReadIcon(&icon, 1, "", 1), 1 | 1 << 16);
    EXPECT_EQ(CIconSetFile::ReadIcon(&icon, 0, nullptr, 2), 2 << 16);
    EXPECT_EQ(CIconSetFile::ReadIcon(&icon, 0, nullptr, 3), -1);
    EXPECT_EQ(CIconSetFile::ReadIcon(&icon, 0, nullptr, 4), -1) << "not an open map";
    ExpectEmpty(icon);
}

}  // namespace
