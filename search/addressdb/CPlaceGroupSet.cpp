#include "CPlaceGroupSet.h"

#include "CFileProvider.h"
#include "CPlaceGroupDatabase.h"

#include <new>

CPlaceGroupSet::CPlaceGroupSet(const IPlaceGroupMapList* list, void* workArea) : m_list(list)
{
    const uint16_t count = list != nullptr ? list->MapSetCount() : 0;
    m_cursors.resize(count);
    for (uint16_t i = 0; i < count; ++i) {
        std::string path;
        uint16_t mapIndex = 0;
        if (!list->FirstMapFile(i, &path, &mapIndex) || path.empty()) {
            continue;
        }
        const char* folder = CFileProvider::GetDirectory(path.c_str());
        if (folder == nullptr) {
            continue;
        }
        // The provider's texts last until the thread's next call: copy before joining.
        const std::string directory = folder;
        const char* joined = CFileProvider::JoinPath(directory.c_str(), kConfigName);
        if (joined == nullptr) {
            continue;
        }
        const std::string config = joined;
        if (CFileProvider::Exists(config.c_str()) == 0) {
            continue;
        }
        auto* database = new (std::nothrow) CPlaceGroupDatabase(config.c_str(), mapIndex);
        if (database == nullptr) {
            continue;
        }
        if (!database->Open(workArea)) {
            delete database;
            continue;
        }
        m_cursors[i].reset(new (std::nothrow) CDbZipCursor(database));
        if (m_cursors[i] == nullptr) {
            delete database;
        }
    }
}

std::unique_ptr<CPlaceGroupSet> CPlaceGroupSet::Clone(void* workArea) const
{
    if (m_list == nullptr || m_cursors.empty()) {
        return nullptr;
    }
    std::unique_ptr<CPlaceGroupSet> clone(new (std::nothrow) CPlaceGroupSet());
    if (clone == nullptr) {
        return nullptr;
    }
    clone->m_list = m_list;
    clone->m_cursors.resize(m_cursors.size());
    for (size_t i = 0; i < m_cursors.size(); ++i) {
        if (m_cursors[i] == nullptr) {
            continue;
        }
        CPlaceGroupDatabase* database = m_cursors[i]->Database()->Clone(workArea);
        if (database == nullptr) {
            continue;
        }
        clone->m_cursors[i].reset(new (std::nothrow) CDbZipCursor(database));
        if (clone->m_cursors[i] == nullptr) {
            delete database;
        }
    }
    return clone;
}
