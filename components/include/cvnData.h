// A data item of the bus: identifier, storage size, record kind and an optional lock that
// guards the value record a concrete item class carries.
#pragma once

#include <cstdint>

#include "cvnOSAbstraction.h"

class cvnData {
public:
    // The lock is created when useLock is set; a lock that cannot be created is logged and
    // leaves the item usable, but Lock and Unlock then fail.
    cvnData(uint32_t dataId, int32_t size, bool useLock);
    virtual ~cvnData();
    cvnData(const cvnData&) = delete;
    cvnData& operator=(const cvnData&) = delete;

    // Take over the value of another item of the same identifier. Base: logs, -1.
    virtual int SetData(cvnData* source);
    // Take a value from its byte form; the bytes stay the caller's. Base: -1.
    virtual int SetFromBytes(uint32_t dataId, const uint8_t* bytes, uint32_t length, uint16_t tag);
    // Produce the byte form; the caller frees the bytes with delete[]. Base: -1.
    virtual int ToBytes(uint8_t*& bytes, uint32_t& length, uint16_t& tag);

    // 0 without doing anything for an item built without locking; else the critical
    // section's result; -1 (logged) when the lock was not created. Re-entrant.
    int Lock();
    int Unlock();

    uint32_t GetDataID() const { return m_dataId; }
    int32_t GetSize() const { return m_size; }
    int32_t GetRecordKind() const { return m_recordKind; }
    bool UsesLock() const { return m_useLock; }
    bool IsLockReady() const { return m_lockReady; }

protected:
    void SetRecordKind(int32_t kind) { m_recordKind = kind; }

private:
    cvnOSCriticalSection_t m_lock{};
    bool m_lockReady = false;
    bool m_useLock = false;
    int32_t m_recordKind = 0;
    uint32_t m_dataId = 0;
    int32_t m_size = 0;
};
