// Windows as Unix domain sockets (SOCK_SEQPACKET: one packet per message) in the runtime
// folder. The window of class C holds an flock on "C.lock", which the kernel releases when
// its process ends, so whoever gets the lock knows that a "C.win" left there is a dead
// window's and replaces it. A sender connects to "C.win", checks that the listener is the
// process and socket file its handle names, and writes one packet; a send waits on that
// connection for the answer, posts share one connection per window so that they keep their
// order. Every packet is bounded (WindowWire) before anything in it is used.
#include "cvnHostWindows.h"

#include "cvnHost.h"
#include "cvnHostFold.h"
#include "cvnHostHotKeys.h"
#include "cvnHostInputHooks.h"
#include "cvnHostWindowWire.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace cvnHost {

static_assert(sizeof(WindowHandle) == 8, "a window handle holds a process id and a socket tag");

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxClassFileBytes = 64;
constexpr std::size_t kMaxRegisteredNameUnits = 255;
constexpr uint32_t kRegisteredRange = kLastRegisteredMessage - kFirstRegisteredMessage + 1;
constexpr std::size_t kMaxConnections = 64;     // per window; more are closed at once
constexpr int kMaxEventsPerDispatch = 64;
constexpr int kMaxAcceptsPerDispatch = 16;
constexpr int kMaxPacketsPerConnection = 16;    // per Dispatch, so one sender cannot starve the rest
constexpr uint32_t kPostConnectTimeoutMs = 1000;
constexpr std::size_t kMaxCachedPaths = 256;
constexpr std::size_t kMaxPostConnections = 32;
constexpr int kProbeAttempts = 3;

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~UniqueFd() { Reset(); }
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

uint64_t Fnv64(std::string_view bytes)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::u16string FromCodePoints(std::u32string_view text)
{
    std::u16string out;
    for (char32_t c : text) {
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return out;
}

// UTF-8 of the case-folded text: the form names are compared in.
std::string Folded(std::u16string_view text)
{
    return ToUtf8(FromCodePoints(FoldName(ToUtf8(text))));
}

// ---- Registered messages --------------------------------------------------------------

struct MessageTable {
    std::mutex mutex;
    std::unordered_map<std::string, uint32_t> byName;  // folded name -> number
    std::unordered_map<uint32_t, std::u16string> names;
};

MessageTable& Messages()
{
    static MessageTable* table = new MessageTable;  // used by threads that outlive static destruction
    return *table;
}

std::optional<std::u16string> RegisteredName(uint32_t message)
{
    MessageTable& table = Messages();
    std::lock_guard lock(table.mutex);
    auto it = table.names.find(message);
    if (it == table.names.end())
        return std::nullopt;
    return it->second;
}

// ---- The runtime folder and the files of a class -------------------------------------

std::string Hex(uint64_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(digits, '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[i] = kDigits[value & 15];
    return out;
}

// The folded class name spelled for a file name: letters, digits, '-', '_' and '.' as they
// are, every other byte as %XX.
std::optional<std::string> ClassFileStem(std::u16string_view className)
{
    if (className.empty()) {
        SetLastError(kErrorInvalidParameter);
        return std::nullopt;
    }
    std::string stem;
    for (const char c : Folded(className)) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
            byte == '.') {
            stem += c;
        } else {
            stem += '%';
            stem += Hex(byte, 2);
        }
    }
    if (stem.size() > kMaxClassFileBytes) {
        SetLastError(kErrorFilenameTooLong);
        return std::nullopt;
    }
    return stem;
}

std::optional<std::u16string> ClassFromStem(std::string_view stem)
{
    std::string utf8;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        if (stem[i] != '%') {
            utf8 += stem[i];
            continue;
        }
        if (i + 2 >= stem.size())
            return std::nullopt;
        const std::string hex(stem.substr(i + 1, 2));
        char* end = nullptr;
        const unsigned long byte = std::strtoul(hex.c_str(), &end, 16);
        if (end != hex.c_str() + 2)
            return std::nullopt;
        utf8 += static_cast<char>(byte);
        i += 2;
    }
    return ToUtf16(utf8);
}

bool Address(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        SetLastError(kErrorFilenameTooLong);
        return false;
    }
    path.copy(address.sun_path, path.size());
    return true;
}

// ---- Handles --------------------------------------------------------------------------

// A window's handle: its owner's process id above, a tag of its socket file (inode and
// change time) below, so every process computes the same value and a new window differs.
uint32_t SocketTag(const struct stat& st)
{
    uint64_t x = static_cast<uint64_t>(st.st_ino) * 0x9E3779B97F4A7C15ull;
    x ^= static_cast<uint64_t>(st.st_ctim.tv_sec) * 0xC2B2AE3D27D4EB4Full;
    x ^= static_cast<uint64_t>(st.st_ctim.tv_nsec);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    const auto tag = static_cast<uint32_t>(x ^ (x >> 32));
    return tag ? tag : 1;
}

WindowHandle MakeHandle(uint32_t pid, uint32_t tag)
{
    return (static_cast<WindowHandle>(pid) << 32) | tag;
}

uint32_t HandleProcess(WindowHandle window)
{
    return static_cast<uint32_t>(window >> 32);
}

bool IsWindowSocket(const std::string& path, struct stat& st)
{
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

bool PeerProcess(int fd, uint32_t& pid)
{
    ucred cred {};
    socklen_t length = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || cred.uid != ::geteuid())
        return false;
    pid = static_cast<uint32_t>(cred.pid);
    return true;
}

// The sender of the message a procedure of this thread is handling (MessageSenderProcessId).
thread_local uint32_t t_sender = 0;

class SenderScope {
public:
    explicit SenderScope(uint32_t sender) : outer_(t_sender) { t_sender = sender; }
    ~SenderScope() { t_sender = outer_; }
    SenderScope(const SenderScope&) = delete;
    SenderScope& operator=(const SenderScope&) = delete;

private:
    const uint32_t outer_;
};

// The handle of the window listening at path, or 0: a connect that succeeds proves a live
// listener, whether or not it ever dispatches.
WindowHandle Probe(const std::string& path)
{
    sockaddr_un address;
    if (!Address(path, address))
        return 0;
    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        struct stat before {};
        if (!IsWindowSocket(path, before))
            return 0;
        UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!fd || ::connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            return 0;
        uint32_t pid = 0;
        struct stat after {};
        if (!PeerProcess(fd.Get(), pid) || !IsWindowSocket(path, after))
            return 0;
        if (SocketTag(before) == SocketTag(after))
            return MakeHandle(pid, SocketTag(after));
        // Replaced while we looked: look again.
    }
    return 0;
}

// ---- Process-wide tables --------------------------------------------------------------

struct Tables {
    std::mutex mutex;
    std::unordered_map<WindowHandle, std::string> paths;  // socket files of known windows
    std::unordered_map<WindowHandle, std::pair<Window::State*, std::thread::id>> local;
};

Tables& Known()
{
    static Tables* tables = new Tables;
    return *tables;
}

void RememberPath(WindowHandle window, const std::string& path)
{
    Tables& tables = Known();
    std::lock_guard lock(tables.mutex);
    if (tables.paths.size() >= kMaxCachedPaths)
        tables.paths.clear();
    tables.paths[window] = path;
}

void ForgetPath(WindowHandle window)
{
    Tables& tables = Known();
    std::lock_guard lock(tables.mutex);
    tables.paths.erase(window);
}

std::optional<std::string> PathOf(WindowHandle window)
{
    {
        Tables& tables = Known();
        std::lock_guard lock(tables.mutex);
        auto it = tables.paths.find(window);
        if (it != tables.paths.end())
            return it->second;
    }
    for (const WindowInfo& info : EnumWindows()) {  // remembers every path it finds
        if (info.handle == window) {
            Tables& tables = Known();
            std::lock_guard lock(tables.mutex);
            auto it = tables.paths.find(window);
            if (it != tables.paths.end())
                return it->second;
        }
    }
    return std::nullopt;
}

// Connects to the window the handle names, or fails (last error) when it is gone or does
// not accept within the time.
UniqueFd Connect(WindowHandle window, uint32_t timeoutMs)
{
    const std::optional<std::string> path = PathOf(window);
    sockaddr_un address;
    if (!path) {
        SetLastError(kErrorInvalidWindowHandle);
        return {};
    }
    if (!Address(*path, address))
        return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd) {
        SetLastError(ErrorFromErrno(errno));
        return {};
    }
    // Bounds a connect to a listener whose backlog is full, and the send after it.
    const uint32_t ms = timeoutMs == 0 ? 1 : timeoutMs;
    timeval limit {static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        const int err = errno;
        if (err == EAGAIN || err == EINPROGRESS || err == ETIMEDOUT) {
            SetLastError(kErrorTimeout);
        } else {
            ForgetPath(window);
            SetLastError(kErrorInvalidWindowHandle);
        }
        return {};
    }
    uint32_t pid = 0;
    struct stat st {};
    if (!PeerProcess(fd.Get(), pid) || pid != HandleProcess(window) || !IsWindowSocket(*path, st) ||
        MakeHandle(pid, SocketTag(st)) != window) {
        ForgetPath(window);  // another window of the class lives there now
        SetLastError(kErrorInvalidWindowHandle);
        return {};
    }
    return fd;
}

std::atomic<uint32_t> g_serial{0};

struct Outgoing {
    std::vector<uint8_t> bytes;
};

// Builds the packet of a message; false (kErrorInvalidParameter) for a message the service
// cannot carry.
bool Build(WindowWire::Kind kind, WindowHandle window, uint32_t message, WParam wParam, LParam lParam,
           uint32_t serial, Outgoing& out)
{
    if (message > kLastRegisteredMessage) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    WindowWire::Frame frame;
    frame.kind = kind;
    frame.target = window;
    frame.message = message;
    frame.serial = serial;
    frame.wParam = wParam;
    frame.lParam = lParam;
    std::string name;
    if (message >= kFirstRegisteredMessage) {
        if (std::optional<std::u16string> registered = RegisteredName(message)) {
            name = ToUtf8(*registered);
            frame.name = name;
        }
    }
    if (message == kCopyDataMessage) {
        const auto* copy = reinterpret_cast<const CopyData*>(lParam);
        if (!copy || copy->size > kMaxCopyDataBytes || (copy->size != 0 && !copy->data)) {
            SetLastError(kErrorInvalidParameter);
            return false;
        }
        frame.lParam = 0;  // the receiver points it at its own copy
        frame.dataKind = copy->kind;
        frame.data = std::span(static_cast<const uint8_t*>(copy->data), copy->size);
    }
    out.bytes = WindowWire::Encode(frame);
    return true;
}

// The procedure of a window of the calling thread, to be called directly.
Window::State* OwnWindow(WindowHandle window);

bool SendOne(WindowHandle window, uint32_t message, WParam wParam, LParam lParam, uint32_t timeoutMs,
             LResult* result);

// ---- Posting: one connection per window, kept ------------------------------------------

struct PostConnections {
    std::mutex mutex;
    std::map<WindowHandle, UniqueFd> fds;
};

PostConnections& Posts()
{
    static PostConnections* posts = new PostConnections;
    return *posts;
}

bool PostOne(WindowHandle window, uint32_t message, WParam wParam, LParam lParam)
{
    if (window == 0) {
        SetLastError(kErrorInvalidWindowHandle);
        return false;
    }
    Outgoing out;
    if (!Build(WindowWire::Kind::Post, window, message, wParam, lParam, 0, out))
        return false;
    PostConnections& posts = Posts();
    std::lock_guard lock(posts.mutex);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = posts.fds.find(window);
        const bool kept = it != posts.fds.end();
        if (!kept) {
            UniqueFd fd = Connect(window, kPostConnectTimeoutMs);
            if (!fd)
                return false;
            if (posts.fds.size() >= kMaxPostConnections)
                posts.fds.erase(posts.fds.begin());
            it = posts.fds.emplace(window, std::move(fd)).first;
        }
        if (::send(it->second.Get(), out.bytes.data(), out.bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0)
            return true;
        const int err = errno;
        if (err == EAGAIN || err == EWOULDBLOCK) {
            SetLastError(kErrorNotEnoughQuota);
            return false;
        }
        posts.fds.erase(it);
        if (!kept) {
            SetLastError(err == EMSGSIZE ? kErrorInvalidParameter : kErrorInvalidWindowHandle);
            return false;
        }
        // The kept connection broke (the window went, or its owner closed it): connect again.
    }
    SetLastError(kErrorInvalidWindowHandle);
    return false;
}

}  // namespace

// ---- Registered messages --------------------------------------------------------------

uint32_t RegisterWindowMessage(std::u16string_view name)
{
    if (name.empty() || name.size() > kMaxRegisteredNameUnits || name.find(u'\0') != std::u16string_view::npos) {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    const std::string folded = Folded(name);
    MessageTable& table = Messages();
    std::lock_guard lock(table.mutex);
    if (auto it = table.byName.find(folded); it != table.byName.end())
        return it->second;
    uint32_t offset = static_cast<uint32_t>(Fnv64(folded) % kRegisteredRange);
    for (uint32_t tried = 0; tried < kRegisteredRange; ++tried, offset = (offset + 1) % kRegisteredRange) {
        const uint32_t message = kFirstRegisteredMessage + offset;
        if (table.names.try_emplace(message, name).second) {
            table.byName.emplace(folded, message);
            return message;
        }
    }
    SetLastError(kErrorNotEnoughMemory);
    return 0;
}

// ---- The runtime folder ---------------------------------------------------------------

std::string WindowRuntimeFolder()
{
    std::string base = "/tmp";
    struct stat st {};
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode))
        base = runtime;
    std::string root = DeviceRoot();
    char real[PATH_MAX];
    if (!root.empty() && ::realpath(root.c_str(), real))
        root = real;
    const std::string folder = base + "/cvn-" + std::to_string(::geteuid()) + "-" + Hex(Fnv64(root), 16);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetLastError(ErrorFromErrno(errno));
        return {};
    }
    // Below /tmp anybody could have made it first: use it only when it is ours and private.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0) {
        DebugOutput(u"cvnHostWindows: the runtime folder " + ToUtf16(folder) + u" is not private to this user\r\n");
        SetLastError(kErrorAccessDenied);
        return {};
    }
    return folder;
}

// ---- Windows --------------------------------------------------------------------------

struct Window::State {
    std::u16string className;
    std::string socketPath;
    std::string lockPath;
    UniqueFd lock;
    UniqueFd listener;
    UniqueFd poller;  // epoll over the listener and the connections: the one descriptor to watch
    WindowHandle handle = 0;
    WindowProc proc;
    std::unordered_set<int> connections;
    std::vector<uint8_t> buffer;
    bool dispatching = false;
    bool refusedConnections = false;

    ~State()
    {
        for (const int fd : connections)
            ::close(fd);
        if (listener)
            ::unlink(socketPath.c_str());
        if (lock)
            ::unlink(lockPath.c_str());  // still ours: we hold the flock
    }

    void Close(int fd)
    {
        ::epoll_ctl(poller.Get(), EPOLL_CTL_DEL, fd, nullptr);
        connections.erase(fd);
        ::close(fd);
    }

    void Drop(const char* reason)
    {
        DebugOutput(u"cvnHostWindows: dropped a message to " + className + u": " + ToUtf16(reason) + u"\r\n");
    }

    // Handles one packet; false when the connection is to be closed.
    bool Deliver(int fd, std::span<const uint8_t> packet, std::size_t& delivered)
    {
        const char* reason = "";
        std::optional<WindowWire::Frame> frame = WindowWire::Decode(packet, &reason);
        if (!frame) {
            Drop(reason);
            return false;
        }
        if (frame->kind == WindowWire::Kind::Answer) {
            Drop("an answer sent to a window");
            return false;
        }
        const bool send = frame->kind == WindowWire::Kind::Send;
        if (frame->target != handle) {
            Drop("addressed to another window");
            if (send)
                Answer(fd, *frame, WindowWire::kRefused, 0);
            return true;
        }
        uint32_t message = frame->message;
        if (!frame->name.empty()) {
            message = RegisterWindowMessage(ToUtf16(frame->name));
            if (message == 0) {
                Drop("unusable message name");
                return false;
            }
        }
        LParam lParam = static_cast<LParam>(frame->lParam);
        CopyData copy {};
        if (message == kCopyDataMessage) {
            if (!send) {
                Drop("copy-data posted");
                return false;
            }
            copy.kind = static_cast<uintptr_t>(frame->dataKind);
            copy.size = static_cast<uint32_t>(frame->data.size());
            copy.data = frame->data.empty() ? nullptr : frame->data.data();
            lParam = reinterpret_cast<LParam>(&copy);
        }
        uint32_t sender = 0;
        PeerProcess(fd, sender);
        const SenderScope scope(sender);
        const LResult result = proc(handle, message, static_cast<WParam>(frame->wParam), lParam);
        ++delivered;
        if (send)
            Answer(fd, *frame, WindowWire::kAnswered, result);
        return true;
    }

    static void Answer(int fd, const WindowWire::Frame& request, uint16_t status, LResult result)
    {
        WindowWire::Frame answer;
        answer.kind = WindowWire::Kind::Answer;
        answer.status = status;
        answer.target = request.target;
        answer.message = request.message;
        answer.serial = request.serial;
        answer.lParam = result;
        const std::vector<uint8_t> bytes = WindowWire::Encode(answer);
        // A sender that gave up has closed its end; nothing to do then.
        ::send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }

    void Serve(int fd, std::size_t& delivered)
    {
        for (int i = 0; i < kMaxPacketsPerConnection; ++i) {
            iovec io {buffer.data(), buffer.size()};
            msghdr header {};
            header.msg_iov = &io;
            header.msg_iovlen = 1;
            const ssize_t n = ::recvmsg(fd, &header, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return;
            if (n <= 0) {
                Close(fd);
                return;
            }
            if (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) {
                Drop("larger than any message");
                Close(fd);
                return;
            }
            if (!Deliver(fd, std::span<const uint8_t>(buffer.data(), static_cast<std::size_t>(n)), delivered)) {
                Close(fd);
                return;
            }
        }
    }

    void Accept(std::size_t& delivered)
    {
        for (int i = 0; i < kMaxAcceptsPerDispatch; ++i) {
            const int fd = ::accept4(listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            epoll_event event {};
            event.events = EPOLLIN;
            event.data.fd = fd;
            if (connections.size() >= kMaxConnections || ::epoll_ctl(poller.Get(), EPOLL_CTL_ADD, fd, &event) != 0) {
                if (!refusedConnections)
                    DebugOutput(u"cvnHostWindows: " + className + u" has too many senders; refusing more\r\n");
                refusedConnections = true;
                ::close(fd);
                continue;
            }
            connections.insert(fd);
            Serve(fd, delivered);
        }
    }
};

namespace {

Window::State* OwnWindow(WindowHandle window)
{
    Tables& tables = Known();
    std::lock_guard lock(tables.mutex);
    auto it = tables.local.find(window);
    if (it == tables.local.end() || it->second.second != std::this_thread::get_id())
        return nullptr;
    return it->second.first;  // only this thread destroys it
}

bool SendOne(WindowHandle window, uint32_t message, WParam wParam, LParam lParam, uint32_t timeoutMs,
             LResult* result)
{
    if (window == 0) {
        SetLastError(kErrorInvalidWindowHandle);
        return false;
    }
    Outgoing out;
    const uint32_t serial = g_serial.fetch_add(1, std::memory_order_relaxed);
    if (!Build(WindowWire::Kind::Send, window, message, wParam, lParam, serial, out))
        return false;
    if (Window::State* own = OwnWindow(window)) {
        const SenderScope scope(CurrentProcessId());
        *result = own->proc(window, message, wParam, lParam);
        return true;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    UniqueFd fd = Connect(window, timeoutMs);
    if (!fd)
        return false;
    if (::send(fd.Get(), out.bytes.data(), out.bytes.size(), MSG_NOSIGNAL) < 0) {
        const int err = errno;
        SetLastError(err == EAGAIN || err == EWOULDBLOCK ? kErrorTimeout
                     : err == EMSGSIZE                   ? kErrorInvalidParameter
                                                         : kErrorInvalidWindowHandle);
        return false;
    }
    uint8_t answer[WindowWire::kHeaderBytes];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd wait {fd.Get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, left > 0 ? static_cast<int>(std::min<long long>(left, INT_MAX)) : 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            SetLastError(ready == 0 ? kErrorTimeout : ErrorFromErrno(errno));
            return false;
        }
        const ssize_t n = ::recv(fd.Get(), answer, sizeof(answer), MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0) {  // closed without an answer: the window went or refused the message
            SetLastError(kErrorInvalidWindowHandle);
            return false;
        }
        const char* reason = "";
        const std::optional<WindowWire::Frame> frame =
            static_cast<std::size_t>(n) == sizeof(answer) ? WindowWire::Decode(answer, &reason) : std::nullopt;
        if (!frame || frame->kind != WindowWire::Kind::Answer || frame->serial != serial) {
            SetLastError(kErrorGenFailure);
            return false;
        }
        if (frame->status != WindowWire::kAnswered) {
            SetLastError(kErrorInvalidWindowHandle);
            return false;
        }
        *result = static_cast<LResult>(frame->lParam);
        return true;
    }
}

}  // namespace

std::unique_ptr<Window> Window::Create(std::u16string_view className, WindowProc proc)
{
    if (className.empty() || !proc) {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    const std::string folder = WindowRuntimeFolder();
    if (folder.empty())
        return nullptr;
    const std::optional<std::string> stem = ClassFileStem(className);
    if (!stem)
        return nullptr;
    auto state = std::make_unique<State>();
    state->className = className;
    state->socketPath = folder + "/" + *stem + ".win";
    state->lockPath = folder + "/" + *stem + ".lock";
    state->proc = std::move(proc);
    sockaddr_un address;
    if (!Address(state->socketPath, address))
        return nullptr;

    // The class lock. A file the previous owner removed after we opened it is no lock.
    for (int attempt = 0; attempt < 4 && !state->lock; ++attempt) {
        UniqueFd fd(::open(state->lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd) {
            SetLastError(ErrorFromErrno(errno));
            return nullptr;
        }
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            SetLastError(errno == EWOULDBLOCK ? kErrorClassAlreadyExists : ErrorFromErrno(errno));
            return nullptr;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd.Get(), &held) == 0 && ::lstat(state->lockPath.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            state->lock = std::move(fd);
    }
    if (!state->lock) {
        SetLastError(kErrorClassAlreadyExists);
        return nullptr;
    }

    ::unlink(state->socketPath.c_str());  // left by an owner that ended without destroying it
    state->listener = UniqueFd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    struct stat st {};
    if (!state->listener || ::bind(state->listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(state->listener.Get(), SOMAXCONN) != 0 || ::lstat(state->socketPath.c_str(), &st) != 0) {
        SetLastError(ErrorFromErrno(errno));
        state->listener.Reset();  // not bound by us, or only half: either way not to be unlinked later
        ::unlink(state->socketPath.c_str());
        return nullptr;
    }
    state->handle = MakeHandle(CurrentProcessId(), SocketTag(st));
    state->poller = UniqueFd(::epoll_create1(EPOLL_CLOEXEC));
    epoll_event event {};
    event.events = EPOLLIN;
    event.data.fd = state->listener.Get();
    if (!state->poller || ::epoll_ctl(state->poller.Get(), EPOLL_CTL_ADD, state->listener.Get(), &event) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    state->buffer.resize(WindowWire::kMaxFrameBytes);
    {
        Tables& tables = Known();
        std::lock_guard lock(tables.mutex);
        tables.local[state->handle] = {state.get(), std::this_thread::get_id()};
    }
    RememberPath(state->handle, state->socketPath);
    SetLastError(kErrorSuccess);
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

Window::~Window()
{
    {
        Tables& tables = Known();
        std::lock_guard lock(tables.mutex);
        tables.local.erase(state_->handle);
        tables.paths.erase(state_->handle);
    }
    state_.reset();
}

WindowHandle Window::Handle() const
{
    return state_->handle;
}

int Window::Fd() const
{
    return state_->poller.Get();
}

std::size_t Window::Dispatch()
{
    State& state = *state_;
    if (state.dispatching)
        return 0;
    state.dispatching = true;
    std::size_t delivered = 0;
    epoll_event events[kMaxEventsPerDispatch];
    const int count = ::epoll_wait(state.poller.Get(), events, kMaxEventsPerDispatch, 0);
    for (int i = 0; i < count; ++i) {
        const int fd = events[i].data.fd;
        if (fd == state.listener.Get())
            state.Accept(delivered);
        else if (state.connections.count(fd))
            state.Serve(fd, delivered);
    }
    state.dispatching = false;
    return delivered;
}

// ---- Finding and addressing windows ---------------------------------------------------

WindowHandle FindWindow(std::u16string_view className)
{
    const std::string folder = WindowRuntimeFolder();
    const std::optional<std::string> stem = folder.empty() ? std::nullopt : ClassFileStem(className);
    if (!stem)
        return 0;
    const std::string path = folder + "/" + *stem + ".win";
    const WindowHandle window = Probe(path);
    if (window)
        RememberPath(window, path);
    return window;
}

std::vector<WindowInfo> EnumWindows()
{
    std::vector<WindowInfo> windows;
    const std::string folder = WindowRuntimeFolder();
    if (folder.empty())
        return windows;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return windows;
    constexpr std::string_view kSuffix = ".win";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix)
            continue;
        const std::optional<std::u16string> className = ClassFromStem(name.substr(0, name.size() - kSuffix.size()));
        const std::string path = folder + "/" + std::string(name);
        const WindowHandle window = className ? Probe(path) : 0;
        if (!window)
            continue;
        RememberPath(window, path);
        windows.push_back({window, *className, HandleProcess(window)});
    }
    ::closedir(dir);
    return windows;
}

uint32_t MessageSenderProcessId()
{
    return t_sender;
}

uint32_t WindowProcessId(WindowHandle window)
{
    return window == 0 || window == kBroadcastWindow ? 0 : HandleProcess(window);
}

bool SendMessageTimeout(WindowHandle window, uint32_t message, WParam wParam, LParam lParam, uint32_t timeoutMs,
                        LResult* result)
{
    LResult ignored = 0;
    LResult& answer = result ? *result : ignored;
    answer = 0;
    if (window != kBroadcastWindow)
        return SendOne(window, message, wParam, lParam, timeoutMs, &answer);
    bool all = true;
    uint32_t error = kErrorSuccess;
    for (const WindowInfo& info : EnumWindows()) {
        LResult each = 0;
        if (!SendOne(info.handle, message, wParam, lParam, timeoutMs, &each)) {
            all = false;
            error = LastError();
        }
    }
    SetLastError(error);
    return all;
}

LResult SendMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam)
{
    LResult result = 0;
    SendMessageTimeout(window, message, wParam, lParam, kDefaultSendTimeoutMs, &result);
    return result;
}

bool PostMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam)
{
    if (message == kCopyDataMessage) {
        SetLastError(kErrorMessageSyncOnly);
        return false;
    }
    if (window != kBroadcastWindow)
        return PostOne(window, message, wParam, lParam);
    bool all = true;
    uint32_t error = kErrorSuccess;
    for (const WindowInfo& info : EnumWindows()) {
        if (!PostOne(info.handle, message, wParam, lParam)) {
            all = false;
            error = LastError();
        }
    }
    SetLastError(error);
    return all;
}

bool SetForegroundWindow(WindowHandle window)
{
    // One window comes to the front, never all of them.
    if (window == kBroadcastWindow) {
        SetLastError(kErrorInvalidWindowHandle);
        return false;
    }
    return PostOne(window, kActivateMessage, kActivateActive, 0);
}

bool SendKeyMessage(uint32_t message, uint32_t virtualKey, bool repeat)
{
    const bool down = message == kKeyDownMessage || message == kSysKeyDownMessage;
    const bool up = message == kKeyUpMessage || message == kSysKeyUpMessage;
    if (!down && !up) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    // The low-level hooks see every key first, whoever gets it afterwards.
    NotifyInputHooks(kKeyboardHook, message, LParam(virtualKey));
    if (const std::optional<HotKeyHolder> holder = HotKeyHolderOf(virtualKey)) {
        if (up)
            return true;
        return PostMessage(holder->window, kHotKeyMessage, WParam(holder->id),
                           LParam((LParam(virtualKey) << 16) | LParam(holder->modifiers)));
    }
    const WindowHandle window = FindWindow(kApplicationWindowClass);
    if (window == 0) {
        SetLastError(kErrorInvalidWindowHandle);
        return false;
    }
    LParam flags = 1;  // one stroke
    if (up)
        flags |= kKeyPreviousStateBit | kKeyTransitionBit;
    else if (repeat)
        flags |= kKeyPreviousStateBit;
    return SendMessageTimeout(window, message, virtualKey, flags, kDefaultSendTimeoutMs, nullptr);
}

}  // namespace cvnHost
