#include "RefStrBuffer.h"

#include <cstring>

namespace RefStrBuffer {

namespace {

bool IsShared(const Header* header)
{
    return header != nullptr && header->shares > 1 && header->shares != kLocked;
}

// A new buffer of capacity n, count 1, length 0; null when memory runs out.
char* NewBuffer(size_t n, const Heap& heap)
{
    auto* header = static_cast<Header*>(heap.allocate(sizeof(Header) + n + 1));
    if (header == nullptr) {
        return nullptr;
    }
    header->capacity = static_cast<int32_t>(n);
    header->length = 0;
    header->shares = 1;
    char* characters = reinterpret_cast<char*>(header) + sizeof(Header);
    characters[0] = '\0';
    return characters;
}

void SetLength(char* text, size_t length)
{
    text[length] = '\0';
    HeaderOf(text)->length = static_cast<int32_t>(length);
}

}  // namespace

Header* HeaderOf(const char* text)
{
    return text != nullptr ? reinterpret_cast<Header*>(const_cast<char*>(text) - sizeof(Header)) : nullptr;
}

int32_t Length(const char* text)
{
    const Header* header = HeaderOf(text);
    return header != nullptr ? header->length : 0;
}

int32_t Capacity(const char* text)
{
    const Header* header = HeaderOf(text);
    return header != nullptr ? header->capacity : 0;
}

uint8_t Shares(const char* text)
{
    const Header* header = HeaderOf(text);
    return header != nullptr ? header->shares : 0;
}

void Release(char*& text, const Heap& heap)
{
    Header* header = HeaderOf(text);
    if (header == nullptr) {
        return;
    }
    text = nullptr;
    if (header->shares == kLocked || header->shares <= 1) {
        heap.release(header);
    } else {
        --header->shares;
    }
}

int Reserve(char*& text, size_t n, const Heap& heap)
{
    if (n > kMaxLength) {
        return 0;
    }
    const Header* header = HeaderOf(text);
    if (header != nullptr && !IsShared(header) && static_cast<size_t>(header->capacity) >= n) {
        return 1;
    }
    char* characters = NewBuffer(n, heap);
    if (characters == nullptr) {
        return 0;
    }
    Release(text, heap);
    text = characters;
    return 1;
}

int Assign(char*& text, const char* source, size_t n, const Heap& heap)
{
    if (source == nullptr || n == 0 || *source == '\0') {
        Release(text, heap);
        return 1;
    }
    // The characters that exist, not n: a shorter text must not leave a length over bytes
    // that were never set.
    const size_t length = ::strnlen(source, n);
    if (length > kMaxLength) {
        Release(text, heap);
        return 0;
    }
    const Header* header = HeaderOf(text);
    if (header != nullptr && !IsShared(header) && static_cast<size_t>(header->capacity) >= length) {
        std::memmove(text, source, length);
        SetLength(text, length);
        return 1;
    }
    // Copied before the old buffer goes: source may lie in it.
    char* characters = NewBuffer(length, heap);
    if (characters == nullptr) {
        Release(text, heap);
        return 0;
    }
    std::memcpy(characters, source, length);
    SetLength(characters, length);
    Release(text, heap);
    text = characters;
    return 1;
}

int AssignShared(char*& text, char* other, const Heap& heap)
{
    if (other == text) {
        return 1;
    }
    Header* header = HeaderOf(other);
    if (header == nullptr) {
        Release(text, heap);
        return 1;
    }
    if (header->shares >= kShareLimit) {
        return Assign(text, other, static_cast<size_t>(header->length), heap);
    }
    ++header->shares;
    Release(text, heap);
    text = other;
    return 1;
}

int Append(char*& text, const char* source, size_t length, const Heap& heap)
{
    Header* header = HeaderOf(text);
    const size_t oldLength = header != nullptr ? static_cast<size_t>(header->length) : 0;
    if (length > kMaxLength - oldLength) {
        return 0;
    }
    const size_t newLength = oldLength + length;
    if (header != nullptr && !IsShared(header) && static_cast<size_t>(header->capacity) >= newLength) {
        // A text inside this buffer ends at its NUL, so it never overlaps the room behind it.
        std::memmove(text + oldLength, source, length);
        SetLength(text, newLength);
        return 1;
    }
    // The old buffer is released only after both copies: the source may lie in it.
    char* characters = NewBuffer(newLength, heap);
    if (characters == nullptr) {
        return 0;
    }
    if (oldLength > 0) {
        std::memcpy(characters, text, oldLength);
    }
    std::memcpy(characters + oldLength, source, length);
    SetLength(characters, newLength);
    Release(text, heap);
    text = characters;
    return 1;
}

char* Lock(char*& text, const Heap& heap)
{
    Header* header = HeaderOf(text);
    if (header == nullptr) {
        return nullptr;
    }
    if (IsShared(header)) {
        const size_t length = static_cast<size_t>(header->length);
        char* characters = NewBuffer(length, heap);
        if (characters == nullptr) {
            return nullptr;
        }
        std::memcpy(characters, text, length);
        SetLength(characters, length);
        --header->shares;
        text = characters;
        header = HeaderOf(text);
    }
    header->shares = kLocked;
    return text;
}

}  // namespace RefStrBuffer
