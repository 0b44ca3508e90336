#include "CIniProvider.h"
#include "EngServices.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

std::string g_fileTableLog;

class FakeFileTable final : public IOsFileTable {
public:
    int Open(const char*) override { return -1; }
    void Close(int) override {}
    int32_t ReadAt(int, void*, uint32_t, uint32_t) override { return -1; }
    int32_t GetSize(int) override { return -1; }
    void CloseAll() override { g_fileTableLog += "close;"; }
    void ReopenAll() override { g_fileTableLog += "reopen;"; }
};

class FakeFileProvider final : public IEngFileProvider {
public:
    int GetCallbacks(EngFileCallbacks*) override { return 1; }
    IOsFileTable* GetFileTable() override { return &m_table; }

private:
    FakeFileTable m_table;
};

int g_providersMade = 0;

IEngFileProvider* MakeFileProvider()
{
    ++g_providersMade;
    return new FakeFileProvider;
}

// Each test starts with no singleton, no provider maker and zeroed counters, and leaves the
// same, so that it also holds when repeated or run after the others in one process.
class EngServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngFreeServices();
        EngSetFileProviderMaker(nullptr);
        g_fileTableLog.clear();
        g_providersMade = 0;
    }
    void TearDown() override
    {
        EngFreeServices();
        EngSetFileProviderMaker(nullptr);
    }
};

TEST_F(EngServices, SingletonKeepsEachProviderUntilFreed)
{
    CEngineServices* services = EngGetServices();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(EngGetServices(), services);
    EXPECT_EQ(services->FileProvider(), nullptr);   // no file library installed yet
    EngSuspendFiles();                              // nothing to suspend
    EngResumeFiles();

    EngSetFileProviderMaker(&MakeFileProvider);
    IEngFileProvider* files = services->FileProvider();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(services->FileProvider(), files);
    EXPECT_EQ(services->LogProvider(), services->LogProvider());
    EXPECT_EQ(services->TimeProvider(), services->TimeProvider());
    EngSuspendFiles();
    EngResumeFiles();
    EXPECT_EQ(g_fileTableLog, "close;reopen;");
    EXPECT_EQ(g_providersMade, 1);

    EngFreeServices();
    ASSERT_NE(EngGetServices(), nullptr);
    EngSuspendFiles();   // a new singleton makes its own provider
    EXPECT_EQ(g_providersMade, 2);
    EngResumeFiles();
}

TEST_F(EngServices, IniProviderHandsOutOneTextBufferPerThread)
{
    CIniProvider provider;
    uint32_t size = 0;
    char* buffer = provider.GetTextBuffer(&size);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 65000u);
    EXPECT_EQ(provider.GetTextBuffer(nullptr), buffer);
    char* other = nullptr;
    std::thread([&] { other = provider.GetTextBuffer(nullptr); }).join();
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, buffer) << "two threads reading configuration must not share the value buffer";
    EXPECT_EQ(provider.CreateIniReader(), nullptr);   // no reader library installed
    EXPECT_EQ(provider.FileExists("\\HDD\\map.ini"), 0);   // no file table kept
}

}  // namespace
