// The code-page object of an address or place table (the engine keeps a default one): its
// code page (65001 = UTF-8), its collation, fold and conversion tables. The address and place
// database implements it and installs the engine's default; the string comparator forwards to
// it. Outputs are bounded by their size in units of the output (bytes or wide characters),
// the terminating zero included; a size of 0 writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint16_t kCollationCodePageUtf8 = 65001;

class IDbCollation {
public:
    virtual ~IDbCollation() = default;

    virtual uint16_t CodePage() const = 0;
    // -1, 0 or 1 by the collation mode (binary mode: the library's value, not clamped).
    virtual int Compare(const char* a, const char* b, int exact) const = 0;
    virtual int CompareN(const char* a, const char* b, size_t n, int exact) const = 0;
    // The search form of the first n characters; its byte length into *outLength when given.
    virtual void FoldText(const char* text, size_t n, char* out, size_t outSize, size_t* outLength, int foldAll,
                          int foldHyphen) const = 0;
    virtual char FoldChar(char c, int foldAll, int foldHyphen) const = 0;
    // At most n characters to UTF-16, zero-terminated.
    virtual void DecodeText(const char* text, size_t n, char16_t* out, size_t outSize) const = 0;
    // A whole text to UTF-16; the number of wide characters written.
    virtual size_t DecodeString(const char* text, char16_t* out, size_t outSize, uint32_t flags) const = 0;
    // 1 on success.
    virtual int EncodeString(const char16_t* text, char* out, size_t outSize) const = 0;
    virtual int EncodeText(const char16_t* text, size_t n, char* out, size_t outSize) const = 0;
    // 1 when the code page has a secondary conversion table (and ran it).
    virtual int ConvertBySecondTable(const char* text, char* out, size_t outSize) const = 0;
};

// The engine's default code-page object (not owned); null until the address and place
// database installs one.
void EngSetDefaultCollation(IDbCollation* collation);
IDbCollation* EngGetDefaultCollation();
