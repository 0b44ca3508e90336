// The unpack-table routines that CUnpackTable is built on.
#pragma once

class CUnpackTable;

// Sets the six array pointers to null; header and lookup are not touched.
void UnpackTableInit(CUnpackTable* table);
// Allocates the six arrays from the engine pool for the header's sizes; an array that cannot
// be had stays null.
void UnpackTableAlloc(CUnpackTable* table);
// 1 when the file was read; -1 for a null table; -3 when an array cannot be allocated; -2
// when the file cannot be opened, is shorter than its header's sizes, or holds a table whose
// codes could lead outside its arrays: it needs N >= 257, A >= 1 and A + K - 1 <= 32, short
// lookup values below L, every symbol below N, every limit index's symbol range
// (offset + distance) inside the N symbols and a rising dictionary index no larger than D.
// Arrays the table held before are freed first.
int UnpackTableLoad(const char* path, CUnpackTable* table);
// Returns the six arrays to the engine pool; the pointers are not cleared.
void UnpackTableFree(CUnpackTable* table);
