// What the map information record needs of the address search's group table: the search-group
// list a SEARCH_GROUPS text gives, and per engine-wide group whether it has a data-base table
// and an index map. The address database installs its table; without one a map lists no
// search groups.
#pragma once

#include "CMapRecord.h"

#include <cstdint>

class IMapSearchGroups {
public:
    virtual ~IMapSearchGroups() = default;

    // Fills list (groups allocated with EngAlloc) from the text for the record's map; false
    // when the text is refused.
    virtual bool ParseGroupList(const char* text, const CMapRecord& record, CMapRecord::SearchGroupList& list) = 0;
    virtual bool HasTable(uint32_t group) const = 0;
    virtual bool HasIndexMap(uint32_t group) const = 0;
};

// Null uninstalls; the table must outlive its installation.
void EngSetMapSearchGroups(IMapSearchGroups* groups);
IMapSearchGroups* EngGetMapSearchGroups();
