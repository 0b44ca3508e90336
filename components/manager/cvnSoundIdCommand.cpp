#include "cvnSoundIdCommand.h"

#include "cvnCSerialBuffer.h"

int cvnSoundIdCommand::Serialize(cvnCSerialBuffer& buffer) const
{
    return m_sounds.Serialize(buffer) == 0 && buffer.Write(&m_value, 4) == 0 ? 0 : -1;
}

int cvnSoundIdCommand::DeSerialize(cvnCSerialBuffer& buffer)
{
    return m_sounds.DeSerialize(buffer) == 0 && buffer.Read(&m_value, 4) == 0 ? 0 : -1;
}
