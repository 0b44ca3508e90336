#include "cvnCSoundID.h"

#include "cvnCSerialBuffer.h"

int cvnCSoundID::Serialize(cvnCSerialBuffer& buffer) const
{
    const int32_t fields[4] = {m_soundId, m_value, m_extra1, m_extra2};
    return buffer.Write(fields, sizeof fields);
}

int cvnCSoundID::DeSerialize(cvnCSerialBuffer& buffer)
{
    int32_t fields[4] = {};
    if (buffer.Read(fields, sizeof fields) != 0) {
        return -1;
    }
    m_soundId = fields[0];
    m_value = fields[1];
    m_extra1 = fields[2];
    m_extra2 = fields[3];
    return 0;
}
