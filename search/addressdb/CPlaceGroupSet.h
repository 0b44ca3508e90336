// The place groups of a map list: for every map set, a zip cursor on the place-group database
// that a "gplaces.ini" beside the set's first map file describes, or nothing. Built once when
// the map engine opens its maps (the start-up's place search); every thread with its own copy
// of the engine gets a clone, whose cursors and databases are its own.
#pragma once

#include "CDbSearchCursor.h"
#include "CMapConfigStartup.h"
#include "IPlaceSearchConfig.h"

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

class CPlaceGroupSet final : public IPlaceSearchConfig {
public:
    static constexpr const char* kConfigName = "gplaces.ini";

    // workArea: the word holding the decompression work area the databases' tasks use. The
    // list must outlive the set and its clones.
    CPlaceGroupSet(const IPlaceGroupMapList* list, void* workArea);
    // The set and its clones share the list.
    CPlaceGroupSet(std::shared_ptr<const IPlaceGroupMapList> list, void* workArea);
    ~CPlaceGroupSet() override = default;
    CPlaceGroupSet(const CPlaceGroupSet&) = delete;
    CPlaceGroupSet& operator=(const CPlaceGroupSet&) = delete;

    // A set for another thread, on its own work area; null for a set without map sets.
    std::unique_ptr<CPlaceGroupSet> Clone(void* workArea) const;
    IPlaceSearchConfig* CloneForSession(void* dbHandle) const override { return Clone(dbHandle).release(); }

    uint16_t Count() const { return static_cast<uint16_t>(m_cursors.size()); }
    // The zip cursor of map set i, null when the set has no place-group database.
    CDbZipCursor* Cursor(uint32_t set) const { return set < m_cursors.size() ? m_cursors[set].get() : nullptr; }
    const IPlaceGroupMapList* MapList() const { return m_list.get(); }

private:
    CPlaceGroupSet() = default;
    void Build(void* workArea);

    std::vector<std::unique_ptr<CDbZipCursor>> m_cursors;
    std::shared_ptr<const IPlaceGroupMapList> m_list;
};

// The map sets of a map-set configuration as the place groups walk them: each set's first
// entry, its virtual path and map number, taken when the factory runs.
class CMapSetPlaceGroupList final : public IPlaceGroupMapList {
public:
    // Null for a configuration of another kind.
    static std::shared_ptr<const CMapSetPlaceGroupList> Of(IMapSetConfig& config);

    uint16_t MapSetCount() const override { return static_cast<uint16_t>(m_sets.size()); }
    bool FirstMapFile(uint16_t set, std::string* path, uint16_t* mapIndex) const override;

private:
    struct Set {
        std::string path;   // empty: the set has no entry
        uint16_t mapIndex = 0;
    };
    std::vector<Set> m_sets;
};

// The start-up's place search: the place groups of the configuration's map sets.
class CPlaceGroupFactory final : public IPlaceSearchFactory {
public:
    IPlaceSearchConfig* Create(IMapSetConfig& config, void* dbHandle) override;
};
