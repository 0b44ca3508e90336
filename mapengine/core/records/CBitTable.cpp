#include "CBitTable.h"

#include "CRefStrStd.h"

#include <cstring>
#include <new>

uint8_t EngFieldInterpreterIndex(const char* name)
{
    return name != nullptr && std::strcmp(name, "STATE_IND_FLD") == 0 ? CBitTable::kStateInterpreter
                                                                       : CBitTable::kNoInterpreter;
}

CBitTable::CBitTable(const uint16_t* fieldCounts, uint32_t layerCount, const StateNameTable* states)
    : m_states(states)
{
    if (fieldCounts == nullptr || layerCount == 0) {
        return;
    }
    m_rows = new (std::nothrow) Row[layerCount];
    if (m_rows == nullptr) {
        return;
    }
    m_rowCount = layerCount;
    for (uint32_t i = 0; i < layerCount; ++i) {
        const uint32_t count = fieldCounts[i];
        m_rows[i].cells = count != 0 ? new (std::nothrow) Cell[count] : nullptr;
        m_rows[i].count = m_rows[i].cells != nullptr ? count : 0;
    }
}

CBitTable::~CBitTable()
{
    for (CFieldInterpreter* interpreter : m_interpreters) {
        delete interpreter;
    }
    for (uint32_t i = 0; i < m_rowCount; ++i) {
        delete[] m_rows[i].cells;
    }
    delete[] m_rows;
}

CBitTable::Cell* CBitTable::Find(uint32_t row, uint32_t column) const
{
    if (row >= m_rowCount || column >= m_rows[row].count) {
        return nullptr;
    }
    return &m_rows[row].cells[column];
}

int CBitTable::Get(uint32_t row, uint32_t column) const
{
    const Cell* cell = Find(row, column);
    return cell != nullptr ? cell->visible : 1;
}

int CBitTable::SetFlag(uint32_t row, uint32_t column, uint8_t value)
{
    Cell* cell = Find(row, column);
    if (cell == nullptr) {
        return 0;
    }
    cell->visible = value;
    return 1;
}

int CBitTable::SetValue(uint32_t row, uint32_t column, uint8_t value)
{
    Cell* cell = Find(row, column);
    if (cell == nullptr) {
        return 0;
    }
    cell->interpreter = value;
    return 1;
}

int CBitTable::SetInterpreter(uint32_t row, uint32_t column, uint32_t index)
{
    Cell* cell = Find(row, column);
    if (index >= m_slotCount || cell == nullptr) {
        return 0;
    }
    if (m_interpreters[index] == nullptr) {
        // Slot 0 is the only one there is: the state interpreter.
        m_interpreters[index] = new (std::nothrow) CStateFieldInterpreter(m_states);
        if (m_interpreters[index] == nullptr) {
            return 0;
        }
    }
    cell->interpreter = static_cast<uint8_t>(index);
    return 1;
}

CFieldInterpreter* CBitTable::GetInterpreter(uint32_t row, uint32_t column) const
{
    const Cell* cell = Find(row, column);
    if (cell == nullptr || cell->interpreter >= m_slotCount) {
        return nullptr;
    }
    return m_interpreters[cell->interpreter];
}

void CBitTable::FormatValue(uint32_t row, uint32_t column, CRefStrStd& text) const
{
    if (CFieldInterpreter* interpreter = GetInterpreter(row, column)) {
        interpreter->Interpret(text, static_cast<int>(column));
    }
}
