// Virtual memory over mmap, and shared memory over shm_open.
// munmap needs the length, which the callers do not pass: tables keep it per block and view.
#include "cvnHostMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cerrno>
#include <map>
#include <mutex>
#include <unordered_map>

namespace cvnHost {
namespace {

constexpr size_t kMaxSharedName = 233;  // NAME_MAX less the prefix and the device scope

size_t PageRound(size_t size)
{
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

struct View {
    size_t length;
    Ref<SharedMemory> mapping;  // a view keeps its mapping, as on the device; none for a file view
};

struct MemoryTables {
    std::mutex mutex;
    std::map<void*, size_t> blocks;
    std::map<const void*, View> views;
    std::unordered_map<std::u16string, SharedMemory*> names;  // weak, as the events' table
};

MemoryTables& Tables()
{
    static MemoryTables* tables = new MemoryTables;
    return *tables;
}

}  // namespace

void* AllocateVirtual(size_t size)
{
    if (size == 0) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    const size_t length = PageRound(size);
    // Reserve, then commit, as the device does; a failed commit gives the reservation back.
    void* block = ::mmap(nullptr, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) {
        SetLastError(kErrorNotEnoughMemory);
        return nullptr;
    }
    if (::mprotect(block, length, PROT_READ | PROT_WRITE) != 0) {
        ::munmap(block, length);
        SetLastError(kErrorNotEnoughMemory);
        return nullptr;
    }
    std::lock_guard lock(Tables().mutex);
    Tables().blocks[block] = length;
    return block;
}

bool FreeVirtual(void* address)
{
    size_t length;
    {
        std::lock_guard lock(Tables().mutex);
        auto it = Tables().blocks.find(address);
        if (it == Tables().blocks.end()) {
            SetLastError(kErrorInvalidAddress);
            return false;
        }
        length = it->second;
        Tables().blocks.erase(it);
    }
    if (::munmap(address, length) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

SharedMemory::SharedMemory(int fd, std::string hostName, std::u16string name, bool created)
    : Object(kKind), fd_(fd), hostName_(std::move(hostName)), name_(std::move(name)), created_(created)
{
}

SharedMemory::~SharedMemory()
{
    if (!name_.empty()) {
        std::lock_guard lock(Tables().mutex);
        auto it = Tables().names.find(name_);
        if (it != Tables().names.end() && it->second == this)
            Tables().names.erase(it);
    }
    if (created_ && !hostName_.empty())
        ::shm_unlink(hostName_.c_str());
    ::close(fd_);
}

void* SharedMemory::Map(size_t count)
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    if (count == 0)
        count = size;
    if (count == 0 || count > size) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    void* view = ::mmap(nullptr, count, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (view == MAP_FAILED) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    std::lock_guard lock(Tables().mutex);
    Tables().views[view] = View{count, Ref<SharedMemory>::Share(this)};
    return view;
}

Ref<SharedMemory> OpenSharedMemory(std::u16string_view name, uint32_t size)
{
    if (size == 0) {
        SetLastError(kErrorInvalidParameter);
        return {};
    }
    if (name.empty()) {
        const int fd = ::memfd_create("cvnSharedMemory", MFD_CLOEXEC);
        if (fd < 0 || ::ftruncate(fd, size) != 0) {
            SetLastError(ErrorFromErrno(errno));
            if (fd >= 0)
                ::close(fd);
            return {};
        }
        SetLastError(kErrorSuccess);
        return MakeRef<SharedMemory>(fd, std::string(), std::u16string(), false);
    }
    const std::string utf8 = ToUtf8(name);
    if (utf8.find('/') != std::string::npos || utf8.find('\0') != std::string::npos) {
        SetLastError(kErrorInvalidName);
        return {};
    }
    if (utf8.size() > kMaxSharedName) {
        SetLastError(kErrorFilenameTooLong);
        return {};
    }
    const std::string scope = DeviceScope();
    const std::string hostName = "/cvn." + (scope.empty() ? std::string() : scope + ".") + utf8;

    Ref<SharedMemory> mapping;  // released only outside the table's lock (its destructor takes it)
    bool created = false;
    {
        std::lock_guard lock(Tables().mutex);
        auto it = Tables().names.find(std::u16string(name));
        if (it != Tables().names.end() && it->second->TryAddRef())
            mapping = Ref<SharedMemory>::Adopt(it->second);
        if (!mapping) {
            int fd = -1;
            for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
                fd = ::shm_open(hostName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                created = fd >= 0;
                if (fd < 0 && errno == EEXIST)
                    fd = ::shm_open(hostName.c_str(), O_RDWR | O_CLOEXEC, 0600);
                if (fd < 0 && errno != ENOENT)
                    break;
            }
            if (fd < 0) {
                SetLastError(ErrorFromErrno(errno));
                return {};
            }
            mapping = MakeRef<SharedMemory>(fd, hostName, std::u16string(name), created);
            Tables().names[std::u16string(name)] = mapping.Get();
        }
    }
    struct stat st {};
    if (::fstat(mapping->fd_, &st) != 0 ||
        (static_cast<uint64_t>(st.st_size) < size && ::ftruncate(mapping->fd_, size) != 0)) {
        SetLastError(ErrorFromErrno(errno));
        return {};
    }
    SetLastError(created ? kErrorSuccess : kErrorAlreadyExists);
    return mapping;
}

void KeepFileView(void* view, size_t length)
{
    std::lock_guard lock(Tables().mutex);
    Tables().views[view] = View{length, {}};
}

bool UnmapView(const void* view)
{
    View removed;
    {
        std::lock_guard lock(Tables().mutex);
        auto it = Tables().views.find(view);
        if (it == Tables().views.end()) {
            SetLastError(kErrorInvalidAddress);
            return false;
        }
        removed = std::move(it->second);
        Tables().views.erase(it);
    }
    if (::munmap(const_cast<void*>(view), removed.length) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

namespace {
std::atomic<uint32_t> g_memoryDivision {0};
}  // namespace

void SetSystemMemoryDivision(uint32_t storagePages)
{
    g_memoryDivision.store(storagePages);
}

uint32_t SystemMemoryDivision()
{
    return g_memoryDivision.load();
}

namespace {
// /proc/meminfo is a few kilobytes; more than this is not read.
constexpr size_t kMemInfoLimit = 16 * 1024;

// The kB figure of the line "name: value kB", when the line is that one.
bool MemInfoValue(std::string_view line, std::string_view name, uint64_t& bytes)
{
    if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ':')
        return false;
    std::string_view rest = line.substr(name.size() + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    uint64_t kilobytes = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kilobytes);
    if (error != std::errc() || end == rest.data() || kilobytes > UINT64_MAX / 1024)
        return false;
    bytes = kilobytes * 1024;
    return true;
}
}  // namespace

MemoryStatus ParseMemoryInfo(std::string_view text)
{
    uint64_t available = 0;
    uint64_t free = 0;
    uint64_t swapFree = 0;
    bool haveAvailable = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (MemInfoValue(line, "MemAvailable", available))
            haveAvailable = true;
        else if (!MemInfoValue(line, "MemFree", free))
            MemInfoValue(line, "SwapFree", swapFree);
    }
    MemoryStatus status;
    status.availablePhysical = haveAvailable ? available : free;
    status.availableVirtual = status.availablePhysical + swapFree;
    return status;
}

MemoryStatus GetMemoryStatus()
{
    std::FILE* file = std::fopen("/proc/meminfo", "re");
    if (file == nullptr)
        return {};
    std::string text(kMemInfoLimit, '\0');
    const size_t count = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    text.resize(count);
    return ParseMemoryInfo(text);
}

}  // namespace cvnHost
