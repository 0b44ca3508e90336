#include "CNameGroupSet.h"

#include "CDbCollation.h"
#include "CNameList.h"
#include "DbSortOrders.h"
#include "DbStreetNames.h"
#include "EngMemory.h"

#include <new>

CNameGroupSet::CNameGroupSet(uint32_t capacity, CStringPool* pool)
    : m_groups(capacity),
      m_view(capacity, nullptr),
      m_lists(std::make_unique<CNameWordListCache>()),
      m_fieldNames(std::make_unique<CNameList>()),
      m_pool(pool)
{
}

CNameGroupTable* CNameGroupSet::Group(uint32_t group)
{
    if (group >= m_groups.size()) {
        return nullptr;
    }
    std::unique_ptr<CNameGroupTable>& slot = m_groups[group];
    if (slot == nullptr) {
        slot.reset(new (std::nothrow) CNameGroupTable());
        if (slot == nullptr) {
            return nullptr;
        }
        CNameGroupTable::Context context;
        context.names = m_pool;
        context.lists = m_lists.get();
        context.fieldNames = m_fieldNames.get();
        context.groups = m_view.data();
        // Brand names are shared with the groups before a group; the whole array is given and
        // every group may only look at groups that already read theirs (a slot not made yet
        // is null).
        context.groupCount = static_cast<uint32_t>(m_view.size());
        slot->SetContext(context);
        slot->groupNumber = static_cast<uint16_t>(group);
        m_view[group] = slot.get();
        ++m_made;
    }
    return slot.get();
}

// The groups release their word lists before the cache does.
CNameGroupSet::~CNameGroupSet() { m_groups.clear(); }

bool CNameGroupSet::ParseGroupList(const char* text, const CMapRecord& record, CMapRecord::SearchGroupList& list)
{
    const CMapRecord::IndexPair run = record.pairs[CMapRecord::kSearchGroupPair];
    if (run.first < 0 || static_cast<uint32_t>(run.first) + run.count > m_view.size()) {
        return false;
    }
    CSearchGroupList parsed;
    parsed.Parse(text, m_view.data(), static_cast<uint16_t>(run.first), run.count);
    list.Clear();
    if (parsed.count <= 0) {
        return true;
    }
    list.groups = static_cast<uint16_t*>(EngAlloc(sizeof(uint16_t) * parsed.groups.size()));
    if (list.groups == nullptr) {
        return false;
    }
    for (uint16_t group : parsed.groups) {
        list.groups[list.count++] = group;
    }
    return true;
}

int32_t CNameGroupSet::FindSortTable(const char* name) const
{
    const uint16_t index = FindCollationIndex(name, kDbNoCollation);
    return index == kDbNoCollation ? -1 : index;
}

int32_t CNameGroupSet::SortTableOfFile(const char* path)
{
    const uint16_t index = LoadSortOrder(path);
    return index == kDbNoCollation ? -1 : index;
}
