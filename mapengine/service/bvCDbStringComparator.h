// Compares, folds, measures and converts 8-bit map texts in the code page of one table
// (UTF-8 for code page 65001) by forwarding to that table's code-page object, which it never
// owns. A comparator without a code-page object answers every operation with its empty result
// (0, null, an empty output) and reports nothing.
//
// Counting and stepping by characters is the comparator's own: one byte per character for
// 8-bit code pages, the UTF-8 rules of EngUtf8Step for code page 65001.
#pragma once

#include "IDbCollation.h"

#include <cstddef>
#include <cstdint>

class bvCDbStringComparator {
public:
    // A cursor into a wide output: DecodeChar appends at length, within capacity (the
    // terminating zero included).
    struct WideCursor {
        char16_t* buffer;
        size_t capacity;
        size_t length;
    };

    // Flag of DecodeChar: control codes (below 32) are dropped.
    static constexpr uint32_t kSkipControlCodes = 1;

    // The engine's default code-page object.
    bvCDbStringComparator();
    explicit bvCDbStringComparator(IDbCollation* collation) : m_collation(collation) {}
    virtual ~bvCDbStringComparator() = default;
    bvCDbStringComparator(const bvCDbStringComparator&) = default;
    bvCDbStringComparator& operator=(const bvCDbStringComparator&) = default;

    // A null argument keeps the current code-page object.
    bvCDbStringComparator& SetCodePage(IDbCollation* collation);
    IDbCollation* GetCollation() const { return m_collation; }
    // The code-page number; 0 without an object.
    uint16_t GetCodePage() const;
    // The size of one wide character.
    static constexpr int GetCharSize() { return 2; }

    int Compare(const char* a, const char* b, int exact) const;
    int CompareN(const char* a, const char* b, size_t n, int exact) const;
    void FoldText(const char* text, size_t n, char* out, size_t outSize, size_t* outLength, int foldAll,
                  int foldHyphen) const;
    void FoldTextTo(const char* text, char* out, size_t outSize, int foldAll, int foldHyphen) const;
    // '?' for code page 65001, whose characters are not single bytes.
    char FoldChar(char c, int foldAll, int foldHyphen) const;

    size_t TextLength(const char* text) const;
    // After the first n characters, never past the terminating zero; null without an object.
    const char* SkipChars(const char* text, size_t n) const;
    // Bytes of the first character; 0 for a null or empty text.
    int CharBytes(const char* text) const;

    void DecodeText(const char* text, size_t n, char16_t* out, size_t outSize) const;
    size_t DecodeString(const char* text, char16_t* out, size_t outSize, uint32_t flags) const;
    // Appends the UTF-16 form of the text to the cursor (what fits, zero-terminated); 1, or 0
    // without an object, a text or room for one more character.
    int DecodeChar(WideCursor& cursor, const char* text, uint32_t flags) const;
    int EncodeString(const char16_t* text, char* out, size_t outSize) const;
    int EncodeText(const char16_t* text, size_t n, char* out, size_t outSize) const;
    int ConvertBySecondTable(const char* text, char* out, size_t outSize) const;

private:
    bool IsUtf8() const { return m_collation != nullptr && m_collation->CodePage() == kCollationCodePageUtf8; }

    IDbCollation* m_collation;
};
