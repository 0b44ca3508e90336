// The value item: a cvnData that carries one value record (a cvnSerialObject). One class per
// record type: cvnCDataItem<cvnPVTData_t>, cvnCDataItem<cvnCSettingValue>, ...
//
// The producer changes the record only between Lock and Unlock, and publishes after Unlock:
// delivery takes the node's item lock first and this item's lock inside it.
#pragma once

#include <cstdint>

#include "cvnCSerialBuffer.h"
#include "cvnData.h"
#include "cvnDataIDs.h"
#include "bvErrorLog.h"

template <class TRecord>
class cvnCDataItem : public cvnData {
public:
    // Record kind 1 is the value item's usual kind; items of one identifier, size and kind
    // hold the same record type and copy directly.
    cvnCDataItem(uint32_t dataId, bool useLock, int32_t recordKind = 1)
        : cvnCDataItem(dataId, static_cast<int32_t>(sizeof(cvnCDataItem)), useLock, recordKind)
    {
    }

    // 0 or -1. Same size, kind and record type: direct copy, this item locked first, then the
    // source. Otherwise, for a byte-form identifier: through the source's byte form. A copy
    // that fails leaves this item's value as it was.
    int SetData(cvnData* source) override
    {
        const uint32_t id = GetDataID();
        if (id == 0 || cvnDataID_Prefix(id) == 0 || GetSize() == 0 || source == nullptr ||
            source->GetDataID() != id) {
            return -1;
        }
        auto* same = dynamic_cast<cvnCDataItem*>(source);
        if (same != nullptr && source->GetSize() == GetSize() && source->GetRecordKind() == GetRecordKind()) {
            if (UsesLock() && (!IsLockReady() || Lock() != 0)) {
                bvErrorLog_Write("cvnData", 357, "Failed to copy data");
                return -1;
            }
            int result = CopyFrom(*same);
            const int unlocked = Unlock();
            return result != 0 ? result : unlocked;
        }
        if (!cvnDataID_IsByteForm(source->GetDataID())) {
            return -1;
        }
        uint8_t* bytes = nullptr;
        uint32_t length = 0;
        uint16_t tag = 0;
        const int produced = source->ToBytes(bytes, length, tag);
        int result = -1;
        if (produced == 0 && bytes != nullptr && length != 0) {
            result = TakeBytes(bytes, length, tag);
        }
        delete[] bytes;
        return result;
    }

    // -1 for a foreign identifier; otherwise the value is taken from the bytes. 0, or -1 when
    // the bytes do not hold a whole record (the value stays as it was) or locking fails.
    int SetFromBytes(uint32_t dataId, const uint8_t* bytes, uint32_t length, uint16_t tag) override
    {
        if (dataId != GetDataID()) {
            return -1;
        }
        return TakeBytes(bytes, length, tag);
    }

    // 0 with the record's byte form (tag 0); the caller frees the bytes with delete[].
    // The result of Lock when it fails; -1 when the record cannot be written.
    int ToBytes(uint8_t*& bytes, uint32_t& length, uint16_t& tag) override
    {
        bytes = nullptr;
        length = 0;
        tag = 0;
        const int locked = Lock();
        if (locked != 0) {
            return locked;
        }
        cvnCSerialBuffer buffer(kInitialBytes);
        const int written = m_record.Serialize(buffer);
        uint16_t bufferTag = 0;
        const uint32_t bufferLength = buffer.GetLength();
        uint8_t* storage = buffer.Detach(bufferTag);
        const int unlocked = Unlock();
        if (written != 0 || unlocked != 0) {
            delete[] storage;
            return written != 0 ? -1 : unlocked;
        }
        bytes = storage;
        length = bufferLength;
        tag = bufferTag;
        return 0;
    }

    // Assign the record; the caller holds this item's lock.
    virtual void SetRecord(const TRecord& record) { m_record = record; }
    // Copy the record of another item of this class under that item's lock; 0 or -1.
    virtual int CopyFrom(cvnCDataItem& other)
    {
        if (&other == this) {
            return 0;
        }
        const int locked = other.Lock();
        if (locked != 0) {
            return locked;
        }
        m_record = other.m_record;
        return other.Unlock();
    }
    // Copy the record out; the caller holds this item's lock.
    virtual void GetRecord(TRecord& record) const { record = m_record; }

    // The record itself, for the holder of the lock.
    TRecord& Record() { return m_record; }
    const TRecord& Record() const { return m_record; }

protected:
    static constexpr uint32_t kInitialBytes = 1024;

    // For a derived item class that passes its own storage size.
    cvnCDataItem(uint32_t dataId, int32_t size, bool useLock, int32_t recordKind)
        : cvnData(dataId, size, useLock)
    {
        SetRecordKind(recordKind);
    }

private:
    int TakeBytes(const uint8_t* bytes, uint32_t length, uint16_t tag)
    {
        // Read into a fresh record so that a short or damaged byte form changes nothing.
        TRecord incoming{};
        cvnCSerialBuffer buffer;
        buffer.Attach(bytes, length, tag);
        if (incoming.DeSerialize(buffer) != 0) {
            return -1;
        }
        const int locked = Lock();
        if (locked != 0) {
            return -1;
        }
        m_record = incoming;
        return Unlock();
    }

    TRecord m_record{};
};
