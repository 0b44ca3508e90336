// Elevation tiles for tests, written from the transform's definition rather than from the
// decoder: the forward S transform (d = x0 - x1, s = x0 - ceil(d / 2)) with the high value
// predicted by Said and Pearlman's predictor B (2/8, 3/8, 2/8; rounding 3, edges 1/4),
// columns then rows, finest level first; detail bands of levels 1 to 4 as codebooks with zero
// runs when few values occur, else raw; level 5 and its low band raw; an optional tail of
// corrections; then the fixed Huffman code with its end symbol.
#pragma once

#include <cstdint>
#include <vector>

namespace cvnMapTesting {

struct BlxCorrection {
    int16_t step = 0;   // from the previous corrected sample (the first: from sample 0)
    int8_t value = 0;
};

struct BlxEncodeOptions {
    bool codebooks = true;          // false: every band raw
    int32_t maxCodebookValues = 200;
    uint8_t leadByte = 0;
    int8_t base = 0;
    std::vector<BlxCorrection> corrections;
};

class CBlxTileEncoder {
public:
    static constexpr int32_t kSide = 128;
    static constexpr int32_t kSamples = kSide * kSide;

    // The Huffman-decoded stream of a 128 x 128 grid (row-major, row 0 first).
    static std::vector<uint8_t> EncodeStream(const std::vector<int16_t>& grid, const BlxEncodeOptions& options = {});
    // The stored bytes: each byte's code, then the end symbol unless withEnd is false.
    static std::vector<uint8_t> HuffmanEncode(const std::vector<uint8_t>& bytes, bool withEnd = true);
    static std::vector<uint8_t> EncodeTile(const std::vector<int16_t>& grid, const BlxEncodeOptions& options = {})
    {
        return HuffmanEncode(EncodeStream(grid, options));
    }
    // The signed change a correction byte makes with the base.
    static int8_t CorrectionDelta(int8_t base, int8_t value);

    // Test grids: smooth hills and valleys, and uniform noise in [low, high].
    static std::vector<int16_t> TerrainGrid(uint32_t seed);
    static std::vector<int16_t> RandomGrid(uint32_t seed, int16_t low, int16_t high);
};

}  // namespace cvnMapTesting
