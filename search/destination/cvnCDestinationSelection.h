// The entry point of every destination request: one per map-database handle, bound to that
// handle, one map set and the map of the set that carries the address and place database. It
// keeps the switches and limits the fetchers read back through their owner pointer and
// forwards each fetch to its place database fetcher or its name-list fetcher.
//
// It owns its members; it never owns the handle, the map set, the address map, a request or an
// output list. Places a fetch appends belong to the output. No lock: the handle, and so the
// selection, belongs to one thread.
#pragma once

#include "cvnBCRequest.h"
#include "cvnCNLTFetcher.h"
#include "cvnCNameDictionary.h"
#include "cvnCPlaceDBFetcher.h"

#include <cstdint>

class CMapEntry;
class CMapHandle;
class CMapInfoEntry;
class IPlaceDBMaps;
class cvnCDestinationSelection;

// The place cache: holds nothing, and its fetch answers nothing.
class cvnCPlaceCacheManager {
public:
    virtual ~cvnCPlaceCacheManager() = default;
    void SetOwner(cvnCDestinationSelection* owner) { m_owner = owner; }
    cvnCDestinationSelection* GetOwner() const { return m_owner; }
    int32_t Fetch(cvnBCRequest*, cvnCDestinationOutput*, int32_t*) { return 0; }

private:
    cvnCDestinationSelection* m_owner = nullptr;
};

class cvnCDestinationSelection {
public:
    // The FEATURE_SET letter of a map set that carries its own address index.
    static constexpr char kAddressIndexFeature = 'B';
    static constexpr int32_t kNoThreshold = -1;

    cvnCDestinationSelection();
    virtual ~cvnCDestinationSelection();
    cvnCDestinationSelection(const cvnCDestinationSelection&) = delete;
    cvnCDestinationSelection& operator=(const cvnCDestinationSelection&) = delete;

    void Init(CMapHandle* handle, CMapEntry* mapSet, CMapInfoEntry* addressMap, uint8_t useCache,
              uint8_t useMapSetIndex, int32_t threshold);
    // A changed handle or map set rebinds everything and reads the map set's descriptor flags
    // again; a changed address map alone resets the fetcher's searchers.
    void SetDatabase(CMapHandle* handle, CMapEntry* mapSet, CMapInfoEntry* addressMap);
    // kFetchFailed (and the index off) when asked for an index the map set does not carry.
    int32_t SetUseMapSetIndex(uint8_t on);
    void GetDatabase(CMapHandle** handle, CMapEntry** mapSet, CMapInfoEntry** addressMap) const;
    CMapHandle* GetDbHandle() const { return m_handle; }

    // ---- Fetches ----
    int32_t Fetch(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchRoads(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchAddresses(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchAddressRanges(cvnBCRequest* request, cvnCDestinationOutput* output);
    int32_t FetchPOICategories(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchPOIs(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count,
                      cvnPlaceProgressCallback callback, void* userData);
    int32_t FetchPOIDetail(cvnBCRequest* request, cvnCDestinationOutput* output);
    int32_t FetchGroups(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchGroup(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count,
                       cvnPlaceProgressCallback callback, void* userData);
    int32_t FetchGroupEntry(cvnBCRequest* request, cvnBCPlace* member, cvnIFetchCancel* cancel);
    int32_t FetchGroupDetail(cvnBCRequest* request, cvnCDestinationOutput* output);
    int32_t CreatePOIAttrData(cvnBCRequest* request, int32_t* count);
    int32_t FetchCityLetters(cvnBCRequest* request, cvnCDestinationOutput* output);
    int32_t FetchRoadLetters(cvnBCRequest* request, cvnCDestinationOutput* output);
    int32_t SplitAddressText(const char* text, cvnStreetTextParts* parts);
    int32_t FillCityNames(cvnBCPlace* city);

    // ---- What the fetchers read back ----
    CMapEntry* GetMapSet() const { return m_mapSet; }
    CMapInfoEntry* GetAddressMap() const { return m_addressMap; }
    int32_t GetThreshold() const { return m_threshold; }
    bool UseMapSetIndex() const { return m_useMapSetIndex != 0; }
    bool UseCache() const { return m_useCache != 0; }
    uint8_t NameOrderOption() const { return m_nameOrder; }
    int32_t NameLengthOption() const { return m_nameLength; }
    uint8_t NameCheckOption() const { return m_nameCheck; }
    bool HasMapSetIndex() const { return m_hasMapSetIndex != 0; }
    bool IsKovaMap() const { return m_kovaMap != 0; }
    cvnCNameDictionary& NameDictionary() { return m_dictionary; }
    cvnCPlaceDBFetcher& PlaceDBFetcher() { return m_placeFetcher; }
    cvnCNLTFetcher& NLTFetcher() { return m_nltFetcher; }
    cvnCPlaceCacheManager& CacheManager() { return m_cache; }

    // The fetchers make another map (map set) current without a reset of their searchers.
    void SetCurrentMap(CMapInfoEntry* map) { m_addressMap = map; }
    void SetCurrentMapSet(CMapEntry* mapSet) { m_mapSet = mapSet; }

    // The views of the map data the searchers are made over; starts as the installed default.
    IPlaceDBMaps* GetMapData() const { return m_maps; }
    void SetMapData(IPlaceDBMaps* maps) { m_maps = maps; }

private:
    void ReadDescriptorFlags();

    cvnCPlaceCacheManager m_cache;
    cvnCNLTFetcher m_nltFetcher;
    cvnCPlaceDBFetcher m_placeFetcher;
    CMapHandle* m_handle = nullptr;
    CMapInfoEntry* m_addressMap = nullptr;
    CMapEntry* m_mapSet = nullptr;
    int32_t m_threshold = kNoThreshold;
    uint8_t m_useMapSetIndex = 1;
    uint8_t m_useCache = 0;
    // No operation changes the three options; the fetchers read them.
    uint8_t m_nameOrder = 0;
    int32_t m_nameLength = 0;
    cvnCNameDictionary m_dictionary;
    uint8_t m_hasMapSetIndex = 0;
    uint8_t m_kovaMap = 0;
    uint8_t m_nameCheck = 0;
    IPlaceDBMaps* m_maps = nullptr;

    friend class cvnDestinationSelectionTestAccess;
};
