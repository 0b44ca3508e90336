// The name-list searches' view of a map's address data: the address searcher's city index, the
// place index's streets of an area split into their name parts, the name table's collation and
// the street type words of the map's name-part set; or, for a map set, its place-group index
// (city names only). Container path and map code come from the map list.
//
// One provider serves the destination selection's map data views and the name-list searches
// over the same map sessions, so a name list falls back on the data the other fetches read.
#pragma once

#include "CNameListSearch.h"
#include "cvnNameListDatabases.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CAddressIndexHandle;
class CAddressSearcher;
class CMapList;
class CNamePartSet;
class CSessionPlaceDBMaps;
class IAddressIndexSession;
class IAddressSearchMap;
class IPlaceDBMaps;

class CAddressNameListDatabase final : public INameListDatabase {
public:
    static constexpr size_t kContainerBytes = CNameListSearch::kPathBytes;
    static constexpr size_t kCodeBytes = 16;

    // One map: a searcher of its own over the view (which must outlive this object).
    CAddressNameListDatabase(IAddressSearchMap& map, const char* containerPath, const char* mapCode);
    // A map set: its place-group index over the session (which must outlive this object).
    CAddressNameListDatabase(IAddressIndexSession& session, const char* containerPath, const char* mapCode);
    ~CAddressNameListDatabase() override;
    CAddressNameListDatabase(const CAddressNameListDatabase&) = delete;
    CAddressNameListDatabase& operator=(const CAddressNameListDatabase&) = delete;

    // Each open asks this first: the city index goes back to its name order, so only the open
    // that switches to the postal index (UsePostalIndex) reads postal codes.
    const CDbCollation* NameCollation() override;
    const char* ContainerPath() override { return m_container[0] != '\0' ? m_container : nullptr; }
    const char* MapCode() override { return m_code[0] != '\0' ? m_code : nullptr; }
    bool HasIndex() override;
    bool HasPostalIndex() override;
    void UsePostalIndex() override;
    bool CityNames(const char* prefix, const NameSink& sink) override;
    bool StreetNames(uint32_t areaKey, const char* prefix, const NameSink& sink) override;
    bool StreetRecords(uint32_t areaKey, const char* const fields[4], uint32_t options,
                       const RecordSink& sink) override;
    const CNameWordList* TypeWords() override;

    CAddressSearcher* Searcher() const { return m_searcher; }

private:
    struct StreetEntry;
    template <class F>
    bool EachStreet(uint32_t areaKey, const char* base, F visit);
    template <class Index>
    bool EachCity(Index& index, const char* prefix, const NameSink& sink);

    CAddressSearcher* m_searcher = nullptr;
    std::unique_ptr<CAddressIndexHandle> m_index;
    CNamePartSet* m_nameParts = nullptr;
    CDbCollation m_setCollation;
    bool m_hasSetCollation = false;
    char m_container[kContainerBytes] = {};
    char m_code[kCodeBytes] = {};
};

// The name-list databases of the maps and map sets of the place database views: one database
// per handle and map (or map set), made on first use, with the map list's container path and
// the map's code text (the leaf of its file name). A map set's entry name is its path.
class CSessionNameListDatabases final : public INameListDatabases {
public:
    explicit CSessionNameListDatabases(IPlaceDBMaps& maps);
    ~CSessionNameListDatabases() override;
    CSessionNameListDatabases(const CSessionNameListDatabases&) = delete;
    CSessionNameListDatabases& operator=(const CSessionNameListDatabases&) = delete;

    INameListDatabase* ForMap(CMapHandle* handle, CMapInfoEntry* map) override;
    INameListDatabase* ForMapSet(CMapHandle* handle, CMapEntry* mapSet, std::string* entryName) override;
    // Drops the databases made for the handle; before the views of the handle go.
    void DropHandle(CMapHandle* handle);

private:
    struct Made {
        CMapHandle* handle = nullptr;
        const void* source = nullptr;   // the map or the map set
        std::unique_ptr<CAddressNameListDatabase> database;
    };
    INameListDatabase* Find(CMapHandle* handle, const void* source);
    INameListDatabase* Keep(CMapHandle* handle, const void* source, std::unique_ptr<CAddressNameListDatabase> made);

    IPlaceDBMaps& m_maps;
    std::mutex m_lock;
    std::vector<Made> m_made;
};

// The session views over the map list (null: no map set has an index) for the destination
// selections and the name-list searches, installed as both defaults; replaces the pair installed
// before. Give it before any destination selection starts; the pair stays until removed.
CSessionPlaceDBMaps* cvnInstallSessionSearchMaps(CMapList* list);
// Uninstalls and destroys the pair; after every destination selection has gone.
void cvnRemoveSessionSearchMaps();
CSessionNameListDatabases* cvnGetSessionNameListDatabases();
// Drops a handle's name-list databases, then its views and session, in that order.
void cvnDropSessionSearchHandle(CMapHandle* handle);
