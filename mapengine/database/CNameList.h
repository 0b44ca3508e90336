// A growable list of names, each a copy on the engine heap; a name's id is its position.
#pragma once

#include <cstdint>

class CNameList {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr uint16_t kGrowthStep = 10;

    CNameList() = default;
    ~CNameList();
    CNameList(const CNameList&) = delete;
    CNameList& operator=(const CNameList&) = delete;

    // Room for capacity names; only ever grows. The names move into fresh copies. 1, or 0
    // when memory runs out (the list is then unchanged).
    int Reserve(uint16_t capacity);
    // Appends a copy of name (growing by ten when full); its index, or kNone when memory
    // runs out or the list is full.
    uint16_t Add(const char* name);
    // The first index holding exactly name (case-sensitive), or kNone.
    uint16_t IndexOf(const char* name) const;

    uint16_t Count() const { return m_count; }
    uint16_t Capacity() const { return m_capacity; }
    const char* At(uint16_t index) const { return index < m_count ? m_names[index] : nullptr; }

private:
    char** m_names = nullptr;
    uint16_t m_count = 0;
    uint16_t m_capacity = 0;
};
