// A 16-bit array kept sorted and free of repeats by its users.
#pragma once

#include <cstdint>

#include "CUShortArray.h"

class CUShortSortedArray : public CUShortArray {
public:
    using CUShortArray::CUShortArray;

    // Index of the first value not smaller than value; the length when all are smaller.
    uint32_t FindInsertPos(uint16_t value) const;
};
