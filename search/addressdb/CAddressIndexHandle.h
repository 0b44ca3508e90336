// The city search over every map of a map set: the set's place-group database lists the
// places of all its maps, each tagged with the state its map covers. The handle finds city and
// settlement names there, reads an entry's place texts, and resolves a picked entry to the map
// that holds the place's streets, with that map's address searcher and the entry's id in the
// map's own city-name index.
//
// Searchers handed out are shared: the handle keeps the seven most recently used, and one
// pushed out of that cache lives on while a caller still holds it.
#pragma once

#include "CCityNameIndex.h"
#include "ZipCityTbl.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAddressSearcher;
class CDbZipCursor;
class IAddressSearchMap;

// What the handle takes of the map session: the map set's place-group cursor and the maps of
// the session's map list by number. The pointers it gives outlive the handle and every
// searcher made over them.
class IAddressIndexSession {
public:
    // Null when the set has no place-group database.
    virtual CDbZipCursor* GetPlaceGroupCursor() = 0;
    // Null when the session has no such map (0xFFFF: a state the state list does not hold).
    virtual IAddressSearchMap* GetSearchMap(uint16_t mapNumber) = 0;

protected:
    ~IAddressIndexSession() = default;
};

using AddressSearcherPtr = std::shared_ptr<CAddressSearcher>;

class CAddressIndexHandle {
public:
    static constexpr size_t kCachedSearchers = 7;

    explicit CAddressIndexHandle(IAddressIndexSession& session);
    ~CAddressIndexHandle();
    CAddressIndexHandle(const CAddressIndexHandle&) = delete;
    CAddressIndexHandle& operator=(const CAddressIndexHandle&) = delete;

    // The city-name index operations, on the place-group database.
    uint32_t FindByText(const char* text, uint32_t* count);
    const char* GetEntryName(uint32_t id);
    uint32_t Step(int kind, uint32_t* zipRow, uint32_t* id, int full);
    int IsSettlement(uint32_t id);
    int IsAlternateName(uint32_t id);
    uint32_t ToNameOrderId(uint32_t id);
    const bvCDbStringComparator* GetComparator() const;
    bool HasZipOrder() const;
    int SetZipOrder(int zipOrder);
    int IsZipOrder() const;
    bool HasPositions() const;

    // Whether the map set has a place-group database.
    bool HasIndex() const;
    // 0, or -1 without a place-group database or when the record cannot be read. Each output
    // is 101 bytes and may be null.
    int GetPlaceTexts(uint32_t zipRow, char* state, char* city, char* settlement);
    // 0 with the searcher of the entry's map and, in *mapId, the entry's packed id in that
    // map's city-name index; kEngNoMatch when the entry, its record or its counterpart cannot
    // be read; kEngInvalidArgument when no searcher with a city index can be had for the map.
    uint32_t ResolveEntry(uint32_t id, AddressSearcherPtr* searcher, uint32_t* mapId);
    uint32_t GetEntryPosition(uint32_t id, double* x, double* y);
    // 0 with the searcher and the street's entry group {first entry, entry count}; 2 when not
    // found; kEngNoMatch for an empty street, city or state or a failed resolution;
    // kEngNotAllowed in the zip order; kEngInvalidArgument without a name iterator.
    uint32_t FindAddress(const char* street, const char* city, const char* state, const char* settlement,
                         AddressSearcherPtr* searcher, uint32_t streetId[2]);

    // The cached searchers, most recently used first.
    size_t CachedCount() const { return m_cache.size(); }
    const AddressSearcherPtr* Cached(size_t i) const { return i < m_cache.size() ? &m_cache[i].searcher : nullptr; }

private:
    struct CacheEntry {
        IAddressSearchMap* map = nullptr;
        AddressSearcherPtr searcher;
    };
    // The map's searcher, moved or added to the front; null when none can be made.
    CAddressSearcher* SearcherFor(IAddressSearchMap* map);
    bool Equal(const char* a, const char* b) const;

    IAddressIndexSession& m_session;
    CDbZipCursor* m_zips = nullptr;
    std::unique_ptr<CPlaceGroupWindow> m_window;
    std::vector<CacheEntry> m_cache;
    CZipCityRecord m_zip;
};
