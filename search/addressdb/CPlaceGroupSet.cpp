#include "CPlaceGroupSet.h"

#include "CFileProvider.h"
#include "CMapSetConfig.h"
#include "CPlaceGroupDatabase.h"

#include <algorithm>
#include <new>

CPlaceGroupSet::CPlaceGroupSet(const IPlaceGroupMapList* list, void* workArea)
    : m_list(list, [](const IPlaceGroupMapList*) {})
{
    Build(workArea);
}

CPlaceGroupSet::CPlaceGroupSet(std::shared_ptr<const IPlaceGroupMapList> list, void* workArea) : m_list(std::move(list))
{
    Build(workArea);
}

void CPlaceGroupSet::Build(void* workArea)
{
    const IPlaceGroupMapList* list = m_list.get();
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

// ---- The start-up's place search ----

std::shared_ptr<const CMapSetPlaceGroupList> CMapSetPlaceGroupList::Of(IMapSetConfig& config)
{
    auto* sets = dynamic_cast<CMapSetConfig*>(&config);
    if (sets == nullptr) {
        return nullptr;
    }
    sets->BuildEntries();
    auto list = std::make_shared<CMapSetPlaceGroupList>();
    const uint32_t count = std::min<uint32_t>(sets->GetRangeCount(), 0xFFFF);
    list->m_sets.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const auto* range = static_cast<const CMapRange*>(sets->GetRange(i));
        const CMapFileEntry* first = range != nullptr ? range->GetEntry(0) : nullptr;
        CRefStrStd path;
        if (first != nullptr && sets->GetEntryPath(*first, path) != 0 && path.c_str() != nullptr) {
            list->m_sets[i].path = path.c_str();
            list->m_sets[i].mapIndex = first->number;
        }
    }
    return list;
}

bool CMapSetPlaceGroupList::FirstMapFile(uint16_t set, std::string* path, uint16_t* mapIndex) const
{
    if (set >= m_sets.size() || m_sets[set].path.empty() || path == nullptr || mapIndex == nullptr) {
        return false;
    }
    *path = m_sets[set].path;
    *mapIndex = m_sets[set].mapIndex;
    return true;
}

IPlaceSearchConfig* CPlaceGroupFactory::Create(IMapSetConfig& config, void* dbHandle)
{
    std::shared_ptr<const CMapSetPlaceGroupList> list;
    try {
        list = CMapSetPlaceGroupList::Of(config);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return list != nullptr ? new (std::nothrow) CPlaceGroupSet(std::move(list), dbHandle) : nullptr;
}
