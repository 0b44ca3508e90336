// Per layer and attribute field of the open map set: whether the field is visible and which
// interpreter, if any, turns its raw value into display text.
//
// Filled during start-up from the map configurations ("FLDS_INTERPRETATORS",
// "UNVISIBLE_FIELDS") and read afterwards without locks.
#pragma once

#include "CStateFieldInterpreter.h"

#include <cstdint>

class CFieldInterpreter;
class CRefStrStd;

// 0 for "STATE_IND_FLD", 255 for any other name (also null).
uint8_t EngFieldInterpreterIndex(const char* name);

class CBitTable {
public:
    static constexpr uint8_t kNoInterpreter = 255;
    static constexpr uint32_t kInterpreterSlots = 1;
    static constexpr uint32_t kStateInterpreter = 0;

    struct Cell {
        uint8_t interpreter = kNoInterpreter;
        uint8_t visible = 1;
    };

    // The layers of the map set: layerCount field counts. A layer whose row cannot be
    // allocated has no cells. states: the map data's state names, kept for the interpreter.
    CBitTable(const uint16_t* fieldCounts, uint32_t layerCount, const StateNameTable* states);
    ~CBitTable();
    CBitTable(const CBitTable&) = delete;
    CBitTable& operator=(const CBitTable&) = delete;

    // The visible flag; 1 outside the table.
    int Get(uint32_t row, uint32_t column) const;
    // 1 when the cell exists and was set, else 0.
    int SetFlag(uint32_t row, uint32_t column, uint8_t value);
    int SetValue(uint32_t row, uint32_t column, uint8_t value);
    // 0 for an index without a slot or a missing cell (or when the interpreter cannot be
    // made); otherwise sets the cell, makes the slot's interpreter once, 1.
    int SetInterpreter(uint32_t row, uint32_t column, uint32_t index);
    CFieldInterpreter* GetInterpreter(uint32_t row, uint32_t column) const;
    // Rewrites the text through the cell's interpreter; unchanged without one.
    void FormatValue(uint32_t row, uint32_t column, CRefStrStd& text) const;

    uint32_t RowCount() const { return m_rowCount; }

private:
    struct Row {
        Cell* cells;
        uint32_t count;
    };

    Cell* Find(uint32_t row, uint32_t column) const;

    Row* m_rows = nullptr;
    uint32_t m_rowCount = 0;
    uint32_t m_slotCount = kInterpreterSlots;
    CFieldInterpreter* m_interpreters[kInterpreterSlots] = {};
    const StateNameTable* m_states;
};
