// The file test hook and the folder flush.
#include "cvnHostFileHook.h"

#include "cvnHost.h"
#include "cvnHostPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>

namespace cvnHost {
namespace {

std::atomic<bool> installed{false};

std::mutex& HookMutex()
{
    static std::mutex* mutex = new std::mutex;  // files may be written during static destruction
    return *mutex;
}

std::shared_ptr<FileHook>& Hook()
{
    static auto* hook = new std::shared_ptr<FileHook>;
    return *hook;
}

}  // namespace

void SetFileHook(FileHook hook)
{
    std::lock_guard lock(HookMutex());
    Hook() = hook ? std::make_shared<FileHook>(std::move(hook)) : nullptr;
    installed.store(Hook() != nullptr, std::memory_order_release);
}

bool FileHookInstalled()
{
    return installed.load(std::memory_order_acquire);
}

std::optional<FileFault> CheckFileHook(const FileOperation& operation)
{
    std::shared_ptr<FileHook> hook;
    {
        std::lock_guard lock(HookMutex());
        hook = Hook();
    }
    // Called outside the lock: the hook may write files itself.
    return hook ? (*hook)(operation) : std::nullopt;
}

bool FlushFolderOf(std::u16string_view devicePath)
{
    const std::optional<ResolvedPath> resolved = ResolveDevicePath(devicePath);
    if (!resolved)
        return false;
    if (FileHookInstalled()) {
        if (const std::optional<FileFault> fault =
                CheckFileHook({FileOperation::Kind::FolderSync, resolved->parentPath, 0, 0})) {
            SetLastError(fault->error);
            return false;
        }
    }
    const int fd = ::open(resolved->parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok) {
        SetLastError(ErrorFromErrno(err));
        return false;
    }
    return true;
}

}  // namespace cvnHost
