#include "CAttrFilterTable.h"

#include "CLayerState.h"
#include "EngMemory.h"

#include <cstring>
#include <new>

int CByteFlags::Alloc(uint32_t n)
{
    Free();
    if (n == 0)
        return 1;
    values = static_cast<uint8_t*>(EngPoolAlloc(n, 0));
    if (values == nullptr)
        return 0;
    std::memset(values, 1, n);
    count = n;
    return 1;
}

void CByteFlags::Free()
{
    EngPoolFree(values);
    values = nullptr;
    count = 0;
    enabled = 1;
}

int CByteFlags::Assign(const CByteFlags& other)
{
    if (&other == this)
        return 1;
    if (Alloc(other.count) == 0)
        return 0;
    if (count != 0)
        std::memcpy(values, other.values, count);
    enabled = other.enabled;
    return 1;
}

void CAttrFilterRow::Free()
{
    delete[] fields;
    fields = nullptr;
    count = 0;
}

int CAttrFilterRow::Build(CAttrFilterRow& row, const AttrRecordTable* table)
{
    if (table == nullptr)
        return 0;
    row.Free();
    if (table->typeCount == 0)
        return 1;
    row.fields = new (std::nothrow) CByteFlags[table->typeCount];
    if (row.fields == nullptr)
        return 0;
    row.count = table->typeCount;
    for (uint32_t i = 0; i < row.count; ++i)
        if (row.fields[i].Alloc(table->fieldCounts[i]) == 0)
            return 0;
    return 1;
}

int CAttrFilterRow::Assign(CAttrFilterRow& row, const CAttrFilterRow& other)
{
    if (&row == &other)
        return 1;
    row.Free();
    if (other.count == 0)
        return 1;
    row.fields = new (std::nothrow) CByteFlags[other.count];
    if (row.fields == nullptr)
        return 0;
    row.count = other.count;
    for (uint32_t i = 0; i < row.count; ++i)
        if (row.fields[i].Assign(other.fields[i]) == 0)
            return 0;
    return 1;
}

void CAttrFilterTable::FreeRows()
{
    if (!shared || owns)
        delete[] rows;
    rows = nullptr;
    rowCount = 0;
}

int CAttrFilterTable::Build(CAttrFilterTable& filter, const AttrLayerTable* layers)
{
    filter.enabled = 1;
    if (layers == nullptr || filter.shared)
        return filter.enabled;
    filter.FreeRows();
    if (layers->count == 0)
        return filter.enabled;
    filter.rows = new (std::nothrow) CAttrFilterRow[layers->count];
    if (filter.rows == nullptr) {
        filter.enabled = 0;
        return 0;
    }
    filter.rowCount = layers->count;
    for (uint32_t i = 0; i < layers->count; ++i)
        if (layers->tables[i] != nullptr && CAttrFilterRow::Build(filter.rows[i], layers->tables[i]) == 0)
            filter.enabled = 0;
    return filter.enabled;
}

CAttrFilterTable* CAttrFilterTable::Clone(const CAttrFilterTable& source, bool deep, CLayerState* state)
{
    if (source.enabled == 0 || source.state == nullptr)
        return nullptr;
    auto* clone = new (std::nothrow) CAttrFilterTable(state);
    if (clone == nullptr)
        return nullptr;
    clone->shared = 1;
    clone->owns = deep ? 1 : 0;
    clone->display = 1;
    if (deep && source.rowCount != 0) {
        clone->rows = new (std::nothrow) CAttrFilterRow[source.rowCount];
        if (clone->rows == nullptr) {
            delete clone;
            return nullptr;
        }
        clone->rowCount = source.rowCount;
        for (uint32_t i = 0; i < source.rowCount; ++i)
            if (CAttrFilterRow::Assign(clone->rows[i], source.rows[i]) == 0) {
                delete clone;
                return nullptr;
            }
    } else {
        clone->rows = source.rows;
        clone->rowCount = source.rowCount;
    }
    clone->enabled = 1;
    return clone;
}

const CByteFlags* CAttrFilterTable::Field(uint32_t table, uint32_t field) const
{
    if (rows == nullptr || table >= rowCount || field >= rows[table].count)
        return nullptr;
    return &rows[table].fields[field];
}

int CAttrFilterTable::GetFieldFlag(uint32_t table, uint32_t field) const
{
    const CByteFlags* f = Field(table, field);
    return f != nullptr ? f->enabled : 0;
}

int CAttrFilterTable::GetValueFlag(uint32_t table, uint32_t field, uint32_t value) const
{
    const CByteFlags* f = Field(table, field);
    return f != nullptr && value < f->count ? f->values[value] : 0;
}

int CAttrFilterTable::SetFieldFlag(uint32_t table, uint32_t field, int flag)
{
    auto* f = const_cast<CByteFlags*>(Field(table, field));
    if (f == nullptr)
        return 0;
    const uint8_t v = flag != 0 ? 1 : 0;
    if (f->enabled != v && state != nullptr)
        state->MarkRedraw(1);
    f->enabled = v;
    return 1;
}

int CAttrFilterTable::SetValueFlag(uint32_t table, uint32_t field, uint32_t value, int flag)
{
    auto* f = const_cast<CByteFlags*>(Field(table, field));
    if (f == nullptr || value >= f->count)
        return 0;
    const uint8_t v = flag != 0 ? 1 : 0;
    if (f->values[value] != v && state != nullptr)
        state->MarkRedraw(1);
    f->values[value] = v;
    return 1;
}

bool CAttrFilterTable::IsReady() const
{
    return enabled != 0 && state != nullptr && state->IsReady();
}

bool CAttrFilterTable::IsValueAllowed(uint16_t slot, uint32_t field, uint32_t value) const
{
    if (!IsReady() || slot >= state->SlotCount() || field == 0 || value == 0)
        return false;
    const LayerStateMapData* data = state->Data();
    const uint16_t type = data->slots[slot].typeIndex;
    if (type >= data->typeCount)
        return false;
    const uint32_t table = data->types[type].attributeTable;
    const CByteFlags* f = Field(table, field - 1);
    if (f == nullptr || f->enabled == 0)
        return false;
    const uint8_t v = static_cast<uint8_t>(value - 1);
    return v < f->count && f->values[v] != 0;
}

bool CAttrFilterTable::IsValueAllowedAt(const ILayerCellSlots* cells, uint32_t layer, uint32_t cell, uint32_t field,
                                        uint32_t value) const
{
    if (cells == nullptr)
        return false;
    const int slot = cells->FindSlot(layer, cell);
    if (slot < 0 || slot > 0xFFFF)
        return false;
    return IsValueAllowed(static_cast<uint16_t>(slot), field, value);
}

void CAttrFilterTable::Clear()
{
    FreeRows();
    enabled = 0;
    changed = 1;
    state = nullptr;
}

void CAttrFilterTable::SetPoiDisplay(int flag)
{
    if (enabled == 0 || state == nullptr || !state->IsReady() || state->Session() == nullptr || flag == display)
        return;
    const LayerStateMapData* data = state->Data();
    if (data->poiCategories == nullptr || data->poiCount == 0)
        return;
    display = flag;
    const uint8_t v = flag != 0 ? 1 : 0;
    for (uint16_t c = 0; c < data->poiCount; ++c) {
        const LayerPoiCategory& category = data->poiCategories[c];
        for (uint16_t i = 0; i < category.slotCount; ++i) {
            const uint16_t slot = category.slots[i];
            if (slot >= state->SlotCount())
                continue;
            state->visible[slot] = v;
            if (state->enabled[slot] == 1)
                state->MarkRedraw(1);
        }
    }
}

void CAttrFilterTable::SetSlotVisibleIfShown(int flag, uint16_t slot)
{
    if (enabled == 0 || state == nullptr || !state->IsReady() || slot >= state->SlotCount())
        return;
    const uint8_t v = flag != 0 ? 1 : 0;
    const bool significant = state->enabled[slot] != 0 && state->visible[slot] != v;
    if (display != 0) {
        state->visible[slot] = v;
        if (significant)
            state->MarkRedraw(1);
    }
}
