// A growable list of pointers to type names (the names stay with their owner).
#pragma once

#include <cstdint>

class CTypeNameList {
public:
    static constexpr uint32_t kGrowthStep = 10;

    CTypeNameList() = default;
    ~CTypeNameList();
    CTypeNameList(const CTypeNameList&) = delete;
    CTypeNameList& operator=(const CTypeNameList&) = delete;

    // 1, or 0 when memory runs out (the list is then unchanged).
    int Reserve(uint32_t total);
    int Append(const char* name);
    // Empties the list; the capacity remains.
    void Empty() { m_count = 0; }

    uint32_t Count() const { return m_count; }
    const char* operator[](uint32_t i) const { return m_names[i]; }

private:
    const char** m_names = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
};
