// The query parser over the texts the list screens build and the malformed ones around them.
#include "UgdsApi.h"
#include "UgdsQuery.h"
#include "cvnGpsTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<int32_t> Units(std::u16string_view text)
{
    std::vector<int32_t> out;
    for (char16_t c : text)
        out.push_back(c);
    return out;
}

std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> parts)
{
    std::vector<int32_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Reference {
    double lat;
    double lon;
};

struct Case {
    std::u16string text;
    bool valid;
    uint32_t kinds = 0;
    int32_t sort = 0;
    std::vector<int32_t> filters = {};
    std::optional<Reference> reference = std::nullopt;
};

TEST(QueryParser, TextsOfTheScreensAndTheirEdges)
{
    const std::vector<Case> cases = {
        {u"SEARCH(Waypoints),SORT_BY(NAME)", true, 0x1, 2},
        {u" search ( waypoints ) ,\tsort_by ( date )\r\n", true, 0x1, 1},
        {u"SEARCH(Geocaches),SORT_BY(NEAREST(48.5, -3.25))", true, 0x2, 0, {}, Reference{48.5, -3.25}},
        {u"SEARCH(Geocaches),SORT_BY(NEAREST(48.5))", false},
        {u"SEARCH(Geocaches),SORT_BY(NEAREST(1,2,3))", false},
        {u"SEARCH(Geocaches),SORT_BY(NEAREST)", false},
        {u"SEARCH(Geocaches),SORT_BY(NAME(1,2))", false},
        {u"SEARCH(Geocaches),SORT_BY(NEAREST(4x,2))", false},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),NAME_OR_ID(\"GC1A2B\")", true, 0x2, 2,
         Join({{0x100}, Units(u"GC1A2B"), {0}})},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(found|not_found)&SIZE(micro)", true, 0x2, 2, {0x4, 0x5, 0x8, 0x2}},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),DIFFICULTY(1_5|5_0)&TERRAIN(2_0)", true, 0x2, 2, {0x20, 0x102, 0x10, 0x4}},
        {u"SEARCH(MEDIAPOINTS),SORT_BY(DATE),MEDIATYPE(pictures|movies)", true, 0x4, 1, {0x40, 0x5}},
        {u"SEARCH(GEOCACHES),SORT_BY(TYPE),TYPE(3|5)", true, 0x2, 3, {0x2, 3, 5, 0}},
        {u"SEARCH(GEOCACHES),SORT_BY(TYPE),TYPE(x)", false},
        {u"SEARCH(GEOCACHES),SORT_BY(TYPE),TYPE(3.5)", false},
        {u"SEARCH(GEOCACHES),SORT_BY(TYPE),TYPE(99999999999)", false},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"a\")&PHONE(\"b\")", true, 0x1, 2,
         Join({{0x80}, Units(u"a\")&PHONE(\"b"), {0}})},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"a\"),FROM_FAVORITES_LIST", false},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"a\")&FROM_FAVORITES_LIST", true, 0x1, 2,
         Join({{0x80}, Units(u"a"), {0, 0x1}})},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),FROM_FAVORITES_LIST(1)", false},
        {u"SEARCH(GEOCACHES),SORT_BY(NAME),STATUS(lost)", false},
        {u"search(prev_dests), sort_by(date)", true, 0x200, 1, {0x4000}},
        {u"search(logbook|daily_trips),sort_by(date),home_first", true, 0x200, 1, {0x20000, 0x8000, 0x100000}},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),CHILD_OF(\"GC12345\")", true, 0x20, 2,
         Join({{0x800000}, Units(u"GC12345"), {0}})},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),CHILD_WPTS_ONLY&NO_CHILD_WPTS&MDLS_ONLY", true, 0x20, 2, {0x2000}},
        {u"SEARCH(waypoints|geocaches),SORT_BY(NAME)", true, 0x3, 2},
        {u"\"SEARCH(WAYPOINTS),SORT_BY(NAME)", false},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"a)", false},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"\")", false},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(abc)", false},
        // A backslash takes the next character; one at the very end stays (UgdsQueryText.h).
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"a\\\\b\\c\")", true, 0x1, 2, Join({{0x80}, Units(u"a\\bc"), {0}})},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),NAME(\"C:\\\")", true, 0x1, 2, Join({{0x80}, Units(u"C:\\"), {0}})},
        {u"SEARCH (CATEGORIES), SORT_BY (NAME), PARENT_CATEGORY_ID(1040)", true, 0x400, 2, {0x1000, 1040, 0}},
        {u"SEARCH(TRACKS),SORT_BY(DATE),TIME_BEGIN(2009-05-10T12:30:15Z)&TIME_END(1970-01-01T00:00:00Z)", true, 0x80,
         1,
         {0x200000, static_cast<int32_t>(cvnParseTimeToGpsSeconds(u"2009-05-10T12:30:15Z", true)), 0, 0x400000, 0, 0}},
        // A filter without its values has an empty list: the size filter stays a filter.
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),STATUS&SIZE(micro)", true, 0x1, 2, {0x4, 0, 0x8, 0x2}},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),TYPE&NAME", true, 0x1, 2, {0x2, 0, 0x80, 0}},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),", false},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),BOGUS", false},
        {u"SEARCH(BOATS),SORT_BY(NAME)", false},
        {u"FIND(WAYPOINTS),SORT_BY(NAME)", false},
        {u"SEARCH(WAYPOINTS),ORDER(NAME)", false},
        {u"SEARCH(WAYPOINTS),SORT_BY(HEIGHT)", false},
        {u"SEARCH(WAYPOINTS)", false},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME)x", false},
        {u"SEARCH(WAYPÖINTS),SORT_BY(NAME)", false},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME),STATUS(" + std::u16string(50, u'a') + u")", false},
        {u"", false},
    };
    UgdsQueryParser parser;
    for (const Case& c : cases) {
        UgdsParsedQuery parsed;
        const int result = parser.ParseQuery(c.text.c_str(), parsed);
        const std::string name(c.text.begin(), c.text.end());
        ASSERT_EQ(result, c.valid ? 1 : 0) << name;
        if (!c.valid)
            continue;
        EXPECT_EQ(parsed.kinds, c.kinds) << name;
        EXPECT_EQ(parsed.sortKey, c.sort) << name;
        EXPECT_EQ(parsed.filters, c.filters) << name;
        UgdsStorePoint_t expected;
        if (c.reference) {
            UgdsApi::LatToStoreUnits(expected, c.reference->lat);
            UgdsApi::LonToStoreUnits(expected, c.reference->lon);
        }
        EXPECT_EQ(parsed.reference.lon, expected.lon) << name;
        EXPECT_EQ(parsed.reference.lat, expected.lat) << name;
    }
    UgdsParsedQuery parsed;
    EXPECT_EQ(parser.ParseQuery(nullptr, parsed), 0);
}

TEST(QueryParser, ErrorPositionIsInThePreparedText)
{
    struct Position {
        std::u16string text;
        int position;
    } cases[] = {
        // Blanks are gone before the scan: the comma between the filters is at 40.
        {u"SEARCH (WAYPOINTS), SORT_BY(NAME), NAME(\"ab\"),FROM_FAVORITES_LIST", 40},
        {u"SEARCH(WAYPOINTS),SORT_BY(NAME)x", 31},
        {u"SEARCH(WAYPOINTS)", 17},  // the terminator where a comma must follow
        {u"SEARCH(BOATS),SORT_BY(NAME)", 12},
    };
    UgdsQueryParser parser;
    for (const Position& c : cases) {
        UgdsParsedQuery parsed;
        ASSERT_EQ(parser.ParseQuery(c.text.c_str(), parsed), 0);
        EXPECT_EQ(parser.ErrorPosition(), c.position) << std::string(c.text.begin(), c.text.end());
    }
    // A valid parse leaves the position of the last failure.
    UgdsParsedQuery parsed;
    ASSERT_EQ(parser.ParseQuery(u"SEARCH(WAYPOINTS),SORT_BY(NAME)", parsed), 1);
    EXPECT_EQ(parser.ErrorPosition(), 12);
}

}  // namespace
