#include "UgdsUndoJournal.h"

#include "cvnHost.h"
#include "cvnHostFileHook.h"

#include <algorithm>
#include <cstring>

namespace {

// Layout: magic, total bytes (u32), old length (u32), range count (u32), the file's write time
// in seconds (i64), per range offset (u32), length (u32) and the bytes, then the check word (u32)
// over everything before it. Journals of the first form have no write time.
constexpr char kMagic[8] = {'C', 'V', 'N', 'U', 'N', 'D', 'O', '2'};
constexpr char kFirstMagic[8] = {'C', 'V', 'N', 'U', 'N', 'D', 'O', '1'};
constexpr uint32_t kHeadBytes = 28;
constexpr uint32_t kFirstHeadBytes = 20;
constexpr uint32_t kMaxRanges = 16;
// A journal holds the bytes of one entry or one file tail; anything larger is not ours.
constexpr uint32_t kMaxJournalBytes = 64u << 20;

bool Valid(cvnHANDLE file) { return file != nullptr && file != CVN_INVALID_HANDLE_VALUE; }

struct Closer {
    cvnHANDLE file;
    ~Closer()
    {
        if (Valid(file))
            cvnOS_CloseFile(file);
    }
};

uint32_t Check(const uint8_t* bytes, size_t count)
{
    uint32_t h = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < count; ++i)
        h = (h ^ bytes[i]) * 16777619u;
    return h;
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t GetU32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }

bool WriteAllAt(cvnHANDLE file, uint32_t offset, const uint8_t* bytes, size_t count)
{
    if (offset > 0x7FFFFFFF || cvnOS_SeekFile(file, static_cast<int32_t>(offset), 0) != offset)
        return false;
    return count == 0 || cvnOS_WriteFile(file, bytes, static_cast<uint32_t>(count)) == static_cast<int32_t>(count);
}

}  // namespace

UgdsUndoJournal::UgdsUndoJournal(std::u16string target)
    : target_(std::move(target)), journal_(target_ + kUgdsUndoSuffix)
{
}

UgdsUndoJournal::~UgdsUndoJournal()
{
    if (!active_)
        return;
    Closer file{cvnOS_CreateFile(target_.c_str(), CVN_OPEN_READWRITE)};
    if (Valid(file.file))
        RollBack(file.file);
}

bool UgdsUndoJournal::Begin(cvnHANDLE file, std::initializer_list<Range> ranges)
{
    if (active_ || !Valid(file) || ranges.size() > kMaxRanges)
        return false;
    uint32_t size = 0;
    if (cvnOS_GetFileSize(file, &size) != 1)
        return false;
    length_ = size;
    saved_.clear();
    std::vector<uint8_t> image(kMagic, kMagic + sizeof(kMagic));
    PutU32(image, 0);  // total, set below
    PutU32(image, size);
    PutU32(image, 0);  // ranges, set below
    // The file's write time goes back with its bytes: the store tells changed files by it, and a
    // file restored at the next start is the one its index was made from.
    cvnOSFileInfo_t info{};
    const int64_t written = cvnOS_GetFileInfo(target_.c_str(), &info) == 1 ? cvnOS_TimeSeconds(info.lastWriteTime) : 0;
    PutU32(image, static_cast<uint32_t>(static_cast<uint64_t>(written)));
    PutU32(image, static_cast<uint32_t>(static_cast<uint64_t>(written) >> 32));
    for (const Range& r : ranges) {
        if (r.offset >= size || r.length == 0)
            continue;  // appended only: the cut to the old length undoes it
        const uint32_t length = std::min(r.length, size - r.offset);
        Saved saved{r.offset, std::vector<uint8_t>(length)};
        if (r.offset > 0x7FFFFFFF || cvnOS_SeekFile(file, static_cast<int32_t>(r.offset), 0) != r.offset ||
            cvnOS_ReadFile(file, saved.bytes.data(), length) != static_cast<int32_t>(length))
            return false;
        if (image.size() + length > kMaxJournalBytes)
            return false;
        PutU32(image, r.offset);
        PutU32(image, length);
        image.insert(image.end(), saved.bytes.begin(), saved.bytes.end());
        saved_.push_back(std::move(saved));
    }
    const uint32_t total = static_cast<uint32_t>(image.size() + 4);
    std::memcpy(image.data() + 8, &total, 4);
    const uint32_t count = static_cast<uint32_t>(saved_.size());
    std::memcpy(image.data() + 16, &count, 4);
    PutU32(image, Check(image.data(), image.size()));
    bool ok = false;
    {
        Closer out{cvnOS_CreateFile(journal_.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE)};
        ok = Valid(out.file) &&
             cvnOS_WriteFile(out.file, image.data(), static_cast<uint32_t>(image.size())) ==
                 static_cast<int32_t>(image.size()) &&
             cvnOS_FlushFile(out.file) == 1;
    }
    ok = ok && cvnHost::FlushFolderOf(journal_);
    if (!ok) {
        const uint32_t error = cvnOS_GetLastError();
        cvnOS_DeleteFile(journal_.c_str());
        cvnHost::SetLastError(error);
        return false;
    }
    active_ = true;
    return true;
}

bool UgdsUndoJournal::Remove()
{
    // The removal must itself survive a power loss, or the next start would undo a change
    // that was reported done.
    return cvnOS_DeleteFile(journal_.c_str()) == 1 && cvnHost::FlushFolderOf(journal_);
}

bool UgdsUndoJournal::Commit()
{
    if (!active_ || !Remove())
        return false;  // still active: the caller rolls the change back
    active_ = false;
    return true;
}

bool UgdsUndoJournal::Restore(cvnHANDLE file, uint32_t length, const std::vector<Saved>& saved)
{
    for (const Saved& s : saved)
        if (!WriteAllAt(file, s.offset, s.bytes.data(), s.bytes.size()))
            return false;
    return cvnOS_TruncateFile(file, length) == 1 && cvnOS_FlushFile(file) == 1;
}

bool UgdsUndoJournal::RollBack(cvnHANDLE file)
{
    if (!active_)
        return false;
    const uint32_t error = cvnOS_GetLastError();
    if (!Restore(file, length_, saved_)) {
        cvnHost::SetLastError(error);
        return false;  // the journal stays: the next start tries again
    }
    active_ = false;
    Remove();
    cvnHost::SetLastError(error);
    return true;
}

int UgdsUndoJournal::Recover(const std::u16string& journalPath)
{
    const size_t suffix = std::char_traits<char16_t>::length(kUgdsUndoSuffix);
    if (journalPath.size() <= suffix || journalPath.compare(journalPath.size() - suffix, suffix, kUgdsUndoSuffix) != 0)
        return -1;
    const std::u16string target = journalPath.substr(0, journalPath.size() - suffix);
    std::vector<uint8_t> image;
    {
        Closer in{cvnOS_CreateFile(journalPath.c_str(), CVN_OPEN_READ)};
        uint32_t size = 0;
        if (!Valid(in.file) || cvnOS_GetFileSize(in.file, &size) != 1)
            return -1;
        if (size <= kMaxJournalBytes) {
            image.resize(size);
            if (size != 0 && cvnOS_ReadFile(in.file, image.data(), size) != static_cast<int32_t>(size))
                return -1;
        }
    }
    // Bounded parse: every length is checked against what is left.
    std::vector<Saved> saved;
    const bool first = image.size() >= sizeof(kFirstMagic) && std::memcmp(image.data(), kFirstMagic, sizeof(kFirstMagic)) == 0;
    const uint32_t head = first ? kFirstHeadBytes : kHeadBytes;
    bool complete = image.size() >= head + 4 &&
                    (first || std::memcmp(image.data(), kMagic, sizeof(kMagic)) == 0) &&
                    GetU32(image.data() + 8) == image.size() &&
                    Check(image.data(), image.size() - 4) == GetU32(image.data() + image.size() - 4);
    uint32_t length = 0;
    int64_t written = 0;
    if (complete) {
        length = GetU32(image.data() + 12);
        const uint32_t count = GetU32(image.data() + 16);
        if (!first)
            written = static_cast<int64_t>(GetU32(image.data() + 20) | static_cast<uint64_t>(GetU32(image.data() + 24)) << 32);
        size_t at = head;
        const size_t end = image.size() - 4;
        for (uint32_t i = 0; complete && i < count; ++i) {
            if (count > kMaxRanges || end - at < 8) {
                complete = false;
                break;
            }
            const uint32_t offset = GetU32(image.data() + at);
            const uint32_t bytes = GetU32(image.data() + at + 4);
            at += 8;
            if (bytes > end - at) {
                complete = false;
                break;
            }
            saved.push_back({offset, std::vector<uint8_t>(image.data() + at, image.data() + at + bytes)});
            at += bytes;
        }
        complete = complete && at == end;
    }
    if (!complete)
        return cvnOS_DeleteFile(journalPath.c_str()) == 1 && cvnHost::FlushFolderOf(journalPath) ? 0 : -1;
    cvnOSFileInfo_t info;
    if (cvnOS_GetFileInfo(target.c_str(), &info) != 1) {
        // The file went (its last entry deleted, or removed by the user): nothing to restore.
        return cvnOS_DeleteFile(journalPath.c_str()) == 1 && cvnHost::FlushFolderOf(journalPath) ? 0 : -1;
    }
    {
        Closer file{cvnOS_CreateFile(target.c_str(), CVN_OPEN_READWRITE)};
        if (!Valid(file.file) || !Restore(file.file, length, saved))
            return -1;
    }
    // Without its write time the restored file would read as changed and be indexed anew.
    if (written != 0)
        cvnOS_SetFileTime(target.c_str(), written);
    return cvnOS_DeleteFile(journalPath.c_str()) == 1 && cvnHost::FlushFolderOf(journalPath) ? 1 : -1;
}

int UgdsUndoJournal::RecoverFolder(const std::u16string& folder)
{
    std::u16string base = folder;
    if (!base.empty() && base.back() != u'\\' && base.back() != u'/')
        base += u'\\';
    const std::u16string pattern = base + u"*" + kUgdsUndoSuffix;
    std::vector<std::u16string> found;
    cvnOSFindData_t data;
    cvnHANDLE search = cvnOS_FindFirst(pattern.c_str(), &data);
    if (search == nullptr || search == CVN_INVALID_HANDLE_VALUE)
        return 0;
    do {
        if (!cvnOS_IsDirectory(&data))
            found.push_back(base + data.name);
    } while (cvnOS_FindNext(search, &data));
    cvnOS_FindClose(search);
    int failed = 0;
    for (const std::u16string& journal : found)
        if (Recover(journal) < 0)
            ++failed;
    return failed;
}
