// A scratch buffer for UTF-8/UTF-16 conversion that takes no heap memory for short texts:
// each thread has a pool of three 1040-byte buffers (the user-interface thread uses them
// outside the engine lock, so one pool for all threads would be shared unguarded).
#pragma once

#include <cstddef>
#include <cstdint>

class cvnCTextBuffer {
public:
    static constexpr size_t kPoolBytes = 1040;
    static constexpr size_t kPoolEntries = 3;

    explicit cvnCTextBuffer(size_t capacity = kPoolBytes) : capacity_(capacity) {}
    ~cvnCTextBuffer();
    cvnCTextBuffer(const cvnCTextBuffer&) = delete;
    cvnCTextBuffer& operator=(const cvnCTextBuffer&) = delete;

    // The buffer, zero-filled to the capacity.
    void* Prepare();
    // UTF-16 of the text; "????" when it is not valid UTF-8 or does not fit.
    const char16_t* FromUtf8(const char* text);
    // UTF-8 of the text in the buffer, or the static text "????" on any error.
    const char* ToUtf8(const char16_t* text);
    const char16_t* FromWide(const char16_t* text) { return text; }
    // Formats narrow text into the buffer and converts it into output (size characters):
    // the narrow length, a length <= 0 as the formatter gave it, or -1 when it did not convert.
    int FormatWide(char16_t* output, size_t size, const char* format, ...) __attribute__((format(printf, 4, 5)));
    static int Format(char* output, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

    bool FromPool() const { return pooled_; }
    size_t Capacity() const { return capacity_; }

private:
    size_t capacity_;
    uint8_t* buffer_ = nullptr;
    bool pooled_ = false;
};
