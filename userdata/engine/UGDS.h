// The store engine behind UgdsApi: its lock, flags, error words, the live additional header
// and the block file, start-up, shut-down, rebuild and write sessions.
#pragma once

#include "UgdsApi.h"
#include "UgdsBlockFile.h"
#include "UgdsFormat.h"
#include "UgdsHeap.h"
#include "UgdsStartupSteps.h"
#include "UgdsStrips.h"
#include "UgdsCellGrid.h"
#include "UgdsPaths.h"
#include "UgdsProgress.h"
#include "UgdsActiveTrackState.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UGDS {
public:
    enum : uint32_t {
        kFlagInitialised = 1,
        kFlagCreated = 2,
        kFlagSession = 4,
        kFlagSearch = 8,
        kFlagQueryHeld = 0x10,
        kFlagNearestCallback = 0x20
    };
    static constexpr uint32_t kPathLength = 260;
    static constexpr uint32_t kCellStrip = 2;

    UGDS();
    ~UGDS();
    UGDS(const UGDS&) = delete;
    UGDS& operator=(const UGDS&) = delete;

    static void SetDefaultInitParams(UgdsInitParams_t& params) { params = UgdsInitParams_t{}; }

    int Init(const UgdsInitParams_t& params);
    int DeInit();
    int Recreate();
    int ChangeInitParameter(int parameter, const char16_t* text);
    // Storage k (0 to 3) mounted or removed, the device about to sleep or awake; 0.
    int OnStorageChanged(uint32_t storage);
    int OnStorageRemoved(uint32_t storage);
    int Suspend();
    int Resume();

    // Every change of stored data runs between the two, under the engine lock.
    int StartSession();
    int EndSession();

    int LastError() const { return status_.lastError; }
    int LastErrorDetails() const { return status_.details; }
    void SetError(int error, int details = 0) { status_.Set(error, details); }
    uint32_t Flags() const { return flags_; }
    bool Initialised() const { return (flags_ & kFlagInitialised) != 0; }
    uint8_t WriteOption() const { return writeOption_; }
    void SetWriteOption(uint8_t option) { writeOption_ = option; }
    uint16_t ClusterSymbol() const { return clusterSymbol_; }
    uint32_t SortingStamp() const { return sortingStamp_; }
    const std::u16string& Path(int word) const { return paths_[word - 21]; }
    const UgdsInitParams_t& Params() const { return params_; }

    cvnOSCriticalSection_t& Lock() { return lock_; }
    UgdsBlockFile& Blocks() { return blocks_; }
    UgdsStatus& Status() { return status_; }
    UgdsStrips& Strips() { return strips_; }
    uint8_t* AddHeaderData() { return addHeader_.data(); }
    uint8_t* CellTableData() { return cellTable_.data(); }
    UgdsCellSearch& CellSearch() { return cellSearch_; }
    void SetSearchRunning(bool on) { SetFlag(kFlagSearch, on); }
    void SetFlag(uint32_t bits, bool on) { flags_ = on ? (flags_ | bits) : (flags_ & ~bits); }
    // Starts a track or route search: takes the store's lock and holds it at a second level
    // until the search ends, the first level still to be left by the caller. False, with the
    // error set and the lock left, while the store is not initialised or another search runs.
    bool BeginHeldSearch();
    uint32_t KindsMask() const { return kindsMask_; }
    // Sets or clears bits of the default visibility mask of map searches.
    int SetKindsFlag(uint32_t bits, bool on);
    uint32_t MountedStorages() const { return params_.mountedStorages; }
    void SetMountedStorages(uint32_t mask) { params_.mountedStorages = mask; }
    // Counter word, chain word and entry size of a kind's identifier table; false for none.
    static bool KindTableOf(UGDS_Object_e kind, uint32_t& counter, uint32_t& chain, uint32_t& entrySize);

    // The additional header: little-endian words at offsets; a change is written at session end.
    uint32_t AddU32(uint32_t offset) const;
    void SetAddU32(uint32_t offset, uint32_t value);
    void MarkTableChanged(int table);
    const UgdsFormat::AddHeader& AddHeader() const { return addHeader_; }

    // Next identifier of a kind (its identifier table grows by a block when full); 0 on failure.
    UgdsManager::UgdsID_t IDTEntryCreate(UGDS_Object_e kind);

    // Longitude units of -180, 0 and +180, for searches across the date line.
    uint32_t LonUnitsWest() const { return lonUnits_[0]; }
    uint32_t LonUnitsZero() const { return lonUnits_[1]; }
    uint32_t LonUnitsEast() const { return lonUnits_[2]; }

    // The start-up steps; null restores the built-in ones.
    void SetStartupSteps(IUgdsStartupSteps* steps);

    // Text services of the whole store.
    static int CompareNames(const uint16_t* table, const char16_t* text1, const char16_t* text2);
    static void CopyWide(char16_t* output, const char16_t* text, int count);
    static double WcsToDouble(const char16_t* text, const char16_t** end);
    // Length written including the terminator; the output holds capacity units.
    static int CleanFileName(char16_t* output, size_t capacity, const char16_t* text);
    // Finds a name not yet used and creates the file empty, so that no one else's file is ever
    // truncated by the caller's later open for writing. 1, or 0 when none could be created.
    static int MakeUniqueFileName(char16_t* output, size_t capacity, const char16_t* path, bool suffixAtOnce);
    // The file name of a caller's name or source path (after its last '/' or '\'), made safe
    // (control characters and the cleaned characters become '_', "." and ".." cannot stay),
    // joined to the folder. The result never leaves the folder.
    static std::u16string SafeFilePath(const std::u16string& folder, const std::u16string& nameOrSource);
    static uint32_t SortingStampOf(const char16_t* name);

    uint8_t* GetOutputBuffer(size_t bytes) { return output_.Get(bytes); }

    // The folders and default files of the point kinds.
    UgdsPathState& PathState() { return pathState_; }

    // The shared memory a media query's paths are published in, while it is open.
    struct Publication {
        cvnHANDLE mapping = nullptr;
        void* view = nullptr;
    };
    Publication& MediaPublication() { return publication_; }

    // Progress reports of long operations (init word 40).
    UgdsProgress& Progress() { return progress_; }

    // The active track's state between calls.
    UgdsActiveTrackState& ActiveTrack() { return activeTrack_; }
    // The route map search's state, made on first use.
    std::shared_ptr<struct UgdsRouteSearchState>& RouteSearch() { return routeSearch_; }
    // The query parser and the held result, made on first use.
    std::shared_ptr<struct UgdsQueryState>& QueryState() { return queryState_; }
    // The category-name list, made on first use.
    std::shared_ptr<struct UgdsCategoryNames>& CategoryNames() { return categoryNames_; }
    // The KML shapes' file selection and map search, made on first use.
    std::shared_ptr<struct UgdsKmlState>& KmlState() { return kmlState_; }

private:
    int OpenOrCreate(bool recreate);
    bool ValidateAddHeader();
    bool CreateCells();
    void QueueChangedTables();
    bool RunStartupSteps();
    void FreeTables();

    cvnOSCriticalSection_t lock_;
    UgdsStatus status_;
    uint32_t flags_ = 0;
    UgdsFormat::AddHeader addHeader_{};
    bool addHeaderChanged_ = false;
    std::vector<uint8_t> cellTable_;  // strip 2: 16-byte cell entries
    bool cellTableChanged_ = false;
    std::array<std::u16string, 10> paths_;
    UgdsInitParams_t params_;
    uint32_t sortingStamp_ = 0;
    uint8_t writeOption_ = 0;
    uint16_t clusterSymbol_ = 1;
    uint32_t kindsMask_ = 0xFFFFFFFF;
    uint32_t lonUnits_[3] = {};
    UgdsHeap heap_;
    UgdsGrowBuffer output_;
    IUgdsStartupSteps* steps_;
    UgdsBlockFile blocks_;
    UgdsStrips strips_{*this};
    UgdsCellSearch cellSearch_;
    UgdsPathState pathState_;
    Publication publication_;
    UgdsProgress progress_;
    UgdsActiveTrackState activeTrack_;
    std::shared_ptr<struct UgdsRouteSearchState> routeSearch_;
    std::shared_ptr<struct UgdsQueryState> queryState_;
    std::shared_ptr<struct UgdsCategoryNames> categoryNames_;
    std::shared_ptr<struct UgdsKmlState> kmlState_;
};
