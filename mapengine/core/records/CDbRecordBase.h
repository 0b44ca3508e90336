// Base of the address-database record classes: their objects live on the engine's general
// heap (EngAlloc / EngFree), and deleting through the base destroys the whole object.
#pragma once

#include <cstddef>

class CDbRecordBase {
public:
    virtual ~CDbRecordBase() = default;

    // Null when memory runs out (the new-expression then yields null).
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;
};
