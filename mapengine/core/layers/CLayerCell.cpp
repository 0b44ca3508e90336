#include "CLayerCell.h"

#include "CLayerCache.h"
#include "CLayerCellTable.h"
#include "CLayerShared.h"
#include "EngMemory.h"
#include "MapContainerServices.h"
#include "MapDatabaseServices.h"

#include <cstdio>
#include <new>

CLayerCell::CLayerCell(uint32_t number) : cellNumber(number)
{
    for (CLayerDecoderSlot& slot : slots) {
        slot.cell = this;
    }
}

CLayerCell::~CLayerCell()
{
    FreeParts();
}

CLayerCell* CLayerCell::Make(uint32_t cellNumber)
{
    void* memory = EngPoolAlloc(sizeof(CLayerCell), 1);
    return memory ? new (memory) CLayerCell(cellNumber) : nullptr;
}

void CLayerCell::Destroy(CLayerCell* cell)
{
    if (cell != nullptr) {
        cell->~CLayerCell();
        EngPoolFree(cell);
    }
}

void CLayerCell::FreeParts()
{
    if (block != nullptr) {
        block->Release();
        block = nullptr;
    }
    for (CLayerDecoderSlot& slot : slots) {
        slot.Release();
    }
}

uint32_t CLayerCell::GetSize()
{
    uint64_t size = block ? block->size : 0;
    for (CLayerDecoderSlot& slot : slots) {
        size += slot.GetSize();
    }
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

void CLayerCell::Release()
{
    FreeParts();
    if (table != nullptr) {
        table->Remove(this);
    }
    Destroy(this);
}

void CLayerCell::Dump(std::string& out)
{
    char text[48];
    std::snprintf(text, sizeof text, "Cell %u.%u  ", table ? table->layerIndex : 0u, cellNumber);
    out += text;
    CLayerCacheEntry::Dump(out);
}

void CLayerCell::DropDecoder(CLayerDecoderSlot** out)
{
    if (out != nullptr && *out != nullptr) {
        (*out)->cell->ReleaseRef();
        *out = nullptr;
    }
}

int CLayerCell::GetDecoder(CLayerCell* cell, CLayerDecoderSlot** out, int kind, CLayerData* layerData)
{
    DropDecoder(out);
    if (cell == nullptr || out == nullptr || kind < 0 || kind >= kDecoderKinds || cell->table == nullptr) {
        return 0;
    }
    CLayerCellTable* table = cell->table;
    CLayerCache* cache = table->cache;
    CLayerKeyGuard key(cache ? cache->PoolB() : nullptr, reinterpret_cast<uintptr_t>(cell), 0);

    CLayerDecoderSlot& slot = cell->slots[kind];
    if (slot.decoder != nullptr) {
        cell->AddRef();
        *out = &slot;
        return 1;
    }
    if (slot.tried) {
        return 0;
    }
    slot.tried = true;
    IMapDatabaseServices* database = EngGetMapDatabaseServices();
    if (database == nullptr || table->record == nullptr) {
        return 0;
    }
    CLayerDecoderInput input;
    input.layerData = layerData;
    if (!database->PrepareDecoderInput(kind, table->record->decoderCallbacks[kind], cell, &input)) {
        return 0;
    }
    CLayerDecoder* decoder = database->CreateDecoder(kind);
    if (decoder == nullptr) {
        return 0;
    }
    if (decoder->Load(input) != 1) {
        delete decoder;
        return 0;
    }
    decoder->owner = &slot;
    slot.decoder = decoder;
    cell->AddRef();
    *out = &slot;
    // The decoder's memory is charged to the cell.
    if (cache != nullptr) {
        cache->UpdateEntrySize(cell);
    }
    return 1;
}
