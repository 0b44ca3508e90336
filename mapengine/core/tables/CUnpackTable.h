// The decode table of packed layer data that a map configuration names.
//
// The layout and the table routines (UnpackTableRoutines.h) belong to the map configuration;
// the engine core gives the object its construction, destruction, loading and allocation.
// The six tables are owned by the object and come from the engine pool; a new object holds
// none of them and its header is not set.
#pragma once

#include <cstdint>

class CUnpackTable {
public:
    static constexpr int kHeaderWords = 7;
    static constexpr int kLookupBytes = 256;

    // Results of Load.
    static constexpr int kLoaded = 1;
    static constexpr int kNoTable = -1;
    static constexpr int kCannotOpen = -2;
    static constexpr int kNoMemory = -3;

    CUnpackTable();
    // Frees the tables that are present; the owner then frees the object itself.
    ~CUnpackTable();
    CUnpackTable(const CUnpackTable&) = delete;
    CUnpackTable& operator=(const CUnpackTable&) = delete;

    // Reads the table file at path: one of the results above, every negative one a failure.
    // Tables allocated before a failure stay with the object until its destructor runs.
    int Load(const char* path);
    // Allocates the six tables for the sizes in the header.
    void AllocTables();

    // As stored in the file's first 28 bytes, word 0 first.
    uint32_t header[kHeaderWords];
    uint8_t lookup[kLookupBytes];
    uint8_t* table1;     // header[2] bytes
    uint32_t* table2;    // header[6] entries
    uint16_t* table3;    // header[6] entries
    uint16_t* table4;    // header[1] entries
    uint16_t* table5;    // header[1] - 256 entries
    uint8_t* table6;     // header[4] bytes
};
