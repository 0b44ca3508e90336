// The address database handle's letter ranges: the 39 pairs of the last five layer tables
// asked for, most recently used kept. A key is the whole 32-bit value a key cursor carries;
// its low 16 bits name the layer table that fills an entry.
#pragma once

#include "CDbKeyCursor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

class CLetterRangeCache final : public IDbLetterRangeSource {
public:
    static constexpr size_t kEntries = 5;
    // Fills the ranges of a key; false when the table has none.
    using Filler = std::function<bool(uint32_t key, CDbLetterRange out[kDbLetterPositions])>;

    explicit CLetterRangeCache(Filler filler = {}) : m_filler(std::move(filler)) {}
    void SetFiller(Filler filler) { m_filler = std::move(filler); }
    // Forgets every entry (a clone starts with none).
    void Clear();

    const CDbLetterRange* GetLetterIndex(const void* key) override;
    const CDbLetterRange* Get(uint32_t key);

    static const void* KeyOf(uint32_t key) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(key)); }

private:
    struct Entry {
        uint32_t key = 0xFFFFFFFFu;
        bool filled = false;   // a failed fill leaves the entry matching no key
        std::array<CDbLetterRange, kDbLetterPositions> table{};
    };

    Filler m_filler;
    std::array<Entry, kEntries> m_entries{};
    // Entry indexes, the most recent first.
    std::array<uint8_t, kEntries> m_order{0, 1, 2, 3, 4};
};
