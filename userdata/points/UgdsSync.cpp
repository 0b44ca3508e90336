#include "UgdsSync.h"
#include "UgdsSessionScope.h"

#include "UGDS.h"
#include "UgdsAddressBook.h"
#include "UgdsApi.h"
#include "UgdsBlockFile.h"
#include "UgdsDataFiles.h"
#include "UgdsKmlShapes.h"
#include "UgdsPaths.h"
#include "UgdsPointFiles.h"
#include "UgdsPointIndex.h"
#include "UgdsPointKinds.h"
#include "UgdsPointTexts.h"
#include "UgdsProducedFile.h"
#include "UgdsRouteFiles.h"
#include "UgdsRouteStore.h"
#include "UgdsStrips.h"
#include "UgdsTrace.h"
#include "UgdsTrackFiles.h"
#include "UgdsTrackStore.h"
#include "XmlFileReader.h"
#include "cvnHost.h"
#include "LanguageSortTable.h"
#include "cvnOSAbstraction.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using UgdsID_t = UgdsManager::UgdsID_t;

constexpr uint32_t kWaypoints = 1, kGeocaches = 2, kSpeedTraps = 8, kCustomPois = 16, kChildren = 32;
constexpr uint32_t kTracks = 128, kRoutes = 256, kAddressBook = 512;

struct HookSlot {
    std::atomic<decltype(UgdsSyncKindHooks::read)> read{nullptr};
    std::atomic<decltype(UgdsSyncKindHooks::drop)> drop{nullptr};
};
HookSlot speedTrapHooks, customPoiHooks, addressBookHooks;

HookSlot* HooksOf(uint32_t kind)
{
    switch (kind) {
    case kSpeedTraps: return &speedTrapHooks;
    case kCustomPois: return &customPoiHooks;
    case kAddressBook: return &addressBookHooks;
    default: return nullptr;
    }
}

using SessionScope = UgdsSessionScope;

// Closes the progress levels this operation opened, also on an early return.
class ProgressLevels {
public:
    explicit ProgressLevels(UGDS& engine) : progress_(engine.Progress()), depth_(progress_.Depth()) {}
    ~ProgressLevels()
    {
        while (progress_.Depth() > depth_)
            progress_.End();
    }
    ProgressLevels(const ProgressLevels&) = delete;
    ProgressLevels& operator=(const ProgressLevels&) = delete;

private:
    UgdsProgress& progress_;
    int depth_;
};

const uint16_t* Collation() { return LanguageSortTable::Default(); }

std::string Utf8(const char16_t* text) { return cvnHost::ToUtf8(text ? text : u""); }

bool SameFile(const cvnOSFileInfo_t& a, const cvnOSFindData_t& b)
{
    return a.attributes == b.attributes && a.creationTime[0] == b.creationTime[0] &&
           a.creationTime[1] == b.creationTime[1] && a.lastWriteTime[0] == b.lastWriteTime[0] &&
           a.lastWriteTime[1] == b.lastWriteTime[1] && a.sizeHigh == b.sizeHigh && a.sizeLow == b.sizeLow;
}

bool IsLogBook(UGDS& engine, const char16_t* path)
{
    const CPTHI_MutablePath& set = engine.PathState().fixed[static_cast<size_t>(UgdsFixedFile::LogBook)];
    const char16_t* logBook = set.At(0).path;
    return logBook[0] != 0 && LanguageSortTable::CompareText(Collation(), path, logBook) == 0;
}

void ForgetCachedSlot(UGDS& engine, uint32_t slot)
{
    for (uint32_t& cached : engine.PathState().defaultSlots)
        if (cached == slot)
            cached = 0;
}

// The folder with its separator, so that the mask and a name can follow.
std::u16string FolderOf(const char16_t* path)
{
    std::u16string folder(path);
    if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/')
        folder += u'\\';
    return folder;
}

// The point objects of a slot, kind by kind; false after the first that could not be removed.
bool DropPoints(UGDS& engine, uint32_t slot, UGDS_Object_e kind, int (*drop)(UGDS&, UgdsID_t), const char* message)
{
    uint32_t counter = 0, chain = 0, entrySize = 0;
    if (!UGDS::KindTableOf(kind, counter, chain, entrySize))
        return true;
    const uint32_t last = engine.AddU32(counter);
    UgdsProgress& progress = engine.Progress();
    progress.Begin(1, last);
    for (uint32_t n = 1; n <= last; ++n) {
        const UgdsID_t id = UgdsIds::Make(kind, n);
        bool mine = false;
        {
            CSmart_IDT_Entry entry(engine, id, true);
            mine = entry.Ok() && entry.DataFileSlot() == slot && entry.CellReference() != 0;
        }
        if (mine && drop(engine, id) != 1) {
            UGDS_Trace(message, static_cast<int>(n));
            progress.End();
            return false;
        }
        progress.Step(n);
    }
    progress.End();
    return true;
}

int DropTrack(UGDS& engine, uint32_t slot)
{
    const uint32_t high = UgdsTracks::HighWater(engine);
    for (uint32_t s = 1; s < high; ++s) {
        if (!UgdsTracks::SlotUsed(engine, s))
            continue;
        const uint32_t id = UgdsTracks::IdOf(s);
        TrackHeader header;
        if (id == UgdsTrackFormat::kActiveTrackId || !TRKI_ReadHeader(engine, id, header, true) ||
            header.xmlId != slot)
            continue;
        if (!TRK_DeleteFromDB(engine, id, false)) {
            UGDS_Trace("Error during deletion track #%i from BinDB.", static_cast<int>(s));
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return 0;
        }
        return 1;
    }
    return 1;
}

int DropRoute(UGDS& engine, uint32_t slot)
{
    const uint32_t high = UgdsRoutes::HighWater(engine);
    for (uint32_t s = 2; s < high; ++s) {
        if (!UgdsRoutes::SlotUsed(engine, s))
            continue;
        const uint32_t id = UgdsRoutes::IdOf(s);
        RouteHeader header;
        if (id == UgdsRouteFormat::kFixedRouteId || !RTEI_ReadHeader(engine, id, header) || header.xmlId != slot)
            continue;
        if (!RTEI_DeleteRoute(engine, id, false)) {
            UGDS_Trace("Error during deletion route #%i from BinDB.", static_cast<int>(s));
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return 0;
        }
        return 1;
    }
    return 1;
}

const CPTHI_MutablePath* PathSetOf(UGDS& engine, uint32_t kind)
{
    UgdsPathState& paths = engine.PathState();
    switch (kind) {
    case kWaypoints: return &paths.Set(UgdsPathKey::WpFolder);
    case kGeocaches: return &paths.Set(UgdsPathKey::GcFolder);
    case kTracks: return &paths.Set(UgdsPathKey::TrkFolder);
    case kRoutes: return &paths.Set(UgdsPathKey::RteFolder);
    case kSpeedTraps: return &paths.Set(UgdsPathKey::SpeedTrapsFolder);
    case kCustomPois: return &paths.Set(UgdsPathKey::CustomPOIsFolder);
    case kAddressBook: return &paths.Set(UgdsPathKey::AddressBookFolder);
    default: return nullptr;
    }
}

// Reads one file of the read list; false when it could not be read.
bool ReadFile(UGDS& engine, const CSortedFileList::Item& item)
{
    switch (item.kind) {
    case kWaypoints:
    case kGeocaches:
    case kChildren: return Point_SwallowXmlFile(engine, item.path, item.storage) >= 0;
    case kTracks: return TRK_SwallowXmlFile(engine, item.path, item.storage) != 0;
    case kRoutes: return RTE_SwallowXmlFile(engine, item.path, item.storage) != 0;
    default: break;
    }
    HookSlot* hooks = HooksOf(item.kind);
    if (hooks == nullptr) {
        UGDS_Trace("Try to swallow gpx with unknown type: \"%s\", %i.", Utf8(item.path).c_str(),
                   static_cast<int>(item.kind));
        return true;
    }
    auto read = hooks->read.load();
    // The address book reads its own files unless another owner is installed.
    if (read == nullptr && item.kind == kAddressBook)
        return AB_SwallowXmlFile(engine, item.path, item.storage) >= 0;
    if (read == nullptr && item.kind == kSpeedTraps)
        return PTHI_SwallowSpeedTrapFile(engine, item.path, item.storage) >= 0;
    // So do the KML files of the custom-POI folder.
    if (read == nullptr && item.kind == kCustomPois)
        return PTHI_SwallowCustomPoiFile(engine, item.path, item.storage) >= 0;
    return read != nullptr && read(engine, item.path, item.storage) >= 0;
}

// The files named in the init block need not lie in a scanned folder: one still on disk is
// not taken for vanished, unless a scan found it changed. The extension file has its own step.
void KeepFixedFiles(UGDS& engine, CSortedFileList& known, CSortedFileList& read)
{
    for (int i = 0; i < kUgdsFixedFiles; ++i) {
        if (i == static_cast<int>(UgdsFixedFile::GcExtensions))
            continue;
        const char16_t* path = engine.PathState().fixed[static_cast<size_t>(i)].At(0).path;
        if (path[0] == 0)
            continue;
        const int r = read.Find(path);
        const int k = known.Find(path);
        cvnOSFileInfo_t info;
        if (k >= 0 && r < 0 && cvnOS_GetFileInfo(path, &info) == 1)
            known.Remove(k);
    }
}

bool SameInfo(const cvnOSFileInfo_t& a, const cvnOSFileInfo_t& b)
{
    return a.attributes == b.attributes && a.creationTime[0] == b.creationTime[0] &&
           a.creationTime[1] == b.creationTime[1] && a.lastWriteTime[0] == b.lastWriteTime[0] &&
           a.lastWriteTime[1] == b.lastWriteTime[1] && a.sizeHigh == b.sizeHigh && a.sizeLow == b.sizeLow;
}

// Every geocache's link to the extension file cleared; false when not every geocache was met.
bool ClearGcExtensionLinks(UGDS& engine)
{
    uint32_t counter = 0, chain = 0, entrySize = 0;
    if (!UGDS::KindTableOf(UGDS_Object_e::Geocache, counter, chain, entrySize))
        return true;
    const uint32_t last = engine.AddU32(counter);
    uint32_t handled = 0;
    for (uint32_t n = 1; n <= last; ++n) {
        const UgdsID_t id = UgdsIds::Make(UGDS_Object_e::Geocache, n);
        {
            CSmart_IDT_Entry entry(engine, id, true);
            if (!entry.Ok() || entry.CellReference() == 0)
                continue;
        }
        PointI_ClearGCExtension(engine, id);
        ++handled;
    }
    if (handled != engine.AddU32(UgdsPointWords::kGeocacheCount)) {
        UGDS_Trace("DB is corrupted!  If you can retry this situation, tell the developers: %u geocaches met, %u counted.",
                   handled, engine.AddU32(UgdsPointWords::kGeocacheCount));
        return false;
    }
    return true;
}

}  // namespace

bool PTHI_ReadGcExtensionsFile(UGDS& engine, const char16_t* path)
{
    UgdsSessionScope session(engine);
    if (!session.Ok())
        return false;
    uint32_t counter = 0, chain = 0, entrySize = 0;
    if (!UGDS::KindTableOf(UGDS_Object_e::Geocache, counter, chain, entrySize))
        return false;
    std::vector<std::u16string> codes;
    std::vector<uint32_t> ids;
    const uint32_t last = engine.AddU32(counter);
    for (uint32_t n = 1; n <= last; ++n) {
        const UgdsID_t id = UgdsIds::Make(UGDS_Object_e::Geocache, n);
        uint32_t position = 0;
        {
            CSmart_IDT_Entry entry(engine, id, true);
            if (!entry.Ok() || entry.CellReference() == 0)
                continue;
            position = entry.Word(6);
        }
        char16_t code[kUgdsCpNameUnits] = {};
        if (position == 0 || !engine.Strips().NameAt(position, code, kUgdsCpNameUnits))
            continue;
        code[kUgdsCpNameUnits - 1] = 0;
        codes.emplace_back(code);
        ids.push_back(id);
    }
    const uint32_t slot = engine.Strips().XmlSlotAlloc();
    if (slot == 0)
        return false;
    UgdsXmlSlotAccess access(engine, slot, true);
    if (!access.Ok()) {
        engine.Strips().XmlSlotFree(slot);
        return false;
    }
    std::memset(access.Data(), 0, UgdsDataFileRecord::kBytes);
    UgdsDataFileRecord record(access.Data());
    record.SetPath(path);
    record.RefreshInfo();
    record.SetHeadCopy(UgdsDataFileTexts::kShortGpxHead, static_cast<uint32_t>(std::strlen(UgdsDataFileTexts::kShortGpxHead)));
    record.SetU32(UgdsDataFileRecord::kKind, UgdsDataFileRecord::kGcExtensionsKind);
    record.SetU32(UgdsDataFileRecord::kStorage, 0);
    access.MarkChanged();
    engine.PathState().defaultSlots[3] = slot;
    uint32_t append = 0, deleted = 0;
    int attached = 0;
    if (std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderGpx))
        attached = reader->UpdateGcEntries(path, &codes, &ids, &append, &deleted);
    record.SetU32(UgdsDataFileRecord::kAppendPosition, append);
    record.SetU32(UgdsDataFileRecord::kDeletedBytes, deleted);
    record.SetU32(UgdsDataFileRecord::kLiveEntries, static_cast<uint32_t>(std::max(attached, 0)));
    return true;
}

bool PTHI_SyncGcExtensionsFile(UGDS& engine, CSortedFileList& known, CSortedFileList& read)
{
    const char16_t* path =
        engine.PathState().fixed[static_cast<size_t>(UgdsFixedFile::GcExtensions)].At(0).path;
    if (path[0] == 0)
        return true;
    // Never read as a file of a folder.
    const int r = read.Find(path);
    const bool found = r >= 0;
    if (found)
        read.Remove(r);
    cvnOSFileInfo_t info;
    const bool onDisk = cvnOS_GetFileInfo(path, &info) == 1;
    const int k = known.Find(path);
    bool readIn = found;
    if (k >= 0) {
        // The store alone writes the file and refreshes its record with every write: as long as
        // the two agree, the geocaches' links into it hold.
        if (onDisk && SameInfo(known[k].info, info)) {
            known.Remove(k);
            return true;
        }
        UgdsSessionScope session(engine);
        if (!ClearGcExtensionLinks(engine))
            return false;
        engine.Strips().XmlSlotFree(known[k].slot);
        ForgetCachedSlot(engine, known[k].slot);
        known.Remove(k);
        readIn = onDisk;
    }
    if (readIn)
        return PTHI_ReadGcExtensionsFile(engine, path);
    return true;
}

void PTHI_SetSyncKindHooks(uint32_t kind, const UgdsSyncKindHooks* hooks)
{
    HookSlot* slot = HooksOf(kind);
    if (slot == nullptr)
        return;
    slot->read.store(hooks ? hooks->read : nullptr);
    slot->drop.store(hooks ? hooks->drop : nullptr);
}

int PTHI_DeleteFileObjects(UGDS& engine, uint32_t slot, uint32_t kind)
{
    SessionScope session(engine);
    if (!session.Ok())
        return 0;
    bool ok = true;
    switch (kind) {
    case kWaypoints:
    case kGeocaches:
    case kChildren:
        ok = DropPoints(engine, slot, UGDS_Object_e::Waypoint, PointI_DeleteWP,
                        "Error during deletion WP #%i from BinDB.") &&
             DropPoints(engine, slot, UGDS_Object_e::GeocacheChild, PointI_DeleteChildWP,
                        "Error during deletion Child WP #%i from BinDB.") &&
             DropPoints(engine, slot, UGDS_Object_e::Geocache, PointI_DeleteGC,
                        "Error during deletion GC #%i from BinDB.");
        break;
    case kSpeedTraps:
        ok = DropPoints(engine, slot, UGDS_Object_e::SpeedTrap, PointI_DeleteST,
                        "Error during deletion ST #%i from BinDB.");
        break;
    case kTracks: ok = DropTrack(engine, slot) == 1; break;
    case kRoutes: ok = DropRoute(engine, slot) == 1; break;
    case kCustomPois:
    case kAddressBook: {
        auto drop = HooksOf(kind)->drop.load();
        if (drop == nullptr && kind == kAddressBook)
            ok = AB_DropFileEntries(engine, slot) == 1;
        else if (drop == nullptr && kind == kCustomPois)
            ok = PTHI_DropCustomPoiFile(engine, slot) == 1;
        else
            ok = drop == nullptr || drop(engine, slot) == 1;
        break;
    }
    default: UGDS_Trace("Can't delete unsupported UGDS-object %i.", static_cast<int>(kind)); return 1;
    }
    if (!ok)
        return 0;
    engine.Strips().XmlSlotFree(slot);
    ForgetCachedSlot(engine, slot);
    return 1;
}

bool PTHI_ScanFolders(UGDS& engine, CSortedFileList& known, CSortedFileList& read, uint32_t kind,
                      uint32_t storageMask)
{
    const CPTHI_MutablePath* set = PathSetOf(engine, kind);
    if (set == nullptr)
        return true;
    for (uint32_t i = 0; i < CPTHI_MutablePath::kEntries; ++i) {
        const CPTHI_MutablePath::Entry& entry = set->At(i);
        if (entry.state == CPTHI_MutablePath::kEmpty || entry.storage > 3 || (storageMask & (1u << entry.storage)) == 0)
            continue;
        const std::u16string folder = FolderOf(entry.path);
        const std::u16string pattern = folder + set->Mask();
        cvnOSFindData_t data;
        cvnHANDLE search = cvnOS_FindFirst(pattern.c_str(), &data);
        if (search == CVN_INVALID_HANDLE_VALUE || search == nullptr)
            continue;
        do {
            data.name[CVN_MAX_PATH - 1] = 0;
            if (cvnOS_IsDirectory(&data))
                continue;
            const std::u16string path = folder + data.name;
            if (data.name[0] == u'.') {
                // Half a produced file that a crash left; the user's own hidden files stay.
                if (UgdsIsProducedHiddenName(data.name))
                    cvnOS_DeleteFile(path.c_str());
                continue;
            }
            if (path.size() >= CPTHI_MutablePath::kPathUnits)
                continue;
            const int at = known.Find(path.c_str());
            if (at < 0) {
                cvnOSFileInfo_t info{data.attributes, {data.creationTime[0], data.creationTime[1]},
                                     {data.lastAccessTime[0], data.lastAccessTime[1]},
                                     {data.lastWriteTime[0], data.lastWriteTime[1]}, data.sizeHigh, data.sizeLow};
                if (!read.AddPath(path.c_str(), info, kind, entry.storage))
                    engine.SetError(UGDS_ERR_MEMORY2, 0);
                continue;
            }
            const CSortedFileList::Item& item = known[at];
            if (!SameFile(item.info, data)) {
                if (!read.AddPath(path.c_str(), item.info, kind, entry.storage))
                    engine.SetError(UGDS_ERR_MEMORY2, 0);
                continue;
            }
            const uint32_t size = data.sizeHigh != 0 ? 0xFFFFFFFFu : data.sizeLow;
            if (XML_NeedsCompaction(size, item.deletedBytes, engine.Params().compactionRatio) &&
                XML_CompactFile(path.c_str(), IsLogBook(engine, path.c_str()))) {
                // Its objects are dropped with the vanished ones and read again at their new offsets.
                if (!read.AddPath(path.c_str(), item.info, kind, entry.storage))
                    engine.SetError(UGDS_ERR_MEMORY2, 0);
                continue;
            }
            known.Remove(at);
        } while (cvnOS_FindNext(search, &data));
        cvnOS_FindClose(search);
    }
    return true;
}

bool SynchronizeDBWithGPXs(UGDS& engine, uint32_t storageMask)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return false;
    }
    CSortedFileList known, read;
    if (!PTHI_ListDataFiles(engine, known, storageMask))
        return false;
    static constexpr uint32_t kOrder[] = {kWaypoints, kGeocaches, kTracks, kRoutes, kSpeedTraps, kCustomPois, kAddressBook};
    for (uint32_t kind : kOrder)
        PTHI_ScanFolders(engine, known, read, kind, storageMask);
    read.Sort();
    KeepFixedFiles(engine, known, read);
    if (!PTHI_SyncGcExtensionsFile(engine, known, read))
        return false;
    ProgressLevels levels(engine);
    UgdsProgress& progress = engine.Progress();
    progress.Begin(4, known.Count() > 0 && read.Count() > 0 ? 2 : 1);
    if (known.Count() > 0) {
        progress.Begin(1, known.Count());
        for (int i = 0; i < known.Count(); ++i) {
            if (PTHI_DeleteFileObjects(engine, known[i].slot, known[i].kind) != 1)
                return false;
            progress.Step(i + 1);
        }
        progress.End();
    }
    if (read.Count() > 0) {
        progress.Begin(2, read.Count());
        for (int i = 0; i < read.Count(); ++i) {
            if (!ReadFile(engine, read[i]))
                UGDS_Trace("Wrong input file: \"%s\".", Utf8(read[i].path).c_str());
            progress.Step(i + 1);
        }
        progress.End();
    }
    return true;
}
