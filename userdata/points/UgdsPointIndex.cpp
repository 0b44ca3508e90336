#include "UgdsPointIndex.h"

#include "LanguageSortTable.h"
#include "UGDS.h"
#include "UgdsCellGrid.h"
#include "UgdsDataFiles.h"
#include "UgdsMediaPoints.h"
#include "UgdsPointKinds.h"
#include "UgdsTrace.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

using UgdsManager::UgdsID_t;
using namespace UgdsPointWords;

// The rows in which waypoints, child waypoints and speed traps differ.
struct SimpleKind {
    UGDS_Object_e kind;
    uint32_t countWord;
    uint32_t limitWord;
    int symbolTable, timeTable, nameTable;
    bool favourites;
    const char* missingEntry;
    const char* failed;
};

constexpr SimpleKind kWaypoint{UGDS_Object_e::Waypoint, kWaypointCount, kWaypointLimit, 1, 2, 3, true,
                               "Point_AddWPs1: We can't be here anyway!",
                               "Point_AddWPs2: Error during indexing new WP!"};
constexpr SimpleKind kChild{UGDS_Object_e::GeocacheChild, kChildCount, kWaypointLimit, 4, 5, 6, false,
                            "PointI_AddChildWP1: We can't be here anyway!",
                            "PointI_AddChildWP2: Error during indexing new WP!"};
constexpr SimpleKind kSpeedTrap{UGDS_Object_e::SpeedTrap, kSpeedTrapCount, kSpeedTrapLimit, 22, 23, 24, false,
                                "Point_AddST: We can't be here anyway!", "Point_AddST: Error during indexing new ST!"};

uint32_t StorageOf(uint32_t flags) { return (flags & UgdsCpState::kStorageMask) >> UgdsCpState::kStorageShift; }

// Geocache attribute digits of the flags word's upper half.
uint32_t Attributes(uint32_t flags) { return flags >> UgdsCpState::kAttributesShift; }
uint32_t Difficulty(uint32_t flags) { return Attributes(flags) % 9; }
uint32_t Terrain(uint32_t flags) { return Attributes(flags) / 9 % 9; }
uint32_t SizeDigit(uint32_t flags) { return Attributes(flags) / 81; }

bool IsOwnGeocache(const char16_t* code)
{
    return code[0] == kUgdsOwnGeocachePrefix[0] && code[1] == kUgdsOwnGeocachePrefix[1];
}

// The text from its third character; the empty text for a shorter one.
const char16_t* Suffix(const char16_t* code)
{
    return (code[0] != 0 && code[1] != 0) ? code + 2 : u"";
}

const uint16_t* Collation() { return LanguageSortTable::Default(); }

UgdsID_t AddSimple(UGDS& engine, PointRecord& record, const SimpleKind& k)
{
    if (engine.AddU32(k.countWord) >= engine.AddU32(k.limitWord)) {
        engine.SetError(UGDS_ERR_NO_ID, 0);
        return 0;
    }
    const UgdsID_t id = engine.IDTEntryCreate(k.kind);
    if (id == 0) {
        engine.SetError(UGDS_ERR_NO_ID, 0);
        return 0;
    }
    record.cp.id = id;
    CSmart_IDT_Entry entry(engine, id);
    if (!entry.Ok()) {
        UGDS_Trace("%s", k.missingEntry);
        return 0;
    }
    std::memset(entry.Data(), 0, entry.Size());
    entry.SetWord(0, record.textOffset);
    entry.SetWord(1, record.location);
    uint32_t reference = 0;
    bool ok = CPI_PlaceNewCPToCell(engine, reference, record.cp) == 1;
    entry.SetCellReference(reference);
    UgdsStrips& strips = engine.Strips();
    ok = ok && strips.TM1_Add(k.symbolTable, record.cp.symbol, id) >= 0;
    entry.SetWord(3, record.time);
    ok = ok && strips.TM2_Add(k.timeTable, record.time, id) >= 0;
    const char16_t* name = k.kind == UGDS_Object_e::GeocacheChild ? record.kind.parentCode : record.cp.name;
    ok = ok && strips.TM3_Add(k.nameTable, name, id) > 0;
    if (ok && k.favourites && (record.cp.flags & UgdsCpState::kFavourite))
        ok = strips.TM0_Add(0, id) >= 0;
    entry.MarkChanged();
    if (!ok) {
        UGDS_Trace("%s", k.failed);
        return 0;
    }
    engine.SetAddU32(k.countWord, engine.AddU32(k.countWord) + 1);
    return id;
}

// Live entries of a data file; -1 when the slot holds no record.
int64_t LiveEntries(UGDS& engine, uint32_t slot)
{
    UgdsXmlSlotAccess access(engine, slot, true);
    if (!access.Ok())
        return -1;
    return UgdsDataFileRecord(access.Data()).U32(UgdsDataFileRecord::kLiveEntries);
}

void AddLiveEntry(UGDS& engine, uint32_t slot)
{
    UgdsXmlSlotAccess access(engine, slot, true);
    if (!access.Ok())
        return;
    UgdsDataFileRecord record(access.Data());
    record.SetU32(UgdsDataFileRecord::kLiveEntries, record.U32(UgdsDataFileRecord::kLiveEntries) + 1);
    access.MarkChanged();
}

// Sets flag bit 11 of a geocache's cell point, keeping T14 in step.
int MarkHasChildren(UGDS& engine, UgdsID_t id)
{
    uint32_t reference = 0;
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok()) {
            UGDS_Trace("PointI_MarkGCHasChildWP: Error #1");
            return 0;
        }
        reference = entry.CellReference();
    }
    UgdsCellPoint point;
    if (CP_GetShortInfo(engine, id, point) != 1)
        return 0;
    if (point.flags & kUgdsHasChildren)
        return 1;
    const uint32_t old = point.flags;
    point.flags |= kUgdsHasChildren;
    if (CPI_UpdateCPInCell(engine, reference, point) != 1)
        return 0;
    return engine.Strips().TM1_Move(14, old, point.flags, id) >= 0 ? 1 : 0;
}

// Every stored geocache whose code has the suffix, in code order, until the visitor says stop.
template <typename Visit>
bool ForEachGeocacheWithSuffix(UGDS& engine, const char16_t* suffix, Visit visit)
{
    UgdsStrips& strips = engine.Strips();
    const int count = strips.StripGetLength(36);
    if (count <= 0 || *suffix == 0)
        return true;
    const void* positions = strips.StripGetConst(36);
    const void* ids = strips.StripGetConst(37);
    bool ok = positions != nullptr && ids != nullptr;
    std::vector<std::pair<uint32_t, UgdsID_t>> found;
    for (int i = 0; ok && i < count; ++i) {
        uint32_t position = 0, id = 0;
        std::memcpy(&position, static_cast<const uint8_t*>(positions) + 4 * i, 4);
        std::memcpy(&id, static_cast<const uint8_t*>(ids) + 4 * i, 4);
        char16_t code[kUgdsCpNameUnits];
        if (strips.NameAt(position, code, kUgdsCpNameUnits) &&
            LanguageSortTable::Compare(Collation(), Suffix(code), suffix) == 0)
            found.emplace_back(position, id);
    }
    if (positions)
        strips.StripFree(positions);
    if (ids)
        strips.StripFree(ids);
    // Visited after the strips are given back: the visitor changes tables.
    for (const auto& [position, id] : found) {
        (void)position;
        if (!visit(id))
            return false;
    }
    return ok;
}

}  // namespace

UgdsID_t UGDS_MakeId(uint32_t index, UGDS_Object_e kind)
{
    const int bit = UgdsIds::BitIndex(kind);
    return bit < 0 ? 0 : index * 16 + static_cast<uint32_t>(bit);
}

UgdsID_t Point_AddWPs1(UGDS& engine, PointRecord& record) { return AddSimple(engine, record, kWaypoint); }

UgdsID_t PointI_AddChildWP1(UGDS& engine, PointRecord& record)
{
    const UgdsID_t id = AddSimple(engine, record, kChild);
    if (id != 0)
        PointI_MarkGCHasChildWP(engine, record);
    return id;
}

UgdsID_t Point_AddST(UGDS& engine, PointRecord& record) { return AddSimple(engine, record, kSpeedTrap); }

UgdsID_t PointI_FindGC(UGDS& engine, const char16_t* code)
{
    UgdsStrips& strips = engine.Strips();
    const int at = strips.TM3_Find(36, code);
    if (at < 0)
        return 0;
    const void* ids = strips.StripGetConst(37);
    if (ids == nullptr)
        return 0;
    UgdsID_t id = 0;
    if (at < strips.StripGetLength(37))
        std::memcpy(&id, static_cast<const uint8_t*>(ids) + 4 * at, 4);
    strips.StripFree(ids);
    return id;
}

UgdsID_t PointI_AddGC(UGDS& engine, PointRecord& record)
{
    if (engine.AddU32(kGeocacheCount) >= engine.AddU32(kGeocacheLimit)) {
        engine.SetError(UGDS_ERR_NO_ID, 0);
        return 0;
    }
    UgdsGeocacheArea& area = record.kind.geocache;
    area.code[kUgdsCpNameUnits - 1] = 0;
    const bool own = IsOwnGeocache(area.code);
    if (own) {
        record.cp.flags |= UgdsCpState::kOwnGeocache;
    } else if (const UgdsID_t stored = PointI_FindGC(engine, area.code)) {
        // One cache is one full code: GC1ABC and OC1ABC are two caches.
        uint32_t storedUpdated = 0, storedSlot = 0;
        {
            CSmart_IDT_Entry entry(engine, stored);
            if (!entry.Ok()) {
                UGDS_Trace("PointI_AddGC: Error #1");
                return 0;
            }
            storedUpdated = entry.Word(7);
            storedSlot = entry.DataFileSlot();
        }
        if (storedUpdated > area.updated)
            return stored | 0x80000000u;
        if (storedUpdated == area.updated) {
            const int64_t storedLive = LiveEntries(engine, storedSlot);
            if (storedLive < 0) {
                UGDS_Trace("PointI_AddGC: Error #2");
                return 0;
            }
            if (storedLive != 1 && LiveEntries(engine, record.location >> 20) <= 0)
                return stored | 0x80000000u;
        }
        if (PointI_DeleteGC(engine, stored) != 1) {
            UGDS_Trace("PointI_AddGC: Error #3");
            return 0;
        }
        UgdsXmlSlotAccess access(engine, storedSlot, false);
        access.RemoveEntry();
    }
    const UgdsID_t id = engine.IDTEntryCreate(UGDS_Object_e::Geocache);
    if (id == 0)
        return 0;
    record.cp.id = id;
    if (area.favouritePoints > 0)
        record.cp.flags |= UgdsCpState::kHasFavouritePoints;
    CSmart_IDT_Entry entry(engine, id);
    if (!entry.Ok()) {
        UGDS_Trace("PointI_AddGC: Internal error #4 (no entry for %08X)", id);
        return 0;
    }
    std::memset(entry.Data(), 0, entry.Size());
    entry.SetWord(0, record.textOffset);
    entry.SetWord(1, record.location);
    entry.SetWord(3, record.time);
    entry.SetWord(7, area.updated);
    if (!own) {
        entry.SetWord(4, area.extensionOffset);
        entry.SetWord(5, area.extensionLocation & 0xFFFFF);
    }
    const uint32_t flags = record.cp.flags;
    uint32_t reference = 0;
    UgdsStrips& strips = engine.Strips();
    bool ok = CPI_PlaceNewCPToCell(engine, reference, record.cp) == 1;
    entry.SetCellReference(reference);
    ok = ok && strips.TM1_Add(13, record.cp.symbol, id) >= 0;
    ok = ok && strips.TM1_Add(16, Difficulty(flags), id) >= 0;
    ok = ok && strips.TM1_Add(17, Terrain(flags), id) >= 0;
    ok = ok && strips.TM1_Add(15, SizeDigit(flags), id) >= 0;
    ok = ok && strips.TM1_Add(14, flags, id) >= 0;
    ok = ok && strips.TM2_Add(18, record.time, id) >= 0;
    ok = ok && strips.TM2_Add(19, area.favouritePoints, id) >= 0;
    ok = ok && strips.TM3_Add(20, record.cp.name, id) > 0;
    const int codePosition = ok ? strips.TM3_Add(21, area.code, id) : 0;
    ok = ok && codePosition > 0;
    entry.SetWord(6, static_cast<uint32_t>(codePosition));
    if (ok && (flags & UgdsCpState::kFavourite))
        ok = strips.TM0_Add(10, id) >= 0;
    if (ok && (flags & UgdsCpState::kFlag8))
        ok = strips.TM0_Add(11, id) >= 0;
    if (ok && (flags & UgdsCpState::kOwnGeocache))
        ok = strips.TM0_Add(12, id) >= 0;
    entry.MarkChanged();
    if (!ok) {
        UGDS_Trace("PointI_AddGC: Error during indexing GC!");
        return 0;
    }
    AddLiveEntry(engine, record.location >> 20);
    engine.SetAddU32(kGeocacheCount, engine.AddU32(kGeocacheCount) + 1);
    PointI_MarkGCHasChildWP(engine, record);
    return id;
}

int PointI_DeleteGC(UGDS& engine, UgdsID_t id)
{
    UgdsCellPoint point;
    if (CP_GetShortInfo(engine, id, point) != 1)
        return 0;
    uint32_t reference = 0, time = 0, codePosition = 0;
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok())
            return 0;
        reference = entry.CellReference();
        time = entry.Word(3);
        codePosition = entry.Word(6);
    }
    UgdsStrips& strips = engine.Strips();
    const uint32_t flags = point.flags;
    bool ok = true;
    if (flags & UgdsCpState::kFavourite)
        ok = strips.TM0_Remove(10, id) == 1 && ok;
    if (flags & UgdsCpState::kFlag8)
        ok = strips.TM0_Remove(11, id) == 1 && ok;
    if (flags & UgdsCpState::kOwnGeocache)
        ok = strips.TM0_Remove(12, id) == 1 && ok;
    ok = ok && strips.TM1_Remove(13, point.symbol, id) == 1;
    ok = ok && strips.TM1_Remove(16, Difficulty(flags), id) == 1;
    ok = ok && strips.TM1_Remove(17, Terrain(flags), id) == 1;
    ok = ok && strips.TM1_Remove(15, SizeDigit(flags), id) == 1;
    ok = ok && strips.TM1_Remove(14, flags, id) == 1;
    ok = ok && strips.TM2_Remove(18, time, id) == 1;
    ok = ok && strips.TM2_Remove(19, 0xFFFFFFFF, id) == 1;
    ok = ok && strips.TM3_Remove(20, point.name, id) == 1;
    char16_t code[kUgdsCpNameUnits];
    if (ok && strips.NameAt(codePosition, code, kUgdsCpNameUnits))
        ok = strips.TM3_Remove(21, code, id) == 1;
    ok = ok && strips.TM0_Remove(51 + static_cast<int>(StorageOf(flags)), id) == 1;
    ok = ok && CPI_DeleteCPFromCell(engine, reference) == 1;
    if (!ok)
        return 0;
    {
        CSmart_IDT_Entry entry(engine, id);
        if (entry.Ok()) {
            entry.SetCellReference(0);
            entry.MarkChanged();
        }
    }
    engine.SetAddU32(kGeocacheCount, engine.AddU32(kGeocacheCount) - 1);
    return 1;
}

int PointI_MarkGCHasChildWP(UGDS& engine, const PointRecord& record)
{
    const UGDS_Object_e kind = UgdsIds::KindOf(record.cp.id);
    if (kind == UGDS_Object_e::GeocacheChild) {
        // A child links to its cache by the code's suffix: every cache with that suffix.
        int result = 1;
        ForEachGeocacheWithSuffix(engine, Suffix(record.cp.name), [&](UgdsID_t id) {
            result = MarkHasChildren(engine, id);
            return result == 1;
        });
        return result;
    }
    if (kind != UGDS_Object_e::Geocache)
        return 1;
    const char16_t* suffix = Suffix(record.kind.geocache.code);
    if (*suffix == 0)
        return 1;
    UgdsStrips& strips = engine.Strips();
    const int count = strips.StripGetLength(102);
    const void* ids = count > 0 ? strips.StripGetConst(102) : nullptr;
    bool any = false;
    for (int i = 0; ids && i < count && !any; ++i) {
        UgdsID_t child = 0;
        std::memcpy(&child, static_cast<const uint8_t*>(ids) + 4 * i, 4);
        UgdsCellPoint point;
        any = CP_GetShortInfo(engine, child, point) == 1 &&
              LanguageSortTable::Compare(Collation(), Suffix(point.name), suffix) == 0;
    }
    if (ids)
        strips.StripFree(ids);
    return any ? MarkHasChildren(engine, record.cp.id) : 1;
}

int Point_IndexCPEverywhere(UGDS& engine, PointRecord* records, int count)
{
    int done = 0;
    for (int i = 0; i < count; ++i) {
        PointRecord& record = records[i];
        const UgdsID_t given = record.cp.id;
        const uint32_t kind = 1u << (given & 15);
        if (given > 15) {
            int result = 0;
            if (kind == 1) {
                result = PointI_ReIndexWP(engine, record);
            } else if (kind == 2) {
                result = PointI_ReIndexGC(engine, record);
            } else if (kind == 8) {
                result = PointI_ReIndexST(engine, record);
            } else {
                UGDS_Trace("Point_IndexCPEverywhere 2: Unsupported object found: ID=%08X", given);
                break;
            }
            if (result == 0)
                break;
            ++done;
            continue;
        }
        UgdsID_t id = 0;
        bool supported = true;
        switch (kind) {
        case 0x1: id = Point_AddWPs1(engine, record); break;
        case 0x2: id = PointI_AddGC(engine, record); break;
        case 0x4: id = Point_AddMP(engine, record); break;
        case 0x8: id = Point_AddST(engine, record); break;
        case 0x10: id = PointI_AddCustPOI(engine, record); break;
        case 0x20: id = PointI_AddChildWP1(engine, record); break;
        case 0x40: id = Point_AddABAddress(engine, record); break;
        default: supported = false; break;
        }
        if (!supported) {
            UGDS_Trace("Point_IndexCPEverywhere 1: Unsupported object found: ID=%08X", given);
            break;
        }
        if (id & 0x80000000u)
            continue;  // a stored geocache kept
        if (id == 0)
            break;
        if (engine.Strips().TM0_Add(51 + static_cast<int>(StorageOf(record.cp.flags)), id) < 0)
            break;
        ++done;
    }
    return done;
}

namespace {

struct Stored {
    UgdsCellPoint point{};
    uint32_t reference = 0;
    uint32_t time = 0;
};

bool ReadStored(UGDS& engine, UgdsID_t id, Stored& out)
{
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok())
            return false;
        out.reference = entry.CellReference();
        out.time = entry.Word(3);
    }
    return out.reference != 0 && CP_GetShortInfo(engine, id, out.point) == 1;
}

bool SamePosition(const UgdsCellPoint& a, const UgdsCellPoint& b) { return a.lon == b.lon && a.lat == b.lat; }

bool NamesDiffer(const char16_t* a, const char16_t* b)
{
    return LanguageSortTable::Compare(Collation(), a, b) != 0 || std::u16string_view(a) != std::u16string_view(b);
}

bool ValueToggle(UGDS& engine, int table, bool on, UgdsID_t id)
{
    return on ? engine.Strips().TM0_Add(table, id) >= 0 : engine.Strips().TM0_Remove(table, id) == 1;
}

// Writes the text location, then re-places the cell point when asked.
int Finish(UGDS& engine, PointRecord& record, const Stored& stored, bool replace, bool mainText, const char* update)
{
    UgdsID_t id = record.cp.id;
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok())
            return 0;
        if (mainText) {
            entry.SetWord(0, record.textOffset);
            entry.SetWord(1, record.location);
        } else {
            entry.SetWord(4, record.kind.geocache.extensionOffset);
            entry.SetWord(5, (entry.Word(5) & ~0xFFFFFu) | (record.kind.geocache.extensionLocation & 0xFFFFF));
        }
        entry.SetWord(3, record.time);
    }
    if (!replace)
        return 1;
    uint32_t reference = stored.reference;
    if (CPI_DeleteCPFromCell(engine, reference) != 1 || CPI_PlaceNewCPToCell(engine, reference, record.cp) != 1) {
        UGDS_Trace("%s", update);
        return 0;
    }
    CSmart_IDT_Entry entry(engine, id);
    entry.SetCellReference(reference);
    return 1;
}

int ReIndexSimple(UGDS& engine, PointRecord& record, const SimpleKind& k, const char* retrieve, const char* failed,
                  const char* unchangeable, const char* update)
{
    const UgdsID_t id = record.cp.id;
    Stored stored;
    if (!ReadStored(engine, id, stored)) {
        UGDS_Trace("%s", retrieve);
        return 0;
    }
    UgdsStrips& strips = engine.Strips();
    const UgdsCellPoint& old = stored.point;
    UgdsCellPoint& now = record.cp;
    bool replace = !SamePosition(old, now);
    bool ok = true;
    if (NamesDiffer(old.name, now.name)) {
        ok = ok && strips.TM3_Move(k.nameTable, old.name, now.name, id) >= 0;
        replace = true;
    }
    if (old.symbol != now.symbol) {
        ok = ok && strips.TM1_Move(k.symbolTable, old.symbol, now.symbol, id) >= 0;
        replace = true;
    }
    if (stored.time != record.time)
        ok = ok && strips.TM2_Move(k.timeTable, stored.time, record.time, id) >= 0;
    uint32_t differs = (old.flags ^ now.flags) & 0xFFFF & ~UgdsCpState::kStorageMask;
    if (k.favourites) {
        if (differs & 0x1)
            replace = true;
        if (differs & UgdsCpState::kFavourite) {
            ok = ok && ValueToggle(engine, 0, (now.flags & UgdsCpState::kFavourite) != 0, id);
            replace = true;
        }
        differs &= ~(0x1u | UgdsCpState::kFavourite);
    }
    if (differs)
        UGDS_Trace("%s", unchangeable);
    if (!ok) {
        UGDS_Trace("%s", failed);
        return 0;
    }
    return Finish(engine, record, stored, replace, true, update);
}

int DeleteSimple(UGDS& engine, UgdsID_t id, const SimpleKind& k)
{
    Stored stored;
    if (!ReadStored(engine, id, stored))
        return 0;
    UgdsStrips& strips = engine.Strips();
    const UgdsCellPoint& p = stored.point;
    bool ok = true;
    if (k.favourites && (p.flags & UgdsCpState::kFavourite))
        ok = strips.TM0_Remove(0, id) == 1;
    ok = ok && strips.TM1_Remove(k.symbolTable, p.symbol, id) == 1;
    ok = ok && strips.TM2_Remove(k.timeTable, stored.time, id) == 1;
    if (k.kind == UGDS_Object_e::GeocacheChild) {
        // Keyed by its cache's code, which the cell point does not hold: the pair of the id.
        ok = ok && strips.TM3_Remove(k.nameTable, nullptr, id) == 1;
    } else {
        ok = ok && strips.TM3_Remove(k.nameTable, p.name, id) == 1;
    }
    ok = ok && strips.TM0_Remove(51 + static_cast<int>(StorageOf(p.flags)), id) == 1;
    uint32_t reference = stored.reference;
    ok = ok && CPI_DeleteCPFromCell(engine, reference) == 1;
    if (!ok)
        return 0;
    CSmart_IDT_Entry entry(engine, id);
    entry.SetCellReference(0);
    engine.SetAddU32(k.countWord, engine.AddU32(k.countWord) - 1);
    return 1;
}

}  // namespace

int PointI_ReIndexWP(UGDS& engine, PointRecord& record)
{
    return ReIndexSimple(engine, record, kWaypoint, "PointI_ReIndexWP: Error retrieve existing CP info !",
                         "PointI_ReIndexWP: Error re-indexing WP-info !",
                         "PointI_ReIndexWP: Try to change unchangable WP-Flags !!!",
                         "PointI_ReIndexWP: Error update WP-CellPoint!");
}

int PointI_ReIndexST(UGDS& engine, PointRecord& record)
{
    return ReIndexSimple(engine, record, kSpeedTrap, "PointI_ReIndexST: Error retrieve existing CP info !",
                         "PointI_ReIndexST: Error re-indexing ST-info !",
                         "PointI_ReIndexST: Try to change unchangable ST-Flags !!!",
                         "PointI_ReIndexST: Error update ST-CellPoint!");
}

int PointI_ReIndexGC(UGDS& engine, PointRecord& record)
{
    const UgdsID_t id = record.cp.id;
    Stored stored;
    if (!ReadStored(engine, id, stored)) {
        UGDS_Trace("PointI_ReIndexGC: Error retrieve existing GC info !");
        return 0;
    }
    UgdsStrips& strips = engine.Strips();
    const UgdsCellPoint& old = stored.point;
    UgdsCellPoint& now = record.cp;
    // The index owns the mark of caches with child waypoints.
    now.flags = (now.flags & ~kUgdsHasChildren) | (old.flags & kUgdsHasChildren);
    bool replace = !SamePosition(old, now);
    bool ok = true;
    if (NamesDiffer(old.name, now.name)) {
        ok = ok && strips.TM3_Move(20, old.name, now.name, id) >= 0;
        replace = true;
    }
    if (old.symbol != now.symbol) {
        ok = ok && strips.TM1_Move(13, old.symbol, now.symbol, id) >= 0;
        replace = true;
    }
    if (stored.time != record.time)
        ok = ok && strips.TM2_Move(18, stored.time, record.time, id) >= 0;
    const uint32_t differs = (old.flags ^ now.flags) & ~UgdsCpState::kStorageMask;
    if (differs & 0x1)
        replace = true;
    const struct {
        uint32_t bit;
        int table;
    } toggles[] = {{UgdsCpState::kFavourite, 10}, {UgdsCpState::kFlag8, 11}, {UgdsCpState::kOwnGeocache, 12}};
    for (const auto& t : toggles) {
        if (differs & t.bit) {
            ok = ok && ValueToggle(engine, t.table, (now.flags & t.bit) != 0, id);
            replace = true;
        }
    }
    if (differs & (UgdsCpState::kStatusMask | 0xFFFF0000u)) {
        ok = ok && strips.TM1_Move(14, old.flags, now.flags, id) >= 0;
        replace = true;
    }
    const uint32_t handled = 0x1 | UgdsCpState::kFavourite | UgdsCpState::kFlag8 | UgdsCpState::kOwnGeocache |
                             UgdsCpState::kStatusMask | UgdsCpState::kHasFavouritePoints;
    if (differs & ~handled) {
        UGDS_Trace("PointI_ReIndexGC: Try to change unchangable GC-Flags !!!");
        const struct {
            uint32_t (*digit)(uint32_t);
            int table;
        } digits[] = {{Difficulty, 16}, {Terrain, 17}, {SizeDigit, 15}};
        for (const auto& d : digits) {
            if (d.digit(old.flags) != d.digit(now.flags)) {
                ok = ok && strips.TM1_Move(d.table, d.digit(old.flags), d.digit(now.flags), id) >= 0;
                replace = true;
            }
        }
    }
    if (!ok) {
        UGDS_Trace("PointI_ReIndexGC: Error re-indexing GC-info !");
        return 0;
    }
    const bool mainText = IsOwnGeocache(record.kind.geocache.code) || engine.WriteOption() != 0;
    return Finish(engine, record, stored, replace, mainText, "PointI_ReIndexGC: Error update GC-CellPoint!");
}

int PointI_DeleteWP(UGDS& engine, UgdsID_t id) { return DeleteSimple(engine, id, kWaypoint); }
int PointI_DeleteChildWP(UGDS& engine, UgdsID_t id) { return DeleteSimple(engine, id, kChild); }
int PointI_DeleteST(UGDS& engine, UgdsID_t id) { return DeleteSimple(engine, id, kSpeedTrap); }
