#include "BlxDecoder.h"
#include "CBlxTileEncoder.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using cvnMapTesting::BlxCorrection;
using cvnMapTesting::BlxEncodeOptions;
using cvnMapTesting::CBlxTileEncoder;

namespace {

struct Decoded {
    int result = 0;
    std::vector<int16_t> grid;
    BlxLayout layout{};
};

Decoded Decode(const std::vector<uint8_t>& stream)
{
    Decoded d;
    d.grid.assign(kBlxTileSamples, static_cast<int16_t>(0x5A5A));
    std::vector<int16_t> scratch(kBlxTileSamples);
    d.result = BlxDecodeTile(stream.data(), static_cast<uint32_t>(stream.size()), d.grid.data(), scratch.data(),
                             d.layout);
    return d;
}

// A stream with every band raw: detail bands all zero except those a test sets, LL5 flat.
std::vector<uint8_t> AllRawStream(int16_t flat, const std::vector<uint8_t>& tail = {})
{
    std::vector<uint8_t> s(1 + 15, 0);
    for (int32_t level = 1; level <= 5; ++level) {
        const size_t n = static_cast<size_t>((kBlxTileSide >> level) * (kBlxTileSide >> level));
        s.insert(s.end(), 3 * 2 * n, 0);
    }
    for (int i = 0; i < 16; ++i) {
        s.push_back(static_cast<uint8_t>(flat & 0xFF));
        s.push_back(static_cast<uint8_t>((flat >> 8) & 0xFF));
    }
    s.insert(s.end(), tail.begin(), tail.end());
    return s;
}

TEST(BlxHuffmanTableTest, CodeIsCanonicalCompleteAndHoldsEverySymbolOnce)
{
    const BlxHuffmanTable& t = BlxHuffman();
    // The first code of each length 2..13 as the format prints it.
    const uint16_t firstCodes[] = {0x0000, 0x0800, 0x1000, 0x1400, 0x1700, 0x1A00,
                                   0x1B80, 0x1D00, 0x1DF0, 0x1E98, 0x1F4C, 0x1F94};
    std::set<int> seenLengths;
    std::set<uint16_t> symbols;
    for (int32_t i = 0; i < kBlxSymbolCount; ++i) {
        const BlxHuffmanTable::Entry& e = t.entries[i];
        symbols.insert(e.symbol);
        if (seenLengths.insert(e.length).second) {
            EXPECT_EQ(e.firstCode, firstCodes[e.length - 2]) << "length " << int(e.length);
        }
        if (i > 0) {
            EXPECT_GE(e.length, t.entries[i - 1].length);
        }
        // Left-aligned codes have no bits below their length.
        EXPECT_EQ(e.firstCode & ((1u << (13 - e.length)) - 1), 0u) << i;
    }
    // The first and last symbol of each length as printed, and where the end symbol sits.
    const uint16_t firstSymbols[] = {0, 255, 2, 254, 253, 9, 12, 17, 24, 221, 46, 182};
    const uint16_t lastSymbols[] = {0, 1, 3, 5, 8, 248, 241, 233, 33, 198, 67, 106};
    int32_t start = 0;
    for (int32_t length = 2; length <= 13; ++length) {
        int32_t end = start;
        while (end < kBlxSymbolCount && t.entries[end].length == length) {
            ++end;
        }
        ASSERT_GT(end, start) << length;
        EXPECT_EQ(t.entries[start].symbol, firstSymbols[length - 2]) << length;
        EXPECT_EQ(t.entries[end - 1].symbol, lastSymbols[length - 2]) << length;
        start = end;
    }
    EXPECT_EQ(t.entries[68 + 6].symbol, kBlxEndSymbol);
    EXPECT_EQ(seenLengths.size(), 12u);
    EXPECT_EQ(symbols.size(), 257u);
    EXPECT_EQ(*symbols.rbegin(), kBlxEndSymbol);
    EXPECT_EQ(t.entries[kBlxSymbolCount].firstCode, kBlxCodeSpace);
    const uint16_t starts[] = {32, 47, 68, 113, 149, 257};
    for (int g = 0; g < 6; ++g) {
        EXPECT_EQ(t.groupStart[g], starts[g]);
    }
    // Every short code owns its fast-table slots; longer codes share the sentinel.
    for (uint32_t top = 0; top < 256; ++top) {
        const uint32_t window = top << 5;
        if (window < 0x1B80 + 12 * 0x20) {
            ASSERT_NE(t.fast[top], 255) << top;
            const BlxHuffmanTable::Entry& e = t.entries[t.fast[top]];
            EXPECT_EQ(window >> (13 - e.length), static_cast<uint32_t>(e.firstCode) >> (13 - e.length));
        } else {
            EXPECT_EQ(t.fast[top], 255) << top;
        }
    }
}

TEST(BlxHuffmanDecodeTest, RoundTripsEveryByteAndStopsAtTheEnd)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<uint8_t>(i));
        bytes.push_back(static_cast<uint8_t>(255 - i));
    }
    bytes.push_back(0);
    const std::vector<uint8_t> coded = CBlxTileEncoder::HuffmanEncode(bytes);
    std::vector<uint8_t> out(bytes.size() + 16, 0xEE);
    ASSERT_EQ(BlxHuffmanDecode(coded.data(), static_cast<uint32_t>(coded.size()), out.data(),
                               static_cast<uint32_t>(out.size())),
              bytes.size());
    out.resize(bytes.size());
    EXPECT_EQ(out, bytes);
}

TEST(BlxHuffmanDecodeTest, DamagedStreamsStopInsideTheirBuffers)
{
    const std::vector<uint8_t> bytes(300, 7);
    const std::vector<uint8_t> coded = CBlxTileEncoder::HuffmanEncode(bytes);
    const std::vector<uint8_t> noEnd = CBlxTileEncoder::HuffmanEncode(bytes, false);
    std::vector<uint8_t> out(400);
    struct Case {
        const char* what;
        const std::vector<uint8_t>* source;
        uint32_t sourceLength;
        uint32_t capacity;
        uint32_t expected;
    } cases[] = {
        {"whole", &coded, static_cast<uint32_t>(coded.size()), 400, 300},
        {"exact slot", &coded, static_cast<uint32_t>(coded.size()), 300, 300},
        {"slot one short", &coded, static_cast<uint32_t>(coded.size()), 299, 0},
        {"no end symbol", &noEnd, static_cast<uint32_t>(noEnd.size()), 400, 0},
        {"source cut", &coded, static_cast<uint32_t>(coded.size() / 2), 400, 0},
        {"empty source", &coded, 0, 400, 0},
    };
    for (const Case& c : cases) {
        // The source copy ends where the case says, so a read past it shows under ASan.
        std::vector<uint8_t> source(c.source->begin(), c.source->begin() + c.sourceLength);
        std::vector<uint8_t> slot(c.capacity);
        EXPECT_EQ(BlxHuffmanDecode(source.data(), c.sourceLength, slot.data(), c.capacity), c.expected) << c.what;
    }
}

TEST(BlxDecodeTileTest, EncodedGridsDecodeExactly)
{
    struct Case {
        const char* what;
        std::vector<int16_t> grid;
        bool codebooks;
    } cases[] = {
        {"terrain", CBlxTileEncoder::TerrainGrid(1), true},
        {"other terrain", CBlxTileEncoder::TerrainGrid(77), true},
        {"small noise", CBlxTileEncoder::RandomGrid(5, 100, 140), true},
        {"wide noise, raw", CBlxTileEncoder::RandomGrid(9, -8000, 8000), false},
        {"flat", std::vector<int16_t>(kBlxTileSamples, 321), true},
        {"negative flat", std::vector<int16_t>(kBlxTileSamples, -16192), true},
    };
    for (const Case& c : cases) {
        BlxEncodeOptions options;
        options.codebooks = c.codebooks;
        const std::vector<uint8_t> stream = CBlxTileEncoder::EncodeStream(c.grid, options);
        const Decoded d = Decode(stream);
        ASSERT_EQ(d.result, 1) << c.what;
        EXPECT_EQ(d.grid, c.grid) << c.what;
        EXPECT_EQ(d.layout.correctionCount, 0) << c.what;
        // Through the Huffman code and back.
        const std::vector<uint8_t> coded = CBlxTileEncoder::HuffmanEncode(stream);
        std::vector<uint8_t> back(stream.size());
        EXPECT_EQ(BlxHuffmanDecode(coded.data(), static_cast<uint32_t>(coded.size()), back.data(),
                                   static_cast<uint32_t>(back.size())),
                  stream.size())
            << c.what;
        EXPECT_EQ(back, stream) << c.what;
    }
}

TEST(BlxDecodeTileTest, TerrainTilesFitTheStoredBytesBuffer)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        EXPECT_LE(CBlxTileEncoder::EncodeTile(CBlxTileEncoder::TerrainGrid(seed)).size(), 32768u) << seed;
    }
}

TEST(BlxDecodeTileTest, HandMadeRawStreamIsTheInverseOfItsValues)
{
    // All details zero: every step only spreads LL5, so the grid is flat.
    const Decoded d = Decode(AllRawStream(1234));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.grid, std::vector<int16_t>(kBlxTileSamples, 1234));
    EXPECT_EQ(d.layout.correctionCount, 0);

    // One high value in LL5's level: band 3 of level 5, sample 0, is read row by row into the
    // first 2 x 2 block (d = 4: a = s + 2, then rows a, a - 4; columns the same).
    std::vector<uint8_t> s = AllRawStream(0);
    const size_t level5Band3 = 16 + 2 * (3 * (4096 + 1024 + 256 + 64) + 2 * 16);
    s[level5Band3] = 8;
    const Decoded one = Decode(s);
    ASSERT_EQ(one.result, 1);
    // The forward transform of that grid gives back exactly the hand-made stream.
    BlxEncodeOptions raw;
    raw.codebooks = false;
    EXPECT_EQ(CBlxTileEncoder::EncodeStream(one.grid, raw), s);
    EXPECT_NE(one.grid, std::vector<int16_t>(kBlxTileSamples, 0));
}

TEST(BlxDecodeTileTest, CodebookRunsAndSingleZeros)
{
    // Level 1 band 1 coded with K = 1: 4096 bytes of 255, each one zero sample.
    std::vector<uint8_t> s{0, 1, 0x00, 0x10};
    s.insert(s.end(), 14, 0);
    s.insert(s.end(), 4096, 255);
    const std::vector<uint8_t> raw = AllRawStream(55);
    s.insert(s.end(), raw.begin() + 16 + 2 * 4096, raw.end());
    const Decoded ones = Decode(s);
    ASSERT_EQ(ones.result, 1);
    EXPECT_EQ(ones.grid, std::vector<int16_t>(kBlxTileSamples, 55));

    // The same band as 16 runs of 256 (byte 0 with K = 1).
    std::vector<uint8_t> runs{0, 1, 16, 0};
    runs.insert(runs.end(), 14, 0);
    runs.insert(runs.end(), 16, 0);
    runs.insert(runs.end(), raw.begin() + 16 + 2 * 4096, raw.end());
    EXPECT_EQ(Decode(runs).grid, ones.grid);

    // A run of 256 with only 255 samples left passes the band's end.
    std::vector<uint8_t> over{0, 1, 17, 0};
    over.insert(over.end(), 14, 0);
    over.push_back(255);
    over.insert(over.end(), 16, 0);
    over.insert(over.end(), raw.begin() + 16 + 2 * 4096, raw.end());
    EXPECT_EQ(Decode(over).result, 0);
}

TEST(BlxDecodeTileTest, CorrectionsUseTheBaseByParity)
{
    struct Case {
        int8_t base;
        int8_t value;
        int16_t delta;
    } cases[] = {{3, 1, -3}, {3, 2, 4}, {0, -3, -2}, {0, 0, 0}, {-5, 7, 8}, {100, 100, -106}};
    for (const Case& c : cases) {
        EXPECT_EQ(CBlxTileEncoder::CorrectionDelta(c.base, c.value), c.delta);
        // Two triples: sample 10, then sample 10 + 300.
        const std::vector<uint8_t> tail{static_cast<uint8_t>(c.base),     10, 0, static_cast<uint8_t>(c.value),
                                        0x2C, 0x01, static_cast<uint8_t>(c.value)};
        const Decoded d = Decode(AllRawStream(500, tail));
        ASSERT_EQ(d.result, 1);
        EXPECT_EQ(d.layout.correctionCount, 2);
        EXPECT_EQ(d.grid[10], 500 + c.delta) << int(c.base) << " " << int(c.value);
        EXPECT_EQ(d.grid[310], 500 + c.delta);
        EXPECT_EQ(d.grid[11], 500);
    }
    // Through the encoder, on terrain.
    BlxEncodeOptions options;
    options.base = 2;
    options.corrections = {{0, 5}, {16383, -4}};
    const std::vector<int16_t> grid = CBlxTileEncoder::TerrainGrid(4);
    const Decoded d = Decode(CBlxTileEncoder::EncodeStream(grid, options));
    ASSERT_EQ(d.result, 1);
    EXPECT_EQ(d.grid, grid);
}

TEST(BlxDecodeTileTest, DamagedStreamsAreRefused)
{
    const std::vector<uint8_t> good = CBlxTileEncoder::EncodeStream(CBlxTileEncoder::TerrainGrid(3));
    ASSERT_EQ(Decode(good).result, 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
    };
    std::vector<Case> cases;
    cases.push_back({"lead byte only", {0}});
    cases.push_back({"table cut", std::vector<uint8_t>(good.begin(), good.begin() + 8)});
    cases.push_back({"band data cut", std::vector<uint8_t>(good.begin(), good.end() - 33)});
    std::vector<uint8_t> level5Coded = AllRawStream(0);
    level5Coded[13] = 1;   // level 5 band 1
    cases.push_back({"codebook on level 5", level5Coded});
    // A coded length that claims more than the stream holds.
    std::vector<uint8_t> longBand{0, 1, 0xFF, 0x7F};
    longBand.insert(longBand.end(), 14, 0);
    longBand.insert(longBand.end(), 100, 255);
    cases.push_back({"band past the stream", longBand});
    // Too few bytes for a band's samples.
    std::vector<uint8_t> shortBand{0, 1, 4, 0};
    shortBand.insert(shortBand.end(), 14, 0);
    shortBand.insert(shortBand.end(), 4, 255);
    const std::vector<uint8_t> raw = AllRawStream(0);
    shortBand.insert(shortBand.end(), raw.begin() + 16 + 2 * 4096, raw.end());
    cases.push_back({"band short of samples", shortBand});
    cases.push_back({"correction past the grid", AllRawStream(0, {0, 0xFF, 0x3F, 2, 0x01, 0x00, 2})});
    cases.push_back({"correction before the grid", AllRawStream(0, {0, 0xFF, 0xFF, 2})});
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.stream).result, 0) << c.what;
    }
}

TEST(BlxDecodeTileTest, CorruptedStreamsNeverLeaveTheirBuffers)
{
    // Flipped bytes and cut tails, through both stages; the buffers are exactly as large as
    // the decoder is told, so a stray access shows under the sanitizers.
    const std::vector<uint8_t> stream = CBlxTileEncoder::EncodeStream(CBlxTileEncoder::TerrainGrid(8));
    const std::vector<uint8_t> coded = CBlxTileEncoder::HuffmanEncode(stream);
    uint32_t state = 12345;
    auto next = [&]() { return state = state * 1103515245u + 12345u; };
    int decoded = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> damaged = round % 2 == 0 ? stream : coded;
        for (int k = 0; k < 1 + round % 4; ++k) {
            damaged[(next() >> 8) % damaged.size()] ^= static_cast<uint8_t>(1u << ((next() >> 8) % 8));
        }
        if (round % 5 == 0) {
            damaged.resize((next() >> 8) % damaged.size() + 1);
        }
        if (round % 2 == 0) {
            decoded += Decode(damaged).result;
            continue;
        }
        std::vector<uint8_t> slot(stream.size());
        const uint32_t n = BlxHuffmanDecode(damaged.data(), static_cast<uint32_t>(damaged.size()), slot.data(),
                                            static_cast<uint32_t>(slot.size()));
        ASSERT_LE(n, slot.size());
        slot.resize(n);
        decoded += Decode(slot).result;
    }
    // Many damaged streams still decode (into wrong heights): the format has no checksum.
    EXPECT_GT(decoded, 0);
}

}  // namespace

TEST(BlxInverseStepTest, PredictionSubtractsTheNextHighValue)
{
    // One line of four pairs, worked by hand: d[2] = 8 is restored first and then takes
    // 2/8 off d[1]'s prediction: d[1] = (0 - 16 + 3) >> 3 = -2.
    const BlxDims dims{4, 1, 4};
    const int16_t low[4] = {0, 0, 0, 0};
    int16_t high[4] = {0, 0, 8, 0};
    int16_t out[8] = {};
    BlxInverseRows(out, dims, low, high);
    const int16_t expected[8] = {0, 0, -1, 1, 4, -4, 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(out[i], expected[i]) << i;
    }
    struct Case {
        int16_t s[4];
        int32_t k, next, prediction;
    } cases[] = {
        {{0, 0, 0, 0}, 1, 8, -2},   // (-16 + 3) >> 3
        {{0, 0, 0, 0}, 1, -8, 2},   // (16 + 3) >> 3
        {{8, 0, 0, 0}, 1, 0, 2},    // (16 + 3) >> 3
        {{0, 0, 8, 0}, 1, 0, -3},   // (-24 + 3) >> 3
        {{4, 0, 0, 0}, 0, 99, 1},   // first pair: (s0 - s1) >> 2, no high value
        {{0, 0, 0, 4}, 3, 99, -1},  // last pair: (s2 - s3) >> 2
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlxPredict(c.s, 1, 4, c.k, c.next), c.prediction) << c.k << " " << c.next;
    }
}

TEST(BlxDecodeTileTest, CodebooksLieInTheTopOfTheGridFinestBandHighest)
{
    const std::vector<uint8_t> stream = CBlxTileEncoder::EncodeStream(CBlxTileEncoder::TerrainGrid(2));
    const Decoded d = Decode(stream);
    ASSERT_EQ(d.result, 1);
    // Level 1 band 3 at 16384 - 256, its bands 2 and 1 below, down to level 4 band 1 at
    // 16384 - 3072.
    int coded = 0;
    for (int32_t level = 1; level <= 4; ++level) {
        for (int32_t b = 1; b <= 3; ++b) {
            const BlxBand& band = d.layout.bands[level - 1][b];
            if (band.codebookSize == 0) {
                continue;
            }
            ++coded;
            const ptrdiff_t at = band.codebook - d.grid.data();
            EXPECT_EQ(at, kBlxTileSamples - 256 * ((level - 1) * 3 + (4 - b))) << level << " " << b;
        }
    }
    EXPECT_GT(coded, 6);
}
