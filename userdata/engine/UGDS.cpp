#include "UGDS.h"

#include "UgdsActiveTrack.h"
#include "UgdsCategories.h"
#include "UgdsMapPointTexts.h"
#include "UgdsMediaPoints.h"
#include "UgdsSync.h"
#include "UgdsTrace.h"
#include "cvnHost.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace UgdsFormat;

namespace {

// The store's own steps; tests put others in their place.
class DefaultStartupSteps final : public IUgdsStartupSteps {
public:
    // Without an active-track file configured there is nothing to catch.
    bool CatchActiveTrack(UGDS& store) override
    {
        return store.Path(22).empty() || TRK_CatchActiveTrack(store, store.Path(22).c_str(), store.Path(23).c_str()) == 1;
    }
    bool InitAddressBook(UGDS& store) override { return CAT_LoadNames(store) == 1; }
    bool SynchronizeWithGpxFiles(UGDS& store) override
    {
        return SynchronizeDBWithGPXs(store, store.MountedStorages());
    }
    bool SynchronizeWithMediaFiles(UGDS& store) override
    {
        return SynchroWithMediaFiles(store, store.MountedStorages());
    }
};

DefaultStartupSteps defaultSteps;

// Where each kind keeps its identifier counter and table chain, and its entry size.
struct KindTable {
    UGDS_Object_e kind;
    uint32_t counter;
    uint32_t chain;
    uint32_t entrySize;
};
constexpr KindTable kKindTables[] = {
    {UGDS_Object_e::Waypoint, 168, 284, 16},     {UGDS_Object_e::Geocache, 172, 288, 32},
    {UGDS_Object_e::MediaPoint, 176, 292, 16},   {UGDS_Object_e::SpeedTrap, 180, 296, 16},
    {UGDS_Object_e::CustomPoi, 184, 300, 32},    {UGDS_Object_e::GeocacheChild, 188, 304, 16},
    {UGDS_Object_e::Category, 192, 308, 32},     {UGDS_Object_e::AddressPoint, 196, 324, 32},
    {UGDS_Object_e::AddressEntry, 200, 328, 64}, {UGDS_Object_e::AddressName, 204, 312, 32},
    {UGDS_Object_e::Polygon, 208, 316, 32},      {UGDS_Object_e::Polyline, 212, 320, 32},
};

// Largest cell table a file may ask for (the default is 8192 cells).
constexpr uint32_t kMaxCells = 1u << 20;

// The largest number an identifier holds above its kind bits.
constexpr uint32_t kMaxIdNumber = (1u << (32 - UgdsIds::kKindBits)) - 1;

// Every table entry up to the kind's counter must lie in the table's chain: the counters bound
// the walks over all numbers of a kind (the start-up synchronisation's among them), so a
// counter the file cannot back is damage, not a long walk.
bool IdTablesValid(const UGDS& engine, const UgdsBlockFile& blocks)
{
    const uint32_t total = blocks.TotalBlocks();
    const uint32_t blockSize = blocks.BlockSize();
    for (const KindTable& t : kKindTables) {
        const uint32_t count = engine.AddU32(t.counter);
        if (count == 0)
            continue;
        if (count > kMaxIdNumber || blockSize == 0)
            return false;
        const uint64_t needed = (static_cast<uint64_t>(count) * t.entrySize + blockSize - 1) / blockSize;
        uint32_t block = engine.AddU32(t.chain);
        uint64_t found = 0;
        // A chain longer than the file has blocks runs in a circle.
        while (found < needed && block != UgdsFormat::kBatEnd && block < total && found < total) {
            ++found;
            block = blocks.BatEntry(block);
        }
        if (found < needed)
            return false;
    }
    return true;
}

// The user-data skin: the drawing styles that imported KML styles are numbered against, loaded
// by the resource manager and the style registry and written by neither. An older manager kept
// a cache of the store it read under the same name; only such a file belongs to an old store.
constexpr char16_t kStyleSkinFile[] = u"HDD//USR//UGDS.msd";
// A skin file begins with its head: own length (at most 20), child count, "cvnc", version 11 or 12.
constexpr uint32_t kSkinHeadBytes = 16;
constexpr uint32_t kSkinHeadMaxLength = 20;
constexpr char kSkinSignature[] = "cvnc";
constexpr int32_t kSkinVersions[] = {11, 12};

// True only for a file that is there, reads and is no skin: a missing or unreadable file, or a
// skin, is left alone.
bool IsStaleManagerCache(const char16_t* path)
{
    cvnHANDLE file = cvnOS_CreateFile(path, CVN_OPEN_READ);
    if (file == CVN_INVALID_HANDLE_VALUE)
        return false;
    uint8_t head[kSkinHeadBytes] = {};
    const int32_t got = cvnOS_ReadFile(file, head, kSkinHeadBytes);
    cvnOS_CloseFile(file);
    if (got < 0)
        return false;
    if (got < static_cast<int32_t>(kSkinHeadBytes))
        return true;
    UgdsBytes view(head, kSkinHeadBytes);
    const auto version = static_cast<int32_t>(view.U32(12));
    return view.U32(0) > kSkinHeadMaxLength || !view.Equal(8, kSkinSignature, 4) ||
           std::find(std::begin(kSkinVersions), std::end(kSkinVersions), version) == std::end(kSkinVersions);
}

}  // namespace

UGDS::UGDS() : steps_(&defaultSteps), blocks_(status_)
{
    UgdsStorePoint_t point;
    lonUnits_[0] = UgdsApi::LonToStoreUnits(point, -180);
    lonUnits_[1] = UgdsApi::LonToStoreUnits(point, 0);
    lonUnits_[2] = UgdsApi::LonToStoreUnits(point, 180);
    status_.Set(UGDS_ERR_NOT_INITIALISED, 0);
    blocks_.StartWriteBackThread();
    cvnOS_InitCS(&lock_);
    UGDS_Trace("UGDS created.");
}

UGDS::~UGDS()
{
    if (Initialised())
        DeInit();
    blocks_.Destroy();
    cvnOS_DeleteCS(&lock_);
}

void UGDS::SetStartupSteps(IUgdsStartupSteps* steps)
{
    steps_ = steps ? steps : &defaultSteps;
}

uint32_t UGDS::AddU32(uint32_t offset) const
{
    UgdsBytes view(const_cast<uint8_t*>(addHeader_.data()), addHeader_.size());
    return view.U32(offset);
}

void UGDS::SetAddU32(uint32_t offset, uint32_t value)
{
    UgdsBytes view(addHeader_.data(), addHeader_.size());
    view.PutU32(offset, value);
    addHeaderChanged_ = true;
}

void UGDS::MarkTableChanged(int table)
{
    if (table == 1)
        addHeaderChanged_ = true;
    else if (table == static_cast<int>(kCellStrip)) {
        cellTableChanged_ = true;
        cellSearch_.Invalidate();
    }
}

int UGDS::Init(const UgdsInitParams_t& params)
{
    UgdsLock lock(lock_);
    if (Initialised()) {
        UGDS_Trace("Try to initialize UGDS Twice?");
        return 0;
    }
    params_ = params;
    blocks_.SetStorageFullCallback(params.user, params.storageFull);
    progress_ = UgdsProgress();
    progress_.SetCallback(params.user, params.progress);
    blocks_.SetCacheSlots(params.cacheSlots);
    if (params.symbolLookup) {
        uint16_t symbol = 1;
        clusterSymbol_ = params.symbolLookup(params.user, static_cast<uint32_t>(UGDS_Object_e::Waypoint), u"CLUSTER",
                                             &symbol);
    }
    const char16_t* const given[10] = {params.binFile,        params.activeTrackFile, params.activeTrackMediaList,
                                       params.gcExtensionsFile, params.gcLogsFile,    params.addressBookFile,
                                       params.prevDestFile,   params.itineraryFile,   params.logBookFile,
                                       params.categoriesFile};
    static const char* const kNames[10] = {nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           "i.pAddrBookFileName",
                                           "i.pPrevDestFileName",
                                           "i.pItineraryFileName",
                                           "i.pLogBookFileName",
                                           "i.pCategoryFileName"};
    for (int i = 0; i < 10; ++i) {
        paths_[i].clear();
        if (!given[i])
            continue;
        if (kNames[i])
            UGDS_Trace("%s", kNames[i]);
        std::u16string path(given[i]);
        paths_[i] = path.substr(0, kPathLength - 1);
        if (!UgdsEnsureFolderOf(paths_[i])) {
            UGDS_Trace("Can't create ##%i !!", 21 + i);
            status_.Set(UGDS_ERR_IO, static_cast<int>(cvnOS_GetLastError()));
            return 0;
        }
    }
    // The folders of the point kinds; without a text the store runs without them.
    pathState_ = UgdsPathState();
    if (params.mutablePaths && !PTHI_ParseMutablePaths(*this, params.mutablePaths))
        return 0;  // last error 16, the position in the details
    PTHI_SetFixedFiles(*this);
    PTHI_OnStorageChange(*this, true);
    PTHI_SelectAllPaths(*this);
    heap_.Init(params.heapSize);
    if (paths_[0].empty() || !OpenOrCreate(false))
        return 0;
    sortingStamp_ = params.sortingTableName ? SortingStampOf(params.sortingTableName) : 0;
    flags_ |= kFlagInitialised;
    if (!TRKI_InitActiveTrack(*this))
        UGDS_Trace("TRKI_InitActiveTrack failed.\n");
    // Before anything reads a data file: changes a crash interrupted are undone.
    if (PTHI_RecoverDataFiles(*this) != 0)
        UGDS_Trace("Some data files could not be restored.\n");
    const bool started = RunStartupSteps();
    // What the start-up wrote reaches the medium before the program goes on: a program that
    // dies later in its start leaves this store to the next one, not a file to build anew.
    blocks_.FlushNow();
    if (started) {
        status_.Set(UGDS_OK, 0);
        UGDS_Trace("UGDS::Init done successfull.\n");
    } else {
        UGDS_Trace("It is possible to use UGDS, but some data may be unavailable.\n");
    }
    return 1;
}

bool UGDS::BeginHeldSearch()
{
    cvnOS_EnterCS(&lock_);
    const int refused = !Initialised() ? UGDS_ERR_NOT_INITIALISED : (flags_ & kFlagSearch) ? UGDS_ERR_BUSY : 0;
    if (refused != 0) {
        SetError(refused, 0);
        cvnOS_LeaveCS(&lock_);
        return false;
    }
    cvnOS_EnterCS(&lock_);
    SetSearchRunning(true);
    return true;
}

bool UGDS::RunStartupSteps()
{
    bool ok = true;
    UGDS_Trace("CatchActiveTrack...\n");
    if (!steps_->CatchActiveTrack(*this)) {
        UGDS_Trace("Error during CatchActiveTrack.\n");
        ok = false;
    }
    UGDS_Trace("Init Address Book (Temporary, used for obsolete AB-functions only)...\n");
    if (!steps_->InitAddressBook(*this)) {
        UGDS_Trace("Error during Init Address Book.\n");
        ok = false;
    }
    UGDS_Trace("SynchronizeDBWithGPXs...\n");
    if (!steps_->SynchronizeWithGpxFiles(*this)) {
        UGDS_Trace("Error during SynchronizeDBWithGPXs.\n");
        ok = false;
    }
    UGDS_Trace("SynchroWithMediaFiles...\n");
    if (!steps_->SynchronizeWithMediaFiles(*this)) {
        UGDS_Trace("Error during SynchroWithMediaFiles.\n");
        ok = false;
    }
    return ok;
}

bool UGDS::ValidateAddHeader()
{
    UgdsBytes view(addHeader_.data(), addHeader_.size());
    if (!view.Equal(0, kAddSignature, 8) || view.U32(kAddSizeField) != kAddHeaderSize ||
        !view.Equal(kAddMagic, kMagic, 8))
        return false;
    const uint32_t capacity = view.U32(kAddLimits);  // cells
    const uint32_t count = view.U32(kAddCellCount);
    // The limit comes from the file: a damaged one must not make us allocate without bound.
    if (count > capacity || capacity > kMaxCells)
        return false;
    try {
        cellTable_.assign(static_cast<size_t>(capacity) * kCellEntrySize, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!strips_.Validate() || !IdTablesValid(*this, blocks_))
        return false;
    if (count > 0 && blocks_.ChainRead(cellTable_.data(), count * kCellEntrySize, view.U32(kAddCellTableStart)) != 1)
        return false;
    return UgdsGrid::CellTableValid(*this);
}

bool UGDS::CreateCells()
{
    const uint32_t capacity = params_.maxCells;
    cellTable_.assign(static_cast<size_t>(capacity) * kCellEntrySize, 0);
    cellSearch_.Invalidate();
    for (uint32_t k = 0; k < 2; ++k) {
        const int32_t block = blocks_.FragmentedDataWrite(0, blocks_.BlockSize(), kTagCell);
        if (block <= 0)
            return false;
        uint8_t* buffer = blocks_.BlockGet(static_cast<uint32_t>(block));
        if (!buffer)
            return false;
        std::memset(buffer, 0, blocks_.BlockSize());
        blocks_.BlockPut(buffer, true);
        UgdsBytes cell(cellTable_.data() + k * kCellEntrySize, kCellEntrySize);
        cell.PutU32(0, 0);
        cell.PutU32(4, k << 28);
        cell.PutU32(8, static_cast<uint32_t>(block) << 12);
        cell.PutU32(12, 0x04000000);
    }
    SetAddU32(kAddCellCount, 2);
    cellTableChanged_ = true;
    return true;
}

int UGDS::OpenOrCreate(bool recreate)
{
    UGDS_Trace("LoadDatabase started.\n");
    if (!recreate && blocks_.LoadDatabase(paths_[0], &params_, addHeader_.data(), kAddHeaderSize) &&
        ValidateAddHeader())
        return 1;
    blocks_.CloseDatabase(false);
    UGDS_Trace("Create new one UGDS.BIN...\n");
    addHeader_.fill(0);
    UgdsBytes view(addHeader_.data(), addHeader_.size());
    view.PutBytes(0, kAddSignature, 8);
    view.PutU32(kAddSizeField, kAddHeaderSize);
    view.PutBytes(kAddMagic, kMagic, 8);
    const uint32_t limits[16] = {params_.maxCells,     params_.limit5,         params_.maxDataFileSlots,
                                 params_.trackSlots,   params_.routeSlots,     params_.pointsPerTrack,
                                 params_.pointsPerRoute, params_.maxGeocaches, params_.maxWaypoints,
                                 params_.limit13,      params_.limit14,        params_.limit19,
                                 params_.limit15,      params_.limit16,        params_.limit17,
                                 params_.nameRecords};
    for (uint32_t i = 0; i < 16; ++i)
        view.PutU32(kAddLimits + 4 * i, limits[i]);
    if (!blocks_.CreateEmptyBinFile(paths_[0], params_, addHeader_.data(), kAddHeaderSize))
        return 0;
    if (IsStaleManagerCache(kStyleSkinFile)) {
        UGDS_Trace("Deleting the old manager cache UGDS.msd.\n");
        cvnOS_DeleteFile(kStyleSkinFile);
    }
    // The cells are not on disk until the first flush: mark the file modified so that a crash
    // before then rebuilds it instead of accepting a store without cells.
    const bool ownSession = !blocks_.SessionOpen();
    if (ownSession)
        blocks_.BlockSessionStart();
    else
        blocks_.MarkModified();
    blocks_.SetBeingCreated(true);
    const bool cells = CreateCells();
    QueueChangedTables();
    blocks_.SetBeingCreated(false);
    if (ownSession)
        blocks_.BlockSessionEnd();
    if (!cells)
        return 0;
    flags_ |= kFlagCreated;
    UGDS_Trace("Database loaded.\n");
    return 1;
}

void UGDS::QueueChangedTables()
{
    if (cellTableChanged_) {
        const uint32_t bytes = AddU32(kAddCellCount) * kCellEntrySize;
        const int32_t start = blocks_.FragmentedDataWrite(AddU32(kAddCellTableStart), bytes, kBatEnd);
        if (start >= 0) {
            SetAddU32(kAddCellTableStart, static_cast<uint32_t>(start));
            blocks_.QueueWriteBack(kCellStrip + 2, cellTable_.data(), bytes, start, false, false);
        }
        cellTableChanged_ = false;
        addHeaderChanged_ = true;
    }
    if (addHeaderChanged_) {
        blocks_.QueueWriteBack(UgdsBlockFile::kSlotAddHeader, addHeader_.data(), kAddHeaderSize, 0, false, false);
        addHeaderChanged_ = false;
    }
}

int UGDS::StartSession()
{
    if (flags_ & kFlagSession) {
        UGDS_Trace("Start session inside started session?? (internal error of the store)\n");
        flags_ &= ~kFlagInitialised;
        status_.Set(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    flags_ |= kFlagSession;
    blocks_.BlockSessionStart();
    return 1;
}

int UGDS::EndSession()
{
    if (!(flags_ & kFlagSession)) {
        UGDS_Trace("End non-started session ?? (internal error of the store)\n");
        flags_ &= ~kFlagInitialised;
        status_.Set(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    const int strips = strips_.SessionEnd();
    QueueChangedTables();
    const int result = blocks_.BlockSessionEnd() == 1 && strips == 1 ? 1 : 0;
    flags_ &= ~kFlagSession;
    return result;
}

void UGDS::FreeTables()
{
    strips_.FreeAll();
    cellTable_.clear();
    cellTable_.shrink_to_fit();
    cellTableChanged_ = false;
    addHeaderChanged_ = false;
}

int UGDS::DeInit()
{
    UGDS_Trace("DeInit started...\n");
    {
        UgdsLock lock(lock_);
        bool trackClosed = true;
        if (Initialised() && !(flags_ & kFlagSession))
            trackClosed = TRKI_CloseActiveTrack(*this) == 1;
        flags_ = 0;
        status_.Set(UGDS_ERR_NOT_INITIALISED, 0);
        if (publication_.view)
            cvnOS_UnmapSharedMemory(publication_.view);
        if (publication_.mapping)
            cvnOS_CloseFile(publication_.mapping);
        publication_ = Publication();
        UGDS_Trace(trackClosed ? "DeInit done.\n" : "DeInit done, but with errors!\n");
        // Everything queued reaches the file and the file is closed before any table it points
        // to is freed: a flush after the free would write freed memory and then call it clean.
        blocks_.CloseDatabase(true);
        FreeTables();
    }
    UGDS_Trace(" ");
    return 1;
}

int UGDS::Recreate()
{
    UgdsLock lock(lock_);
    if (!Initialised()) {
        status_.Set(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    blocks_.BlockSessionStart();
    // What is queued points into the old file's tables and chains: drop it before the tables
    // go, so that the new file never receives it.
    blocks_.DiscardPending();
    FreeTables();
    blocks_.CloseDatabase(false);
    const int opened = OpenOrCreate(true);
    // The new file has no active track: it is taken again from its file by the start-up step.
    if (cvnHANDLE file = activeTrack_.file; file != CVN_INVALID_HANDLE_VALUE && file != nullptr) {
        TRKI_FlushLastPoints(*this);  // the records not yet written are the file's, not the store's
        cvnOS_CloseFile(file);
    }
    activeTrack_.file = CVN_INVALID_HANDLE_VALUE;
    if (opened)
        TRKI_InitActiveTrack(*this);
    // The default files' slots were those of the old file's records.
    pathState_.defaultSlots.fill(0);
    blocks_.BlockSessionEnd();
    if (!opened)
        return 0;
    return RunStartupSteps() ? 1 : 0;
}

int UGDS::ChangeInitParameter(int parameter, const char16_t* text)
{
    UgdsLock lock(lock_);
    if (!Initialised()) {
        status_.Set(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    switch (parameter) {
    case 0:
        return 0;
    case kUgdsParamMutablePaths:
        if (!PTHI_ParseMutablePaths(*this, text))
            return 0;
        params_.mutablePaths = nullptr;  // the caller's text need not outlive the call
        PTHI_OnStorageChange(*this, false);
        PTHI_SelectAllPaths(*this);
        if (!SynchronizeDBWithGPXs(*this, MountedStorages()))
            UGDS_Trace("Error during SynchronizeDBWithGPXs.\n");
        return 1;
    case kUgdsParamSortingTable:
        if (!text)
            return 0;
        sortingStamp_ = SortingStampOf(text);
        return 1;
    default:
        UGDS_Trace("Change UNSUPPORTED UGDS-init parameter %i", parameter);
        return 0;
    }
}

int UGDS::OnStorageChanged(uint32_t storage)
{
    UgdsLock lock(lock_);
    const uint32_t bit = storage <= 3 ? 1u << storage : 0;
    if (!Initialised() || bit == 0 || (MountedStorages() & bit) != 0)
        return 0;
    SetMountedStorages(MountedStorages() | bit);
    PTHI_OnStorageChange(*this, false);
    PTHI_SelectAllPaths(*this);
    // Only the new storage's folders: the others were synchronised when they came.
    if (!SynchronizeDBWithGPXs(*this, bit))
        UGDS_Trace("Error during SynchronizeDBWithGPXs.\n");
    if (!SynchroWithMediaFiles(*this, bit))
        UGDS_Trace("Error during SynchroWithMediaFiles.\n");
    return 0;
}

int UGDS::OnStorageRemoved(uint32_t storage)
{
    UgdsLock lock(lock_);
    const uint32_t bit = storage <= 3 ? 1u << storage : 0;
    if (!Initialised() || bit == 0 || (MountedStorages() & bit) == 0)
        return 0;
    // Its objects stay in the index, hidden while the storage is away.
    SetMountedStorages(MountedStorages() & ~bit);
    PTHI_OnStorageChange(*this, false);
    return 0;
}

int UGDS::Suspend()
{
    UgdsLock lock(lock_);
    if (!Initialised()) {
        status_.Set(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    TRKI_SaveActiveTrackState(*this);
    // A device that dies asleep then finds the block file whole and need not rebuild it.
    if (!blocks_.FlushNow())
        UGDS_Trace("Suspend: the block file could not be flushed.\n");
    return 0;
}

int UGDS::Resume()
{
    UgdsLock lock(lock_);
    if (!Initialised())
        status_.Set(UGDS_ERR_NOT_INITIALISED, 0);
    return 0;
}

bool UGDS::KindTableOf(UGDS_Object_e kind, uint32_t& counter, uint32_t& chain, uint32_t& entrySize)
{
    for (const KindTable& t : kKindTables) {
        if (t.kind == kind) {
            counter = t.counter;
            chain = t.chain;
            entrySize = t.entrySize;
            return true;
        }
    }
    return false;
}

UgdsManager::UgdsID_t UGDS::IDTEntryCreate(UGDS_Object_e kind)
{
    const KindTable* table = nullptr;
    for (const KindTable& t : kKindTables)
        if (t.kind == kind)
            table = &t;
    if (!table) {
        UGDS_Trace("Unsupported UGDS_Object_e to IDTEntryCreate given: %i.", static_cast<int>(kind));
        return 0;
    }
    const uint32_t count = AddU32(table->counter);
    if (count >= kMaxIdNumber) {
        UGDS_Trace("IDTEntryCreate: no number left for kind %i.", static_cast<int>(kind));
        return 0;
    }
    const uint64_t used = static_cast<uint64_t>(count) * table->entrySize;
    if (used % blocks_.BlockSize() == 0) {
        const int32_t start =
            blocks_.FragmentedDataWrite(AddU32(table->chain), static_cast<uint32_t>(used + table->entrySize), kBatEnd);
        if (start <= 0)
            return 0;
        SetAddU32(table->chain, static_cast<uint32_t>(start));
    }
    SetAddU32(table->counter, count + 1);
    return UgdsIds::Make(kind, count + 1);
}

int UGDS::SetKindsFlag(uint32_t bits, bool on)
{
    UgdsLock lock(lock_);
    kindsMask_ = on ? (kindsMask_ | bits) : (kindsMask_ & ~bits);
    return 1;
}

uint32_t UGDS::SortingStampOf(const char16_t* name)
{
    uint32_t h = 0;
    for (const char16_t* c = name; c && *c; ++c) {
        const bool bit5 = (h & 0x20) != 0;
        h = static_cast<uint32_t>(*c) + 2 * (h + 26);
        if (bit5)
            h += 0x690FD3;
    }
    return h;
}
