// The attribute filter of a layer state: per attribute table a row of field switches, each
// with one switch per value of the field. A session's filter shares its rows with the engine's
// (or owns a deep copy); changing a switch marks a full redraw on the state.
#pragma once

#include "ILayerStateSources.h"

#include <cstdint>

class CLayerState;

// One field switch and the switches of its values (engine pool, all 1 when allocated).
struct CByteFlags {
    uint8_t enabled = 1;
    uint8_t* values = nullptr;
    uint32_t count = 0;

    CByteFlags() = default;
    ~CByteFlags() { Free(); }
    CByteFlags(const CByteFlags&) = delete;
    CByteFlags& operator=(const CByteFlags&) = delete;

    // count value switches, all 1. 0 when memory runs out (then none).
    int Alloc(uint32_t count);
    void Free();
    // Deep copy; 0 when memory runs out (then none). Itself: nothing.
    int Assign(const CByteFlags& other);
};

// The switches of one attribute table: one CByteFlags per record type.
struct CAttrFilterRow {
    CByteFlags* fields = nullptr;
    uint32_t count = 0;

    CAttrFilterRow() = default;
    ~CAttrFilterRow() { Free(); }
    CAttrFilterRow(const CAttrFilterRow&) = delete;
    CAttrFilterRow& operator=(const CAttrFilterRow&) = delete;

    void Free();
    // One switch per record type, one value byte per field, all 1. 0 without a table or
    // when memory runs out.
    static int Build(CAttrFilterRow& row, const AttrRecordTable* table);
    static int Assign(CAttrFilterRow& row, const CAttrFilterRow& other);
};

class CAttrFilterTable {
public:
    explicit CAttrFilterTable(CLayerState* state) : state(state) {}
    ~CAttrFilterTable() { Clear(); }
    CAttrFilterTable(const CAttrFilterTable&) = delete;
    CAttrFilterTable& operator=(const CAttrFilterTable&) = delete;

    // Rows for the layer table; returns the enabled flag (0 when a row failed).
    static int Build(CAttrFilterTable& filter, const AttrLayerTable* layers);
    // A filter bound to state that shares the source's rows, or with deep its own copies;
    // null unless the source is enabled and bound, or when memory runs out.
    static CAttrFilterTable* Clone(const CAttrFilterTable& source, bool deep, CLayerState* state);

    int GetFieldFlag(uint32_t table, uint32_t field) const;
    int GetValueFlag(uint32_t table, uint32_t field, uint32_t value) const;
    // 1 when stored (a change marks a full redraw), 0 out of range.
    int SetFieldFlag(uint32_t table, uint32_t field, int flag);
    int SetValueFlag(uint32_t table, uint32_t field, uint32_t value, int flag);
    // Field and value count from 1.
    bool IsValueAllowed(uint16_t slot, uint32_t field, uint32_t value) const;
    bool IsValueAllowedAt(const ILayerCellSlots* cells, uint32_t layer, uint32_t cell, uint32_t field,
                          uint32_t value) const;
    bool IsReady() const;
    void Clear();

    // The POI categories' slots follow flag (with the session's POI table).
    void SetPoiDisplay(int flag);
    void SetSlotVisibleIfShown(int flag, uint16_t slot);

    int enabled = 0;
    int changed = 1;
    int shared = 0;
    int owns = 0;
    int display = 1;
    CAttrFilterRow* rows = nullptr;
    uint32_t rowCount = 0;
    CLayerState* state = nullptr;

private:
    const CByteFlags* Field(uint32_t table, uint32_t field) const;
    void FreeRows();
};
