#include "CUShortSortedArray.h"

#include <algorithm>

uint32_t CUShortSortedArray::FindInsertPos(uint16_t value) const
{
    if (Length() == 0) {
        return 0;
    }
    const uint16_t* first = Data();
    return static_cast<uint32_t>(std::lower_bound(first, first + Length(), value) - first);
}
