#include "cvnCSettingValue.h"

#include "cvnBase64.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// "%f" of the largest double: 309 digits, the point, six decimals, a sign.
constexpr size_t kMaxDoubleText = 320;

std::u16string Widen(const char* first, const char* last)
{
    return std::u16string(first, last);
}

// 0..63, or -1 for a character outside the alphabet.
int Base64Digit(char16_t c)
{
    if (c >= u'A' && c <= u'Z') {
        return c - u'A';
    }
    if (c >= u'a' && c <= u'z') {
        return c - u'a' + 26;
    }
    if (c >= u'0' && c <= u'9') {
        return c - u'0' + 52;
    }
    if (c == u'+') {
        return 62;
    }
    if (c == u'/') {
        return 63;
    }
    return -1;
}

int32_t TruncateToInt32(double number)
{
    if (std::isnan(number)) {
        return 0;
    }
    if (number >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (number <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(number);
}

}  // namespace

int cvnCSettingValue::Serialize(cvnCSerialBuffer&) const { return 0; }
int cvnCSettingValue::DeSerialize(cvnCSerialBuffer&) { return 0; }

void cvnCSettingValue::Clear()
{
    m_kind = kEmpty;
    m_text.clear();
    m_integer = 0;
    m_real = 0.0;
    m_bytes.clear();
    m_size = 0;
}

void cvnCSettingValue::SetText(const char16_t* text)
{
    Clear();
    if (text != nullptr) {
        m_text = text;
    }
    m_kind = kString;
    m_size = static_cast<int32_t>(m_text.size());
}

void cvnCSettingValue::SetInt(int32_t number)
{
    Clear();
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    m_text = Widen(digits, end.ptr);
    m_kind = kInt;
    m_size = 4;
    m_integer = number;
    m_real = number;
}

void cvnCSettingValue::SetDouble(double number)
{
    Clear();
    char digits[kMaxDoubleText];
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed, 6);
    m_text = Widen(digits, end.ptr);
    m_kind = kDouble;
    m_size = 8;
    m_real = number;
    m_integer = TruncateToInt32(number);
}

int cvnCSettingValue::SetBinary(const uint8_t* bytes, int32_t count)
{
    Clear();
    if (count < 0 || (bytes == nullptr && count > 0)) {
        return -1;
    }
    m_bytes.assign(bytes, bytes + count);
    m_text = EncodeBase64(m_bytes.data(), m_bytes.size());
    m_kind = kBinary;
    m_size = count;
    return 0;
}

int cvnCSettingValue::SetBinaryText(const char16_t* text)
{
    Clear();
    std::vector<uint8_t> bytes;
    if (!DecodeBase64(text, bytes)) {
        return -1;
    }
    if (text != nullptr) {
        m_text = text;
    }
    m_bytes = std::move(bytes);
    m_kind = kBinary;
    m_size = static_cast<int32_t>(m_bytes.size());
    return 0;
}

void cvnCSettingValue::Assign(const cvnCSettingValue& other)
{
    if (&other == this) {
        return;
    }
    Clear();
    m_text = other.m_text;
    m_bytes = other.m_bytes;
    m_kind = other.m_kind;
    m_size = other.m_size;
    m_integer = other.m_integer;
    m_real = other.m_real;
}

std::u16string cvnCSettingValue::EncodeBase64(const uint8_t* bytes, size_t count)
{
    const std::unique_ptr<char[]> text = cvnBase64Encode(bytes, count);
    return text == nullptr ? std::u16string() : Widen(text.get(), text.get() + std::strlen(text.get()));
}

bool cvnCSettingValue::DecodeBase64(const char16_t* text, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (text == nullptr) {
        return true;
    }
    const std::u16string_view input(text);
    if (input.size() % 4 != 0) {
        return false;
    }
    // Only canonical texts are taken: the codec itself reads anything, so that every byte
    // string has exactly one stored text only if the text is checked here first.
    std::string narrow;
    narrow.reserve(input.size());
    for (size_t i = 0; i < input.size(); i += 4) {
        const bool last = i + 4 == input.size();
        // "=" only at the end of the last group: "xx==" or "xxx=".
        int padding = 0;
        if (last && input[i + 3] == u'=') {
            padding = input[i + 2] == u'=' ? 2 : 1;
        }
        uint32_t group = 0;
        for (int k = 0; k < 4; ++k) {
            int digit = 0;
            if (k < 4 - padding) {
                digit = Base64Digit(input[i + k]);
                if (digit < 0) {
                    return false;
                }
            }
            group = (group << 6) | static_cast<uint32_t>(digit);
            narrow += static_cast<char>(input[i + k]);
        }
        // Bits that the padding leaves over must be zero.
        if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) {
            return false;
        }
    }
    size_t count = 0;
    const std::unique_ptr<uint8_t[]> decoded = cvnBase64Decode(narrow.c_str(), &count);
    if (decoded != nullptr) {
        bytes.assign(decoded.get(), decoded.get() + count);
    }
    return true;
}
