// UTF-16 text to UTF-8, one block at a time. A block may end inside a code unit or between the
// two units of a surrogate pair; what is left over is carried into the next block, so that no
// character is cut at a block edge. Ill-formed units (a lone surrogate, an odd byte at the end)
// become U+FFFD, as the host layer's conversions do.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ns_Export {

class Utf16Stream {
public:
    explicit Utf16Stream(bool bigEndian) : m_bigEndian(bigEndian) {}

    // Room that Convert needs for a block of count bytes: 3 bytes per code unit (a pair of
    // units makes 4), the carried units and a closing replacement character included.
    static constexpr size_t MaxOutput(size_t count) { return (count + 3) / 2 * 3 + 3; }

    // Converts the block after what was carried and returns the bytes written to out, which
    // holds at least MaxOutput(count). last: the text ends here and nothing is carried.
    size_t Convert(const uint8_t* data, size_t count, bool last, char* out);

    // Bytes held back for the next block (0 to 3).
    int Carried() const { return m_carried; }

private:
    uint16_t Unit(uint8_t first, uint8_t second) const
    {
        return m_bigEndian ? static_cast<uint16_t>(first << 8 | second) : static_cast<uint16_t>(second << 8 | first);
    }

    bool m_bigEndian;
    uint8_t m_carry[3] = {};
    int m_carried = 0;
};

}  // namespace ns_Export
