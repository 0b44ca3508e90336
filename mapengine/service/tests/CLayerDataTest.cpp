// Layer data roots and clones over real layer files: clones hang on the root however deep they
// were opened, a root closes only after its clones, and only stream copies of a clone's own
// are closed with it. Engine-pool blocks, file handles and the map database's parts are
// counted, so every leak or double close shows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CCountingEnginePool.h"
#include "CFileProvider.h"
#include "CLayerCache.h"
#include "CLayerDataServices.h"
#include "CMapData.h"
#include "EngFileStream.h"
#include "EngLocks.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "testing/cvnHostTestRoot.h"

namespace {

using cvnMapTesting::CCountingEnginePool;

// The map database's parts, counted per kind; each object is a distinct block.
struct CountingParts final : ILayerDataParts {
    CDecoderSet* CreateDecoders() override { return static_cast<CDecoderSet*>(Make(decoders)); }
    void DestroyDecoders(CDecoderSet* p) override { Drop(decoders, p); }
    CDecoderWorkArea* CreateWorkArea() override { return static_cast<CDecoderWorkArea*>(Make(areas)); }
    void DestroyWorkArea(CDecoderWorkArea* p) override { Drop(areas, p); }
    CLayerDataBuffers* CreateBuffers() override { return static_cast<CLayerDataBuffers*>(Make(buffers)); }
    void FreeBuffers(CLayerDataBuffers* p) override { Drop(buffers, p); }

    void* Make(std::set<void*>& live)
    {
        if (failNext) {
            failNext = false;
            return nullptr;
        }
        void* p = new char[8];
        live.insert(p);
        return p;
    }
    void Drop(std::set<void*>& live, void* p)
    {
        EXPECT_EQ(live.erase(p), 1u) << "freed twice or never made";
        delete[] static_cast<char*>(p);
    }
    size_t Live() const { return decoders.size() + areas.size() + buffers.size(); }

    std::set<void*> decoders, areas, buffers;
    bool failNext = false;
};

int g_openHandles = 0;
EngFileCallbacks g_real{};

EngFileHandle CountingOpen(const char* path)
{
    EngFileHandle h = g_real.Open(path);
    g_openHandles += h.kind != 0 ? 1 : 0;
    return h;
}
EngFileHandle CountingOpenById(uint32_t id)
{
    EngFileHandle h = g_real.OpenById(id);
    g_openHandles += h.kind != 0 ? 1 : 0;
    return h;
}
int CountingClose(intptr_t handle, int kind)
{
    --g_openHandles;
    return g_real.Close(handle, kind);
}

class CLayerDataTest : public cvnHostTesting::DeviceRootTest {
protected:
    static constexpr uint32_t kLayers = 2;

    void SetUp() override
    {
        DeviceRootTest::SetUp();
        CCountingEnginePool::Install();
        ASSERT_EQ(EngLocksInit(), 1);
        EngSetFileProviderMaker(&CFileProvider::Create);
        ASSERT_EQ(EngGetServices()->FileProvider()->GetCallbacks(&g_real), 1);
        EngFileCallbacks counted = g_real;
        counted.Open = &CountingOpen;
        counted.OpenById = &CountingOpenById;
        counted.Close = &CountingClose;
        EngSetFileHooks(&counted);
        g_openHandles = 0;
        EngSetLayerDataParts(&parts_);
        for (uint32_t i = 0; i < kLayers; ++i) {
            WriteHost("SDMMC/maps/L" + std::to_string(i) + ".lay", "cells of layer " + std::to_string(i));
            WriteHost("SDMMC/maps/L" + std::to_string(i) + ".idx", "index");
        }
    }
    void TearDown() override
    {
        EXPECT_EQ(parts_.Live(), 0u);
        EXPECT_EQ(g_openHandles, 0);
        EngSetLayerDataParts(nullptr);
        EngPurgeTableFree();
        EngSetFileHooks(nullptr);
        EngFreeServices();
        EngLocksFree();
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        DeviceRootTest::TearDown();
    }

    // An engine-pool array of the layers' streams, the two files of each layer mapped.
    static CEngineStream* OpenStreams()
    {
        auto* streams = static_cast<CEngineStream*>(EngPoolAlloc(sizeof(CEngineStream) * kLayers * kLayerFilesPerLayer, 1));
        for (uint32_t i = 0; i < kLayers * kLayerFilesPerLayer; ++i) {
            new (&streams[i]) CEngineStream();
        }
        for (uint32_t i = 0; i < kLayers; ++i) {
            const std::string name = "\\SDMMC\\maps\\L" + std::to_string(i);
            EXPECT_EQ(EngFileOpen((name + ".lay").c_str(), &streams[i * 3 + kLayerFileCells]), 1);
            EXPECT_EQ(EngFileOpen((name + ".idx").c_str(), &streams[i * 3 + kLayerFileIndex]), 1);
            EXPECT_EQ(EngFileMap(&streams[i * 3 + kLayerFileCells]), 1);
            EXPECT_EQ(EngFileMap(&streams[i * 3 + kLayerFileIndex]), 1);
        }
        return streams;
    }
    static std::string ReadFirst(CLayerData* data, uint32_t layer)
    {
        char text[32] = {};
        const int32_t n = EngFileReadAt(&data->streams[layer * 3 + kLayerFileCells], 0, 0, 15, text);
        return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
    }

    CountingParts parts_;
};

TEST_F(CLayerDataTest, ACloneOfACloneHangsOnTheRootWhichClosesLast)
{
    int user = 0;
    CLayerData* root = CLayerDataServices::Create(kLayers, OpenStreams(), &user);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->root, root);
    EXPECT_EQ(root->isClone, 0);
    EXPECT_EQ(root->userData, &user);
    EXPECT_EQ(root->cache, CLayerCache::Instance());
    EXPECT_EQ(root->current, -1);
    EXPECT_EQ(parts_.Live(), 3u);
    root->kindCallbacks[kLayerCallbackFirstValue] = [](uint32_t, uint32_t, uint32_t) { return 7u; };

    CLayerData* first = CLayerDataServices::OpenOn(root, kLayerDataModeShared, nullptr);
    ASSERT_NE(first, nullptr);
    CLayerData* second = CLayerDataServices::OpenOn(first, kLayerDataModeShared, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->root, root);
    EXPECT_EQ(root->users, 2);
    EXPECT_EQ(first->users, 0);
    EXPECT_EQ(second->isClone, 1);
    EXPECT_EQ(second->mode, 1);
    EXPECT_EQ(second->streams, root->streams);
    EXPECT_EQ(second->cache, root->cache);
    EXPECT_EQ(second->layerCount, kLayers);
    EXPECT_EQ(second->kindCallbacks[kLayerCallbackFirstValue], root->kindCallbacks[kLayerCallbackFirstValue]);
    EXPECT_EQ(parts_.Live(), 9u);   // each layer data its own parts

    EXPECT_EQ(CLayerDataServices::CloseData(root), 0);   // refused: clones depend on it
    EXPECT_EQ(CLayerDataServices::CloseData(first), 1);
    EXPECT_EQ(root->users, 1);
    EXPECT_EQ(ReadFirst(second, 1), "cells of layer ");   // the shared streams stay open
    EXPECT_EQ(CLayerDataServices::CloseData(root), 0);
    EXPECT_EQ(CLayerDataServices::CloseData(second), 1);
    EXPECT_EQ(root->users, 0);
    EXPECT_EQ(g_openHandles, 4);
    EXPECT_EQ(CLayerDataServices::CloseData(root), 1);
    EXPECT_EQ(CLayerCache::Instance(), nullptr);
    EXPECT_EQ(CLayerDataServices::CloseData(nullptr), 1);
}

TEST_F(CLayerDataTest, OnlyACloneWithStreamCopiesClosesStreams)
{
    CLayerData* root = CLayerDataServices::Create(kLayers, OpenStreams(), nullptr);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(g_openHandles, 4);

    CLayerData* copying = CLayerDataServices::OpenOn(root, kLayerDataModeLayers, nullptr);
    ASSERT_NE(copying, nullptr);
    EXPECT_EQ(copying->ownsStreamCopies, 1);
    EXPECT_NE(copying->streams, root->streams);
    EXPECT_EQ(g_openHandles, 8);   // handles of its own
    EXPECT_EQ(ReadFirst(copying, 0), "cells of layer ");
    EXPECT_EQ(CLayerDataServices::CloseData(copying), 1);
    EXPECT_EQ(g_openHandles, 4);

    CLayerData* sharing = CLayerDataServices::OpenOn(root, kLayerDataModeShared, nullptr);
    ASSERT_NE(sharing, nullptr);
    EXPECT_EQ(sharing->ownsStreamCopies, 0);
    EXPECT_EQ(CLayerDataServices::CloseData(sharing), 1);
    EXPECT_EQ(g_openHandles, 4);   // the root's streams stay open
    EXPECT_EQ(ReadFirst(root, 1), "cells of layer ");
    EXPECT_EQ(CLayerDataServices::CloseData(root), 1);
}

TEST_F(CLayerDataTest, ContextsOpenAndCloseThroughTheInstalledServices)
{
    CLayerDataServices::Install();
    CLayerData* root = CLayerDataServices::Create(kLayers, OpenStreams(), nullptr);
    ASSERT_NE(root, nullptr);
    CLayerData* view = EngLayerDataOpen(root, kLayerDataModeShared, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->root, root);
    EXPECT_EQ(EngLayerDataClose(view), 1);
    EXPECT_EQ(EngLayerDataClose(root), 1);
    EngSetLayerDataServices(nullptr);
}

TEST_F(CLayerDataTest, FailuresLeaveNothingBehind)
{
    parts_.failNext = true;   // a part cannot be made: the root fails and its streams are closed
    EXPECT_EQ(CLayerDataServices::Create(kLayers, OpenStreams(), nullptr), nullptr);
    EXPECT_EQ(g_openHandles, 0);
    EXPECT_EQ(CCountingEnginePool::live, 0);

    CLayerData* root = CLayerDataServices::Create(kLayers, OpenStreams(), nullptr);
    ASSERT_NE(root, nullptr);
    parts_.failNext = true;
    EXPECT_EQ(CLayerDataServices::OpenOn(root, kLayerDataModeLayers, nullptr), nullptr);
    EXPECT_EQ(root->users, 0);
    CCountingEnginePool::allowance = 1;   // the record, but no stream copies
    EXPECT_EQ(CLayerDataServices::OpenOn(root, kLayerDataModeLayers, nullptr), nullptr);
    CCountingEnginePool::allowance = -1;
    EXPECT_EQ(root->users, 0);
    EXPECT_EQ(g_openHandles, 4);
    EXPECT_EQ(CLayerDataServices::CloseData(root), 1);
}

TEST_F(CLayerDataTest, ARootIsPurgedOnlyWhileItLives)
{
    CLayerData* root = CLayerDataServices::Create(kLayers, OpenStreams(), nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_GE(EngPurgeTableCount(), 1u);
    EXPECT_EQ(EngPurgeCaches(100), 0u);   // reaches the root's (empty) cache
    LayerCachePurgeAll(root);
    EXPECT_EQ(CLayerDataServices::CloseData(root), 1);
    // The registration went with the root: a purge now would touch freed memory (ASan).
    EXPECT_EQ(EngPurgeCaches(100), 0u);
}

// The engine start-up's root reads copies of the map data's layer files: closing it leaves
// the map data's own files open.
TEST_F(CLayerDataTest, TheStartupRootCopiesTheMapDataLayerFiles)
{
    CLayerDataStartup startup;
    EXPECT_EQ(startup.CreateLayerData(kLayers, nullptr, nullptr), nullptr) << "no map data";
    {
        CMapData data;
        ASSERT_TRUE(data.Allocate(kLayers, 1));
        for (uint32_t i = 0; i < kLayers; ++i) {
            const std::string name = "\\SDMMC\\maps\\L" + std::to_string(i);
            ASSERT_EQ(EngFileOpen((name + ".lay").c_str(), data.LayerFile(i, CMapData::kLayerFile)), 1);
            ASSERT_EQ(EngFileOpen((name + ".idx").c_str(), data.LayerFile(i, CMapData::kCellFile)), 1);
            ASSERT_EQ(EngFileMap(data.LayerFile(i, CMapData::kLayerFile)), 1);
        }
        CMapData::SetCurrent(&data);
        EXPECT_EQ(startup.CreateLayerData(kLayers + 1, nullptr, nullptr), nullptr) << "more layers than the map data";
        EXPECT_EQ(g_openHandles, 2);

        int user = 0;
        CLayerData* root = startup.CreateLayerData(kLayers, nullptr, &user);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->userData, &user);
        EXPECT_EQ(root->layerCount, kLayers);
        EXPECT_NE(root->streams, data.layerFiles);
        EXPECT_EQ(root->streams[kLayerFilesPerLayer + kLayerFileIndex].fileId,
                  data.LayerFile(1, CMapData::kCellFile)->fileId);
        EXPECT_EQ(g_openHandles, 4) << "the mapped files are mapped again for the root";
        EXPECT_EQ(ReadFirst(root, 1), "cells of layer ");

        EXPECT_EQ(CLayerDataServices::CloseData(root), 1);
        EXPECT_EQ(g_openHandles, 2);
        char text[8] = {};
        EXPECT_EQ(EngFileReadAt(data.LayerFile(0, CMapData::kLayerFile), 0, 0, 5, text), 5);
        CMapData::SetCurrent(nullptr);
    }
    EXPECT_EQ(g_openHandles, 0);
}

}  // namespace
