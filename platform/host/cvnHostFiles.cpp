// Files of the device file system over POSIX file descriptors.
// The device's sharing rules need to know which files the layer holds open: a process-wide
// table keyed by (device, inode) counts the handles of each file and marks the ones opened
// without sharing.
#include "cvnHostFile.h"

#include "cvnHostFileHook.h"
#include "cvnHostMemory.h"
#include "cvnHostPaths.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace cvnHost {
namespace {

constexpr uint32_t kMaxTransfer = 0x7FFFFFFF;  // results are signed 32-bit
constexpr size_t kCopyBuffer = 128 * 1024;

class ShareTable {
public:
    bool Acquire(uint64_t device, uint64_t inode, Sharing sharing)
    {
        std::lock_guard lock(mutex_);
        Entry& entry = entries_[{device, inode}];
        if (entry.exclusive || (sharing == Sharing::None && entry.handles > 0)) {
            if (entry.handles == 0)
                entries_.erase({device, inode});
            return false;
        }
        ++entry.handles;
        entry.exclusive = sharing == Sharing::None;
        return true;
    }
    void Drop(uint64_t device, uint64_t inode)
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find({device, inode});
        if (it != entries_.end() && --it->second.handles == 0)
            entries_.erase(it);
    }
    bool Held(uint64_t device, uint64_t inode)
    {
        std::lock_guard lock(mutex_);
        return entries_.count({device, inode}) != 0;
    }

private:
    struct Entry {
        int handles = 0;
        bool exclusive = false;
    };
    std::mutex mutex_;
    std::map<std::pair<uint64_t, uint64_t>, Entry> entries_;
};

ShareTable& Shares()
{
    static ShareTable* table = new ShareTable;  // files may close after static destruction
    return *table;
}

// A failed call on a path: ENOENT means a missing folder when the parent does not exist.
bool FailPath(int err, const ResolvedPath& path)
{
    if (err == ENOENT || err == ENOTDIR)
        SetLastError(path.parentExists ? kErrorFileNotFound : kErrorPathNotFound);
    else
        SetLastError(ErrorFromErrno(err));
    return false;
}

bool Fail(int err)
{
    SetLastError(ErrorFromErrno(err));
    return false;
}

}  // namespace

FileStat FileStatFrom(const struct ::stat& st)
{
    FileStat out;
    out.directory = S_ISDIR(st.st_mode);
    out.readOnly = (st.st_mode & S_IWUSR) == 0;
    out.size = out.directory ? 0 : static_cast<uint64_t>(st.st_size);
    out.accessTime = st.st_atim.tv_sec;
    out.writeTime = st.st_mtim.tv_sec;
    out.creationTime = out.writeTime;
    return out;
}

File::File(int fd, unsigned access, uint64_t device, uint64_t inode, std::string hostPath)
    : Object(kKind), fd_(fd), access_(access), device_(device), inode_(inode), hostPath_(std::move(hostPath))
{
}

File::~File()
{
    ::close(fd_);
    Shares().Drop(device_, inode_);
}

std::optional<uint32_t> File::Read(void* buffer, uint32_t count)
{
    if (!(access_ & kAccessRead)) {
        SetLastError(kErrorAccessDenied);
        return std::nullopt;
    }
    if (count && !buffer) {
        SetLastError(kErrorInvalidParameter);
        return std::nullopt;
    }
    count = std::min(count, kMaxTransfer);
    atStart_ = false;
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += static_cast<uint32_t>(n);
    }
    return done;
}

std::optional<uint32_t> File::Write(const void* buffer, uint32_t count)
{
    if (!(access_ & (kAccessWrite | kAccessAppend))) {
        SetLastError(kErrorAccessDenied);
        return std::nullopt;
    }
    if (count && !buffer) {
        SetLastError(kErrorInvalidParameter);
        return std::nullopt;
    }
    count = std::min(count, kMaxTransfer);
    atStart_ = false;
    std::optional<FileFault> fault;
    if (FileHookInstalled()) {
        const off_t position = ::lseek(fd_, 0, SEEK_CUR);
        fault = CheckFileHook({FileOperation::Kind::Write, hostPath_, position < 0 ? 0 : static_cast<uint64_t>(position),
                               count});
        if (fault)
            count = std::min(count, fault->bytesBefore);
    }
    uint32_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
            return std::nullopt;
        }
        done += static_cast<uint32_t>(n);
    }
    if (fault) {
        SetLastError(fault->error);
        return std::nullopt;
    }
    return done;
}

std::optional<uint64_t> File::Seek(int64_t distance, int origin)
{
    int whence;
    switch (origin) {
    case 0: whence = SEEK_SET; break;
    case 1: whence = SEEK_CUR; break;
    case 2: whence = SEEK_END; break;
    default:
        SetLastError(kErrorInvalidParameter);
        return std::nullopt;
    }
    if (atStart_ && distance == 0 && whence == SEEK_SET)
        return 0;
    const off_t position = ::lseek(fd_, distance, whence);
    if (position < 0) {
        SetLastError(errno == EINVAL ? kErrorNegativeSeek : ErrorFromErrno(errno));
        return std::nullopt;
    }
    atStart_ = position == 0;
    return static_cast<uint64_t>(position);
}

std::optional<FileStat> File::Stat() const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        Fail(errno);
        return std::nullopt;
    }
    return FileStatFrom(st);
}

bool File::SetLength(uint64_t length)
{
    if (!(access_ & kAccessWrite)) {
        SetLastError(kErrorAccessDenied);
        return false;
    }
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0)
        return Fail(errno);
    return true;
}

bool File::Flush()
{
    if (FileHookInstalled()) {
        if (const std::optional<FileFault> fault = CheckFileHook({FileOperation::Kind::Sync, hostPath_, 0, 0})) {
            SetLastError(fault->error);
            return false;
        }
    }
    if (::fsync(fd_) != 0)
        return Fail(errno);
    return true;
}

bool File::StartWriteBack()
{
#if defined(__linux__)
    if (::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE) != 0)
        return Fail(errno);
#endif
    return true;
}

bool File::SetCreationTime(int64_t seconds)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
    if (::futimens(fd_, times) != 0)
        return Fail(errno);
    // A file system may clamp times it cannot hold; report that rather than a wrong date.
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return Fail(errno);
    if (st.st_mtim.tv_sec != seconds) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    return true;
}

const void* File::MapView(uint64_t offset, size_t count)
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        Fail(errno);
        return nullptr;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (!(access_ & kAccessRead) || count == 0 || offset % kFileViewGranularity != 0 || offset >= size ||
        count > size - offset) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    void* view = ::mmap(nullptr, count, PROT_READ, MAP_SHARED, fd_, static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        Fail(errno);
        return nullptr;
    }
    KeepFileView(view, count);
    return view;
}

Ref<File> OpenFile(std::u16string_view path, unsigned access, Disposition disposition, Sharing sharing)
{
    const bool writeData = access & kAccessWrite;
    if (disposition == Disposition::TruncateExisting && !writeData) {
        SetLastError(kErrorInvalidParameter);
        return {};
    }
    const std::optional<ResolvedPath> resolved = ResolveDevicePath(path);
    if (!resolved)
        return {};

    // Emptying needs a writable descriptor even when the caller asked only to read.
    const bool mayEmpty = disposition == Disposition::CreateAlways || disposition == Disposition::TruncateExisting;
    const bool needRead = access & kAccessRead;
    const bool needWrite = writeData || (access & kAccessAppend) || mayEmpty;
    int flags = O_CLOEXEC | O_NOCTTY;
    flags |= needRead && needWrite ? O_RDWR : needWrite ? O_WRONLY : O_RDONLY;
    if ((access & kAccessAppend) && !writeData)
        flags |= O_APPEND;

    // Inside a scan the parent folder is open: the file is reached by its name alone.
    const int at = resolved->parentFd >= 0 ? resolved->parentFd : AT_FDCWD;
    const char* host = resolved->parentFd >= 0 ? resolved->Leaf() : resolved->hostPath.c_str();
    int fd = -1;
    bool existed = true;
    switch (disposition) {
    case Disposition::OpenExisting:
    case Disposition::TruncateExisting:
        fd = ::openat(at, host, flags);
        break;
    case Disposition::CreateNew:
        fd = ::openat(at, host, flags | O_CREAT | O_EXCL, 0666);
        existed = false;
        break;
    case Disposition::CreateAlways:
    case Disposition::OpenAlways:
        // Open first, then create exclusively, so that we know which happened.
        for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
            fd = ::openat(at, host, flags);
            existed = fd >= 0;
            if (fd < 0 && errno == ENOENT)
                fd = ::openat(at, host, flags | O_CREAT | O_EXCL, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        break;
    }
    if (fd < 0) {
        FailPath(errno, *resolved);
        return {};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        Fail(err);
        return {};
    }
    if (!Shares().Acquire(st.st_dev, st.st_ino, sharing)) {
        ::close(fd);
        SetLastError(kErrorSharingViolation);
        return {};
    }
    Ref<File> file = MakeRef<File>(fd, access, st.st_dev, st.st_ino, resolved->hostPath);
    // Emptied only once the sharing check has passed, so a refused open destroys nothing.
    if ((disposition == Disposition::CreateAlways && existed) || disposition == Disposition::TruncateExisting) {
        if (::ftruncate(fd, 0) != 0) {
            Fail(errno);
            return {};
        }
    }
    const bool reportExisting =
        existed && (disposition == Disposition::CreateAlways || disposition == Disposition::OpenAlways);
    SetLastError(reportExisting ? kErrorAlreadyExists : kErrorSuccess);
    return file;
}

std::optional<FileStat> StatPath(std::u16string_view path)
{
    const std::optional<ResolvedPath> resolved = ResolveDevicePath(path);
    if (!resolved)
        return std::nullopt;
    if (resolved->leafStat)
        return resolved->leafStat;
    struct stat st {};
    const int looked = resolved->parentFd >= 0 ? ::fstatat(resolved->parentFd, resolved->Leaf(), &st, 0)
                                               : ::stat(resolved->hostPath.c_str(), &st);
    if (looked != 0) {
        FailPath(errno, *resolved);
        return std::nullopt;
    }
    return FileStatFrom(st);
}

bool MoveFile(std::u16string_view from, std::u16string_view to)
{
    const std::optional<ResolvedPath> source = ResolveDevicePath(from);
    if (!source)
        return false;
    const std::optional<ResolvedPath> target = ResolveDevicePath(to);
    if (!target)
        return false;
    struct stat st {};
    if (::lstat(source->hostPath.c_str(), &st) != 0)
        return FailPath(errno, *source);
    struct stat followed {};
    if (::stat(source->hostPath.c_str(), &followed) == 0 && Shares().Held(followed.st_dev, followed.st_ino)) {
        SetLastError(kErrorSharingViolation);
        return false;
    }
    std::string destination = target->hostPath;
    if (target->exists) {
        struct stat existing {};
        if (::lstat(target->hostPath.c_str(), &existing) == 0 && existing.st_dev == st.st_dev &&
            existing.st_ino == st.st_ino) {
            // The same entry: on FAT this renames it to the case given.
            destination = target->parentPath + '/' + target->givenLeaf;
            if (destination == source->hostPath)
                return true;
        } else {
            SetLastError(kErrorAlreadyExists);
            return false;
        }
    } else if (!target->parentExists) {
        SetLastError(kErrorPathNotFound);
        return false;
    }
    if (::renameat2(AT_FDCWD, source->hostPath.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) {
            SetLastError(errno == EEXIST ? kErrorAlreadyExists : ErrorFromErrno(errno));
            return false;
        }
        // A file system without RENAME_NOREPLACE.
        struct stat existing {};
        if (::lstat(destination.c_str(), &existing) == 0) {
            SetLastError(kErrorAlreadyExists);
            return false;
        }
        if (::rename(source->hostPath.c_str(), destination.c_str()) != 0)
            return Fail(errno);
    }
    return true;
}

bool CopyFile(std::u16string_view from, std::u16string_view to, bool failIfExists)
{
    Ref<File> source = OpenFile(from, kAccessRead, Disposition::OpenExisting, Sharing::ReadWrite);
    if (!source)
        return false;
    struct stat sourceStat {};
    if (::fstat(source->fd_, &sourceStat) != 0)
        return Fail(errno);
    const std::optional<ResolvedPath> targetPath = ResolveDevicePath(to);
    if (!targetPath)
        return false;
    // No sharing on the target: a copy onto the source itself is refused before it is emptied.
    Ref<File> target = OpenFile(to, kAccessWrite, failIfExists ? Disposition::CreateNew : Disposition::CreateAlways,
                                Sharing::None);
    if (!target)
        return false;

    bool ok = true;
    uint32_t error = kErrorSuccess;
    std::vector<char> buffer(kCopyBuffer);
    for (;;) {
        const std::optional<uint32_t> got = source->Read(buffer.data(), static_cast<uint32_t>(buffer.size()));
        if (!got) {
            ok = false;
            break;
        }
        if (*got == 0)
            break;
        if (!target->Write(buffer.data(), *got)) {
            ok = false;
            break;
        }
    }
    if (ok) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, sourceStat.st_mtim};
        ok = ::fchmod(target->fd_, sourceStat.st_mode & 0777) == 0 && ::futimens(target->fd_, times) == 0;
        if (!ok)
            Fail(errno);
    }
    if (!ok) {
        error = LastError();
        struct stat created {};
        struct stat named {};
        if (::fstat(target->fd_, &created) == 0 && ::lstat(targetPath->hostPath.c_str(), &named) == 0 &&
            created.st_dev == named.st_dev && created.st_ino == named.st_ino)
            ::unlink(targetPath->hostPath.c_str());
        SetLastError(error);
        return false;
    }
    SetLastError(kErrorSuccess);
    return true;
}

bool CreateDirectory(std::u16string_view path)
{
    const std::optional<ResolvedPath> resolved = ResolveDevicePath(path);
    if (!resolved)
        return false;
    if (resolved->exists) {
        SetLastError(kErrorAlreadyExists);
        return false;
    }
    if (::mkdir(resolved->hostPath.c_str(), 0777) != 0) {
        if (errno == EEXIST) {
            SetLastError(kErrorAlreadyExists);
            return false;
        }
        return FailPath(errno, *resolved);
    }
    return true;
}

bool RemoveDirectory(std::u16string_view path)
{
    const std::optional<ResolvedPath> resolved = ResolveDevicePath(path);
    if (!resolved)
        return false;
    struct stat st {};
    if (::lstat(resolved->hostPath.c_str(), &st) != 0)
        return FailPath(errno, *resolved);
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(kErrorPathNotFound);
        return false;
    }
    if (::rmdir(resolved->hostPath.c_str()) != 0) {
        SetLastError(errno == ENOTEMPTY || errno == EEXIST ? kErrorDirNotEmpty : ErrorFromErrno(errno));
        return false;
    }
    FlushPathCache();
    return true;
}

namespace {

// A file, or a link itself (never what it leads to), as the leaf link rule says. Refused: a folder,
// and a file a handle holds (through a followed link, what the link leads to).
bool DeleteLeaf(std::u16string_view path, LeafLink leafLink)
{
    const std::optional<ResolvedPath> resolved = ResolveDevicePath(path, leafLink);
    if (!resolved)
        return false;
    struct stat st {};
    if (::lstat(resolved->hostPath.c_str(), &st) != 0)
        return FailPath(errno, *resolved);
    if (S_ISDIR(st.st_mode)) {
        SetLastError(kErrorAccessDenied);
        return false;
    }
    struct stat held = st;
    const bool looked = !S_ISLNK(st.st_mode) ||
                        (leafLink == LeafLink::Follow && ::stat(resolved->hostPath.c_str(), &held) == 0);
    if (looked && Shares().Held(held.st_dev, held.st_ino)) {
        SetLastError(kErrorSharingViolation);
        return false;
    }
    if (::unlink(resolved->hostPath.c_str()) != 0)
        return FailPath(errno, *resolved);
    return true;
}

}  // namespace

bool DeleteFile(std::u16string_view path)
{
    return DeleteLeaf(path, LeafLink::Follow);
}

std::optional<FindEntry> EntryAt(std::u16string_view path)
{
    const std::optional<ResolvedPath> resolved = ResolveDevicePath(path, LeafLink::Keep);
    if (!resolved)
        return std::nullopt;
    struct stat st {};
    if (!resolved->exists || ::lstat(resolved->hostPath.c_str(), &st) != 0) {
        FailPath(resolved->exists ? errno : ENOENT, *resolved);
        return std::nullopt;
    }
    FindEntry entry;
    entry.link = S_ISLNK(st.st_mode);
    entry.special = !entry.link && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    entry.stat = FileStatFrom(st);
    entry.name = ToUtf16(resolved->Leaf());
    return entry;
}

bool DeleteEntry(std::u16string_view path)
{
    return DeleteLeaf(path, LeafLink::Keep);
}

FILE* OpenStream(std::u16string_view path, std::u16string_view mode)
{
    const std::string given = ToUtf8(mode);
    if (given.empty() || (given[0] != 'r' && given[0] != 'w' && given[0] != 'a')) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    std::string host(1, given[0]);
    bool plus = false;
    for (size_t i = 1; i < given.size() && given[i] != ','; ++i) {
        const char c = given[i];
        if (c == '+')
            plus = true;
        else if (c != 'b' && c != 't') {
            SetLastError(kErrorInvalidParameter);
            return nullptr;
        }
    }
    if (plus)
        host += '+';
    host += 'e';  // close on exec
    const std::optional<ResolvedPath> resolved = ResolveDevicePath(path);
    if (!resolved)
        return nullptr;
    FILE* stream = std::fopen(resolved->hostPath.c_str(), host.c_str());
    if (!stream) {
        FailPath(errno, *resolved);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(::fileno(stream), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(stream);
        SetLastError(kErrorAccessDenied);
        return nullptr;
    }
    return stream;
}

}  // namespace cvnHost
