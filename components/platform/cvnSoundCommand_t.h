// The record of the sound commands (items 0x06000001, 0x06000013, 0x06000014): which voice
// file to use for which language, and the sound component's answer. Byte form: the language
// byte, the second byte, the file name as a text field, the sound id and the status as
// 4 bytes each.
#pragma once

#include <cstdint>
#include <string>

#include "cvnSerialObject.h"

class cvnSoundCommand_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override;
    int DeSerialize(cvnCSerialBuffer& buffer) override;

    uint8_t m_language = 255;
    uint8_t m_second = 0;
    std::string m_fileName;
    int32_t m_soundId = 0;
    // The sound component's answer: 0 when it took the command.
    int32_t m_status = -1;
};
