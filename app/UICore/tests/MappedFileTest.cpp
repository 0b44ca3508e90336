// Mapped views of a file: the granules that cover a range, moves inside the window without a
// new mapping, and no view for offsets at or past the end.
#include "MappedFile.h"

#include "FileUtils.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class MappedFileTest : public cvnHostTesting::DeviceRootTest {
protected:
    // Byte i of the file is i * 7 mod 251: every position has its own value nearby.
    void WriteFile(const std::string& relative, size_t size)
    {
        std::string content(size, '\0');
        for (size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>(i * 7 % 251);
        WriteHost(relative, content);
    }
    static bool Holds(const uint8_t* data, uint64_t offset, uint32_t length)
    {
        for (uint32_t i = 0; i < length; ++i) {
            if (data[i] != static_cast<uint8_t>((offset + i) * 7 % 251))
                return false;
        }
        return true;
    }
};

TEST_F(MappedFileTest, MapsTheGranulesThatCoverTheRange)
{
    ASSERT_EQ(MappedFile::Granularity(), 65536u);
    WriteFile("Maps/big.img", 300000);
    MappedFile file(QStringLiteral("/Maps/big.img"), 70000, 100);
    const uint8_t* data = file.Data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(file.ViewOffset(), 65536u);
    EXPECT_EQ(file.ViewSize(), 65536u);
    EXPECT_EQ(file.Length(), 100u);
    EXPECT_EQ(file.FileSize(), 300000u);
    EXPECT_TRUE(Holds(data, 70000, 100));

    // A range across a granule boundary takes both granules.
    ASSERT_NE(file.Open(QStringLiteral("\\Maps\\big.img"), 131000, 1000), nullptr);
    EXPECT_EQ(file.ViewOffset(), 65536u);
    EXPECT_EQ(file.ViewSize(), 131072u);
    EXPECT_TRUE(Holds(file.Data(), 131000, 1000));

    // The last granule is cut at the end of the file; length 0 is the rest.
    ASSERT_NE(file.Open(QStringLiteral("\\Maps\\big.img"), 299990, 0), nullptr);
    EXPECT_EQ(file.ViewOffset(), 262144u);
    EXPECT_EQ(file.ViewSize(), 300000u - 262144u);
    EXPECT_EQ(file.Length(), 10u);
    EXPECT_TRUE(Holds(file.Data(), 299990, 10));

    // A length past the end is clamped to the file.
    ASSERT_NE(file.Open(QStringLiteral("\\Maps\\big.img"), 299000, 5000), nullptr);
    EXPECT_EQ(file.Length(), 1000u);
}

TEST_F(MappedFileTest, OffsetsAtOrPastTheEndGiveNoView)
{
    WriteFile("Maps/small.img", 5000);
    MappedFile file;
    for (uint64_t offset : {5000ull, 5001ull, 65536ull, 70000ull, 1ull << 33}) {
        EXPECT_EQ(file.Open(QStringLiteral("\\Maps\\small.img"), offset, 100), nullptr) << offset;
        EXPECT_EQ(file.Data(), nullptr);
        EXPECT_EQ(file.Length(), 0u);
    }
    ASSERT_NE(file.Open(QStringLiteral("\\Maps\\small.img"), 4999, 100), nullptr);
    EXPECT_EQ(file.Length(), 1u);
    EXPECT_EQ(file.Move(5000, 10), nullptr);
    EXPECT_EQ(file.Data(), nullptr);
    EXPECT_TRUE(file.Path().isEmpty());

    EXPECT_EQ(file.Open(QStringLiteral("\\Maps\\missing.img"), 0, 10), nullptr);
    WriteHost("Maps/empty.img", "");
    EXPECT_EQ(file.Open(QStringLiteral("\\Maps\\empty.img"), 0, 10), nullptr);
    EXPECT_EQ(file.Move(0, 10), nullptr);
}

TEST_F(MappedFileTest, MovesInsideTheWindowKeepTheViewAndOthersMapAgain)
{
    WriteFile("Maps/big.img", 300000);
    MappedFile file(QStringLiteral("\\Maps\\big.img"), 70000, 100);
    const uint8_t* start = file.Data() - 4464;
    ASSERT_NE(file.Data(), nullptr);

    // With the file gone, only a move that needs no new mapping can still succeed.
    ASSERT_TRUE(DeleteFileAt(QStringLiteral("\\Maps\\big.img")));
    const uint8_t* moved = file.Move(66000, 2000);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved, start + (66000 - 65536));
    EXPECT_TRUE(Holds(moved, 66000, 2000));
    EXPECT_EQ(file.Length(), 2000u);
    EXPECT_EQ(file.Move(131072, 10), nullptr);
    EXPECT_EQ(file.Data(), nullptr);

    // A move to other granules maps them.
    WriteFile("Maps/big.img", 300000);
    ASSERT_NE(file.Open(QStringLiteral("\\Maps\\big.img"), 0, 100), nullptr);
    const uint8_t* other = file.Move(200000, 100);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(file.ViewOffset(), 196608u);
    EXPECT_TRUE(Holds(other, 200000, 100));
}

}  // namespace
