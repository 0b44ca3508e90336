// A door on this machine whose visitors the kernel names. A program leaves a short note at a
// door; the door's owner reads each note with the process id that the kernel recorded when
// the visitor came. What a program writes of itself (into shared memory, into a message) can
// be forged by any program of the same user; the id of a note cannot.
//
// Linux: a sequenced-packet Unix socket in the abstract name space, scoped by user id. It goes
// with its owner (no file is left behind), and a name has one owner at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace cvnHost {

class PeerDoor {
public:
    static constexpr std::size_t kMaxNote = 256;  // bytes
    static constexpr int kBacklog = 16;           // visitors waiting to be read

    struct Note {
        uint32_t processId = 0;
        std::vector<uint8_t> bytes;
    };

    // Opens the door of that name. Null, with the last error, when another program holds the
    // name (kErrorAlreadyExists) or the name is too long (kErrorFilenameTooLong).
    static std::unique_ptr<PeerDoor> Open(std::u16string_view name);
    ~PeerDoor();
    PeerDoor(const PeerDoor&) = delete;
    PeerDoor& operator=(const PeerDoor&) = delete;

    // The notes left since the last call, oldest first, without waiting; at most maxNotes. A
    // visitor that left nothing, or more than kMaxNote bytes, is turned away unread.
    std::vector<Note> TakeNotes(std::size_t maxNotes);

private:
    explicit PeerDoor(int fd) : m_fd(fd) {}
    int m_fd;
};

// Leaves a note at the door of that name without waiting. False, with the last error, for an
// empty note or one above kMaxNote bytes, when no door is open under the name, or when the
// door has kBacklog visitors waiting already.
bool LeaveNote(std::u16string_view name, const void* bytes, std::size_t length);

}  // namespace cvnHost
