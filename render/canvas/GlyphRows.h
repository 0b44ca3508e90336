// The glyph pixels of a bitmap font's strip rows, unpacked onto a canvas's pixels. Both canvases
// draw bitmap-font text; only what a pixel becomes differs between them.
#pragma once

#include <cstddef>
#include <cstdint>

// Unpacks count pixels from strip column first on of each of rows strip rows (rowBytes apart)
// to out (stride pixels a row). A set one-bit pixel and a two-bit 1 become ink, a two-bit 2 or
// 3 outline, a four-bit level v (1..15) shade(pixel, v); a clear pixel leaves out as it was.
template <typename Pixel, typename Shade>
void UnpackGlyphRows(const uint8_t* row, size_t rowBytes, int64_t rows, int64_t first, int64_t count,
                     int32_t bits, Pixel* out, int64_t stride, Pixel ink, Pixel outline, Shade shade)
{
    for (int64_t r = 0; r < rows; ++r, row += rowBytes, out += stride) {
        for (int64_t c = 0; c < count; ++c) {
            const int64_t p = first + c;
            if (bits == 1) {
                const uint32_t rest = (row[p >> 3] << (p & 7)) & 0xFFu;
                if (rest == 0) {
                    c += 7 - (p & 7);  // nothing more set in this byte
                    continue;
                }
                if (rest & 0x80u)
                    out[c] = ink;
            } else if (bits == 2) {
                const uint32_t v = (row[p >> 2] >> ((3 - (p & 3)) * 2)) & 3u;
                if (v == 1)
                    out[c] = ink;
                else if (v != 0)
                    out[c] = outline;
            } else {
                const uint32_t v = (p & 1) ? row[p >> 1] & 0x0Fu : row[p >> 1] >> 4;
                if (v != 0)
                    out[c] = shade(out[c], v);
            }
        }
    }
}
