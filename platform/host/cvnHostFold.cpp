// Case folding and wildcard matching of file names.
#include "cvnHostFold.h"

#include "cvnHost.h"

namespace cvnHost {
namespace {

// Ranges where upper and lower case alternate: even (or odd) code point upper, next lower.
struct PairRange {
    char32_t first;
    char32_t last;
};
constexpr PairRange kEvenUpper[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x014A, 0x0177}, {0x0182, 0x0185}, {0x01A0, 0x01A5},
    {0x01DE, 0x01EF}, {0x01F8, 0x021F}, {0x0222, 0x0233}, {0x0246, 0x024F}, {0x03D8, 0x03EF},
    {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04D0, 0x052F}, {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},
};
constexpr PairRange kOddUpper[] = {
    {0x0139, 0x0148}, {0x0179, 0x017E}, {0x01B3, 0x01B6}, {0x01CD, 0x01DC}, {0x04C1, 0x04CE},
};

}  // namespace

char32_t FoldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    if ((c >= 0x00C0 && c <= 0x00D6) || (c >= 0x00D8 && c <= 0x00DE))
        return c + 0x20;
    for (const PairRange& r : kEvenUpper)
        if (c >= r.first && c <= r.last)
            return (c % 2 == 0) ? c + 1 : c;
    for (const PairRange& r : kOddUpper)
        if (c >= r.first && c <= r.last)
            return (c % 2 == 1) ? c + 1 : c;
    switch (c) {
    case 0x00B5: return 0x03BC;  // micro sign
    case 0x0178: return 0x00FF;
    case 0x017F: return 0x0073;  // long s
    case 0x01C4: case 0x01C5: return 0x01C6;
    case 0x01C7: case 0x01C8: return 0x01C9;
    case 0x01CA: case 0x01CB: return 0x01CC;
    case 0x01F1: case 0x01F2: return 0x01F3;
    case 0x0386: return 0x03AC;
    case 0x038C: return 0x03CC;
    case 0x038E: return 0x03CD;
    case 0x038F: return 0x03CE;
    case 0x03C2: return 0x03C3;  // final sigma
    case 0x04C0: return 0x04CF;
    case 0x1E9E: return 0x00DF;  // capital sharp s
    default: break;
    }
    if (c >= 0x0388 && c <= 0x038A)
        return c + 0x25;
    if ((c >= 0x0391 && c <= 0x03A1) || (c >= 0x03A3 && c <= 0x03AB))
        return c + 0x20;
    if (c >= 0x0400 && c <= 0x040F)
        return c + 0x50;
    if (c >= 0x0410 && c <= 0x042F)
        return c + 0x20;
    if (c >= 0x0531 && c <= 0x0556)
        return c + 0x30;
    if (c >= 0xFF21 && c <= 0xFF3A)
        return c + 0x20;
    return c;
}

std::u32string FoldName(std::string_view utf8)
{
    const std::u16string wide = ToUtf16(utf8);
    std::u32string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        // ToUtf16 only produces well-formed pairs.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        out += FoldCase(c);
    }
    return out;
}

bool MatchPattern(std::u32string_view pattern, std::u32string_view name)
{
    if (pattern == U"*.*")
        return true;
    // Greedy match with backtracking to the last star.
    size_t p = 0;
    size_t n = 0;
    size_t star = std::u32string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            starName = n;
        } else if (star != std::u32string_view::npos) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

}  // namespace cvnHost
