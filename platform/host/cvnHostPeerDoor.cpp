#include "cvnHostPeerDoor.h"

#include "cvnHost.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>

namespace cvnHost {
namespace {

struct DoorAddress {
    sockaddr_un address {};
    socklen_t length = 0;
};

// The abstract name: a zero byte, then the user id, the device scope and the name, so that two
// users' programs, or two running devices' programs, never meet at one door.
std::optional<DoorAddress> AddressOf(std::u16string_view name)
{
    const std::string scope = DeviceScope();
    const std::string text =
        "cvnHostDoor." + std::to_string(::getuid()) + "." + (scope.empty() ? std::string() : scope + ".") + ToUtf8(name);
    DoorAddress door;
    door.address.sun_family = AF_UNIX;
    if (text.size() + 1 > sizeof door.address.sun_path) {
        SetLastError(kErrorFilenameTooLong);
        return std::nullopt;
    }
    door.address.sun_path[0] = '\0';
    text.copy(door.address.sun_path + 1, text.size());
    door.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
    return door;
}

class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Get() const { return m_fd; }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

}  // namespace

std::unique_ptr<PeerDoor> PeerDoor::Open(std::u16string_view name)
{
    const std::optional<DoorAddress> door = AddressOf(name);
    if (!door)
        return nullptr;
    Socket socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    if (::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&door->address), door->length) != 0) {
        SetLastError(errno == EADDRINUSE ? kErrorAlreadyExists : ErrorFromErrno(errno));
        return nullptr;
    }
    if (::listen(socket.Get(), kBacklog) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    return std::unique_ptr<PeerDoor>(new PeerDoor(socket.Release()));
}

PeerDoor::~PeerDoor()
{
    ::close(m_fd);
}

std::vector<PeerDoor::Note> PeerDoor::TakeNotes(std::size_t maxNotes)
{
    std::vector<Note> notes;
    // Every visitor waiting is taken (and turned away once maxNotes are read), so that none
    // is left in the backlog to be read later against another message.
    for (;;) {
        Socket visitor(::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (visitor.Get() < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break;  // EAGAIN: nobody waits
        }
        if (notes.size() >= maxNotes)
            continue;
        ucred credentials {};
        socklen_t size = sizeof credentials;
        if (::getsockopt(visitor.Get(), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
            size != sizeof credentials || credentials.pid <= 0)
            continue;
        Note note;
        note.bytes.resize(kMaxNote + 1);
        const ssize_t got = ::recv(visitor.Get(), note.bytes.data(), note.bytes.size(), MSG_DONTWAIT);
        if (got <= 0 || static_cast<std::size_t>(got) > kMaxNote)
            continue;
        note.bytes.resize(static_cast<std::size_t>(got));
        note.processId = static_cast<uint32_t>(credentials.pid);
        notes.push_back(std::move(note));
    }
    return notes;
}

bool LeaveNote(std::u16string_view name, const void* bytes, std::size_t length)
{
    if (!bytes || length == 0 || length > PeerDoor::kMaxNote) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    const std::optional<DoorAddress> door = AddressOf(name);
    if (!door)
        return false;
    Socket socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&door->address), door->length) != 0) {
        // ECONNREFUSED: no door; EAGAIN: its backlog is full.
        SetLastError(errno == ECONNREFUSED ? kErrorFileNotFound : errno == EAGAIN ? kErrorBusy : ErrorFromErrno(errno));
        return false;
    }
    const ssize_t sent = ::send(socket.Get(), bytes, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent != static_cast<ssize_t>(length)) {
        SetLastError(sent < 0 ? ErrorFromErrno(errno) : kErrorGenFailure);
        return false;
    }
    return true;
}

}  // namespace cvnHost
