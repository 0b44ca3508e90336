// What the place database fetcher takes of the map data its owner is bound to: the views that
// its searchers are made over, for one map (the address map, or a map of the map set) or for
// the whole map set. The map service side implements it over the sessions of a map-database
// handle; tests hand in views over written fixtures. Every pointer it gives stays valid while
// the handle stays bound to that map data; a null answer means the map has no such data, and
// the fetch that needed it fails with 0x800F0008.
#pragma once

class CMapEntry;
class CMapHandle;
class CMapInfoEntry;
class IAddressIndexSession;
class IAddressSearchMap;
class ICrossStreetMap;
class IPlaceAddressMaps;
class IPlaceEngineMap;
class IPlaceMapList;
class IPlaceSearchMap;

class IPlaceDBMaps {
public:
    virtual ~IPlaceDBMaps() = default;

    // Of one map.
    virtual IAddressSearchMap* AddressSearchMap(CMapHandle* handle, CMapInfoEntry* map) = 0;
    virtual IPlaceEngineMap* PlaceEngineMap(CMapHandle* handle, CMapInfoEntry* map) = 0;
    virtual IPlaceSearchMap* PlaceSearchMap(CMapHandle* handle, CMapInfoEntry* map) = 0;

    // Of the map set: its address index (its place-group database) and every map of it.
    virtual IAddressIndexSession* AddressIndexSession(CMapHandle* handle, CMapEntry* mapSet) = 0;
    virtual IPlaceMapList* PlaceMapList(CMapHandle* handle, CMapEntry* mapSet) = 0;

    // The cross-street view of one map: its streets over the road network the handle lends.
    // None by default: the fetcher's own road views (SetRoadViews) are then the only ones.
    virtual ICrossStreetMap* CrossStreetMap(CMapHandle* /*handle*/, CMapInfoEntry* /*map*/) { return nullptr; }

    // The map lists as the address of a place reads them (their detailed maps' roads and
    // address views), for the place engines made over the handle. None by default: a place's
    // address then comes from its own text parts alone.
    virtual IPlaceAddressMaps* AddressMaps(CMapHandle* /*handle*/) { return nullptr; }
};

// The views new destination selections start with (null: none, every searcher fails). The
// map service installs its own at start-up; it must outlive the selections that use it.
void cvnSetDefaultPlaceDBMaps(IPlaceDBMaps* maps);
IPlaceDBMaps* cvnGetDefaultPlaceDBMaps();
