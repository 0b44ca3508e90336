// The destination search's map data views over the map service: for each map-database handle
// one map session on the map the handle lends, opened on first use. A map's address view is
// that session through the map's own tables of the address database (all of them when the
// database does not say which are the map's); the map set's address index is the session's
// place groups of that map set in the map list. A map's place view (engine and search view
// alike) is the session's view of the map's POI table and place layers, null for a map without
// them or outside the list; the map set's place list is not given (null), so the searchers
// over every map of the set answer 0x800F0008. A map's cross-street view reads its address
// view's streets (through an address searcher of its own) over the road network of the
// handle's lent map (its default session); null without either. The address maps of a handle
// are the list's map sets, each a map list of its type, with its maps' road views.
//
// Each handle's session and views belong to the handle's thread; the table of handles is
// shared and locked. Views live until the handle's session is dropped (DropHandle) or the
// object goes: both must come after every destination selection bound to the handle.
#pragma once

#include "IPlaceDBMaps.h"

#include <memory>
#include <mutex>
#include <vector>

class CLentMapSessionSet;
class CMapList;
class CMapSession;
class CSessionAddressIndex;
class CSessionAddressMap;
class CSessionPlaceMap;

class CSessionPlaceDBMaps final : public IPlaceDBMaps {
public:
    // list: where a map set's position is found (null: no map set has an index).
    explicit CSessionPlaceDBMaps(CMapList* list);
    ~CSessionPlaceDBMaps() override;
    CSessionPlaceDBMaps(const CSessionPlaceDBMaps&) = delete;
    CSessionPlaceDBMaps& operator=(const CSessionPlaceDBMaps&) = delete;

    IAddressSearchMap* AddressSearchMap(CMapHandle* handle, CMapInfoEntry* map) override;
    IPlaceEngineMap* PlaceEngineMap(CMapHandle* handle, CMapInfoEntry* map) override;
    IPlaceSearchMap* PlaceSearchMap(CMapHandle* handle, CMapInfoEntry* map) override;
    IAddressIndexSession* AddressIndexSession(CMapHandle* handle, CMapEntry* mapSet) override;
    IPlaceMapList* PlaceMapList(CMapHandle*, CMapEntry*) override { return nullptr; }
    ICrossStreetMap* CrossStreetMap(CMapHandle* handle, CMapInfoEntry* map) override;
    // The map sets of the list, each a map list of its type; a map's roads are its road view
    // (CSessionRoadMap) over its address view, null without streets or roads.
    IPlaceAddressMaps* AddressMaps(CMapHandle* handle) override;

    // The handle's session, opened when there is none; null when the handle lends no map the
    // service can open a session on.
    CMapSession* SessionOf(CMapHandle* handle);
    // Closes the handle's session and its views.
    void DropHandle(CMapHandle* handle);

private:
    struct HandleViews;
    class HandleAddressMaps;
    IPlaceEngineMap* RoadMapOf(CMapHandle* handle, CMapInfoEntry* map);
    HandleViews* ViewsOf(CMapHandle* handle);
    CSessionPlaceMap* PlaceMapOf(CMapHandle* handle, CMapInfoEntry* map);
    bool ListHolds(const CMapInfoEntry* map) const;

    CMapList* m_list;
    std::mutex m_lock;
    std::vector<std::unique_ptr<HandleViews>> m_handles;
};
