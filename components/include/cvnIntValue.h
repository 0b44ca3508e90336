// One-integer record: the payload of command records that carry a single number.
// Byte form: the integer as 4 bytes.
#pragma once

#include <cstdint>

#include "cvnSerialObject.h"

class cvnIntValue_t : public cvnSerialObject {
public:
    cvnIntValue_t() = default;
    explicit cvnIntValue_t(int32_t value) : m_value(value) {}

    int Serialize(cvnCSerialBuffer& buffer) const override;
    int DeSerialize(cvnCSerialBuffer& buffer) override;

    static constexpr uint32_t kByteFormSize = 4;

    int32_t m_value = 0;
};
