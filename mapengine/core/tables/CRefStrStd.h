// The engine's reference-counted 8-bit string on the run-time heap (malloc / free).
//
// The object is one pointer to the characters; the buffer rules (capacity, length, share count,
// sharing below 254, locking at 255) are RefStrBuffer's. A null pointer is the empty string.
// Share counts are plain bytes: a string and the strings sharing its buffer belong to one
// thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "RefStrBuffer.h"

class CRefStr;

class CRefStrStd {
public:
    static constexpr uint8_t kNeverShared = RefStrBuffer::kLocked;
    static constexpr uint8_t kShareLimit = RefStrBuffer::kShareLimit;

    CRefStrStd() = default;
    explicit CRefStrStd(const char* text) { *this = text; }
    CRefStrStd(const CRefStrStd& other) { AssignShared(other); }
    CRefStrStd(CRefStrStd&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }
    ~CRefStrStd() { Release(); }

    CRefStrStd& operator=(const CRefStrStd& other)
    {
        AssignShared(other);
        return *this;
    }
    // Copies a NUL-terminated text; null drops this string's share and leaves it empty. When
    // memory runs out the string is empty.
    CRefStrStd& operator=(const char* text);

    // Appends a NUL-terminated text (null appends nothing). A shared buffer is first made
    // private; a buffer that is too small is replaced by one of exactly the new length, so
    // there is never spare room. Appending an empty text to the empty string leaves a buffer
    // of capacity 0. When memory runs out or the length would not fit, the string keeps its
    // old text. The text may lie in this string's own buffer.
    CRefStrStd& Append(const char* text);
    // Appends the other string's text; an empty other appends nothing and the string may be
    // appended to itself (its text then doubles). Failure as for Append.
    CRefStrStd& AppendStr(const CRefStrStd& other);

    // Copies at most length characters of text, stopping at a NUL: the length becomes the
    // number copied. A null or empty text or a length of 0 empties the string. 1, or 0 when
    // memory runs out or the length does not fit; the string is then empty.
    int Assign(const char* text, size_t length);
    // Shares the other string's buffer, or copies it when it cannot be shared. 1, or 0 when
    // a needed copy fails (the string is then empty).
    int AssignShared(const CRefStrStd& other);
    // A copy of its own of the other string's text, never a share; the other may be this
    // string. 1, or 0 when memory runs out (the string is then empty).
    int AssignFrom(const CRefStrStd& other);
    int AssignFrom(const CRefStr& other);
    // Keeps the buffer when it is this string's own and holds n characters (its text stays);
    // otherwise replaces it by an empty one of capacity n. 1, or 0 when memory runs out.
    int Reserve(size_t n);
    // Makes the buffer this string's own and locks it, so that it is never shared again and
    // can be written in place (up to the capacity, then the length is the caller's to keep).
    // The characters, or null for the empty string and when memory runs out.
    char* LockBuffer();
    // Drops this string's share: the buffer is freed when it was the last share or is locked.
    // The string is empty afterwards.
    void Release();

    const char* c_str() const { return m_text != nullptr ? m_text : ""; }
    int32_t GetLength() const { return RefStrBuffer::Length(m_text); }
    int32_t GetCapacity() const { return RefStrBuffer::Capacity(m_text); }
    bool IsEmpty() const { return GetLength() == 0; }
    // 0 for the empty string.
    uint8_t ShareCount() const { return RefStrBuffer::Shares(m_text); }

private:
    char* m_text = nullptr;
};
