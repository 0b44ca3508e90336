#include "cvnCharCase.h"

#include <gtest/gtest.h>

TEST(CharCaseTest, SimpleMappingOfOneUnit)
{
    struct Case {
        char16_t unit, upper, lower;
    };
    const Case cases[] = {
        {u'a', u'A', u'a'},          {u'Z', u'Z', u'z'},          {u'5', u'5', u'5'},
        {u'\u00E9', u'\u00C9', u'\u00E9'},  // é
        {u'\u00DF', u'\u00DF', u'\u00DF'},  // ß has no one-unit upper case
        {u'\u0131', u'I', u'\u0131'},       // dotless i
        {u'\u0130', u'\u0130', u'i'},       // dotted capital I
        {u'\u03C3', u'\u03A3', u'\u03C3'},  {u'\u03C2', u'\u03A3', u'\u03C2'},  // sigma, final sigma
        {u'\u0436', u'\u0416', u'\u0436'},  // Cyrillic zhe
        {u'\u1F80', u'\u1F88', u'\u1F80'},  // Greek with ypogegrammeni: title form
        {u'\uFF41', u'\uFF21', u'\uFF41'},  // fullwidth a
        {char16_t(0xD83D), char16_t(0xD83D), char16_t(0xD83D)},  // a surrogate is left alone
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cvnCharToUpper(c.unit), c.upper) << int(c.unit);
        EXPECT_EQ(cvnCharToLower(c.unit), c.lower) << int(c.unit);
    }
}
