// The cross-street search over a written grid of named roads.
#include "CrossStreetGridFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <strings.h>
#include <vector>

namespace {

using namespace cross_grid;

struct Shown {
    std::string full, base, areas[4];
};

std::vector<Shown> StepAll(CCrossStreetList& list)
{
    std::vector<Shown> shown;
    const char* texts = nullptr;
    for (int how = CCrossStreetList::kStepFirst; list.Step(how, &texts) == 0; how = CCrossStreetList::kStepNext) {
        Shown s;
        s.full = texts;
        s.base = texts + 101;
        for (int i = 0; i < 4; ++i)
            s.areas[i] = texts + 101 * (2 + i);
        shown.push_back(s);
    }
    return shown;
}

TEST(CrossStreetSearch, CrossingsOfAStreetOnTheGrid)
{
    WrittenGrid grid;
    WriteGrid(grid);
    auto list = CCrossStreetList::Create(&grid);
    ASSERT_EQ(list->SearchByStreetIndex(10), 0);
    // Elm twice (two junctions), Oak once (one junction reached over two arms), Pine with the
    // double blank of its empty P2, no Main St (the continuation).
    ASSERT_EQ(list->Count(), 4);
    const std::vector<Shown> shown = StepAll(*list);
    ASSERT_EQ(shown.size(), 4u);
    const char* expected[] = {"Elm Rd", "Elm Rd", "N Oak Ave", "Pine  W"};
    const char* bases[] = {"Elm", "Elm", "Oak", "Pine"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i].full, expected[i]) << i;
        EXPECT_EQ(shown[i].base, bases[i]) << i;
    }
    // The street's area texts second, third (emptied: a metro area), first, fourth.
    EXPECT_EQ(shown[0].areas[0], "Area2");
    EXPECT_EQ(shown[0].areas[1], "");
    EXPECT_EQ(shown[0].areas[2], "Area1");
    EXPECT_EQ(shown[0].areas[3], "Area4");

    // By key: the same street records, the same results.
    const uint32_t key[2] = {10, 0};
    ASSERT_EQ(list->SearchByStreetKey(key), 0);
    EXPECT_EQ(StepAll(*list).size(), 4u);
}

TEST(CrossStreetSearch, SteppingStartsAtTheFirstEntryAfterASearch)
{
    WrittenGrid grid;
    WriteGrid(grid);
    auto list = CCrossStreetList::Create(&grid);
    const char* texts = nullptr;
    int32_t x = 0, y = 0;

    ASSERT_EQ(list->SearchByStreetIndex(10), 0);
    ASSERT_EQ(list->Step(CCrossStreetList::kStepNext, &texts), 0);
    EXPECT_STREQ(texts, "Elm Rd");
    ASSERT_TRUE(list->CurrentJunction(&x, &y));
    EXPECT_EQ(x, 300) << "next right after a search is the second entry";

    ASSERT_EQ(list->SearchByStreetIndex(10), 0);
    ASSERT_EQ(list->Step(CCrossStreetList::kStepCurrent, &texts), 0);
    ASSERT_TRUE(list->CurrentJunction(&x, &y));
    EXPECT_EQ(x, 200) << "current right after a search is the first";
    EXPECT_EQ(list->Step(CCrossStreetList::kStepPrevious, &texts), CCrossStreetList::kAtEnd);
    ASSERT_EQ(list->Step(CCrossStreetList::kStepLast, &texts), 0);
    EXPECT_STREQ(texts, "Pine  W");
    EXPECT_EQ(list->Step(CCrossStreetList::kStepNext, &texts), CCrossStreetList::kAtEnd);
    ASSERT_EQ(list->Step(CCrossStreetList::kStepPrevious, &texts), 0);
    EXPECT_STREQ(texts, "Pine  W");
    EXPECT_EQ(list->Step(7, &texts), CCrossStreetList::kBadDirection);
}

TEST(CrossStreetSearch, NamesSplitIntoPartsAndFormForDisplay)
{
    struct Case {
        const char* stored;
        const char* full;
        const char* display;
    };
    const Case cases[] = {
        {"Main\tSt", "Main St", "Main St"},
        {"Oak\tAve\x10N", "N Oak Ave", "N Oak Ave"},
        {"Pine\x11W", "Pine  W", "Pine W"},
        {"\x10S\x11" "E", "S   E", "S E"},
        {"Hill\x03The ", "The Hill", "The Hill"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        CrossStreetNameParts parts;
        CCrossStreetList::SplitName(c.stored, &parts);
        char full[101], display[101];
        CCrossStreetList::FullName(parts, full);
        CCrossStreetList::DisplayName(parts, display);
        EXPECT_STREQ(full, c.full) << c.full;
        EXPECT_STREQ(display, c.display) << c.full;
    }
}

TEST(CrossStreetSearch, StreetsWithoutCrossingsOrTooManyFeaturesFindNothing)
{
    WrittenGrid grid;
    WriteGrid(grid);
    auto list = CCrossStreetList::Create(&grid);
    const char* texts = nullptr;
    EXPECT_EQ(list->SearchByStreetIndex(99), static_cast<int32_t>(0x80040007u)) << "the searcher's error";

    grid.streets[1].extraFeatures = 255;  // 256 features
    EXPECT_EQ(list->SearchByStreetIndex(10), CCrossStreetList::kNone);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->Step(CCrossStreetList::kStepFirst, &texts), CCrossStreetList::kAtEnd);

    grid.streets[1].extraFeatures = 254;  // 255: still read
    EXPECT_EQ(list->SearchByStreetIndex(10), 0);
    EXPECT_EQ(list->Count(), 4);

    grid.streets[1].extraFeatures = 0;
    grid.routable = false;
    EXPECT_EQ(list->SearchByStreetIndex(10), CCrossStreetList::kNone) << "no level layer, no speed category";

    grid.routable = true;
    grid.roads[6] = {{"Lone\tLn"}, 50, {{0, 900}, {100, 900}}};
    grid.streets[2] = {{6}, "Lone\tLn", {}, 0};
    grid.byIndex[50] = {2};
    EXPECT_EQ(list->SearchByStreetIndex(50), CCrossStreetList::kNone);
}

}  // namespace
