// libFuzzer target of the container image reader: the input is mounted as an image held in
// memory, then every file it lists is looked up, opened by index and by id and read through,
// and a name taken from the input is searched over a link cycle.
#include "CFileProvider.h"
#include "CMemoryContainerStream.h"
#include "CVFSImageHandler.h"
#include "CVFileSystem.h"
#include "EngContainers.h"
#include "EngHooks.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kContainer = "fuzz.img";
constexpr size_t kNameBytes = 20;
constexpr int32_t kChunk = 7;
constexpr int kMaxFiles = 64;

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

void Discard(const char*) {}

// Reads the open file through to its end in small pieces.
void ReadThrough(CVFileSystem* vfs, int32_t handle)
{
    const int32_t size = vfs->GetSize(handle);
    Check(size >= 0);
    char buffer[kChunk];
    int32_t position = 0;
    while (position < size) {
        const int32_t done = vfs->Read(handle, buffer, kChunk);
        const int32_t now = vfs->Tell(handle);
        Check(now > position && now <= size);
        Check(done == kChunk || (done == -1 && now == size));
        position = now;
    }
    Check(vfs->Seek(handle, 3, 2) == size);
    Check(vfs->Seek(handle, -1, 0) == -1);
}

void ReadByProvider(const char* name)
{
    const std::string path = std::string("\\\\.\\") + kContainer + "|" + name;
    const EngFileHandle file = CFileProvider::OpenById(CFileProvider::GetFileId(path.c_str()));
    if (file.kind == kEngFileNotOpen) {
        return;
    }
    const int32_t size = CFileProvider::Seek(file.handle, file.kind, 0, 2);
    Check(size >= 0);
    std::vector<char> bytes(static_cast<size_t>(size) + 1);
    CFileProvider::Seek(file.handle, file.kind, 0, 0);
    Check(CFileProvider::Read(file.handle, file.kind, bytes.data(), size) == size);
    Check(CFileProvider::Read(file.handle, file.kind, bytes.data(), 1) == -1);
    Check(CFileProvider::Close(file.handle, file.kind) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        static const EngLogCallbacks log{&Discard, nullptr};
        EngSetLogCallbacks(&log);
        return true;
    }();
    (void)quiet;

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    EngMountRecord record;
    record.path = kContainer;
    record.stream = new cvnMapTesting::CMemoryContainerStream(kContainer, bytes);
    record.ownsStream = 1;
    CVFSImageHandler* handler = nullptr;
    const int index = CVFileSystem::MountImage(record, &handler);
    if (index < 0) {
        return 0;
    }
    CVFileSystem* vfs = CVFileSystem::Get();

    const int count = handler->GetFileCount();
    Check(count > 0);
    for (int file = 0; file < count && file < kMaxFiles; ++file) {
        char name[17];
        Check(handler->GetFileName(file, name, sizeof name) == 1);
        const int found = handler->FindFile(name);
        Check(found >= 0);
        char foundName[17];
        Check(handler->GetFileName(found, foundName, sizeof foundName) == 1 && std::strcmp(name, foundName) == 0);

        const int32_t handle = vfs->OpenByIndex(file, index);
        Check(handle >= 0);
        ReadThrough(vfs, handle);
        Check(vfs->CloseFile(handle) == 1);
        ReadByProvider(name);
    }

    // A name from the input, searched over a container linked to itself both ways.
    char wanted[kNameBytes + 1] = {};
    std::memcpy(wanted, data, size < kNameBytes ? size : kNameBytes);
    vfs->LinkEntries(index, index, 1);
    vfs->LinkEntries(index, index, 0);
    const uint32_t id = vfs->GetFileId(wanted, index);
    if (id != CVFileSystem::kNoFileId) {
        const int32_t handle = vfs->OpenById(id);
        Check(handle >= 0);
        ReadThrough(vfs, handle);
        vfs->CloseFile(handle);
    }
    handler->Dump();
    EngReleaseContainer(index);
    Check(vfs->CountPlugged() == 0);
    return 0;
}
