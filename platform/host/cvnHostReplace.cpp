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

}  // namespace cvnHost
