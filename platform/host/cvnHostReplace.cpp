// Atomic replacement over rename(2), which replaces an existing target in one step.
#include "cvnHostReplace.h"

#include "cvnHost.h"
#include "cvnHostPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

namespace cvnHost {
namespace {

bool Fail(int err)
{
    SetLastError(ErrorFromErrno(err));
    return false;
}

// The rename is an entry of the folder: only flushing the folder makes it durable.
bool FlushFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno);
    const bool ok = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    return ok ? true : Fail(err);
}

}  // namespace

bool ReplaceFile(std::u16string_view from, std::u16string_view to)
{
    const std::optional<ResolvedPath> source = ResolveDevicePath(from);
    if (!source)
        return false;
    const std::optional<ResolvedPath> target = ResolveDevicePath(to);
    if (!target)
        return false;
    struct stat st {};
    if (::lstat(source->hostPath.c_str(), &st) != 0) {
        SetLastError(source->parentExists ? kErrorFileNotFound : kErrorPathNotFound);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        SetLastError(kErrorAccessDenied);
        return false;
    }
    if (!target->parentExists) {
        SetLastError(kErrorPathNotFound);
        return false;
    }
    if (::rename(source->hostPath.c_str(), target->hostPath.c_str()) != 0)
        return Fail(errno);
    if (!FlushFolder(target->parentPath))
        return false;
    SetLastError(kErrorSuccess);
    return true;
}

bool WriteOwnerOnlyFile(std::u16string_view path, const void* bytes, size_t count)
{
    const std::optional<ResolvedPath> target = ResolveDevicePath(path);
    if (!target)
        return false;
    if (!target->parentExists) {
        SetLastError(kErrorPathNotFound);
        return false;
    }
    const std::string temporary = target->hostPath + ".tmp";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Fail(errno);
    // The mask of the process may take bits away, never add them: set exactly 0600.
    bool ok = ::fchmod(fd, 0600) == 0;
    const char* next = static_cast<const char*>(bytes);
    size_t left = count;
    while (ok && left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok) {
            next += written;
            left -= static_cast<size_t>(written);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temporary.c_str(), target->hostPath.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return Fail(err != 0 ? err : EIO);
    }
    if (!FlushFolder(target->parentPath))
        return false;
    SetLastError(kErrorSuccess);
    return true;
}

}  // namespace cvnHost
