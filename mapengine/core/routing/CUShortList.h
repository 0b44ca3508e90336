// List of 16-bit values.
#pragma once

#include "CHeapValueList.h"

class CUShortList : public CHeapValueList<uint16_t> {
public:
    using CHeapValueList::CHeapValueList;
};
