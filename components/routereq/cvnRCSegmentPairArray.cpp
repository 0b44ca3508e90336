#include "cvnRCSegmentPairArray.h"

#include <algorithm>

void cvnRCSegmentPairArray::RemoveAt(uint32_t index)
{
    if (entries == nullptr || index >= count) {
        return;
    }
    std::copy(entries + index + 1, entries + count, entries + index);
    --count;
}
