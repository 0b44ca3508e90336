// The expansion table of an 8-bit sort order: the search form of a character may be several
// bytes (a ligature spelled out), and several bytes may stand for one (a digraph). Read from
// a sort-order file, so every offset it holds is checked against its pool when it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CCharExpansionTable {
public:
    // The most bytes one character expands to.
    static constexpr size_t kMaxExpansion = 7;

    // Reads a table block of at most size bytes: the bytes it took, or 0 when the block is
    // cut short or one of its entries (or key values) points past its pool.
    size_t Read(const uint8_t* data, size_t size);
    // Appends the search form of the character at the cursor to out (room for kMaxExpansion
    // bytes), moves the cursor past it and answers the bytes appended. A lead byte none of
    // whose keys matches the text stands for itself. At the end of the text nothing moves.
    size_t ExpandChar(uint8_t* out, const char*& cursor) const;
    // Whether the byte lies in one of the table's ranges (bounds included).
    bool InRange(uint8_t byte) const;
    bool IsEmpty() const { return m_empty; }

private:
    static constexpr uint16_t kKeysFlag = 0x8000;
    static constexpr uint16_t kPoolFlag = 0x4000;
    static constexpr uint16_t kOffsetMask = 0x3FF;

    size_t Emit(uint16_t value, uint8_t* out) const;
    bool ValueFits(uint16_t value) const;
    bool KeysFit(uint8_t lead, uint16_t entry) const;

    bool m_empty = true;
    uint16_t m_entries[256] = {};
    std::vector<uint8_t> m_pool;
    std::vector<uint8_t> m_keys;
    std::vector<uint8_t> m_ranges;   // pairs low, high
};
