// The traffic databases of the open maps: per map of the routing configuration the name of
// its traffic database, the version flags of its traffic configuration and its location
// databases. All named databases open together in one task of the embedded database; one
// engine lock guards every use of them.
#pragma once

#include "EngDbCalls.h"
#include "RoutingDatabaseServices.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAttributeTables;
class CTrafficAccess;
class IEngLock;
class ITrafficEventSources;

// A location database of a map, as its traffic configuration names it.
struct CLocationDbEntry {
    uint32_t offset = 0;
    uint32_t quantity = 0;
    uint8_t number = 0;
    uint8_t letter = 255;   // 255 in the old form
};

struct CTrafficDbEntry {
    std::vector<CLocationDbEntry> locations;
    int32_t database = -1;   // the number in the task; -1 when none or not open
    std::string name;
    int changed = 0;
    int newerForm = 0;
    int version3 = 0;        // location texts need it
    int version4 = 0;
};

class CTrafficDbSet final : public CCostTables {
public:
    // The process's set: the last one made that still exists, null when none.
    static CTrafficDbSet* Instance();

    explicit CTrafficDbSet(uint16_t mapCount);
    ~CTrafficDbSet() override;
    CTrafficDbSet(const CTrafficDbSet&) = delete;
    CTrafficDbSet& operator=(const CTrafficDbSet&) = delete;
    // On the engine heap; null when it is exhausted.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // The cost tables' load is the opening of the databases.
    int Load() override { return Open(); }

    // 0 when map is not below the map count.
    int SetDatabase(uint32_t map, const char* name, int newerForm, int version3, int version4);
    int AddLocation(uint32_t map, const CLocationDbEntry& entry);
    // 1 when every named database opened (a second call after success answers 1 at once).
    int Open();
    void Close();
    bool IsOpen() const { return m_open; }
    int IsMapOpen(uint32_t map) const;
    // The map's entry when its database is open, else null.
    const CTrafficDbEntry* GetEntry(uint32_t map) const;

    // What was registered for the map, open or not; null beyond the maps or before any entry.
    const CTrafficDbEntry* Registered(uint32_t map) const
    {
        return map < m_mapCount && m_entries ? &m_entries[map] : nullptr;
    }

    // A map set's handle on road events over this set, the map set given by its map index and
    // its sources; null while the set is not open or on no memory. The handle must go, with
    // DeleteAccess, before the set, the tables or the sources do.
    CTrafficAccess* CreateAccess(CAttributeTables& tables, uint16_t map, ITrafficEventSources& sources);
    // Frees the handle (null too); 1.
    static int DeleteAccess(CTrafficAccess* access);

    EngDbTask Task() const { return m_task; }
    IEngLock* Lock() const { return m_lock; }
    uint16_t MapCount() const { return m_mapCount; }

private:
    bool EnsureEntries();

    EngDbTask m_task = nullptr;
    std::string m_names;
    std::unique_ptr<CTrafficDbEntry[]> m_entries;
    uint16_t m_mapCount;
    IEngLock* m_lock;
    bool m_open = false;
};
