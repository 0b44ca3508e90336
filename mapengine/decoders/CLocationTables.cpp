#include "CLocationTables.h"

#include "CNameTable.h"
#include "CRefStr.h"

#include <cstring>
#include <new>

namespace {

constexpr uint32_t kMaxSlot = 0xFFFFFF;   // a database address keeps 24 bits of slot
constexpr uint32_t kCollectMode = 2;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24; }

bool ReadLocation(const CLocationList& list, int32_t slot, CLocationRecord& out)
{
    uint8_t b[CLocationRecord::kSize] = {};
    if (CLocationIndex::ReadAt(list, slot, b, sizeof b) == 0) {
        return false;
    }
    out.firstSegmentRecord = static_cast<int32_t>(Le32(b));
    out.segmentRecordCount = Le16(b + 4);
    out.code = Le16(b + 6);
    out.firstNeighbour = Le16(b + 8);
    out.secondNeighbour = Le16(b + 10);
    const uint32_t x = Le32(b + 12);
    const uint32_t y = Le32(b + 16);
    std::memcpy(&out.x, &x, 4);
    std::memcpy(&out.y, &y, 4);
    out.value = static_cast<int32_t>(Le32(b + 20));
    return true;
}

} // namespace

int EvaluateDirection(uint32_t code, uint32_t s, uint32_t t, uint32_t& direction)
{
    switch (code & 7) {
    case 0: direction = 1; return t != 0 && s != 0;
    case 1: direction = 1; return t != 1 && s != 0;
    case 2: direction = 1; return s != 0;
    case 3: direction = 0; return t != 0 && s != 1;
    case 4: direction = 0; return t != 1 && s != 1;
    case 5: direction = 0; return s != 1;
    case 6: direction = t != 0 ? 1 : 0; return (t != 0 && s != 0) || (t != 1 && s != 1);
    default: direction = t != 1 ? 1 : 0; return (t != 1 && s != 0) || (t != 0 && s != 1);
    }
}

int CLocationIndex::ReadAt(const CLocationList& list, int32_t slot, void* buffer, size_t size)
{
    if (slot <= 0 || static_cast<uint32_t>(slot) > kMaxSlot) {
        return 0;
    }
    IEngDbCalls& db = EngDbCalls();
    std::memset(buffer, 0, size);
    if (db.BeginRecordAt(list.database, list.File(), static_cast<uint32_t>(slot), list.task) != 0) {
        return 0;
    }
    const int32_t read = db.ReadRecord(buffer, size, list.task);
    const int32_t ended = db.End(list.task);
    return read == 0 && ended == 0 ? 1 : 0;
}

int CLocationIndex::Find(CLocationCursor& cursor, int32_t firstSlot, int32_t lastSlot, uint16_t key,
                         CLocationRecord& out)
{
    int32_t low = firstSlot;
    int32_t high = lastSlot;
    int32_t probe = low + (high - low) / 2;
    if (cursor.hasHint) {
        const int32_t previous = cursor.previousSlot;
        if (key == cursor.previousCode) {
            probe = previous;
        } else if (key > cursor.previousCode) {
            low = previous + 1;
            probe = key == cursor.previousCode + 1 ? low : low + (high - low) / 2;
        } else {
            high = previous - 1;
            probe = key + 1 == cursor.previousCode ? high : low + (high - low) / 2;
        }
    }
    // A hint at an end of the range leaves nothing to probe; a probe never leaves the range.
    while (low <= high && probe >= low && probe <= high) {
        if (!ReadLocation(*cursor.list, probe, out)) {
            return 0;
        }
        if (out.code == key) {
            cursor.hasHint = true;
            cursor.previousSlot = probe;
            cursor.previousCode = key;
            return 1;
        }
        if (low >= high) {
            return 0;
        }
        if (out.code > key) {
            high = probe;
        } else {
            low = probe + 1;
        }
        probe = low + (high - low) / 2;
    }
    return 0;
}

int CLocationIndex::Open(CLocationCursor& cursor, uint16_t key, CLocationRecord& out)
{
    const CLocationListEntry& e = *cursor.entry;
    if (e.slotCount <= 0 || e.firstSlot <= 0 || e.firstSlot > static_cast<int32_t>(kMaxSlot) - e.slotCount) {
        return 2;
    }
    const int32_t last = e.firstSlot + e.slotCount - 1;
    if (cursor.hasHint && (cursor.previousSlot < e.firstSlot || cursor.previousSlot > last)) {
        cursor.hasHint = false;
    }
    if (Find(cursor, e.firstSlot, last, key, out) == 0) {
        return 2;
    }
    return out.segmentRecordCount != 0 ? 0 : 1;
}

int CLocationRules::Collect(const CLocationList& list, int32_t firstRecord, uint16_t count, uint32_t directionFlag,
                            CEngPlainArray<CLocSegmentRef>& out)
{
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t b[CLocationSegmentRecord::kSize] = {};
        const int64_t slot = static_cast<int64_t>(firstRecord) + i;
        if (slot > kMaxSlot || CLocationIndex::ReadAt(list, static_cast<int32_t>(slot), b, sizeof b) == 0) {
            return 0;
        }
        const uint16_t conditionAndFirst = Le16(b + 6);
        const uint16_t countWord = Le16(b + 8);
        const uint32_t condition = conditionAndFirst >> 13;
        uint32_t direction = 0;
        if (EvaluateDirection(condition, kCollectMode, directionFlag, direction) == 0) {
            continue;
        }
        CLocSegmentRef r{};
        r.cellId = static_cast<int32_t>(Le32(b));
        r.layerWord = static_cast<int16_t>(Le16(b + 4));
        r.layer = list.layer;
        r.condition = static_cast<uint8_t>(condition);
        r.firstSegment = static_cast<uint16_t>(conditionAndFirst & 0x1FFF);
        r.lastSegment = list.asksForRanges ? static_cast<uint16_t>(r.firstSegment + (countWord & 0xFFF) - 1)
                                           : static_cast<uint16_t>(countWord & 0x1FFF);
        r.direction = direction;
        if (out.Append(r) == 0) {
            return 0;
        }
    }
    return 1;
}

bool CLocationResolver::Usable(const CLocationList& list) const
{
    switch (list.layerKind) {
    case 0: return false;
    case 1: return rules_.admitsKindOne;
    case 2: return rules_.hasCosineTable;
    default: return true;
    }
}

int CLocationResolver::Resolve(const CLocationReference& reference, CEngPlainArray<CLocSegmentRef>& first,
                               CEngPlainArray<CLocSegmentRef>& following, double coordinates[2], int32_t values[4])
{
    for (int i = 0; i < 4; ++i) {
        values[i] = -1;
    }
    if (lists_ == nullptr || reference.startCode == 0) {
        return 0;
    }

    // Choosing the entries: one cursor per matching entry; a list shared by two layers counts once.
    CEngPlainArray<CLocationCursor*> cursors;
    CEngPlainArray<const CLocationList*> taken;
    int result = 0;
    for (uint32_t layer = 0; layer < layerCount_; ++layer) {
        const CLocationList* list = lists_[layer];
        if (list == nullptr || !Usable(*list)) {
            continue;
        }
        bool seen = false;
        for (uint32_t i = 0; i < taken.count; ++i) {
            seen = seen || (taken.items[i]->task == list->task && taken.items[i]->database == list->database);
        }
        if (seen || taken.Append(list) == 0) {
            continue;
        }
        for (uint32_t i = 0; i < list->entryCount; ++i) {
            const CLocationListEntry& e = list->entries[i];
            const bool subtableMatches = reference.subtable == CLocationReference::kAnySubtable ||
                                         !list->distinguishesSubtables || e.subtable == reference.subtable;
            if (e.table != reference.table || !subtableMatches) {
                continue;
            }
            auto* cursor = static_cast<CLocationCursor*>(EngAlloc(sizeof(CLocationCursor)));
            if (cursor == nullptr) {
                continue;
            }
            new (cursor) CLocationCursor{};
            cursor->list = list;
            cursor->entry = &e;
            if (cursors.Append(cursor) == 0) {
                cursor->found.Free();
                EngFree(cursor);
            }
        }
    }

    // The walk along the neighbours.
    const uint32_t extent = reference.extent < 2 ? 1u : reference.extent;
    uint32_t steps = 0;
    uint16_t code = reference.startCode;
    while (steps < extent && code != 0 && cursors.count > 0) {
        bool any = false;
        bool reported = false;
        uint16_t next = 0;
        for (uint32_t i = 0; i < cursors.count; ++i) {
            CLocationCursor& c = *cursors.items[i];
            CLocationRecord record{};
            if (CLocationIndex::Open(c, code, record) == 2) {
                continue;
            }
            if (c.found.Append(CFoundLocation{record.firstSegmentRecord, record.segmentRecordCount, code, steps}) == 0) {
                continue;
            }
            if (!any) {
                next = reference.directionMode == 1 ? record.secondNeighbour : record.firstNeighbour;
                if (steps == 0 && coordinates != nullptr) {
                    coordinates[0] = static_cast<double>(record.x);
                    coordinates[1] = static_cast<double>(record.y);
                }
            }
            if (!reported && c.list->reportsValues) {
                int32_t* pair = steps == 0 ? values + 2 : values;
                pair[0] = record.value;
                pair[1] = c.list->tableIndex;
                reported = true;
            }
            any = true;
        }
        if (!any) {
            break;
        }
        ++steps;
        code = next;
    }

    // Collecting the segments in walk order.
    const uint32_t directionFlag = reference.directionMode != 1 ? 1u : 0u;
    for (uint32_t step = 0; step < steps; ++step) {
        CEngPlainArray<CLocSegmentRef>& out = step == 0 ? first : following;
        for (uint32_t i = 0; i < cursors.count; ++i) {
            const CLocationCursor& c = *cursors.items[i];
            for (uint32_t k = 0; k < c.found.count; ++k) {
                const CFoundLocation& f = c.found.items[k];
                if (f.step == step && f.count != 0) {
                    CLocationRules::Collect(*c.list, f.firstSegmentRecord, f.count, directionFlag, out);
                }
            }
        }
    }
    result = first.count > 0 || following.count > 0 ? 1 : 0;

    for (uint32_t i = 0; i < cursors.count; ++i) {
        cursors.items[i]->found.Free();
        EngFree(cursors.items[i]);
    }
    cursors.Free();
    taken.Free();
    return result;
}

int CLocationText::Read(const CLocationList& list, uint32_t textOffset, CRefStr& out)
{
    out.Release();
    CDbRecordCache cache;
    CNameTable names(&cache);
    names.Begin(list.database, static_cast<int16_t>(list.inFileTwo ? 4 : 2), kRecordType, list.task, nullptr);
    if (names.CountRecords(list.task, nullptr) != 0) {
        return 0;
    }
    char buffer[kMaxLength + 1] = {};
    if (!names.GetText(textOffset, buffer, sizeof buffer, false, false)) {
        return 0;
    }
    return out.Assign(buffer, kMaxLength);
}
