// The place database fetcher: answers the requests of one destination selection against the
// map data it is bound to: the map's address searcher, the map set's address index, the place
// and group searchers of the map and of every map of the map set. It owns the searchers it
// makes (lazily, on first use, over the views its owner's map data gives: IPlaceDBMaps.h) and
// appends the places it finds to the caller's result list, which owns them from then on.
//
// Result codes: 0 success (also nothing to do); 1 more matches than the owner's threshold;
// failures carry every bit of kFetchFailureMask (kFetchFailed, kFetchBadRequest,
// kFetchNotGroupMember, kFetchNoSearcher, kFetchNoRoadName, kFetchNoNameList); kFetchNotRead
// (a record or name could not be read) is not a failure by that test.
//
// Texts cross between the request's UTF-16 and the map's 8-bit encoding only through the
// comparator of the searcher in use, with buffers of kFetchTextBytes; 8-bit texts copied
// between records are cut at 100 bytes.
//
// No lock: the fetcher runs on the thread of its owner's map-database handle.
#pragma once

#include "cvnBCRequest.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CAddressIndexHandle;
class CAddressSearcher;
class CCityNameIndex;
class CGroupSearcher;
class CGroupSearcherSet;
class CMapEntry;
class CMapInfoEntry;
class COutputPlace;
class CPlaceSearcher;
class CPlaceSearcherSet;
class IAddressIndexSession;
class bvCDbStringComparator;
class cvnCCity;
class cvnCDestinationSelection;
struct cvnRoadNameParts_t;
class cvnCPOIAttrDataCreator;
class CCrossStreetList;
class CFreewayExitList;
class ICrossStreetMap;
class IExitPlaces;
class IFreewayRoads;

constexpr int32_t kFetchOverThreshold = 1;
constexpr int32_t kFetchInterpolated = 2;
constexpr int32_t kFetchExactAddress = 0x40040000;
constexpr int32_t kFetchFailureMask = static_cast<int32_t>(0x800F0000u);
constexpr int32_t kFetchFailed = static_cast<int32_t>(0x800F0000u);
constexpr int32_t kFetchBadRequest = static_cast<int32_t>(0x800F0002u);
constexpr int32_t kFetchNotGroupMember = static_cast<int32_t>(0x800F0004u);
constexpr int32_t kFetchNoSearcher = static_cast<int32_t>(0x800F0008u);
constexpr int32_t kFetchNoRoadName = static_cast<int32_t>(0x800F000Au);
constexpr int32_t kFetchNoNameList = static_cast<int32_t>(0x800F000Bu);
constexpr int32_t kFetchNotRead = static_cast<int32_t>(0x80000000u);

inline bool IsFetchFailure(int32_t code)
{
    return (code & kFetchFailureMask) == kFetchFailureMask;
}

// Buffers of texts crossing the map encoding, in bytes (and in UTF-16 units back).
constexpr size_t kFetchTextBytes = 512;
// 8-bit record texts: 100 characters and the terminator.
constexpr size_t kFetchRecordTextBytes = 101;
// The address searcher counts at most this many matches.
constexpr int32_t kFetchCountLimit = 10000;

// The caller's progress callback of a POI or group search: found so far, radius reached, the
// rebuilt output, the caller's data, 1 when the list was rebuilt (0: a mere continue
// question), the pass flag. 1 lets the search go on.
using cvnPlaceProgressCallback = int (*)(int found, double radius, cvnCDestinationOutput* output, void* userData,
                                         int resultsUpdated, int passFlag);

// The cancel test of the nearest-entry refinement: non-zero stops it.
class cvnIFetchCancel {
public:
    virtual ~cvnIFetchCancel() = default;
    virtual int IsCancelled() = 0;
};

// The four 101-byte parts of a street name (part 1 to part 4, as the address searcher splits
// it).
struct cvnStreetTextParts {
    char part[4][kFetchRecordTextBytes] = {};
};

class cvnCPlaceDBFetcher {
public:
    // Step modes of the searchers.
    static constexpr int kStepNext = 1;
    static constexpr int kStepPrevious = 2;
    static constexpr int kStepAgain = 3;
    // Capacity of a road place's name.
    static constexpr size_t kRoadTextUnits = 48;

    cvnCPlaceDBFetcher();
    explicit cvnCPlaceDBFetcher(cvnCDestinationSelection* owner);
    virtual ~cvnCPlaceDBFetcher();
    cvnCPlaceDBFetcher(const cvnCPlaceDBFetcher&) = delete;
    cvnCPlaceDBFetcher& operator=(const cvnCPlaceDBFetcher&) = delete;

    void SetOwner(cvnCDestinationSelection* owner) { m_owner = owner; }
    cvnCDestinationSelection* GetOwner() const { return m_owner; }

    // The dispatcher by kind and source bits.
    int32_t Fetch(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);

    // Owner, borrowed searcher and running search cleared, switches to 1, every owned searcher
    // destroyed.
    void Reset();
    // Every searcher that exists is made again for the owner's current map data; the address
    // index keeps its alias-name switch.
    void ResetSearchers();

    // ---- Searchers (0 when the object exists afterwards, else kFetchNoSearcher) ----
    int32_t EnsureAddressSearcher(CMapInfoEntry* map = nullptr);
    int32_t EnsureAddressIndex(CMapEntry* mapSet = nullptr);
    // Over the cross-street view of SetRoadViews; kFetchNoSearcher without one.
    int32_t EnsureCrossStreetSearch(CMapInfoEntry* map = nullptr);
    int32_t EnsurePlaceSearcher(CMapInfoEntry* map = nullptr);
    int32_t EnsurePlaceSearcherSet();
    int32_t EnsureGroupSearcher(CMapInfoEntry* map = nullptr);
    int32_t EnsureGroupSearcherSet();

    CAddressSearcher* GetAddressSearcher() const { return m_addressSearcher.get(); }
    CAddressIndexHandle* GetAddressIndex() const { return m_addressIndex.get(); }
    CAddressSearcher* GetRegionSearcher() const { return m_regionSearcher.get(); }
    CPlaceSearcher* GetPlaceSearcher() const { return m_placeSearcher.get(); }
    CPlaceSearcherSet* GetPlaceSearcherSet() const { return m_placeSearcherSet.get(); }
    CGroupSearcher* GetGroupSearcher() const { return m_groupSearcher.get(); }
    CGroupSearcherSet* GetGroupSearcherSet() const { return m_groupSearcherSet.get(); }

    // ---- Small operations of the owner ----
    // 1 when the current path can give city positions, else 0.
    int CanGiveCityPositions();
    // The address searcher splits an 8-bit street text into its four parts; the caller makes
    // sure the searcher exists (kFetchNoSearcher otherwise).
    int32_t SplitAddressText(const char* text, cvnStreetTextParts* parts);
    // For a city of the address index: the region's searcher and form of the key.
    int32_t SelectCityRegion(uint32_t* cityKey);
    // Translates the key through the region's (or the address searcher's) city table and
    // forgets the region searcher.
    int32_t ResolveCityId(uint32_t* cityKey);
    // Alternative city names on or off in the city table of the current path (null: the
    // address searcher's).
    int32_t SetAliasNames(bool on, CCityNameIndex* cityTable = nullptr);
    // Completes the texts of a city chosen from a list.
    int32_t FillCityNames(cvnBCPlace* city);
    // The road's display text from its four parts, appended into destination (at most
    // capacity - 1 units, terminated): kinds 4 and 9 the whole name, kind 5 the base name,
    // other kinds leave it as it is.
    void BuildRoadText(int32_t kind, const cvnStreetTextParts& parts, char16_t* destination, size_t capacity);

    // ---- Shared rules of the paged fetches ----
    // The searcher's step mode for a request's fetch mode (0 starts a new search: 1).
    static int StepModeOf(int32_t fetchMode);
    // Inside a paging loop after a record: 0 and 3 become 1, 2 stays.
    static int NextStepMode(int stepMode) { return stepMode == kStepPrevious ? kStepPrevious : kStepNext; }
    // True while fewer than the request's maximum (-1: none) were delivered.
    static bool BelowMaximum(const cvnBCRequest& request, int32_t delivered);
    // A counted number of matches: negative clamped to 0, written to count when given;
    // kFetchOverThreshold when the owner's threshold is not -1 and the number exceeds it,
    // else 0.
    int32_t ApplyCountThreshold(int32_t matches, int32_t* count) const;
    // The request's text in the comparator's encoding (kFetchTextBytes); empty without one.
    static void EncodeRequestText(const bvCDbStringComparator* comparator, const char16_t* text, char* out,
                                  size_t outSize);
    // An 8-bit text into a place field of capacity units; empty for a null text or comparator.
    static void DecodeToField(const bvCDbStringComparator* comparator, const char* text, char16_t* field,
                              size_t capacity);

    // ---- Address fetches (kinds 3 to 8) ----
    // Cities of a road through the address searcher's street records: the parent road's, or
    // the road the text names; with a parent road a text keeps the cities it begins. The
    // cities carry their zip/city record as key and no city-table entry.
    int32_t FetchCitiesBySearcher(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    // Cities of the city table of the current path (the address index with the owner's map-set
    // switch, else the address searcher's); the count gets the number of entries stepped.
    int32_t FetchCitiesByIndex(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    // The staged road search through the address searcher's street records, inside the zip/city
    // record of a parent city when there is one; kFetchNoRoadName when a text names no street.
    int32_t FetchRoads(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    // The staged road search inside the parent city through the name index: the city's entry
    // (a place row of the map's place table; an address-index city is first resolved to the
    // map that holds it, an entry of the postal-code order to its name-order row).
    int32_t FetchRoadsInCity(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    // The stage after stage: staged (plan 4) 1, 2, 3, 4, 6; plain kind 4 0, 5, 6; plain kind 5
    // 1, 6. 6 is done.
    static uint32_t NextRoadStage(const cvnBCRequest& request, uint32_t stage);
    // The parent road: a cvnPlaceKind4 with its street record on the searcher path, a
    // cvnCRoadCFS with its name-index entry group (first entry, entry count) on the index path.
    int32_t FetchAddressRange(cvnBCRequest* request, cvnCDestinationOutput* output);
    int32_t FetchAddressRangeByIndex(cvnBCRequest* request, cvnCDestinationOutput* output);
    int32_t FetchHouseNumber(cvnBCRequest* request, cvnCDestinationOutput* output);
    // kFetchExactAddress for one exact address, kFetchInterpolated for a position only, else 0
    // with the candidates (at most 100 whatever the request's maximum).
    int32_t FetchHouseNumbersByIndex(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    // Candidates the house-number list asks for: the request's maximum within 1 to 100; below 1
    // (-1: no limit) or above, 100.
    static uint32_t HouseNumberRoom(int32_t maximum);

    // ---- POI categories and POIs ----
    int32_t FetchPOICategories(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchPOICategory(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchPOIs(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count,
                      cvnPlaceProgressCallback callback, void* userData);
    int32_t SearchPOIs(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count,
                       cvnPlaceProgressCallback callback, void* userData, cvnCDestinationOutput* prefixList,
                       int passFlag);

    // ---- POI details and groups ----
    int32_t FetchPOIDetail(cvnBCRequest* request, cvnCDestinationOutput* output);
    int32_t FetchGroups(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchGroupMembers(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count,
                              cvnPlaceProgressCallback callback, void* userData);
    int32_t FetchGroupDetail(cvnBCRequest* request, cvnCDestinationOutput* output);
    int32_t RefineNearestEntry(cvnBCRequest* request, cvnBCPlace* member, cvnIFetchCancel* cancel);

    // ---- Cross streets, POIs along the route, freeway exits, category groups ----
    int32_t FetchCrossStreets(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchPOIsAlongRoute(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchFreewayExits(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchExitCategories(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchExitPOIs(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchCategoryGroups(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);
    // The road-network views of the owner's map set (the map service's, or a test's; not
    // owned): freeway roads for the exit list, the cross-street view for the cross-street
    // search; exit places null: the place searcher set's.
    void SetRoadViews(IFreewayRoads* roads, IExitPlaces* exitPlaces, ICrossStreetMap* crossStreets);
    CFreewayExitList* GetFreewayExitList() const { return m_exitList.get(); }
    CCrossStreetList* GetCrossStreetList() const { return m_crossStreets.get(); }

    // ---- POI attribute data ----
    int32_t FetchPOIAttrData(cvnBCRequest* request, int32_t* count);

    // ---- The running POI or group search, read by the near-search notifier ----
    cvnCDestinationOutput* GetPoiOutput() const { return m_poiOutput; }
    cvnBCRequest* GetPoiRequest() const { return m_poiRequest; }
    cvnPlaceProgressCallback GetProgressCallback() const { return m_progressCallback; }
    void SetPoiSearch(cvnCDestinationOutput* output, cvnBCRequest* request)
    {
        m_poiOutput = output;
        m_poiRequest = request;
    }
    void SetProgressCallback(cvnPlaceProgressCallback callback) { m_progressCallback = callback; }

    // Switches of the fetches.
    bool FillNames() const { return m_fillNames != 0; }
    void SetFillNames(bool on) { m_fillNames = on ? 1 : 0; }
    bool UniqueCities() const { return m_uniqueCities != 0; }
    bool DistinctAreaNames() const { return m_distinctAreaNames != 0; }
    uint32_t GetRoadStage() const { return m_roadStage; }
    // The composed address attribute of a POI detail.
    char16_t* AttrText() { return m_attrText; }
    static constexpr size_t kAttrTextUnits = 256;

private:
    // The staged loop over the current stage on (a new search restarts it), and one stage.
    int32_t RunRoadStages(cvnCRoadRequest& request, uint32_t* cityKey, cvnCDestinationOutput* output,
                          int32_t* count);
    int32_t RunRoadStage(cvnCRoadRequest& request, uint32_t* cityKey, cvnRoadNameParts_t& work, int32_t* found,
                         cvnCDestinationOutput* output, int32_t* count);
    int32_t FetchRoadCandidatesByIndex(cvnCRoadRequest& request, uint32_t* cityKey, const char16_t* baseName,
                                       const char16_t* part1, const char16_t* part3, int32_t* found,
                                       cvnCDestinationOutput* output, int32_t* count);
    // Part filters: empty, or the exact part 1 (prefix) and part 3 (type) a street must have.
    int32_t FetchRoadCandidatesBySearcher(cvnCRoadRequest& request, const char16_t* baseName, const char16_t* part1,
                                          const char16_t* part3, int32_t* found, cvnCDestinationOutput* output,
                                          int32_t* count);
    void DestroySearchers();
    // A cross-street list over the cross-street view when there is none (the one set, else the
    // owner's map data's for its map); false without a view.
    bool MakeCrossStreetList();
    CMapInfoEntry* OwnerMap() const;
    CMapEntry* OwnerMapSet() const;
    bool HasHandle() const;
    // New objects over the owner's current map data; null when it has none.
    std::shared_ptr<CAddressSearcher> MakeAddressSearcher(CMapInfoEntry* map) const;
    std::unique_ptr<CPlaceSearcher> MakePlaceSearcher(CMapInfoEntry* map) const;
    // The place searcher's engine reads addresses through the map data's address maps.
    void GiveAddressMaps(CPlaceSearcher& searcher) const;
    std::unique_ptr<CGroupSearcher> MakeGroupSearcher(CMapInfoEntry* map) const;
    // The searcher in slot for map (null: the current map); needOwnerMap skips building without one.
    template <typename Slot, typename Make>
    void SearcherForMap(Slot& slot, CMapInfoEntry* map, bool needOwnerMap, Make make);
    // The comparator of the address searcher in use (the region's when one is selected).
    const bvCDbStringComparator* AddressComparator() const;

    cvnCDestinationSelection* m_owner = nullptr;
    std::unique_ptr<CAddressIndexHandle> m_addressIndex;
    // Shared with the address index, whose region searchers it may be.
    std::shared_ptr<CAddressSearcher> m_addressSearcher;
    // Borrowed from the address index's cache.
    std::shared_ptr<CAddressSearcher> m_regionSearcher;
    std::unique_ptr<CPlaceSearcher> m_placeSearcher;
    std::unique_ptr<CPlaceSearcherSet> m_placeSearcherSet;
    std::unique_ptr<CGroupSearcher> m_groupSearcher;
    std::unique_ptr<CGroupSearcherSet> m_groupSearcherSet;
    // Made on the first attribute-data request together with its deleter, so this header
    // needs no complete type: m_attrDataCreator = {new cvnCPOIAttrDataCreator(...), deleter}.
    using AttrDataCreatorDeleter = void (*)(cvnCPOIAttrDataCreator*);
    std::unique_ptr<cvnCPOIAttrDataCreator, AttrDataCreatorDeleter> m_attrDataCreator{nullptr, nullptr};
    uint32_t m_roadStage = 0;
    uint8_t m_fillNames = 1;
    uint8_t m_uniqueCities = 1;
    uint8_t m_distinctAreaNames = 1;
    char16_t m_attrText[kAttrTextUnits] = {};
    cvnCDestinationOutput* m_poiOutput = nullptr;
    cvnBCRequest* m_poiRequest = nullptr;
    cvnPlaceProgressCallback m_progressCallback = nullptr;
    IFreewayRoads* m_freewayRoads = nullptr;
    IExitPlaces* m_exitPlaces = nullptr;
    ICrossStreetMap* m_crossStreetMap = nullptr;
    // The view the cross-street list was made over: m_crossStreetMap or the owner's map data's.
    ICrossStreetMap* m_crossStreetView = nullptr;
    // With deleters, so that this header needs no complete types.
    std::unique_ptr<IExitPlaces, void (*)(IExitPlaces*)> m_ownExitPlaces{nullptr, nullptr};
    std::unique_ptr<CFreewayExitList, void (*)(CFreewayExitList*)> m_exitList{nullptr, nullptr};
    std::unique_ptr<CCrossStreetList, void (*)(CCrossStreetList*)> m_crossStreets{nullptr, nullptr};
};
