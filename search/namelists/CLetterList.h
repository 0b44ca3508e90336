// The answer of every next-letter query: the characters that may follow a typed prefix, packed
// one after another in the list's code page, and the number of names that begin with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CLetterList {
public:
    static constexpr uint32_t kGrowthStep = 192;

    explicit CLetterList(uint32_t firstCapacity = kGrowthStep);

    // Count, length and match count back to 0; the code page and the from-file flag stay.
    void Clear();
    // Empty as a fresh answer: also from file 0.
    void Reset();

    // Copies the character's bytes behind the last one and counts it.
    void Append(const char* character, size_t bytes);
    // A substring search for the character's bytes in the packed text.
    bool Contains(const char* character, size_t bytes) const;

    const char* Data() const { return m_data.data(); }
    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return static_cast<uint32_t>(m_data.size()); }
    uint16_t Count() const { return m_count; }

    int32_t fromFile = 1;
    uint16_t matchCount = 0;
    uint32_t codePage = 1252;

private:
    std::vector<char> m_data;
    uint32_t m_length = 0;
    uint16_t m_count = 0;
};
