// The name dictionary over a map's street type words (ST, AVE and their long forms), loaded
// through the name-list search of full street names from address data held in vectors.
#include "NameListTestDatabase.h"
#include "cvnCDestinationSelection.h"
#include "cvnCNameDictionary.h"

#include <gtest/gtest.h>

#include <string>

using cvnNameListTesting::FakeDatabase;

namespace {

using Text = std::u16string;

const unsigned short* W(const Text& text) { return reinterpret_cast<const unsigned short*>(text.c_str()); }

Text T(const unsigned short* text) { return Text(reinterpret_cast<const char16_t*>(text)); }

struct Dictionary {
    FakeDatabase db;
    cvnCNameDictionary dictionary;

    Dictionary()
    {
        db.container = "NONE.IMG";
        db.words = new CNameWordList;
        db.words->Parse("2\nST\nAVE\n", "3\nSTREET\n0\nAVENUE\n1\nSTR\n0\n", kCollationCompositeKey);
        EXPECT_EQ(dictionary.Load(&db, nullptr, 7), 1);
    }
};

}  // namespace

TEST(NameDictionaryTest, PrepareLoadsOncePerKey)
{
    Dictionary d;
    EXPECT_EQ(d.dictionary.LoadedKey(), 7u);
    ASSERT_EQ(d.dictionary.WordCount(), 5);
    EXPECT_EQ(T(d.dictionary.Word(0)), u"AVE");   // the main words sorted

    cvnCDestinationSelection selection;
    EXPECT_EQ(d.dictionary.Prepare(nullptr, 8), 0);
    // The loaded key does nothing, whatever the selection holds now.
    EXPECT_EQ(d.dictionary.Prepare(&selection, 7), 1);
    EXPECT_EQ(d.dictionary.WordCount(), 5);
    // Another key over a selection without maps: loaded, without words.
    EXPECT_EQ(d.dictionary.Prepare(&selection, 9), 1);
    EXPECT_EQ(d.dictionary.LoadedKey(), 9u);
    EXPECT_EQ(d.dictionary.WordCount(), 0);
}

TEST(NameDictionaryTest, LookupsAndTranslations)
{
    Dictionary d;
    struct Case {
        Text text;
        int mode;
        const char16_t* found;   // null: none
    } cases[] = {
        {u"ST", 2, u"ST"},
        {u"street", 2, u"ST"},          // normalised, then the canonical word
        {u"AVENUE", 2, u"AVE"},
        {u"STRE", 2, nullptr},
        {u"AV", 1, u"AVE"},             // the first word, in list order, that begins with it
        {u"STRE", 1, u"STREET"},
        {u"X", 1, nullptr},
        {u"", 1, nullptr},
        {u"ST", 3, nullptr},
        {u"ST", 5, nullptr},
        {Text(45, u'A'), 1, nullptr},   // beyond the 40-byte encode
    };
    for (const auto& c : cases) {
        const unsigned short* word = d.dictionary.Lookup(W(c.text), c.mode);
        if (c.found == nullptr) {
            EXPECT_EQ(word, nullptr) << std::string(c.text.begin(), c.text.end()) << " " << c.mode;
        } else {
            ASSERT_NE(word, nullptr) << std::string(c.text.begin(), c.text.end());
            EXPECT_EQ(T(word), c.found);
        }
    }
    EXPECT_TRUE(d.dictionary.IsWordPrefix(W(u"S")));
    EXPECT_FALSE(d.dictionary.IsWordPrefix(W(u"Q")));

    unsigned short out[30];
    EXPECT_EQ(d.dictionary.Translate(W(u"STREET"), out, 30, 2, 0), 1);
    EXPECT_EQ(T(out), u"ST");
    EXPECT_EQ(d.dictionary.CacheSize(), 1u);
    EXPECT_EQ(d.dictionary.Translate(W(u"STREET"), out, 30, 2, 0), 1);
    EXPECT_EQ(d.dictionary.CacheSize(), 1u) << "the second call comes from the cache";
    // Not in the list: 0 with the text kept, and nothing cached.
    EXPECT_EQ(d.dictionary.Translate(W(u"ELM"), out, 30, 2, 1), 0);
    EXPECT_EQ(T(out), u"ELM");
    EXPECT_EQ(d.dictionary.Translate(W(u"ELM"), out, 30, 2, 0), 0);
    EXPECT_EQ(T(out), u"");
    EXPECT_EQ(d.dictionary.CacheSize(), 1u);
    EXPECT_EQ(d.dictionary.Translate(W(u"elm"), out, 30, 5, 1), 0);
    EXPECT_EQ(T(out), u"elm") << "mode 5 copies unchanged";
    d.dictionary.ClearCache();
    EXPECT_EQ(d.dictionary.CacheSize(), 0u);
    // A small output is cut, never overrun.
    unsigned short small[2];
    EXPECT_EQ(d.dictionary.Translate(W(u"AVENUE"), small, 2, 2, 0), 1);
    EXPECT_EQ(T(small), u"A");

    struct Expand {
        Text text;
        int result;
        const char16_t* out;
    } expands[] = {
        {u"STR", 1, u"ST"},   // STREET and STR stand for ST, which is shorter
        {u"AVEN", 1, u"AVE"},   // AVENUE stands for the shorter AVE
        {u"ST", 1, u"ST"},      // no word shorter than the text
        {u"Q", 0, u""},
    };
    for (const auto& e : expands) {
        unsigned short expanded[30] = {'?', 0};
        EXPECT_EQ(d.dictionary.ExpandPrefix(W(e.text), expanded, 30), e.result);
        EXPECT_EQ(T(expanded), e.out);
    }
}

TEST(NameDictionaryTest, TrimsAndSplits)
{
    Dictionary d;
    struct TrimCase {
        Text text;
        int flags;
        Text out;
    } trims[] = {
        {u"  ELM  ", 1, u"ELM  "}, {u"  ELM  ", 2, u"  ELM"}, {u"  ELM  ", 3, u"ELM"}, {u"   ", 3, u""}, {u"", 3, u""},
    };
    for (const auto& c : trims) {
        unsigned short out[20];
        d.dictionary.Trim(W(c.text), c.flags, out, 20);
        EXPECT_EQ(T(out), c.out);
    }
    unsigned short inPlace[20] = {' ', 'A', ' ', 0};
    d.dictionary.Trim(inPlace, 3, inPlace, 20);
    EXPECT_EQ(T(inPlace), u"A");

    struct LastCase {
        Text text;
        Text head;
        Text last;
    } lasts[] = {
        {u" OLD  MILL ROAD ", u"OLD  MILL", u"ROAD"},
        {u"ELM", u"", u"ELM"},
        {u"  ", u"", u""},
    };
    for (const auto& c : lasts) {
        unsigned short head[30];
        unsigned short last[30];
        d.dictionary.SplitLastWord(W(c.text), head, 30, last, 30);
        EXPECT_EQ(T(head), c.head);
        EXPECT_EQ(T(last), c.last);
        unsigned short tailHead[30];
        unsigned short tail[30];
        EXPECT_EQ(d.dictionary.SplitTail(W(c.text), tailHead, 30, tail, 30), 0);
        EXPECT_EQ(T(tail), c.last);
    }

    struct KnownCase {
        Text text;
        int result;
        Text rest;
        Text word;
    } knowns[] = {
        {u" STREET  ELM ", 1, u"ELM", u"ST"},
        {u"AVENUE ST PARK", 1, u"ST PARK", u"AVE"},
        {u"AVENUE", 1, u"", u"AVE"},
        {u"ELM", 0, u"", u""},
    };
    for (const auto& c : knowns) {
        unsigned short rest[40] = {'?', 0};
        unsigned short word[30];
        EXPECT_EQ(d.dictionary.SplitKnownWord(W(c.text), rest, 40, word, 30), c.result);
        EXPECT_EQ(T(rest), c.rest);
        EXPECT_EQ(T(word), c.word);
    }
    // Thirty units without a list word: 0, and the rest output stays as it was.
    unsigned short rest[40] = {'?', 0};
    unsigned short word[30];
    EXPECT_EQ(d.dictionary.SplitKnownWord(W(Text(30, u'E')), rest, 40, word, 30), 0);
    EXPECT_EQ(T(rest), u"?");
    EXPECT_EQ(d.dictionary.SplitKnownWord(W(u""), rest, 40, word, 30), 0);
}

TEST(NameDictionaryTest, WideTextListsOwnTheirArrays)
{
    cvnRoadNameParts_t parts;
    EXPECT_EQ(cvnCNameDictionary::SetSingleText(W(u"MAIN"), parts.candidates), 1);
    EXPECT_EQ(cvnCNameDictionary::SetSingleText(W(u"ELM"), parts.candidates), 1);
    ASSERT_EQ(parts.candidates.GetCount(), 1);
    EXPECT_EQ(T(parts.candidates.GetAt(0)), u"ELM");
    EXPECT_EQ(cvnCNameDictionary::SetSingleText(nullptr, parts.candidates), 0);
    EXPECT_EQ(parts.candidates.GetCount(), 0);
    cvnCNameDictionary::SetSingleText(W(u"OAK"), parts.candidates);
    parts.knownWord[0] = 'X';
    parts.Reset();
    EXPECT_EQ(parts.candidates.GetCount(), 0);
    EXPECT_EQ(parts.knownWord[0], 0);
}
