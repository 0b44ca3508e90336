#include "bvErrorLog.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "cvnHost.h"
#include "cvnOSAbstraction.h"

namespace {

constexpr const char* kIndexFileName = "bvErrorIndex.001";
constexpr const char* kLogFileName = "bvErrorlog1.dat";
constexpr const char* kDebugFileName = "bvDebuglog1.txt";
constexpr size_t kMaxPath = 128;  // paths hold at most 127 characters

constexpr uint32_t kIndexMagic = 0x5555CCCC;
constexpr uint32_t kFirstSequence = 0x10001000;
constexpr uint32_t kIndexBytes = 216;
constexpr size_t kIndexPathOffset = 4;
constexpr size_t kIndexCountOffset = 132;
constexpr size_t kIndexReservedOffset = 136;
constexpr size_t kIndexLastOffset = 140;
constexpr size_t kIndexSequenceOffset = 144;
constexpr size_t kIndexCheckOffset = 148;

constexpr uint32_t kRecordBytes = 128;
constexpr uint32_t kRecordMarker = 0x32323232;
constexpr size_t kRecordNameChars = 31;
constexpr size_t kRecordLineOffset = 32;
constexpr size_t kRecordNumberOffset = 36;
constexpr size_t kRecordMarkerOffset = 40;
constexpr size_t kRecordSequenceOffset = 44;
constexpr size_t kRecordCheckOffset = 48;
constexpr size_t kRecordTextOffset = 52;
constexpr size_t kRecordTextChars = 73;

constexpr int kDefaultRecordsPerFile = 1000;
constexpr size_t kDebugLineChars = 1024;  // including the terminator

void PutWord(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t GetWord(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

struct Index {
    uint32_t magic;
    char path[kMaxPath];
    uint32_t count;
    uint32_t reserved;
    uint32_t lastPosition;  // counted from 1
    uint32_t sequence;      // given to the next record
    uint32_t check;

    uint32_t Sum() const { return magic + count + reserved + lastPosition + sequence; }
};

void EncodeIndex(const Index& index, uint8_t* out)
{
    std::memset(out, 0, kIndexBytes);
    PutWord(out, index.magic);
    std::memcpy(out + kIndexPathOffset, index.path, kMaxPath);
    PutWord(out + kIndexCountOffset, index.count);
    PutWord(out + kIndexReservedOffset, index.reserved);
    PutWord(out + kIndexLastOffset, index.lastPosition);
    PutWord(out + kIndexSequenceOffset, index.sequence);
    PutWord(out + kIndexCheckOffset, index.check);
}

void DecodeIndex(const uint8_t* in, Index* index)
{
    index->magic = GetWord(in);
    std::memcpy(index->path, in + kIndexPathOffset, kMaxPath);
    index->count = GetWord(in + kIndexCountOffset);
    index->reserved = GetWord(in + kIndexReservedOffset);
    index->lastPosition = GetWord(in + kIndexLastOffset);
    index->sequence = GetWord(in + kIndexSequenceOffset);
    index->check = GetWord(in + kIndexCheckOffset);
}

// Length of text, looking at no more than max characters.
size_t BoundedLength(const char* text, size_t max)
{
    size_t length = 0;
    while (length < max && text[length] != '\0')
        ++length;
    return length;
}

uint32_t RecordSum(const uint8_t* record)
{
    return GetWord(record + kRecordLineOffset) + GetWord(record + kRecordNumberOffset) +
           GetWord(record + kRecordMarkerOffset) + GetWord(record + kRecordSequenceOffset);
}

// The part after the last separator of the path's last 31 characters. Slash counts as well as
// backslash: build paths on this host use it.
const char* BaseName(const char* path)
{
    const size_t length = std::strlen(path);
    const char* cut = length > kRecordNameChars ? path + length - kRecordNameChars : path;
    const char* name = cut;
    for (const char* c = cut; *c != 0; ++c) {
        if (*c == '\\' || *c == '/')
            name = c + 1;
    }
    return name;
}

// Closes a cvnOS file on every path out.
class File {
public:
    File(const std::u16string& path, uint32_t flags) : m_handle(cvnOS_CreateFile(path.c_str(), flags)) {}
    ~File()
    {
        if (IsOpen())
            cvnOS_CloseFile(m_handle);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const { return m_handle != CVN_INVALID_HANDLE_VALUE; }
    bool WriteAll(const void* data, uint32_t bytes) { return cvnOS_WriteFile(m_handle, data, bytes) == static_cast<int32_t>(bytes); }
    int32_t Read(void* data, uint32_t bytes) { return cvnOS_ReadFile(m_handle, data, bytes); }
    cvnHANDLE Handle() const { return m_handle; }
    // Positions are bounded to what the 32-bit seek can reach.
    bool SeekTo(uint64_t offset)
    {
        if (offset > INT32_MAX)
            return false;
        return cvnOS_SeekFile(m_handle, static_cast<int32_t>(offset), 0) == static_cast<uint32_t>(offset);
    }

private:
    cvnHANDLE m_handle;
};

struct LogState {
    std::mutex lock;  // one report at a time; reports from other threads wait for it
    bool open = false;
    Index index{};
    std::string logPath;
    std::u16string indexPathWide;
    std::u16string logPathWide;
    std::u16string debugPathWide;
    uint32_t recordsPerFile = kDefaultRecordsPerFile;
    uint32_t reportCounter = 1;
    uint32_t counterAtOpen = 0;
};

LogState& State()
{
    static LogState state;
    return state;
}

// Set while this thread is inside the log: a report made from there (a failing file call that
// reports itself, a debug sink that reports) is dropped instead of deadlocking or recursing.
thread_local bool t_inLog = false;

class ReentryGuard {
public:
    ReentryGuard() : m_outer(t_inLog) { t_inLog = true; }
    ~ReentryGuard() { t_inLog = m_outer; }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;

private:
    bool m_outer;
};

void ResetIndex(LogState& s)
{
    s.index = Index{};
    s.index.magic = kIndexMagic;
    std::memcpy(s.index.path, s.logPath.data(), s.logPath.size());
    s.index.sequence = kFirstSequence;
    s.index.check = s.index.Sum();
}

bool WriteIndexFile(const LogState& s)
{
    uint8_t bytes[kIndexBytes];
    EncodeIndex(s.index, bytes);
    File file(s.indexPathWide, CVN_OPEN_READWRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE);
    return file.IsOpen() && file.WriteAll(bytes, kIndexBytes);
}

bool LoadIndex(LogState& s)
{
    int32_t got = 0;
    uint8_t bytes[kIndexBytes];
    {
        File file(s.indexPathWide, CVN_OPEN_READWRITE);
        if (!file.IsOpen()) {
            if (!WriteIndexFile(s))
                return false;
            File created(s.indexPathWide, CVN_OPEN_READWRITE);
            if (!created.IsOpen())
                return false;
            got = created.Read(bytes, kIndexBytes);
        } else {
            got = file.Read(bytes, kIndexBytes);
        }
    }
    if (got <= 0) {
        // Empty or unreadable: start it again empty; it is written whole with the next report.
        File emptied(s.indexPathWide, CVN_OPEN_READWRITE | CVN_OPEN_TRUNCATE);
        return true;
    }

    // A short index is as damaged as one with a wrong check.
    bool valid = false;
    if (got == static_cast<int32_t>(kIndexBytes)) {
        Index loaded;
        DecodeIndex(bytes, &loaded);
        if (loaded.check == loaded.Sum()) {
            // Records always go to this directory's log file, whatever path the file names.
            std::memset(loaded.path, 0, kMaxPath);
            std::memcpy(loaded.path, s.logPath.data(), s.logPath.size());
            s.index = loaded;
            valid = true;
        }
    }
    if (!valid) {
        ResetIndex(s);
        return WriteIndexFile(s);
    }
    return true;
}

bool RecordPasses(File& log, uint32_t position)
{
    if (position == 0)
        return false;
    uint8_t record[kRecordBytes];
    if (!log.SeekTo(static_cast<uint64_t>(position - 1) * kRecordBytes))
        return false;
    if (log.Read(record, kRecordBytes) != static_cast<int32_t>(kRecordBytes))
        return false;
    return GetWord(record + kRecordCheckOffset) == RecordSum(record);
}

// The newest record (or the one before it) must be sound for the index to be trusted.
bool LogMatchesIndex(const LogState& s)
{
    File log(s.logPathWide, CVN_OPEN_READ | CVN_OPEN_ALWAYS);
    if (!log.IsOpen())
        return false;
    if (s.index.count == 0)
        return true;
    if (RecordPasses(log, s.index.lastPosition))
        return true;
    return s.index.count > 1 && RecordPasses(log, s.index.lastPosition - 1);
}

void BuildRecord(const LogState& s, const char* sourcePath, int line, const char* text, uint32_t number,
                 uint8_t* record)
{
    std::memset(record, 0, kRecordBytes);
    const char* name = BaseName(sourcePath);
    std::memcpy(record, name, std::strlen(name));
    const uint32_t lineWord = static_cast<uint32_t>(line);
    PutWord(record + kRecordLineOffset, lineWord);
    PutWord(record + kRecordNumberOffset, number);
    PutWord(record + kRecordMarkerOffset, kRecordMarker);
    PutWord(record + kRecordSequenceOffset, s.index.sequence);
    PutWord(record + kRecordCheckOffset, lineWord + number + kRecordMarker + s.index.sequence);
    std::memcpy(record + kRecordTextOffset, text, BoundedLength(text, kRecordTextChars));
}

// Writes the record into the ring and the index after it; false when a file cannot be written.
bool StoreReport(LogState& s, const uint8_t* record)
{
    Index next = s.index;
    uint32_t slot = 0;
    if (next.count < s.recordsPerFile) {
        slot = next.count;
        ++next.count;
        ++next.lastPosition;
    } else {
        next.count = 1;
        next.lastPosition = 1;
    }
    {
        File log(s.logPathWide, CVN_OPEN_READWRITE);
        if (!log.IsOpen() || !log.SeekTo(static_cast<uint64_t>(slot) * kRecordBytes) ||
            !log.WriteAll(record, kRecordBytes))
            return false;
    }
    ++next.sequence;
    next.check = next.Sum();
    s.index = next;
    return WriteIndexFile(s);
}

void PrintReport(const char* sourcePath, int line, const char* text)
{
    char buffer[kDebugLineChars];
    int length = std::snprintf(buffer, sizeof buffer, "%s Ln:%d\r\n<<<ERROR>>>-->%s\r\n\n", sourcePath, line, text);
    if (length < 0)
        return;
    if (static_cast<size_t>(length) >= sizeof buffer)
        length = static_cast<int>(sizeof buffer - 1);
    std::u16string wide(static_cast<size_t>(length), u'\0');
    for (int i = 0; i < length; ++i)
        wide[static_cast<size_t>(i)] = static_cast<char16_t>(static_cast<unsigned char>(buffer[i]));
    cvnHost::DebugOutput(wide);
}

void ReportFromOS(const char* source, int line, const char* text)
{
    bvErrorLog_Write(source, line, text);
}

}  // namespace

int bvErrorLog_Init(const char* directory, int recordsPerFile)
{
    if (t_inLog)
        return -1;
    ReentryGuard guard;
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.lock);
    if (s.open)
        return 0;
    s.counterAtOpen = s.reportCounter++;
    if (recordsPerFile > 0)
        s.recordsPerFile = static_cast<uint32_t>(recordsPerFile);
    if (directory == nullptr)
        return -1;
    const size_t directoryLength = BoundedLength(directory, kMaxPath);
    if (directoryLength + std::strlen(kIndexFileName) >= kMaxPath)
        return -1;
    const std::string indexPath = std::string(directory, directoryLength) + kIndexFileName;
    s.logPath = std::string(directory, directoryLength) + kLogFileName;
    s.indexPathWide = cvnHost::ToUtf16(indexPath);
    s.logPathWide = cvnHost::ToUtf16(s.logPath);
    s.debugPathWide = cvnHost::ToUtf16(std::string(directory, directoryLength) + kDebugFileName);

    ResetIndex(s);
    if (!LoadIndex(s) && !LoadIndex(s))
        return -1;
    if (!LogMatchesIndex(s)) {
        ResetIndex(s);
        if (!WriteIndexFile(s))
            return -1;
    }
    s.open = true;
    return 0;
}

int bvErrorLog_Write(const char* sourcePath, int line, const char* text)
{
    if (t_inLog)
        return -1;
    ReentryGuard guard;
    if (sourcePath == nullptr)
        sourcePath = "";
    if (text == nullptr)
        text = "";
    int result = -1;
    {
        LogState& s = State();
        std::lock_guard<std::mutex> lock(s.lock);
        if (!s.open)
            return -1;
        const uint32_t number = s.reportCounter - s.counterAtOpen;
        ++s.reportCounter;
        uint8_t record[kRecordBytes];
        BuildRecord(s, sourcePath, line, text, number, record);
        if (StoreReport(s, record))
            result = 0;
    }
    // Printed whatever the outcome, outside the lock so that a slow debug output holds no writer.
    PrintReport(sourcePath, line, text);
    return result;
}

int bvErrorLog_Debug(const char* sourcePath, int line, const char* text)
{
    if (t_inLog)
        return -1;
    ReentryGuard guard;
    char buffer[kDebugLineChars];
    int length = std::snprintf(buffer, sizeof buffer, "%s Ln:%d: %s", sourcePath != nullptr ? sourcePath : "", line,
                               text != nullptr ? text : "");
    if (length < 0)
        return -1;
    if (static_cast<size_t>(length) >= sizeof buffer - 1)
        length = static_cast<int>(sizeof buffer - 2);
    // One line a call: a text's own line breaks would split it.
    for (int i = 0; i < length; ++i) {
        if (buffer[i] == '\r' || buffer[i] == '\n')
            buffer[i] = ' ';
    }
    buffer[length++] = '\n';
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.lock);
    if (!s.open)
        return -1;
    uint32_t size = 0;
    {
        File file(s.debugPathWide, CVN_OPEN_READWRITE | CVN_OPEN_ALWAYS);
        if (!file.IsOpen() || cvnOS_GetFileSize(file.Handle(), &size) == 0)
            return -1;
        if (size + static_cast<uint64_t>(length) <= kDebugLogBytes)
            return file.SeekTo(size) && file.WriteAll(buffer, static_cast<uint32_t>(length)) ? 0 : -1;
    }
    File fresh(s.debugPathWide, CVN_OPEN_READWRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE);
    return fresh.IsOpen() && fresh.WriteAll(buffer, static_cast<uint32_t>(length)) ? 0 : -1;
}

int bvErrorLog_Close()
{
    return 0;
}

void bvErrorLog_InstallAsOSReporter()
{
    cvnOS_SetErrorReporter(&ReportFromOS);
}

void bvErrorLog_ResetForTest()
{
    ReentryGuard guard;
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.lock);
    s.open = false;
    s.index = Index{};
    s.logPath.clear();
    s.indexPathWide.clear();
    s.logPathWide.clear();
    s.debugPathWide.clear();
    s.recordsPerFile = kDefaultRecordsPerFile;
    s.reportCounter = 1;
    s.counterAtOpen = 0;
}
