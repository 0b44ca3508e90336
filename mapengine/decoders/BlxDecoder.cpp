#include "BlxDecoder.h"

#include <cstring>

namespace {

// Code lengths 2..13: how many codes of each length, and the symbols in code order.
constexpr uint8_t kLengthCounts[kBlxMaxCodeLength + 1] = {0, 0, 1, 2, 2, 3, 6, 6, 12, 15, 21, 45, 36, 108};
constexpr uint16_t kSymbolsInCodeOrder[kBlxSymbolCount] = {
    0,
    255, 1,
    2, 3,
    254, 4, 5,
    253, 6, 252, 7, 251, 8,
    9, 250, 10, 249, 11, 248,
    12, 247, 16, 246, 13, 245, 14, 244, 15, 243, 242, 241,
    17, 18, 240, 239, 19, 238, 20, 237, 21, 236, 22, 235, 234, 23, 233,
    24, 232, 231, 25, 230, 229, 26, 228, 27, 227, 225, 226, 28, 29, 224, 30, 31, 223, 32, 222, 33,
    221, 220, 34, 219, 35, 218, 256, 36, 217, 216, 37, 215, 38, 214, 193, 213, 39, 128, 212, 40, 194, 211, 210,
    41, 209, 208, 42, 207, 43, 195, 206, 205, 204, 44, 203, 192, 196, 45, 201, 200, 197, 202, 127, 199, 198,
    46, 47, 48, 49, 50, 51, 191, 52, 183, 53, 54, 55, 190, 56, 57, 189, 58, 176, 59, 126, 60, 188, 61, 63, 62,
    64, 129, 187, 186, 65, 66, 185, 184, 68, 174, 67,
    182, 69, 180, 181, 71, 70, 179, 125, 72, 130, 178, 177, 73, 74, 124, 76, 175, 75, 131, 132, 79, 77, 123,
    80, 172, 171, 78, 173, 81, 169, 122, 82, 133, 168, 84, 164, 167, 85, 170, 166, 165, 121, 160, 134, 136,
    161, 120, 88, 83, 119, 163, 162, 159, 91, 135, 90, 86, 137, 87, 89, 158, 152, 138, 139, 116, 140, 92, 96,
    157, 153, 97, 94, 93, 117, 156, 155, 95, 118, 143, 151, 142, 104, 100, 148, 144, 154, 115, 113, 98, 146,
    112, 145, 149, 141, 150, 103, 147, 99, 108, 101, 114, 105, 102, 107, 109, 110, 111, 106,
};
constexpr uint8_t kNoFastEntry = 255;
constexpr int32_t kFirstSlowLength = 9;

BlxHuffmanTable BuildTable()
{
    BlxHuffmanTable table{};
    std::memset(table.fast, kNoFastEntry, sizeof table.fast);
    uint32_t code = 0;
    int32_t index = 0;
    for (int32_t length = 2; length <= kBlxMaxCodeLength; ++length) {
        if (length >= kFirstSlowLength) {
            table.groupStart[length - kFirstSlowLength] = static_cast<uint16_t>(index);
        }
        for (int32_t i = 0; i < kLengthCounts[length]; ++i, ++index) {
            BlxHuffmanTable::Entry& e = table.entries[index];
            e.symbol = kSymbolsInCodeOrder[index];
            e.length = static_cast<uint8_t>(length);
            e.firstCode = static_cast<uint16_t>(code);
            if (length < kFirstSlowLength) {
                const uint32_t span = 1u << (8 - length);
                for (uint32_t k = 0; k < span; ++k) {
                    table.fast[(code >> 5) + k] = static_cast<uint8_t>(index);
                }
            }
            code += 1u << (kBlxMaxCodeLength - length);
        }
    }
    table.groupStart[5] = static_cast<uint16_t>(index);
    table.entries[index].firstCode = static_cast<uint16_t>(code);   // 0x2000 when complete
    return table;
}

// Bytes of the stream, little-endian, within its length.
struct StreamReader {
    const uint8_t* data;
    uint32_t length;

    bool Has(uint32_t at, uint32_t count) const { return at <= length && count <= length - at; }
    int16_t I16(uint32_t at) const { return static_cast<int16_t>(data[at] | (data[at + 1] << 8)); }
};

// Fills n samples of a band from its data; false when the data ends early or a run would
// pass the band's end.
bool DecodeBandSamples(const StreamReader& in, uint32_t start, const BlxBand& band, int16_t* out)
{
    const int32_t n = band.dims->count;
    if (band.codebookSize == 0) {
        if (!in.Has(start, 2u * static_cast<uint32_t>(n))) {
            return false;
        }
        for (int32_t k = 0; k < n; ++k) {
            out[k] = in.I16(start + 2u * static_cast<uint32_t>(k));
        }
        return true;
    }
    if (band.codedLength < 0 || !in.Has(start, static_cast<uint32_t>(band.codedLength))) {
        return false;
    }
    const int32_t values = band.codebookSize - 1;
    int32_t written = 0;
    for (int32_t i = 0; i < band.codedLength && written < n; ++i) {
        const int32_t b = in.data[start + static_cast<uint32_t>(i)];
        if (b < values) {
            out[written++] = band.codebook[b];
            continue;
        }
        const int32_t run = 256 - b;
        if (run > n - written) {
            return false;
        }
        std::memset(out + written, 0, sizeof(int16_t) * static_cast<size_t>(run));
        written += run;
    }
    return written == n;
}

bool DecodeBand(const StreamReader& in, uint32_t dataStart, const BlxBand& band, int16_t* destination,
                int16_t* transposeBuffer)
{
    const uint32_t start = dataStart + static_cast<uint32_t>(band.offset);
    if (transposeBuffer == nullptr) {
        return DecodeBandSamples(in, start, band, destination);
    }
    if (!DecodeBandSamples(in, start, band, transposeBuffer)) {
        return false;
    }
    // Stored column by column.
    const int32_t w = band.dims->width;
    const int32_t h = band.dims->height;
    for (int32_t k = 0; k < band.dims->count; ++k) {
        destination[(k % h) * w + k / h] = transposeBuffer[k];
    }
    return true;
}

// The inverse step on one line of pairs; low and high step by stride, out by outStride.
void InverseLine(const int16_t* low, int16_t* high, int32_t stride, int32_t pairs, int16_t* out, int32_t outStride)
{
    for (int32_t k = pairs - 1; k >= 0; --k) {
        const int32_t next = k + 1 < pairs ? high[(k + 1) * stride] : 0;
        high[k * stride] = static_cast<int16_t>(high[k * stride] + BlxPredict(low, stride, pairs, k, next));
    }
    for (int32_t k = 0; k < pairs; ++k) {
        const int32_t d = high[k * stride];
        const int16_t a = static_cast<int16_t>(low[k * stride] + ((d + (d & 1)) >> 1));
        out[2 * k * outStride] = a;
        out[(2 * k + 1) * outStride] = static_cast<int16_t>(a - d);
    }
}

bool ApplyCorrections(const StreamReader& in, uint32_t first, const BlxLayout& layout)
{
    const int32_t count = layout.correctionCount;
    if (count == 0) {
        return true;
    }
    // The base byte sits right before the triples at the end of the stream.
    const uint32_t triples = in.length - 3u * static_cast<uint32_t>(count);
    if (triples < first || triples < 1) {
        return false;
    }
    const int32_t base = static_cast<int8_t>(in.data[triples - 1]);
    const int32_t samples = layout.width * layout.height;
    int32_t position = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t at = triples + 3u * static_cast<uint32_t>(i);
        position += in.I16(at);
        if (position < 0 || position >= samples) {
            return false;
        }
        const int32_t v = static_cast<int8_t>(in.data[at + 2]);
        const int32_t delta = (v & 1) == 0 ? base + v / 2 : (v - 1) / 2 - base;
        layout.output[position] = static_cast<int16_t>(layout.output[position] + static_cast<int8_t>(delta));
    }
    return true;
}

}  // namespace

const BlxHuffmanTable& BlxHuffman()
{
    static const BlxHuffmanTable table = BuildTable();
    return table;
}

uint32_t BlxHuffmanDecode(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t capacity)
{
    if (source == nullptr || destination == nullptr) {
        return 0;
    }
    const BlxHuffmanTable& table = BlxHuffman();
    // Bytes past the source read as zero; a code that needs them is a damaged stream.
    uint32_t next = 0;
    auto fetch = [&]() -> uint32_t { return next < sourceLength ? source[next++] : (++next, 0u); };
    uint32_t accumulator = 0;
    for (int i = 0; i < 4; ++i) {
        accumulator = accumulator << 8 | fetch();
    }
    uint32_t used = 0;
    uint64_t consumedBits = 0;
    const uint64_t availableBits = static_cast<uint64_t>(sourceLength) * 8;
    uint32_t written = 0;
    for (;;) {
        const uint32_t window = (accumulator >> (19 - used)) & 0x1FFF;
        int32_t index = table.fast[window >> 5];
        int32_t length = 0;
        if (index != kNoFastEntry) {
            length = table.entries[index].length;
        } else {
            int32_t group = 0;
            while (group < 4 && window >= table.entries[table.groupStart[group + 1]].firstCode) {
                ++group;
            }
            length = kFirstSlowLength + group;
            const BlxHuffmanTable::Entry& first = table.entries[table.groupStart[group]];
            index = table.groupStart[group] + static_cast<int32_t>((window - first.firstCode) >> (13 - length));
        }
        consumedBits += static_cast<uint64_t>(length);
        if (consumedBits > availableBits) {
            return 0;
        }
        const uint16_t symbol = table.entries[index].symbol;
        if (symbol == kBlxEndSymbol) {
            return written;
        }
        if (written == capacity) {
            return 0;
        }
        destination[written++] = static_cast<uint8_t>(symbol);
        used += static_cast<uint32_t>(length);
        if (used >= 19) {
            for (uint32_t k = used / 8; k > 0; --k) {
                accumulator = accumulator << 8 | fetch();
            }
            used %= 8;
        }
    }
}

void BlxInitLayout(int32_t width, int32_t height, BlxLayout& layout)
{
    for (int32_t level = 0; level <= kBlxLevels; ++level) {
        layout.dims[level] = BlxDims{width >> level, height >> level, (width * height) >> (2 * level)};
    }
    for (int32_t level = 1; level <= kBlxLevels; ++level) {
        for (BlxBand& band : layout.bands[level - 1]) {
            band = BlxBand{};
            band.dims = &layout.dims[level];
        }
    }
    int32_t position = layout.dims[kBlxLevels].count;
    for (int32_t level = kBlxLevels; level >= 1; --level) {
        for (int32_t b = 1; b <= 3; ++b) {
            layout.bands[level - 1][b].position = position;
            position += layout.dims[level].count;
        }
    }
    layout.width = static_cast<int16_t>(width);
    layout.height = static_cast<int16_t>(height);
    layout.output = nullptr;
    layout.correctionCount = 0;
}

int32_t BlxPredict(const int16_t* low, int32_t stride, int32_t pairs, int32_t k, int32_t nextHigh)
{
    const auto s = [&](int32_t i) { return static_cast<int32_t>(low[i * stride]); };
    if (k == pairs - 1) {
        return (s(pairs - 2) - s(pairs - 1)) >> 2;
    }
    if (k == 0) {
        return (s(0) - s(1)) >> 2;
    }
    // Said and Pearlman's predictor B: 2/8 of the left low difference, 3/8 of the right one,
    // less 2/8 of the next high value, rounded with 3.
    return (2 * s(k - 1) + s(k) - 3 * s(k + 1) - 2 * nextHigh + 3) >> 3;
}

void BlxInverseRows(int16_t* output, const BlxDims& dims, const int16_t* low, int16_t* high)
{
    for (int32_t r = 0; r < dims.height; ++r) {
        InverseLine(low + r * dims.width, high + r * dims.width, 1, dims.width, output + r * 2 * dims.width, 1);
    }
}

void BlxInverseColumns(int16_t* output, const BlxDims& dims, const int16_t* low, int16_t* high)
{
    const int32_t columns = 2 * dims.width;
    for (int32_t c = 0; c < columns; ++c) {
        InverseLine(low + c, high + c, columns, dims.height, output + c, columns);
    }
}

int BlxDecodeTile(const uint8_t* stream, uint32_t length, int16_t* grid, int16_t* scratch, BlxLayout& layout)
{
    if (stream == nullptr || grid == nullptr || scratch == nullptr || length < 1) {
        return 0;
    }
    BlxInitLayout(kBlxTileSide, kBlxTileSide, layout);
    layout.output = grid;
    const StreamReader in{stream, length};

    // Band table; the codebooks go to the top of the grid, 256 samples a band, level 1 band 3
    // highest, until the last step overwrites them.
    uint32_t at = 1;
    int32_t sum = 0;
    for (int32_t level = 1; level <= kBlxLevels; ++level) {
        for (int32_t b = 1; b <= 3; ++b) {
            BlxBand& band = layout.bands[level - 1][b];
            if (!in.Has(at, 1)) {
                return 0;
            }
            band.codebookSize = in.data[at++];
            band.offset = sum;
            if (band.codebookSize == 0) {
                band.codedLength = 2 * band.dims->count;
            } else {
                if (level == kBlxLevels) {
                    return 0;
                }
                const uint32_t values = static_cast<uint32_t>(band.codebookSize - 1);
                if (!in.Has(at, 2 * values + 2)) {
                    return 0;
                }
                band.codebook = grid + kBlxTileSamples - 256 * ((level - 1) * 3 + (4 - b));
                for (uint32_t v = 0; v < values; ++v) {
                    band.codebook[v] = in.I16(at + 2 * v);
                }
                at += 2 * values;
                band.codedLength = in.I16(at);
                at += 2;
                if (band.codedLength < 0) {
                    return 0;
                }
            }
            sum += band.codedLength;
        }
    }
    BlxBand& ll5 = layout.bands[kBlxLevels - 1][0];
    ll5.offset = sum;
    ll5.codebookSize = 0;
    ll5.codedLength = 2 * ll5.dims->count;
    const uint32_t dataStart = at;
    const uint32_t tail = dataStart + static_cast<uint32_t>(sum) + static_cast<uint32_t>(ll5.codedLength);
    if (!in.Has(dataStart, static_cast<uint32_t>(sum) + static_cast<uint32_t>(ll5.codedLength))) {
        return 0;
    }
    layout.correctionCount = static_cast<int32_t>((length - tail) / 3);

    // Coarse to fine. For levels 5..2 the two halves go where the next finer level's bands
    // will be decoded; level 1 borrows the output grid for its bands 2 and 3.
    if (!DecodeBand(in, dataStart, ll5, scratch, nullptr)) {
        return 0;
    }
    for (int32_t level = kBlxLevels; level >= 1; --level) {
        const BlxBand* bands = layout.bands[level - 1];
        const BlxDims& dims = layout.dims[level];
        int16_t* band1 = scratch + bands[1].position;
        int16_t* lowHalf = nullptr;
        int16_t* highHalf = nullptr;
        int16_t* band2 = nullptr;
        int16_t* band3 = nullptr;
        if (level > 1) {
            lowHalf = scratch + layout.bands[level - 2][1].position;
            highHalf = lowHalf + 2 * dims.count;
            band2 = scratch + bands[2].position;
            band3 = scratch + bands[3].position;
        } else {
            lowHalf = scratch + 8192;
            highHalf = scratch;
            band2 = grid;
            band3 = grid + 8192;
        }
        if (!DecodeBand(in, dataStart, bands[1], band1, scratch + bands[2].position)) {
            return 0;
        }
        BlxInverseRows(lowHalf, dims, scratch, band1);
        if (!DecodeBand(in, dataStart, bands[2], band2, nullptr) ||
            !DecodeBand(in, dataStart, bands[3], band3, nullptr)) {
            return 0;
        }
        BlxInverseRows(highHalf, dims, band2, band3);
        BlxInverseColumns(level > 1 ? scratch : grid, dims, lowHalf, highHalf);
    }
    return ApplyCorrections(in, tail, layout) ? 1 : 0;
}
