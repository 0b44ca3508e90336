// Checks the map configuration makes on the holders of its named objects.
#pragma once

#include <cstdint>

class INameGroupTable;

class CNamedObjectRef {
public:
    // 1 when the holder holds a table and that table has an index map, else 0.
    static int IsValid(INameGroupTable* const* holder);
    // The held record's first 32-bit value, or 0 when the holder is empty.
    static uint32_t GetFirstValue(const uint32_t* const* holder);
};
