// The unit object of a map context (layer table and layer count), made at start-up.
#pragma once

#include <cstdint>

class CUnitObject {
public:
    // A copy for a session clone; null on failure.
    virtual CUnitObject* Copy() const = 0;
    // The value a context keeps next to the object.
    virtual uint32_t GetValue() const = 0;
    // Frees the object.
    virtual void Destroy() = 0;

protected:
    virtual ~CUnitObject() = default;
};
