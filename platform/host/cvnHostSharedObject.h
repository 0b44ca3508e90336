// The file behind each shared object: a POSIX shared-memory object that starts with a small
// header. The one process whose O_EXCL create succeeds sizes it, initialises the contents and
// only then publishes the header's ready word; every other process waits (a bounded time) for
// that word, so nobody works on a half-made object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace cvnHost {

enum class SharedKind : uint32_t { Segment = 1, Mutex = 2, Event = 3 };

// The host name of a shared object ("/cvn." and the spelled name); empty and the last error
// (kErrorInvalidName, kErrorFilenameTooLong) when the name cannot be used.
std::string SharedHostName(std::u16string_view name);

class SharedObjectFile {
public:
    // Offset of the contents from the start of the mapping; keeps them 16-byte aligned.
    static constexpr std::size_t kHeaderSize = 64;
    using Initialise = std::function<bool(void* contents)>;

    // Opens the object of that name and kind, or (create) makes it with size bytes of
    // contents and runs initialise on them before anyone else can use them. An existing
    // object must be of the kind and hold at least size bytes. created tells which happened.
    // Null and the last error on failure.
    static std::unique_ptr<SharedObjectFile> Open(std::u16string_view name, SharedKind kind, std::size_t size,
                                                  bool create, const Initialise& initialise, bool* created);
    static bool Unlink(std::u16string_view name);

    ~SharedObjectFile();
    SharedObjectFile(const SharedObjectFile&) = delete;
    SharedObjectFile& operator=(const SharedObjectFile&) = delete;

    void* Contents() const { return static_cast<unsigned char*>(base_) + kHeaderSize; }
    std::size_t Size() const { return size_; }

private:
    SharedObjectFile(void* base, std::size_t length, std::size_t size) : base_(base), length_(length), size_(size) {}

    void* const base_;
    const std::size_t length_;
    const std::size_t size_;
};

}  // namespace cvnHost
