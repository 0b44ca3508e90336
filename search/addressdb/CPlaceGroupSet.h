// The place groups of a map list: for every map set, a zip cursor on the place-group database
// that a "gplaces.ini" beside the set's first map file describes, or nothing. Built once when
// the map engine opens its maps; every thread with its own copy of the engine gets a clone,
// whose cursors and databases are its own.
#pragma once

#include "CDbSearchCursor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The map sets the place groups walk, in the list's order.
class IPlaceGroupMapList {
public:
    virtual ~IPlaceGroupMapList() = default;
    virtual uint16_t MapSetCount() const = 0;
    // The (virtual) path of the set's first map file and its map index; false without one.
    virtual bool FirstMapFile(uint16_t set, std::string* path, uint16_t* mapIndex) const = 0;
};

class CPlaceGroupSet {
public:
    static constexpr const char* kConfigName = "gplaces.ini";

    // workArea: the word holding the decompression work area the databases' tasks use.
    CPlaceGroupSet(const IPlaceGroupMapList* list, void* workArea);
    ~CPlaceGroupSet() = default;
    CPlaceGroupSet(const CPlaceGroupSet&) = delete;
    CPlaceGroupSet& operator=(const CPlaceGroupSet&) = delete;

    // A set for another thread, on its own work area; null for a set without map sets.
    std::unique_ptr<CPlaceGroupSet> Clone(void* workArea) const;

    uint16_t Count() const { return static_cast<uint16_t>(m_cursors.size()); }
    // The zip cursor of map set i, null when the set has no place-group database.
    CDbZipCursor* Cursor(uint32_t set) const { return set < m_cursors.size() ? m_cursors[set].get() : nullptr; }
    const IPlaceGroupMapList* MapList() const { return m_list; }

private:
    CPlaceGroupSet() = default;

    std::vector<std::unique_ptr<CDbZipCursor>> m_cursors;
    const IPlaceGroupMapList* m_list = nullptr;
};
