#include "cvnCSerialBuffer.h"

#include <cstring>
#include <new>

cvnCSerialBuffer::cvnCSerialBuffer(uint32_t capacity)
{
    if (capacity == 0) {
        return;
    }
    m_start = new (std::nothrow) uint8_t[capacity]();
    if (m_start != nullptr) {
        m_capacity = capacity;
        m_cursor = m_start;
    }
}

cvnCSerialBuffer::~cvnCSerialBuffer() { Free(); }

void cvnCSerialBuffer::Free()
{
    if (!m_external) {
        delete[] m_start;
    }
    m_start = nullptr;
    m_cursor = nullptr;
    m_capacity = 0;
    m_external = false;
}

uint32_t cvnCSerialBuffer::GetLength() const { return static_cast<uint32_t>(m_cursor - m_start); }

uint32_t cvnCSerialBuffer::GetRemaining() const { return m_capacity - GetLength(); }

int cvnCSerialBuffer::Write(const void* source, uint32_t length)
{
    if (length == 0) {
        return 0;
    }
    if (source == nullptr || m_external) {
        return -1;
    }
    const uint32_t offset = GetLength();
    if (static_cast<uint64_t>(offset) + length > m_capacity) {
        const uint64_t grown = static_cast<uint64_t>(m_capacity) + 2ull * length + kGrowthBytes;
        if (grown > UINT32_MAX) {
            return -1;
        }
        auto* storage = new (std::nothrow) uint8_t[grown]();
        if (storage == nullptr) {
            return -1;
        }
        if (m_start != nullptr) {
            std::memcpy(storage, m_start, m_capacity);
        }
        delete[] m_start;
        m_start = storage;
        m_cursor = storage + offset;
        m_capacity = static_cast<uint32_t>(grown);
    }
    std::memcpy(m_cursor, source, length);
    m_cursor += length;
    return 0;
}

int cvnCSerialBuffer::Read(void* destination, uint32_t length)
{
    if (length == 0) {
        return 0;
    }
    if (destination == nullptr || GetRemaining() < length) {
        return -1;
    }
    std::memcpy(destination, m_cursor, length);
    m_cursor += length;
    return 0;
}

void cvnCSerialBuffer::Attach(const uint8_t* bytes, uint32_t length, uint16_t tag)
{
    Free();
    // The storage stays const in practice: Write refuses external storage.
    m_start = const_cast<uint8_t*>(bytes);
    m_cursor = m_start;
    m_capacity = bytes != nullptr ? length : 0;
    m_external = true;
    m_tag = tag;
}

uint8_t* cvnCSerialBuffer::Detach(uint16_t& tag)
{
    uint8_t* storage = m_start;
    tag = m_tag;
    m_start = nullptr;
    m_cursor = nullptr;
    m_capacity = 0;
    m_external = false;
    m_tag = 0;
    return storage;
}

int cvnCSerialBuffer::WriteText(const char* text)
{
    const size_t size = text != nullptr ? std::strlen(text) : 0;
    if (size + 1 >= kMaxTextBytes) {
        return -1;
    }
    const uint32_t length = size == 0 ? 0 : static_cast<uint32_t>(size + 1);
    if (Write(&length, sizeof length) != 0) {
        return -1;
    }
    return Write(text, length);
}

int cvnCSerialBuffer::WriteText(const std::string& text) { return WriteText(text.c_str()); }

int cvnCSerialBuffer::ReadTextBytes(const uint8_t*& bytes, uint32_t& length)
{
    bytes = nullptr;
    length = 0;
    uint8_t* const lengthWord = m_cursor;
    uint32_t stored = 0;
    if (Read(&stored, sizeof stored) != 0) {
        return -1;
    }
    if (stored == 0) {
        return 0;
    }
    if (GetRemaining() < stored) {
        m_cursor = lengthWord;  // truncated: take nothing
        return -1;
    }
    if (stored >= kMaxTextBytes) {
        m_cursor += stored;  // refused, but the fields behind it stay readable
        return -1;
    }
    bytes = m_cursor;
    length = stored;
    m_cursor += stored;
    return 0;
}

int cvnCSerialBuffer::ReadText(char*& text)
{
    delete[] text;
    text = nullptr;
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (ReadTextBytes(bytes, length) != 0) {
        return -1;
    }
    if (length == 0) {
        return 0;
    }
    // One byte more than the field: the length should count a terminator, but outside
    // bytes need not have one.
    text = new (std::nothrow) char[length + 1];
    if (text == nullptr) {
        return -1;
    }
    std::memcpy(text, bytes, length);
    text[length] = '\0';
    return 0;
}

int cvnCSerialBuffer::ReadText(std::string& text)
{
    text.clear();
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (ReadTextBytes(bytes, length) != 0) {
        return -1;
    }
    if (length == 0) {
        return 0;
    }
    const auto* chars = reinterpret_cast<const char*>(bytes);
    const void* zero = std::memchr(chars, 0, length);
    text.assign(chars, zero != nullptr ? static_cast<const char*>(zero) - chars : length);
    return 0;
}
