#include "CUIntArray.h"

#include <cstdlib>
#include <cstring>

CUIntArray::~CUIntArray()
{
    std::free(m_values);
}

int CUIntArray::Reserve(uint32_t count)
{
    if (m_capacity >= count) {
        return 1;
    }
    auto* values = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(count) * sizeof(uint32_t)));
    if (values == nullptr) {
        return 0;
    }
    if (m_length > 0) {
        std::memcpy(values, m_values, static_cast<size_t>(m_length) * sizeof(uint32_t));
    }
    std::free(m_values);
    m_values = values;
    m_capacity = count;
    return 1;
}

int CUIntArray::Resize(uint32_t count, uint32_t fill)
{
    if (count <= m_length) {
        m_length = count;
        return 1;
    }
    if (!Reserve(count)) {
        return 0;
    }
    for (uint32_t i = m_length; i < count; ++i) {
        m_values[i] = fill;
    }
    m_length = count;
    return 1;
}
