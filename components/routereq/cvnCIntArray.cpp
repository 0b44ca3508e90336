#include "cvnCIntArray.h"

#include <algorithm>
#include <new>

cvnCIntArray& cvnCIntArray::operator=(const cvnCIntArray& other)
{
    if (&other != this) {
        if (other.m_count == 0) {
            Clear();
        } else {
            Assign(other.m_count, other.m_values);
        }
    }
    return *this;
}

void cvnCIntArray::Clear()
{
    delete[] m_values;
    m_values = nullptr;
    m_count = 0;
}

int cvnCIntArray::Assign(uint32_t count, const int32_t* values)
{
    if (count == 0 || values == nullptr) {
        Clear();
        return -1;
    }
    // Copied before the old values go: values may be this array's own.
    auto* copy = new (std::nothrow) int32_t[count];
    if (copy == nullptr) {
        Clear();
        return -1;
    }
    std::copy(values, values + count, copy);
    Clear();
    m_values = copy;
    m_count = count;
    return 0;
}

void cvnCIntArray::Append(int32_t value)
{
    if (m_count == UINT32_MAX) {
        return;
    }
    auto* grown = new (std::nothrow) int32_t[m_count + 1];
    if (grown == nullptr) {
        return;
    }
    std::copy(m_values, m_values + m_count, grown);
    grown[m_count] = value;
    delete[] m_values;
    m_values = grown;
    ++m_count;
}
