// The user geodata store's one way in. Every operation forwards to the engine, which runs it
// under its re-entrant lock on the caller's thread, records the reason of a failure in the
// last-error word (UgdsError) and groups changes into write sessions that keep UGDS.BIN
// recoverable after a power loss.
#pragma once

#include "UgdsObjects.h"

#include <cstddef>
#include <cstdint>

class UGDS;
struct UgdsMediaTag;
struct TrackPoint;
struct RoutePoint;
struct UgdsQueryResult;
struct UgdsCellPoint;

// Callbacks of the user-data manager; each gets the user value first.
using UgdsSymbolLookupCallback = uint16_t (*)(void* user, uint32_t kind, const char16_t* name, uint16_t* symbol);
using UgdsSymbolNameCallback = void (*)(void* user, uint32_t kind, uint16_t* symbol, char* name120);
using UgdsPlacementCallback = int (*)(void* user, int resultSoFar);
using UgdsProgressCallback = void (*)(void* user, int percent);
using UgdsMediaListCallback = int (*)(void* user, const void* text, uint32_t length, void* out, uint32_t* outLength,
                                      const uint32_t* pointIndexes, uint32_t count);
using UgdsHeadCallback = int (*)(void* user, const void* head, uint32_t length, void* out, uint32_t* outLength);
using UgdsStorageFullCallback = void (*)(void* user);
using UgdsKmlFileCallback = void (*)(void* user, const char16_t* path, int before);

// What an import brought in: points of the waypoint files, points of the geocache files (child
// waypoints included), saved tracks, saved routes.
struct ImportStatistics {
    uint32_t waypoints = 0;
    uint32_t geocaches = 0;
    uint32_t tracks = 0;
    uint32_t routes = 0;
};

// The init block. The defaults are the store's own; the user-data manager changes some from
// the ini file. The comments give the word number that ChangeInitParameter and the ini file use.
struct UgdsInitParams_t {
    uint16_t clientWord0 = 1;               // 0: client words of the file header, checked on open
    uint16_t clientWord1 = 1;               // 1
    uint32_t blockSize = 4096;              // 2
    uint32_t batEntries = 0x4000;           // 3: largest number of blocks, a multiple of the block size
    uint32_t maxCells = 8192;               // 4
    uint32_t limit5 = 4096;                 // 5
    uint32_t maxDataFileSlots = 2048;       // 6
    uint32_t trackSlots = 502;              // 7
    uint32_t routeSlots = 502;              // 8
    uint32_t pointsPerTrack = 50000;        // 9
    uint32_t pointsPerRoute = 502;          // 10
    uint32_t maxGeocaches = 10000;          // 11
    uint32_t maxWaypoints = 10000;          // 12
    uint32_t limit13 = 10000;               // 13
    uint32_t limit14 = 500;                 // 14
    uint32_t limit15 = 2000;                // 15
    uint32_t limit16 = 10000;               // 16
    uint32_t limit17 = 50;                  // 17
    uint32_t nameRecords = 16;              // 18
    uint32_t limit19 = 10;                  // 19
    uint32_t cacheSlots = 0;                // 20: 1..7 become 8, 8..256 kept, else 256
    const char16_t* binFile = nullptr;      // 21 .. 31: paths (device paths)
    const char16_t* activeTrackFile = nullptr;
    const char16_t* activeTrackMediaList = nullptr;
    const char16_t* gcExtensionsFile = nullptr;
    const char16_t* gcLogsFile = nullptr;
    const char16_t* addressBookFile = nullptr;
    const char16_t* prevDestFile = nullptr;
    const char16_t* itineraryFile = nullptr;
    const char16_t* logBookFile = nullptr;
    const char16_t* categoriesFile = nullptr;
    const char16_t* cpoiPictFile = nullptr;  // not read by the store
    const char16_t* mutablePaths = nullptr;  // 32
    const char16_t* sortingTableName = nullptr;  // 33
    uint32_t heapSize = 0x400000;           // 34
    uint32_t mountedStorages = 0;           // 35: bit k = storage k
    void* user = nullptr;                   // 36
    UgdsSymbolLookupCallback symbolLookup = nullptr;  // 37
    UgdsSymbolNameCallback symbolName = nullptr;      // 38
    UgdsPlacementCallback placement = nullptr;        // 39
    UgdsProgressCallback progress = nullptr;          // 40
    UgdsMediaListCallback mediaList = nullptr;        // 41
    UgdsHeadCallback head = nullptr;                  // 42
    UgdsStorageFullCallback storageFull = nullptr;    // 43
    UgdsKmlFileCallback kmlFile = nullptr;            // 44
    uint32_t option45 = 1000000000;         // 45
    uint32_t compactionRatio = 8192;        // 46
    uint8_t addressIndexing = 1;            // 47
};

// Words of ChangeInitParameter.
constexpr int kUgdsParamMutablePaths = 1;
constexpr int kUgdsParamSortingTable = 2;

enum UgdsError : int {
    UGDS_OK = 0,
    UGDS_ERR_NOT_INITIALISED = 1,
    UGDS_ERR_IO = 2,
    UGDS_ERR_QUERY_SYNTAX = 3,
    UGDS_ERR_MEMORY = 5,
    UGDS_ERR_MEMORY2 = 6,
    UGDS_ERR_STORE_FULL = 7,
    UGDS_ERR_CELLS_FULL = 8,
    UGDS_ERR_NO_ID = 9,
    UGDS_ERR_NO_TRACK_SLOT = 10,
    UGDS_ERR_NO_ROUTE_SLOT = 12,
    UGDS_ERR_NO_FILE_SLOT = 13,
    UGDS_ERR_WRONG_ID = 15,
    UGDS_ERR_WRONG_DATA = 16,
    UGDS_ERR_BUSY = 18,
    UGDS_ERR_NO_SEARCH = 19,
    UGDS_ERR_XML = 20,
    UGDS_ERR_THREAD = 21,
    UGDS_ERR_INCONSISTENT = 22,
};

class UgdsApi {
public:
    UgdsApi() = default;
    ~UgdsApi();
    UgdsApi(const UgdsApi&) = delete;
    UgdsApi& operator=(const UgdsApi&) = delete;

    // Allocates and constructs the engine; 0 when it could not be.
    int Create();
    int Init(const UgdsInitParams_t& params);
    // Shuts the store down (everything written, the file closed) and frees the engine.
    int DeInit();
    int Recreate();
    int ChangeInitParameter(int parameter, const char16_t* text);
    int OnStorageChanged(uint32_t storage);
    int OnStorageRemoved(uint32_t storage);
    int Suspend();
    int Resume();
    int GetLastError() const;
    int GetLastErrorDetails() const;
    void SetWriteOption(uint8_t option);
    uint8_t GetWriteOption() const;

    // Store units per degree: latitude units count south from 90 N, longitude units east from 180 W.
    static constexpr double kLatUnitsPerDegree = 11930464.71;
    static constexpr double kLonUnitsPerDegree = 5965232.355;
    static uint32_t LatToStoreUnits(UgdsStorePoint_t& point, double latitude);
    static uint32_t LonToStoreUnits(UgdsStorePoint_t& point, double longitude);
    // Degrees of store units (the reverse of the two above, within one unit).
    static double StoreUnitsToLat(uint32_t units);
    static double StoreUnitsToLon(uint32_t units);

    // Media points: the file of a path registered (type 1 picture, 2 sound, 4 video; storage
    // 0 to 3), found and removed; a media query's paths published in named shared memory until
    // MP_UnmapResultNames(1). The tag functions need no engine: MP_GetInfoByPath reads the
    // position, time and elevation of a path's tag (1, or 0 without a valid tag).
    // Brings an outside GPX, LOC, KML or OziExplorer text file in with the kinds asked for
    // (0x1 waypoints, 0x2 geocaches, 0x80 tracks, 0x100 routes) through files of the store's
    // own in the folders of the kinds; the source is never changed. 1, or 0 and the last error.
    int ImportFile(const char16_t* path, ImportStatistics* statistics, uint32_t kinds);

    int MP_Add(const char16_t* path, uint32_t type, uint32_t storage);
    int MP_DeleteByPath(const char16_t* path);
    UgdsManager::UgdsID_t MP_GetByFile(const char16_t* path);
    int MP_MapResultNames(const char16_t* name, const UgdsManager::UgdsID_t* ids, uint32_t count, UGDS_Object_e kind);
    int MP_UnmapResultNames(int what);
    static int MP_GetInfoByPath(const char16_t* path, UgdsMediaTag& tag);
    static int MP_BuildName(const UgdsMediaTag& tag, char16_t* out);
    // The media points of the types as a GPX file at the 8-bit path; 1 or 0.
    int MP_ExportGpx(uint32_t typeMask, const char* path);

    // Tracks: the active track (identifier 0x17), recorded point by point, and saved tracks.
    int TRK_AddActivePoint(const TrackPoint& point);
    // Monotonic mode: an earlier time is raised to the last point's; no batch flush.
    int TRK_AddActivePointAlt(const TrackPoint& point);
    void TRK_SetOnRouteState(int kind, bool on, const TrackPoint* position);
    uint32_t TRK_SaveActiveTrack(const char* info, const char16_t* name, const TrackPoint* final, bool deleteAfter);
    // The active track is cleared (first becomes its first point); a saved one goes with its file.
    int TRK_DeleteTrack(uint32_t id, const TrackPoint* first);
    int TRK_ReadTrackPoints(uint32_t id, int32_t start, int32_t count, TrackPoint* out);
    int TRK_ReplacePoints(uint32_t id, TrackPoint* points, uint32_t count);
    // Info texts 0 (head), 1 (document without points), 2 (summary); replaced by types 0 and 1.
    const char* TRK_GetTrackInfo(uint32_t id, int type, const TrackPoint* position);
    int TRK_UpdateTrackInfo(uint32_t id, int type, const char* text);
    int TRK_AddActiveTrackMedia(uint32_t kind, const char* path);
    // Map searches (degrees; corner 1 west/north); the four further values are not used.
    int TRK_BeginSearchPassive(double lon1, double lat1, double lon2, double lat2, double, double, double, double,
                               double scale, bool includeHidden, uint32_t requested, bool wholeBlocks);
    int TRK_GetNextTrackPassive(uint32_t* first, uint32_t* last, uint32_t* id);
    int TRK_GetNextBlockPassive(const uint32_t** run, uint16_t* style);
    void TRK_EndSearchPassive();
    int TRK_BeginSearchActive(double lon1, double lat1, double lon2, double lat2, double, double, double, double,
                              double scale, int mode, bool force, bool wholeBlocks, uint32_t* first, uint32_t* last);
    int TRK_GetNextBlockActive(const uint32_t** run, int32_t* flags);
    int TRK_SetSearchParams(double lon1, double lat1, double lon2, double lat2, double scale, int32_t clip);
    int TRK_GetNextTrack(uint32_t* id);

    // Map points: those of the kinds in the visibility mask (0: the store's current mask) in
    // the rectangle (degrees, west, north, east, south), a dense cell answered by one cluster
    // record at the scale. 1 when begun, 0 and the last error when not. The search holds the
    // store for this thread until CP_EndSearch; a record stays valid until the next CP_GetNext
    // or CP_EndSearch; null at the end.
    int CP_BeginSearch(double west, double north, double east, double south, double scale, uint32_t mask);
    const UgdsCellPoint* CP_GetNext();
    void CP_EndSearch();

    // Routes: user routes, each with its GPX file, and the fixed route 0x18 that holds a route
    // made from a track for the map. Texts: flag 0 the summary, else the GPX text without
    // points; their byte length goes to *length.
    int RTE_CreateRoute(uint32_t trackId, uint32_t wanted, RoutePoint* out, int32_t* count, uint8_t reverse);
    int RTE_WriteGpx(uint32_t id, RoutePoint* points, uint32_t count);
    uint32_t RTE_ExportGpx(const char16_t* name, const void* text, size_t length, RoutePoint* points, uint32_t count);
    int RTE_DeleteRoute(uint32_t id);
    // Metres along the points in order, as the route's header holds them once stored.
    static float RTE_PathLength(const RoutePoint* points, uint32_t count);
    int RTE_ReadRoutePoints(uint32_t id, int32_t first, int32_t, int32_t count, RoutePoint* buffer, uint8_t);
    // Map search (degrees); the eight words and the scale are not used.
    int RTE_BeginSearch(double west, double north, double east, double south, uint32_t, uint32_t, uint32_t, uint32_t,
                        uint32_t, uint32_t, uint32_t, uint32_t, double scale, uint8_t selection, uint32_t requested,
                        uint8_t closed);
    int RTE_GetNextRoute(const uint32_t** run, uint32_t* colour);
    int RTE_GetNextPointBlock(const uint32_t** pair, int32_t* index);
    void RTE_EndSearch();
    const char* RTE_GetRouteInfo(uint32_t id, int flag, size_t* length);
    int RTE_UpdateRouteInfo(uint32_t id, const void* text, size_t length);
    const char* RTE_GetRouteText(uint32_t id, int32_t index, size_t* length);

    // KML polylines and polygons: the object text (flag: without the description), the map
    // search (degrees; the eight words are not used) piece by piece or object by object with
    // the stored window and scale (ten words: five doubles), and the per-file selection.
    const char* KMAP_GetXml(uint32_t id, int leaveOutDescription);
    int KMAP_SetSearchParams(const uint32_t* words);
    int KMAP_SetSearchParams2(const uint32_t* words);
    int KMAP_BeginSearchPolylines(double west, double north, double east, double south, uint32_t, uint32_t, uint32_t,
                                  uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, double scale);
    int KMAP_BeginSearchPolygons(double west, double north, double east, double south, uint32_t, uint32_t, uint32_t,
                                 uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, double scale);
    uint64_t KMAP_GetNextBlockPolyline(const uint32_t** points, uint16_t* symbol);
    uint64_t KMAP_GetNextBlockPolygon(const uint32_t** points, const uint8_t** outline, uint16_t* symbol);
    int KMAP_GetNextPolyline(uint32_t* id);
    int KMAP_GetNextPolygon(uint32_t* id);
    void KMAP_EndSearch();
    int SetFileSelection(const char16_t* path);

    // Map points' texts (extension: a geocache's extension entry; skipDetails: custom points of
    // interest without description, address and phone), replaced or added (id 0), deleted; the
    // short record of a point; the data file of an object (waypoint, geocache, child waypoint,
    // track, route) into out (260 units).
    const uint8_t* CP_Select(UgdsManager::UgdsID_t id, bool extension, bool skipDetails, uint32_t* length);
    // CP_Select(id, false, false) of each id, each data file opened and read once for the run:
    // visit(context, index, text, length), text null where CP_Select gives none, valid until
    // visit returns; false ends the run. The number of ids visited.
    size_t CP_SelectEach(const UgdsManager::UgdsID_t* ids, size_t count,
                         bool (*visit)(void* context, size_t index, const uint8_t* text, uint32_t length),
                         void* context);
    UgdsManager::UgdsID_t CP_Update(UgdsManager::UgdsID_t id, const char* text);
    int CP_Delete(const UgdsManager::UgdsID_t* ids, int count);
    int CP_GetShortInfo(UgdsManager::UgdsID_t id, UgdsCellPoint& out);
    int CP_GetObjectFilePath(uint32_t kind, UgdsManager::UgdsID_t id, char16_t* out);
    // Sets or clears bits of the visibility mask that map searches use without a mask of their
    // own; 0 only when the store is not initialised.
    int SetKindsFlag(uint32_t bits, bool on);
    // A saved track from points, its GPX file in the track folder; new identifier or 0.
    uint32_t TRK_CreateTrack(const char16_t* name, const char* info, size_t infoLength, TrackPoint* points,
                             uint32_t count, uint8_t flags);

    // Store-wide: counts (-1 for a kind not counted), a free default name into name120, every
    // object of some kinds deleted, every geocache favourite mark cleared (their number).
    int GetCount(UGDS_Object_e kind) const;
    int MakeUniqueName(UGDS_Object_e kind, char16_t* name120, const char16_t* prefix, bool numberFirst, int first,
                       int digits);
    int DeleteObjects(uint32_t kinds, uint32_t mediaSubTypes);
    int ClearAllFavorites(UGDS_Object_e kind);

    // Lists: the identifiers a query text asks for, held (the store locked for this thread,
    // other queries refused with 18) until FreeQueryResult.
    UgdsQueryResult* Query(const char16_t* text);
    void FreeQueryResult();
    const char* GetGeocachesSummaryXml();

    // The address book: entries as documents (the 70-byte head, one AbItem, the footer) of
    // sub-types 0 address book, 1 previous destinations, 2 itinerary, 3 logbook; identifier 0
    // makes a new entry. The category-name list of the address-book screens.
    const char* AB_GetEntryText(uint32_t id);
    uint32_t AB_UpdateEntry(uint32_t id, const char* text, uint32_t subType);
    int AB_AddEntries(uint32_t* ids, const char* const* texts, int count, uint32_t subType);
    // Several texts of the given byte lengths in one write session: an id above 15 replaces
    // that entry, 0 adds one to the sub-type's list. 1 when all were written, 0 at the first
    // failure; no change notice.
    int AB_UpdateEntries(const uint32_t* ids, const char* const* texts, const uint32_t* lengths, int count,
                         uint32_t subType);
    int AB_DeleteEntries(const uint32_t* ids, int count);
    int AB_IsEntryUsed(uint32_t id);
    uint32_t AB_GetEntryOfMapPoint(uint32_t id);
    int AB_GetListCount();
    int AB_SetNameRecord(int index, const char16_t* name);
    int AB_FindNameRecord(const char16_t* name);
    int AB_BackupFile();
    int CAT_Add(const char16_t* name);
    int CAT_Delete(const char16_t* name);
    void CAT_Rewind();
    const char16_t* CAT_GetNext();
    int CAT_DeleteAll();
    const char* CAT_GetText(uint32_t id);

    // The engine, for the store's own Parts and tests.
    UGDS* Engine() const { return engine_; }

private:
    UGDS* engine_ = nullptr;
};
