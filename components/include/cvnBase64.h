// The Base64 codec of the setting values (RFC 4648, standard alphabet, "=" padding).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The text of the bytes, zero-terminated: 4 characters for every 3 bytes or part of them; an
// empty text for no bytes (or null bytes).
std::unique_ptr<char[]> cvnBase64Encode(const uint8_t* bytes, size_t length);

// The bytes of a text, or null for a missing text or one without a whole group of 4
// characters; length gets the byte count (0 with null). Only whole groups are read, so
// characters after the last one are ignored; the padding is counted on those groups ("=" as
// their last character takes one byte off, as the one before it two). Every character
// outside the alphabet reads as 63, as "/" does.
std::unique_ptr<uint8_t[]> cvnBase64Decode(const char* text, size_t* length);
