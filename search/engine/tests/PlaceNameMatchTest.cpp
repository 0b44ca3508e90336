// The name tests against SQLite's LIKE (ASCII case-insensitive, as the no-case collation) over
// ten thousand generated place names: both must select the same records.
#include "PlaceNameMatch.h"

#include "CPlaceMapWriter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// The place map fixture's names: words of four to eight letters (digits, '&' and '#' among
// them), joined by blanks, separators and punctuation. Words are never shorter than the
// word-start probes, so the loose form cannot bridge a word there.
std::vector<std::string> MakeNames(size_t count)
{
    std::vector<std::string> names;
    for (const cvnPlaceTesting::FixturePlace& place : cvnPlaceTesting::CPlaceMapWriter::Generate(count).places) {
        names.push_back(place.name);
    }
    return names;
}

class NameDatabase {
public:
    explicit NameDatabase(const std::vector<std::string>& names)
    {
        EXPECT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        Exec("CREATE TABLE place(id INTEGER PRIMARY KEY, name TEXT)");
        Exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(m_db, "INSERT INTO place(id, name) VALUES(?, ?)", -1, &insert, nullptr);
        for (size_t i = 0; i < names.size(); ++i) {
            sqlite3_bind_int(insert, 1, int(i));
            sqlite3_bind_text(insert, 2, names[i].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Exec("COMMIT");
    }
    ~NameDatabase() { sqlite3_close(m_db); }

    std::set<int> Select(const std::string& where, const std::string& text)
    {
        std::set<int> ids;
        sqlite3_stmt* s = nullptr;
        const std::string sql = "SELECT id FROM place WHERE " + where;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
        sqlite3_bind_text(s, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW)
            ids.insert(sqlite3_column_int(s, 0));
        sqlite3_finalize(s);
        return ids;
    }

private:
    void Exec(const char* sql) { EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    sqlite3* m_db = nullptr;
};

// name with each of the given characters replaced, in SQL.
std::string Replaced(const std::string& chars, const char* by)
{
    std::string expr = "name";
    for (char c : chars)
        expr = "replace(" + expr + ", char(" + std::to_string(int(uint8_t(c))) + "), '" + by + "')";
    return expr;
}

const std::string kSeparators = std::string(" -_+/|\t\n'\"\\");
const std::string kNonWord = std::string(" -_+/|\t\n'\"\\.,(");

std::set<int> Matcher(const std::vector<std::string>& names, const char* text, uint32_t flags)
{
    CPlaceNameTest test;
    test.Set(DbNoCaseCollation(), text, flags);
    std::set<int> ids;
    for (size_t i = 0; i < names.size(); ++i)
        if (test.Test(names[i].c_str()))
            ids.insert(int(i));
    return ids;
}

class PlaceNamesAgainstSql : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_names = new std::vector<std::string>(MakeNames(10000));
        s_db = new NameDatabase(*s_names);
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        delete s_names;
        s_db = nullptr;
        s_names = nullptr;
    }
    static std::vector<std::string>* s_names;
    static NameDatabase* s_db;
};
std::vector<std::string>* PlaceNamesAgainstSql::s_names = nullptr;
NameDatabase* PlaceNamesAgainstSql::s_db = nullptr;

// Short probes hit often; long ones reach across separators; symbols and rare letters seldom.
const char* const kShortProbes[] = {"a", "B", "ab", "Ba", "cAf", "bb", "fe", "Dd"};
const char* const kLongProbes[] = {"abab", "bacd", "cafe", "&", "#", "8", "zq", "AbCdE"};

TEST_F(PlaceNamesAgainstSql, Prefix)
{
    for (const char* const* set : {kShortProbes, kLongProbes}) {
        const size_t n = set == kShortProbes ? std::size(kShortProbes) : std::size(kLongProbes);
        for (size_t i = 0; i < n; ++i) {
            const std::set<int> expected = s_db->Select("name LIKE ?1 || '%'", set[i]);
            EXPECT_EQ(Matcher(*s_names, set[i], 0), expected) << set[i];
            EXPECT_TRUE(set != kShortProbes || !expected.empty()) << set[i];
        }
    }
}

TEST_F(PlaceNamesAgainstSql, AnywhereIsLoose)
{
    // Anywhere matches across separators: the same as LIKE over the names without them.
    const std::string stripped = Replaced(kSeparators, "");
    for (const char* const* set : {kShortProbes, kLongProbes}) {
        const size_t n = set == kShortProbes ? std::size(kShortProbes) : std::size(kLongProbes);
        for (size_t i = 0; i < n; ++i) {
            const std::set<int> expected = s_db->Select(stripped + " LIKE '%' || ?1 || '%'", set[i]);
            const std::set<int> plain = s_db->Select("name LIKE '%' || ?1 || '%'", set[i]);
            EXPECT_EQ(Matcher(*s_names, set[i], kPlaceNameAnywhere), expected) << set[i];
            EXPECT_GE(expected.size(), plain.size()) << set[i];
        }
    }
    // The generated names do give the loose form something to find.
    EXPECT_GT(s_db->Select(stripped + " LIKE '%' || ?1 || '%'", "bacd").size(),
              s_db->Select("name LIKE '%' || ?1 || '%'", "bacd").size());
}

TEST_F(PlaceNamesAgainstSql, WordStart)
{
    const std::string blanked = "' ' || " + Replaced(kNonWord, " ");
    for (const char* probe : kShortProbes) {
        const std::set<int> expected = s_db->Select(blanked + " LIKE '% ' || ?1 || '%'", probe);
        EXPECT_EQ(Matcher(*s_names, probe, kPlaceNameWordStart), expected) << probe;
        EXPECT_FALSE(expected.empty()) << probe;
    }
    // '&' standing alone between blanks is a word of its own.
    const std::set<int> ampersand = s_db->Select(blanked + " LIKE '% ' || ?1 || '%'", "&");
    EXPECT_EQ(Matcher(*s_names, "&", kPlaceNameWordStart), ampersand);
    EXPECT_FALSE(ampersand.empty());
}

struct NameCase {
    const char* name;
    const char* text;
    uint32_t flags;
    bool match;
};

TEST(PlaceNameTest, HandCases)
{
    const NameCase cases[] = {
        {"Main Station", "st", kPlaceNameWordStart, true},
        {"Mainstation", "st", kPlaceNameWordStart, false},
        {"McDonald's", "mc-do", kPlaceNameWordStart, true},     // the '-' is ignored
        {"Mc Donald's", "mcdo", kPlaceNameWordStart, true},     // the blank too
        {"Big Mc-Donald", "mcdo", kPlaceNameWordStart, true},
        {"Pizza", "zza", kPlaceNameAnywhere, true},
        {"Pizza", "zza", 0, false},
        {"Pizza", "Pi", 0, true},
        {"Piz-za", "zza", kPlaceNameAnywhere, true},
        {"Pizza", "pizzas", kPlaceNameAnywhere, false},
        {"", "a", 0, false},
        {"", "a", kPlaceNameAnywhere, false},
        {"\x0E" "Cafe", "\x0E", 0, false},                      // names beginning 0x0E or 0xA0
        {"\xA0" "Cafe", "\xA0", kPlaceNameAnywhere, false},
        {"Caf\xA0", "\xA0", kPlaceNameAnywhere, true},
        {"Ost-West", "west", kPlaceNameWordStart, true},
        {"A.B.C", "c", kPlaceNameWordStart, true},
        {"x&y", "y", kPlaceNameWordStart, false},               // '&' is a word character
    };
    for (const NameCase& c : cases) {
        CPlaceNameTest test;
        test.Set(DbNoCaseCollation(), c.text, c.flags);
        EXPECT_EQ(test.Test(c.name), c.match) << '"' << c.name << "\" / \"" << c.text << "\" flags " << c.flags;
    }
}

TEST(PlaceNameTest, LooseStartsWith)
{
    const CDbCollation& c = DbNoCaseCollation();
    EXPECT_TRUE(LooseStartsWith(c, "Mc Do", "mcdo"));
    EXPECT_TRUE(LooseStartsWith(c, "mcdo", "m-c d/o"));
    EXPECT_TRUE(LooseStartsWith(c, "ab", "ab--"));        // the text ends in separators
    EXPECT_FALSE(LooseStartsWith(c, "ab", "abc"));
    EXPECT_FALSE(LooseStartsWith(c, "a.b", "ab"));        // '.' is no separator
    EXPECT_FALSE(LooseStartsWith(c, nullptr, "a"));
    // Separators: exactly the eleven.
    std::string separators;
    for (int b = 1; b < 256; ++b)
        if (IsLooseSeparator(uint8_t(b)))
            separators += char(b);
    EXPECT_EQ(separators, "\t\n \"'+-/\\_|");
    EXPECT_TRUE(IsSearchWordChar(0x80));
    EXPECT_TRUE(IsSearchWordChar('#'));
    EXPECT_FALSE(IsSearchWordChar('.'));
}

TEST(PlaceNameTest, TextCutToOneHundredBytes)
{
    CPlaceNameTest test;
    const std::string text(150, 'a');
    test.Set(DbNoCaseCollation(), text.c_str(), 0);
    EXPECT_EQ(test.TextChars(), 100u);
    EXPECT_TRUE(test.Test(std::string(120, 'A').c_str()));
}

}  // namespace
