#include "cvnUtfConvert.h"

#include <cstddef>

namespace {

constexpr uint32_t kHighSurrogateFirst = 0xD800;
constexpr uint32_t kHighSurrogateLast = 0xDBFF;
constexpr uint32_t kLowSurrogateFirst = 0xDC00;
constexpr uint32_t kLowSurrogateLast = 0xDFFF;
constexpr uint32_t kMaxBmp = 0xFFFF;
constexpr uint32_t kMaxUnicode = 0x10FFFF;
constexpr char16_t kReplacement = 0xFFFD;

bool IsSurrogate(uint32_t c)
{
    return c >= kHighSurrogateFirst && c <= kLowSurrogateLast;
}

// Length of the sequence a lead byte starts; 1 for bytes that cannot lead one (they are then
// judged illegal as one-byte sequences).
int SequenceLength(uint8_t lead)
{
    if (lead < 0xC2)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead <= 0xF4)
        return 4;
    return 1;
}

}  // namespace

int cvnIsLegalUtf8(const char* source, int length)
{
    if (source == nullptr || length < 1 || length > 4)
        return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(source);
    const uint8_t lead = bytes[0];
    if (lead < 0x80)
        return length == 1 ? 1 : 0;
    if (lead < 0xC2 || lead > 0xF4 || SequenceLength(lead) != length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if (bytes[i] < 0x80 || bytes[i] > 0xBF)
            return 0;
    }
    // The second byte rules out overlong forms, encoded surrogates and values above U+10FFFF.
    const uint8_t second = bytes[1];
    switch (lead) {
    case 0xE0:
        return second >= 0xA0 ? 1 : 0;
    case 0xED:
        return second <= 0x9F ? 1 : 0;
    case 0xF0:
        return second >= 0x90 ? 1 : 0;
    case 0xF4:
        return second <= 0x8F ? 1 : 0;
    default:
        return 1;
    }
}

int cvnConvertUtf16ToUtf8(const char16_t** sourceStart, const char16_t* sourceEnd, char** targetStart, char* targetEnd,
                          bool lenient)
{
    int result = cvnConversionOk;
    const char16_t* source = *sourceStart;
    char* target = *targetStart;
    while (source < sourceEnd) {
        const char16_t* unitStart = source;
        uint32_t c = *source++;
        if (c >= kHighSurrogateFirst && c <= kHighSurrogateLast) {
            if (source == sourceEnd) {
                // The low half may still come with the next buffer.
                source = unitStart;
                result = cvnSourceExhausted;
                break;
            }
            const uint32_t low = *source;
            if (low >= kLowSurrogateFirst && low <= kLowSurrogateLast) {
                c = ((c - kHighSurrogateFirst) << 10) + (low - kLowSurrogateFirst) + 0x10000;
                ++source;
            } else if (!lenient) {
                source = unitStart;
                result = cvnSourceIllegal;
                break;
            }
        } else if (!lenient && c >= kLowSurrogateFirst && c <= kLowSurrogateLast) {
            source = unitStart;
            result = cvnSourceIllegal;
            break;
        }

        const ptrdiff_t bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (targetEnd - target < bytes) {
            source = unitStart;
            result = cvnTargetExhausted;
            break;
        }
        auto* out = reinterpret_cast<uint8_t*>(target);
        switch (bytes) {
        case 1:
            out[0] = static_cast<uint8_t>(c);
            break;
        case 2:
            out[0] = static_cast<uint8_t>(0xC0 | (c >> 6));
            out[1] = static_cast<uint8_t>(0x80 | (c & 0x3F));
            break;
        case 3:
            out[0] = static_cast<uint8_t>(0xE0 | (c >> 12));
            out[1] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
            out[2] = static_cast<uint8_t>(0x80 | (c & 0x3F));
            break;
        default:
            out[0] = static_cast<uint8_t>(0xF0 | (c >> 18));
            out[1] = static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F));
            out[2] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
            out[3] = static_cast<uint8_t>(0x80 | (c & 0x3F));
            break;
        }
        target += bytes;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

int cvnConvertUtf8ToUtf16(const char** sourceStart, const char* sourceEnd, char16_t** targetStart,
                          char16_t* targetEnd, bool lenient)
{
    int result = cvnConversionOk;
    const char* source = *sourceStart;
    char16_t* target = *targetStart;
    while (source < sourceEnd) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(source);
        const int length = SequenceLength(bytes[0]);
        if (length > sourceEnd - source) {
            result = cvnSourceExhausted;
            break;
        }
        if (cvnIsLegalUtf8(source, length) == 0) {
            result = cvnSourceIllegal;
            break;
        }
        uint32_t c = length == 1 ? bytes[0] : bytes[0] & (0x7F >> length);
        for (int i = 1; i < length; ++i)
            c = (c << 6) | (bytes[i] & 0x3F);

        if (target >= targetEnd) {
            result = cvnTargetExhausted;
            break;
        }
        if (c <= kMaxBmp) {
            if (IsSurrogate(c)) {
                if (!lenient) {
                    result = cvnSourceIllegal;
                    break;
                }
                *target++ = kReplacement;
            } else {
                *target++ = static_cast<char16_t>(c);
            }
        } else if (c > kMaxUnicode) {
            if (!lenient) {
                result = cvnSourceIllegal;
                break;
            }
            *target++ = kReplacement;
        } else {
            if (targetEnd - target < 2) {
                result = cvnTargetExhausted;
                break;
            }
            c -= 0x10000;
            *target++ = static_cast<char16_t>(kHighSurrogateFirst + (c >> 10));
            *target++ = static_cast<char16_t>(kLowSurrogateFirst + (c & 0x3FF));
        }
        source += length;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}
