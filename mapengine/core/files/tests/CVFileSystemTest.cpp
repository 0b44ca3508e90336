#include "CContainerReader.h"
#include "CMemoryContainerStream.h"
#include "CVFSImageHandler.h"
#include "EngContainers.h"
#include "FilesTestFixture.h"

#include <string>
#include <vector>

using cvnFilesTesting::ReportedErrors;
using cvnMapTesting::CContainerImageWriter;
using cvnMapTesting::ContainerImage;

namespace {

class FilesVfs : public cvnFilesTesting::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        vfs_ = CVFileSystem::GetInstance();
        ASSERT_NE(vfs_, nullptr);
    }
    // Mounts a container holding the files; its index.
    int Mount(const std::string& name, const ContainerImage& image)
    {
        return EngMountContainer(WriteContainer(name, image).c_str(), nullptr);
    }
    // The entry index that holds the file when searched from entry, -1 when none does.
    int HolderOf(const char* file, int entry)
    {
        const uint32_t id = vfs_->GetFileId(file, entry);
        return id == CVFileSystem::kNoFileId ? -1 : static_cast<int>(id >> 16);
    }

    CVFileSystem* vfs_ = nullptr;
};

TEST_F(FilesVfs, MountsAreCountedAndTheLastReleaseUnmounts)
{
    const std::string path = WriteContainer("base.img", {.files = {{"map.ini", "x"}}});
    CVFSImageHandler* handler = nullptr;
    const int index = EngMountContainer(path.c_str(), &handler);
    ASSERT_GE(index, 0);
    ASSERT_NE(handler, nullptr);
    EXPECT_STREQ(handler->GetName(), path.c_str());

    CVFSImageHandler* untouched = reinterpret_cast<CVFSImageHandler*>(0x1);
    std::string otherCase = path;
    for (char& c : otherCase) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(EngMountContainer(otherCase.c_str(), &untouched), index);
    EXPECT_EQ(untouched, reinterpret_cast<CVFSImageHandler*>(0x1));
    EXPECT_EQ(vfs_->GetUseCount(index), 2u);

    EngReleaseContainer(index);
    EXPECT_EQ(vfs_->CountPlugged(), 1);
    EngReleaseContainerByName(path.c_str());
    EXPECT_EQ(vfs_->CountPlugged(), 0);
    EXPECT_EQ(vfs_->GetUseCount(index), 0u);

    // Releasing again, or an index that never was, changes nothing.
    EngReleaseContainer(index);
    EngReleaseContainer(-1);
    EngReleaseContainer(99);
    EXPECT_EQ(vfs_->CountPlugged(), 0);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(FilesVfs, AFailedMountCountsNothingAndFailsTheList)
{
    const std::string good = WriteContainer("good.img", {.files = {{"a.txt", "x"}}});
    const std::string damaged = WriteContainer("damaged.img", {.files = {{"a.txt", "x"}}, .count = 7});
    CVFSImageHandler* handler = reinterpret_cast<CVFSImageHandler*>(0x1);
    EXPECT_EQ(EngMountContainer("\\SDMMC\\maps\\missing.img", &handler), -1);
    EXPECT_EQ(handler, nullptr);
    EXPECT_TRUE(ReportedErrors().empty());   // a missing container is not a damaged one

    const EngMountRecord records[] = {{"\\SDMMC\\maps\\missing.img"}, {good.c_str()}, {damaged.c_str()}};
    EXPECT_EQ(EngMountContainers(records, 3), 0);
    EXPECT_EQ(vfs_->CountPlugged(), 1);
    const int index = vfs_->FindImage(good.c_str());
    ASSERT_GE(index, 0);
    EXPECT_EQ(vfs_->GetUseCount(index), 1u);
    EXPECT_TRUE(ReportedErrors().empty());   // the failed list is the answer, damaged or missing
    EXPECT_EQ(EngMountContainers(records + 1, 1), 1);
    EXPECT_EQ(vfs_->GetUseCount(index), 2u);
}

TEST_F(FilesVfs, StreamsHandedInBelongToTheMount)
{
    const std::string bytes = CContainerImageWriter::Build({.files = {{"a.txt", "memory"}}});
    auto record = [&bytes](const char* name) {
        EngMountRecord r;
        r.path = name;
        r.stream = new cvnMapTesting::CMemoryContainerStream(name, bytes);
        r.ownsStream = 1;
        return r;
    };
    const int index = CVFileSystem::MountImage(record("memory.img"), nullptr);
    ASSERT_GE(index, 0);
    // The second stream is not needed and the damaged one not kept; neither leaks.
    EXPECT_EQ(CVFileSystem::MountImage(record("MEMORY.IMG"), nullptr), index);
    EngMountRecord damaged = record("damaged.img");
    static_cast<cvnMapTesting::CMemoryContainerStream*>(damaged.stream)->Truncate(10);
    EXPECT_EQ(CVFileSystem::MountImage(damaged, nullptr), -1);

    const int32_t handle = vfs_->OpenFile("A.TXT", index);
    char text[6];
    EXPECT_EQ(vfs_->Read(handle, text, 6), 6);
    EXPECT_EQ(std::string(text, 6), "memory");
    EXPECT_EQ(vfs_->CloseFile(handle), 1);
    EXPECT_EQ(vfs_->CloseFile(handle), 0);
    EXPECT_EQ(vfs_->Read(-1, text, 1), -1);
    EXPECT_EQ(vfs_->IsEof(0x7FFF0000), 1);
}

TEST_F(FilesVfs, LinkedContainersAreSearchedBeforeAndAfterAndCyclesEnd)
{
    const int main = Mount("main.img", {.files = {{"shared.txt", "main"}, {"own.txt", "o"}}});
    const int before = Mount("before.img", {.files = {{"shared.txt", "before"}}});
    const int after = Mount("after.img", {.files = {{"late.txt", "l"}, {"own.txt", "x"}}});
    ASSERT_GE(main, 0);
    ASSERT_GE(before, 0);
    ASSERT_GE(after, 0);
    ASSERT_EQ(vfs_->LinkEntries(main, before, 1), 1);
    ASSERT_EQ(vfs_->LinkEntries(main, after, 0), 1);
    EXPECT_EQ(vfs_->LinkEntries(main, 17, 0), 0);
    // A cycle: every container reaches every other.
    ASSERT_EQ(vfs_->LinkEntries(before, main, 0), 1);
    ASSERT_EQ(vfs_->LinkEntries(after, main, 1), 1);
    ASSERT_EQ(vfs_->LinkEntries(after, before, 0), 1);

    struct Case {
        const char* file;
        int from;
        int holder;
    };
    const Case cases[] = {
        {"shared.txt", main, before},   // the before-link wins over the own file
        {"own.txt", main, main},        // the own file wins over the after-link
        {"late.txt", main, after},
        {"late.txt", before, after},    // through main
        {"own.txt", after, main},       // after's before-link is main
        {"missing.txt", main, -1},
        {"missing.txt", before, -1},
        {"missing.txt", after, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HolderOf(c.file, c.from), c.holder) << c.file << " from " << c.from;
        EXPECT_EQ(vfs_->FindFile(c.file, c.from), c.holder >= 0) << c.file << " from " << c.from;
    }
    // Opening by name does not follow links.
    EXPECT_EQ(vfs_->OpenFile("late.txt", main), -1);
}

TEST_F(FilesVfs, UnpluggingDropsLinksAndTheLowestHoleIsReused)
{
    const int first = Mount("one.img", {.files = {{"a.txt", "1"}}});
    const int second = Mount("two.img", {.files = {{"b.txt", "2"}}});
    const int third = Mount("three.img", {.files = {{"c.txt", "3"}}});
    ASSERT_EQ(vfs_->LinkContainers("\\SDMMC\\maps\\one.img", "\\SDMMC\\maps\\TWO.IMG", 0), 1);
    ASSERT_EQ(vfs_->LinkEntries(first, third, 0), 1);
    EXPECT_TRUE(vfs_->FindFile("b.txt", first));

    EngReleaseContainer(second);
    EngReleaseContainer(first);
    EXPECT_FALSE(vfs_->FindFile("b.txt", first));
    const int fourth = Mount("four.img", {.files = {{"b.txt", "4"}}});
    EXPECT_EQ(fourth, first);
    EXPECT_EQ(vfs_->GetUseCount(fourth), 1u);
    const int fifth = Mount("five.img", {.files = {{"e.txt", "5"}}});
    EXPECT_EQ(fifth, second);
    // The new image at the old index inherits no link.
    EXPECT_FALSE(vfs_->FindFile("c.txt", fourth));
    EXPECT_EQ(vfs_->CountPlugged(), 3);
}

TEST_F(FilesVfs, FindFirstAndNextVisitEveryHolder)
{
    const int a = Mount("a.img", {.files = {{"x.txt", "a"}}});
    Mount("b.img", {.files = {{"y.txt", "b"}}});
    const int c = Mount("c.img", {.files = {{"X.TXT", "c"}}});
    CVFSFindState state;
    ASSERT_EQ(vfs_->FindFirst("x.txt", &state), 1);
    EXPECT_EQ(state.position, a);
    EXPECT_EQ(state.entry, a);
    EXPECT_STREQ(state.fileName, "X.TXT");
    EXPECT_STREQ(state.containerName, "\\SDMMC\\maps\\a.img");
    ASSERT_EQ(vfs_->FindNext("x.txt", &state), 1);
    EXPECT_EQ(state.entry, c);
    EXPECT_EQ(vfs_->FindNext("x.txt", &state), 0);
    EXPECT_EQ(vfs_->FindFirst("z.txt", &state), 0);
}

TEST_F(FilesVfs, TheReaderGivesLinesAndReleasesItsMount)
{
    const std::string path = WriteContainer("text.img", {.files = {{"notes.txt", "first\r\nsecond line\r\n\r\nx\rlast"}}});
    {
        CContainerReader reader;
        ASSERT_EQ(reader.Open("NOTES.TXT", path.c_str()), 1);
        const int index = vfs_->FindImage(path.c_str());
        EXPECT_EQ(vfs_->GetUseCount(index), 1u);
        char line[64];
        std::vector<std::string> lines;
        while (reader.Tell() < reader.GetSize()) {
            reader.GetLine(line, sizeof line, '\n');
            lines.emplace_back(line);
            if (lines.size() > 10) {
                break;
            }
        }
        EXPECT_EQ(lines, (std::vector<std::string>{"first", "second line", "", "x\rlast"}));

        // After a seek back the reader reads again; a short buffer ends the line early.
        EXPECT_EQ(reader.IsEof(), 1);
        EXPECT_EQ(reader.GetChar(), 0);
        reader.Seek(0, 0);
        EXPECT_EQ(reader.GetLine(line, 4, '\n'), 3u);
        EXPECT_STREQ(line, "fir");
        EXPECT_EQ(reader.OpenIn("missing.txt", index), 0);
        // OpenIn closed the first file and gave back the reader's own mount.
        EXPECT_EQ(vfs_->CountPlugged(), 0);
    }
    EXPECT_EQ(vfs_->CountPlugged(), 0);
}

TEST_F(FilesVfs, ContainerTestsMountOnlyForTheCall)
{
    const std::string path = WriteContainer("probe.img", {.files = {{"data.bin", "12345"}}});
    EXPECT_EQ(EngVfsFileExists("DATA.BIN", path.c_str()), 1);
    EXPECT_EQ(EngVfsFileExists("other.bin", path.c_str()), 0);
    EXPECT_EQ(EngVfsGetFileSize("data.bin", path.c_str()), 5u);
    EXPECT_EQ(vfs_->CountPlugged(), 0);
    EXPECT_EQ(EngVfsFileExists("data.bin", "\\SDMMC\\maps\\none.img"), 0);

    const int index = EngMountContainer(path.c_str(), nullptr);
    EXPECT_EQ(EngVfsGetFileSize("data.bin", path.c_str()), 5u);
    EXPECT_EQ(vfs_->GetUseCount(index), 1u);
}

}  // namespace
