#include "EngUnpackTableList.h"

#include <new>

#include "CNamedList.h"
#include "CUnpackTable.h"
#include "EngArrayHelpers.h"
#include "EngMemory.h"

namespace {

void DestroyTable(CUnpackTable* table)
{
    if (table != nullptr) {
        table->~CUnpackTable();
        EngFree(table);
    }
}

void Report(int code, int* result)
{
    if (result != nullptr) {
        *result = code;
    }
}

}  // namespace

CNamedList* EngCreateUnpackTableList()
{
    void* memory = EngAlloc(sizeof(CNamedList));
    return memory != nullptr ? new (memory) CNamedList : nullptr;
}

CUnpackTable* EngFindOrLoadUnpackTable(CNamedList& list, const char* path, int* result)
{
    if (path == nullptr || *path == '\0') {
        Report(CUnpackTable::kCannotOpen, result);
        return nullptr;
    }
    if (auto* known = static_cast<CUnpackTable*>(list.Find(path))) {
        Report(CUnpackTable::kLoaded, result);
        return known;
    }
    void* memory = EngAlloc(sizeof(CUnpackTable));
    if (memory == nullptr) {
        Report(CUnpackTable::kNoTable, result);
        return nullptr;
    }
    auto* table = new (memory) CUnpackTable;
    const int loaded = table->Load(path);
    if (loaded < 0) {
        DestroyTable(table);
        Report(loaded, result);
        return nullptr;
    }
    // A table the list cannot hold would have no owner.
    if (list.Add(path, table) == 0) {
        DestroyTable(table);
        Report(CUnpackTable::kNoMemory, result);
        return nullptr;
    }
    Report(loaded, result);
    return table;
}

void EngDestroyUnpackTableList(CNamedList*& list)
{
    if (list == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < list->count; ++i) {
        DestroyTable(static_cast<CUnpackTable*>(list->items[i].data));
    }
    list->Clear();
    EngArrayDestroyRefStrings(*list);
    list->~CNamedList();
    EngFree(list);
    list = nullptr;
}
