// The map engine installs the database port when it is created: a database in a container the
// engine mounted is read through the engine's file provider, with a map context's work area.
// A program of its own, so that nothing installed the port before.
#include "CContainerImageWriter.h"
#include "CDbWriter.h"
#include "CFileProvider.h"
#include "CMapContext.h"
#include "CMapEngine.h"
#include "DbFixtures.h"
#include "EngFileCallbacks.h"
#include "rdmEngine.h"

#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace cvnDbTesting;

namespace {

void* Alloc(uint32_t size)
{
    return std::malloc(size == 0 ? 1 : size);
}
void* Realloc(void* block, uint32_t size)
{
    return std::realloc(block, size == 0 ? 1 : size);
}
void Free(void* block)
{
    std::free(block);
}
uint32_t Size(void*)
{
    return 0;
}
void* HookAlloc(uint32_t size, int zero)
{
    return zero ? std::calloc(1, size == 0 ? 1 : size) : Alloc(size);
}
void* DbAlloc(size_t size)
{
    return std::malloc(size == 0 ? 1 : size);
}
void DbFree(void* block, uintptr_t)
{
    std::free(block);
}

CMapEngineStartParams Params()
{
    CMapEngineStartParams p{};
    p.memory.poolLimit = 16u << 20;
    p.memory.pool = {kEngModeCallbacks, nullptr, nullptr, &Alloc, &Realloc, &Free, &Size};
    p.memory.allocatorA = {kEngAllocatorCallbacks, nullptr, 0, &Alloc, &Realloc, &Free, nullptr};
    p.memory.hooks = {kEngModeCallbacks, nullptr, nullptr, &HookAlloc, &Realloc, &Free};
    p.memory.allocatorB = {kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
    p.memory.database = {kEngModeCallbacks, nullptr, nullptr, &DbAlloc, 0, &DbFree};
    return p;
}

class DbMapEngine : public cvnHostTesting::DeviceRootTest {};

TEST_F(DbMapEngine, TheEnginesCreationInstallsTheDatabasePort)
{
    const DbLayout towns = TownsFixture::Build(true);
    cvnMapTesting::ContainerImage image;
    image.files = CDbWriter::ContainerFiles(towns);
    ASSERT_TRUE(cvnMapTesting::CContainerImageWriter::Write(image, Host("SDMMC/maps/towns.img")));
    const char* container = "\\SDMMC\\maps\\towns.img";
    const EngMountRecord mount{container, 0, nullptr, 0};

    ASSERT_EQ(EngGetDbPortState(), nullptr);
    CMapEngine* engine = CMapEngine::Create(Params(), &mount, 1);
    ASSERT_NE(engine, nullptr);
    const EngDbPortRecord* port = EngGetDbPortState();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->OpenById, &CFileProvider::OpenById);
    EXPECT_EQ(port->GetFileId, &CFileProvider::GetFileId);

    {
        CMapContext context;
        rdmTask task = nullptr;
        ASSERT_EQ(d_opentask(&task, context.GetWorkBuffer()), 0);
        const std::string path = std::string("\\\\.\\") + container + "|towns";
        ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
        int count = 0;
        for (int32_t s = d_recfrst(kTown, task, 0); s == 0; s = d_recnext(task, 0)) {
            int32_t population = -1;
            EXPECT_EQ(d_crread(kTownPopulation, &population, sizeof population, task, 0), 0);
            EXPECT_EQ(population % 1000, 7);
            ++count;
        }
        EXPECT_EQ(count, 25);
        EXPECT_EQ(d_close(task), 0);
        EXPECT_EQ(d_closetask(task), 0);
    }
    CMapEngine::Delete(engine);
}

}  // namespace
