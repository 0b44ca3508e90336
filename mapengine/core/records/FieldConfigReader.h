// Reads the attribute field settings of one map's configuration into the attribute field table:
// the interpreters of "FLDS_INTERPRETATORS" and the hidden fields of "UNVISIBLE_FIELDS".
// Layer numbers count from the map's first layer in the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CBitTable;

// Characters of the longest value the reader takes; a longer value fails the reading rather
// than losing its tail.
constexpr size_t kFieldConfigValueSize = 8192;
// Characters of an interpreter name between its two "!".
constexpr size_t kFieldInterpreterNameMax = 29;

// One "FLDS_INTERPRETATORS" entry: "!name! M layer field ...". 1 when applied or skipped (an
// entry that does not begin with "!"), 0 for an unknown name, a malformed entry or a cell
// that cannot take the interpreter. The text is split in place and restored.
int EngApplyFieldInterpreters(CBitTable& table, char* entry, uint32_t firstLayer);
// The "UNVISIBLE_FIELDS" value: "N layer field ...". 1, or 0 for a malformed value or a
// missing cell.
int EngApplyHiddenFields(CBitTable& table, char* value, uint32_t firstLayer);

// Both sections of one map's configuration file (a CIniFile, or any object with its GetInt
// and GetString). 1, or 0 at the first failure.
template <class Ini>
int EngReadFieldConfig(CBitTable& table, Ini& ini, uint32_t firstLayer)
{
    char value[kFieldConfigValueSize];
    const int number = ini.GetInt("FLDS_INTERPRETATORS", "NUMBER", 0);
    for (int i = 0; i < number; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%d", i);
        const size_t length = static_cast<size_t>(ini.GetString("FLDS_INTERPRETATORS", key, "", value, sizeof value));
        if (length + 1 >= sizeof value || EngApplyFieldInterpreters(table, value, firstLayer) == 0) {
            return 0;
        }
    }
    const size_t length = static_cast<size_t>(ini.GetString("UNVISIBLE_FIELDS", "FIELDS", "", value, sizeof value));
    if (length + 1 >= sizeof value) {
        return 0;
    }
    return EngApplyHiddenFields(table, value, firstLayer);
}
