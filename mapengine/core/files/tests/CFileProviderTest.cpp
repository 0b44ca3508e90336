#include "EngContainers.h"
#include "FilesTestFixture.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using cvnFilesTesting::ReportedErrors;

namespace {

class FilesProvider : public cvnFilesTesting::FilesTest {
protected:
    // The whole file behind a handle pair, read in one go.
    std::string ReadAll(EngFileHandle file)
    {
        const int32_t size = CFileProvider::Seek(file.handle, file.kind, 0, 2);
        if (size < 0 || CFileProvider::Seek(file.handle, file.kind, 0, 0) != 0) {
            return "<seek failed>";
        }
        std::string bytes(static_cast<size_t>(size), '\0');
        return CFileProvider::Read(file.handle, file.kind, bytes.data(), size) == size ? bytes : "<read failed>";
    }
};

TEST_F(FilesProvider, DevicePathsAreCheckedWithoutLookingThemUp)
{
    WriteHost("SDMMC/data/present.txt", "here");
    EXPECT_EQ(CFileProvider::IsValidPath("\\SDMMC\\data\\absent.txt"), 1);
    EXPECT_EQ(CFileProvider::Exists("\\SDMMC\\data\\absent.txt"), 0);
    EXPECT_EQ(CFileProvider::Open("\\SDMMC\\data\\absent.txt").kind, kEngFileNotOpen);
    EXPECT_EQ(CFileProvider::Exists("\\SDMMC\\data\\present.txt"), 1);

    const std::string longest = "\\" + std::string(kEngMaxPath - 1, 'a');
    EXPECT_EQ(CFileProvider::IsValidPath(longest.c_str()), 1);
    EXPECT_EQ(CFileProvider::IsValidPath((longest + "a").c_str()), 0);
    EXPECT_EQ(CFileProvider::IsValidPath(""), 0);
    EXPECT_EQ(CFileProvider::IsValidPath(nullptr), 0);

    const EngFileHandle file = CFileProvider::Open("\\sdmmc\\DATA\\present.txt");
    ASSERT_EQ(file.kind, kEngFileOnDevice);
    EXPECT_EQ(ReadAll(file), "here");
    char buffer[8];
    EXPECT_EQ(CFileProvider::Read(file.handle, file.kind, buffer, 8), -1);   // short
    EXPECT_EQ(CFileProvider::Close(file.handle, file.kind), 1);
    EXPECT_EQ(CFileProvider::Close(-1, kEngFileNotOpen), 0);
    EXPECT_EQ(CFileProvider::Seek(-1, kEngFileNotOpen, 0, 0), -1);
    EXPECT_EQ(CFileProvider::Read(-1, kEngFileNotOpen, buffer, 1), -1);
}

TEST_F(FilesProvider, DeviceFileIdsFollowTheExactPath)
{
    WriteHost("SDMMC/data/file.bin", "bytes");
    const uint32_t id = CFileProvider::GetFileId("\\SDMMC\\data\\file.bin");
    EXPECT_NE(id & CFileProvider::kDeviceFileBit, 0u);
    EXPECT_EQ(CFileProvider::GetFileId("\\SDMMC\\data\\file.bin"), id);
    const uint32_t otherCase = CFileProvider::GetFileId("\\sdmmc\\data\\file.bin");
    EXPECT_NE(otherCase, id);

    const EngFileHandle byId = CFileProvider::OpenById(otherCase);
    ASSERT_EQ(byId.kind, kEngFileOnDevice);
    EXPECT_EQ(ReadAll(byId), "bytes");
    CFileProvider::Close(byId.handle, byId.kind);

    char name[64];
    EXPECT_EQ(CFileProvider::GetNameById(id, name, sizeof name), 1);
    EXPECT_STREQ(name, "\\SDMMC\\data\\file.bin");
    EXPECT_EQ(CFileProvider::GetNameById(id, name, 5), 0);
    EXPECT_STREQ(name, "");

    // Unregistered indices and paths of 128 characters or more open nothing.
    const uint32_t unregistered = (id & ~CFileProvider::kDeviceFileBit) + 1000;
    EXPECT_EQ(CFileProvider::OpenById(unregistered | CFileProvider::kDeviceFileBit).kind, kEngFileNotOpen);
    EXPECT_EQ(CFileProvider::GetNameById(unregistered | CFileProvider::kDeviceFileBit, name, sizeof name), 0);
    EXPECT_EQ(CFileProvider::OpenById(CFileProvider::kNoFileId).kind, kEngFileNotOpen);
    const std::string longName = "SDMMC/" + std::string(CFileProvider::kMaxIdPath - 7, 'n');
    WriteHost(longName, "long");
    const std::string device127 = "\\" + longName.substr(0, 5) + "\\" + longName.substr(6);
    ASSERT_EQ(device127.size(), CFileProvider::kMaxIdPath);
    const EngFileHandle opened = CFileProvider::OpenById(CFileProvider::GetFileId(device127.c_str()));
    EXPECT_EQ(opened.kind, kEngFileOnDevice);
    CFileProvider::Close(opened.handle, opened.kind);
    EXPECT_EQ(CFileProvider::OpenById(CFileProvider::GetFileId((device127 + "x").c_str())).kind, kEngFileNotOpen);

    // A new provider starts a new registry.
    EngFreeServices();
    ASSERT_NE(EngGetServices()->FileProvider(), nullptr);
    EXPECT_EQ(CFileProvider::GetNameById(id, name, sizeof name), 0);
}

TEST_F(FilesProvider, PathTextsAreSplitAndJoined)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* fileName;
    };
    const Case cases[] = {
        {"\\SDMMC\\maps\\base.ini", "\\SDMMC\\maps\\", "base.ini"},
        {"C:/maps/x.tar.gz", "C:/maps/", "x.tar.gz"},
        {"base.ini", "", "base.ini"},
        {"C:base", "C:", "base"},
        {"\\\\.\\a.img|sub\\map.ini", "\\\\.\\a.img|sub\\", "map.ini"},
        {"\\\\.\\a.img|map.ini", "\\\\.\\a.img|", "map.ini"},
        {"\\dir.d\\noext", "\\dir.d\\", "noext"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(CFileProvider::GetDirectory(c.path), c.directory) << c.path;
        EXPECT_STREQ(CFileProvider::GetFileName(c.path), c.fileName) << c.path;
    }

    struct Join {
        const char* directory;
        const char* name;
        const char* joined;
    };
    const Join joins[] = {
        {"\\SDMMC\\maps", "a.ini", "\\SDMMC\\maps\\a.ini"},
        {"\\SDMMC\\maps\\", "a.ini", "\\SDMMC\\maps\\a.ini"},
        {"C:/maps/", "a.ini", "C:/maps/a.ini"},
        {"\\\\.\\a.img|", "a.ini", "\\\\.\\a.img|a.ini"},
        {"\\SDMMC", "\\other\\a.ini", "\\other\\a.ini"},
        {"\\SDMMC", "D:a.ini", "D:a.ini"},
        {"", "a.ini", "\\a.ini"},
    };
    for (const Join& j : joins) {
        EXPECT_STREQ(CFileProvider::JoinPath(j.directory, j.name), j.joined) << j.directory << " + " << j.name;
    }
}

TEST_F(FilesProvider, ResultTextsBelongToTheCallingThread)
{
    const char* mine = CFileProvider::GetDirectory("\\mine\\file.txt");
    std::string theirs;
    std::thread other([&theirs] { theirs = CFileProvider::GetDirectory("\\theirs\\deeper\\file.txt"); });
    other.join();
    EXPECT_STREQ(mine, "\\mine\\");
    EXPECT_EQ(theirs, "\\theirs\\deeper\\");
}

TEST_F(FilesProvider, ContainerFilesAreReadByPathAndById)
{
    const std::string container =
        WriteContainer("base.img", {.files = {{"map.ini", "[MAP]\r\nNAME=base\r\n"}, {"LAYER", "12345678", cvnMapTesting::ContainerNameLayout::Split}}});
    // Before the mount the virtual path is an ordinary (missing) path.
    EXPECT_EQ(CFileProvider::Open(Virtual(container, "map.ini").c_str()).kind, kEngFileNotOpen);
    const int index = EngMountContainer(container.c_str(), nullptr);
    ASSERT_GE(index, 0);

    const EngFileHandle byPath = CFileProvider::Open(Virtual(container, "MAP.ini").c_str());
    ASSERT_EQ(byPath.kind, kEngFileInContainer);
    EXPECT_EQ(byPath.handle >> 16, index);
    EXPECT_EQ(ReadAll(byPath), "[MAP]\r\nNAME=base\r\n");
    EXPECT_EQ(CFileProvider::Close(byPath.handle, byPath.kind), 1);

    const uint32_t id = CFileProvider::GetFileId(Virtual(container, "layer").c_str());
    EXPECT_EQ(id >> 16, static_cast<uint32_t>(index));
    const EngFileHandle byId = CFileProvider::OpenById(id);
    ASSERT_EQ(byId.kind, kEngFileInContainer);
    EXPECT_EQ(ReadAll(byId), "12345678");
    CFileProvider::Close(byId.handle, byId.kind);
    char name[kEngMaxPath + 1];
    ASSERT_EQ(CFileProvider::GetNameById(id, name, sizeof name), 1);
    EXPECT_EQ(std::string(name), Virtual(container, "LAYER."));

    struct Case {
        std::string path;
        int valid;
        int exists;
    };
    const Case cases[] = {
        {Virtual(container, "map.ini"), 1, 1},
        {Virtual(container, "none.ini"), 1, 0},   // the quick test accepts every name
        {Virtual("\\SDMMC\\maps\\other.img", "map.ini"), 0, 0},
        {Virtual("", "\\SDMMC\\maps\\base.img"), 1, 1},   // no container: a device path
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFileProvider::IsValidPath(c.path.c_str()), c.valid) << c.path;
        EXPECT_EQ(CFileProvider::Exists(c.path.c_str()), c.exists) << c.path;
    }
    EXPECT_EQ(CFileProvider::GetFileId(Virtual(container, "none.ini").c_str()), CFileProvider::kNoFileId);
    EXPECT_EQ(CFileProvider::GetFileId(Virtual("\\SDMMC\\maps\\other.img", "map.ini").c_str()), CFileProvider::kNoFileId);
    EXPECT_EQ(CFileProvider::Open(Virtual(container, "none.ini").c_str()).kind, kEngFileNotOpen);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(FilesProvider, ThreadsReadOneContainerAtOnce)
{
    std::vector<std::string> contents;
    cvnMapTesting::ContainerImage image;
    for (int i = 0; i < 4; ++i) {
        contents.push_back(std::string(5000 + i * 7, static_cast<char>('a' + i)));
        image.files.push_back({"file" + std::to_string(i) + ".bin", contents.back()});
    }
    const std::string container = WriteContainer("shared.img", image);
    ASSERT_GE(EngMountContainer(container.c_str(), nullptr), 0);

    std::vector<std::string> failures(contents.size());
    std::vector<std::thread> readers;
    for (size_t i = 0; i < contents.size(); ++i) {
        readers.emplace_back([&, i] {
            const std::string path = Virtual(container, "file" + std::to_string(i) + ".bin");
            for (int round = 0; round < 50 && failures[i].empty(); ++round) {
                const EngFileHandle file = CFileProvider::Open(path.c_str());
                std::string bytes(contents[i].size(), '\0');
                for (size_t at = 0; at < bytes.size(); at += 100) {
                    const int32_t piece = static_cast<int32_t>(std::min<size_t>(100, bytes.size() - at));
                    if (CFileProvider::Read(file.handle, file.kind, bytes.data() + at, piece) != piece) {
                        failures[i] = "short read";
                    }
                }
                if (bytes != contents[i]) {
                    failures[i] = "wrong bytes";
                }
                CFileProvider::Close(file.handle, file.kind);
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(failures, std::vector<std::string>(contents.size()));
}

TEST_F(FilesProvider, FindVisitsEachContainerHoldingTheName)
{
    const std::string a = WriteContainer("a.img", {.files = {{"common.ini", "a"}}});
    const std::string b = WriteContainer("b.img", {.files = {{"other.ini", "b"}}});
    const std::string c = WriteContainer("c.img", {.files = {{"COMMON.INI", "c"}}});
    EngFindResult result{};
    EXPECT_EQ(CFileProvider::FindFirst("common.ini", &result), 0);   // nothing mounted
    for (const std::string& path : {a, b, c}) {
        ASSERT_GE(EngMountContainer(path.c_str(), nullptr), 0);
    }
    ASSERT_EQ(CFileProvider::FindFirst("common.ini", &result), 1);
    EXPECT_EQ(std::string(result.path), Virtual(a, "common.ini"));
    ASSERT_EQ(CFileProvider::FindNext("common.ini", &result), 1);
    EXPECT_EQ(std::string(result.path), Virtual(c, "common.ini"));
    EXPECT_EQ(CFileProvider::FindNext("common.ini", &result), 0);
    EXPECT_EQ(CFileProvider::FindFirst("absent.ini", &result), 0);
}

TEST_F(FilesProvider, ContainersSurviveSuspendingTheStorage)
{
    const std::string container = WriteContainer("base.img", {.files = {{"a.bin", "before"}}});
    ASSERT_GE(EngMountContainer(container.c_str(), nullptr), 0);
    const EngFileHandle file = CFileProvider::Open(Virtual(container, "a.bin").c_str());
    ASSERT_EQ(file.kind, kEngFileInContainer);

    EngSuspendFiles();
    EngResumeFiles();
    EXPECT_EQ(ReadAll(file), "before");

    // A system file that does not come back fails its reads; a new open does not take its place.
    EngSuspendFiles();
    std::filesystem::rename(Host("SDMMC/maps/base.img"), Host("SDMMC/maps/gone.img"));
    EngResumeFiles();
    WriteContainer("next.img", {.files = {{"b.bin", "next"}}});
    ASSERT_GE(EngMountContainer("\\SDMMC\\maps\\next.img", nullptr), 0);
    EXPECT_EQ(ReadAll(file), "<read failed>");
    const EngFileHandle next = CFileProvider::Open(Virtual("\\SDMMC\\maps\\next.img", "b.bin").c_str());
    EXPECT_EQ(ReadAll(next), "next");
}

}  // namespace
