#include "LanguageSortTable.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace LanguageSortTable {
namespace {

// Base letters of accented Latin letters, one character per code unit from the first; '*'
// keeps the unit's own (upper-case) weight.
struct BaseRun {
    char16_t first;
    std::string_view bases;
};

constexpr BaseRun kBaseRuns[] = {
    // Latin-1 Supplement, U+00C0..U+00FF
    {0x00C0, "AAAAAA*CEEEEIIIIDNOOOOO*OUUUUY**AAAAAA*CEEEEIIIIDNOOOOO*OUUUUY*Y"},
    // Latin Extended-A, U+0100..U+017F
    {0x0100, "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIII**JJKKKLLLLLLLLLLNNNNNNNNNOOOOOO**RRRRRRSSSSSSSSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS"},
    // Latin Extended-B: the letters with diacritics in common use
    {0x0180, "B"},
    {0x0197, "I"},
    {0x01A0, "OO"},
    {0x01AF, "UU"},
    {0x01CD, "AAIIOOUUUUUUUUUU"},
    {0x01DE, "AAAA"},
    {0x01E6, "GGKKOOOO"},
    {0x01F0, "J"},
    {0x01F4, "GG"},
    {0x01F8, "NNAA"},
    {0x01FE, "OOAAAAEEEEIIIIOOOORRRRUUUUSSTT"},
    {0x021E, "HH"},
    {0x0226, "AAEEOOOOOOOOYY"},
    // Latin Extended Additional: Vietnamese, U+1EA0..U+1EF9
    {0x1EA0, "AAAAAAAAAAAAAAAAAAAAAAAAEEEEEEEEEEEEEEEEIIIIOOOOOOOOOOOOOOOOOOOOOOOOUUUUUUUUUUUUUUYYYYYYYY"},
};

// Lower-case units whose upper-case form is another single unit.
struct Pair {
    char16_t lower;
    char16_t upper;
};
constexpr Pair kPairs[] = {
    {0x00E6, 0x00C6}, {0x00FE, 0x00DE}, {0x0133, 0x0132}, {0x0153, 0x0152},
    {0x03AC, 0x0386}, {0x03AD, 0x0388}, {0x03AE, 0x0389}, {0x03AF, 0x038A},
    {0x03CA, 0x03AA}, {0x03CB, 0x03AB}, {0x03CC, 0x038C}, {0x03CD, 0x038E},
    {0x03CE, 0x038F}, {0x03C2, 0x03A3}, {0x04CF, 0x04C0},
};

std::vector<uint16_t> Build()
{
    std::vector<uint16_t> table(kEntries);
    for (uint32_t unit = 0; unit < kEntries; ++unit)
        table[unit] = static_cast<uint16_t>(unit);
    for (char16_t c = u'a'; c <= u'z'; ++c)
        table[c] = static_cast<uint16_t>(c - 0x20);
    // Greek and Cyrillic: the lower-case blocks sit at a fixed distance from the upper-case ones.
    for (uint32_t c = 0x03B1; c <= 0x03C9; ++c)
        table[c] = static_cast<uint16_t>(c - 0x20);
    for (uint32_t c = 0x0430; c <= 0x044F; ++c)
        table[c] = static_cast<uint16_t>(c - 0x20);
    for (uint32_t c = 0x0450; c <= 0x045F; ++c)
        table[c] = static_cast<uint16_t>(c - 0x50);
    // Cyrillic letters in upper/lower pairs: upper even, lower odd (U+04C1..U+04CE the reverse).
    for (uint32_t c = 0x0461; c <= 0x0481; c += 2)
        table[c] = static_cast<uint16_t>(c - 1);
    for (uint32_t c = 0x048B; c <= 0x04BF; c += 2)
        table[c] = static_cast<uint16_t>(c - 1);
    for (uint32_t c = 0x04C2; c <= 0x04CE; c += 2)
        table[c] = static_cast<uint16_t>(c - 1);
    for (uint32_t c = 0x04D1; c <= 0x052F; c += 2)
        table[c] = static_cast<uint16_t>(c - 1);
    for (const Pair& pair : kPairs)
        table[pair.lower] = pair.upper;
    for (const BaseRun& run : kBaseRuns) {
        for (size_t i = 0; i < run.bases.size(); ++i) {
            if (run.bases[i] != '*')
                table[run.first + i] = static_cast<uint16_t>(run.bases[i]);
        }
    }
    return table;
}

// Filled in place, so that pointers callers keep stay valid.
std::vector<uint16_t>& Table()
{
    static std::vector<uint16_t> table = Build();
    return table;
}

}  // namespace

const uint16_t* Default() { return Table().data(); }

void Load(const uint16_t* values)
{
    std::copy(values, values + kEntries, Table().begin());
    Table()[0] = 0;
}

void Reset()
{
    const std::vector<uint16_t> table = Build();
    std::copy(table.begin(), table.end(), Table().begin());
}

int Compare(const uint16_t* table, const char16_t* text1, const char16_t* text2)
{
    const char16_t empty = 0;
    const char16_t* a = text1 ? text1 : &empty;
    const char16_t* b = text2 ? text2 : &empty;
    for (;; ++a, ++b) {
        const uint16_t wa = table[*a];
        const uint16_t wb = table[*b];
        if (wa != wb)
            return wa < wb ? -1 : 1;
        if (wa == 0)
            return 0;
    }
}

int CompareText(const uint16_t* table, const char16_t* text, const char16_t* prefix)
{
    const char16_t empty = 0;
    const char16_t* a = text ? text : &empty;
    const char16_t* b = prefix ? prefix : &empty;
    for (;; ++a, ++b) {
        const uint16_t wb = table[*b];
        if (wb == 0)
            return 0;
        const uint16_t wa = table[*a];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
}

int CompareN(const uint16_t* table, const char16_t* text1, const char16_t* text2, size_t n)
{
    const char16_t empty = 0;
    const char16_t* a = text1 ? text1 : &empty;
    const char16_t* b = text2 ? text2 : &empty;
    for (size_t i = 0; i < n; ++i, ++a, ++b) {
        const uint16_t wa = table[*a];
        const uint16_t wb = table[*b];
        if (wa != wb)
            return wa < wb ? -1 : 1;
        if (wa == 0)
            return 0;
    }
    return 0;
}

const char16_t* FindText(const uint16_t* table, const char16_t* text, const char16_t* pattern)
{
    if (!text)
        return nullptr;
    if (!pattern || *pattern == 0)
        return text;
    for (const char16_t* start = text; *start; ++start) {
        if (*start != *pattern)
            continue;
        const char16_t* t = start + 1;
        const char16_t* p = pattern + 1;
        while (*p && *t && table[*t] == table[*p]) {
            ++t;
            ++p;
        }
        if (*p == 0)
            return start;
    }
    return nullptr;
}

}  // namespace LanguageSortTable
