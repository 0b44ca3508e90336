#include "CLanePairs.h"

#include <algorithm>

CLanePairs::CLanePairs(const uint8_t* bytes, uint32_t count)
{
    if (bytes != nullptr) {
        count = std::min(count, kMaxPairs);
        m_bytes.assign(bytes, bytes + 2 * count);
    }
}

uint32_t CLanePairs::LaneCount() const
{
    uint32_t lanes = 0;
    for (size_t i = 0; i < m_bytes.size(); i += 2) {
        lanes = std::max(lanes, static_cast<uint32_t>(m_bytes[i]) + 1);
    }
    return lanes;
}

int CArmDescriptorList::Add(const CLanePairs& pairs, uint16_t value)
{
    if (m_elements.size() >= kMaxElements) {
        return 0;
    }
    m_elements.push_back(Element{pairs, value});
    return 1;
}

int CArmDescriptorList::GetElement(uint32_t index, uint16_t* value, uint32_t* laneCount, CLanePairs* pairs) const
{
    if (index >= m_elements.size()) {
        return 0;
    }
    const Element& e = m_elements[index];
    *value = e.value;
    *pairs = e.pairs;
    *laneCount = e.pairs.LaneCount();
    return 1;
}
