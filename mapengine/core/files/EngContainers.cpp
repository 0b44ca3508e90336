#include "EngContainers.h"

#include "CVFileSystem.h"

int EngMountContainer(const char* path, CVFSImageHandler** handler)
{
    EngMountRecord record;
    record.path = path;
    return CVFileSystem::MountImage(record, handler);
}

int EngMountContainers(const EngMountRecord* records, uint32_t count)
{
    if (records == nullptr && count > 0) {
        return 0;
    }
    int all = 1;
    for (uint32_t i = 0; i < count; ++i) {
        if (CVFileSystem::MountImage(records[i], nullptr) < 0) {
            all = 0;
        }
    }
    return all;
}

void EngReleaseContainer(int index)
{
    if (CVFileSystem* vfs = CVFileSystem::GetInstance()) {
        vfs->ReleaseUse(index);
    }
}

void EngReleaseContainerByName(const char* path)
{
    CVFileSystem* vfs = CVFileSystem::GetInstance();
    if (vfs == nullptr) {
        return;
    }
    CVFileSystem::Hold hold(vfs);
    vfs->ReleaseUse(vfs->FindImage(path));
}

namespace {

// Runs work on the container's entry index, mounting the container for the call when needed.
template <class Work>
auto WithContainer(const char* containerPath, Work work) -> decltype(work(nullptr, 0))
{
    CVFileSystem* vfs = CVFileSystem::GetInstance();
    if (vfs == nullptr) {
        return 0;
    }
    CVFileSystem::Hold hold(vfs);
    int index = vfs->FindImage(containerPath);
    const bool mountedHere = index < 0;
    if (mountedHere) {
        index = EngMountContainer(containerPath, nullptr);
        if (index < 0) {
            return 0;
        }
    }
    const auto result = work(vfs, index);
    if (mountedHere) {
        vfs->ReleaseUse(index);
    }
    return result;
}

}  // namespace

int EngVfsFileExists(const char* fileName, const char* containerPath)
{
    return WithContainer(containerPath,
                         [fileName](CVFileSystem* vfs, int index) { return vfs->FindFile(fileName, index) ? 1 : 0; });
}

uint32_t EngVfsGetFileSize(const char* fileName, const char* containerPath)
{
    return WithContainer(containerPath, [fileName](CVFileSystem* vfs, int index) -> uint32_t {
        const uint32_t id = vfs->GetFileId(fileName, index);
        const int32_t size = id == CVFileSystem::kNoFileId ? -1 : vfs->GetFileSizeById(id);
        return size < 0 ? 0 : static_cast<uint32_t>(size);
    });
}
