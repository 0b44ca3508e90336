// UTF-8 and UTF-16 conversion, with the replacement of ill-formed input.
#include "cvnHost.h"

#include <gtest/gtest.h>

namespace {

TEST(HostText, Utf8ToUtf16ReplacesEachMaximalIllFormedSubpart)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"plain", u"plain"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600"},
        // The example of the Unicode standard (U+FFFD substitution of maximal subparts).
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         u"\u0061\uFFFD\uFFFD\uFFFD\u0062\uFFFD\u0063\uFFFD\uFFFD\u0064"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                  // overlong
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},        // overlong, three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},        // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"a\xE2\x82", u"a\uFFFD"},                      // cut at the end
        {"\xF0\x9F\x98" "b", u"\uFFFD" "b"},
        {"\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cvnHost::ToUtf16(c.utf8), c.utf16);
}

TEST(HostText, Utf16ToUtf8ReplacesLoneSurrogates)
{
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {u"\u00E9\u20AC\U0001F600", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {std::u16string{0xD83D}, "\xEF\xBF\xBD"},
        {std::u16string{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::u16string{u'a', 0xD83D, u'b'}, "a\xEF\xBF\xBD" "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cvnHost::ToUtf8(c.utf16), c.utf8);
}

}  // namespace
