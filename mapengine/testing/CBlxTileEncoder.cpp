#include "CBlxTileEncoder.h"

#include "BlxDecoder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>

namespace cvnMapTesting {

namespace {

int32_t FloorDiv(int32_t a, int32_t b)
{
    int32_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// Predictor B of the S+P transform: h^[n] = 2/8 (l[n-1] - l[n]) + 3/8 (l[n] - l[n+1]) - 2/8 h[n+1],
// rounded down after adding 3/8; the ends use 1/4 of the one low difference they have.
int32_t Prediction(const std::vector<int32_t>& s, const std::vector<int32_t>& d, size_t k)
{
    const size_t w = s.size();
    if (k == w - 1) {
        return FloorDiv(s[w - 2] - s[w - 1], 4);
    }
    if (k == 0) {
        return FloorDiv(s[0] - s[1], 4);
    }
    return FloorDiv(2 * (s[k - 1] - s[k]) + 3 * (s[k] - s[k + 1]) - 2 * d[k + 1] + 3, 8);
}

// One forward step on a line of 2w samples: low values and predicted high values.
void ForwardLine(const std::vector<int32_t>& x, std::vector<int32_t>& low, std::vector<int32_t>& high)
{
    const size_t w = x.size() / 2;
    std::vector<int32_t> s(w), d(w);
    for (size_t k = 0; k < w; ++k) {
        d[k] = x[2 * k] - x[2 * k + 1];
        s[k] = x[2 * k] - FloorDiv(d[k] + 1, 2);   // ceil(d / 2)
    }
    low = s;
    high.assign(w, 0);
    for (size_t k = w; k-- > 0;) {
        high[k] = static_cast<int16_t>(d[k] - Prediction(s, d, k));
    }
}

using Plane = std::vector<std::vector<int32_t>>;   // [row][column]

void PutI16(std::vector<uint8_t>& out, int32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

struct EncodedBand {
    std::vector<uint8_t> entry;
    std::vector<uint8_t> data;
};

EncodedBand EncodeBand(const std::vector<int32_t>& samples, bool mayCode, int32_t maxValues)
{
    EncodedBand band;
    std::map<int32_t, int32_t> values;
    for (int32_t v : samples) {
        if (v != 0 && values.size() <= static_cast<size_t>(maxValues)) {
            values.emplace(v, 0);
        }
    }
    if (!mayCode || values.size() > static_cast<size_t>(maxValues)) {
        band.entry.push_back(0);
        for (int32_t v : samples) {
            PutI16(band.data, v);
        }
        return band;
    }
    int32_t index = 0;
    for (auto& [value, i] : values) {
        i = index++;
    }
    const int32_t k = index + 1;
    const int32_t maxRun = 257 - k;
    for (size_t i = 0; i < samples.size();) {
        if (samples[i] != 0) {
            band.data.push_back(static_cast<uint8_t>(values[samples[i]]));
            ++i;
            continue;
        }
        int32_t run = 0;
        while (i < samples.size() && samples[i] == 0 && run < maxRun) {
            ++run;
            ++i;
        }
        band.data.push_back(static_cast<uint8_t>(256 - run));
    }
    band.entry.push_back(static_cast<uint8_t>(k));
    for (auto& [value, i] : values) {
        PutI16(band.entry, value);
    }
    PutI16(band.entry, static_cast<int32_t>(band.data.size()));
    return band;
}

}  // namespace

int8_t CBlxTileEncoder::CorrectionDelta(int8_t base, int8_t value)
{
    const int32_t v = value;
    return static_cast<int8_t>((v % 2 == 0) ? base + v / 2 : (v - 1) / 2 - base);
}

std::vector<uint8_t> CBlxTileEncoder::EncodeStream(const std::vector<int16_t>& grid, const BlxEncodeOptions& options)
{
    if (grid.size() != static_cast<size_t>(kSamples)) {
        throw std::invalid_argument("a tile has 128 x 128 samples");
    }
    // Corrections are added after the inverse transform, so the transform sees the grid
    // without them.
    std::vector<int16_t> source = grid;
    int32_t position = 0;
    for (const BlxCorrection& c : options.corrections) {
        position += c.step;
        source.at(static_cast<size_t>(position)) =
            static_cast<int16_t>(source[static_cast<size_t>(position)] - CorrectionDelta(options.base, c.value));
    }

    Plane ll(kSide, std::vector<int32_t>(kSide));
    for (int32_t r = 0; r < kSide; ++r) {
        for (int32_t c = 0; c < kSide; ++c) {
            ll[r][c] = source[static_cast<size_t>(r * kSide + c)];
        }
    }
    std::vector<EncodedBand> bands;   // level 1 band 1 first
    for (int32_t level = 1; level <= 5; ++level) {
        const int32_t n = kSide >> level;   // band side
        // Columns: pairs of rows into a low and a high half of n rows each.
        Plane lowRows(n, std::vector<int32_t>(2 * n)), highRows(n, std::vector<int32_t>(2 * n));
        for (int32_t c = 0; c < 2 * n; ++c) {
            std::vector<int32_t> x(2 * n), lo, hi;
            for (int32_t r = 0; r < 2 * n; ++r) {
                x[r] = ll[r][c];
            }
            ForwardLine(x, lo, hi);
            for (int32_t r = 0; r < n; ++r) {
                lowRows[r][c] = lo[r];
                highRows[r][c] = hi[r];
            }
        }
        // Rows of each half: LL and band 1 from the low half, bands 2 and 3 from the high one.
        Plane next(n, std::vector<int32_t>(n)), b1 = next, b2 = next, b3 = next;
        for (int32_t r = 0; r < n; ++r) {
            std::vector<int32_t> lo, hi;
            ForwardLine(lowRows[r], lo, hi);
            for (int32_t c = 0; c < n; ++c) {
                next[r][c] = lo[c];
                b1[r][c] = hi[c];
            }
            ForwardLine(highRows[r], lo, hi);
            for (int32_t c = 0; c < n; ++c) {
                b2[r][c] = lo[c];
                b3[r][c] = hi[c];
            }
        }
        std::vector<int32_t> s1, s2, s3;
        for (int32_t k = 0; k < n * n; ++k) {
            s1.push_back(b1[k % n][k / n]);   // band 1 column by column
            s2.push_back(b2[k / n][k % n]);
            s3.push_back(b3[k / n][k % n]);
        }
        const bool mayCode = options.codebooks && level < 5;
        bands.push_back(EncodeBand(s1, mayCode, options.maxCodebookValues));
        bands.push_back(EncodeBand(s2, mayCode, options.maxCodebookValues));
        bands.push_back(EncodeBand(s3, mayCode, options.maxCodebookValues));
        ll = next;
    }

    std::vector<uint8_t> out{options.leadByte};
    for (const EncodedBand& b : bands) {
        out.insert(out.end(), b.entry.begin(), b.entry.end());
    }
    for (const EncodedBand& b : bands) {
        out.insert(out.end(), b.data.begin(), b.data.end());
    }
    for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 4; ++c) {
            PutI16(out, ll[r][c]);
        }
    }
    if (!options.corrections.empty()) {
        out.push_back(static_cast<uint8_t>(options.base));
        for (const BlxCorrection& c : options.corrections) {
            PutI16(out, c.step);
            out.push_back(static_cast<uint8_t>(c.value));
        }
    }
    return out;
}

std::vector<uint8_t> CBlxTileEncoder::HuffmanEncode(const std::vector<uint8_t>& bytes, bool withEnd)
{
    const BlxHuffmanTable& table = BlxHuffman();
    uint32_t code[kBlxSymbolCount] = {};
    uint8_t length[kBlxSymbolCount] = {};
    for (int32_t i = 0; i < kBlxSymbolCount; ++i) {
        const BlxHuffmanTable::Entry& e = table.entries[i];
        code[e.symbol] = static_cast<uint32_t>(e.firstCode) >> (kBlxMaxCodeLength - e.length);
        length[e.symbol] = e.length;
    }
    std::vector<uint8_t> out;
    uint64_t bits = 0;
    int32_t count = 0;
    auto put = [&](int32_t symbol) {
        bits = bits << length[symbol] | code[symbol];
        count += length[symbol];
        while (count >= 8) {
            out.push_back(static_cast<uint8_t>(bits >> (count - 8)));
            count -= 8;
        }
    };
    for (uint8_t b : bytes) {
        put(b);
    }
    if (withEnd) {
        put(kBlxEndSymbol);
    }
    if (count > 0) {
        out.push_back(static_cast<uint8_t>(bits << (8 - count)));
    }
    return out;
}

std::vector<int16_t> CBlxTileEncoder::TerrainGrid(uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0.0, 6.283);
    const double p1 = phase(random), p2 = phase(random), p3 = phase(random);
    std::vector<int16_t> grid(kSamples);
    for (int32_t r = 0; r < kSide; ++r) {
        for (int32_t c = 0; c < kSide; ++c) {
            const double h = 900.0 + 4.0 * r - 2.5 * c + 300.0 * std::sin(c * 0.07 + p1) * std::cos(r * 0.05 + p2) +
                             40.0 * std::sin((r + c) * 0.31 + p3);
            grid[static_cast<size_t>(r * kSide + c)] = static_cast<int16_t>(std::lround(h));
        }
    }
    return grid;
}

std::vector<int16_t> CBlxTileEncoder::RandomGrid(uint32_t seed, int16_t low, int16_t high)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> value(low, high);
    std::vector<int16_t> grid(kSamples);
    for (int16_t& v : grid) {
        v = static_cast<int16_t>(value(random));
    }
    return grid;
}

}  // namespace cvnMapTesting
