#include "CLetterList.h"

#include <cstring>
#include <string_view>

CLetterList::CLetterList(uint32_t firstCapacity) : m_data(firstCapacity > 0 ? firstCapacity : 1, '\0') {}

void CLetterList::Clear()
{
    m_length = 0;
    m_count = 0;
    matchCount = 0;
    m_data[0] = '\0';
}

void CLetterList::Reset()
{
    Clear();
    fromFile = 0;
}

void CLetterList::Append(const char* character, size_t bytes)
{
    if (character == nullptr || bytes == 0 || m_count == UINT16_MAX) {
        return;
    }
    const size_t needed = m_length + bytes + 1;
    if (needed > m_data.size()) {
        size_t capacity = m_data.size();
        while (capacity < needed) {
            capacity += kGrowthStep;
        }
        m_data.resize(capacity, '\0');
    }
    std::memcpy(m_data.data() + m_length, character, bytes);
    m_length += static_cast<uint32_t>(bytes);
    m_data[m_length] = '\0';
    ++m_count;
}

bool CLetterList::Contains(const char* character, size_t bytes) const
{
    if (character == nullptr || bytes == 0) {
        return false;
    }
    const std::string_view text(m_data.data(), m_length);
    return text.find(std::string_view(character, bytes)) != std::string_view::npos;
}
