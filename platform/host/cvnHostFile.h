// Files and folders of the device file system, with the device's sharing rules.
// Every path is a device path (see ResolvePath). Failures return false/null/nullopt and set
// the last error to the Windows code.
#pragma once

#include "cvnHostObject.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace cvnHost {

// Access bits of OpenFile. Append without write access sends every write to the end of the
// file; with write access it adds nothing (writes go to the file position), as on the device.
constexpr unsigned kAccessRead = 0x1;
constexpr unsigned kAccessWrite = 0x2;
constexpr unsigned kAccessAppend = 0x4;

enum class Disposition {
    OpenExisting,
    CreateNew,         // fails with kErrorFileExists when the file exists
    CreateAlways,      // an existing file is emptied (last error kErrorAlreadyExists)
    OpenAlways,        // created when missing (last error kErrorAlreadyExists when it existed)
    TruncateExisting,  // needs write access
};

// ReadWrite: other handles may read and write the file meanwhile. None: fails with
// kErrorSharingViolation while another handle holds the file, and keeps others out.
// A file held by a handle cannot be deleted or moved (the device shares no delete access).
enum class Sharing { ReadWrite, None };

// Times are seconds since 1970, 64-bit, negative before 1970. Linux keeps no settable birth
// time, so the creation time is the last-write time: that way a creation time set through
// File::SetCreationTime reads back as set.
struct FileStat {
    bool directory = false;
    bool readOnly = false;
    uint64_t size = 0;
    int64_t creationTime = 0;
    int64_t accessTime = 0;
    int64_t writeTime = 0;
};
FileStat FileStatFrom(const struct ::stat& st);

class File final : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::File;

    File(int fd, unsigned access, uint64_t device, uint64_t inode, std::string hostPath = {});
    ~File() override;

    // Bytes read (0 at the end), bytes written; at most 0x7FFFFFFF per call.
    std::optional<uint32_t> Read(void* buffer, uint32_t count);
    std::optional<uint32_t> Write(const void* buffer, uint32_t count);
    // Origin 0 start, 1 current position, 2 end; another origin fails without moving.
    std::optional<uint64_t> Seek(int64_t distance, int origin);
    std::optional<FileStat> Stat() const;
    // Cuts or extends the file to length; the file position does not move.
    bool SetLength(uint64_t length);
    bool Flush();
    // Asks the system to start writing the file's data out, without waiting for it: a later
    // Flush then waits less. Only a start (Flush is still what makes the data safe); false and
    // the last error when refused.
    bool StartWriteBack();
    // Sets the creation time (see FileStat); fails when the file system cannot hold it.
    bool SetCreationTime(int64_t seconds);
    // A read-only view of count bytes from offset, a multiple of kFileViewGranularity, all
    // inside the file (a view past the end would fault when read). It stays valid after the
    // handle is closed; UnmapView (cvnHostMemory.h) releases it. Null and the last error
    // (kErrorInvalidParameter for a range the file does not hold).
    const void* MapView(uint64_t offset, size_t count);

private:
    friend bool CopyFile(std::u16string_view, std::u16string_view, bool);

    int fd_;
    // Nothing moved the position since the open: a seek to the start needs no call.
    bool atStart_ = true;
    unsigned access_;
    uint64_t device_;
    uint64_t inode_;
    std::string hostPath_;  // for the test hook (cvnHostFileHook.h)
};

// Where file views may start: the device's allocation granularity.
constexpr uint64_t kFileViewGranularity = 65536;

Ref<File> OpenFile(std::u16string_view path, unsigned access, Disposition disposition, Sharing sharing);
std::optional<FileStat> StatPath(std::u16string_view path);
// Fails with kErrorAlreadyExists when the target exists (a change of case only is a rename).
bool MoveFile(std::u16string_view from, std::u16string_view to);
// Copies data, permissions and last-write time; a failed copy leaves no target behind.
bool CopyFile(std::u16string_view from, std::u16string_view to, bool failIfExists);
// One level; kErrorAlreadyExists when it exists.
bool CreateDirectory(std::u16string_view path);
// Removes an empty folder: kErrorDirNotEmpty while it holds anything, kErrorPathNotFound when
// it is not a folder.
bool RemoveDirectory(std::u16string_view path);
bool DeleteFile(std::u16string_view path);
// Sets or clears the read-only attribute (the owner's write permission); the other
// permissions stay. False and the last error when the path does not resolve or is missing.
bool SetFileReadOnly(std::u16string_view path, bool readOnly);
// A run-time library stream; mode as on the device: r, w or a, then any of "+", "b", "t".
FILE* OpenStream(std::u16string_view path, std::u16string_view mode);

struct FindEntry {
    FileStat stat;
    std::u16string name;
    // The entry is a symbolic link; stat describes its target when that lies inside the root.
    bool link = false;
    // Neither a file, a folder nor a link: a pipe, a socket, a device (a system entry).
    bool special = false;
};

// What a search reads of each entry. Kinds: only whether it is a folder, as the folder's
// listing gives it (a walk that wants names alone then looks at no entry on its own; an entry
// removed after FindFirst still comes). Links, and entries whose kind the listing leaves
// open, are looked at in full either way.
enum class FindDetail { Full, Kinds };

// A search of one folder: the names matching at FindFirst, each read when it is reached.
class Search final : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Search;

    struct Name {
        std::string name;
        unsigned char type = 0;  // the listing's DT_* kind
    };

    // folderFd: the folder, open, which the search then owns (-1: by path).
    Search(std::string folder, std::vector<Name> names, int folderFd = -1, FindDetail detail = FindDetail::Full);
    ~Search() override;
    // The next entry; false and kErrorNoMoreFiles when none is left.
    bool Next(FindEntry& entry);

private:
    std::string folder_;
    // Entries are looked at relative to it: no walk down the whole path for each one.
    int folderFd_ = -1;
    std::vector<Name> names_;
    size_t next_ = 0;
    FindDetail detail_ = FindDetail::Full;
};

// The entry a path names, a link as its last component not followed: for a walk that must
// never pass through a link. A link's stat is the link's own (never a folder); only the folders
// above must resolve. Nullopt and the last error (kErrorFileNotFound, kErrorPathNotFound).
std::optional<FindEntry> EntryAt(std::u16string_view path);
// Removes a file or a link itself, never what a link leads to (which may lie out of the root,
// or nowhere). Refused as DeleteFile refuses: a folder, a file a handle holds.
bool DeleteEntry(std::u16string_view path);

// Pattern: a folder and a last component with "*" and "?", matched case-insensitively.
// The first entry and the search; null (kErrorFileNotFound) when nothing matches.
Ref<Search> FindFirst(std::u16string_view pattern, FindEntry& first, FindDetail detail = FindDetail::Full);

}  // namespace cvnHost
