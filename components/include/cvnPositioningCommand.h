// The record sent with the positioning command 0x02002007 (start of a position-averaging run).
// Its five words carry no request yet and are all zero. Byte form: the five words, 20 bytes.
#pragma once

#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class cvnPositioningCommand_t : public cvnSerialObject {
public:
    static constexpr uint32_t kDataID = 0x02002007;
    static constexpr uint32_t kByteFormSize = 20;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, words[0], words[1], words[2], words[3], words[4]);
    }
    // -1 when the bytes end early; the words not reached keep their values.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, words[0], words[1], words[2], words[3], words[4]);
    }

    int32_t words[5] = {0, 0, 0, 0, 0};
};
