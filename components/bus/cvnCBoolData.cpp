#include "cvnCBoolData.h"

#include "cvnCSerialBuffer.h"

int cvnCBoolValue_t::Serialize(cvnCSerialBuffer& buffer) const { return buffer.Write(&m_value, sizeof m_value); }

int cvnCBoolValue_t::DeSerialize(cvnCSerialBuffer& buffer)
{
    uint8_t value = 0;
    if (buffer.Read(&value, sizeof value) == 0) {
        m_value = value;
    }
    return 0;
}

cvnCBoolData::cvnCBoolData(uint32_t dataId, bool useLock)
    : cvnCDataItem<cvnCBoolValue_t>(dataId, kDeclaredSize, useLock, kFormatTag)
{
}

int cvnCBoolData::SetFromBytes(uint32_t dataId, const uint8_t* bytes, uint32_t length, uint16_t tag)
{
    if (dataId != GetDataID()) {
        return -1;
    }
    const int locked = Lock();
    if (locked != 0) {
        return locked;
    }
    cvnCSerialBuffer buffer;
    buffer.Attach(bytes, length, tag);
    Record().DeSerialize(buffer);
    return Unlock();
}
