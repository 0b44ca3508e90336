// The text of the current maneuver as the maneuver generator builds it (item 0x0200000D, the
// street the vehicle-information provider shows): a wide text of at most 80 characters. Byte
// form: the count as an int32, then that many UTF-16 units; a count outside 0..80 is refused
// either way.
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
        const int32_t count = length;
        if (cvnWriteFields(buffer, count) != 0) {
            return -1;
        }
        return count == 0 || buffer.Write(text, length * sizeof(char16_t)) == 0 ? 0 : -1;
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        int32_t count = 0;
        char16_t units[kMaxChars + 1] = {};
        if (cvnReadFields(buffer, count) != 0 || count < 0 || count > static_cast<int32_t>(kMaxChars) ||
            (count > 0 && buffer.Read(units, static_cast<size_t>(count) * sizeof(char16_t)) != 0)) {
            return -1;
        }
        std::memcpy(text, units, sizeof text);
        length = static_cast<uint8_t>(count);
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
    // Never past the buffer, whatever a writer left in length.
    std::u16string_view View() const { return {text, length < kMaxChars ? length : kMaxChars}; }

    uint8_t length = 0;
    char16_t text[kMaxChars + 1] = {};
};

// The name the map screen's providers know it by.
using cvnStreetName_t = cvnManeuverText_t;
