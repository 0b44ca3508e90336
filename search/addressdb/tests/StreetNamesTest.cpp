// Street names split into base, type, prefix and suffix and joined back; word lists; the
// state list.
#include "DbStreetNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Composite(const std::string& base, const std::string& type, const std::string& prefix,
                      const std::string& suffix)
{
    std::string out = base;
    if (!type.empty()) {
        out += '\x09' + type;
    }
    if (!prefix.empty()) {
        out += '\x10' + prefix;
    }
    if (!suffix.empty()) {
        out += '\x11' + suffix;
    }
    return out;
}

class StreetNamesTest : public ::testing::Test {
protected:
    // Prefixes N, NORTH, SAN (alternative S for SAN), D'; suffixes SW, NE; types ST, AVE,
    // "CALLE DE" (a type with a space).
    void SetUp() override
    {
        ASSERT_TRUE(SetNameList(set_, kCollationNoCase, "4 N NORTH SAN D'", "1\tS\t2", CNamePartSet::kPrefixes,
                                nullptr, nullptr));
        ASSERT_TRUE(SetNameList(set_, kCollationNoCase, "2 SW NE", nullptr, CNamePartSet::kSuffixes, nullptr, nullptr));
        ASSERT_TRUE(SetNameList(set_, kCollationNoCase, "3\nST\nAVE\nCALLE DE", nullptr, CNamePartSet::kTypes,
                                nullptr, nullptr));
    }
    void TearDown() override { delete set_; }

    std::string Split(const std::string& name, std::string* base = nullptr, bool* found = nullptr)
    {
        char composite[kDbNameBuffer];
        char baseOut[kDbNameBuffer];
        const bool any = set_->SplitName(name.c_str(), composite, baseOut, nullptr, nullptr, &collation_, true);
        if (base != nullptr) {
            *base = baseOut;
        }
        if (found != nullptr) {
            *found = any;
        }
        return composite;
    }

    CNamePartSet* set_ = nullptr;
    CDbCollation collation_{kCollationNoCase};
};

TEST_F(StreetNamesTest, SplitsNamesIntoTheirParts)
{
    struct Case {
        const char* name;
        std::string composite;
        bool found;
    };
    const Case cases[] = {
        // The later main word is tried first: NORTH, not N.
        {"NORTH MAIN ST", Composite("MAIN", "ST", "NORTH", ""), true},
        {"N MAIN ST SW", Composite("MAIN", "ST", "N", "SW"), true},
        // Two spaces after a prefix: no prefix.
        {"N  MAIN", "N  MAIN", false},
        // A period and one space end a prefix; a period and two spaces do not.
        {"N. MAIN", Composite("MAIN", "", "N", ""), true},
        {"N.  MAIN", "N.  MAIN", false},
        // An alternative is written as its main word.
        {"S JOSE AVE", Composite("JOSE", "AVE", "SAN", ""), true},
        // Case folds under NO_CASE.
        {"north elm ave", Composite("elm", "AVE", "NORTH", ""), true},
        // A name that is only a suffix keeps it.
        {"SW", "SW", false},
        // A type with a space matches the end of the text.
        {"MAYOR CALLE DE", Composite("MAYOR", "CALLE DE", "", ""), true},
        // Trailing spaces go.
        {"ELM ST   ", Composite("ELM", "ST", "", ""), true},
        {"BROADWAY", "BROADWAY", false},
    };
    for (const Case& c : cases) {
        bool found = false;
        EXPECT_EQ(Split(c.name, nullptr, &found), c.composite) << c.name;
        EXPECT_EQ(found, c.found) << c.name;
    }
}

TEST_F(StreetNamesTest, ApostropheFlagJoinsThePrefixWithoutSpace)
{
    EXPECT_EQ(Split("D'ARTAGNAN"), "D'ARTAGNAN") << "without the flag the apostrophe is part of the word";
    set_->SetApostropheFlag(true);
    std::string base;
    const std::string composite = Split("D'ARTAGNAN", &base);
    EXPECT_EQ(composite, Composite("ARTAGNAN", "", "D'", ""));
    EXPECT_EQ(base, "ARTAGNAN");
    char shown[kDbNameBuffer];
    EXPECT_TRUE(set_->DisplayName(composite.c_str(), shown));
    EXPECT_STREQ(shown, "D'ARTAGNAN");
    // An apostrophe prefix followed by a space or a period is not joined.
    EXPECT_EQ(Split("D'.X"), "D'.X");
}

TEST_F(StreetNamesTest, LongNamesAreCutToLeaveRoomForTheirParts)
{
    const std::string base(96, 'B');
    // 120 characters: only the first 100 count, so the type must lie within them.
    const std::string name = "NORTH " + base.substr(0, 90) + " ST" + std::string(21, 'X');
    std::string composite = Split(name);
    EXPECT_LE(composite.size(), kDbNameChars);
    EXPECT_EQ(composite, Composite(name.substr(6, 94), "", "NORTH", "")) << "cut to 100, then the prefix is taken";

    const std::string exact = "NORTH " + std::string(91, 'B') + " ST";   // exactly 100 characters
    composite = Split(exact);
    // Base, then a tab and ST, 0x10 and NORTH: the base keeps 100 - 3 - 6 characters.
    EXPECT_EQ(composite, Composite(std::string(91, 'B'), "ST", "NORTH", ""));
    EXPECT_EQ(composite.size(), 100u);

    const std::string longBase = "NORTH " + std::string(120, 'B');
    composite = Split(longBase);
    EXPECT_EQ(composite.size(), 100u);
    EXPECT_EQ(composite, Composite(std::string(100 - 6, 'B'), "", "NORTH", ""));
}

TEST_F(StreetNamesTest, RestOutputsCarryTheTextAfterThePrefix)
{
    char composite[kDbNameBuffer];
    char rest[kDbNameBuffer];
    char restWithPrefix[kDbNameBuffer];
    ASSERT_TRUE(set_->SplitName("NORTH MAIN ST", composite, nullptr, rest, restWithPrefix, &collation_, true));
    EXPECT_STREQ(rest, "MAIN ST");
    EXPECT_EQ(std::string(restWithPrefix), std::string("MAIN ST\x10NORTH"));
}

TEST_F(StreetNamesTest, WithoutWordsOrCollationNothingIsSplit)
{
    CNamePartSet empty;
    char composite[kDbNameBuffer];
    EXPECT_FALSE(empty.SplitName("NORTH MAIN ST", composite, nullptr, nullptr, nullptr, &collation_, true));
    EXPECT_STREQ(composite, "NORTH MAIN ST");
    EXPECT_FALSE(set_->SplitName("NORTH MAIN ST", composite, nullptr, nullptr, nullptr, nullptr, true));
    EXPECT_STREQ(composite, "NORTH MAIN ST");
}

TEST(StreetNameComposite, SplitAndComposeAreInverse)
{
    char text[kDbNameBuffer] = "MAIN\x09ST\x10N\x11SW\x01" "extra";
    char* base = nullptr;
    char* type = nullptr;
    char* prefix = nullptr;
    char* suffix = nullptr;
    SplitComposite(text, &base, &type, &prefix, &suffix);
    EXPECT_STREQ(base, "MAIN");
    EXPECT_STREQ(type, "ST");
    EXPECT_STREQ(prefix, "N");
    EXPECT_STREQ(suffix, "SW");
    char joined[kDbNameBuffer];
    ComposeName(joined, sizeof joined, base, type, prefix, suffix);
    EXPECT_STREQ(joined, "MAIN\x09ST\x10N\x11SW");

    // A part that does not fit is left out, the rest still goes in.
    char small[8];
    ComposeName(small, sizeof small, "MAIN", "AVENUE", "N", nullptr);
    EXPECT_STREQ(small, "MAIN\x10N");

    char parts[kDbNameBuffer] = "ELM\x11NE";
    SplitComposite(parts, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(parts, "ELM") << "parts not asked for are cut off too";
}

TEST(StreetNameFormat, FormatsWithinTheBuffer)
{
    CNamePartSet set;
    char out[kDbNameBuffer];
    set.FormatName("MAIN", "ST", "N", "SW", out, sizeof out);
    EXPECT_STREQ(out, "N MAIN ST SW");
    set.FormatName("ARTAGNAN", "", "D'", "", out, sizeof out);
    EXPECT_STREQ(out, "D' ARTAGNAN");
    set.SetApostropheFlag(true);
    set.FormatName("ARTAGNAN", "", "D'", "", out, sizeof out);
    EXPECT_STREQ(out, "D'ARTAGNAN");
    char small[9];
    set.FormatName("MAIN", "STREET", "N", nullptr, small, sizeof small);
    EXPECT_STREQ(small, "N MAIN S");
}

TEST(NameWordList, ParsesMainWordsAndAlternatives)
{
    CNamePartSet* set = nullptr;
    // Main words as written: ZULU(0) ALPHA(1) MIKE(2); sorted ALPHA MIKE ZULU. Alternatives
    // A for ALPHA, Z for ZULU.
    ASSERT_TRUE(SetNameList(set, kCollationNoCase, "3 ZULU ALPHA MIKE", "2\nA\t1\nZ\t0", CNamePartSet::kTypes,
                            nullptr, nullptr));
    const CNameWordList& list = set->List(CNamePartSet::kTypes);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.MainCount(), 3);
    EXPECT_STREQ(list.Word(0), "ALPHA");
    EXPECT_STREQ(list.Word(2), "ZULU");
    EXPECT_STREQ(list.Word(3), "A");
    EXPECT_EQ(set->GetMainIndex(3, CNamePartSet::kTypes), 0);
    EXPECT_EQ(set->GetMainIndex(4, CNamePartSet::kTypes), 2);
    EXPECT_EQ(set->GetMainIndex(1, CNamePartSet::kTypes), 1);
    EXPECT_EQ(set->GetMainIndex(40, CNamePartSet::kTypes), 40) << "out of range: itself";
    delete set;
}

TEST(NameWordList, MalformedListsLeaveTheGroupWithoutParts)
{
    struct Case {
        const char* main;
        const char* alt;
    };
    const Case cases[] = {
        {"3\tA\t \tC", nullptr},      // an empty word
        {"3 A B", nullptr},           // fewer words than counted
        {"2 A B", "1\tX"},            // an alternative without its position
        {"2 A B", "1\tX\t7"},         // a position beyond the main words
        {"2 A B", "1\t\t0"},          // runs of tabs give no word: the position is missing
        {"x A", nullptr},             // no count
    };
    for (const Case& c : cases) {
        CNamePartSet* set = nullptr;
        EXPECT_FALSE(SetNameList(set, kCollationNoCase, c.main, c.alt, CNamePartSet::kPrefixes, nullptr, nullptr))
            << c.main;
        EXPECT_EQ(set, nullptr) << c.main;
    }
    CNamePartSet* set = nullptr;
    EXPECT_TRUE(SetNameList(set, kCollationNoCase, "0", nullptr, CNamePartSet::kPrefixes, nullptr, nullptr));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->List(CNamePartSet::kPrefixes).Count(), 0);
    delete set;
}

TEST(NameWordList, CachedListsAreSharedAndOutliveTheirGroups)
{
    CNameWordListCache cache;
    CNamePartSet* first = nullptr;
    CNamePartSet* second = nullptr;
    ASSERT_TRUE(SetNameList(first, kCollationNoCase, "2 ST AVE", nullptr, CNamePartSet::kTypes, &cache, "types.txt"));
    // The second group names the same file: it gets the cached list, not its own text.
    ASSERT_TRUE(SetNameList(second, kCollationNoCase, "1 RD", nullptr, CNamePartSet::kTypes, &cache, "types.txt"));
    EXPECT_EQ(&first->List(CNamePartSet::kTypes), &second->List(CNamePartSet::kTypes));
    EXPECT_EQ(second->List(CNamePartSet::kTypes).Count(), 2);
    // Re-setting a shared list gives the group a fresh one and leaves the other group's alone.
    ASSERT_TRUE(SetNameList(second, kCollationNoCase, "1 RD", nullptr, CNamePartSet::kTypes, nullptr, nullptr));
    EXPECT_EQ(second->List(CNamePartSet::kTypes).Count(), 1);
    EXPECT_EQ(first->List(CNamePartSet::kTypes).Count(), 2);
    delete first;
    delete second;
    CNamePartSet* third = nullptr;
    ASSERT_TRUE(SetNameList(third, kCollationNoCase, "", nullptr, CNamePartSet::kTypes, &cache, "types.txt"));
    EXPECT_STREQ(third->List(CNamePartSet::kTypes).Word(1), "ST") << "the cache keeps its own reference";
    delete third;
}

TEST(StateList, ConfiguredAndBuiltInLists)
{
    CStateList builtin;
    builtin.Parse("AL AK \"\" AZ AR CA \"\" CO CT DE DC FL GA HI", 5, 30);
    EXPECT_TRUE(builtin.UsesBuiltin());
    struct Code {
        int32_t code;
        const char* text;
    };
    for (const Code& c : {Code{1, "AL"}, Code{3, ""}, Code{60, "AS"}, Code{74, "DNK"}, Code{75, ""}, Code{0, ""}}) {
        EXPECT_STREQ(builtin.Lookup(c.code), c.text) << c.code;
    }
    CStateList empty;
    empty.Parse("", 1, 3);
    EXPECT_TRUE(empty.UsesBuiltin());
    CStateList reversed;
    reversed.Parse("A B", 5, 4);
    EXPECT_TRUE(reversed.UsesBuiltin()) << "an empty range";

    CStateList configured;
    configured.Parse("\"x ON  QC", 10, 13);
    EXPECT_FALSE(configured.UsesBuiltin());
    for (const Code& c : {Code{10, ""}, Code{11, "ON"}, Code{12, "QC"}, Code{13, ""}, Code{9, ""}, Code{14, ""}}) {
        EXPECT_STREQ(configured.Lookup(c.code), c.text) << c.code;
    }
}

}  // namespace
