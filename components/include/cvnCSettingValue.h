// A saved setting's value: a text, an integer, a double or bytes, always with its text form,
// which is what the settings file stores. Integers are decimal, doubles have six decimals
// ("%f"), bytes are Base64 (RFC 4648, "=" padding); all of them are written and read the same
// way whatever the locale.
//
// The byte form is empty: setting values travel between items by copy only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cvnSerialObject.h"

class cvnCSettingValue : public cvnSerialObject {
public:
    // Kinds.
    static constexpr int32_t kEmpty = 0;
    static constexpr int32_t kString = 1;
    static constexpr int32_t kInt = 2;
    static constexpr int32_t kDouble = 3;
    static constexpr int32_t kBinary = 4;

    cvnCSettingValue() = default;
    cvnCSettingValue(const cvnCSettingValue& other) : cvnSerialObject(other) { Assign(other); }
    cvnCSettingValue& operator=(const cvnCSettingValue& other)
    {
        Assign(other);
        return *this;
    }
    explicit cvnCSettingValue(const char16_t* text) { SetText(text); }
    explicit cvnCSettingValue(int32_t number) { SetInt(number); }
    explicit cvnCSettingValue(double number) { SetDouble(number); }
    ~cvnCSettingValue() override = default;

    // Both write and read nothing: 0.
    int Serialize(cvnCSerialBuffer& buffer) const override;
    int DeSerialize(cvnCSerialBuffer& buffer) override;

    // Every setter drops the previous contents first.
    void Clear();
    // Kind string; a null text is the empty text. Size: its code units.
    void SetText(const char16_t* text);
    // Kind int, size 4; the double is the same number.
    void SetInt(int32_t number);
    // Kind double, size 8. The integer is the number truncated toward zero, held to the int32
    // range (0 for NaN).
    void SetDouble(double number);
    // Kind binary, size count, the text its Base64 form (empty for no bytes). 0; -1 (value
    // empty) for a negative count or null bytes with a count.
    int SetBinary(const uint8_t* bytes, int32_t count);
    // Kind binary from a Base64 text: the text kept, the bytes decoded. 0; -1 (value empty)
    // when the text is not canonical Base64 (length not a multiple of 4, a character outside
    // the alphabet, misplaced "=", padding bits set).
    int SetBinaryText(const char16_t* text);
    // Deep copy of another value.
    void Assign(const cvnCSettingValue& other);

    // The text form for every kind but empty (null then).
    const char16_t* GetText() const { return m_kind == kEmpty ? nullptr : m_text.c_str(); }
    // The number for int and double values, else 0.
    int32_t GetInt() const { return m_kind == kInt || m_kind == kDouble ? m_integer : 0; }
    double GetDouble() const { return m_kind == kInt || m_kind == kDouble ? m_real : 0.0; }
    // The bytes of a binary value with bytes, else null.
    const uint8_t* GetBinary() const { return m_kind == kBinary && !m_bytes.empty() ? m_bytes.data() : nullptr; }
    int32_t GetKind() const { return m_kind; }
    // Code units of the text (string), 4 (int), 8 (double), bytes (binary), 0 (empty).
    int32_t GetSize() const { return m_size; }

    // Base64 of bytes; the bytes of a canonical Base64 text (false when it is not one).
    static std::u16string EncodeBase64(const uint8_t* bytes, size_t count);
    static bool DecodeBase64(const char16_t* text, std::vector<uint8_t>& bytes);

private:
    int32_t m_kind = kEmpty;
    std::u16string m_text;
    int32_t m_integer = 0;
    double m_real = 0.0;
    std::vector<uint8_t> m_bytes;
    int32_t m_size = 0;
};
