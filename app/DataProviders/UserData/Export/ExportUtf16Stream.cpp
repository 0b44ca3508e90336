#include "ExportUtf16Stream.h"

namespace ns_Export {

namespace {

char* PutCodePoint(char* out, uint32_t c)
{
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | c >> 6);
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | c >> 12);
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | c >> 18);
        *out++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

constexpr uint32_t kReplacement = 0xFFFD;

bool IsHigh(uint16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool IsLow(uint16_t u) { return u >= 0xDC00 && u < 0xE000; }

}  // namespace

size_t Utf16Stream::Convert(const uint8_t* data, size_t count, bool last, char* out)
{
    char* const start = out;
    // The carried bytes first, then the block, read as one sequence without copying the block.
    const size_t total = static_cast<size_t>(m_carried) + count;
    auto byteAt = [&](size_t i) { return i < static_cast<size_t>(m_carried) ? m_carry[i] : data[i - m_carried]; };
    size_t i = 0;
    while (i + 2 <= total) {
        const uint16_t unit = Unit(byteAt(i), byteAt(i + 1));
        if (IsHigh(unit)) {
            if (i + 4 > total) {
                if (!last)
                    break;  // its partner may come with the next block
                out = PutCodePoint(out, kReplacement);
                i += 2;
                continue;
            }
            const uint16_t next = Unit(byteAt(i + 2), byteAt(i + 3));
            if (IsLow(next)) {
                out = PutCodePoint(out, 0x10000 + ((unit - 0xD800u) << 10) + (next - 0xDC00u));
                i += 4;
            } else {
                out = PutCodePoint(out, kReplacement);
                i += 2;
            }
            continue;
        }
        out = PutCodePoint(out, IsLow(unit) ? kReplacement : unit);
        i += 2;
    }
    const size_t left = total - i;
    uint8_t keep[3] = {};
    for (size_t k = 0; k < left && k < 3; ++k)
        keep[k] = byteAt(i + k);
    if (last) {
        if (left != 0)
            out = PutCodePoint(out, kReplacement);
        m_carried = 0;
    } else {
        m_carried = static_cast<int>(left);
        for (size_t k = 0; k < left; ++k)
            m_carry[k] = keep[k];
    }
    return static_cast<size_t>(out - start);
}

}  // namespace ns_Export
