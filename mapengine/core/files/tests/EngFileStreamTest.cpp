#include "EngContainers.h"
#include "EngMemory.h"
#include "FilesTestFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

using cvnFilesTesting::ReportedErrors;

namespace {

void* PoolAlloc(uint32_t size)
{
    return std::malloc(size);
}
void* PoolRealloc(void* block, uint32_t size)
{
    return std::realloc(block, size);
}
void PoolFree(void* block)
{
    std::free(block);
}
uint32_t PoolSize(void*)
{
    return 0;
}

class FilesStream : public cvnFilesTesting::FilesTest {
protected:
    // The same 200 bytes as a device file and as a file inside a mounted container.
    void SetUp() override
    {
        FilesTest::SetUp();
        // Stream records come from the engine pool.
        EngPoolSetCallbacks(&PoolAlloc, &PoolRealloc, &PoolFree, &PoolSize);
        for (int i = 0; i < 200; ++i) {
            content_.push_back(static_cast<char>('A' + i % 26));
        }
        WriteHost("SDMMC/data/plain.bin", content_);
        const std::string container = WriteContainer("base.img", {.files = {{"inner.bin", content_}, {"small.bin", "xy"}}});
        ASSERT_GE(EngMountContainer(container.c_str(), nullptr), 0);
        paths_ = {"\\SDMMC\\data\\plain.bin", Virtual(container, "inner.bin")};
    }

    void TearDown() override
    {
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        FilesTest::TearDown();
    }

    std::string content_;
    std::vector<std::string> paths_;
};

TEST_F(FilesStream, ExactReadsComeUpShortWithAFileError)
{
    for (const std::string& path : paths_) {
        ReportedErrors().clear();
        CEngineStream stream;
        ASSERT_EQ(EngFileOpen(path.c_str(), &stream), 1) << path;
        EXPECT_EQ(stream.kind, 0);
        ASSERT_EQ(EngFileMap(&stream), 1) << path;
        EXPECT_EQ(EngFileSeek(&stream, 2, 0), 200) << path;

        char buffer[100];
        EXPECT_EQ(EngFileReadExact(&stream, 0, 10, 100, buffer), 100) << path;
        EXPECT_EQ(std::string(buffer, 100), content_.substr(10, 100)) << path;
        EXPECT_TRUE(ReportedErrors().empty()) << path;

        EXPECT_EQ(EngFileReadExact(&stream, 0, 150, 100, buffer), -1) << path;
        EXPECT_EQ(ReportedErrors(), std::vector<int>{kEngErrorFile}) << path;
        EXPECT_EQ(EngFileReadAt(&stream, 2, -5, 5, buffer), 5) << path;
        EXPECT_EQ(std::string(buffer, 5), content_.substr(195)) << path;
        EXPECT_EQ(EngFileSeek(&stream, 1, -1000), -1) << path;
        EXPECT_EQ(ReportedErrors().size(), 2u) << path;
        EngFileClose(&stream);
    }
}

TEST_F(FilesStream, UnmappedStreamsNeitherSeekNorRead)
{
    CEngineStream stream;
    ASSERT_EQ(EngFileOpen(paths_[1].c_str(), &stream), 1);
    char buffer[4];
    EXPECT_EQ(EngFileSeek(&stream, 0, 0), -1);
    EXPECT_TRUE(ReportedErrors().empty());
    EXPECT_EQ(EngFileRead(&stream, 4, buffer), -1);
    EXPECT_EQ(EngFileReadAt(&stream, 0, 0, 4, buffer), -1);
    EXPECT_EQ(ReportedErrors(), (std::vector<int>{kEngErrorFile, kEngErrorFile}));
    EXPECT_EQ(EngFileSeek(nullptr, 0, 0), -1);

    // Closing keeps the id, so the stream maps again.
    ASSERT_EQ(EngFileMap(&stream), 1);
    EngFileClose(&stream);
    EXPECT_EQ(stream.kind, 0);
    EXPECT_EQ(stream.handle, -1);
    ASSERT_EQ(EngFileMap(&stream), 1);
    EXPECT_EQ(EngFileRead(&stream, 4, buffer), 4);
    EngFileCloseLocked(&stream);
}

TEST_F(FilesStream, NamingAndMappingFailures)
{
    CEngineStream stream;
    EXPECT_EQ(EngFileOpen(nullptr, &stream), 0);
    EXPECT_EQ(EngFileOpen(paths_[0].c_str(), nullptr), 0);
    EXPECT_EQ(EngFileOpen(Virtual("\\SDMMC\\maps\\base.img", "absent.bin").c_str(), &stream), 0);
    EXPECT_EQ(stream.fileId, 0x7FFFFFFFu);
    EXPECT_TRUE(ReportedErrors().empty());

    // A missing device file has an id but does not map.
    ASSERT_EQ(EngFileOpen("\\SDMMC\\data\\absent.bin", &stream), 1);
    EXPECT_EQ(EngFileMap(&stream), 0);
    EXPECT_EQ(ReportedErrors(), std::vector<int>{kEngErrorFile});
    EXPECT_EQ(EngFileMap(nullptr), 0);

    // Without hooks nothing is named.
    EngSetFileHooks(nullptr);
    EXPECT_EQ(EngFileHooksReady(), 0);
    EXPECT_EQ(EngFileOpen(paths_[0].c_str(), &stream), 0);
    EngFileCallbacks partial = table_;
    partial.GetNameById = nullptr;
    EngSetFileHooks(&partial);
    EXPECT_EQ(EngFileHooksReady(), 0);
    EngSetFileHooks(&table_);
    EXPECT_EQ(EngFileHooksReady(), 1);
}

TEST_F(FilesStream, DuplicatesHaveTheirOwnHandles)
{
    for (const std::string& path : paths_) {
        CEngineStream* source = EngFileCreate(path.c_str());
        ASSERT_NE(source, nullptr) << path;
        CEngineStream* unmapped = EngFileDuplicateNew(source);
        ASSERT_NE(unmapped, nullptr);
        EXPECT_EQ(unmapped->fileId, source->fileId);
        EXPECT_EQ(unmapped->kind, 0);

        ASSERT_EQ(EngFileMap(source), 1);
        CEngineStream* copy = EngFileDuplicateNew(source);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->kind, 0);
        EXPECT_NE(copy->handle, source->handle);
        char a = 0;
        char b = 0;
        EXPECT_EQ(EngFileSeek(source, 0, 100), 100);
        EXPECT_EQ(EngFileRead(source, 1, &a), 1);
        EXPECT_EQ(EngFileRead(copy, 1, &b), 1);
        EXPECT_EQ(a, content_[100]);
        EXPECT_EQ(b, content_[0]);

        char name[kEngMaxPath + 1];
        ASSERT_EQ(EngFileGetInfo(copy, name, sizeof name), 1);
        EXPECT_EQ(CFileProvider::GetFileId(name), source->fileId) << name;
        for (CEngineStream* stream : {source, copy, unmapped}) {
            EngFileClose(stream);
            EngPoolFree(stream);
        }
    }
    EXPECT_EQ(EngFileCreate(nullptr), nullptr);
    EXPECT_EQ(EngFileDuplicateNew(nullptr), nullptr);
    EXPECT_EQ(EngFileGetInfo(nullptr, nullptr, 0), 0);
}

}  // namespace
