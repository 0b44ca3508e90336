#include "CDbRecordBase.h"

#include "EngMemory.h"

void* CDbRecordBase::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CDbRecordBase::operator delete(void* block) noexcept
{
    EngFree(block);
}
