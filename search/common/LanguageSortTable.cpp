#include "LanguageSortTable.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace LanguageSortTable {
namespace {

struct Range {
    char16_t first;
    char16_t last;
};

// Letters with diacritics and the base capital whose weight they take.
struct Fold {
    char16_t base;
    std::initializer_list<Range> units;
};

const Fold kLatinFolds[] = {
    {u'A', {{0x00C0, 0x00C5}, {0x00E0, 0x00E5}, {0x0100, 0x0105}, {0x01CD, 0x01CE}, {0x01FA, 0x01FB}, {0x1EA0, 0x1EB7}}},
    {u'C', {{0x00C7, 0x00C7}, {0x00E7, 0x00E7}, {0x0106, 0x010D}}},
    {u'D', {{0x010E, 0x0111}}},
    {u'E', {{0x00C8, 0x00CB}, {0x00E8, 0x00EB}, {0x0112, 0x011B}, {0x1EB8, 0x1EC7}}},
    {u'G', {{0x011C, 0x0123}}},
    {u'H', {{0x0124, 0x0127}}},
    {u'I', {{0x00CC, 0x00CF}, {0x00EC, 0x00EF}, {0x0128, 0x0133}, {0x01CF, 0x01D0}, {0x1EC8, 0x1ECB}}},
    {u'J', {{0x0134, 0x0135}}},
    {u'K', {{0x0136, 0x0137}}},
    {u'L', {{0x0139, 0x0142}}},
    {u'N', {{0x00D1, 0x00D1}, {0x00F1, 0x00F1}, {0x0143, 0x0149}, {0x01F8, 0x01F9}}},
    {u'O', {{0x00D2, 0x00D6}, {0x00D8, 0x00D8}, {0x00F2, 0x00F6}, {0x00F8, 0x00F8}, {0x014C, 0x0151}, {0x01A0, 0x01A1},
            {0x01D1, 0x01D2}, {0x01FE, 0x01FF}, {0x1ECC, 0x1EE3}}},
    {u'R', {{0x0154, 0x0159}}},
    {u'S', {{0x015A, 0x0161}}},
    {u'T', {{0x0162, 0x0167}}},
    {u'U', {{0x00D9, 0x00DC}, {0x00F9, 0x00FC}, {0x0168, 0x0173}, {0x01D3, 0x01DC}, {0x1EE4, 0x1EF1}}},
    {u'W', {{0x0174, 0x0175}, {0x1E80, 0x1E85}}},
    {u'Y', {{0x00DD, 0x00DD}, {0x00FD, 0x00FD}, {0x00FF, 0x00FF}, {0x0176, 0x0178}, {0x1EF2, 0x1EF9}}},
    {u'Z', {{0x0179, 0x017E}}},
};

void ApplyFold(uint16_t* table, const Fold& fold)
{
    const uint16_t weight = table[fold.base];
    for (const Range& range : fold.units) {
        for (uint32_t unit = range.first; unit <= range.last; ++unit)
            table[unit] = weight;
    }
}

// Filled in place, so that pointers callers keep stay valid.
std::vector<uint16_t>& Table()
{
    static std::vector<uint16_t> table = [] {
        std::vector<uint16_t> built(kEntries);
        BuildDefault(built.data());
        return built;
    }();
    return table;
}

}  // namespace

void BuildDefault(uint16_t* table)
{
    for (uint32_t unit = 0; unit < kEntries; ++unit)
        table[unit] = static_cast<uint16_t>(unit);
    for (uint32_t c = u'a'; c <= u'z'; ++c)
        table[c] = static_cast<uint16_t>(c - 0x20);
    for (const Fold& fold : kLatinFolds)
        ApplyFold(table, fold);
    // Greek and Cyrillic small letters sit 32 units above their capitals. Final sigma lands on
    // U+03A2, which has no letter; it shares sigma's weight so that words ending in it sort
    // with the others.
    for (uint32_t c = 0x03B1; c <= 0x03C9; ++c)
        table[c] = static_cast<uint16_t>(c - 0x20);
    ShareWeight(table, 0x03A3, {0x03C2});
    ShareWeight(table, 0x0391, {0x0386, 0x03AC});
    ShareWeight(table, 0x0395, {0x0388, 0x03AD});
    ShareWeight(table, 0x0397, {0x0389, 0x03AE});
    ShareWeight(table, 0x0399, {0x038A, 0x0390, 0x03AA, 0x03AF, 0x03CA});
    ShareWeight(table, 0x039F, {0x038C, 0x03CC});
    ShareWeight(table, 0x03A5, {0x038E, 0x03AB, 0x03B0, 0x03CB, 0x03CD});
    ShareWeight(table, 0x03A9, {0x038F, 0x03CE});
    for (uint32_t c = 0x0430; c <= 0x044F; ++c)
        table[c] = static_cast<uint16_t>(c - 0x20);
}

void ShareWeight(uint16_t* table, char16_t base, std::initializer_list<char16_t> units)
{
    const uint16_t weight = table[base];
    for (char16_t unit : units) {
        if (unit == 0)
            break;
        table[unit] = weight;
    }
}

void Load(uint16_t* table, const uint8_t* image)
{
    for (uint32_t i = 0; i < kEntries; ++i)
        table[i] = static_cast<uint16_t>(image[2 * i] | (image[2 * i + 1] << 8));
    table[0] = 0;
}

const uint16_t* Default() { return Table().data(); }

void Load(const uint16_t* values)
{
    std::copy(values, values + kEntries, Table().begin());
    Table()[0] = 0;
}

void LoadImage(const uint8_t* image) { Load(Table().data(), image); }

void Reset() { BuildDefault(Table().data()); }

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
    const size_t rest = std::char_traits<char16_t>::length(pattern) - 1;
    for (const char16_t* start = text; *start; ++start) {
        if (*start == *pattern && CompareN(table, start + 1, pattern + 1, rest) == 0)
            return start;
    }
    return nullptr;
}

}  // namespace LanguageSortTable
