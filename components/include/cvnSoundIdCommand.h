// The record of the sound command item that asks for a list of sounds (item 0x06000002): the
// sound-id list, then a 32-bit value. Byte form: the list's own form, then the value as 4 bytes.
#pragma once

#include <cstdint>

#include "cvnCSoundIDList.h"

class cvnSoundIdCommand : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override;
    int DeSerialize(cvnCSerialBuffer& buffer) override;

    cvnCSoundIDList m_sounds;
    int32_t m_value = 0;
};
