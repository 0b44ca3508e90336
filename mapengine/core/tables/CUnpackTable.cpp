#include "CUnpackTable.h"

#include "UnpackTableRoutines.h"

CUnpackTable::CUnpackTable()
{
    UnpackTableInit(this);
}

CUnpackTable::~CUnpackTable()
{
    UnpackTableFree(this);
}

int CUnpackTable::Load(const char* path)
{
    return UnpackTableLoad(path, this);
}

void CUnpackTable::AllocTables()
{
    UnpackTableAlloc(this);
}
