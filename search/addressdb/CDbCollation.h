// How two texts of the address and place database compare: the order of keys in the tables,
// the matching of typed text against names, the fold to the search form (upper case, no
// accents) and the letter position of a character. A collation is a small value chosen by
// its index: 0 "NO_CASE" (a-z equal to A-Z), 1 "COMPOSITE_KEY" (built-in Windows-1252
// weights, primary then secondary pass), 2 "CASE" (bytes), 3 and up a loaded sort order.
// It points at shared tables and owns nothing, so copies are free. Compares allocate nothing
// and take no lock; collations are read-only once built and may be shared between threads.
//
// UTF-8 texts (code page 65001) are compared by code points of one to three bytes: 0xC0-0xDF
// leads two bytes, 0xE0 and up three, anything else (a stray continuation byte too) is one
// character of its own value; sorted name files rely on that rule. A sequence cut short by
// the terminator ends the text there.
//
// An index that names neither a built-in mode nor a loaded sort order (the loader's failure
// value 0xFFFF) has no weight tables: it compares bytes like "CASE" (signs only), so a search
// over it still ends.
#pragma once

#include "DbBuiltinTables.h"
#include "DbWeightTables.h"

#include <cstddef>
#include <cstdint>

class CCharExpansionTable;
struct CSortOrderEntry;

constexpr uint16_t kCollationNoCase = 0;
constexpr uint16_t kCollationCompositeKey = 1;
constexpr uint16_t kCollationCase = 2;

class CDbCollation {
public:
    explicit CDbCollation(uint16_t index = kCollationNoCase);
    // Rebuilds the collation in place for another index.
    void Build(uint16_t index);
    // The same over a sort order that was read but not added to the list (the sort-order
    // fuzzer and benchmark); the entry must outlive the collation.
    void BuildFromSortOrder(uint16_t index, const CSortOrderEntry& entry);

    // Below, equal to or above 0: -1/0/1, except "CASE", which answers strcmp's value.
    int Compare(const char* a, const char* b, bool primaryOnly) const;
    // At most count characters; in the table modes the weight difference where it stopped.
    int CompareN(const char* a, const char* b, size_t count, bool primaryOnly) const;
    // The first occurrence of pattern in text; text for an empty pattern; null when none or
    // for a missing text or pattern.
    const char* Find(const char* text, const char* pattern, bool primaryOnly) const;
    // The code that follows code in primary order (the lowest code of the next weight); out
    // stays as it was when none follows. Always 1.
    int NextWeightChar(uint32_t code, uint32_t* out) const;
    // The folded form of the first count characters of text, cut to whole characters within
    // outSize bytes and terminated (nothing written for outSize 0). The bytes written, the
    // terminator not counted, into *outBytes when given.
    void CopyPrefix(const char* text, size_t count, char* out, size_t outSize, size_t* outBytes,
                    bool convertSeparators, bool convertHyphen) const;
    uint8_t ConvertByte(uint8_t byte, bool convertSeparators, bool convertHyphen) const;
    // A wide character in the byte order of the wide format (-1: the process-wide one).
    uint16_t ConvertChar(uint16_t code, bool convertSeparators, bool convertHyphen, int wideFormat = -1) const;
    // Letter position 0-38: 0 before the digits, 1-10 the digits, 11 between digits and
    // letters, 12-37 A-Z, 38 after Z.
    uint8_t GetLetterIndex(uint8_t byte) const;
    int32_t GetCodePage() const { return m_codePage; }
    bool IsUtf8() const { return m_codePage == 65001; }

    uint16_t Mode() const { return m_mode; }
    const IDbWeightTable* PrimaryTable() const { return m_primary; }
    const IDbWeightTable* SecondaryTable() const { return m_secondary; }
    const IDbWeightTable* ConversionTable() const { return m_conversion; }
    const uint16_t* CodePageTable() const { return m_codePageTable; }
    const DbCodePair* ReverseCodePage() const { return m_reverse; }
    const CCharExpansionTable* ExpansionTable() const { return m_expansion; }

    // The folded code of one character through the conversion table (itself without one).
    uint32_t FoldCode(uint32_t code) const;
    // The byte of a Unicode value in the code page; false (and '?') when it has none.
    bool UnicodeToByte(uint16_t unicode, uint8_t* byte) const;
    uint16_t ByteToUnicode(uint8_t byte) const;

private:
    struct Weights {
        const uint8_t* bytes = nullptr;
        const uint16_t* words = nullptr;
    };
    static Weights WeightsOf(const IDbWeightTable* table);
    int Pass(const char* a, const char* b, const Weights& weights, size_t count, bool stopAtEndOfA) const;
    void BuildBuiltin(uint16_t index);
    void TakeSortOrder(const CSortOrderEntry& entry);
    bool IsLoadedWithoutConversion() const { return m_mode >= 3 && m_conversion == nullptr; }

    uint16_t m_mode = kCollationNoCase;
    const IDbWeightTable* m_primary = nullptr;
    const IDbWeightTable* m_secondary = nullptr;
    const uint8_t* m_letterIndex = nullptr;
    const IDbWeightTable* m_conversion = nullptr;
    const uint16_t* m_codePageTable = nullptr;
    const DbCodePair* m_reverse = nullptr;
    const CCharExpansionTable* m_expansion = nullptr;
    int32_t m_codePage = 1252;
    Weights m_primaryWeights;
    Weights m_secondaryWeights;
};

// The index a collation name denotes ("NO_CASE", "COMPOSITE_KEY", "CASE", then the loaded
// sort orders' names, compared with a-z folded), or fallback.
uint16_t FindCollationIndex(const char* name, uint16_t fallback);
// The name of an index; "" for a loaded sort order without one; null beyond the list.
const char* GetCollationName(uint16_t index);
// Byte compares that fold only a-z: the difference of the first unequal folded bytes, or 0.
int AsciiCaseCompare(const char* a, const char* b);
int AsciiCaseCompareN(const char* a, const char* b, size_t count);

// The program's shared collations, built on first use and never changed.
const CDbCollation& DbCompositeKeyCollation();
const CDbCollation& DbNoCaseCollation();

// One character of a key text under the three-byte rule: its code (0 at the end, which does
// not move) and the cursor past it.
inline uint32_t DbNextKeyChar(const uint8_t*& p)
{
    const uint32_t c = p[0];
    if (c < 0xC0) {
        p += c != 0 ? 1 : 0;
        return c;
    }
    if (p[1] == 0) {
        p += 1;
        return 0;
    }
    if (c < 0xE0) {
        const uint32_t value = (c & 0x1F) << 6 | (p[1] & 0x3Fu);
        p += 2;
        return value;
    }
    if (p[2] == 0) {
        p += 2;
        return 0;
    }
    const uint32_t value = (c & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    p += 3;
    return value;
}
