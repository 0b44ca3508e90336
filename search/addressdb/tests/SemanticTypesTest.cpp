// Semantic types: definitions, collisions between types, the index and sharing with the base
// map.
#include "DbSemanticTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SemanticType, ParsesNameAndSortedPairs)
{
    struct Case {
        const char* text;
        const char* name;
        std::vector<std::pair<int, int>> pairs;
    };
    const Case cases[] = {
        {"!Roads! 2 3 10 3 2", "Roads", {{3, 2}, {3, 10}}},
        {"\t\n !Water bodies!1\r\n7 40", "Water bodies", {{7, 40}}},
        {"!Empty! 0", "Empty", {}},
        {"Roads 2 3 10 3 2", "", {}},        // no "!"
        {"!! 1 3 4", "", {}},                 // an empty name
        {"!Short! 3 1 1 2", "Short", {{1, 1}}},   // the text ends before the count
        {"!Wide! 1 300 70000", "Wide", {{300 & 0xFF, 70000 & 0xFFFF}}},
    };
    for (const Case& c : cases) {
        CSemType type;
        type.Parse(c.text);
        EXPECT_EQ(type.name, c.name) << c.text;
        ASSERT_EQ(type.pairs.size(), c.pairs.size()) << c.text;
        for (size_t i = 0; i < c.pairs.size(); ++i) {
            EXPECT_EQ(type.pairs[i].code, c.pairs[i].first) << c.text;
            EXPECT_EQ(type.pairs[i].value, c.pairs[i].second) << c.text;
        }
    }
    CSemType longName;
    longName.Parse(("!" + std::string(300, 'n') + "! 1 1 1").c_str());
    EXPECT_EQ(longName.name.size(), CSemType::kMaxNameChars);
    EXPECT_TRUE(longName.HasPair(1, 1));
}

TEST(SemanticTypeSet, CollidingTypesAreRefusedAndIndexFindsTheirTypes)
{
    CSemTypeSet set;
    set.Init(3);
    EXPECT_TRUE(set.SetType("!Roads! 2 3 10 3 2", 0));
    EXPECT_TRUE(set.SetType("!Rivers! 2 5 1 6 1", 1));
    EXPECT_FALSE(set.SetType("!Lakes! 2 6 2 5 1", 2)) << "(5, 1) belongs to Rivers";
    EXPECT_EQ(set.Type(2)->name, "Lakes") << "the type keeps what it read";
    EXPECT_FALSE(set.SetType("!Late! 0", 3)) << "beyond the count";
    set.BuildIndex();
    ASSERT_NE(set.FindType(3, 10), nullptr);
    EXPECT_EQ(set.FindType(3, 10)->name, "Roads");
    EXPECT_EQ(set.FindType(6, 2)->number, 2);
    EXPECT_EQ(set.FindType(3, 11), nullptr);
    EXPECT_EQ(set.FindType(4, 10), nullptr);
}

TEST(SemanticTypeSets, AddedMapsShareTheBaseMapsTypesWhenAsked)
{
    for (const bool share : {false, true}) {
        CSemTypeSets sets;
        sets.Init(3);
        ASSERT_TRUE(sets.CreateSet(0, 1));
        ASSERT_TRUE(sets.SetType(0, "!Roads! 1 3 10", 0));
        ASSERT_TRUE(sets.CreateSet(2, 1));
        ASSERT_TRUE(sets.SetType(2, "!Trails! 1 3 10", 0)) << "another map may hold the same pair";
        EXPECT_FALSE(sets.SetType(1, "!X! 1 1 1", 0)) << "map 1 has no set";
        EXPECT_FALSE(sets.CreateSet(3, 1));
        sets.Finish(share);
        const CSemTypeSet* added = sets.Set(1);
        if (!share) {
            EXPECT_EQ(added, nullptr);
            continue;
        }
        ASSERT_NE(added, nullptr);
        ASSERT_NE(added->FindType(3, 10), nullptr);
        EXPECT_EQ(added->FindType(3, 10)->name, "Roads");
        EXPECT_EQ(sets.Set(2)->FindType(3, 10)->name, "Trails") << "a map with its own types keeps them";
    }
}

}  // namespace
