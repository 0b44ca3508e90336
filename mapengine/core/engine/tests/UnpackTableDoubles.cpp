// The map configuration's unpack-table routines; the engine tests load no unpack tables.
#include "UnpackTableRoutines.h"

void UnpackTableInit(CUnpackTable*) {}
void UnpackTableAlloc(CUnpackTable*) {}
int UnpackTableLoad(const char*, CUnpackTable*)
{
    return -2;
}
void UnpackTableFree(CUnpackTable*) {}
