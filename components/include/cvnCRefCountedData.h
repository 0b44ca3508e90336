// Base of the items that are shared by reference instead of copied (the route results):
// the bus and every other holder keep a counted reference; the last Release deletes the item.
// They keep the base SetData, SetFromBytes and ToBytes of cvnData (-1).
#pragma once

#include <cstdint>

#include "cvnData.h"

class cvnCRefCountedData : public cvnData {
public:
    // Under the item's lock: one reference more; the new count, or -1 when locking failed.
    virtual int32_t AddRef();
    // Under the item's lock: one reference less; at 0 the item deletes itself after
    // unlocking. The new count, or -1 when locking failed (nothing changed).
    virtual int32_t Release();

protected:
    // The count starts at 0: every holder, the creator too, takes its reference with AddRef.
    // Record kind 3, the reference-counted route results.
    cvnCRefCountedData(uint32_t dataId, int32_t size, bool useLock, int32_t recordKind = 3);
    ~cvnCRefCountedData() override = default;

private:
    int32_t m_refCount = 0;
};
