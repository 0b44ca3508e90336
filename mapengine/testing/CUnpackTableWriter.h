// Builds unpack table files and packs data with them, for tests and benchmarks.
//
// The code is a canonical prefix code: codes are ordered by length, then by symbol, and the
// symbols array lists the symbols in that order, so a short code's lookup value is its place
// in the order. Literals of at most 8 bits placed below 254 are short codes; the end code,
// dictionary strings and further codes of at most 8 bits take escape 254, longer codes 255.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CUnpackTable;

namespace cvnMapTesting {

// The parts of an unpack table file as they are written. A test may change any of them,
// header words included, so that a file disagrees with its own sizes.
struct UnpackTableImage {
    std::array<uint32_t, 7> header{};
    std::array<uint8_t, 256> lookup{};
    std::vector<uint8_t> codeLengths;
    std::vector<uint32_t> limits;
    std::vector<int16_t> offsets;
    std::vector<int16_t> symbols;
    std::vector<uint16_t> dictionaryIndex;
    std::string dictionary;

    // Header, lookup and the arrays in file order, little-endian, as the parts hold them.
    std::string Build() const;
};

class CUnpackTableWriter {
public:
    static constexpr int kEndSymbol = 256;
    static constexpr uint32_t kMaxCodeLength = 24;

    // lengths[symbol] for the 257 + dictionary.size() symbols, each 1 to kMaxCodeLength bits;
    // the lengths must make a complete prefix code.
    CUnpackTableWriter(std::vector<uint8_t> lengths, std::vector<std::string> dictionary);
    // Code lengths of a Huffman code over the symbols Encode makes of sample, every symbol
    // counted once more so that any data can be packed; no code longer than maxLength bits.
    static CUnpackTableWriter ForSample(std::string_view sample, std::vector<std::string> dictionary,
                                        uint32_t maxLength = kMaxCodeLength);

    const UnpackTableImage& Image() const { return m_image; }
    // The symbols Encode packs: at each position the longest dictionary string of at least two
    // bytes that matches, else the byte.
    std::vector<int> Symbols(std::string_view plain) const;
    // The codes of the symbols, most significant bit first, padded with zero bits to a byte.
    std::string Pack(const std::vector<int>& symbols) const;
    // Pack of Symbols(plain), followed by the end code when asked.
    std::string Encode(std::string_view plain, bool endCode = true) const;

    // Puts the image into a table without going through a file (benchmarks); false when the
    // arrays cannot be allocated.
    bool Fill(CUnpackTable& table) const;

private:
    struct Code {
        uint32_t bits;
        uint8_t length;
    };

    std::vector<uint8_t> m_lengths;
    std::vector<std::string> m_dictionary;
    std::vector<Code> m_codes;   // by symbol
    UnpackTableImage m_image;
};

}  // namespace cvnMapTesting
