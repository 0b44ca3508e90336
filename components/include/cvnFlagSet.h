// Six independent one-bit flags in bits 0..5 of one word: the payload of the
// navigation-information commands 0x04001001 and 0x04001002. Bits 6..31 carry nothing.
// Byte form: the whole word, 4 bytes.
#pragma once

#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class cvnFlagSet_t : public cvnSerialObject {
public:
    static constexpr uint32_t kFlagBits = 0x3F;
    static constexpr uint32_t kByteFormSize = 4;

    cvnFlagSet_t() = default;
    explicit cvnFlagSet_t(uint32_t word) : m_word(word) {}
    // A copy moves the six flags only; a new set starts with the other bits clear.
    cvnFlagSet_t(const cvnFlagSet_t& other) : cvnSerialObject(other), m_word(other.m_word & kFlagBits) {}
    cvnFlagSet_t& operator=(const cvnFlagSet_t& other)
    {
        m_word = (m_word & ~kFlagBits) | (other.m_word & kFlagBits);
        return *this;
    }

    int Serialize(cvnCSerialBuffer& buffer) const override { return cvnWriteFields(buffer, m_word); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, m_word); }

    uint32_t m_word = 0;
};
