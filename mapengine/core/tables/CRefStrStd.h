// The engine's reference-counted 8-bit string on the general heap (EngAlloc / EngFree).
//
// The object is one pointer to the characters; in front of them the buffer keeps its
// capacity, its length and a share count. A null pointer is the empty string. Assigning one
// string to another shares the buffer while its count is below 254; a buffer at 254 or at
// 255 (never shared) is copied instead. Share counts are plain bytes: a string and the
// strings sharing its buffer belong to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

class CRefStrStd {
public:
    static constexpr uint8_t kNeverShared = 255;
    static constexpr uint8_t kShareLimit = 254;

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
    // memory runs out the string keeps its old text.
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

    // Copies length characters of text. An empty text or a length of 0 empties the string.
    // 1, or 0 when memory runs out or the length does not fit; the string is then empty.
    int Assign(const char* text, size_t length);
    // Shares the other string's buffer, or copies it when it cannot be shared. 1, or 0 when
    // a needed copy fails (the string is then empty).
    int AssignShared(const CRefStrStd& other);
    // Drops this string's share: the buffer is freed when it was the last share or is never
    // shared. The string is empty afterwards.
    void Release();

    const char* c_str() const { return m_text != nullptr ? m_text : ""; }
    int32_t GetLength() const;
    bool IsEmpty() const { return GetLength() == 0; }
    // 0 for the empty string.
    uint8_t ShareCount() const;

private:
    struct Header {
        int32_t capacity;   // characters without the terminating NUL
        int32_t length;
        uint8_t shares;
    };

    Header* HeaderOf() const;
    // A new unshared buffer of capacity and length `length`, its characters not yet set; null
    // when memory runs out.
    static char* NewBuffer(size_t length);
    // Makes this string hold length characters of text: 1, or 0 with the string unchanged.
    int Replace(const char* text, size_t length);
    // 1, or 0 with the string unchanged.
    int AppendBytes(const char* text, size_t length);

    char* m_text = nullptr;
};
