// The query text builder: what it writes the parser reads back, the quoted name to the letter.
#include "UgdsQuery.h"
#include "UgdsQueryText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(QueryText, WritesTheHeadTheSortAndTheFiltersJoinedByCommaThenAmpersand)
{
    const std::vector<int64_t> types = {3, -5};
    const std::vector<std::u16string> statuses = {u"FOUND", u"NOT_FOUND"};
    UgdsQueryText text(u"GEOCACHES", u"NEAREST(%1, %2)");
    text.Number(u"PARENT_CATEGORY_ID", 1040)
        .Numbers(u"TYPE", types)
        .Numbers(u"SIZE", {})
        .Values(u"STATUS", statuses)
        .Values(u"DIFFICULTY", {})
        .Value(u"TIME_BEGIN", u"2020-01-01")
        .Quoted(u"NAME", u"a\\b\"c")
        .Flag(u"HOME_FIRST");
    EXPECT_EQ(text.Text(), u"SEARCH(GEOCACHES),SORT_BY(NEAREST(%1, %2)),PARENT_CATEGORY_ID(1040)&TYPE(3|-5)&"
                           u"STATUS(FOUND|NOT_FOUND)&TIME_BEGIN(2020-01-01)&NAME(\"a\\\\b\\\"c\")&HOME_FIRST");
    EXPECT_EQ(UgdsQueryText(u"ROUTES", u"NAME").Text(), u"SEARCH(ROUTES),SORT_BY(NAME)");
}

TEST(QueryText, ANameWrittenQuotedIsParsedBackToTheLetter)
{
    const std::u16string names[] = {
        u"Lake",
        u"Say \"hi\"",
        u"\"",
        u"\"\"",
        u"C:\\maps\\lake",
        u"\\",
        u"ends in a backslash\\",
        u"ends in a quote\"",
        u"\\\"",
        u"a, b & c",
        u"(x) | y: z",
        u"a\"),PARENT_CATEGORY_ID(1",
        u"100%1 NEAREST(%1, %2)",
        u"  blanks\tkept  ",
        u"Zürich – Genève",
        u"東京 \U0001F600",
    };
    UgdsQueryParser parser;
    for (const std::u16string& name : names) {
        const std::string label(name.begin(), name.end());
        UgdsQueryText text(u"POLYLINES", u"NAME");
        text.Number(u"PARENT_CATEGORY_ID", 26).Quoted(u"NAME", name).Flag(u"HOME_FIRST");
        UgdsParsedQuery parsed;
        ASSERT_EQ(parser.ParseQuery(text.Text().c_str(), parsed), 1) << label;
        std::vector<int32_t> expected = {UgdsQuery::kParentCategoryId, 26, 0, UgdsQuery::kName};
        expected.insert(expected.end(), name.begin(), name.end());
        expected.insert(expected.end(), {0, UgdsQuery::kHomeFirst});
        EXPECT_EQ(parsed.filters, expected) << label;
        EXPECT_EQ(UgdsQueryText::Unquoted(UgdsQueryText::Quote(name)), name) << label;
    }
    // An empty name stays the refused query it always was, not a filter on nothing.
    UgdsQueryText empty(u"WAYPOINTS", u"NAME");
    empty.Quoted(u"CHILD_OF", u"");
    EXPECT_EQ(empty.Text(), u"SEARCH(WAYPOINTS),SORT_BY(NAME),CHILD_OF(\"\")");
    UgdsParsedQuery parsed;
    EXPECT_EQ(parser.ParseQuery(empty.Text().c_str(), parsed), 0);
}

}  // namespace
