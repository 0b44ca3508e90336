#include "FieldConfigReader.h"

#include "CBitTable.h"
#include "CTokenizer.h"

#include <cstring>

namespace {

// Reads one (layer, field) pair and turns the layer into a row of the table.
bool ReadCell(CTokenizer& tokens, uint32_t firstLayer, uint32_t& row, uint32_t& column)
{
    uint32_t layer = 0;
    if (tokens.ReadUInt(layer) == 0 || tokens.ReadUInt(column) == 0) {
        return false;
    }
    const uint64_t wide = static_cast<uint64_t>(firstLayer) + layer;
    if (wide > UINT32_MAX) {
        return false;
    }
    row = static_cast<uint32_t>(wide);
    return true;
}

}   // namespace

int EngApplyFieldInterpreters(CBitTable& table, char* entry, uint32_t firstLayer)
{
    if (entry == nullptr) {
        return 1;
    }
    CTokenizer tokens(entry);
    tokens.SkipBlanks();
    if (*tokens.current != '!') {
        return 1;
    }
    char* name = tokens.current + 1;
    char* end = std::strchr(name, '!');
    if (end == nullptr || static_cast<size_t>(end - name) > kFieldInterpreterNameMax) {
        return 0;
    }
    *end = '\0';
    const uint8_t index = EngFieldInterpreterIndex(name);
    *end = '!';
    if (index == CBitTable::kNoInterpreter) {
        return 0;
    }
    tokens.current = end + 1;
    uint32_t count = 0;
    if (tokens.ReadUInt(count) == 0) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t row = 0;
        uint32_t column = 0;
        if (!ReadCell(tokens, firstLayer, row, column) || table.SetInterpreter(row, column, index) == 0) {
            return 0;
        }
    }
    return 1;
}

int EngApplyHiddenFields(CBitTable& table, char* value, uint32_t firstLayer)
{
    if (value == nullptr) {
        return 1;
    }
    CTokenizer tokens(value);
    if (*tokens.SkipBlanks().current == '\0') {
        return 1;   // no hidden fields
    }
    uint32_t count = 0;
    if (tokens.ReadUInt(count) == 0) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t row = 0;
        uint32_t column = 0;
        if (!ReadCell(tokens, firstLayer, row, column) || table.SetFlag(row, column, 0) == 0) {
            return 0;
        }
    }
    return 1;
}

