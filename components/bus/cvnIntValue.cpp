#include "cvnIntValue.h"

#include "cvnCSerialBuffer.h"

int cvnIntValue_t::Serialize(cvnCSerialBuffer& buffer) const { return buffer.Write(&m_value, sizeof m_value); }

int cvnIntValue_t::DeSerialize(cvnCSerialBuffer& buffer)
{
    int32_t value = 0;
    if (buffer.Read(&value, sizeof value) != 0) {
        return -1;
    }
    m_value = value;
    return 0;
}
