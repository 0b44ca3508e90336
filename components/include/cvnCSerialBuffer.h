// Byte buffer of the byte form of records: fields follow each other in native byte order
// (little-endian on every target we build for) with no padding. Always a local object of
// one operation, so it has no lock.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

static_assert(std::endian::native == std::endian::little, "byte forms are little-endian");

class cvnCSerialBuffer {
public:
    // A text field holds a 32-bit length L (text length plus its terminating zero, 0 for a
    // null or empty text) and then L bytes. Texts of this many bytes or more are refused.
    static constexpr uint32_t kMaxTextBytes = 2000;
    // Growth adds twice the requested length plus this many bytes.
    static constexpr uint32_t kGrowthBytes = 1024;

    // Owned, zero-filled storage of the given capacity (none for 0).
    explicit cvnCSerialBuffer(uint32_t capacity = 0);
    ~cvnCSerialBuffer();
    cvnCSerialBuffer(const cvnCSerialBuffer&) = delete;
    cvnCSerialBuffer& operator=(const cvnCSerialBuffer&) = delete;

    // Appends at the cursor, growing first when needed. 0; -1 when memory runs out or the
    // buffer holds attached (read-only) bytes.
    int Write(const void* source, uint32_t length);
    // Copies the next bytes and advances. -1 without copying or moving when fewer remain.
    int Read(void* destination, uint32_t length);
    // Bytes written so far (read so far after Attach).
    uint32_t GetLength() const;
    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetRemaining() const;
    const uint8_t* GetData() const { return m_start; }
    uint16_t GetTag() const { return m_tag; }

    // Reads from the caller's bytes, which stay the caller's; the buffer never writes them.
    void Attach(const uint8_t* bytes, uint32_t length, uint16_t tag);
    // Hands the storage (freed with delete[]) and the tag to the caller; the buffer is empty.
    uint8_t* Detach(uint16_t& tag);

    // Text fields. Write: 0, or -1 (nothing written) for a text of kMaxTextBytes or more.
    int WriteText(const char* text);
    int WriteText(const std::string& text);
    // Read: frees the caller's text (delete[]) first. 0 with the text (null or empty for a
    // length of 0). -1 with no text when the length word is missing or the bytes it counts
    // run past the buffer (cursor left before the length word), and for a text of
    // kMaxTextBytes or more, whose bytes are skipped so the fields after it stay in step.
    int ReadText(char*& text);
    int ReadText(std::string& text);

private:
    void Free();
    // Validates the length word at the cursor; the result and cursor as ReadText states.
    int ReadTextBytes(const uint8_t*& bytes, uint32_t& length);

    uint8_t* m_start = nullptr;
    uint8_t* m_cursor = nullptr;
    uint32_t m_capacity = 0;
    bool m_external = false;
    uint16_t m_tag = 0;
};
