// List of pointer-sized values, so that a connection handler's address survives on this host.
#pragma once

#include "CHeapValueList.h"

class CIntList : public CHeapValueList<uintptr_t> {
public:
    using CHeapValueList::CHeapValueList;
};
