#include "CTypeSetVector.h"

#include <new>

#include "CTypeSetHolder.h"
#include "EngMemory.h"

CTypeSetVector* CTypeSetVector::Create(uint32_t count)
{
    const size_t bytes = sizeof(CTypeSetVector) + static_cast<size_t>(count) * sizeof(CTypeSetHolder*);
    void* memory = EngAlloc(bytes);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* vector = new (memory) CTypeSetVector(count);
    for (uint32_t i = 0; i < count; ++i) {
        new (&vector->Slots()[i]) CTypeSetHolder*(nullptr);
    }
    return vector;
}

void CTypeSetVector::Release(CTypeSetVector* vector)
{
    if (vector == nullptr) {
        return;
    }
    for (uint32_t i = vector->m_count; i > 0; --i) {
        CTypeSetHolder::Release(vector->Slots()[i - 1]);
    }
    vector->~CTypeSetVector();
    EngFree(vector);
}
