#include "FakeUnpackTableRoutines.h"

#include <cstring>

#include "CUnpackTable.h"
#include "EngMemory.h"
#include "UnpackTableRoutines.h"

void UnpackTableInit(CUnpackTable* table)
{
    table->table1 = nullptr;
    table->table2 = nullptr;
    table->table3 = nullptr;
    table->table4 = nullptr;
    table->table5 = nullptr;
    table->table6 = nullptr;
}

void UnpackTableAlloc(CUnpackTable* table)
{
    const uint32_t* h = table->header;
    table->table1 = static_cast<uint8_t*>(EngPoolAlloc(h[2], 0));
    table->table2 = static_cast<uint32_t*>(EngPoolAlloc(h[6] * 4u, 0));
    table->table3 = static_cast<uint16_t*>(EngPoolAlloc(h[6] * 2u, 0));
    table->table4 = static_cast<uint16_t*>(EngPoolAlloc(h[1] * 2u, 0));
    table->table5 = static_cast<uint16_t*>(EngPoolAlloc((h[1] - 256) * 2u, 0));
    table->table6 = static_cast<uint8_t*>(EngPoolAlloc(h[4], 0));
}

int UnpackTableLoad(const char* path, CUnpackTable* table)
{
    if (table == nullptr) {
        return -1;
    }
    UnpackTableInit(table);
    ++FakeUnpackFiles::loads[path];
    const auto file = FakeUnpackFiles::files.find(path);
    if (file == FakeUnpackFiles::files.end()) {
        return -2;
    }
    std::memcpy(table->header, file->second.data(), sizeof(table->header));
    UnpackTableAlloc(table);
    if (!table->table1 || !table->table2 || !table->table3 || !table->table4 || !table->table5 || !table->table6) {
        return -3;
    }
    std::memset(table->lookup, 0x5A, sizeof(table->lookup));
    return 1;
}

void UnpackTableFree(CUnpackTable* table)
{
    EngPoolFree(table->table1);
    EngPoolFree(table->table2);
    EngPoolFree(table->table3);
    EngPoolFree(table->table4);
    EngPoolFree(table->table5);
    EngPoolFree(table->table6);
}
