// The buffer rules shared by the engine's two reference-counted strings (CRefStr on the engine
// heap, CRefStrStd on the run-time heap): they differ only in the heap their buffers come from.
//
// A string is one pointer to its characters, null for the empty string. In front of the
// characters the buffer keeps its capacity (characters without the NUL), its length and a
// one-byte share count: 1-254 strings point at it; 255 means locked for writing in place, owned
// by one string and never shared again. Buffers at 254 or 255 are copied instead of shared.
// Share counts are plain bytes: a string and those sharing its buffer belong to one thread at
// a time. Every operation may be handed a text that lies in the string's own buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace RefStrBuffer {

constexpr uint8_t kLocked = 255;
constexpr uint8_t kShareLimit = 254;
// The header counts in signed 32 bits.
constexpr size_t kMaxLength = 0x7FFFFFF0;

struct Heap {
    void* (*allocate)(size_t size);
    void (*release)(void* block);
};

struct Header {
    int32_t capacity;
    int32_t length;
    uint8_t shares;
};

Header* HeaderOf(const char* text);
int32_t Length(const char* text);
int32_t Capacity(const char* text);
uint8_t Shares(const char* text);

// Drops the string's share: a locked buffer or the last share is freed. text becomes null.
void Release(char*& text, const Heap& heap);
// Keeps the buffer when it is the string's own (count 1 or locked) and holds n characters;
// otherwise a new empty buffer of capacity n replaces it. 1, or 0 when memory runs out (the
// string keeps its old buffer).
int Reserve(char*& text, size_t n, const Heap& heap);
// Copies at most n characters of source, stopping at a NUL; the length is the number copied.
// A null or empty source or n = 0 empties the string. 1, or 0 when memory runs out or the
// text does not fit (the string is then empty).
int Assign(char*& text, const char* source, size_t n, const Heap& heap);
// Shares other's buffer while its count is below 254, else copies its text. 1, or 0 when a
// needed copy fails (the string is then empty).
int AssignShared(char*& text, char* other, const Heap& heap);
// Appends length bytes of source: a shared buffer is made private, a small one replaced by one
// of exactly the new length. 1, or 0 with the string unchanged.
int Append(char*& text, const char* source, size_t length, const Heap& heap);
// Makes the buffer the string's own and locks it (count 255): the characters to write in
// place, null for the empty string or when memory runs out (the string is then unchanged).
char* Lock(char*& text, const Heap& heap);

}  // namespace RefStrBuffer
