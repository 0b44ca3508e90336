// One entry of a sound-id list: four 32-bit fields, byte form 16 bytes in field order.
#pragma once

#include <cstdint>

#include "cvnSerialObject.h"

class cvnCSoundID : public cvnSerialObject {
public:
    cvnCSoundID() = default;
    cvnCSoundID(int32_t soundId, int32_t value, int32_t extra1 = 0, int32_t extra2 = 0)
        : m_soundId(soundId), m_value(value), m_extra1(extra1), m_extra2(extra2)
    {
    }

    int Serialize(cvnCSerialBuffer& buffer) const override;
    int DeSerialize(cvnCSerialBuffer& buffer) override;

    bool operator==(const cvnCSoundID& other) const
    {
        return m_soundId == other.m_soundId && m_value == other.m_value && m_extra1 == other.m_extra1 &&
               m_extra2 == other.m_extra2;
    }

    static constexpr uint32_t kByteFormSize = 16;

    int32_t m_soundId = 0;
    int32_t m_value = 0;
    int32_t m_extra1 = 0;
    int32_t m_extra2 = 0;
};
