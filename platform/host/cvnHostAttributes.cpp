#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostPaths.h"

#include <sys/stat.h>

#include <cerrno>

namespace cvnHost {

bool SetFileReadOnly(std::u16string_view path, bool readOnly)
{
    const std::optional<ResolvedPath> resolved = ResolveDevicePath(path);
    if (!resolved)
        return false;
    struct ::stat st{};
    if (::stat(resolved->hostPath.c_str(), &st) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    const mode_t mode = readOnly ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
    if (::chmod(resolved->hostPath.c_str(), mode & 07777) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

}  // namespace cvnHost
