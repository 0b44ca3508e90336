#include "rdmRecords.h"

#include "rdmDictionary.h"
#include "rdmPageCache.h"

#include "EngLittleEndian.h"

#include <cstring>

namespace {

constexpr uint16_t kDeletedBit = 0x8000;
constexpr uint16_t kTypeBits = 0x3FFF;
constexpr int32_t kOwnAddressOffset = 2;

int32_t Fail(RdmTaskData& task, int32_t code)
{
    return rdmTasks::Record(code, &task);
}

int16_t FileOf(const RdmTaskData& task, rdmDba dba)
{
    return static_cast<int16_t>(task.descriptor->firstFile + (dba >> 24));
}

// A slot taken from the cache, given back when the holder goes.
class CSlotHold {
public:
    CSlotHold(RdmTaskData& task, rdmDba dba) : m_task(task), m_dba(dba) {}
    ~CSlotHold()
    {
        if (m_slot != nullptr) {
            rdmCache::ReleaseSlot(m_task, m_dba, false);
        }
    }
    CSlotHold(const CSlotHold&) = delete;
    CSlotHold& operator=(const CSlotHold&) = delete;

    int32_t Take()
    {
        const int32_t status = rdmCache::ValidAddress(m_task, m_dba);
        return status != kRdmOkay ? status : rdmCache::Slot(m_task, m_dba, &m_slot, false);
    }
    // Takes the slot and reads the type of the record in it.
    int32_t TakeTyped(int16_t* type)
    {
        const int32_t status = Take();
        return status != kRdmOkay ? status : rdmRecords::SlotType(m_task, m_dba, m_slot, type);
    }
    const uint8_t* Get() const { return m_slot; }
    // Gives the slot back now; -902 when its page has left the cache.
    int32_t Release()
    {
        m_slot = nullptr;
        return rdmCache::ReleaseSlot(m_task, m_dba, false);
    }

private:
    RdmTaskData& m_task;
    rdmDba m_dba;
    uint8_t* m_slot = nullptr;
};

struct SetPointer {
    uint32_t count;
    rdmDba first;
    rdmDba last;
};

struct MemberPointer {
    rdmDba owner;
    rdmDba previous;
    rdmDba next;
};

// The type of the record at dba, read from its slot.
int32_t TypeAt(RdmTaskData& task, rdmDba dba, int16_t* type)
{
    CSlotHold slot(task, dba);
    return slot.TakeTyped(type);
}

int32_t ReadMemberPointer(RdmTaskData& task, rdmDba dba, int16_t set, MemberPointer* out)
{
    CSlotHold slot(task, dba);
    int16_t type = -1;
    const int32_t status = slot.TakeTyped(&type);
    if (status != kRdmOkay) {
        return status;
    }
    const RdmSetEntry& entry = task.sets[set];
    for (int16_t m = 0; m < entry.memberCount; ++m) {
        const RdmMemberEntry& member = task.members[entry.firstMember + m];
        if (member.record == type) {
            const uint8_t* p = slot.Get() + member.pointerOffset;
            *out = MemberPointer{EngLe32(p), EngLe32(p + 4), EngLe32(p + 8)};
            return kRdmOkay;
        }
    }
    return Fail(task, kRdmNotMember);
}

int32_t ReadSetPointer(RdmTaskData& task, rdmDba dba, int16_t set, SetPointer* out)
{
    CSlotHold slot(task, dba);
    int16_t type = -1;
    const int32_t status = slot.TakeTyped(&type);
    if (status != kRdmOkay) {
        return status;
    }
    const RdmSetEntry& entry = task.sets[set];
    if (entry.owner != type) {
        return Fail(task, kRdmNotOwner);
    }
    const uint8_t* p = slot.Get() + entry.pointerOffset;
    *out = SetPointer{EngLe32(p), EngLe32(p + 4), EngLe32(p + 8)};
    return kRdmOkay;
}

// A set's member count can be no larger than the slots of the files its members live in.
int32_t CheckMemberCount(RdmTaskData& task, int16_t set, uint32_t count)
{
    const RdmSetEntry& entry = task.sets[set];
    uint64_t room = 0;
    for (int16_t m = 0; m < entry.memberCount && room < count; ++m) {
        const int16_t file = task.records[task.members[entry.firstMember + m].record].file;
        bool counted = false;
        for (int16_t earlier = 0; earlier < m; ++earlier) {
            counted = counted || task.records[task.members[entry.firstMember + earlier].record].file == file;
        }
        if (!counted) {
            const uint32_t nextFree = rdmCache::NextFree(task, file);
            if (nextFree == 0) {
                return task.status < 0 ? task.status : Fail(task, kRdmReadFailed);
            }
            room += nextFree - 1;
        }
    }
    return count <= room ? kRdmOkay : Fail(task, kRdmSystem);
}

int32_t OwnerCount(RdmTaskData& task, int16_t set, uint32_t* count)
{
    SetPointer pointer{};
    int32_t status = ReadSetPointer(task, task.currentOwner[set], set, &pointer);
    if (status == kRdmOkay) {
        status = CheckMemberCount(task, set, pointer.count);
    }
    *count = pointer.count;
    return status;
}

void SetMemberCurrency(RdmTaskData& task, int16_t set, rdmDba member, uint32_t limit)
{
    task.currentMember[set] = member;
    task.walks[set] = RdmWalk{member != 0 ? 1u : 0u, limit};
}

}  // namespace

namespace rdmRecords {

// ---- Numbers -----------------------------------------------------------------------------

int32_t RecordIndex(RdmTaskData& task, int32_t type, int16_t* joint)
{
    const RdmDbDescriptor& db = *task.descriptor;
    const int64_t k = int64_t{type} - kRdmRecordBase;
    if (k < 0 || k >= db.recordCount) {
        return Fail(task, kRdmInvalidRecord);
    }
    *joint = static_cast<int16_t>(db.firstRecord + k);
    return kRdmOkay;
}

int32_t FieldIndex(RdmTaskData& task, int32_t field, int16_t* joint)
{
    const RdmDbDescriptor& db = *task.descriptor;
    if (field < 0) {
        return Fail(task, kRdmInvalidField);
    }
    const int32_t k = field / static_cast<int32_t>(kRdmFieldsPerRecord);
    const int32_t j = field % static_cast<int32_t>(kRdmFieldsPerRecord);
    if (k >= db.recordCount) {
        return Fail(task, kRdmInvalidField);
    }
    const RdmRecordEntry& record = task.records[db.firstRecord + k];
    if (record.fieldCount <= 0 || j >= record.fieldCount) {
        return Fail(task, kRdmInvalidField);
    }
    *joint = static_cast<int16_t>(record.firstField + j);
    return kRdmOkay;
}

int32_t SetIndex(RdmTaskData& task, int32_t set, int16_t* joint)
{
    const RdmDbDescriptor& db = *task.descriptor;
    const int64_t k = int64_t{set} - kRdmSetBase;
    if (k < 0 || k >= db.setCount) {
        return Fail(task, kRdmInvalidSet);
    }
    *joint = static_cast<int16_t>(db.firstSet + k);
    return kRdmOkay;
}

// ---- Slots ---------------------------------------------------------------------------------

int32_t SlotType(RdmTaskData& task, rdmDba dba, const uint8_t* slot, int16_t* type)
{
    const RdmDbDescriptor& db = *task.descriptor;
    const int16_t file = FileOf(task, dba);
    int32_t joint;
    if (rdmDictionary::IsCompactedDb(db)) {
        joint = task.files[file].singleRecord;
    } else {
        const uint16_t header = EngLe16(slot);
        if ((header & kDeletedBit) != 0) {
            return Fail(task, kRdmDeleted);
        }
        joint = db.firstRecord + (header & kTypeBits);
    }
    // A type of another database or of another file would not fit this slot.
    if (joint < db.firstRecord || joint >= db.firstRecord + db.recordCount || task.records[joint].file != file) {
        return Fail(task, kRdmInvalidAddress);
    }
    *type = static_cast<int16_t>(joint);
    return kRdmOkay;
}

int32_t ReadRecord(RdmTaskData& task, void* buffer, size_t size)
{
    const rdmDba current = task.currentRecord;
    if (current == 0) {
        return Fail(task, kRdmNoCurrentRecord);
    }
    CSlotHold slot(task, current);
    int16_t type = -1;
    int32_t status = slot.TakeTyped(&type);
    if (status != kRdmOkay) {
        return status;
    }
    if (!rdmDictionary::IsCompactedDb(*task.descriptor) && EngLe32(slot.Get() + kOwnAddressOffset) != current) {
        return Fail(task, kRdmInvalidAddress);
    }
    const RdmRecordEntry& record = task.records[type];
    const size_t length = static_cast<size_t>(record.length - record.dataOffset);
    if (buffer == nullptr || length > size) {
        return Fail(task, kRdmInvalidPointer);
    }
    std::memcpy(buffer, slot.Get() + record.dataOffset, length);
    return slot.Release();
}

int32_t ReadField(RdmTaskData& task, rdmDba dba, int32_t noRecord, int32_t field, void* buffer, size_t size,
                  const uint8_t* given)
{
    int16_t index = -1;
    int32_t status = FieldIndex(task, field, &index);
    if (status != kRdmOkay) {
        return status;
    }
    if (dba == 0) {
        return Fail(task, noRecord);
    }
    CSlotHold slot(task, dba);
    const uint8_t* bytes = given;
    if (bytes == nullptr) {
        if ((status = slot.Take()) != kRdmOkay) {
            return status;
        }
        bytes = slot.Get();
    }
    int16_t type = -1;
    if ((status = SlotType(task, dba, bytes, &type)) != kRdmOkay) {
        return status;
    }
    const RdmFieldEntry& entry = task.fields[index];
    if (entry.record != type) {
        return Fail(task, kRdmInvalidField);
    }
    const size_t length = static_cast<size_t>(entry.length);
    if (buffer == nullptr || length > size) {
        return Fail(task, kRdmInvalidPointer);
    }
    auto* out = static_cast<uint8_t*>(buffer);
    if (entry.type == 'k') {
        std::memset(out, 0, length);
        for (int32_t k = entry.offset; k < task.counts[kRdmKeys] && task.keys[k].keyField == index; ++k) {
            const RdmKeyEntry& key = task.keys[k];
            const RdmFieldEntry& component = task.fields[key.field];
            std::memcpy(out + key.position, bytes + component.offset, static_cast<size_t>(component.length));
        }
    } else {
        std::memcpy(out, bytes + entry.offset, length);
    }
    return given == nullptr ? slot.Release() : kRdmOkay;
}

int32_t RecordType(RdmTaskData& task, rdmDba dba, int32_t* type)
{
    int16_t joint = -1;
    const int32_t status = TypeAt(task, dba, &joint);
    if (status != kRdmOkay) {
        return status;
    }
    if (type == nullptr) {
        return Fail(task, kRdmInvalidPointer);
    }
    *type = static_cast<int32_t>(kRdmRecordBase) + joint - task.descriptor->firstRecord;
    return kRdmOkay;
}

// ---- Scans ---------------------------------------------------------------------------------

namespace {

// Slots from start in the direction asked; the first of the type becomes current.
int32_t Scan(RdmTaskData& task, int16_t type, uint32_t start, bool forward)
{
    const RdmDbDescriptor& db = *task.descriptor;
    const int16_t file = task.records[type].file;
    const uint32_t relative = static_cast<uint32_t>(file - db.firstFile);
    const uint32_t nextFree = rdmCache::NextFree(task, file);
    if (nextFree == 0) {
        return task.status < 0 ? task.status : Fail(task, kRdmReadFailed);
    }
    const bool compacted = rdmDictionary::IsCompactedDb(db);
    const uint16_t wanted = static_cast<uint16_t>(type - db.firstRecord);
    int64_t slot = forward ? (start == 0 ? 1 : start) : (start == 0 ? nextFree - 1 : start);
    for (; slot >= 1 && slot < nextFree; slot += forward ? 1 : -1) {
        const rdmDba dba = relative << 24 | static_cast<uint32_t>(slot);
        uint8_t* bytes = nullptr;
        int32_t status = rdmCache::Slot(task, dba, &bytes, false);
        if (status != kRdmOkay) {
            return status;
        }
        const uint16_t header = compacted ? wanted : EngLe16(bytes);
        if ((status = rdmCache::ReleaseSlot(task, dba, false)) != kRdmOkay) {
            return status;
        }
        // Bit 14 is not part of the type; a deleted record never matches.
        if ((header & (kDeletedBit | kTypeBits)) == wanted) {
            task.currentRecord = dba;
            *task.scan = RdmScanEntry{static_cast<int16_t>(type - db.firstRecord), dba};
            return kRdmOkay;
        }
    }
    return Fail(task, kRdmNotFound);
}

}  // namespace

int32_t ScanFirst(RdmTaskData& task, int32_t type, bool forward)
{
    int16_t joint = -1;
    const int32_t status = RecordIndex(task, type, &joint);
    return status != kRdmOkay ? status : Scan(task, joint, 0, forward);
}

int32_t ScanNext(RdmTaskData& task, bool forward)
{
    const RdmScanEntry entry = *task.scan;
    if (entry.type < 0) {
        return Fail(task, kRdmNoRecordType);
    }
    const int16_t type = static_cast<int16_t>(task.descriptor->firstRecord + entry.type);
    uint32_t start = 0;
    if (entry.last != 0) {
        const uint32_t slot = entry.last & 0xFFFFFFu;
        if (!forward && slot <= 1) {
            task.scan->last = 0;
            return Fail(task, kRdmNotFound);
        }
        start = forward ? slot + 1 : slot - 1;
    }
    const int32_t status = Scan(task, type, start, forward);
    if (status == kRdmNotFound) {
        task.scan->last = 0;
    }
    return status;
}

int32_t ScanSet(RdmTaskData& task, int32_t type)
{
    int16_t joint = -1;
    const int32_t status = RecordIndex(task, type, &joint);
    if (status != kRdmOkay) {
        return status;
    }
    if (FileOf(task, task.currentRecord) != task.records[joint].file) {
        return Fail(task, kRdmInvalidRecord);
    }
    *task.scan = RdmScanEntry{static_cast<int16_t>(joint - task.descriptor->firstRecord), task.currentRecord};
    return kRdmOkay;
}

// ---- Sets ----------------------------------------------------------------------------------

int32_t FindOwner(RdmTaskData& task, int16_t set)
{
    const rdmDba current = task.currentRecord;
    if (current == 0) {
        return Fail(task, kRdmNoCurrentRecord);
    }
    MemberPointer pointer{};
    const int32_t status = ReadMemberPointer(task, current, set, &pointer);
    if (status != kRdmOkay) {
        return status;
    }
    if (pointer.owner == 0) {
        return Fail(task, kRdmNotConnected);
    }
    task.currentOwner[set] = pointer.owner;
    SetMemberCurrency(task, set, current, kRdmWalkUnbounded);
    task.currentRecord = pointer.owner;
    return kRdmOkay;
}

int32_t FindFirst(RdmTaskData& task, int16_t set, bool first)
{
    const rdmDba owner = task.currentOwner[set];
    if (owner == 0) {
        return Fail(task, kRdmNoCurrentOwner);
    }
    SetPointer pointer{};
    int32_t status = ReadSetPointer(task, owner, set, &pointer);
    if (status != kRdmOkay) {
        return status;
    }
    const rdmDba member = first ? pointer.first : pointer.last;
    if (member == 0) {
        SetMemberCurrency(task, set, 0, kRdmWalkUnbounded);
        return Fail(task, kRdmEndOfSet);
    }
    if ((status = CheckMemberCount(task, set, pointer.count)) != kRdmOkay) {
        return status;
    }
    SetMemberCurrency(task, set, member, pointer.count);
    task.currentRecord = member;
    return kRdmOkay;
}

int32_t FindNext(RdmTaskData& task, int16_t set, bool next)
{
    const rdmDba owner = task.currentOwner[set];
    if (owner == 0) {
        return Fail(task, kRdmNoCurrentOwner);
    }
    const rdmDba current = task.currentMember[set];
    if (current == 0) {
        return FindFirst(task, set, next);
    }
    MemberPointer pointer{};
    int32_t status = ReadMemberPointer(task, current, set, &pointer);
    if (status != kRdmOkay) {
        return status;
    }
    if (pointer.owner != owner) {
        SetMemberCurrency(task, set, 0, kRdmWalkUnbounded);
        return Fail(task, kRdmOtherOwner);
    }
    const rdmDba member = next ? pointer.next : pointer.previous;
    if (member == 0) {
        SetMemberCurrency(task, set, 0, kRdmWalkUnbounded);
        return Fail(task, kRdmEndOfSet);
    }
    RdmWalk& walk = task.walks[set];
    if (walk.limit == kRdmWalkUnbounded) {
        uint32_t count = 0;
        if ((status = OwnerCount(task, set, &count)) != kRdmOkay) {
            return status;
        }
        walk.limit = count;
    }
    // One member more than the owner counts: the chain runs in a circle or is broken.
    if (walk.steps >= walk.limit) {
        return Fail(task, kRdmSystem);
    }
    ++walk.steps;
    task.currentMember[set] = member;
    task.currentRecord = member;
    return kRdmOkay;
}

int32_t Members(RdmTaskData& task, int16_t set, int32_t* count)
{
    if (task.currentOwner[set] == 0) {
        return Fail(task, kRdmNoCurrentOwner);
    }
    uint32_t members = 0;
    const int32_t status = OwnerCount(task, set, &members);
    if (status != kRdmOkay) {
        return status;
    }
    if (count == nullptr) {
        return Fail(task, kRdmInvalidPointer);
    }
    *count = static_cast<int32_t>(members);
    return kRdmOkay;
}

int32_t IsMember(RdmTaskData& task, int16_t set)
{
    if (task.currentRecord == 0) {
        return Fail(task, kRdmNoCurrentRecord);
    }
    MemberPointer pointer{};
    const int32_t status = ReadMemberPointer(task, task.currentRecord, set, &pointer);
    if (status != kRdmOkay) {
        return status;
    }
    return Fail(task, pointer.owner != 0 ? kRdmOkay : kRdmEndOfSet);
}

int32_t IsOwner(RdmTaskData& task, int16_t set)
{
    if (task.currentRecord == 0) {
        return Fail(task, kRdmNoCurrentRecord);
    }
    SetPointer pointer{};
    const int32_t status = ReadSetPointer(task, task.currentRecord, set, &pointer);
    if (status != kRdmOkay) {
        return status;
    }
    return Fail(task, pointer.first != 0 ? kRdmOkay : kRdmEndOfSet);
}

int32_t SetOwner(RdmTaskData& task, int16_t set, rdmDba dba)
{
    if (dba != 0) {
        int16_t type = -1;
        const int32_t status = TypeAt(task, dba, &type);
        if (status != kRdmOkay) {
            return status;
        }
        if (type != task.sets[set].owner) {
            return Fail(task, kRdmNotOwner);
        }
    }
    task.currentOwner[set] = dba;
    SetMemberCurrency(task, set, 0, kRdmWalkUnbounded);
    return kRdmOkay;
}

int32_t SetMember(RdmTaskData& task, int16_t set, rdmDba dba)
{
    if (dba == 0) {
        SetMemberCurrency(task, set, 0, kRdmWalkUnbounded);
        return kRdmOkay;
    }
    MemberPointer pointer{};
    const int32_t status = ReadMemberPointer(task, dba, set, &pointer);
    if (status != kRdmOkay) {
        return status;
    }
    if (pointer.owner == 0) {
        return Fail(task, kRdmNotConnected);
    }
    task.currentOwner[set] = pointer.owner;
    SetMemberCurrency(task, set, dba, kRdmWalkUnbounded);
    return kRdmOkay;
}

// ---- Currency snapshots --------------------------------------------------------------------

namespace {

// A snapshot's hidden head: how many sets it was made for, so a snapshot of another
// database is refused rather than read past its end.
struct SnapshotHead {
    uint32_t sets;
    uint32_t tag;
};
constexpr uint32_t kSnapshotTag = 0x43555252;   // "CURR"

SnapshotHead* HeadOf(rdmDba* buffer)
{
    return reinterpret_cast<SnapshotHead*>(buffer) - 1;
}

void Fill(const RdmTaskData& task, rdmDba* out)
{
    const RdmDbDescriptor& db = *task.descriptor;
    out[0] = task.currentRecord;
    for (int16_t s = 0; s < db.setCount; ++s) {
        out[1 + s] = task.currentOwner[db.firstSet + s];
        out[1 + db.setCount + s] = task.currentMember[db.firstSet + s];
    }
}

bool Matches(const RdmTaskData& task, rdmDba* buffer)
{
    const SnapshotHead* head = HeadOf(buffer);
    return head->tag == kSnapshotTag && head->sets == static_cast<uint32_t>(task.descriptor->setCount);
}

}  // namespace

int32_t Snapshot(RdmTaskData& task, rdmDba** buffer, int32_t* size)
{
    if (buffer == nullptr || size == nullptr) {
        return Fail(task, kRdmInvalidPointer);
    }
    const int16_t sets = task.descriptor->setCount;
    const size_t bytes = 4 + 8 * size_t(sets);
    auto* head = static_cast<SnapshotHead*>(rdmAlloc(sizeof(SnapshotHead) + bytes, 0, kRdmAllocPlain, nullptr));
    if (head == nullptr) {
        return Fail(task, kRdmNoMemory);
    }
    *head = SnapshotHead{static_cast<uint32_t>(sets), kSnapshotTag};
    auto* data = reinterpret_cast<rdmDba*>(head + 1);
    Fill(task, data);
    *buffer = data;
    *size = static_cast<int32_t>(bytes);
    return kRdmOkay;
}

int32_t Resnapshot(RdmTaskData& task, rdmDba** buffer)
{
    if (buffer == nullptr || *buffer == nullptr || !Matches(task, *buffer)) {
        return Fail(task, kRdmInvalidPointer);
    }
    Fill(task, *buffer);
    return kRdmOkay;
}

int32_t Restore(RdmTaskData& task, rdmDba* buffer)
{
    if (buffer == nullptr) {
        return kRdmOkay;
    }
    if (!Matches(task, buffer)) {
        return Fail(task, kRdmInvalidPointer);
    }
    const RdmDbDescriptor& db = *task.descriptor;
    task.currentRecord = buffer[0];
    for (int16_t s = 0; s < db.setCount; ++s) {
        task.currentOwner[db.firstSet + s] = buffer[1 + s];
        SetMemberCurrency(task, static_cast<int16_t>(db.firstSet + s), buffer[1 + db.setCount + s], kRdmWalkUnbounded);
    }
    HeadOf(buffer)->tag = 0;
    rdmFree(HeadOf(buffer));
    return kRdmOkay;
}

}  // namespace rdmRecords
