// The value rules shared by both configuration readers.
#pragma once

#include <cstdint>

// Copies value (null reads as "") into buffer: whole when it fits, else its first size - 1
// characters; the buffer is always terminated. Nothing is written for a null buffer or size 0.
// Returns the characters copied.
int EngIniCopyValue(const char* value, char* buffer, uint32_t size);

// An optional sign, then decimal digits up to the first other character; 0 without digits.
// Values beyond the int range stop at its ends.
int EngIniParseInt(const char* text);

// Byte order after folding ASCII capitals to small letters: negative, 0 or positive.
int EngIniCompareFolded(const char* a, const char* b);
