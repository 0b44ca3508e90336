// What a map's configuration needs of the address database's search groups: the engine-wide
// groups themselves (each map fills its run of them), the search-group list a SEARCH_GROUPS
// text gives, and the database's loaded sort tables. The address database installs its set;
// without one a map lists no search groups.
#pragma once

#include "CMapRecord.h"

#include <cstdint>

class INameGroupTable;

class IMapSearchGroups {
public:
    virtual ~IMapSearchGroups() = default;

    // The engine-wide group; null beyond the groups the set can hold.
    virtual INameGroupTable* GetGroup(uint32_t group) = 0;
    // Fills list (groups allocated with EngAlloc) from the text for the record's map; false
    // when the text is refused.
    virtual bool ParseGroupList(const char* text, const CMapRecord& record, CMapRecord::SearchGroupList& list) = 0;
    // The index of the loaded sort table of that name, -1 when none.
    virtual int32_t FindSortTable(const char* name) const = 0;
    // The sort-table number of a sort-table file (loading it when needed); -1 when it cannot
    // be used.
    virtual int32_t SortTableOfFile(const char* path) = 0;
};

// Null uninstalls; the set must outlive its installation.
void EngSetMapSearchGroups(IMapSearchGroups* groups);
IMapSearchGroups* EngGetMapSearchGroups();
