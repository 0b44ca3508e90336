#include "IMapOpenChooser.h"

#include "CMapSetConfig.h"

uint32_t CMapLanguageList::GetCount(uint32_t index)
{
    if (index == kAllFiles) {
        return Collect() ? m_union.count : 0;
    }
    const CMapRange* file = m_config.GetMapSet(index);
    return file != nullptr ? file->languageCount : 0;
}

const int32_t* CMapLanguageList::GetLanguages(uint32_t index)
{
    if (index == kAllFiles) {
        return Collect() && m_union.count != 0 ? m_union.items : nullptr;
    }
    const CMapRange* file = m_config.GetMapSet(index);
    return file != nullptr ? file->languages : nullptr;
}

bool CMapLanguageList::Collect()
{
    if (m_collected) {
        return true;
    }
    for (uint32_t i = 0; i < m_config.GetMapSetCount(); ++i) {
        const CMapRange* file = m_config.GetMapSet(i);
        for (uint32_t j = 0; j < file->languageCount; ++j) {
            const int32_t language = file->languages[j];
            uint32_t k = 0;
            while (k < m_union.count && m_union.items[k] != language) {
                ++k;
            }
            if (k == m_union.count && !m_union.Append(language)) {
                m_union.Free();
                return false;
            }
        }
    }
    m_collected = true;
    return true;
}
