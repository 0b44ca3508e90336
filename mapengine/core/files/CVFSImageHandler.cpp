#include "CVFSImageHandler.h"

#include "CContainerFileStream.h"
#include "CEngLockHold.h"
#include "EngHooks.h"
#include "EngServices.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kCountSize = 4;
constexpr uint32_t kCheckSumSize = 2;

uint32_t LoadLe32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

char Capital(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int CompareNames(const char* a, const char* b)
{
    return std::memcmp(a, b, CVFSImageHandler::kNameLength);
}

IEngLock* MakeLock()
{
    CEngineServices* services = EngGetServices();
    IEngSyncProvider* sync = services ? services->SyncProvider() : nullptr;
    return sync ? sync->CreateLock() : nullptr;
}

}  // namespace

void CVFSImageHandler::NormaliseName(char name[kNameLength])
{
    size_t read = 0;
    size_t write = 0;
    bool dotSeen = false;
    while (read < kNameLength) {
        const char c = name[read];
        if (c == '\0') {
            // The 8 + extension layout: the extension starts at byte 9.
            if (read <= 8 && !dotSeen) {
                name[write++] = '.';
                read = 9;
                continue;
            }
            break;
        }
        if (c == '.') {
            dotSeen = true;
        }
        name[write++] = Capital(c);
        ++read;
    }
    std::memset(name + write, 0, kNameLength - write);
}

CVFSImageHandler::CVFSImageHandler(const char* path, IContainerStream* stream, bool ownsStream, bool owned)
    : CVFSSubsystem(owned), m_path(path ? path : ""), m_stream(stream), m_ownsStream(ownsStream), m_lock(MakeLock())
{
    if (m_stream == nullptr) {
        m_stream = new (std::nothrow) CContainerFileStream(m_path.c_str());
        m_ownsStream = true;
    }
}

CVFSImageHandler::~CVFSImageHandler()
{
    Close();
    if (m_ownsStream) {
        delete m_stream;
    }
    delete m_lock;
}

int CVFSImageHandler::Reject()
{
    m_table.clear();
    m_table.shrink_to_fit();
    m_stream->Close();
    return 0;   // the refused mount is the caller's answer; nothing is reported here
}

int CVFSImageHandler::Open()
{
    if (m_lock == nullptr || m_stream == nullptr) {
        return 0;
    }
    CEngLockHold hold(m_lock);
    if (m_loaded) {
        return 1;
    }
    if (!m_stream->Open()) {
        return 0;   // no image: nothing damaged
    }
    const int32_t imageSize = m_stream->GetSize();
    uint8_t countBytes[kCountSize];
    if (imageSize < 0 || m_stream->ReadAt(countBytes, 0, kCountSize) != static_cast<int32_t>(kCountSize)) {
        return Reject();
    }
    const uint32_t count = LoadLe32(countBytes);
    const uint64_t tableBytes = static_cast<uint64_t>(count) * kRecordSize;
    if (count == 0 || tableBytes > UINT32_MAX || kTableOffset + tableBytes > static_cast<uint64_t>(imageSize)) {
        return Reject();
    }

    // The image holds the whole table, so this is at most the image size.
    static_assert(sizeof(FileRecord) == kRecordSize);
    std::vector<FileRecord> table;
    try {
        table.resize(count);
    } catch (const std::bad_alloc&) {
        return Reject();
    }
    if (m_stream->ReadAt(table.data(), kTableOffset, static_cast<uint32_t>(tableBytes)) !=
        static_cast<int32_t>(tableBytes)) {
        return Reject();
    }
    for (FileRecord& record : table) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        record.start = LoadLe32(bytes + kNameLength);
        record.size = LoadLe32(bytes + kNameLength + 4);
        if (static_cast<uint64_t>(record.start) + record.size > static_cast<uint64_t>(imageSize)) {
            return Reject();
        }
        NormaliseName(record.name);
    }
    std::sort(table.begin(), table.end(),
              [](const FileRecord& a, const FileRecord& b) { return CompareNames(a.name, b.name) < 0; });

    uint8_t sum[kCheckSumSize];
    if (m_stream->ReadAt(sum, static_cast<uint32_t>(imageSize) - kCheckSumSize, kCheckSumSize) !=
        static_cast<int32_t>(kCheckSumSize)) {
        return Reject();
    }
    m_checkSum = static_cast<uint16_t>(sum[0] | sum[1] << 8);
    m_table = std::move(table);
    m_loaded = true;
    return 1;
}

void CVFSImageHandler::Close()
{
    CEngLockHold hold(m_lock);
    if (m_stream != nullptr) {
        m_stream->Close();
    }
    m_table.clear();
    m_table.shrink_to_fit();
    m_open.clear();
    m_loaded = false;
}

int CVFSImageHandler::FindLocked(const char* name) const
{
    if (!m_loaded || name == nullptr) {
        return -1;
    }
    char wanted[kNameLength] = {};
    std::memcpy(wanted, name, strnlen(name, kNameLength));
    NormaliseName(wanted);
    const auto found = std::lower_bound(m_table.begin(), m_table.end(), wanted, [](const FileRecord& record, const char* key) {
        return CompareNames(record.name, key) < 0;
    });
    if (found == m_table.end() || CompareNames(found->name, wanted) != 0) {
        return -1;
    }
    return static_cast<int>(found - m_table.begin());
}

int CVFSImageHandler::FindFile(const char* name)
{
    if (!MayContain(name)) {
        return -1;
    }
    CEngLockHold hold(m_lock);
    return FindLocked(name);
}

uint16_t CVFSImageHandler::OpenLocked(int fileIndex)
{
    if (!m_loaded || fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_table.size()) {
        return kNoSlot;
    }
    size_t slot = 0;
    while (slot < m_open.size() && m_open[slot].fileIndex != -1) {
        ++slot;
    }
    if (slot == m_open.size()) {
        if (slot >= kNoSlot) {
            return kNoSlot;
        }
        try {
            m_open.push_back({});
        } catch (const std::bad_alloc&) {
            return kNoSlot;
        }
    }
    m_open[slot] = {fileIndex, 0, false};
    return static_cast<uint16_t>(slot);
}

uint16_t CVFSImageHandler::OpenByName(const char* name)
{
    CEngLockHold hold(m_lock);
    return OpenLocked(FindLocked(name));
}

uint16_t CVFSImageHandler::OpenByIndex(int fileIndex)
{
    CEngLockHold hold(m_lock);
    return OpenLocked(fileIndex);
}

int CVFSImageHandler::GetFileCount()
{
    CEngLockHold hold(m_lock);
    return m_loaded ? static_cast<int>(m_table.size()) : -1;
}

int CVFSImageHandler::GetFileName(int fileIndex, char* buffer, size_t size)
{
    CEngLockHold hold(m_lock);
    if (buffer == nullptr || fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_table.size()) {
        return 0;
    }
    const char* name = m_table[fileIndex].name;
    const size_t length = strnlen(name, kNameLength);
    if (length >= size) {
        return 0;
    }
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
    return 1;
}

int32_t CVFSImageHandler::GetFileSize(int fileIndex)
{
    CEngLockHold hold(m_lock);
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_table.size()) {
        return -1;
    }
    return static_cast<int32_t>(m_table[fileIndex].size);
}

CVFSImageHandler::OpenFile* CVFSImageHandler::SlotEntry(uint16_t slot)
{
    if (slot >= m_open.size() || m_open[slot].fileIndex == -1) {
        return nullptr;
    }
    return &m_open[slot];
}

int CVFSImageHandler::CloseFile(uint16_t slot)
{
    CEngLockHold hold(m_lock);
    OpenFile* file = SlotEntry(slot);
    if (file == nullptr) {
        return 0;
    }
    file->fileIndex = -1;
    return 1;
}

int32_t CVFSImageHandler::Seek(uint16_t slot, int32_t distance, int origin)
{
    CEngLockHold hold(m_lock);
    OpenFile* file = SlotEntry(slot);
    if (file == nullptr) {
        return -1;
    }
    const uint32_t size = m_table[file->fileIndex].size;
    int64_t base = 0;
    switch (origin) {
    case 0: base = 0; break;
    case 1: base = file->position; break;
    case 2: base = size; break;
    default: return -1;
    }
    const int64_t position = base + distance;
    if (position < 0) {
        return -1;
    }
    // Records lie inside an image whose size fits 31 bits, so the position does too.
    file->position = static_cast<uint32_t>(std::min<int64_t>(position, size));
    return static_cast<int32_t>(file->position);
}

int32_t CVFSImageHandler::Tell(uint16_t slot)
{
    CEngLockHold hold(m_lock);
    const OpenFile* file = SlotEntry(slot);
    return file ? static_cast<int32_t>(file->position) : -1;
}

int32_t CVFSImageHandler::GetOpenFileSize(uint16_t slot)
{
    CEngLockHold hold(m_lock);
    const OpenFile* file = SlotEntry(slot);
    return file ? static_cast<int32_t>(m_table[file->fileIndex].size) : -1;
}

int32_t CVFSImageHandler::Read(uint16_t slot, void* buffer, int32_t length)
{
    CEngLockHold hold(m_lock);
    OpenFile* file = SlotEntry(slot);
    if (file == nullptr || length < 0 || (buffer == nullptr && length > 0)) {
        return -1;
    }
    const FileRecord& record = m_table[file->fileIndex];
    uint32_t count = static_cast<uint32_t>(length);
    if (static_cast<uint64_t>(file->position) + count > record.size) {
        file->eof = true;
        count = record.size - file->position;
    }
    int32_t done = 0;
    if (count > 0) {
        done = m_stream->ReadAt(buffer, record.start + file->position, count);
        done = std::clamp<int32_t>(done, 0, static_cast<int32_t>(count));
    }
    file->position += static_cast<uint32_t>(done);
    return done == length ? length : -1;
}

int CVFSImageHandler::IsEof(uint16_t slot)
{
    CEngLockHold hold(m_lock);
    const OpenFile* file = SlotEntry(slot);
    return file ? (file->eof ? 1 : 0) : -1;
}

void CVFSImageHandler::Dump()
{
    CEngLockHold hold(m_lock);
    EngLogPrintf("-= CVFSImageHandler =-");
    EngLogPrintf("  Image: name=%s", m_path.c_str());
    EngLogPrintf("  chk sum=%u", static_cast<unsigned>(m_checkSum));
    EngLogPrintf("  init=%lu", static_cast<unsigned long>(m_loaded ? 1 : 0));
    EngLogPrintf("  Open files:");
    char name[kNameLength + 1];
    for (size_t slot = 0; slot < m_open.size(); ++slot) {
        const OpenFile& file = m_open[slot];
        if (file.fileIndex == -1) {
            continue;
        }
        std::memcpy(name, m_table[file.fileIndex].name, kNameLength);
        name[kNameLength] = '\0';
        EngLogPrintf("    %3d) #%3ld(%12s) pos=%lu eof=%lu", static_cast<int>(slot), static_cast<long>(file.fileIndex), name,
                     static_cast<unsigned long>(file.position), static_cast<unsigned long>(file.eof ? 1 : 0));
    }
    EngLogPrintf("  File table:");
    EngLogPrintf("     -------");
    for (const FileRecord& record : m_table) {
        std::memcpy(name, record.name, kNameLength);
        name[kNameLength] = '\0';
        EngLogPrintf("     %16s  strat=%9lu  size=%8lu", name, static_cast<unsigned long>(record.start),
                     static_cast<unsigned long>(record.size));
    }
    EngLogPrintf("     -------");
    EngLogPrintf("-= ================ =-");
}
