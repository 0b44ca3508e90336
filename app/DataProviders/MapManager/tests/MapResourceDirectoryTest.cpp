// The resource directory of map images written by the container writer: which directories
// are refused (short files, counts and entries the file cannot hold, sums that wrap in 32
// bits), lookups by full name, reads of resources and indexes outside the directory.
#include "CMapResourceDirectory.h"

#include "CContainerImageWriter.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using ns_MapManager::CMapResourceDirectory;
using cvnMapTesting::CContainerImageWriter;
using cvnMapTesting::ContainerFile;
using cvnMapTesting::ContainerImage;
using cvnMapTesting::ContainerNameLayout;

constexpr ContainerNameLayout kSplit = ContainerNameLayout::Split;

class MapResourceDirectoryTest : public cvnHostTesting::DeviceRootTest {
protected:
    // Writes the image below the root; its device path.
    QString Write(const std::string& relative, const ContainerImage& image)
    {
        EXPECT_TRUE(CContainerImageWriter::Write(image, Host(relative)));
        return DevicePath(relative);
    }
    static QString DevicePath(const std::string& relative)
    {
        QString path = QStringLiteral("\\") + QString::fromStdString(relative);
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return path;
    }
};

TEST_F(MapResourceDirectoryTest, DirectoriesTheFileCannotHoldAreInvalid)
{
    // An image of one 40-byte resource: 8 + 24 + 40 + 2 (check sum) = 74 bytes. NUL bytes
    // read as empty entries, so a check that strays past the directory does not stop early.
    const std::string text(40, '\0');
    const auto one = [&](std::optional<uint32_t> count) {
        ContainerImage image;
        image.files.push_back(ContainerFile{"text.txt", text, kSplit});
        image.count = count;
        return image;
    };
    const auto entry = [&](std::optional<uint32_t> start, std::optional<uint32_t> size) {
        ContainerImage image;
        image.files.push_back(ContainerFile{"text.txt", text, kSplit, start, size});
        return image;
    };
    struct Case {
        const char* what;
        ContainerImage image;
        bool valid;
        int count;
    } cases[] = {
        {"one resource", one(std::nullopt), true, 1},
        {"no entries", ContainerImage{}, true, 0},
        {"count beyond the file", one(3), false, 0},
        // 24 * 0x0AAAAAAB wraps to 8 in 32 bits: the directory would seem to be 16 bytes.
        {"count whose directory size wraps 32 bits", one(0x0AAAAAABu), false, 0},
        {"largest count", one(0xFFFFFFFFu), false, 0},
        {"resource ending at the end of the file", entry(std::nullopt, 42), true, 1},
        {"resource one byte past the end", entry(std::nullopt, 43), false, 0},
        {"resource starting past the end", entry(75, 0), false, 0},
        // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits.
        {"offset plus size wrapping 32 bits", entry(0xFFFFFFF0u, 0x20), false, 0},
        {"size alone past the end", entry(0, 0xFFFFFFFFu), false, 0},
        // 8 + 48 + 80 + 2 = 138 bytes: each resource of 80 bytes at 56 fits, both do not.
        {"resources together larger than the file",
         ContainerImage{.files = {ContainerFile{"a.txt", text, kSplit, 56, 80},
                                  ContainerFile{"b.txt", text, kSplit, 56, 80}}},
         false, 0},
        {"resources together filling the file",
         ContainerImage{.files = {ContainerFile{"a.txt", text, kSplit, 56, 41},
                                  ContainerFile{"b.txt", text, kSplit, 96, 41}}},
         true, 2},
    };
    int run = 0;
    for (const Case& c : cases) {
        const QString path = Write("Maps/case" + std::to_string(run++) + ".cvi", c.image);
        CMapResourceDirectory directory;
        EXPECT_EQ(directory.Open(path), c.valid) << c.what;
        EXPECT_EQ(directory.IsValid(), c.valid) << c.what;
        EXPECT_EQ(directory.Count(), c.count) << c.what;
        if (!c.valid) {
            EXPECT_EQ(directory.FindEntry(QStringLiteral("text.txt")), -1) << c.what;
            EXPECT_STREQ(directory.ReadEntry(0), "") << c.what;
        }
    }
}

TEST_F(MapResourceDirectoryTest, ShortAndMissingFilesAreInvalid)
{
    WriteHost("Maps/empty.cvi", "");
    WriteHost("Maps/seven.cvi", std::string(7, '\0'));
    WriteHost("Maps/header.cvi", std::string(8, '\0'));
    // Count 1 in a file of 8 + 23 bytes: the entry is cut.
    WriteHost("Maps/cut.cvi", std::string("\x01\0\0\0\0\0\0\0", 8) + std::string(23, '\0'));
    struct Case {
        const char* file;
        bool valid;
    } cases[] = {{"Maps/empty.cvi", false},  {"Maps/seven.cvi", false}, {"Maps/header.cvi", true},
                 {"Maps/cut.cvi", false},    {"Maps/none.cvi", false},  {"Maps", false}};
    for (const Case& c : cases) {
        CMapResourceDirectory directory;
        EXPECT_EQ(directory.Open(DevicePath(c.file)), c.valid) << c.file;
        EXPECT_EQ(directory.Count(), 0) << c.file;
    }
}

TEST_F(MapResourceDirectoryTest, EntriesAreFoundByFullNameAndRead)
{
    ContainerImage image;
    image.files = {
        ContainerFile{"Notice.htm", "<p>first</p>", kSplit},
        ContainerFile{"NOTICE.HTM", "<p>second</p>", kSplit},
        ContainerFile{"logo.png", std::string("\x89PNG\0\x01", 6), kSplit},
        ContainerFile{"empty.txt", "", kSplit},
        // Fields without a NUL: a 9-byte name, then a 7-byte extension.
        ContainerFile{"ABCDEFGHIjklmnop", "raw", ContainerNameLayout::Raw},
        ContainerFile{"noext", "plain", kSplit},
    };
    const QString path = Write("Maps/World.cvi", image);
    CMapResourceDirectory directory;
    ASSERT_TRUE(directory.Open(path));
    ASSERT_EQ(directory.Count(), 6);

    EXPECT_EQ(directory.GetEntryName(0), QStringLiteral("Notice.htm"));
    EXPECT_EQ(directory.GetEntryName(4), QStringLiteral("ABCDEFGHI.jklmnop"));
    EXPECT_EQ(directory.GetEntryName(5), QStringLiteral("noext."));
    EXPECT_EQ(directory.GetEntrySize(1), 13u);

    struct Find {
        const char* name;
        int index;
    } finds[] = {{"notice.htm", 0}, {"NOTICE.HTM", 0}, {"Notice.Htm", 0}, {"LOGO.png", 2},
                 {"abcdefghi.JKLMNOP", 4}, {"noext.", 5}, {"noext", -1}, {"notice", -1}, {"", -1}};
    for (const Find& f : finds)
        EXPECT_EQ(directory.FindEntry(QString::fromUtf8(f.name)), f.index) << f.name;

    EXPECT_STREQ(directory.ReadEntry(0), "<p>first</p>");
    EXPECT_STREQ(directory.ReadEntry(1), "<p>second</p>");
    const char* logo = directory.ReadEntry(2);
    EXPECT_EQ(std::memcmp(logo, "\x89PNG\0\x01\0", 7), 0);  // binary bytes, then the NUL
    EXPECT_EQ(directory.ReadEntryBytes(2), QByteArray("\x89PNG\0\x01", 6));
    EXPECT_STREQ(directory.ReadEntry(3), "");
    EXPECT_TRUE(directory.ReadEntryBytes(3).isEmpty());
    EXPECT_EQ(directory.ReadEntryBytes(4), QByteArray("raw"));

    // Opening another file forgets the first, also when the other is invalid.
    WriteHost("Maps/bad.cvi", "short");
    EXPECT_FALSE(directory.Open(DevicePath("Maps/bad.cvi")));
    EXPECT_EQ(directory.Count(), 0);
    EXPECT_EQ(directory.FindEntry(QStringLiteral("notice.htm")), -1);
}

TEST_F(MapResourceDirectoryTest, IndexesOutsideTheDirectoryGiveNothing)
{
    ContainerImage image;
    image.files = {ContainerFile{"a.txt", "alpha", kSplit}, ContainerFile{"b.txt", "beta", kSplit}};
    CMapResourceDirectory directory;
    ASSERT_TRUE(directory.Open(Write("Maps/two.cvi", image)));
    CMapResourceDirectory closed;
    for (int index : {-1, 2, 3, INT_MAX, INT_MIN}) {
        EXPECT_TRUE(directory.GetEntryName(index).isEmpty()) << index;
        EXPECT_EQ(directory.GetEntrySize(index), 0u) << index;
        EXPECT_STREQ(directory.ReadEntry(index), "") << index;
        EXPECT_TRUE(closed.GetEntryName(index).isEmpty()) << index;
        EXPECT_STREQ(closed.ReadEntry(index), "") << index;
    }
    EXPECT_EQ(closed.Count(), 0);
    EXPECT_STREQ(closed.ReadEntry(0), "");
    EXPECT_STREQ(directory.ReadEntry(1), "beta");
}

TEST_F(MapResourceDirectoryTest, ResourceCutFromTheFileAfterOpeningReadsEmpty)
{
    ContainerImage image;
    image.files = {ContainerFile{"a.txt", "alpha", kSplit}, ContainerFile{"b.txt", std::string(200, 'b'), kSplit}};
    CMapResourceDirectory directory;
    ASSERT_TRUE(directory.Open(Write("Maps/cut.cvi", image)));
    // The directory and the first resource stay, the second is cut short.
    std::filesystem::resize_file(Host("Maps/cut.cvi"), CContainerImageWriter::ContentOffset(image, 1) + 10);
    EXPECT_STREQ(directory.ReadEntry(0), "alpha");
    EXPECT_STREQ(directory.ReadEntry(1), "");
}

}  // namespace
