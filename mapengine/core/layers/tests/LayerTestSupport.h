// Doubles of the map database and container services, and a fixture that writes layer files
// below a device root, opens them as a layer data's streams and owns the process's layer cache.
#pragma once

#include "CFileProvider.h"
#include "CLayerCache.h"
#include "CLayerCell.h"
#include "CLayerFileWriter.h"
#include "CLayerShared.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "MapContainerServices.h"
#include "MapDatabaseServices.h"

#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace cvnLayerTesting {

// A reader over a fixed table of blocks; counts its look-ups.
class FakeCellReader final : public CLayerCellReader {
public:
    explicit FakeCellReader(const std::map<uint32_t, CLayerBlock>* blocks, std::atomic<int>* finds)
        : m_blocks(blocks), m_finds(finds)
    {
    }
    int FindBlock(uint32_t cellNumber, CLayerBlock* block, CEngineStream*) override
    {
        ++*m_finds;
        auto found = m_blocks->find(cellNumber);
        if (found == m_blocks->end()) {
            return 0;
        }
        *block = found->second;
        return 1;
    }
    uint32_t GetSize() override { return 64; }

private:
    const std::map<uint32_t, CLayerBlock>* m_blocks;
    std::atomic<int>* m_finds;
};

class FakeBlock final : public CCompressedBlock {
public:
    explicit FakeBlock(std::atomic<int>* live) : m_live(live) { ++*m_live; }
    void Release() override
    {
        --*m_live;
        delete this;
    }

private:
    std::atomic<int>* m_live;
};

class FakeDecoder final : public CLayerDecoder {
public:
    FakeDecoder(int result, std::atomic<int>* live) : m_result(result), m_live(live) { ++*m_live; }
    ~FakeDecoder() override { --*m_live; }
    int Load(const CLayerDecoderInput& input) override { return input.cell != nullptr ? m_result : 0; }
    uint32_t GetSize() override { return 100; }

private:
    int m_result;
    std::atomic<int>* m_live;
};

struct FakeContainers final : IMapContainerServices {
    CLayerCellReader* CreateCellReader(uint32_t, uint32_t, CEngineStream*, CLayerCache*, CLayerLockPool*, int,
                                       int mode) override
    {
        lastMode = mode;
        auto* reader = new FakeCellReader(&blocks, &finds);
        reader->failed = readerError;
        return reader;
    }
    int BuildBlockTable(CLayerShared*) override
    {
        ++blockTables;
        return 2;
    }
    void FreeBlockTable(CLayerShared*) override {}
    void DeriveValues(uint32_t first, uint32_t second, uint16_t values[2]) override
    {
        values[0] = static_cast<uint16_t>(first);
        values[1] = static_cast<uint16_t>(second);
    }
    CCompressedBlock* ReadCompressedBlock(const CLayerBlock& block, int, uint32_t, CLayerData*) override
    {
        ++unpacks;
        if (failUnpack) {
            return nullptr;
        }
        auto* made = new FakeBlock(&liveBlocks);
        made->size = block.size;
        return made;
    }
    int DecodeCellHeader(uint32_t cellNumber, CLayerShared*, CLayerData*, uint32_t values[4]) override
    {
        values[0] = cellNumber;
        return failHeader ? 0 : 1;
    }
    int DecodeCellHeaderBox(uint32_t cellNumber, const int32_t box[4], uint32_t values[4]) override
    {
        values[0] = cellNumber;
        values[1] = static_cast<uint32_t>(box[2]);
        return failHeader ? 0 : 1;
    }

    std::map<uint32_t, CLayerBlock> blocks;
    std::atomic<int> finds{0};
    std::atomic<int> unpacks{0};
    std::atomic<int> liveBlocks{0};
    std::atomic<int> blockTables{0};
    int readerError = 0;
    std::atomic<int> lastMode{-1};   // written by whichever thread loads a layer
    bool failUnpack = false;
    bool failHeader = false;
};

struct FakeDatabase final : IMapDatabaseServices {
    CLayerDecoder* CreateDecoder(int kind) override
    {
        ++created;
        return new FakeDecoder(kind == failKind ? 0 : 1, &liveDecoders);
    }
    int PrepareDecoderInput(int, uintptr_t configuration, CLayerCell* cell, CLayerDecoderInput* input) override
    {
        input->configuration = configuration;
        input->cell = cell;
        return 1;
    }
    int EnsureLoaded(CCellHeaderRecord*) override { return 1; }

    std::atomic<int> created{0};
    std::atomic<int> liveDecoders{0};
    int failKind = -1;
};

inline void* PoolAlloc(uint32_t size)
{
    return std::malloc(size);
}
inline void* PoolRealloc(void* block, uint32_t size)
{
    return std::realloc(block, size);
}
inline void PoolFree(void* block)
{
    std::free(block);
}
inline uint32_t PoolSize(void*)
{
    return 0;
}

// A layer of a test map set: its header and its files' contents.
struct TestLayer {
    cvnMapTesting::LayerHeader header;
    std::string cells = std::string(400, 'c');
    std::string index = cvnMapTesting::CLayerFileWriter::BuildIndexV0(10, false);
    // The third file, the cell R-tree; not written when absent.
    std::optional<std::string> tree;
};

class LayerTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        EngPoolSetCallbacks(&PoolAlloc, &PoolRealloc, &PoolFree, &PoolSize);
        EngSetFileProviderMaker(&CFileProvider::Create);
        IEngFileProvider* provider = EngGetServices()->FileProvider();
        ASSERT_NE(provider, nullptr);
        ASSERT_EQ(provider->GetCallbacks(&table_), 1);
        EngSetFileHooks(&table_);
        EngSetMapContainerServices(&containers_);
        EngSetMapDatabaseServices(&database_);
        CLayerShared::SetStartupFlag(true);
    }
    void TearDown() override
    {
        CLayerCache::Delete(cache_);
        cache_ = nullptr;
        EXPECT_EQ(containers_.liveBlocks.load(), 0);
        EXPECT_EQ(database_.liveDecoders.load(), 0);
        EngSetMapContainerServices(nullptr);
        EngSetMapDatabaseServices(nullptr);
        CLayerShared::SetStartupFlag(false);
        EngSetFileHooks(nullptr);
        EngFreeServices();
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        DeviceRootTest::TearDown();
    }

    static TestLayer Layer(uint16_t cellNumber, uint8_t version = 0, uint8_t kind = 0)
    {
        TestLayer layer;
        layer.header.cellNumber = cellNumber;
        layer.header.version = version;
        layer.header.recordKind = kind;
        layer.header.box = {0, 0, 100, 100};
        layer.header.workSize = 4096;
        if (version == 1) {
            layer.index = cvnMapTesting::CLayerFileWriter::BuildIndexV1(0, 10);
        }
        return layer;
    }

    // Writes the layers' files, opens them as streams and makes a cache over them, one map
    // for all layers.
    void MakeMapSet(const std::vector<TestLayer>& layers)
    {
        streams_.assign(layers.size() * kLayerFilesPerLayer, CEngineStream{});
        for (size_t i = 0; i < layers.size(); ++i) {
            const std::string name = "SDMMC/maps/L" + std::to_string(i);
            WriteHost(name + ".lay", cvnMapTesting::CLayerFileWriter::BuildLayerFile(layers[i].header, layers[i].cells));
            WriteHost(name + ".idx", layers[i].index);
            const std::string device = "\\SDMMC\\maps\\L" + std::to_string(i);
            ASSERT_EQ(EngFileOpen((device + ".lay").c_str(), &streams_[i * 3]), 1);
            ASSERT_EQ(EngFileOpen((device + ".idx").c_str(), &streams_[i * 3 + 1]), 1);
            if (layers[i].tree.has_value()) {
                WriteHost(name + ".rt", *layers[i].tree);
                ASSERT_EQ(EngFileOpen((device + ".rt").c_str(), &streams_[i * 3 + 2]), 1);
            }
        }
        data_.streams = streams_.data();
        data_.layerCount = static_cast<uint32_t>(layers.size());
        cache_ = CLayerCache::Create(static_cast<uint32_t>(layers.size()));
        ASSERT_NE(cache_, nullptr);
        const CLayerCellIndex::Range range{0, static_cast<uint16_t>(layers.size() - 1)};
        ASSERT_EQ(cache_->CellIndex()->SetRanges(&range, 1, data_.layerCount), 1);
    }
    int SetupAll()
    {
        int ok = 1;
        for (uint32_t i = 0; i < data_.layerCount; ++i) {
            ok &= cache_->SetupLayer(&data_, i, 0);
        }
        return ok;
    }
    void AddBlocks(uint32_t first, uint32_t count, uint32_t size = 300)
    {
        for (uint32_t n = first; n < first + count; ++n) {
            containers_.blocks[n] = CLayerBlock{88, 200, size};
        }
    }

    EngFileCallbacks table_{};
    FakeContainers containers_;
    FakeDatabase database_;
    std::vector<CEngineStream> streams_;
    CLayerData data_;
    CLayerCache* cache_ = nullptr;
};

}  // namespace cvnLayerTesting
