#include "EngTextRoutines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(EngTextRoutines, TrimRemovesTheMapsBlanksAtBothEnds)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\x0E\xA0 ", ""},
        {" a ", "a"},
        {"\xA0Main St\x0E", "Main St"},
        {"a  b", "a  b"},
        {"\x0D" "a", "\x0D" "a"},   // only the four blanks count
    };
    for (const Case& c : cases) {
        char text[101];
        std::snprintf(text, sizeof text, "%s", c.text);
        EXPECT_EQ(EngStrTrim(text), text);
        EXPECT_STREQ(text, c.expected) << c.text;
    }
    // A name field filled to its room keeps its hundred characters.
    char full[101];
    std::memset(full, 'z', 100);
    full[100] = '\0';
    full[0] = ' ';
    EngStrTrim(full);
    EXPECT_EQ(std::string(full), std::string(99, 'z'));
    EXPECT_EQ(EngStrTrim(nullptr), nullptr);
}

TEST(EngTextRoutines, UpperCaseAndBoxEdges)
{
    char text[] = "Main st 5\xE9";
    EngStrUpper(text);
    EXPECT_STREQ(text, "MAIN ST 5\xE9");
    const CGeoBox box{1.0, 2.0, 10.0, 20.0};
    EXPECT_TRUE(GeoBoxIntersects(box, 1.0, 10.0));
    EXPECT_TRUE(GeoBoxIntersects(box, 2.0, 20.0));
    EXPECT_TRUE(GeoBoxIntersects(box, 1.5, 15.0));
    EXPECT_FALSE(GeoBoxIntersects(box, 2.0000001, 15.0));
    EXPECT_FALSE(GeoBoxIntersects(box, 1.5, 9.999));
}

}  // namespace
