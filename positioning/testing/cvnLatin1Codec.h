// A Latin-1 text codec for road names: each byte is its own character. Only decoding is real;
// the tests that use it compare and fold nothing.
#pragma once

#include "IDbCollation.h"

#include <cstddef>
#include <cstdint>

namespace cvnPositioningTesting {

class cvnLatin1Codec final : public IDbCollation {
public:
    uint16_t CodePage() const override { return 28591; }
    int Compare(const char*, const char*, int) const override { return 0; }
    int CompareN(const char*, const char*, size_t, int) const override { return 0; }
    void FoldText(const char*, size_t, char*, size_t, size_t*, int, int) const override {}
    char FoldChar(char c, int, int) const override { return c; }
    void DecodeText(const char* text, size_t n, char16_t* out, size_t outSize) const override
    {
        size_t i = 0;
        for (; i < n && i + 1 < outSize && text[i] != '\0'; ++i)
            out[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
        if (outSize != 0)
            out[i] = u'\0';
    }
    size_t DecodeString(const char*, char16_t*, size_t, uint32_t) const override { return 0; }
    int EncodeString(const char16_t*, char*, size_t) const override { return 0; }
    int EncodeText(const char16_t*, size_t, char*, size_t) const override { return 0; }
    int ConvertBySecondTable(const char*, char*, size_t) const override { return 0; }
};

} // namespace cvnPositioningTesting
