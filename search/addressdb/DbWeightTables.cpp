#include "DbWeightTables.h"

#include <algorithm>
#include <cstring>

CByteWeightTable::CByteWeightTable(const uint8_t* bytes, bool owned) : m_bytes(bytes)
{
    if (owned) {
        std::memcpy(m_copy, bytes, sizeof m_copy);
        m_bytes = m_copy;
    }
}

CWordWeightTable::CWordWeightTable(const uint16_t* codes, const uint16_t* values, size_t n)
    : m_weights(new uint16_t[65536])
{
    std::fill_n(m_weights.get(), 65536, uint16_t{0xFFFF});
    for (size_t i = 0; i < n; ++i) {
        m_weights[codes[i]] = values[i];
        m_first = codes[i] < m_first ? codes[i] : m_first;
        m_last = codes[i] > m_last ? codes[i] : m_last;
    }
}
