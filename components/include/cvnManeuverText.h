// The text of the current maneuver as the maneuver generator builds it (item 0x0200000D):
// a wide text of at most 80 characters. Byte form: one count byte, then that many UTF-16
// units; a count over 80 is refused either way.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class cvnManeuverText_t : public cvnSerialObject {
public:
    static constexpr size_t kMaxChars = 80;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        if (length > kMaxChars) {
            return -1;
        }
        return cvnWriteFields(buffer, length) == 0 && buffer.Write(text, length * sizeof(char16_t)) == 0 ? 0 : -1;
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        uint8_t count = 0;
        char16_t units[kMaxChars + 1] = {};
        if (cvnReadFields(buffer, count) != 0 || count > kMaxChars ||
            buffer.Read(units, count * sizeof(char16_t)) != 0) {
            return -1;
        }
        std::memcpy(text, units, sizeof text);
        length = count;
        return 0;
    }

    // Keeps the first 80 characters.
    void Assign(std::u16string_view value)
    {
        Clear();
        length = static_cast<uint8_t>(value.size() < kMaxChars ? value.size() : kMaxChars);
        std::memcpy(text, value.data(), length * sizeof(char16_t));
    }
    void Clear()
    {
        std::memset(text, 0, sizeof text);
        length = 0;
    }
    std::u16string_view View() const { return {text, length}; }

    uint8_t length = 0;
    char16_t text[kMaxChars + 1] = {};
};
