// The text form's rules: CR LF lines, headers and bodies, comments, trimming, case folding,
// the form's limits, value copying.
#include "CIniFile.h"
#include "CStringPairArray.h"
#include "CTextIniReader.h"
#include "ConfigTestFixture.h"

#include <climits>
#include <string>

namespace {

constexpr const char* kAbsent = "<absent>";

class TextIni : public cvnConfigTesting::ConfigTest {
protected:
    // Opens the text through CIniFile (no ".dat" twin exists).
    void Open(const std::string& text)
    {
        ASSERT_EQ(ini_.Open(WriteDevice("SDMMC/cfg/test.ini", text).c_str()), 1);
    }
    std::string Get(const char* section, const char* key)
    {
        char buffer[512];
        ini_.GetString(section, key, kAbsent, buffer, sizeof buffer);
        return buffer;
    }

    CIniFile ini_;
};

TEST_F(TextIni, LinesKeysAndValuesFollowTheForm)
{
    const std::string text = "stray=before any header\r\n"
                             "  [ Main\t]\r\n"
                             "  key one \t=  value ; with semicolon \t\r\n"
                             "; comment=1\r\n"
                             " \t;indented=2\r\n"
                             "a;b=3\r\n"
                             "MixedCase=4\r\n"
                             "empty=\r\n"
                             "no equals here\r\n" +
                             std::string(255, 'k') + "=edge\r\n" + std::string(256, 'x') + "=too far\r\n" +
                             "first=1\r\nfirst=2\r\n"
                             "[Tail]  inline=on the header line\r\n"
                             "[Next]abcut=x\r\n"
                             "after=5";   // the last line needs no CR LF
    Open(text);
    const struct {
        const char* section;
        std::string key;
        std::string expected;
    } cases[] = {
        {"Main", "key one", "value ; with semicolon"},
        {"MAIN", "KEY ONE", "value ; with semicolon"},   // folded
        {"Main", "; comment", kAbsent},
        {"Main", "comment", kAbsent},
        {"Main", ";indented", kAbsent},
        {"Main", "a;b", "3"},   // a later ";" belongs to the key
        {"Main", "mixedcase", "4"},
        {"Main", "empty", ""},
        {"Main", "no equals here", kAbsent},
        {"Main", std::string(255, 'k'), "edge"},
        {"Main", std::string(256, 'x'), kAbsent},   // "=" at position 256
        {"Main", "first", "1"},   // duplicates: the first in the file
        {"Main", "stray", kAbsent},
        {"Main", "after", kAbsent},   // bodies end at the next header
        {"Tail", "inline", "on the header line"},   // the body starts 3 past "]"
        {"Next", "cut", "x"},
        {"Next", "abcut", kAbsent},
        {"Next", "after", "5"},
        {"Missing", "after", kAbsent},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get(c.section, c.key.c_str()), c.expected) << "[" << c.section << "] " << c.key;
    }
    EXPECT_EQ(ini_.GetInt("Main", "mixedcase", -1), 4);
    EXPECT_EQ(ini_.GetInt("Main", "empty", -1), 0);   // present: not the default
    EXPECT_EQ(ini_.GetInt("Main", "absent", -1), -1);
    EXPECT_FALSE(ini_.HasKey("Main", "empty"));
    EXPECT_TRUE(ini_.HasKey("Main", "a;b"));
}

TEST_F(TextIni, LinesEndOnlyWithCarriageReturnLineFeed)
{
    // A bare LF does not end a line: after "[Lf]" the body starts three characters on, in
    // "key", and the rest of the file is one line.
    Open("[Crlf]\r\nkey=value\r\n[Lf]\nkey=lf\nother=2\n");
    EXPECT_EQ(Get("Crlf", "key"), "value");
    EXPECT_EQ(Get("Lf", "key"), kAbsent);
    EXPECT_EQ(Get("Lf", "other"), kAbsent);
    EXPECT_EQ(Get("Lf", "ey"), "lf\nother=2\n");
}

TEST_F(TextIni, IntegersReadLikeTheEngine)
{
    Open("[N]\r\na=-42abc\r\nb=+7\r\nc=x1\r\nd=99999999999\r\ne=-99999999999\r\n");
    const struct {
        const char* key;
        int expected;
    } cases[] = {{"a", -42}, {"b", 7}, {"c", 0}, {"d", INT_MAX}, {"e", INT_MIN}};
    for (const auto& c : cases) {
        EXPECT_EQ(ini_.GetInt("N", c.key, 5), c.expected) << c.key;
    }
}

TEST_F(TextIni, FilesBeyondTheLimitsGiveDefaults)
{
    auto sections = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "[S" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
        }
        return text;
    };
    const struct {
        const char* what;
        std::string text;
        const char* section;
        std::string expected;
    } cases[] = {
        {"1024 sections", sections(1024), "S1023", "1023"},
        {"1025 sections", sections(1025), "S0", kAbsent},
        {"name of 255", "[" + std::string(255, 'n') + "]\r\nk=v\r\n[S]\r\nk=s\r\n", "S", "s"},
        {"name of 256", "[" + std::string(256, 'n') + "]\r\nk=v\r\n[S]\r\nk=s\r\n", "S", kAbsent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.text);
        EXPECT_EQ(Get(c.section, "k"), c.expected);
        CStringPairArray entries;
        EXPECT_EQ(ini_.GetSectionEntries(c.section, &entries), c.expected == kAbsent ? 0 : 1);
    }
}

TEST_F(TextIni, HeadersWithoutRoomForABodyAreNotIndexed)
{
    Open("[A]\r\nk=a\r\n[B]");
    EXPECT_EQ(Get("A", "k"), "a");
    CStringPairArray entries;
    EXPECT_EQ(ini_.GetSectionEntries("B", &entries), 0);
}

TEST_F(TextIni, ValuesAreCutToTheBuffer)
{
    Open("[S]\r\nseven=1234567\r\n");
    const struct {
        const char* key;
        uint32_t size;
        int copied;
        const char* text;
    } cases[] = {
        {"seven", 5, 4, "1234"}, {"absent", 5, 4, "abcd"},   // the default "abcdefg" likewise
        {"seven", 8, 7, "1234567"}, {"seven", 1, 0, ""},
    };
    for (const auto& c : cases) {
        char buffer[16] = "##############";
        EXPECT_EQ(ini_.GetString("S", c.key, "abcdefg", buffer, c.size), c.copied) << c.key << " " << c.size;
        EXPECT_STREQ(buffer, c.text);
    }
    char untouched[2] = {'#', '#'};
    EXPECT_EQ(ini_.GetString("S", "seven", "", untouched, 0), 0);
    EXPECT_EQ(untouched[0], '#');
}

TEST_F(TextIni, SectionEntriesComeInFoldedKeyOrder)
{
    Open("[List]\r\nzeta=1\r\nAlpha=2\r\nbeta=3\r\n[Empty]\r\n\r\n[Last]\r\nx=1\r\n");
    CStringPairArray entries;
    ASSERT_EQ(ini_.GetSectionEntries("list", &entries), 1);
    ASSERT_EQ(entries.GetCount(), 3u);
    const char* keys[] = {"Alpha", "beta", "zeta"};
    const char* values[] = {"2", "3", "1"};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(entries.GetAt(i).key.c_str(), keys[i]);
        EXPECT_STREQ(entries.GetAt(i).value.c_str(), values[i]);
    }
    entries.Clear();   // gives the storage back; the array is usable again
    EXPECT_EQ(entries.GetCount(), 0u);
    EXPECT_EQ(entries.GetCapacity(), 0u);
    ASSERT_EQ(ini_.GetSectionEntries("Last", &entries), 1);
    ASSERT_EQ(entries.GetCount(), 1u);
    EXPECT_STREQ(entries.GetAt(0).key.c_str(), "x");
    CStringPairArray none;
    EXPECT_EQ(ini_.GetSectionEntries("Empty", &none), 1);
    EXPECT_EQ(none.GetCount(), 0u);
    EXPECT_EQ(ini_.GetSectionEntries("Missing", &none), 0);
    EXPECT_TRUE(ini_.HasSection("Empty"));
    EXPECT_TRUE(ini_.HasSection("Last"));
    EXPECT_FALSE(ini_.HasSection("Missing"));
}

TEST_F(TextIni, UnreadableFilesFailToLoad)
{
    CTextIniReader reader;
    EXPECT_EQ(reader.Load(WriteDevice("SDMMC/cfg/empty.ini", "").c_str()), 0);
    EXPECT_EQ(reader.Load(Device("SDMMC/cfg/missing.ini").c_str()), 0);
    EXPECT_EQ(reader.Load(nullptr), 0);
    char buffer[8];
    EXPECT_EQ(reader.GetString("S", "k", "d", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "d");
}

}  // namespace
