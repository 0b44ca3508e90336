// The address database benchmarks' device: a new temporary folder as the device root (also in
// CVN_BENCH_ROOT, where the tables are written), the engine pool counted (key cursors live in
// it), and the database engine's file calls through the file provider.
#pragma once

#include "CAddressSearcher.h"
#include "CCountingEnginePool.h"
#include "CFileProvider.h"
#include "EngFileCallbacks.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "cvnHost.h"
#include "rdmEngDbCalls.h"
#include "rdmEngine.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// A map of one street table at index 0, its one layer at the table's start.
class OneTableAddressMap final : public IAddressSearchMap {
public:
    bool GetLayerDescriptor(uint16_t* first, uint16_t* offset) override
    {
        *first = 0;
        *offset = 0;
        return true;
    }
    bool GetLayerRecord(uint16_t, LayerRecord* out) override
    {
        *out = LayerRecord{true, 0, nullptr};
        return true;
    }
    CDbSearchCursor* GetTable(uint16_t index) override { return index == 0 ? table : nullptr; }
    CDbTextTableHandle* GetCodeTable() override { return nullptr; }
    CDbSearchCursor* table = nullptr;
};

// The device root, named after the program; empty when no folder could be made.
inline std::string SetUpAddressDbBenchDevice(const std::string& program)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (program + ".XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    ::setenv("CVN_BENCH_ROOT", pattern.c_str(), 1);
    cvnHost::SetDeviceRoot(pattern);
    EngPoolSetCallbacks(&cvnMapTesting::CCountingEnginePool::Alloc, &cvnMapTesting::CCountingEnginePool::Realloc,
                        &cvnMapTesting::CCountingEnginePool::Free, &cvnMapTesting::CCountingEnginePool::Size);
    static EngFileCallbacks table{};
    EngSetFileProviderMaker(&CFileProvider::Create);
    EngGetServices()->FileProvider()->GetCallbacks(&table);
    EngSetDbPortState(&table);
    RdmInstallEngDbCalls();
    return pattern;
}
