#include "CTypeNameList.h"

#include <cstring>

#include "EngMemory.h"

CTypeNameList::~CTypeNameList()
{
    EngFree(m_names);
}

int CTypeNameList::Reserve(uint32_t total)
{
    if (total <= m_capacity) {
        return 1;
    }
    auto* names = static_cast<const char**>(EngAlloc(static_cast<size_t>(total) * sizeof(const char*)));
    if (names == nullptr) {
        return 0;
    }
    if (m_count > 0) {
        std::memcpy(names, m_names, m_count * sizeof(const char*));
    }
    EngFree(m_names);
    m_names = names;
    m_capacity = total;
    return 1;
}

int CTypeNameList::Append(const char* name)
{
    if (m_count == m_capacity) {
        const uint64_t grown = static_cast<uint64_t>(m_capacity) + kGrowthStep;
        if (grown > UINT32_MAX || Reserve(static_cast<uint32_t>(grown)) == 0) {
            return 0;
        }
    }
    m_names[m_count++] = name;
    return 1;
}
