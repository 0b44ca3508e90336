// d_internals: the engine's tables and state copied through explicit little-endian layouts.
#include "rdmInternals.h"

#include "rdmDictionary.h"
#include "rdmPageCache.h"
#include "rdmTaskData.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMaxLayout = kRdmDescriptorBytes;

// One entry as the caller reads it.
class CLayout {
public:
    void Put8(size_t at, uint8_t value) { m_bytes[at] = value; Grow(at + 1); }
    void Put16(size_t at, int32_t value)
    {
        const auto v = static_cast<uint16_t>(value);
        m_bytes[at] = static_cast<uint8_t>(v);
        m_bytes[at + 1] = static_cast<uint8_t>(v >> 8);
        Grow(at + 2);
    }
    void Put32(size_t at, uint32_t value)
    {
        for (size_t i = 0; i < 4; ++i) {
            m_bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
        Grow(at + 4);
    }
    void PutText(size_t at, const char* text, size_t room)
    {
        const size_t length = std::min(std::strlen(text), room - 1);
        std::memcpy(m_bytes + at, text, length);
        m_bytes[at + length] = 0;
        Grow(at + room);
    }
    void PutBytes(size_t at, const void* data, size_t length)
    {
        std::memcpy(m_bytes + at, data, length);
        Grow(at + length);
    }
    void Resize(size_t size) { Grow(size); }
    size_t Size() const { return m_size; }

    // At most size bytes to the caller, the rest of the buffer zeroed.
    void CopyOut(void* buffer, size_t size) const
    {
        const size_t n = std::min(size, m_size);
        std::memcpy(buffer, m_bytes, n);
        std::memset(static_cast<uint8_t*>(buffer) + n, 0, size - n);
    }

private:
    void Grow(size_t end) { m_size = std::max(m_size, end); }

    uint8_t m_bytes[kMaxLayout] = {};
    size_t m_size = 0;
};

void Entry16(CLayout& out, std::initializer_list<int32_t> words)
{
    size_t at = 0;
    for (int32_t w : words) {
        out.Put16(at, w);
        at += 2;
    }
}

void PutDescriptor(CLayout& out, const RdmDbDescriptor& db)
{
    const int16_t words[16] = {db.fileCount,   db.firstFile,   db.recordCount, db.firstRecord, db.fieldCount, db.firstField,
                               db.setCount,    db.firstSet,    db.memberCount, db.firstMember, db.sortCount,  db.firstSort,
                               db.keyCount,    db.firstKey,    db.keyFieldsBefore, db.pageSize};
    for (size_t i = 0; i < 16; ++i) {
        out.Put16(2 * i, words[i]);
    }
    out.Put32(32, 0);   // the name lines' reference while loading
    out.PutText(36, db.directory, kRdmDirectorySize);
    out.PutText(300, db.name, kRdmNameSize);
    out.Put16(560, db.version);
    out.Put16(562, db.compacted);
    out.Put16(564, db.slotHeader);
    out.Put16(566, db.slotHeaderAgain);
    out.Put16(568, db.slotHeaderPlus4);
    out.Resize(kRdmDescriptorBytes);
}

void PutScan(CLayout& out, const RdmScanEntry& scan)
{
    out.Put16(0, scan.type);
    out.Put16(2, 0);
    out.Put32(4, scan.last);
}

// Topic 0. False for an unknown item; true with nothing copied when the state does not exist.
bool TaskItem(RdmTaskData& task, int32_t item, int32_t index, CLayout& out)
{
    const bool open = task.dbCount > 0 && task.descriptor != nullptr;
    switch (item) {
    case 0: out.Put32(0, static_cast<uint32_t>(task.openState)); return true;
    case 6: out.Put32(0, static_cast<uint32_t>(task.keyFields)); return true;
    case 10: out.Put32(0, task.options); return true;
    case 16: out.Put16(0, task.largestPageSize); return true;
    case 17: out.Put32(0, task.currentRecord); return true;
    case 19: out.Put16(0, task.counts[kRdmFiles]); return true;
    case 20: out.Put16(0, task.counts[kRdmRecords]); return true;
    case 21: out.Put16(0, task.counts[kRdmSets]); return true;
    case 22: out.Put16(0, task.counts[kRdmMembers]); return true;
    case 23: out.Put16(0, task.counts[kRdmSorts]); return true;
    case 24: out.Put16(0, task.counts[kRdmFields]); return true;
    case 25: out.Put16(0, task.counts[kRdmKeys]); return true;
    case 29: {
        const rdmErrorCallback callback = task.callback;
        out.PutBytes(0, &callback, sizeof callback);
        return true;
    }
    case 35:
        if (open) {
            out.PutText(0, task.descriptor->name, kRdmNameSize);
        }
        return true;
    case 42: out.Put32(0, static_cast<uint32_t>(task.loadedDb)); return true;
    case 43:
        if (open) {
            out.Put32(0, task.currency->systemRecord);
            out.Put32(4, task.currentRecord);
            out.Put32(8, task.currency->savedWord);
        }
        return true;
    case 44: out.Put32(0, static_cast<uint32_t>(task.currentDb)); return true;
    case 45: out.Put16(0, task.dbCount); return true;
    case 46:
        if (index >= 0 && index < task.dbCount) {
            PutScan(out, task.scans[index]);
        }
        return true;
    case 47:
        if (open) {
            const RdmScanEntry* scan = task.scan;
            out.PutBytes(0, &scan, sizeof scan);
        }
        return true;
    case 67: out.Put32(0, 0); return true;
    case 69: out.Put16(0, task.cache.pageCount); return true;
    case 71:
    case 72: {
        uint32_t sum = 0;
        for (int16_t g = 0; task.cache.groups != nullptr && g < task.cache.groupCapacity; ++g) {
            sum += item == 71 ? task.cache.groups[g].lookups : task.cache.groups[g].hits;
        }
        out.Put32(0, sum);
        return true;
    }
    case -1: out.Put32(0, static_cast<uint32_t>(task.status)); return true;
    case 2: case 3: case 7: case 8: case 9: case 14: case 15: case 26: case 28:
    case 36: case 37: case 38: case 39: case 66:
        // Task fields this engine never fills.
        out.Put32(0, 0);
        return true;
    default:
        return false;
    }
}

bool InTable(int32_t index, int16_t count)
{
    return index >= 0 && index < count;
}

// Topics 1 to 21: -50 for an entry that does not exist in a table that does.
int32_t TableItem(RdmTaskData& task, int32_t topic, int32_t index, CLayout& out, bool* copied)
{
    *copied = true;
    const auto absent = [&]() {
        *copied = false;
        return kRdmOkay;
    };
    switch (topic) {
    case 1:
        out.Put32(0, static_cast<uint32_t>(task.error.code));
        out.Put32(4, static_cast<uint32_t>(task.error.internal));
        out.Put32(8, static_cast<uint32_t>(task.error.sysErrno));
        out.Put32(12, 0);
        out.Put32(16, static_cast<uint32_t>(task.error.line));
        return kRdmOkay;
    case 2: {
        if (task.handles == nullptr) {
            return absent();
        }
        if (!InTable(index, task.counts[kRdmFiles])) {
            return kRdmInvalidId;
        }
        const RdmFileHandle& h = task.handles[index];
        out.Put32(0, static_cast<uint32_t>(h.handle.handle));
        out.Put32(4, static_cast<uint32_t>(h.handle.kind));
        out.Put8(8, static_cast<uint8_t>(h.state));
        out.Resize(kRdmFileHandleBytes);
        return kRdmOkay;
    }
    case 3: {
        if (task.records == nullptr) {
            return absent();
        }
        if (!InTable(index, task.counts[kRdmRecords])) {
            return kRdmInvalidId;
        }
        const RdmRecordEntry& r = task.records[index];
        Entry16(out, {r.file, r.length, r.dataOffset, r.firstField, r.fieldCount, r.flags});
        return kRdmOkay;
    }
    case 4: {
        if (task.sets == nullptr) {
            return absent();
        }
        if (!InTable(index, task.counts[kRdmSets])) {
            return kRdmInvalidId;
        }
        const RdmSetEntry& s = task.sets[index];
        Entry16(out, {s.unused, s.owner, s.pointerOffset, s.firstMember, s.memberCount, s.flags});
        return kRdmOkay;
    }
    case 5: {
        if (task.members == nullptr) {
            return absent();
        }
        if (!InTable(index, task.counts[kRdmMembers])) {
            return kRdmInvalidId;
        }
        const RdmMemberEntry& m = task.members[index];
        Entry16(out, {m.record, m.pointerOffset, m.firstSort, m.sortCount});
        return kRdmOkay;
    }
    case 6: {
        if (task.sorts == nullptr) {
            return absent();
        }
        if (!InTable(index, task.counts[kRdmSorts])) {
            return kRdmInvalidId;
        }
        Entry16(out, {task.sorts[index].field, task.sorts[index].set});
        return kRdmOkay;
    }
    case 7: {
        if (task.fields == nullptr) {
            return absent();
        }
        if (!InTable(index, task.counts[kRdmFields])) {
            return kRdmInvalidId;
        }
        const RdmFieldEntry& f = task.fields[index];
        out.Put8(0, static_cast<uint8_t>(f.keyType));
        out.Put8(1, static_cast<uint8_t>(f.type));
        const int16_t words[7] = {f.length, f.dims[0], f.dims[1], f.dims[2], f.offset, f.record, f.flags};
        for (size_t i = 0; i < 7; ++i) {
            out.Put16(2 + 2 * i, words[i]);
        }
        return kRdmOkay;
    }
    case 8: {
        if (task.keys == nullptr) {
            return absent();
        }
        if (!InTable(index, task.counts[kRdmKeys])) {
            return kRdmInvalidId;
        }
        const RdmKeyEntry& k = task.keys[index];
        Entry16(out, {k.keyField, k.field, k.position, k.order});
        return kRdmOkay;
    }
    case 9:
        if (task.descriptors == nullptr) {
            return absent();
        }
        if (!InTable(index, task.dbCount)) {
            return kRdmInvalidId;
        }
        PutDescriptor(out, task.descriptors[index]);
        return kRdmOkay;
    case 16:
    case 17: {
        if (task.currentOwner == nullptr) {
            return absent();
        }
        if (!InTable(index, task.counts[kRdmSets])) {
            return kRdmInvalidId;
        }
        out.Put32(0, topic == 16 ? task.currentOwner[index] : task.currentMember[index]);
        return kRdmOkay;
    }
    case 18: {
        if (task.pageZero == nullptr) {
            return absent();
        }
        if (!InTable(index, task.counts[kRdmFiles])) {
            return kRdmInvalidId;
        }
        uint32_t nextFree = task.pageZero[index].nextFree;
        if (nextFree == 0 && rdmCache::ReadPageZero(task, static_cast<int16_t>(index)) == kRdmOkay) {
            // Read for the copy only.
            nextFree = task.pageZero[index].nextFree;
            task.pageZero[index].nextFree = 0;
        }
        out.Put32(0, nextFree);
        out.Put32(4, 0);
        return kRdmOkay;
    }
    case 19:
    case 20:
    case 21: {
        const char* const* names = topic == 19 ? task.recordNames : topic == 20 ? task.setNames : task.fieldNames;
        const int16_t count = task.counts[topic == 19 ? kRdmRecords : topic == 20 ? kRdmSets : kRdmFields];
        if (names == nullptr) {
            return absent();
        }
        if (!InTable(index, count)) {
            return kRdmInvalidId;
        }
        const char* name = names[index] != nullptr ? names[index] : "";
        out.PutText(0, name, std::min(std::strlen(name) + 1, kMaxLayout));
        return kRdmOkay;
    }
    default:
        return kRdmInvalidId;
    }
}

}  // namespace

int32_t d_internals(rdmTask task, int32_t topic, int32_t item, int32_t index, void* buffer, size_t size)
{
    rdmTasks::CDefaultTaskHold hold(task);
    const int32_t entered = rdmTasks::Enter(task, -3);
    if (entered != kRdmOkay) {
        return entered;
    }
    if (buffer == nullptr) {
        return rdmTasks::Leave(rdmTasks::Record(kRdmInvalidPointer, task), task);
    }
    CLayout out;
    if (topic == 0) {
        if (!TaskItem(*task, item, index, out)) {
            return rdmTasks::Leave(rdmTasks::Record(kRdmInvalidId, task), task);
        }
        if (out.Size() > 0) {
            out.CopyOut(buffer, size);
        }
        return rdmTasks::Leave(task->status, task);
    }
    bool copied = false;
    const int32_t status = TableItem(*task, topic, index, out, &copied);
    if (status != kRdmOkay) {
        return rdmTasks::Leave(rdmTasks::Record(status, task), task);
    }
    if (copied) {
        out.CopyOut(buffer, size);
    }
    return rdmTasks::Leave(task->status, task);
}
