#include "rdmDictionary.h"

#include "rdmPageCache.h"
#include "rdmPort.h"

#include "EngLittleEndian.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

constexpr int32_t kHeaderOffset = 6;
constexpr int32_t kHeaderBytes = 16;
constexpr int32_t kFileTableOffset = kHeaderOffset + kHeaderBytes;
constexpr int32_t kRecordBytes = 12;
constexpr int32_t kFieldBytes = 20;
constexpr int32_t kSetBytes = 12;
constexpr int32_t kMemberBytes = 8;
constexpr int32_t kSortBytes = 4;
constexpr int32_t kKeyBytes = 8;
constexpr size_t kKeyCheckBytes = 32;
constexpr int32_t kSetPointerBytes = 12;
constexpr int32_t kTimestampedSetPointerBytes = 16;
constexpr int32_t kMemberPointerBytes = 12;
constexpr int32_t kIndexSlotBytes = 8;
constexpr int32_t kPageHeader = 4;
constexpr int32_t kMaxJoint = 0x7FFF;
constexpr size_t kPathRoom = 1024;

struct Version {
    char text[6];
    int16_t number;
    int32_t entrySize;
    int32_t attributes;   // -1: the file table cannot be read
    bool slotHeader;
};

constexpr Version kVersions[] = {
    {{'V', '3', '.', '0', '0', 0x1A}, 300, 60, 50, true},     {{'V', '3', '.', '0', '1', 0x1A}, 301, 72, 50, true},
    {{'V', '5', '.', '0', '0', 0x1A}, 500, 560, 536, true},   {{'U', '5', '.', '0', '0', 0x1A}, -500, 1084, -1, true},
    {{'V', '3', '.', '1', '0', 0x1A}, 310, 60, 50, false},    {{'V', '3', '.', '1', '1', 0x1A}, 311, 72, 50, false},
    {{'V', '5', '.', '1', '0', 0x1A}, 510, 560, 536, false},  {{'U', '5', '.', '1', '0', 0x1A}, -510, 1084, -1, false},
};

const Version* FindVersion(int16_t number)
{
    for (const Version& v : kVersions) {
        if (v.number == number) {
            return &v;
        }
    }
    return nullptr;
}

int32_t Fail(RdmTaskData& task, int32_t code)
{
    return rdmTasks::Record(code, &task);
}

template <typename T>
T* Zeroed(size_t count)
{
    return static_cast<T*>(rdmAlloc(std::max<size_t>(count, 1) * sizeof(T), 0, kRdmAllocZeroed, nullptr));
}

int16_t Le16s(const uint8_t* p)
{
    return static_cast<int16_t>(EngLe16(p));
}

// An open dictionary file, closed when it goes.
class CDictionaryFile {
public:
    explicit CDictionaryFile(const char* path) : m_handle(rdmPort::OpenPath(path)) {}
    ~CDictionaryFile() { rdmPort::Close(m_handle); }
    CDictionaryFile(const CDictionaryFile&) = delete;
    CDictionaryFile& operator=(const CDictionaryFile&) = delete;

    bool IsOpen() const { return rdmPort::IsOpen(m_handle); }
    bool ReadAt(int32_t offset, void* buffer, int32_t length) const
    {
        return length == 0 || rdmPort::ReadAt(m_handle, offset, buffer, length) == length;
    }
    int32_t Size() const { return rdmPort::Size(m_handle); }

private:
    EngFileHandle m_handle;
};

// A block from rdmAlloc for the length of a scope.
class CScratch {
public:
    explicit CScratch(size_t size) : m_block(static_cast<uint8_t*>(rdmAlloc(std::max<size_t>(size, 1), 0, kRdmAllocPlain, nullptr))) {}
    ~CScratch() { rdmFree(m_block); }
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;
    uint8_t* Get() const { return m_block; }

private:
    uint8_t* m_block;
};

bool BuildDictionaryPath(const RdmDbDescriptor& db, char* out, size_t room)
{
    char base[kRdmDirectorySize + kRdmNameSize];
    const size_t dir = std::strlen(db.directory);
    const size_t name = std::strlen(db.name);
    std::memcpy(base, db.directory, dir);
    std::memcpy(base + dir, db.name, name + 1);
    return rdmPort::DictionaryPath(base, out, room) && std::strlen(out) <= rdmDictionary::kMaxDictionaryPath;
}

// ---- Geometry -------------------------------------------------------------------------------

bool InRange(int32_t index, int32_t count)
{
    return index >= 0 && index < count;
}

bool RangeFits(int32_t first, int32_t count, int32_t total)
{
    return count == 0 || (count > 0 && first >= 0 && first + count <= total);
}

bool SlotsFitPage(const RdmFileEntry& file, int32_t minSlotSize)
{
    return file.slotsPerPage > 0 && file.slotSize >= minSlotSize &&
           int32_t{file.slotsPerPage} * file.slotSize + kPageHeader <= file.pageSize;
}

// The tables of one database, indexes still relative to it.
bool GeometryIsSound(const RdmTaskData& task, const RdmDbDescriptor& db)
{
    const RdmFileEntry* files = task.files + db.firstFile;
    const RdmRecordEntry* records = task.records + db.firstRecord;
    const RdmFieldEntry* fields = task.fields + db.firstField;
    const RdmSetEntry* sets = task.sets != nullptr ? task.sets + db.firstSet : nullptr;
    const RdmMemberEntry* members = task.members != nullptr ? task.members + db.firstMember : nullptr;
    const RdmSortEntry* sorts = task.sorts != nullptr ? task.sorts + db.firstSort : nullptr;
    const RdmKeyEntry* keys = task.keys != nullptr ? task.keys + db.firstKey : nullptr;

    for (int32_t i = 0; i < db.fileCount; ++i) {
        const RdmFileEntry& file = files[i];
        if (file.pageSize <= 0 || (file.type == 'd' && !SlotsFitPage(file, 1))) {
            return false;
        }
        if ((file.flags & kRdmFileCompacted) != 0) {
            // Its index file follows it: plain, with room for the two words of each page.
            if (i + 1 >= db.fileCount || (files[i + 1].flags & kRdmFileCompacted) != 0 ||
                !SlotsFitPage(files[i + 1], kIndexSlotBytes) || (file.type != 'k' && !SlotsFitPage(file, 1))) {
                return false;
            }
        }
    }
    for (int32_t r = 0; r < db.recordCount; ++r) {
        const RdmRecordEntry& record = records[r];
        // Records lie in the slots of a data file.
        if (!InRange(record.file, db.fileCount) || files[record.file].type != 'd' || record.fieldCount < -1 ||
            (record.fieldCount > 0 && !RangeFits(record.firstField, record.fieldCount, db.fieldCount)) ||
            record.length < 0 || record.length > files[record.file].slotSize || record.dataOffset < 0 ||
            record.dataOffset > record.length) {
            return false;
        }
    }
    for (int32_t d = 0; d < db.fieldCount; ++d) {
        const RdmFieldEntry& field = fields[d];
        if (!InRange(field.record, db.recordCount) || field.length < 0) {
            return false;
        }
        if (field.type == 'k') {
            if (!InRange(field.offset, db.keyCount)) {
                return false;
            }
        } else if (field.offset < 0 || int32_t{field.offset} + field.length > records[field.record].length) {
            return false;
        }
    }
    for (int32_t s = 0; s < db.setCount; ++s) {
        const RdmSetEntry& set = sets[s];
        const int32_t pointer = (set.flags & 1) != 0 ? kTimestampedSetPointerBytes : kSetPointerBytes;
        if (!InRange(set.owner, db.recordCount) || !RangeFits(set.firstMember, set.memberCount, db.memberCount) ||
            set.pointerOffset < 0 || set.pointerOffset + pointer > records[set.owner].length) {
            return false;
        }
    }
    for (int32_t m = 0; m < db.memberCount; ++m) {
        const RdmMemberEntry& member = members[m];
        if (!InRange(member.record, db.recordCount) || member.pointerOffset < 0 ||
            member.pointerOffset + kMemberPointerBytes > records[member.record].length ||
            !RangeFits(member.firstSort, member.sortCount, db.sortCount)) {
            return false;
        }
    }
    for (int32_t t = 0; t < db.sortCount; ++t) {
        if (!InRange(sorts[t].field, db.fieldCount) || !InRange(sorts[t].set, db.setCount)) {
            return false;
        }
    }
    for (int32_t k = 0; k < db.keyCount; ++k) {
        const RdmKeyEntry& key = keys[k];
        if (!InRange(key.keyField, db.fieldCount) || !InRange(key.field, db.fieldCount)) {
            return false;
        }
        const RdmFieldEntry& compound = fields[key.keyField];
        const RdmFieldEntry& component = fields[key.field];
        if (compound.type != 'k' || component.type == 'k' || component.record != compound.record ||
            key.position < 0 || int32_t{key.position} + component.length > compound.length) {
            return false;
        }
    }
    return true;
}

// Adds (sign 1) or subtracts (sign -1) the given first indexes to the references of the
// entries of one database.
struct Firsts {
    int16_t file, record, field, set, member, sort, key;
};

Firsts CountsOf(const RdmDbDescriptor& db)
{
    return Firsts{db.fileCount, db.recordCount, db.fieldCount, db.setCount, db.memberCount, db.sortCount, db.keyCount};
}

void Shift(RdmTaskData& task, const RdmDbDescriptor& db, Firsts by, int sign)
{
    const auto move = [sign](int16_t& value, int16_t amount) { value = static_cast<int16_t>(value + sign * amount); };
    for (int32_t r = 0; r < db.recordCount; ++r) {
        RdmRecordEntry& record = task.records[db.firstRecord + r];
        move(record.file, by.file);
        move(record.firstField, by.field);
    }
    for (int32_t d = 0; d < db.fieldCount; ++d) {
        RdmFieldEntry& field = task.fields[db.firstField + d];
        move(field.record, by.record);
        if (field.type == 'k') {
            move(field.offset, by.key);
        }
    }
    for (int32_t s = 0; s < db.setCount; ++s) {
        RdmSetEntry& set = task.sets[db.firstSet + s];
        move(set.owner, by.record);
        move(set.firstMember, by.member);
    }
    for (int32_t m = 0; m < db.memberCount; ++m) {
        RdmMemberEntry& member = task.members[db.firstMember + m];
        move(member.record, by.record);
        move(member.firstSort, by.sort);
    }
    for (int32_t t = 0; t < db.sortCount; ++t) {
        RdmSortEntry& sort = task.sorts[db.firstSort + t];
        move(sort.field, by.field);
        move(sort.set, by.set);
    }
    for (int32_t k = 0; k < db.keyCount; ++k) {
        RdmKeyEntry& key = task.keys[db.firstKey + k];
        move(key.keyField, by.field);
        move(key.field, by.field);
    }
}

Firsts FirstsOf(const RdmDbDescriptor& db)
{
    return Firsts{db.firstFile, db.firstRecord, db.firstField, db.firstSet, db.firstMember, db.firstSort, db.firstKey};
}

// ---- Reading one dictionary -------------------------------------------------------------------

int32_t FirstPass(RdmTaskData& task, RdmDbDescriptor& db, int32_t joint[kRdmTableCount])
{
    char path[kPathRoom];
    if (!BuildDictionaryPath(db, path, sizeof path)) {
        return Fail(task, kRdmNameTooLong);
    }
    CDictionaryFile file(path);
    if (!file.IsOpen()) {
        return Fail(task, kRdmInvalidDb);
    }
    uint8_t version[kHeaderOffset];
    if (!file.ReadAt(0, version, kHeaderOffset)) {
        return Fail(task, kRdmReadFailed);
    }
    const int16_t number = rdmDictionary::VersionOf(version, sizeof version);
    if (number == 0) {
        return Fail(task, kRdmIncompatible);
    }
    uint8_t header[kHeaderBytes];
    if (!file.ReadAt(kHeaderOffset, header, kHeaderBytes)) {
        return Fail(task, kRdmReadFailed);
    }
    int16_t counts[kRdmTableCount];
    for (int i = 0; i < kRdmTableCount; ++i) {
        counts[i] = Le16s(header + 2 + 2 * i);
    }
    if (counts[kRdmFiles] > rdmDictionary::kMaxFiles) {
        return Fail(task, kRdmInvalidDb);
    }
    for (int i = 0; i < kRdmTableCount; ++i) {
        if (counts[i] < 0 || joint[i] + counts[i] > kMaxJoint) {
            return Fail(task, kRdmIncompatible);
        }
    }
    const Version* v = FindVersion(number);
    db.version = number;
    db.compacted = v->slotHeader ? 0 : 1;
    db.slotHeader = v->slotHeader ? 6 : 0;
    db.slotHeaderAgain = db.slotHeader;
    db.slotHeaderPlus4 = static_cast<int16_t>(db.slotHeader + 4);
    db.pageSize = Le16s(header);
    for (int i = 0; i < kRdmTableCount; ++i) {
        rdmDictionary::Count(db, i) = counts[i];
        rdmDictionary::First(db, i) = static_cast<int16_t>(joint[i]);
        joint[i] += counts[i];
    }
    if (db.pageSize > 0) {
        task.largestPageSize = std::max<uint16_t>(task.largestPageSize, static_cast<uint16_t>(db.pageSize));
    }
    return kRdmOkay;
}

// Keeps the name lines of one database (option 0x200000): the text with each "\n" made a zero.
int32_t KeepNames(RdmTaskData& task, int dbn, const RdmDbDescriptor& db, const uint8_t* rest, size_t length,
                  size_t* used)
{
    char* text = static_cast<char*>(rdmAlloc(length + 1, 0, kRdmAllocPlain, nullptr));
    if (text == nullptr) {
        return Fail(task, kRdmNoMemory);
    }
    std::memcpy(text, rest, length);
    text[length] = '\0';
    task.nameBlocks[dbn].text = text;
    const int32_t lines = int32_t{db.recordCount} + db.fieldCount + db.setCount;
    size_t at = 0;
    for (int32_t line = 0; line < lines; ++line) {
        const char* name = text + at;
        if (at < length) {
            const void* end = std::memchr(text + at, '\n', length - at);
            const size_t stop = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - text) : length;
            text[stop] = '\0';
            if (stop > at && text[stop - 1] == '\r') {
                text[stop - 1] = '\0';
            }
            at = end != nullptr ? stop + 1 : length;
        }
        if (line < db.recordCount) {
            task.recordNames[db.firstRecord + line] = name;
        } else if (line < db.recordCount + db.fieldCount) {
            task.fieldNames[db.firstField + line - db.recordCount] = name;
        } else {
            task.setNames[db.firstSet + line - db.recordCount - db.fieldCount] = name;
        }
    }
    *used = at;
    return kRdmOkay;
}

size_t SkipLines(const uint8_t* rest, size_t length, int32_t lines)
{
    size_t at = 0;
    for (int32_t line = 0; line < lines && at < length; ++line) {
        const void* end = std::memchr(rest + at, '\n', length - at);
        at = end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - rest) + 1 : length;
    }
    return at;
}

int32_t SecondPass(RdmTaskData& task, int dbn)
{
    RdmDbDescriptor& db = task.descriptors[dbn];
    char path[kPathRoom];
    if (!BuildDictionaryPath(db, path, sizeof path)) {
        return Fail(task, kRdmNameTooLong);
    }
    CDictionaryFile file(path);
    if (!file.IsOpen()) {
        return Fail(task, kRdmInvalidDb);
    }
    const int32_t size = file.Size();
    const Version* v = FindVersion(db.version);
    const int32_t tableBytes = db.fileCount * v->entrySize;
    CScratch table(static_cast<size_t>(tableBytes));
    if (table.Get() == nullptr) {
        return Fail(task, kRdmNoMemory);
    }
    if (size < 0 || !file.ReadAt(kFileTableOffset, table.Get(), tableBytes)) {
        return Fail(task, kRdmReadFailed);
    }
    char directory[kPathRoom];
    if (db.fileCount > 0 && !rdmPort::DirectoryOf(path, directory, sizeof directory)) {
        return Fail(task, kRdmFileOpen);
    }
    for (int32_t i = 0; i < db.fileCount; ++i) {
        if (v->attributes < 0) {
            return Fail(task, kRdmFileOpen);
        }
        const uint8_t* entry = table.Get() + i * v->entrySize;
        const void* end = std::memchr(entry, '\0', static_cast<size_t>(v->attributes));
        if (end == nullptr) {
            return Fail(task, kRdmIncompatible);
        }
        const uint8_t* a = entry + v->attributes;
        RdmFileEntry& f = task.files[db.firstFile + i];
        f.type = static_cast<char>(a[1]);
        f.slotsPerPage = Le16s(a + 2);
        f.slotSize = Le16s(a + 4);
        f.pageSize = Le16s(a + 6);
        f.flags = EngLe16(a + 8);
        f.singleRecord = -1;
        task.handles[db.firstFile + i].state = static_cast<char>(a[0]);
        char filePath[kPathRoom];
        if (!rdmPort::Join(directory, reinterpret_cast<const char*>(entry), filePath, sizeof filePath)) {
            return Fail(task, kRdmFileOpen);
        }
        f.fileId = rdmPort::FileId(filePath);
        if (rdmPort::IsNoFileId(f.fileId)) {
            return Fail(task, kRdmFileOpen);
        }
        if (f.pageSize > 0) {
            task.largestPageSize = std::max<uint16_t>(task.largestPageSize, static_cast<uint16_t>(f.pageSize));
        }
    }

    int32_t offset = kFileTableOffset + tableBytes;
    const auto read = [&](int32_t count, int32_t entryBytes, auto&& store) -> bool {
        const int32_t bytes = count * entryBytes;
        CScratch buffer(static_cast<size_t>(bytes));
        if (buffer.Get() == nullptr || !file.ReadAt(offset, buffer.Get(), bytes)) {
            return false;
        }
        for (int32_t i = 0; i < count; ++i) {
            store(i, buffer.Get() + i * entryBytes);
        }
        offset += bytes;
        return true;
    };
    const bool tables =
        read(db.recordCount, kRecordBytes,
             [&](int32_t i, const uint8_t* p) {
                 RdmRecordEntry& r = task.records[db.firstRecord + i];
                 r = RdmRecordEntry{Le16s(p), Le16s(p + 2), Le16s(p + 4), Le16s(p + 6), Le16s(p + 8), Le16s(p + 10)};
             }) &&
        read(db.fieldCount, kFieldBytes,
             [&](int32_t i, const uint8_t* p) {
                 RdmFieldEntry& d = task.fields[db.firstField + i];
                 d.keyType = static_cast<char>(p[0]);
                 d.type = static_cast<char>(p[1]);
                 d.length = Le16s(p + 2);
                 d.dims[0] = Le16s(p + 4);
                 d.dims[1] = Le16s(p + 6);
                 d.dims[2] = Le16s(p + 8);
                 d.offset = Le16s(p + 14);
                 d.record = Le16s(p + 16);
                 d.flags = Le16s(p + 18);
             }) &&
        read(db.setCount, kSetBytes,
             [&](int32_t i, const uint8_t* p) {
                 task.sets[db.firstSet + i] =
                     RdmSetEntry{Le16s(p), Le16s(p + 2), Le16s(p + 4), Le16s(p + 6), Le16s(p + 8), Le16s(p + 10)};
             }) &&
        read(db.memberCount, kMemberBytes,
             [&](int32_t i, const uint8_t* p) {
                 task.members[db.firstMember + i] = RdmMemberEntry{Le16s(p), Le16s(p + 2), Le16s(p + 4), Le16s(p + 6)};
             }) &&
        read(db.sortCount, kSortBytes,
             [&](int32_t i, const uint8_t* p) { task.sorts[db.firstSort + i] = RdmSortEntry{Le16s(p), Le16s(p + 2)}; }) &&
        read(db.keyCount, kKeyBytes, [&](int32_t i, const uint8_t* p) {
            task.keys[db.firstKey + i] = RdmKeyEntry{Le16s(p), Le16s(p + 2), Le16s(p + 4), Le16s(p + 6)};
        });
    if (!tables) {
        return Fail(task, kRdmReadFailed);
    }

    const size_t restLength = size > offset ? static_cast<size_t>(size - offset) : 0;
    CScratch rest(restLength);
    if (rest.Get() == nullptr) {
        return Fail(task, kRdmNoMemory);
    }
    if (!file.ReadAt(offset, rest.Get(), static_cast<int32_t>(restLength))) {
        return Fail(task, kRdmReadFailed);
    }
    size_t used = 0;
    if ((task.options & kRdmOptKeepNames) != 0) {
        const int32_t kept = KeepNames(task, dbn, db, rest.Get(), restLength, &used);
        if (kept != kRdmOkay) {
            return kept;
        }
    } else {
        used = SkipLines(rest.Get(), restLength, int32_t{db.recordCount} + db.fieldCount + db.setCount);
    }
    const size_t remainder = restLength - used;
    const bool keyCheckValue = remainder == kKeyCheckBytes ||
                               (remainder == kKeyCheckBytes + 4 && std::memcmp(rest.Get() + used, "0000", 4) == 0);
    if (keyCheckValue) {
        // d_open passes no key check, so a protected dictionary never opens.
        return Fail(task, kRdmBadKeyCheck);
    }
    return kRdmOkay;
}

void CountKeyFields(RdmTaskData& task)
{
    task.keyFields = 0;
    for (int32_t d = 0; d < task.counts[kRdmFields]; ++d) {
        if (task.fields[d].keyType != 'n') {
            ++task.keyFields;
        }
    }
}

// Step 10: the one record type of each data file of a compacted database.
int32_t FindSingleRecords(RdmTaskData& task, const RdmDbDescriptor& db)
{
    for (int32_t i = 0; i < db.fileCount; ++i) {
        RdmFileEntry& file = task.files[db.firstFile + i];
        if (file.type != 'd') {
            continue;
        }
        for (int32_t r = 0; r < db.recordCount; ++r) {
            if (task.records[db.firstRecord + r].file != db.firstFile + i) {
                continue;
            }
            if (file.singleRecord >= 0) {
                return Fail(task, kRdmNotCompacted);
            }
            file.singleRecord = static_cast<int16_t>(db.firstRecord + r);
        }
    }
    return kRdmOkay;
}

// Step 11: current record 0, no scan, the system record as owner of the sets it owns.
int32_t InitCurrency(RdmTaskData& task)
{
    const int32_t sets = task.counts[kRdmSets];
    task.currentOwner = Zeroed<rdmDba>(static_cast<size_t>(sets));
    task.currentMember = Zeroed<rdmDba>(static_cast<size_t>(sets));
    task.walks = Zeroed<RdmWalk>(static_cast<size_t>(sets));
    if (task.currentOwner == nullptr || task.currentMember == nullptr || task.walks == nullptr) {
        return Fail(task, kRdmNoMemory);
    }
    for (int32_t n = 0; n < task.dbCount; ++n) {
        const RdmDbDescriptor& db = task.descriptors[n];
        task.currencies[n] = RdmCurrencyEntry{};
        task.scans[n] = RdmScanEntry{-1, 0};
        for (int32_t r = 0; r < db.recordCount; ++r) {
            const RdmRecordEntry& record = task.records[db.firstRecord + r];
            if (record.fieldCount != -1) {
                continue;
            }
            const rdmDba system = static_cast<rdmDba>(record.file - db.firstFile) << 24 | 1u;
            task.currencies[n].systemRecord = system;
            task.currencies[n].savedCurrent = system;
            for (int32_t s = 0; s < db.setCount; ++s) {
                if (task.sets[db.firstSet + s].owner == db.firstRecord + r) {
                    task.currentOwner[db.firstSet + s] = system;
                }
            }
            break;
        }
    }
    task.loadedDb = -1;
    rdmTasks::LoadDatabase(task, 0);
    task.currentDb = 0;
    return kRdmOkay;
}

// Removes count entries at first from an array of total entries.
template <typename T>
void RemoveEntries(T* array, int32_t total, int32_t first, int32_t count)
{
    if (array != nullptr && count > 0) {
        std::memmove(array + first, array + first + count, (total - first - count) * sizeof(T));
    }
}

void FreeOwnTables(RdmTaskData& task)
{
    rdmFree(task.handles);
    rdmFree(task.keys);
    rdmFree(task.currencies);
    rdmFree(task.scans);
    rdmFree(task.currentOwner);
    rdmFree(task.currentMember);
    rdmFree(task.walks);
    if (task.clone == 0) {
        rdmFree(task.files);
        rdmFree(task.records);
        rdmFree(task.fields);
        rdmFree(task.sets);
        rdmFree(task.members);
        rdmFree(task.sorts);
        rdmFree(task.recordNames);
        rdmFree(task.fieldNames);
        rdmFree(task.setNames);
        rdmFree(task.descriptors);
        if (task.nameBlocks != nullptr) {
            for (int32_t n = 0; n < task.dbCount; ++n) {
                rdmFree(task.nameBlocks[n].text);
            }
        }
        rdmFree(task.nameBlocks);
    }
    task.handles = nullptr;
    task.keys = nullptr;
    task.currencies = nullptr;
    task.scans = nullptr;
    task.currentOwner = nullptr;
    task.currentMember = nullptr;
    task.walks = nullptr;
    task.files = nullptr;
    task.records = nullptr;
    task.fields = nullptr;
    task.sets = nullptr;
    task.members = nullptr;
    task.sorts = nullptr;
    task.recordNames = nullptr;
    task.fieldNames = nullptr;
    task.setNames = nullptr;
    task.descriptors = nullptr;
    task.nameBlocks = nullptr;
}

bool SplitName(RdmTaskData& task, const char* name, size_t length, RdmDbDescriptor& db)
{
    char copy[rdmDictionary::kMaxNameLength + 1];
    std::memcpy(copy, name, length);
    copy[length] = '\0';
    char* directory = nullptr;
    char* file = nullptr;
    if (!rdmPort::SplitPath(copy, &directory, &file)) {
        Fail(task, kRdmNoMemory);
        return false;
    }
    const size_t dirLength = directory != nullptr ? std::strlen(directory) : 0;
    const bool fits = dirLength < kRdmDirectorySize && std::strlen(file) < kRdmNameSize;
    if (fits) {
        std::memcpy(db.directory, directory != nullptr ? directory : "", dirLength + 1);
        std::strcpy(db.name, file);
    } else {
        Fail(task, kRdmNameTooLong);
    }
    rdmFree(directory);
    rdmFree(file);
    return fits;
}

}  // namespace

namespace rdmDictionary {

int16_t VersionOf(const uint8_t* bytes, size_t length)
{
    if (length < sizeof(Version::text)) {
        return 0;
    }
    for (const Version& v : kVersions) {
        if (std::memcmp(bytes, v.text, sizeof v.text) == 0) {
            return v.number;
        }
    }
    return 0;
}

int32_t Open(RdmTaskData& task, const char* names)
{
    if (names == nullptr) {
        return Fail(task, kRdmInvalidPointer);
    }
    int32_t count = 1;
    for (const char* p = names; *p != '\0'; ++p) {
        count += *p == ';' ? 1 : 0;
    }
    if (count > kMaxJoint) {
        return Fail(task, kRdmInvalidDb);
    }
    task.currencies = Zeroed<RdmCurrencyEntry>(static_cast<size_t>(count));
    task.descriptors = Zeroed<RdmDbDescriptor>(static_cast<size_t>(count));
    task.scans = Zeroed<RdmScanEntry>(static_cast<size_t>(count));
    task.nameBlocks = Zeroed<RdmNameBlock>(static_cast<size_t>(count));
    task.dbCount = static_cast<int16_t>(count);
    int32_t status = kRdmOkay;
    if (task.currencies == nullptr || task.descriptors == nullptr || task.scans == nullptr || task.nameBlocks == nullptr) {
        status = Fail(task, kRdmNoMemory);
    }
    const char* start = names;
    for (int32_t n = 0; status == kRdmOkay && n < count; ++n) {
        const char* end = std::strchr(start, ';');
        const size_t length = end != nullptr ? static_cast<size_t>(end - start) : std::strlen(start);
        if (length > kMaxNameLength) {
            status = Fail(task, kRdmNameTooLong);
            break;
        }
        if (!SplitName(task, start, length, task.descriptors[n])) {
            status = task.status;
            break;
        }
        for (int32_t earlier = 0; earlier < n; ++earlier) {
            const RdmDbDescriptor& other = task.descriptors[earlier];
            if (std::strcmp(other.name, task.descriptors[n].name) == 0 &&
                std::strcmp(other.directory, task.descriptors[n].directory) == 0) {
                status = Fail(task, kRdmInvalidDb);
            }
        }
        start = end != nullptr ? end + 1 : start + length;
    }

    int32_t joint[kRdmTableCount] = {};
    task.largestPageSize = 0;
    for (int32_t n = 0; status == kRdmOkay && n < count; ++n) {
        status = FirstPass(task, task.descriptors[n], joint);
    }
    if (status == kRdmOkay) {
        const int32_t files = joint[kRdmFiles];
        task.handles = Zeroed<RdmFileHandle>(static_cast<size_t>(files) + 1);
        task.files = Zeroed<RdmFileEntry>(static_cast<size_t>(files) + 1);
        task.records = Zeroed<RdmRecordEntry>(static_cast<size_t>(joint[kRdmRecords]));
        task.fields = Zeroed<RdmFieldEntry>(static_cast<size_t>(joint[kRdmFields]));
        bool ready = task.handles != nullptr && task.files != nullptr && task.records != nullptr && task.fields != nullptr;
        const auto optional = [&](auto*& table, int32_t entries) {
            using Entry = std::remove_reference_t<decltype(*table)>;
            if (entries > 0) {
                table = Zeroed<Entry>(static_cast<size_t>(entries));
                ready = ready && table != nullptr;
            }
        };
        optional(task.sets, joint[kRdmSets]);
        optional(task.members, joint[kRdmMembers]);
        optional(task.sorts, joint[kRdmSorts]);
        optional(task.keys, joint[kRdmKeys]);
        if ((task.options & kRdmOptKeepNames) != 0) {
            task.recordNames = Zeroed<const char*>(static_cast<size_t>(joint[kRdmRecords]));
            task.fieldNames = Zeroed<const char*>(static_cast<size_t>(joint[kRdmFields]));
            task.setNames = Zeroed<const char*>(static_cast<size_t>(joint[kRdmSets]));
            ready = ready && task.recordNames != nullptr && task.fieldNames != nullptr && task.setNames != nullptr;
        }
        for (int i = 0; i < kRdmTableCount; ++i) {
            task.counts[i] = static_cast<int16_t>(joint[i]);
        }
        if (!ready) {
            status = Fail(task, kRdmNoMemory);
        }
    }
    int32_t keyFieldsBefore = 0;
    for (int32_t n = 0; status == kRdmOkay && n < count; ++n) {
        RdmDbDescriptor& db = task.descriptors[n];
        status = SecondPass(task, n);
        if (status != kRdmOkay) {
            break;
        }
        db.keyFieldsBefore = static_cast<int16_t>(keyFieldsBefore);
        for (int32_t d = 0; d < db.fieldCount; ++d) {
            keyFieldsBefore += task.fields[db.firstField + d].keyType != 'n' ? 1 : 0;
        }
        if (strcasecmp(db.name, "db_query") == 0) {
            for (int32_t i = 0; i < db.fileCount; ++i) {
                task.files[db.firstFile + i].flags |= kRdmFileQueryFlags;
            }
        }
        if (!GeometryIsSound(task, db)) {
            status = Fail(task, kRdmIncompatible);
            break;
        }
        Shift(task, db, FirstsOf(db), 1);
        if (IsCompactedDb(db)) {
            status = FindSingleRecords(task, db);
        }
    }
    if (status == kRdmOkay) {
        status = InitCurrency(task);
    }
    if (status == kRdmOkay) {
        task.openState = task.mode == 's' ? 1 : 2;
        CountKeyFields(task);
        status = rdmCache::Create(task);
    }
    if (status != kRdmOkay) {
        CloseAll(task);
    }
    return status;
}

void CloseAll(RdmTaskData& task)
{
    rdmCache::Destroy(task);
    FreeOwnTables(task);
    for (int16_t& c : task.counts) {
        c = 0;
    }
    task.dbCount = 0;
    task.loadedDb = -3;
    task.currentDb = -3;
    task.currentRecord = 0;
    task.keyFields = 0;
    task.openState = 0;
    task.clone = 0;
    task.currency = nullptr;
    task.descriptor = nullptr;
    task.scan = nullptr;
    task.largestPageSize = 0;
}

int32_t Close(RdmTaskData& task, int dbn)
{
    if (dbn == -2 || task.dbCount <= 1) {
        CloseAll(task);
        return kRdmOkay;
    }
    if (task.clone != 0) {
        // The tables belong to the source: a clone cannot take one database out of them.
        return Fail(task, kRdmNotImplemented);
    }
    const RdmDbDescriptor db = task.descriptors[dbn];
    rdmCache::ReleaseDatabase(task, db.firstFile, db.fileCount);

    // Entries of the later databases move down; their references follow.
    const Firsts removed = CountsOf(db);
    for (int32_t later = dbn + 1; later < task.dbCount; ++later) {
        const RdmDbDescriptor& next = task.descriptors[later];
        Shift(task, next, removed, -1);
        // The one record type of a compacted file is a joint record number too.
        for (int32_t i = 0; i < next.fileCount; ++i) {
            int16_t& single = task.files[next.firstFile + i].singleRecord;
            if (single >= 0) {
                single = static_cast<int16_t>(single - removed.record);
            }
        }
    }
    RemoveEntries(task.files, task.counts[kRdmFiles] + 1, db.firstFile, db.fileCount);
    RemoveEntries(task.handles, task.counts[kRdmFiles] + 1, db.firstFile, db.fileCount);
    RemoveEntries(task.records, task.counts[kRdmRecords], db.firstRecord, db.recordCount);
    RemoveEntries(task.recordNames, task.counts[kRdmRecords], db.firstRecord, db.recordCount);
    RemoveEntries(task.fields, task.counts[kRdmFields], db.firstField, db.fieldCount);
    RemoveEntries(task.fieldNames, task.counts[kRdmFields], db.firstField, db.fieldCount);
    RemoveEntries(task.sets, task.counts[kRdmSets], db.firstSet, db.setCount);
    RemoveEntries(task.setNames, task.counts[kRdmSets], db.firstSet, db.setCount);
    RemoveEntries(task.currentOwner, task.counts[kRdmSets], db.firstSet, db.setCount);
    RemoveEntries(task.currentMember, task.counts[kRdmSets], db.firstSet, db.setCount);
    RemoveEntries(task.walks, task.counts[kRdmSets], db.firstSet, db.setCount);
    RemoveEntries(task.members, task.counts[kRdmMembers], db.firstMember, db.memberCount);
    RemoveEntries(task.sorts, task.counts[kRdmSorts], db.firstSort, db.sortCount);
    RemoveEntries(task.keys, task.counts[kRdmKeys], db.firstKey, db.keyCount);
    for (int i = 0; i < kRdmTableCount; ++i) {
        task.counts[i] = static_cast<int16_t>(task.counts[i] - rdmDictionary::Count(db, i));
    }
    int32_t removedKeyFields = 0;
    for (int32_t later = dbn + 1; later < task.dbCount; ++later) {
        RdmDbDescriptor& next = task.descriptors[later];
        for (int i = 0; i < kRdmTableCount; ++i) {
            rdmDictionary::First(next, i) = static_cast<int16_t>(rdmDictionary::First(next, i) - rdmDictionary::Count(db, i));
        }
        if (later == dbn + 1) {
            removedKeyFields = next.keyFieldsBefore - db.keyFieldsBefore;
        }
        next.keyFieldsBefore = static_cast<int16_t>(next.keyFieldsBefore - removedKeyFields);
    }

    // The loaded database keeps its live current record in the task.
    if (task.loadedDb >= 0 && task.loadedDb < task.dbCount) {
        task.currencies[task.loadedDb].savedCurrent = task.currentRecord;
    }
    rdmFree(task.nameBlocks[dbn].text);
    RemoveEntries(task.currencies, task.dbCount, dbn, 1);
    RemoveEntries(task.descriptors, task.dbCount, dbn, 1);
    RemoveEntries(task.scans, task.dbCount, dbn, 1);
    RemoveEntries(task.nameBlocks, task.dbCount, dbn, 1);
    --task.dbCount;

    int32_t loaded = task.loadedDb;
    loaded = loaded == dbn ? 0 : (loaded > dbn ? loaded - 1 : loaded);
    task.currentDb = task.currentDb == dbn ? 0 : (task.currentDb > dbn ? task.currentDb - 1 : task.currentDb);
    task.loadedDb = -1;
    rdmTasks::LoadDatabase(task, loaded);
    CountKeyFields(task);
    return kRdmOkay;
}

int32_t Clone(RdmTaskData& task, RdmTaskData& source)
{
    if (task.dbCount > 0) {
        return Fail(task, kRdmNotClosed);
    }
    if (source.dbCount == 0) {
        return kRdmOkay;
    }
    task.clone = 1;
    task.descriptors = source.descriptors;
    task.records = source.records;
    task.fields = source.fields;
    task.sets = source.sets;
    task.members = source.members;
    task.sorts = source.sorts;
    task.files = source.files;
    task.recordNames = source.recordNames;
    task.fieldNames = source.fieldNames;
    task.setNames = source.setNames;
    task.nameBlocks = nullptr;
    std::memcpy(task.counts, source.counts, sizeof task.counts);
    task.dbCount = source.dbCount;
    task.options = source.options;
    task.mode = source.mode;
    task.openState = source.openState;
    task.largestPageSize = source.largestPageSize;

    const size_t dbs = static_cast<size_t>(source.dbCount);
    task.currencies = Zeroed<RdmCurrencyEntry>(dbs);
    task.scans = Zeroed<RdmScanEntry>(dbs);
    task.handles = Zeroed<RdmFileHandle>(static_cast<size_t>(source.counts[kRdmFiles]) + 1);
    if (source.counts[kRdmKeys] > 0) {
        task.keys = static_cast<RdmKeyEntry*>(
            rdmAlloc(source.counts[kRdmKeys] * sizeof(RdmKeyEntry), 0, kRdmAllocCopy, source.keys));
    }
    int32_t status = kRdmOkay;
    if (task.currencies == nullptr || task.scans == nullptr || task.handles == nullptr ||
        (source.counts[kRdmKeys] > 0 && task.keys == nullptr)) {
        status = Fail(task, kRdmNoMemory);
    }
    if (status == kRdmOkay) {
        for (int32_t f = 0; f < source.counts[kRdmFiles]; ++f) {
            task.handles[f].state = 'c';
        }
        status = InitCurrency(task);
    }
    if (status == kRdmOkay) {
        CountKeyFields(task);
        status = rdmCache::Create(task);
    }
    if (status != kRdmOkay) {
        CloseAll(task);
    }
    return status;
}

int32_t Find(const RdmTaskData& task, const char* name)
{
    if (name == nullptr) {
        return kRdmInvalidPointer;
    }
    const size_t length = std::strlen(name);
    if (length > kMaxNameLength) {
        return kRdmNameTooLong;
    }
    const char* file = rdmPort::FilePart(name);
    const size_t dirLength = static_cast<size_t>(file - name);
    if (std::strlen(file) >= kRdmNameSize || dirLength >= kRdmDirectorySize) {
        return kRdmNameTooLong;
    }
    for (int32_t n = 0; n < task.dbCount; ++n) {
        const RdmDbDescriptor& db = task.descriptors[n];
        if (std::strcmp(db.name, file) != 0) {
            continue;
        }
        if (dirLength == 0 || (std::strlen(db.directory) == dirLength && std::memcmp(db.directory, name, dirLength) == 0)) {
            return n;
        }
    }
    return kRdmInvalidDb;
}

}  // namespace rdmDictionary
