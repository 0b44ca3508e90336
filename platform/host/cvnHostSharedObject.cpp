// Creating and opening the files behind the shared objects.
#include "cvnHostSharedObject.h"

#include "cvnHost.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace cvnHost {
namespace {

constexpr uint32_t kReady = 0x52444E43;      // the contents are initialised
constexpr uint32_t kAbandoned = 0x42414E43;  // the creator gave up; the name is being removed
constexpr uint32_t kLayoutVersion = 1;
constexpr std::size_t kMaxHostName = 255;    // NAME_MAX of the shared-memory folder
// A creator needs microseconds to initialise; this bound only keeps a creator that died
// half-way from holding its openers for ever.
constexpr auto kReadyWait = std::chrono::milliseconds(2000);
constexpr int kOpenAttempts = 8;

struct Header {
    std::atomic<uint32_t> state;
    uint32_t kind;
    uint32_t version;
    std::atomic<uint32_t> creator;  // process id of the creator
    uint64_t size;                  // bytes of contents
    unsigned char reserved[40];
};
static_assert(sizeof(Header) == SharedObjectFile::kHeaderSize);
static_assert(std::atomic<uint32_t>::is_always_lock_free);

bool ProcessGone(uint32_t pid)
{
    return pid != 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void* MapAll(int fd, std::size_t length)
{
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return base == MAP_FAILED ? nullptr : base;
}

}  // namespace

std::string SharedHostName(std::u16string_view name)
{
    if (name.empty()) {
        SetLastError(kErrorInvalidName);
        return {};
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string host = "/cvn.";
    if (const std::string scope = DeviceScope(); !scope.empty())
        host += scope + ".";
    for (const char c : ToUtf8(name)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '/' || byte == '%' || byte < 0x20 || byte == 0x7F) {
            host += '%';
            host += kHex[byte >> 4];
            host += kHex[byte & 15];
        } else {
            host += c;
        }
    }
    if (host.size() - 1 > kMaxHostName) {
        SetLastError(kErrorFilenameTooLong);
        return {};
    }
    return host;
}

std::unique_ptr<SharedObjectFile> SharedObjectFile::Open(std::u16string_view name, SharedKind kind,
                                                         std::size_t size, bool create, const Initialise& initialise,
                                                         bool* created)
{
    if (created)
        *created = false;
    const std::string host = SharedHostName(name);
    if (host.empty())
        return nullptr;
    if (size == 0 || size > (std::size_t{1} << 40)) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }

    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (create) {
            const int fd = ::shm_open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                const std::size_t length = kHeaderSize + size;
                void* base = ::ftruncate(fd, static_cast<off_t>(length)) == 0 ? MapAll(fd, length) : nullptr;
                const int err = errno;
                ::close(fd);
                if (!base) {
                    ::shm_unlink(host.c_str());
                    SetLastError(ErrorFromErrno(err));
                    return nullptr;
                }
                auto* header = static_cast<Header*>(base);
                header->creator.store(CurrentProcessId(), std::memory_order_relaxed);
                header->kind = static_cast<uint32_t>(kind);
                header->version = kLayoutVersion;
                header->size = size;
                if (initialise && !initialise(static_cast<unsigned char*>(base) + kHeaderSize)) {
                    const uint32_t err = LastError();
                    header->state.store(kAbandoned, std::memory_order_release);
                    ::shm_unlink(host.c_str());
                    ::munmap(base, length);
                    SetLastError(err);
                    return nullptr;
                }
                header->state.store(kReady, std::memory_order_release);
                if (created)
                    *created = true;
                SetLastError(kErrorSuccess);
                return std::unique_ptr<SharedObjectFile>(new SharedObjectFile(base, length, size));
            }
            if (errno != EEXIST) {
                SetLastError(ErrorFromErrno(errno));
                return nullptr;
            }
        }

        const int fd = ::shm_open(host.c_str(), O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == ENOENT && create)
                continue;  // removed since; create it afresh
            SetLastError(ErrorFromErrno(errno));
            return nullptr;
        }
        // Wait for the creator to size the file and publish its contents.
        const auto deadline = std::chrono::steady_clock::now() + kReadyWait;
        void* header = nullptr;
        uint32_t state = 0;
        bool creatorDied = false;
        struct stat st {};
        for (;;) {
            if (::fstat(fd, &st) != 0)
                break;
            if (!header && static_cast<std::size_t>(st.st_size) >= kHeaderSize)
                header = MapAll(fd, kHeaderSize);
            if (header) {
                state = static_cast<Header*>(header)->state.load(std::memory_order_acquire);
                if (state == kReady || state == kAbandoned)
                    break;
                if (ProcessGone(static_cast<Header*>(header)->creator.load(std::memory_order_relaxed))) {
                    creatorDied = true;
                    break;
                }
            }
            if (std::chrono::steady_clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (state != kReady) {
            if (header)
                ::munmap(header, kHeaderSize);
            ::close(fd);
            if (state == kAbandoned && create)
                continue;  // the creator gave up and removes the name; try again
            DebugOutput(u"cvnHost: shared object " + std::u16string(name) +
                        (creatorDied ? u" was left unfinished by its creator, which ended\r\n"
                                     : u" was not finished by its creator in time\r\n"));
            SetLastError(kErrorBusy);
            return nullptr;
        }
        const auto* ready = static_cast<const Header*>(header);
        const uint32_t foundKind = ready->kind;
        const uint32_t version = ready->version;
        const uint64_t foundSize = ready->size;
        ::munmap(header, kHeaderSize);
        // The header comes from another process: its size must fit the file.
        if (foundKind != static_cast<uint32_t>(kind) || version != kLayoutVersion ||
            foundSize > static_cast<uint64_t>(st.st_size) - kHeaderSize) {
            ::close(fd);
            SetLastError(kErrorInvalidHandle);
            return nullptr;
        }
        if (foundSize < size) {
            ::close(fd);
            SetLastError(kErrorInvalidParameter);
            return nullptr;
        }
        const std::size_t length = kHeaderSize + static_cast<std::size_t>(foundSize);
        void* base = MapAll(fd, length);
        const int err = errno;
        ::close(fd);
        if (!base) {
            SetLastError(ErrorFromErrno(err));
            return nullptr;
        }
        SetLastError(kErrorAlreadyExists);
        return std::unique_ptr<SharedObjectFile>(
            new SharedObjectFile(base, length, static_cast<std::size_t>(foundSize)));
    }
    SetLastError(kErrorBusy);
    return nullptr;
}

bool SharedObjectFile::Unlink(std::u16string_view name)
{
    const std::string host = SharedHostName(name);
    if (host.empty())
        return false;
    if (::shm_unlink(host.c_str()) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

SharedObjectFile::~SharedObjectFile()
{
    ::munmap(base_, length_);
}

}  // namespace cvnHost
