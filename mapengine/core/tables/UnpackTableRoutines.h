// The unpack-table routines of the map configuration, which CUnpackTable is built on.
#pragma once

class CUnpackTable;

// Sets the six table pointers to null; header and lookup block are not touched.
void UnpackTableInit(CUnpackTable* table);
// Allocates the six tables from the engine pool for the header's sizes; a table that
// cannot be had stays null.
void UnpackTableAlloc(CUnpackTable* table);
// 1 when the file was read; -1 for a null table, -2 when the file cannot be opened, -3 when
// a table cannot be allocated.
int UnpackTableLoad(const char* path, CUnpackTable* table);
// Returns the six tables to the engine pool; the pointers are not cleared.
void UnpackTableFree(CUnpackTable* table);
