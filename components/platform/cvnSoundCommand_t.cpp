#include "cvnSoundCommand_t.h"

#include "cvnCSerialBuffer.h"

int cvnSoundCommand_t::Serialize(cvnCSerialBuffer& buffer) const
{
    return buffer.Write(&m_language, 1) == 0 && buffer.Write(&m_second, 1) == 0 && buffer.WriteText(m_fileName) == 0 &&
                   buffer.Write(&m_soundId, 4) == 0 && buffer.Write(&m_status, 4) == 0
               ? 0
               : -1;
}

int cvnSoundCommand_t::DeSerialize(cvnCSerialBuffer& buffer)
{
    return buffer.Read(&m_language, 1) == 0 && buffer.Read(&m_second, 1) == 0 && buffer.ReadText(m_fileName) == 0 &&
                   buffer.Read(&m_soundId, 4) == 0 && buffer.Read(&m_status, 4) == 0
               ? 0
               : -1;
}
