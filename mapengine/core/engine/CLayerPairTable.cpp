#include "CLayerPairTable.h"

#include "EngMemory.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {
std::atomic<CLayerPairTable*> g_table{nullptr};
}

CLayerPairTable* CLayerPairTable::Create(uint32_t layerCount)
{
    auto* entries = static_cast<uint8_t*>(EngAlloc(2 * static_cast<size_t>(layerCount) + 2));
    if (entries == nullptr) {
        return nullptr;
    }
    std::memset(entries, kUnset, 2 * static_cast<size_t>(layerCount));
    auto* table = new (std::nothrow) CLayerPairTable(layerCount, entries);
    if (table == nullptr) {
        EngFree(entries);
        return nullptr;
    }
    g_table.store(table);
    return table;
}

CLayerPairTable::~CLayerPairTable()
{
    CLayerPairTable* self = this;
    g_table.compare_exchange_strong(self, nullptr);
    EngFree(m_entries);
}

CLayerPairTable* CLayerPairTable::Current()
{
    return g_table.load();
}
