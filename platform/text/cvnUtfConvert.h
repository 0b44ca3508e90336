// UTF-16 <-> UTF-8 conversion of text buffers. Both cursors are advanced and left at the first
// unit that was not converted.
#pragma once

#include <cstdint>

enum cvnConversionResult : int {
    cvnConversionOk = 0,
    cvnSourceExhausted = 1,  // a sequence runs past the source end
    cvnTargetExhausted = 2,  // the next character does not fit; the source stays before it
    cvnSourceIllegal = 3,
};

// Strict (lenient clear): an unpaired surrogate is illegal. Lenient: an unpaired surrogate is
// encoded unchanged as a three-byte sequence.
int cvnConvertUtf16ToUtf8(const char16_t** sourceStart, const char16_t* sourceEnd, char** targetStart, char* targetEnd,
                          bool lenient);

// Ill-formed UTF-8 is illegal in both modes. Strict: a surrogate or a value above U+10FFFF is
// illegal; lenient: it becomes U+FFFD.
int cvnConvertUtf8ToUtf16(const char** sourceStart, const char* sourceEnd, char16_t** targetStart,
                          char16_t* targetEnd, bool lenient);

// 1 when the length (1-4) bytes at source are one well-formed UTF-8 sequence, else 0.
int cvnIsLegalUtf8(const char* source, int length);
