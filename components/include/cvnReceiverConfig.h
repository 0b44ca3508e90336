// The receiver configuration record that the positioning side publishes under item 0x1F000008
// (CVN_ID_STARTUP_ACTIVATION; no component owns the prefix). The system settings read its SBAS
// flag. Byte form: the flag as 4 bytes.
#pragma once

#include <cstdint>

#include "cvnCSerialBuffer.h"
#include "cvnSerialObject.h"

class cvnReceiverConfig_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override { return buffer.Write(&sbas, 4); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return buffer.Read(&sbas, 4); }

    // 1 on.
    int32_t sbas = 0;
};
