// The byte-pair lists of the lane table: a list of lane pairs, and the arm descriptors that
// give each junction arm its pairs and a 16-bit value. Copies are deep.
#pragma once

#include <cstdint>
#include <vector>

class CLanePairs {
public:
    static constexpr uint32_t kMaxPairs = 255;

    CLanePairs() = default;
    // The first count pairs of bytes (2 x count bytes), at most kMaxPairs of them.
    CLanePairs(const uint8_t* bytes, uint32_t count);

    void Clear() { m_bytes.clear(); }
    uint8_t Count() const { return static_cast<uint8_t>(m_bytes.size() / 2); }
    const uint8_t* Pairs() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    // 1 + the largest first byte of the pairs; 0 without pairs.
    uint32_t LaneCount() const;

private:
    std::vector<uint8_t> m_bytes;
};

class CArmDescriptorList {
public:
    static constexpr uint32_t kMaxElements = 255;

    // 0 when the list already holds kMaxElements.
    int Add(const CLanePairs& pairs, uint16_t value);
    uint8_t Count() const { return static_cast<uint8_t>(m_elements.size()); }
    // 0 when index is not below the count; else the element's value, a copy of its pairs
    // into the caller's list, and its lane count.
    int GetElement(uint32_t index, uint16_t* value, uint32_t* laneCount, CLanePairs* pairs) const;

private:
    struct Element {
        CLanePairs pairs;
        uint16_t value;
    };
    std::vector<Element> m_elements;
};
