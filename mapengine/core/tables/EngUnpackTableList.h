// The engine's list of unpack tables: the path of a table file to the table loaded from it,
// so that every layer of every map that names one file shares one table. The list owns its
// tables; they enter only after a successful load and leave all together.
#pragma once

class CNamedList;
class CUnpackTable;

// A new empty list, or null when memory runs out.
CNamedList* EngCreateUnpackTableList();

// The table of path: the one in the list, or a new one loaded from the file and added under
// path. Null on failure, with *result (when given) the failed load's result, or -1 when the
// table object cannot be had, -2 for a null or empty path and -3 when the list cannot hold
// the loaded table (it is then destroyed). A failed table never enters the list.
CUnpackTable* EngFindOrLoadUnpackTable(CNamedList& list, const char* path, int* result = nullptr);

// Destroys and frees every table of the list, then the list, and clears the pointer. A null
// pointer is left alone, so closing twice is harmless.
void EngDestroyUnpackTableList(CNamedList*& list);
