#include "cvnCRefCountedData.h"

cvnCRefCountedData::cvnCRefCountedData(uint32_t dataId, int32_t size, bool useLock, int32_t recordKind)
    : cvnData(dataId, size, useLock)
{
    SetRecordKind(recordKind);
}

int32_t cvnCRefCountedData::AddRef()
{
    if (Lock() != 0) {
        return -1;
    }
    const int32_t count = ++m_refCount;
    Unlock();
    return count;
}

int32_t cvnCRefCountedData::Release()
{
    if (Lock() != 0) {
        return -1;
    }
    const int32_t count = --m_refCount;
    Unlock();
    if (count == 0) {
        delete this;
    }
    return count;
}
