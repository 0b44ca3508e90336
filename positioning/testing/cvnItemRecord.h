// A copy of what a component publishes under one data id, read the way a client reads it: under
// the item's lock.
#pragma once

#include "cvnCDataItem.h"

namespace cvntest {

template <class T>
T LockedRecord(cvnData* object)
{
    auto* item = static_cast<cvnCDataItem<T>*>(object);
    item->Lock();
    T value = item->Record();
    item->Unlock();
    return value;
}

}  // namespace cvntest
