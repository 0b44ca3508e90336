// Small readers shared by the map configuration's section readers: the engine's shared text
// buffer and the numbers of blank-separated value lists.
#pragma once

#include <cstdint>

struct CTokenizer;

// The engine's shared configuration text buffer, or null (size 0) without the configuration
// provider. One reader at a time: a value read into it lives until the next read.
char* MapConfigTextBuffer(uint32_t& size);

// The next token as an integer; a missing token reads as 0.
int MapConfigReadInt(CTokenizer& tokens);

// Whether a token is left. Lists whose count runs past the text end with it: a missing number
// reads as 0, and a large count would otherwise repeat layer 0 again and again.
bool MapConfigHasToken(CTokenizer& tokens);
