// Writes sort-order files for tests and fuzz seeds, by the format's own offsets: the 8-bit
// form (1-127 tables, code page, expansion block) and the UTF-8 form (codes and 16-bit
// tables). Fields can be set to values a reader must refuse.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvnAddressTesting {

// An expansion table block: 256 entries, the expansion pool, the key pool and byte ranges.
struct ExpansionBlock {
    std::array<uint16_t, 256> entries{};
    std::string pool;
    std::string keys;
    std::vector<std::pair<uint8_t, uint8_t>> ranges;
    // Lengths written into the header; the real ones unless set.
    std::optional<uint16_t> poolLength;
    std::optional<uint16_t> keyLength;

    // Every byte stands for itself.
    static ExpansionBlock Identity();
    // Entry value: count bytes of the pool from offset.
    static uint16_t PoolValue(uint16_t offset, uint16_t count) { return static_cast<uint16_t>(0x4000 | count << 10 | offset); }
    static uint16_t KeysValue(uint16_t offset) { return static_cast<uint16_t>(0x8000 | offset); }
    // Appends a key (its bytes, the first the lead byte) with its entry value; its offset.
    uint16_t AddKey(const std::string& bytes, uint16_t value);
    std::string Pack() const;
};

struct ByteSortOrder {
    uint8_t tables = 4;   // n, written as the first byte
    std::array<uint8_t, 256> primary{};
    std::array<uint8_t, 256> secondary{};
    std::array<uint8_t, 256> conversion{};
    std::array<uint16_t, 256> codePage{};
    std::optional<int32_t> codePageNumber;   // written at 1281 when set
    std::string expansion;                   // the block at 1285
    // The built-in "COMPOSITE_KEY" tables and Windows-1252, no code page number.
    static ByteSortOrder Builtin();
    std::string Pack() const;
};

struct Utf8SortOrder {
    uint8_t marker = 0;
    uint8_t version = 1;
    uint16_t flags = 0x8000;
    std::vector<uint16_t> codes;
    std::vector<uint16_t> primary;      // written when flag 0x4000 is set
    std::vector<uint16_t> secondary;    // 0x2000
    std::vector<uint16_t> conversion;   // 0x1000
    std::optional<uint32_t> declaredCount;   // the code count written; codes.size() unless set
    std::string Pack() const;
};

}  // namespace cvnAddressTesting
