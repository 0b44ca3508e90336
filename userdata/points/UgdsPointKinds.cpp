#include "UgdsPointKinds.h"

#include "UGDS.h"
#include "UgdsCellGrid.h"
#include "UgdsDataFiles.h"
#include "UgdsFormat.h"
#include "UgdsPointIndex.h"
#include "UgdsTrace.h"

#include <atomic>
#include <cstring>

namespace {

using UgdsManager::UgdsID_t;
using namespace UgdsPointWords;

std::atomic<IUgdsCategoryCounts*> categoryCounts{nullptr};

// Custom points of interest.
constexpr int kPoiSymbols = 25, kPoiTimes = 26, kPoiNames = 27, kPoiCategories = 28;
// Address points.
constexpr int kOwners = 32, kNameRecords = 50;
// Geocaches.
constexpr int kGcFavourites = 10, kGcFlag8 = 11, kGcOwn = 12, kGcStatus = 14;
constexpr uint32_t kHasMedia = 0x1;
constexpr uint32_t kNotAttempted = 0x4000;

int UpdateCategory(UGDS& engine, uint32_t category, int items)
{
    IUgdsCategoryCounts* counts = categoryCounts.load();
    return counts == nullptr || category == 0 ? 1 : counts->UpdateCounts(engine, category, 0, items);
}

uint32_t StorageOf(uint32_t flags) { return (flags & UgdsCpState::kStorageMask) >> UgdsCpState::kStorageShift; }

void Add(UGDS& engine, uint32_t word, int delta)
{
    engine.SetAddU32(word, engine.AddU32(word) + static_cast<uint32_t>(delta));
}

struct Stored {
    UgdsCellPoint point{};
    uint32_t reference = 0;
    uint32_t words[8] = {};
};

// The entry's words and its cell point (when it has one); false without an entry.
bool ReadStored(UGDS& engine, UgdsID_t id, Stored& out)
{
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok())
            return false;
        for (uint32_t i = 0; i < entry.Size() / 4 && i < 8; ++i)
            out.words[i] = entry.Word(i);
        out.reference = entry.CellReference();
    }
    return out.reference == 0 || CP_GetShortInfo(engine, id, out.point) == 1;
}

bool RemoveCommon(UGDS& engine, UgdsID_t id, const Stored& stored)
{
    bool ok = engine.Strips().TM0_Remove(51 + static_cast<int>(StorageOf(stored.point.flags)), id) == 1;
    uint32_t reference = stored.reference;
    if (ok && reference != 0)
        ok = CPI_DeleteCPFromCell(engine, reference) == 1;
    if (!ok)
        return false;
    CSmart_IDT_Entry entry(engine, id);
    if (entry.Ok()) {
        entry.SetCellReference(0);
        entry.MarkChanged();
    }
    return true;
}

}  // namespace

void Point_SetCategoryCounts(IUgdsCategoryCounts* counts) { categoryCounts.store(counts); }

void Point_SetDefaultCategoryCounts(IUgdsCategoryCounts* counts)
{
    IUgdsCategoryCounts* none = nullptr;
    categoryCounts.compare_exchange_strong(none, counts);
}

UgdsID_t PointI_AddCustPOI(UGDS& engine, PointRecord& record)
{
    const uint32_t category = record.kind.customPoi.category;
    record.cp.flags = (record.cp.flags & 0xFFFF) | (record.location >> 20) << 16;
    const UgdsID_t id = engine.IDTEntryCreate(UGDS_Object_e::CustomPoi);
    if (id == 0) {
        engine.SetError(UGDS_ERR_NO_ID, 0);
        return 0;
    }
    record.cp.id = id;
    CSmart_IDT_Entry entry(engine, id);
    if (!entry.Ok()) {
        UGDS_Trace("Error during AddCustPOI");
        return 0;
    }
    std::memset(entry.Data(), 0, entry.Size());
    entry.SetWord(0, record.textOffset);
    entry.SetWord(1, record.location);
    entry.MarkChanged();
    UgdsStrips& strips = engine.Strips();
    bool ok = UpdateCategory(engine, category, 1) == 1;
    uint32_t reference = 0;
    ok = ok && CPI_PlaceNewCPToCell(engine, reference, record.cp) == 1;
    entry.SetCellReference(reference);
    ok = ok && strips.TM1_Add(kPoiSymbols, record.cp.symbol, id) >= 0;
    entry.SetWord(4, category);
    ok = ok && strips.TM1_Add(kPoiCategories, category, id) >= 0;
    entry.SetWord(3, record.time);
    ok = ok && strips.TM2_Add(kPoiTimes, record.time, id) >= 0;
    ok = ok && strips.TM3_Add(kPoiNames, record.cp.name, id) > 0;
    if (!ok) {
        UGDS_Trace("Error during AddCustPOI");
        return 0;
    }
    Add(engine, kCategoryMembers, 1);
    Add(engine, kCustomPoiNames, 1);
    Add(engine, kCustomPoiCount, 1);
    return id;
}

int PointI_DeleteCustPOI(UGDS& engine, UgdsID_t id)
{
    Stored stored;
    if (UgdsIds::KindOf(id) != UGDS_Object_e::CustomPoi || !ReadStored(engine, id, stored) || stored.reference == 0)
        return 0;
    UgdsStrips& strips = engine.Strips();
    const uint32_t category = stored.words[4];
    bool ok = UpdateCategory(engine, category, -1) == 1;
    ok = ok && strips.TM1_Remove(kPoiSymbols, stored.point.symbol, id) == 1;
    ok = ok && strips.TM1_Remove(kPoiCategories, category, id) == 1;
    ok = ok && strips.TM2_Remove(kPoiTimes, stored.words[3], id) == 1;
    ok = ok && strips.TM3_Remove(kPoiNames, stored.point.name, id) == 1;
    if (!ok || !RemoveCommon(engine, id, stored))
        return 0;
    Add(engine, kCustomPoiCount, -1);
    Add(engine, kCustomPoiNames, -1);
    Add(engine, kCategoryMembers, -1);
    return 1;
}

UgdsID_t Point_AddABAddress(UGDS& engine, PointRecord& record)
{
    if (engine.AddU32(kAddressPointCount) >= engine.AddU32(kAddressPointLimit)) {
        engine.SetError(UGDS_ERR_NO_ID, 0);
        return 0;
    }
    const UgdsID_t id = engine.IDTEntryCreate(UGDS_Object_e::AddressPoint);
    if (id == 0) {
        engine.SetError(UGDS_ERR_NO_ID, 0);
        return 0;
    }
    record.cp.id = id;
    const uint32_t owner = record.kind.addressPoint.owner;
    const int32_t nameRecord = record.kind.addressPoint.nameRecord;
    CSmart_IDT_Entry entry(engine, id);
    if (!entry.Ok()) {
        UGDS_Trace("Point_AddABAddress: We can't be here anyway!");
        return 0;
    }
    std::memset(entry.Data(), 0, entry.Size());
    entry.SetWord(0, record.textOffset);
    entry.SetWord(1, record.location);
    entry.SetWord(4, owner);
    entry.SetWord(5, static_cast<uint32_t>(nameRecord));
    entry.MarkChanged();
    UgdsStrips& strips = engine.Strips();
    uint32_t reference = 0;
    bool ok = CPI_PlaceNewCPToCell(engine, reference, record.cp) == 1;
    entry.SetCellReference(reference);
    ok = ok && strips.TM2_Add(kOwners, owner, id) >= 0;
    if (ok && nameRecord != -1) {
        ok = strips.TM1_Add(kNameRecords, static_cast<uint32_t>(nameRecord), id) >= 0;
        if (ok)
            Add(engine, kAddressNameRecords, 1);
    }
    if (!ok) {
        UGDS_Trace("Point_AddABAddress: Error during indexing new WP!");
        return 0;
    }
    Add(engine, kAddressPointCount, 1);
    return id;
}

int Point_DeleteABAddress(UGDS& engine, UgdsID_t id)
{
    Stored stored;
    if (UgdsIds::KindOf(id) != UGDS_Object_e::AddressPoint || !ReadStored(engine, id, stored) ||
        stored.reference == 0)
        return 0;
    UgdsStrips& strips = engine.Strips();
    const int32_t nameRecord = static_cast<int32_t>(stored.words[5]);
    bool ok = strips.TM2_Remove(kOwners, stored.words[4], id) == 1;
    if (ok && nameRecord != -1) {
        ok = strips.TM1_Remove(kNameRecords, static_cast<uint32_t>(nameRecord), id) == 1;
        if (ok)
            Add(engine, kAddressNameRecords, -1);
    }
    if (!ok || !RemoveCommon(engine, id, stored)) {
        UGDS_Trace("Point_DeleteABAddress: Error during indexing new WP!");
        return 0;
    }
    Add(engine, kAddressPointCount, -1);
    return 1;
}

int PointI_SetGCExtension(UGDS& engine, UgdsID_t id, uint32_t offset, uint32_t length, uint32_t flags)
{
    Stored stored;
    if (UgdsIds::KindOf(id) != UGDS_Object_e::Geocache || !ReadStored(engine, id, stored) || stored.reference == 0)
        return 0;
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok())
            return 0;
        entry.SetWord(4, offset);
        entry.SetWord(5, (entry.Word(5) & ~0xFFFFFu) | (length & 0xFFFFF));
        entry.MarkChanged();
    }
    UgdsCellPoint copy = stored.point;
    UgdsStrips& strips = engine.Strips();
    copy.flags = (copy.flags & ~UgdsCpState::kStatusMask) | (flags & UgdsCpState::kStatusMask);
    if (strips.TM1_Move(kGcStatus, stored.point.flags, copy.flags, id) < 0)
        return 0;
    // The favourite table and the cell point's favourite bit move together: a removal later
    // takes the cache out of the table by that bit.
    if ((flags & UgdsCpState::kFavourite) && !(stored.point.flags & UgdsCpState::kFavourite)) {
        if (strips.TM0_Add(kGcFavourites, id) < 0)
            return 0;
        copy.flags |= UgdsCpState::kFavourite;
    }
    copy.flags |= flags & kHasMedia;
    return CPI_UpdateCPInCell(engine, stored.reference, copy);
}

int PointI_ClearGCExtension(UGDS& engine, UgdsID_t id)
{
    Stored stored;
    if (UgdsIds::KindOf(id) != UGDS_Object_e::Geocache || !ReadStored(engine, id, stored) ||
        stored.reference == 0 || stored.words[6] == 0)
        return 0;
    if (stored.words[4] == 0)
        return 1;
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok())
            return 0;
        entry.SetWord(4, 0);
        entry.SetWord(5, entry.Word(5) & ~0xFFFFFu);
        entry.MarkChanged();
    }
    UgdsCellPoint copy = stored.point;
    const uint32_t old = stored.point.flags;
    copy.flags = (old & ~(UgdsCpState::kStatusMask | UgdsCpState::kFlag8 | UgdsCpState::kOwnGeocache | 0x400 |
                          kHasMedia | UgdsCpState::kFavourite)) |
                 kNotAttempted;
    UgdsStrips& strips = engine.Strips();
    if (strips.TM1_Move(kGcStatus, old, copy.flags, id) < 0)
        return 0;
    // Every table keyed by a bit that goes goes with it, so that no later removal leaves the
    // cache behind in one.
    const struct {
        uint32_t bit;
        int table;
    } tables[] = {{UgdsCpState::kFavourite, kGcFavourites}, {UgdsCpState::kFlag8, kGcFlag8},
                  {UgdsCpState::kOwnGeocache, kGcOwn}};
    for (const auto& t : tables)
        if ((old & t.bit) && strips.TM0_Remove(t.table, id) != 1)
            return 0;
    return CPI_UpdateCPInCell(engine, stored.reference, copy);
}

int Point_DeleteAllFromXMLsAndCells(UGDS& engine, UGDS_Object_e kind)
{
    switch (kind) {
    case UGDS_Object_e::Waypoint:
    case UGDS_Object_e::Geocache:
    case UGDS_Object_e::SpeedTrap:
    case UGDS_Object_e::CustomPoi:
    case UGDS_Object_e::GeocacheChild: break;
    default: engine.SetError(UGDS_ERR_WRONG_DATA, 0); return 0;
    }
    UgdsStrips& strips = engine.Strips();
    UgdsPathState& paths = engine.PathState();
    for (uint32_t slot = strips.XmlSlotNext(1); slot != 0; slot = strips.XmlSlotNext(slot + 1)) {
        UgdsXmlSlotAccess access(engine, slot, false);
        if (!access.Ok())
            continue;
        UgdsDataFileRecord record(access.Data());
        if (record.U32(UgdsDataFileRecord::kKind) != static_cast<uint32_t>(kind))
            continue;
        // The store drops the file's last entry itself: the release frees the slot and
        // deletes the file.
        record.SetU32(UgdsDataFileRecord::kLiveEntries, 1);
        access.RemoveEntry();
        access.Release();
        // A default file is made again when next asked for, not looked for in a freed slot.
        for (uint32_t& cached : paths.defaultSlots)
            if (cached == slot)
                cached = 0;
    }
    uint32_t counter = 0, chain = 0, entrySize = 0;
    if (!UGDS::KindTableOf(kind, counter, chain, entrySize))
        return 0;
    const uint32_t last = engine.AddU32(counter);
    for (uint32_t n = 1; n <= last; ++n) {
        const UgdsID_t id = UgdsIds::Make(kind, n);
        uint32_t reference = 0;
        {
            CSmart_IDT_Entry entry(engine, id, true);
            if (!entry.Ok())
                continue;
            reference = entry.CellReference();
        }
        if (reference == 0)
            continue;
        if (CPI_DeleteCPFromCell(engine, reference) != 1) {
            UGDS_Trace("Point_DeleteAllFromXMLsAndCells: Can't delete CP: %08X", id);
            return 0;
        }
        CSmart_IDT_Entry entry(engine, id);
        if (entry.Ok()) {
            entry.SetCellReference(0);
            entry.MarkChanged();
        }
    }
    return 1;
}
