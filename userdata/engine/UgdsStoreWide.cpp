#include "UgdsStoreWide.h"

#include "LanguageSortTable.h"
#include "UGDS.h"
#include "UgdsAddressBook.h"
#include "UgdsDataFiles.h"
#include "UgdsMediaPoints.h"
#include "UgdsPointIndex.h"
#include "UgdsPointKinds.h"
#include "UgdsRouteStore.h"
#include "UgdsTrace.h"
#include "UgdsTrackStore.h"
#include "cvnCTextBuffer.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using UgdsManager::UgdsID_t;

namespace {

std::atomic<UgdsAddressBookDeleter> addressBookDeleter{nullptr};

constexpr size_t kNameUnits = 120;
constexpr uint32_t kPolygonCount = 248, kPolylineCount = 252;

int UsedSlots(UGDS& engine, uint32_t highWater, bool (*used)(UGDS&, uint32_t))
{
    int n = 0;
    for (uint32_t slot = 0; slot < highWater; ++slot)
        n += used(engine, slot) ? 1 : 0;
    return n;
}

std::u16string Candidate(const std::u16string& prefix, int number, int digits)
{
    char text[32];
    if (digits > 0)
        std::snprintf(text, sizeof text, "%0*i", std::min(digits, 20), number);
    else
        std::snprintf(text, sizeof text, "%i", number);
    std::u16string out = prefix;
    for (const char* c = text; *c; ++c)
        out.push_back(static_cast<char16_t>(*c));
    return out;
}

// A stored track or route (the active track and the fixed route aside) has the name; -1 when
// a header cannot be read.
int HeaderNameTaken(UGDS& engine, bool tracks, const std::u16string& name)
{
    const uint16_t* table = LanguageSortTable::Default();
    const uint32_t high = tracks ? UgdsTracks::HighWater(engine) : UgdsRoutes::HighWater(engine);
    for (uint32_t slot = 2; slot < high; ++slot) {
        if (!(tracks ? UgdsTracks::SlotUsed(engine, slot) : UgdsRoutes::SlotUsed(engine, slot)))
            continue;
        char16_t stored[kNameUnits];
        if (tracks) {
            TrackHeader h;
            if (TRKI_ReadHeader(engine, slot << 4 | UgdsTrackFormat::kTrackKind, h, true) != 1) {
                UGDS_Trace("Can't read TrackHeader.");
                return -1;
            }
            std::memcpy(stored, h.name, sizeof stored);
        } else {
            RouteHeader h;
            if (RTEI_ReadHeader(engine, UgdsRoutes::IdOf(slot), h) != 1) {
                UGDS_Trace("Can't read RouteHeader.");
                return -1;
            }
            std::memcpy(stored, h.name, sizeof stored);
        }
        stored[kNameUnits - 1] = 0;
        if (UGDS::CompareNames(table, stored, name.c_str()) == 0)
            return 1;
    }
    return 0;
}

bool ClearStrips(UGDS& engine, int from, int to)
{
    for (int strip = from; strip <= to; ++strip)
        if (engine.Strips().StripClear(strip) != 1)
            return false;
    return true;
}

bool DeletePoints(UGDS& engine, UGDS_Object_e kind, int from, int to)
{
    return Point_DeleteAllFromXMLsAndCells(engine, kind) == 1 && ClearStrips(engine, from, to);
}

bool CopyStrip(UGDS& engine, int strip, std::vector<uint32_t>& out)
{
    const int length = engine.Strips().StripGetLength(strip);
    out.assign(static_cast<size_t>(std::max(length, 0)), 0);
    return length >= 0 && (length == 0 || engine.Strips().StripCopyOut(strip, out.data()) == 1);
}

bool DeleteMedia(UGDS& engine, uint32_t subTypes)
{
    std::vector<uint32_t> ids, ends;
    if (!CopyStrip(engine, 16, ids) || !CopyStrip(engine, 7, ends) || ends.size() < 3) {
        UGDS_Trace("Can't prepare strip MP_Count (%i)", static_cast<int>(engine.AddU32(kUgdsMediaCount)));
        return false;
    }
    // Deleting changes the sections, so the identifiers are taken from the copy first.
    std::vector<uint32_t> doomed;
    uint32_t from = 0;
    for (int section = 0; section < 3; ++section) {
        const uint32_t to = std::min<uint32_t>(ends[static_cast<size_t>(section)], static_cast<uint32_t>(ids.size()));
        if ((subTypes >> section & 1) && from < to)
            doomed.insert(doomed.end(), ids.begin() + from, ids.begin() + to);
        from = std::max(from, to);
    }
    if (!doomed.empty() && Point_DeleteMPs(engine, doomed.data(), static_cast<uint32_t>(doomed.size())) != 1) {
        UGDS_Trace("Can't delete some media. iAdditionalParam = %i", static_cast<int>(subTypes));
        return false;
    }
    return true;
}

// Every stored track or route but the active track and the fixed route; those on storages
// that are not mounted stay.
bool DeleteSlots(UGDS& engine, bool tracks)
{
    const uint32_t high = tracks ? UgdsTracks::HighWater(engine) : UgdsRoutes::HighWater(engine);
    UgdsProgress& progress = engine.Progress();
    progress.Begin(tracks ? 0x80 : 0x100, high);
    bool ok = true;
    for (uint32_t slot = 1; ok && slot < high; ++slot) {
        progress.Step(slot);
        if (slot == 1 || !(tracks ? UgdsTracks::SlotUsed(engine, slot) : UgdsRoutes::SlotUsed(engine, slot)))
            continue;
        if (tracks) {
            const uint32_t id = slot << 4 | UgdsTrackFormat::kTrackKind;
            TrackHeader h;
            if (TRKI_ReadHeader(engine, id, h, true) != 1)
                ok = false;
            else if (UgdsTracks::Mounted(engine, h))
                ok = TRK_DeleteFromDB(engine, id, true) == 1;
        } else {
            const uint32_t id = UgdsRoutes::IdOf(slot);
            RouteHeader h;
            if (RTEI_ReadHeader(engine, id, h) != 1)
                ok = false;
            else if (UgdsRoutes::Mounted(engine, h))
                ok = RTEI_DeleteRoute(engine, id, h.xmlId != 0) == 1;
        }
    }
    progress.End();
    return ok;
}

bool FavouriteMarkAt(const std::vector<uint8_t>& bytes, size_t at, size_t step, size_t& valueAt, size_t& valueUnits)
{
    static constexpr char kTag[] = "<cvn:favorite>";
    constexpr size_t kTagUnits = sizeof kTag - 1;
    auto unit = [&](size_t i) -> int {
        const size_t byte = at + i * step;
        if (byte + step > bytes.size())
            return -1;
        if (step == 2 && bytes[byte + 1] != 0)
            return -2;
        return bytes[byte];
    };
    for (size_t i = 0; i < kTagUnits; ++i)
        if (unit(i) != kTag[i])
            return false;
    valueAt = at + kTagUnits * step;
    if (unit(kTagUnits) == '1') {
        valueUnits = 1;
        return true;
    }
    static constexpr char kTrue[] = "true";
    for (size_t i = 0; i < 4; ++i) {
        const int c = unit(kTagUnits + i);
        if (c < 0 || (c | 0x20) != kTrue[i])
            return false;
    }
    valueUnits = 4;
    return true;
}

}  // namespace

void UGDS_SetAddressBookDeleter(UgdsAddressBookDeleter deleter)
{
    addressBookDeleter.store(deleter);
}

int UGDS_GetCount(UGDS& engine, UGDS_Object_e kind)
{
    switch (kind) {
    case UGDS_Object_e::Waypoint: return static_cast<int>(engine.AddU32(UgdsPointWords::kWaypointCount));
    case UGDS_Object_e::Geocache: return static_cast<int>(engine.AddU32(UgdsPointWords::kGeocacheCount));
    case UGDS_Object_e::MediaPoint: return static_cast<int>(engine.AddU32(kUgdsMediaCount));
    case UGDS_Object_e::GeocacheChild: return static_cast<int>(engine.AddU32(UgdsPointWords::kChildCount));
    case UGDS_Object_e::Polyline: return static_cast<int>(engine.AddU32(kPolylineCount));
    case UGDS_Object_e::Polygon: return static_cast<int>(engine.AddU32(kPolygonCount));
    case UGDS_Object_e::Track: return UsedSlots(engine, UgdsTracks::HighWater(engine), UgdsTracks::SlotUsed);
    case UGDS_Object_e::Route: return UsedSlots(engine, UgdsRoutes::HighWater(engine), UgdsRoutes::SlotUsed);
    default: UGDS_Trace("Get count unsupported UGDS-objects?"); return -1;
    }
}

int UGDS_MakeUniqueName(UGDS& engine, UGDS_Object_e kind, char16_t* out, const char16_t* prefix, bool numberFirst,
                        int first, int digits)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    if (out == nullptr)
        return 0;
    const char16_t* fallback = nullptr;
    switch (kind) {
    case UGDS_Object_e::Waypoint: fallback = u"WP"; break;
    case UGDS_Object_e::Geocache: fallback = kUgdsOwnGeocachePrefix; break;
    case UGDS_Object_e::Track: fallback = u"TRK"; break;
    case UGDS_Object_e::Route: fallback = u"RTE"; break;
    default: return 0;
    }
    const std::u16string head = prefix != nullptr && *prefix != 0 ? prefix : fallback;
    for (int64_t k = numberFirst ? 0 : -1;; ++k) {
        if (k >= 0 && first + k > INT32_MAX)
            return 0;
        const std::u16string name = k < 0 ? head : Candidate(head, static_cast<int>(first + k), digits);
        if (name.size() >= kNameUnits)
            return 0;
        int taken = 0;
        switch (kind) {
        case UGDS_Object_e::Waypoint: taken = engine.Strips().TM3_Find(14, name.c_str()) >= 0 ? 1 : 0; break;
        // Codes are stored whole: the number alone never matches one.
        case UGDS_Object_e::Geocache: taken = PointI_FindGC(engine, name.c_str()) != 0 ? 1 : 0; break;
        case UGDS_Object_e::Track: taken = HeaderNameTaken(engine, true, name); break;
        default: taken = HeaderNameTaken(engine, false, name); break;
        }
        if (taken < 0) {
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return 0;
        }
        if (taken == 0) {
            std::memcpy(out, name.c_str(), 2 * (name.size() + 1));
            return 1;
        }
    }
}

int UGDS_DeleteObjects(UGDS& engine, uint32_t kinds, uint32_t mediaSubTypes)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    if (engine.StartSession() != 1)
        return 0;
    bool ok = true;
    if (ok && (kinds & 0x1))
        ok = DeletePoints(engine, UGDS_Object_e::Waypoint, 9, 15);
    if (ok && (kinds & 0x20))
        ok = DeletePoints(engine, UGDS_Object_e::GeocacheChild, 97, 102);
    if (ok && (kinds & 0x4))
        ok = DeleteMedia(engine, mediaSubTypes);
    if (ok && (kinds & 0x2))
        ok = DeletePoints(engine, UGDS_Object_e::Geocache, 21, 37) && ClearStrips(engine, 3, 6);
    if (ok && (kinds & 0x80))
        ok = DeleteSlots(engine, true);
    if (ok && (kinds & 0x100))
        ok = DeleteSlots(engine, false);
    if (ok && (kinds & 0x200)) {
        // The address book runs its own sessions.
        ok = engine.EndSession() == 1;
        const UgdsAddressBookDeleter deleter = addressBookDeleter.load();
        if (ok)
            ok = (deleter != nullptr ? deleter(engine, mediaSubTypes) : AB_DeleteSubtypes(engine, mediaSubTypes)) == 1;
        if (engine.StartSession() != 1)
            return 0;
        ok = ok && ClearStrips(engine, 8, 8);
    }
    if (ok && (kinds & 0x8))
        ok = DeletePoints(engine, UGDS_Object_e::SpeedTrap, 38, 43);
    if (ok && (kinds & 0x10))
        ok = DeletePoints(engine, UGDS_Object_e::CustomPoi, 44, 49);
    if (const uint32_t rest = kinds & ~0x3BFu; ok && rest != 0)
        UGDS_Trace("Try to delete unsupported objects %08X", rest);
    const int ended = engine.EndSession();
    return ok && ended == 1 ? 1 : 0;
}

int UGDS_ClearFavoriteInFile(UGDS& engine, uint32_t slot, uint32_t offset, uint32_t length)
{
    char16_t path[UgdsDataFileRecord::kPathUnits] = {};
    {
        UgdsXmlSlotAccess access(engine, slot, true);
        if (!access.Ok())
            return 0;
        UgdsDataFileRecord(access.Data()).Path(path);
    }
    const cvnHANDLE file = cvnOS_CreateFile(path, CVN_OPEN_READWRITE);
    if (file == CVN_INVALID_HANDLE_VALUE) {
        const uint32_t error = cvnOS_GetLastError();
        engine.SetError(engine.LastError(), static_cast<int>(error));
        cvnCTextBuffer name;
        UGDS_Trace("Can't open file \"%s\". LastError = %i.\n", name.ToUtf8(path), static_cast<int>(error));
        return 0;
    }
    // Only the object's own text is searched: past its end lies the next object's mark.
    uint8_t mark[2] = {};
    bool ok = cvnOS_ReadFile(file, mark, 2) >= 0;
    const bool wide = TXT_IsUtf16(mark, 2);
    std::vector<uint8_t> text;
    if (ok && length > 0) {
        text.resize(length);
        ok = cvnOS_SeekFile(file, static_cast<int32_t>(offset), 0) == offset &&
             cvnOS_ReadFile(file, text.data(), length) == static_cast<int32_t>(length);
    }
    const size_t step = wide ? 2 : 1;
    for (size_t at = 0; ok && at < text.size(); at += step) {
        size_t valueAt = 0, units = 0;
        if (!FavouriteMarkAt(text, at, step, valueAt, units))
            continue;
        // "true" keeps its length as "0   ".
        const std::string value = '0' + std::string(units - 1, ' ');
        ok = TXT_WriteAt(file, value.c_str(), wide, static_cast<int64_t>(offset + valueAt)) == 0 &&
             cvnOS_FlushFile(file) == 1;
        break;
    }
    cvnOS_CloseFile(file);
    if (ok) {
        UgdsXmlSlotAccess access(engine, slot, true);
        if (access.Ok() && UgdsDataFileRecord(access.Data()).RefreshInfo())
            access.MarkChanged();
    }
    return ok ? 1 : 0;
}

int ClearAllFavorites(UGDS& engine, UGDS_Object_e kind)
{
    if (kind != UGDS_Object_e::Geocache) {
        UGDS_Trace("Clear all favorites in unsupported objects type?");
        return -1;
    }
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return -1;
    }
    if (engine.StartSession() != 1)
        return -1;
    std::vector<uint32_t> favourites;
    if (!CopyStrip(engine, 21, favourites)) {
        engine.EndSession();
        return -1;
    }
    int cleared = 0;
    for (const UgdsID_t id : favourites) {
        uint32_t offset = 0, location = 0, reference = 0;
        {
            CSmart_IDT_Entry entry(engine, id);
            if (entry.Ok()) {
                offset = entry.TextOffset();
                location = entry.Word(1);
                reference = entry.CellReference();
            }
        }
        UgdsCellPoint point;
        if (reference == 0 || CP_GetShortInfo(engine, id, point) != 1) {
            UGDS_Trace("ClearAllFavorites: Error #1.");
            engine.EndSession();
            return -1;
        }
        const uint32_t storage = (point.flags & UgdsCpState::kStorageMask) >> UgdsCpState::kStorageShift;
        if (!(engine.MountedStorages() >> storage & 1))
            continue;
        if (UGDS_ClearFavoriteInFile(engine, location >> 20, offset, location & 0xFFFFF) != 1) {
            UGDS_Trace("ClearAllFavorites: Error #2.");
            engine.EndSession();
            return -1;
        }
        point.flags &= ~UgdsCpState::kFavourite;
        if (engine.Strips().TM0_Remove(10, id) != 1 || CPI_UpdateCPInCell(engine, reference, point) != 1) {
            engine.EndSession();
            return -1;
        }
        ++cleared;
    }
    return engine.EndSession() == 1 ? cleared : -1;
}
