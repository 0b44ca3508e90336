// A record of up to four optional parts, each present only when its pointer is set; a set
// pointer points at the record's own copy of the part. The application core sends the
// guidance configuration (item 0x05000020) in it, with the first part only.
#pragma once

#include <cstdint>

// The parts in the device's layout: 24, 20, 80 and 36 bytes there. The first one starts with
// a callback, which is a full pointer on this host.
struct cvnOptionalPart1_t {
    void (*callback)() = nullptr;
    uint8_t values[20] = {};
};
struct cvnOptionalPart2_t {
    uint8_t bytes[20] = {};
};
struct cvnOptionalPart3_t {
    uint8_t bytes[80] = {};
};
struct cvnOptionalPart4_t {
    uint8_t bytes[36] = {};
};

class cvnOptionalPartsRecord_t {
public:
    cvnOptionalPartsRecord_t() = default;
    cvnOptionalPartsRecord_t(const cvnOptionalPartsRecord_t& other) { *this = other; }
    // The same parts as the other record, in this record's storage (nothing for itself).
    cvnOptionalPartsRecord_t& operator=(const cvnOptionalPartsRecord_t& other);

    // Clears the four pointers, then copies each given part into its storage and points at
    // it; a null part stays absent.
    void Set(const cvnOptionalPart1_t* first, const cvnOptionalPart2_t* second, const cvnOptionalPart3_t* third,
             const cvnOptionalPart4_t* fourth);

    const cvnOptionalPart1_t* first = nullptr;
    const cvnOptionalPart2_t* second = nullptr;
    const cvnOptionalPart3_t* third = nullptr;
    const cvnOptionalPart4_t* fourth = nullptr;

private:
    cvnOptionalPart1_t m_first;
    cvnOptionalPart2_t m_second;
    cvnOptionalPart3_t m_third;
    cvnOptionalPart4_t m_fourth;
};
