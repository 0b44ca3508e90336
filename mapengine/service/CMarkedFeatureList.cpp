#include "CMarkedFeatureList.h"

#include "EngMemory.h"

#include <cstring>

bool CMarkedFeatureList::Contains(const CFeaturePos& pos) const
{
    for (uint32_t i = 0; i < m_count; ++i) {
        const CFeaturePos& f = m_features[i];
        if (f.mapIndex == pos.mapIndex && f.layerId == pos.layerId && f.cellNumber == pos.cellNumber &&
            f.recordIndex == pos.recordIndex)
            return true;
    }
    return false;
}

int CMarkedFeatureList::Set(const CFeaturePos* features, uint32_t count)
{
    DropFeatures();
    if (features == nullptr || count == 0)
        return 1;
    if (count > UINT32_MAX / sizeof(CFeaturePos))
        return 0;
    auto* copy = static_cast<CFeaturePos*>(EngPoolAlloc(count * sizeof(CFeaturePos), 0));
    if (copy == nullptr)
        return 0;
    std::memcpy(copy, features, count * sizeof(CFeaturePos));
    m_features = copy;
    m_count = count;
    return 1;
}

uint32_t CMarkedFeatureList::GetBox(int32_t out[kBoxWords]) const
{
    if (out != nullptr)
        std::memcpy(out, m_box, sizeof m_box);
    return m_count;
}

void CMarkedFeatureList::SetBox(const int32_t box[4])
{
    if (box != nullptr)
        std::memcpy(m_box, box, 4 * sizeof(int32_t));
}

void CMarkedFeatureList::DropFeatures()
{
    EngPoolFree(m_features);
    m_features = nullptr;
    m_count = 0;
}

void CMarkedFeatureList::Clear()
{
    DropFeatures();
    std::memset(m_box, 0, sizeof m_box);
}
