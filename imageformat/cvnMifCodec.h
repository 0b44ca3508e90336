// The compressed stream of MIF pictures: LZRW1's item stream without its leading flag word.
//
// Items come in groups of up to 16, each group behind a 16-bit control word (low byte first;
// bit k describes item k: 0 a literal byte, 1 a copy item). A copy item is two bytes: the high
// nibble of the first holds offset bits 8-11 and its low nibble the length minus one, the second
// holds offset bits 0-7. The offset (1 to 4095) counts back from the end of the output and the
// bytes are copied one at a time, so a copy may repeat the bytes it produces.
//
// The coder is LZRW1 for its speed: one hash probe a position and at most 16 compared bytes.
// Neither function allocates beyond the coder's hash table, and neither writes outside the
// buffer it is given.
#pragma once

#include <cstddef>
#include <cstdint>

// Room the coder's output needs beyond the length of its input.
constexpr size_t kMifCompressSlack = 256;
// A group of 16 copy items takes 34 stream bytes and yields at most 256, so no stream produces
// more than 8 times its own length.
constexpr size_t kMifMaxExpansion = 8;

// Compresses n bytes of in into out, which holds room bytes, at least n + kMifCompressSlack.
// On success *written is the stream's length. Fails when the output grows beyond n + 4 bytes
// (the compressed form would not pay), when room is too small or the hash table can't be had.
bool cvnMifCompress(const uint8_t* in, size_t n, uint8_t* out, size_t room, size_t* written);

// Decompresses the stream of n bytes into out, which holds room bytes, and returns the number
// of bytes produced, or -1 for a malformed stream: a control word or copy item cut off by the
// end, a copy item of offset 0 or reaching before the start of the output, or output beyond
// room. A control word with no item after it is accepted.
ptrdiff_t cvnMifDecompress(const uint8_t* in, size_t n, uint8_t* out, size_t room);
