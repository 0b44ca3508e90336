#include "CNameList.h"

#include "EngMemory.h"

#include <cstring>

namespace {

char* CopyName(const char* name)
{
    const size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(EngAlloc(length + 1));
    if (copy != nullptr) {
        std::memcpy(copy, name, length + 1);
    }
    return copy;
}

void FreeNames(char** names, uint16_t count)
{
    for (uint16_t i = 0; i < count; ++i) {
        EngFree(names[i]);
    }
}

}  // namespace

CNameList::~CNameList()
{
    if (m_names != nullptr) {
        FreeNames(m_names, m_count);
        EngFree(m_names);
    }
}

int CNameList::Reserve(uint16_t capacity)
{
    if (capacity <= m_capacity) {
        return 1;
    }
    auto* names = static_cast<char**>(EngAlloc(sizeof(char*) * capacity));
    if (names == nullptr) {
        return 0;
    }
    std::memset(names, 0, sizeof(char*) * capacity);
    for (uint16_t i = 0; i < m_count; ++i) {
        names[i] = CopyName(m_names[i]);
        if (names[i] == nullptr) {
            FreeNames(names, i);
            EngFree(names);
            return 0;
        }
    }
    if (m_names != nullptr) {
        FreeNames(m_names, m_count);
        EngFree(m_names);
    }
    m_names = names;
    m_capacity = capacity;
    return 1;
}

uint16_t CNameList::Add(const char* name)
{
    if (name == nullptr || m_count == kNone) {
        return kNone;
    }
    if (m_count == m_capacity) {
        const uint32_t grown = static_cast<uint32_t>(m_capacity) + kGrowthStep;
        if (!Reserve(static_cast<uint16_t>(grown < kNone ? grown : kNone))) {
            return kNone;
        }
    }
    char* copy = CopyName(name);
    if (copy == nullptr) {
        return kNone;
    }
    m_names[m_count] = copy;
    return m_count++;
}

uint16_t CNameList::IndexOf(const char* name) const
{
    if (name == nullptr) {
        return kNone;
    }
    for (uint16_t i = 0; i < m_count; ++i) {
        if (std::strcmp(m_names[i], name) == 0) {
            return i;
        }
    }
    return kNone;
}
