#include "CFileProvider.h"

#include "COsFileTable.h"
#include "CVFileSystem.h"
#include "EngVirtualPath.h"

#include "cvnHost.h"
#include "cvnOSAbstraction.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kMaxPartLength = 255;   // drive, directory, name and extension each
constexpr uint32_t kMaxRegistered = 0x7FFFFFFE;
constexpr EngFileHandle kNotOpen = {-1, kEngFileNotOpen};

// Paths registered for device file ids: exact byte comparison, so paths that differ in letter
// case are different entries.
class CFileNameRegistry {
public:
    uint32_t Register(std::string_view path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        try {
            const auto found = m_index.find(path);
            if (found != m_index.end()) {
                return found->second;
            }
            if (m_paths.size() >= kMaxRegistered) {
                return CFileProvider::kNoFileId;
            }
            const uint32_t index = static_cast<uint32_t>(m_paths.size());
            m_paths.emplace_back(path);
            try {
                m_index.emplace(m_paths.back(), index);
            } catch (...) {
                m_paths.pop_back();
                throw;
            }
            return index;
        } catch (const std::bad_alloc&) {
            return CFileProvider::kNoFileId;
        }
    }

    bool Lookup(uint32_t index, std::string* path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (index >= m_paths.size()) {
            return false;
        }
        try {
            *path = m_paths[index];
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_index.clear();
        m_paths.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_paths;
    std::map<std::string, uint32_t, std::less<>> m_index;
};

CFileNameRegistry& Registry()
{
    static CFileNameRegistry registry;
    return registry;
}

// The services make the provider through this maker.
const bool g_makerInstalled = (EngSetFileProviderMaker(&CFileProvider::Create), true);

// Each thread keeps its own result texts.
thread_local std::string t_directory;
thread_local std::string t_fileName;
thread_local std::string t_joined;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The virtual file system that serves a virtual path, or null when the path goes to the device.
CVFileSystem* ServingVfs(const EngVirtualPathParts& parts)
{
    if (!parts.isVirtual || parts.container.empty()) {
        return nullptr;
    }
    CVFileSystem* vfs = CVFileSystem::Existing();
    return vfs != nullptr && vfs->CountPlugged() > 0 ? vfs : nullptr;
}

// The device path of a path that no container serves: the file part of a virtual path
// without a container, else the whole text.
std::string_view DevicePath(const EngVirtualPathParts& parts, const char* path)
{
    if (parts.isVirtual && parts.container.empty()) {
        return parts.file;
    }
    return path ? std::string_view(path) : std::string_view();
}

bool DevicePathUsable(std::string_view path)
{
    return !path.empty() && path.size() <= kEngMaxPath;
}

EngFileHandle OpenOnDevice(std::string_view path)
{
    if (!DevicePathUsable(path)) {
        return kNotOpen;
    }
    try {
        const std::u16string wide = cvnHost::ToUtf16(path);
        cvnHANDLE handle = cvnOS_CreateFile(wide.c_str(), CVN_OPEN_READ);
        if (handle == CVN_INVALID_HANDLE_VALUE) {
            return kNotOpen;
        }
        return {reinterpret_cast<intptr_t>(handle), kEngFileOnDevice};
    } catch (const std::bad_alloc&) {
        return kNotOpen;
    }
}

// The entry of a mounted container; the caller holds the file-system lock.
int EntryOf(CVFileSystem* vfs, std::string_view container)
{
    try {
        return vfs->FindImage(std::string(container).c_str());
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

bool ContainerHandle(intptr_t handle)
{
    return handle >= 0 && handle <= INT32_MAX;
}

struct SplitPath {
    std::string_view drive;
    std::string_view directory;
    std::string_view name;
    std::string_view extension;
};

SplitPath Split(std::string_view path)
{
    SplitPath parts;
    if (path.size() >= 2 && path[1] == ':') {
        parts.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    const size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) {
        parts.directory = path.substr(0, separator + 1);
        path.remove_prefix(separator + 1);
    }
    const size_t dot = path.rfind('.');
    if (dot != std::string_view::npos) {
        parts.extension = path.substr(dot);
        path = path.substr(0, dot);
    }
    parts.name = path;
    parts.drive = parts.drive.substr(0, kMaxPartLength);
    parts.directory = parts.directory.substr(0, kMaxPartLength);
    parts.name = parts.name.substr(0, kMaxPartLength);
    parts.extension = parts.extension.substr(0, kMaxPartLength);
    return parts;
}

// Sets a result text; on a failed allocation the result is empty.
const char* Result(std::string& buffer, std::initializer_list<std::string_view> pieces)
{
    try {
        buffer.clear();
        for (std::string_view piece : pieces) {
            buffer.append(piece);
        }
    } catch (const std::bad_alloc&) {
        buffer.clear();
    }
    return buffer.c_str();
}

}  // namespace

// ---- The provider -----------------------------------------------------------------------

CFileProvider::CFileProvider()
{
    Registry().Clear();
}

CFileProvider::~CFileProvider()
{
    delete m_table;
    Registry().Clear();
}

IEngFileProvider* CFileProvider::Create()
{
    return new (std::nothrow) CFileProvider;
}

IOsFileTable* CFileProvider::SharedFileTable()
{
    (void)g_makerInstalled;
    CEngineServices* services = EngGetServices();
    IEngFileProvider* provider = services ? services->FileProvider() : nullptr;
    return provider ? provider->GetFileTable() : nullptr;
}

IOsFileTable* CFileProvider::GetFileTable()
{
    std::lock_guard<std::mutex> lock(m_tableMutex);
    if (m_table == nullptr) {
        m_table = new (std::nothrow) COsFileTable;
    }
    return m_table;
}

int CFileProvider::GetCallbacks(EngFileCallbacks* table)
{
    if (table == nullptr) {
        return 1;
    }
    table->Open = &Open;
    table->Close = &Close;
    table->Seek = &Seek;
    table->Read = &Read;
    table->Exists = &Exists;
    table->FindFirst = &FindFirst;
    table->FindNext = &FindNext;
    table->IsValidPath = &IsValidPath;
    table->GetDirectory = &GetDirectory;
    table->GetFileName = &GetFileName;
    table->JoinPath = &JoinPath;
    table->GetFileId = &GetFileId;
    table->OpenById = &OpenById;
    table->GetNameById = &GetNameById;
    return 1;
}

// ---- Opening, reading, closing ----------------------------------------------------------

EngFileHandle CFileProvider::Open(const char* path)
{
    if (path == nullptr) {
        return kNotOpen;
    }
    const EngVirtualPathParts parts = EngParseVirtualPath(path);
    if (CVFileSystem* vfs = ServingVfs(parts)) {
        CVFileSystem::Hold hold(vfs);
        const int entry = EntryOf(vfs, parts.container);
        int32_t handle = -1;
        if (entry >= 0) {
            try {
                handle = vfs->OpenFile(std::string(parts.file).c_str(), entry);
            } catch (const std::bad_alloc&) {
                handle = -1;
            }
        }
        return handle < 0 ? kNotOpen : EngFileHandle{handle, kEngFileInContainer};
    }
    return OpenOnDevice(DevicePath(parts, path));
}

int CFileProvider::Close(intptr_t handle, int kind)
{
    if (kind == kEngFileInContainer) {
        CVFileSystem* vfs = CVFileSystem::Existing();
        return vfs && ContainerHandle(handle) && vfs->CloseFile(static_cast<int32_t>(handle)) == 1 ? 1 : 0;
    }
    if (kind == kEngFileOnDevice) {
        return cvnOS_CloseFile(reinterpret_cast<cvnHANDLE>(handle)) ? 1 : 0;
    }
    return 0;
}

int32_t CFileProvider::Seek(intptr_t handle, int kind, int32_t distance, int origin)
{
    if (kind == kEngFileInContainer) {
        CVFileSystem* vfs = CVFileSystem::Existing();
        return vfs && ContainerHandle(handle) ? vfs->Seek(static_cast<int32_t>(handle), distance, origin) : -1;
    }
    if (kind == kEngFileOnDevice) {
        if (origin < 0 || origin > 2) {
            return -1;
        }
        const uint32_t position = cvnOS_SeekFile(reinterpret_cast<cvnHANDLE>(handle), distance, origin);
        return position > static_cast<uint32_t>(INT32_MAX) ? -1 : static_cast<int32_t>(position);
    }
    return -1;
}

int32_t CFileProvider::Read(intptr_t handle, int kind, void* buffer, int32_t length)
{
    if (length < 0 || (buffer == nullptr && length > 0)) {
        return -1;
    }
    if (kind == kEngFileInContainer) {
        CVFileSystem* vfs = CVFileSystem::Existing();
        return vfs && ContainerHandle(handle) ? vfs->Read(static_cast<int32_t>(handle), buffer, length) : -1;
    }
    if (kind == kEngFileOnDevice) {
        const int32_t done = cvnOS_ReadFile(reinterpret_cast<cvnHANDLE>(handle), buffer, static_cast<uint32_t>(length));
        return done == length ? length : -1;
    }
    return -1;
}

// ---- Paths ------------------------------------------------------------------------------

int CFileProvider::IsValidPath(const char* path)
{
    if (path == nullptr) {
        return 0;
    }
    const EngVirtualPathParts parts = EngParseVirtualPath(path);
    if (CVFileSystem* vfs = ServingVfs(parts)) {
        CVFileSystem::Hold hold(vfs);
        const int entry = EntryOf(vfs, parts.container);
        try {
            return entry >= 0 && vfs->FileExistsIn(std::string(parts.file).c_str(), entry) ? 1 : 0;
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    return DevicePathUsable(DevicePath(parts, path)) ? 1 : 0;
}

int CFileProvider::Exists(const char* path)
{
    if (!IsValidPath(path)) {
        return 0;
    }
    const EngVirtualPathParts parts = EngParseVirtualPath(path);
    try {
        if (CVFileSystem* vfs = ServingVfs(parts)) {
            CVFileSystem::Hold hold(vfs);
            const int entry = EntryOf(vfs, parts.container);
            return entry >= 0 && vfs->FindFile(std::string(parts.file).c_str(), entry) ? 1 : 0;
        }
        const std::u16string wide = cvnHost::ToUtf16(DevicePath(parts, path));
        cvnOSFileInfo_t info;
        return cvnOS_GetFileInfo(wide.c_str(), &info) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

namespace {

int Found(const char* name, const CVFSFindState& state, EngFindResult* result)
{
    result->position = static_cast<uint32_t>(state.position);
    return EngMakeVirtualPath(state.containerName, name, result->path, sizeof result->path);
}

}  // namespace

int CFileProvider::FindFirst(const char* name, EngFindResult* result)
{
    CVFileSystem* vfs = CVFileSystem::Existing();
    if (result == nullptr || !IsValidPath(name) || vfs == nullptr || vfs->CountPlugged() == 0) {
        return 0;
    }
    CVFSFindState state;
    return vfs->FindFirst(name, &state) ? Found(name, state, result) : 0;
}

int CFileProvider::FindNext(const char* name, EngFindResult* result)
{
    CVFileSystem* vfs = CVFileSystem::Existing();
    if (result == nullptr || !IsValidPath(name) || vfs == nullptr || vfs->CountPlugged() == 0 ||
        result->position > static_cast<uint32_t>(CVFileSystem::kMaxEntries)) {
        return 0;
    }
    CVFSFindState state;
    state.position = static_cast<int>(result->position);
    return vfs->FindNext(name, &state) ? Found(name, state, result) : 0;
}

const char* CFileProvider::GetDirectory(const char* path)
{
    const EngVirtualPathParts parts = EngParseVirtualPath(path);
    const SplitPath split = Split(parts.isVirtual ? parts.file : DevicePath(parts, path));
    const bool closing = !split.directory.empty() && !IsSeparator(split.directory.back());
    const std::string_view backslash = closing ? "\\" : "";
    if (parts.isVirtual) {
        return Result(t_directory, {kEngVirtualPrefix, parts.container, std::string_view(&kEngVirtualSeparator, 1),
                                    split.drive, split.directory, backslash});
    }
    return Result(t_directory, {split.drive, split.directory, backslash});
}

const char* CFileProvider::GetFileName(const char* path)
{
    const EngVirtualPathParts parts = EngParseVirtualPath(path);
    const SplitPath split = Split(parts.isVirtual ? parts.file : DevicePath(parts, path));
    return Result(t_fileName, {split.name, split.extension});
}

const char* CFileProvider::JoinPath(const char* directory, const char* name)
{
    const std::string_view dir = directory ? directory : "";
    const std::string_view file = name ? name : "";
    if ((file.size() >= 2 && file[1] == ':') || (!file.empty() && file[0] == '\\')) {
        return Result(t_joined, {file});
    }
    const bool separated = !dir.empty() && (IsSeparator(dir.back()) || dir.back() == kEngVirtualSeparator);
    return Result(t_joined, {dir, separated ? "" : "\\", file});
}

// ---- File ids ---------------------------------------------------------------------------

uint32_t CFileProvider::GetFileId(const char* path)
{
    if (path == nullptr) {
        return kNoFileId;
    }
    const EngVirtualPathParts parts = EngParseVirtualPath(path);
    if (CVFileSystem* vfs = ServingVfs(parts)) {
        CVFileSystem::Hold hold(vfs);
        const int entry = EntryOf(vfs, parts.container);
        try {
            return entry < 0 ? kNoFileId : vfs->GetFileId(std::string(parts.file).c_str(), entry);
        } catch (const std::bad_alloc&) {
            return kNoFileId;
        }
    }
    const uint32_t index = Registry().Register(DevicePath(parts, path));
    return index == kNoFileId ? kNoFileId : (index | kDeviceFileBit);
}

EngFileHandle CFileProvider::OpenById(uint32_t fileId)
{
    if (fileId == kNoFileId) {
        return kNotOpen;
    }
    if (fileId & kDeviceFileBit) {
        std::string path;
        if (!Registry().Lookup(fileId & ~kDeviceFileBit, &path) || path.size() > kMaxIdPath) {
            return kNotOpen;
        }
        return OpenOnDevice(path);
    }
    CVFileSystem* vfs = CVFileSystem::Existing();
    const int32_t handle = vfs ? vfs->OpenById(fileId) : -1;
    return handle < 0 ? kNotOpen : EngFileHandle{handle, kEngFileInContainer};
}

int CFileProvider::GetNameById(uint32_t fileId, char* buffer, uint32_t bufferSize)
{
    if (buffer == nullptr || bufferSize == 0) {
        return 0;
    }
    buffer[0] = '\0';
    if (fileId == kNoFileId) {
        return 0;
    }
    if (fileId & kDeviceFileBit) {
        std::string path;
        if (!Registry().Lookup(fileId & ~kDeviceFileBit, &path) || path.size() >= bufferSize) {
            return 0;
        }
        EngStrCopy(buffer, bufferSize, path.c_str());
        return 1;
    }
    CVFileSystem* vfs = CVFileSystem::Existing();
    if (vfs == nullptr) {
        return 0;
    }
    CVFileSystem::Hold hold(vfs);
    char container[kEngMaxPath + 1];
    char file[sizeof CVFSFindState::fileName];
    if (!vfs->GetContainerName(fileId, container, sizeof container) || !vfs->GetFileName(fileId, file, sizeof file) ||
        !EngMakeVirtualPath(container, file, buffer, bufferSize)) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}
