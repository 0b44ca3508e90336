// Name comparison as on FAT: case folding and search patterns.
#include "cvnHostFold.h"

#include <gtest/gtest.h>

namespace {

using cvnHost::FoldName;
using cvnHost::MatchPattern;

TEST(HostFold, FoldsUpperToLowerAcrossScripts)
{
    struct Case {
        char32_t upper;
        char32_t folded;
    };
    const Case cases[] = {
        {U'A', U'a'},       {U'z', U'z'},       {U'1', U'1'},       {0x00C4, 0x00E4}, {0x00D7, 0x00D7},
        {0x00DE, 0x00FE},   {0x0141, 0x0142},   {0x0142, 0x0142},   {0x0178, 0x00FF}, {0x017D, 0x017E},
        {0x0130, 0x0130},   {0x0150, 0x0151},   {0x03A3, 0x03C3},   {0x03C2, 0x03C3}, {0x0386, 0x03AC},
        {0x0416, 0x0436},   {0x0401, 0x0451},   {0x0462, 0x0463},   {0x1EA0, 0x1EA1}, {0x1E9E, 0x00DF},
        {0xFF21, 0xFF41},   {0x0531, 0x0561},   {0x01C5, 0x01C6},   {0x4E2D, 0x4E2D},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cvnHost::FoldCase(c.upper), c.folded) << std::hex << static_cast<uint32_t>(c.upper);
}

TEST(HostFold, MatchesPatternsCaseInsensitively)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*", "anything.at.all", true},
        {"*.*", "noextension", true},
        {"*.txt", "Notes.TXT", true},
        {"*.txt", "notes.txt.bak", false},
        {"?.gpx", "A.GPX", true},
        {"?.gpx", "ab.gpx", false},
        {"tr*k?.g*", "TrAck1.gpx", true},
        {"*a*b", "xaxxb", true},
        {"*a*b", "xaxxbc", false},
        {"a*", "", false},
        {"europe.img", "EUROPE.IMG", true},
        {"stra\xC3\x9F" "e.*", "STRA\xE1\xBA\x9E" "E.txt", true},  // ß against capital ẞ
        {"*.img", "europe.im", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchPattern(FoldName(c.pattern), FoldName(c.name)), c.match) << c.pattern << " / " << c.name;
}

}  // namespace
