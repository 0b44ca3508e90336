#include "cvnHostStorage.h"

#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostPaths.h"


#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace cvnHost {
namespace {

struct StorageState {
    std::mutex mutex;
    std::vector<StorageRequest> requests;
    std::function<bool(StorageRequest::Kind)> failureHook;
    bool dismounted = false;
};

StorageState& State()
{
    static StorageState* state = new StorageState;  // used until the last thread ends
    return *state;
}

// The card's folder on the host: present, a real folder (not a link), strictly inside the root
// once every link is followed.
std::optional<std::filesystem::path> CardFolder(const std::u16string& folder)
{
    namespace fs = std::filesystem;
    const std::optional<std::string> host = folder.empty() ? std::nullopt : ResolvePath(folder);
    std::error_code error;
    if (!host || !fs::is_directory(fs::symlink_status(*host, error)) || !StaysInsideRoot(*host)) {
        SetLastError(kErrorPathNotFound);
        return std::nullopt;
    }
    const fs::path card = fs::canonical(*host, error);
    const fs::path root = error ? fs::path() : fs::canonical(DeviceRoot(), error);
    if (error || card == root) {
        SetLastError(kErrorAccessDenied);
        return std::nullopt;
    }
    return card;
}

bool EmptyFolder(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    if (error)
        return false;
    bool all = true;
    for (const fs::path& entry : entries) {
        // remove_all removes a link itself and never descends through one.
        std::error_code removeError;
        fs::remove_all(entry, removeError);
        all = all && !removeError;
    }
    return all;
}

bool Run(StorageRequest::Kind kind)
{
    StorageState& s = State();
    StorageRequest request;
    request.kind = kind;
    request.folder = SdCardFolder();
    std::function<bool(StorageRequest::Kind)> hook;
    bool dismounted = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        hook = s.failureHook;
        dismounted = s.dismounted;
    }
    const std::optional<std::filesystem::path> card = CardFolder(request.folder);
    if (!card) {
        // Already set by CardFolder.
    } else if (hook && hook(kind)) {
        SetLastError(kErrorGenFailure);
    } else {
        switch (kind) {
        case StorageRequest::Kind::Dismount:
            request.succeeded = !dismounted;
            break;
        case StorageRequest::Kind::Format:
            request.succeeded = dismounted && EmptyFolder(*card);
            break;
        case StorageRequest::Kind::Mount:
            request.succeeded = dismounted;
            break;
        }
        if (!request.succeeded)
            SetLastError(kind == StorageRequest::Kind::Format && dismounted ? kErrorAccessDenied : kErrorNotSupported);
    }
    std::lock_guard<std::mutex> lock(s.mutex);
    if (request.succeeded && kind != StorageRequest::Kind::Format)
        s.dismounted = kind == StorageRequest::Kind::Dismount;
    s.requests.push_back(request);
    return request.succeeded;
}

}  // namespace

bool DismountSdCard() { return Run(StorageRequest::Kind::Dismount); }
bool FormatSdCard() { return Run(StorageRequest::Kind::Format); }
bool MountSdCard() { return Run(StorageRequest::Kind::Mount); }

bool SdCardMounted()
{
    {
        StorageState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.dismounted)
            return false;
    }
    return SdCardPresent();
}

std::vector<StorageRequest> StorageRequests()
{
    StorageState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.requests;
}

void ClearStorageRequests()
{
    StorageState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.requests.clear();
    s.dismounted = false;
}

void SetStorageFailureHook(std::function<bool(StorageRequest::Kind)> hook)
{
    StorageState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.failureHook = std::move(hook);
}

}  // namespace cvnHost
