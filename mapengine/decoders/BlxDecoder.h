// Elevation tiles: the Huffman-coded stream of a 128 x 128 tile and its decoding into 16-bit
// heights. The stream carries a five-level integer lifting transform (an S transform whose
// high band is predicted from the low band and the next high value), coarsest low band raw,
// detail bands raw or as a small codebook with zero runs, and a tail of single-sample
// corrections.
//
// Every read is bounded by the stream's length and every write by the grid: a damaged stream
// (no end symbol, runs past a band, a band table past the stream, corrections outside the
// grid) makes the decode fail, never read or write outside its buffers.
#pragma once

#include <cstdint>

constexpr int32_t kBlxTileSide = 128;
constexpr int32_t kBlxTileSamples = kBlxTileSide * kBlxTileSide;
constexpr int32_t kBlxLevels = 5;
constexpr int32_t kBlxSymbolCount = 257;   // bytes 0..255 and the end symbol
constexpr int32_t kBlxEndSymbol = 256;
constexpr int32_t kBlxMaxCodeLength = 13;
constexpr uint32_t kBlxCodeSpace = 1u << kBlxMaxCodeLength;   // 0x2000

// The fixed canonical code, built once from its lengths and symbols in code order.
struct BlxHuffmanTable {
    struct Entry {
        uint16_t symbol = 0;
        uint8_t length = 0;
        uint16_t firstCode = 0;   // 13-bit left-aligned
    };
    Entry entries[kBlxSymbolCount + 1];   // the last one closes the code at 0x2000
    uint8_t fast[256];                    // by the top 8 bits: entry index, 255 for longer codes
    uint16_t groupStart[6];               // entry index where lengths 9..13 begin, then the count
};
const BlxHuffmanTable& BlxHuffman();

// Decodes source bytes until the end symbol. The number of bytes written, or 0 when the
// source ends or the destination fills before the end symbol.
uint32_t BlxHuffmanDecode(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                          uint32_t capacity);

struct BlxDims {
    int32_t width = 0;
    int32_t height = 0;
    int32_t count = 0;
};

struct BlxBand {
    const BlxDims* dims = nullptr;
    int32_t position = 0;   // in the coefficient buffer, samples
    int32_t codebookSize = 0;
    int16_t* codebook = nullptr;
    int32_t codedLength = 0;   // bytes
    int32_t offset = 0;        // of the band's data after the band table
};

// The decoder's work record; one per decoding user.
struct BlxLayout {
    BlxDims dims[kBlxLevels + 1];
    BlxBand bands[kBlxLevels][4];   // level 1..5, band 0 (low) .. 3
    int16_t* output = nullptr;
    int16_t width = 0;
    int16_t height = 0;
    int32_t correctionCount = 0;
};

void BlxInitLayout(int32_t width, int32_t height, BlxLayout& layout);

// One inverse step along x: h rows of w (low, high) pairs into rows of 2w samples.
void BlxInverseRows(int16_t* output, const BlxDims& dims, const int16_t* low, int16_t* high);
// One inverse step along y: the W columns of two h x W arrays into 2h rows of W samples.
void BlxInverseColumns(int16_t* output, const BlxDims& dims, const int16_t* low, int16_t* high);
// The prediction of high value k from the low line and the next (already restored) high value;
// the encoder subtracts the same.
int32_t BlxPredict(const int16_t* low, int32_t stride, int32_t pairs, int32_t k, int32_t nextHigh);

// Decodes a Huffman-decoded stream into 16384 samples. scratch holds at least 16384 samples.
// 1 when the grid was decoded, 0 for a stream the format cannot hold.
int BlxDecodeTile(const uint8_t* stream, uint32_t length, int16_t* grid, int16_t* scratch, BlxLayout& layout);
