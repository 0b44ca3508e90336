// The one-byte data item: commands whose meaning lies in the data ID alone (value 0) and
// on/off flags. Byte form: the value, 1 byte.
#pragma once

#include <cstdint>

#include "cvnCDataItem.h"
#include "cvnSerialObject.h"

class cvnCBoolValue_t : public cvnSerialObject {
public:
    cvnCBoolValue_t() = default;
    explicit cvnCBoolValue_t(uint8_t value) : m_value(value) {}

    static constexpr uint32_t kByteFormSize = 1;

    int Serialize(cvnCSerialBuffer& buffer) const override;
    // 0 also when the bytes are used up: the value then stays as it was.
    int DeSerialize(cvnCSerialBuffer& buffer) override;

    uint8_t m_value = 0;
};

class cvnCBoolData : public cvnCDataItem<cvnCBoolValue_t> {
public:
    static constexpr int32_t kDeclaredSize = 48;
    static constexpr int32_t kFormatTag = 1;

    cvnCBoolData(uint32_t dataId, bool useLock);

    // Reads the caller's bytes into the held value in place: empty bytes leave it and give 0.
    int SetFromBytes(uint32_t dataId, const uint8_t* bytes, uint32_t length, uint16_t tag) override;

    // Without locking; the caller holds the item's lock where others may look.
    void SetValue(const cvnCBoolValue_t& value) { SetRecord(value); }
    void GetValue(cvnCBoolValue_t& value) const { GetRecord(value); }
};
