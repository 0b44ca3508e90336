#include "CStringPairArray.h"

#include "EngMemory.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

CStringPairArray::~CStringPairArray()
{
    Clear();
}

void CStringPairArray::Clear()
{
    RemoveAll();
    EngFree(m_pairs);
    m_pairs = nullptr;
    m_capacity = 0;
}

void CStringPairArray::RemoveAll()
{
    for (uint32_t i = 0; i < m_count; ++i) {
        std::destroy_at(&m_pairs[i]);
    }
    m_count = 0;
}

int CStringPairArray::Grow()
{
    if (m_capacity > UINT32_MAX - m_growthStep) {
        return 0;
    }
    const uint32_t capacity = m_capacity + m_growthStep;
    auto* pairs = static_cast<Pair*>(EngAlloc(sizeof(Pair) * static_cast<size_t>(capacity)));
    if (pairs == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < m_count; ++i) {
        new (&pairs[i]) Pair{std::move(m_pairs[i].key), std::move(m_pairs[i].value)};
        std::destroy_at(&m_pairs[i]);
    }
    EngFree(m_pairs);
    m_pairs = pairs;
    m_capacity = capacity;
    return 1;
}

int CStringPairArray::Add(const char* key, const char* value)
{
    const char* k = key != nullptr ? key : "";
    const char* v = value != nullptr ? value : "";
    Pair pair;
    if (!pair.key.Assign(k, std::strlen(k)) || !pair.value.Assign(v, std::strlen(v))) {
        return 0;
    }
    if (m_count == m_capacity && !Grow()) {
        return 0;
    }
    new (&m_pairs[m_count]) Pair{std::move(pair.key), std::move(pair.value)};
    ++m_count;
    return 1;
}
