// The name groups of the open map set, as the map configuration fills them: a fixed number of
// engine-wide groups sharing one name pool, word-list cache and additional-field registry,
// the search-group lists they give, and the sort orders the groups name. Filled on the
// configuration thread; read-only afterwards. A group is made the first time it is asked for,
// so a set may be sized for the largest map set at the cost of a pointer a group; readers on
// other threads ask only for the groups the configuration made.
#pragma once

#include "CNameGroupTable.h"
#include "IMapSearchGroups.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNameList;
class CNameWordListCache;
class CStringPool;

class CNameGroupSet final : public IMapSearchGroups {
public:
    // pool: where group names are interned (may be null); not owned.
    CNameGroupSet(uint32_t capacity, CStringPool* pool);
    ~CNameGroupSet() override;
    CNameGroupSet(const CNameGroupSet&) = delete;
    CNameGroupSet& operator=(const CNameGroupSet&) = delete;

    INameGroupTable* GetGroup(uint32_t group) override { return Group(group); }
    // Null beyond the capacity (or when memory runs out).
    CNameGroupTable* Group(uint32_t group);
    // The record's groups are its search-group pair's run; see CSearchGroupList.
    bool ParseGroupList(const char* text, const CMapRecord& record, CMapRecord::SearchGroupList& list) override;
    int32_t FindSortTable(const char* name) const override;
    int32_t SortTableOfFile(const char* path) override;

    uint32_t Capacity() const { return static_cast<uint32_t>(m_groups.size()); }
    const CNameList& FieldNames() const { return *m_fieldNames; }
    // The groups made so far.
    uint32_t MadeCount() const { return m_made; }

private:
    std::vector<std::unique_ptr<CNameGroupTable>> m_groups;
    std::vector<const CNameGroupTable*> m_view;
    std::unique_ptr<CNameWordListCache> m_lists;
    std::unique_ptr<CNameList> m_fieldNames;
    CStringPool* m_pool;
    uint32_t m_made = 0;
};
