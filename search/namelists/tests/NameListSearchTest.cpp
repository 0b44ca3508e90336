// The name-list search over written files and an address-data double: which file serves which
// list, the opens' results, the file first and the database after it, the hyphen rule, and the
// full street names with their type words.
#include "CNameListSearch.h"
#include "CNameListWriter.h"
#include "DbStreetNames.h"
#include "NameListTestDatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace cvnNameListTesting;
using cvnNameListTesting::FakeDatabase;

namespace {

struct Letters {
    std::string letters;
    int matches = 0;
    int fromFile = 0;
};

Letters Next(CNameListSearch& search, const char* prefix)
{
    CLetterList list;
    search.GetNextLetters(prefix, list);
    return {std::string(list.Data(), list.Length()), list.matchCount, list.fromFile};
}

}  // namespace

TEST(NameListSearchTest, FileNamesOfTheLists)
{
    constexpr uint32_t bit29 = 1u << 29;
    constexpr uint32_t bit30 = 1u << 30;
    struct Case {
        int kind;
        const char* code;
        uint32_t key;
        const char* name;
    } cases[] = {
        {1, "DEU1", 0x1FFFFFFF, "DE_map.nlt"},
        {6, "D", 0x1FFFFFFF, "D_map.nlt"},
        {7, "DE", 5 | bit29, "DE_striz.nlt"},
        {7, "DE", 5, "DE_strpl.nlt"},
        {7, "DE", 5 | bit30, "DEnlt"},
        {7, "DE", 5 | bit29 | bit30, "DE_striz.nlt"},
        {8, "DE", 5 | bit29, "DE_fsniz.nlt"},
        {8, "DE", 5, "DE_fsnic.nlt"},
        {8, "DE", 5 | bit30, "DEnlt"},
        {3, "DE", 5, ""},
        {0, "DE", 5, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CNameListSearch::FileName(c.kind, c.code, c.key), c.name) << c.kind << " " << c.key;
    }
}

TEST(NameListSearchTest, OpenResults)
{
    NameListFormat format;
    const auto cityOnly = CNameListWriter::BuildList(format, {{1, {"PARIS"}}});
    MountedNameLists entry("GERMANY.IMG", {{"GPlace.nlt", cityOnly.bytes}});
    FakeDatabase db;
    CNameListSearch search;
    int state = -1;

    EXPECT_EQ(search.OpenByMapEntry(1, &db, "ABCD", &state), CNameListSearch::kWrongState);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(search.OpenByMapEntry(1, &db, "GERMANY.IMG", &state), CNameListSearch::kOk);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(Next(search, "PA").letters, "R");
    // The postal-code list has no entry in the file's directory.
    EXPECT_EQ(search.OpenByMapEntry(6, &db, "GERMANY.IMG", nullptr), CNameListSearch::kNoList);
    EXPECT_TRUE(db.usingPostal);
    db.hasPostal = false;
    EXPECT_EQ(search.OpenByMapEntry(6, &db, "GERMANY.IMG", nullptr), CNameListSearch::kWrongState);
    db.hasPostal = true;
    EXPECT_EQ(search.OpenByMapEntry(6, &db, "GERMANY.IMG", &state), CNameListSearch::kOk);
    EXPECT_EQ(state, 1);
    db.hasIndex = false;
    EXPECT_EQ(search.OpenByMapEntry(1, &db, "GERMANY.IMG", &state), CNameListSearch::kWrongState);
    db.hasIndex = true;
    db.hasCollation = false;
    state = -1;
    EXPECT_EQ(search.OpenByMapEntry(1, &db, "GERMANY.IMG", &state), CNameListSearch::kNoCollation);
    EXPECT_EQ(state, -1);
    EXPECT_EQ(search.Open(7, &db, 3, &state), CNameListSearch::kNoCollation);
    db.hasCollation = true;

    // Through the map: no file of the map's code.
    EXPECT_EQ(search.OpenByMap(1, &db, nullptr), CNameListSearch::kNoList);
    EXPECT_EQ(search.OpenByMap(1, &db, &state), CNameListSearch::kOk);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(search.Open(7, &db, 0x1FFFFFFF, &state), CNameListSearch::kWrongState);
    db.hasPostal = false;
    EXPECT_EQ(search.Open(7, &db, 3 | 3u << 29, &state), CNameListSearch::kWrongState);
    EXPECT_EQ(search.Open(9, &db, 3, &state), CNameListSearch::kNoList);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(Next(search, "").letters, "");
}

TEST(NameListSearchTest, FileFirstThenTheDatabase)
{
    NameListFormat format;
    const auto written = CNameListWriter::BuildList(format, {{1, {"SALEM", "SAN DIEGO", "SEATTLE"}}});
    std::string damaged = written.bytes;
    damaged[written.nodes.at(0).at("") + 5] = '\x09';   // the root's packed range lies past its bitmap
    MountedNameLists maps("MAPS.IMG", {{"XX_map.nlt", written.bytes}});
    MountedNameLists bad("BAD.IMG", {{"XX_map.nlt", damaged}});
    FakeDatabase db;
    db.cities = {"PARIS", "PARIS", "PARMA", "SALEM", "SAN DIEGO", "SEATTLE", "SEATTLE"};
    CNameListSearch search;
    int state = -1;

    ASSERT_EQ(search.OpenByMap(1, &db, &state), CNameListSearch::kOk);
    ASSERT_EQ(state, 0);
    const Letters root = Next(search, "");
    EXPECT_EQ(root.letters, "S");
    EXPECT_EQ(root.matches, 3);
    EXPECT_EQ(root.fromFile, 1);
    // The file has no PAR: the database counts name by name.
    const Letters par = Next(search, "par");
    EXPECT_EQ(par.letters, "IM");
    EXPECT_EQ(par.matches, 3);
    EXPECT_EQ(par.fromFile, 0);
    EXPECT_EQ(db.cityQueries, 1);

    db.container = "BAD.IMG";
    ASSERT_EQ(search.OpenByMap(1, &db, &state), CNameListSearch::kOk);
    ASSERT_EQ(state, 0);
    EXPECT_EQ(Next(search, "").letters, "") << "an empty prefix does not ask the database";
    EXPECT_EQ(db.cityQueries, 1);
    EXPECT_EQ(Next(search, "SE").letters, "A");
    EXPECT_EQ(Next(search, "SE").matches, 2);

    // The database alone serves a list without a file, the empty prefix too.
    db.container = "NONE.IMG";
    ASSERT_EQ(search.OpenByMap(1, &db, &state), CNameListSearch::kOk);
    ASSERT_EQ(state, 1);
    const Letters all = Next(search, "");
    EXPECT_EQ(all.letters, "PS");
    EXPECT_EQ(all.matches, 7);
}

TEST(NameListSearchTest, HyphenFormIsOfferedBesideTheHyphen)
{
    FakeDatabase db;
    db.container = "NONE.IMG";
    db.cities = {"SAINT-DENIS", "SAINT-ETIENNE", "SAINT-LO", "SAINTES"};
    CNameListSearch search;
    int state = -1;
    ASSERT_EQ(search.OpenByMap(1, &db, &state), CNameListSearch::kOk);
    char form[8];
    size_t bytes = 0;
    db.collation.CopyPrefix("-", 1, form, sizeof(form), &bytes, false, true);
    const std::string hyphen(form, bytes);

    const Letters saint = Next(search, "SAINT");
    EXPECT_NE(saint.letters.find('E'), std::string::npos);
    EXPECT_EQ(saint.matches, 4);
    // The typed hyphen is normalised before the names are compared.
    const Letters after = Next(search, "SAINT-");
    EXPECT_EQ(after.matches, 3) << hyphen;
    EXPECT_EQ(after.letters, "DEL");

    // A list offering '-' also offers the collation's form of it.
    NameListFormat format;
    format.flags = 4;   // hyphens kept
    MountedNameLists maps("MAPS.IMG",
                          {{"XX_map.nlt", CNameListWriter::BuildList(format, {{1, {"SAINT-LO", "SAINTES"}}}).bytes}});
    db.container = "MAPS.IMG";
    ASSERT_EQ(search.OpenByMap(1, &db, &state), CNameListSearch::kOk);
    const Letters file = Next(search, "SAINT");
    EXPECT_EQ(file.letters.substr(0, 2), "-E");
    if (hyphen != "-") {
        EXPECT_EQ(file.letters, "-E" + hyphen);
    }
    EXPECT_EQ(Next(search, "SAINT-").letters, "L");
}

TEST(NameListSearchTest, StreetsOfAnAreaFromTheKeyedFile)
{
    NameListFormat format;
    const auto written = CNameListWriter::BuildKeyed(format, {{4, {"ELM", "EAST"}}});
    MountedNameLists maps("MAPS.IMG", {{"XX_strpl.nlt", written.bytes}, {"XX_strpl.idx", written.index}});
    FakeDatabase db;
    db.streets[5] = {"OAK", "OLIVE"};
    CNameListSearch search;
    int state = -1;
    ASSERT_EQ(search.Open(7, &db, 4, &state), CNameListSearch::kOk);
    ASSERT_EQ(state, 0);
    EXPECT_EQ(Next(search, "E").letters, "AL");
    EXPECT_EQ(Next(search, "E").fromFile, 1);
    // Area 5 has no tree in the file: its non-empty prefixes come from the database.
    ASSERT_EQ(search.Open(7, &db, 5, &state), CNameListSearch::kOk);
    EXPECT_EQ(Next(search, "").letters, "");
    const Letters o = Next(search, "O");
    EXPECT_EQ(o.letters, "AL");
    EXPECT_EQ(o.matches, 2);
    EXPECT_EQ(o.fromFile, 0);
}

TEST(NameListSearchTest, WordListSteps)
{
    FakeDatabase db;
    db.words = new CNameWordList;
    ASSERT_TRUE(db.words->Parse("2\nST\nAVE\n", "3\nSTREET\n0\nAVENUE\n1\nSTR\n0\n", kCollationCompositeKey));
    db.container = "NONE.IMG";
    CNameListSearch search;
    int state = -1;
    ASSERT_EQ(search.Open(8, &db, 1, &state), CNameListSearch::kOk);
    ASSERT_EQ(search.GetWordCount(), 5);
    const uint16_t st = search.FindWord("ST");
    const uint16_t ave = search.FindWord("AVE");
    // FindWord for the texts without a space, FindWordEnd for all.
    struct Case {
        const char* text;
        uint16_t word;
        int32_t end;
    } cases[] = {
        {"STREET", st, -1},
        {"AVENUE", ave, -1},
        {"STR", st, -1},
        {"STRE", CNameListSearch::kNoWord, -1},
        {"", CNameListSearch::kNoWord, -1},
        {"STREET ELM", 0, 6},
        {"AVENUE ST ELM", 0, 6},   // "AVENUE ST" is no word; "AVENUE" is
        {"ST AVE", 0, 2},
        {"ELM STREET", 0, -1},
    };
    for (const auto& c : cases) {
        if (std::strchr(c.text, ' ') == nullptr) {
            EXPECT_EQ(search.FindWord(c.text), c.word) << c.text;
        }
        EXPECT_EQ(search.FindWordEnd(c.text), c.end) << c.text;
    }

    CLetterList from;
    from.Append("A", 1);
    from.Append("B", 1);
    from.matchCount = 7;
    CLetterList into;
    into.Append("B", 1);
    into.Append("C", 1);
    into.matchCount = 3;
    CNameListSearch::MergeLetters(from, into, 1252);
    EXPECT_EQ(std::string(into.Data(), into.Length()), "BCA");
    EXPECT_EQ(into.matchCount, 7);
}

namespace {

struct FullStreets {
    FakeDatabase db;
    std::unique_ptr<MountedNameLists> maps;
    CNameListSearch search;

    explicit FullStreets(int32_t flags)
    {
        db.words = new CNameWordList;
        db.words->Parse("3\nST\nAVE\nBLVD\n", "3\nSTREET\n0\nAVENUE\n1\nBOULEVARD\n2\n", kCollationCompositeKey);
        NameListFormat format;
        format.flags = flags;
        const auto written = CNameListWriter::BuildKeyed(format, {{1, {"ST ELM", "ST EAST", "AVE PARK", "BAY"}}});
        maps = std::make_unique<MountedNameLists>(
            "MAPS.IMG", std::vector<cvnMapTesting::ContainerFile>{{"XX_fsnic.nlt", written.bytes},
                                                                  {"XX_fsnic.idx", written.index}});
        db.records = {{"", "", "OAK"}, {"", "", "OLIVE"}, {"", "ST", "ELM"}, {"ST", "", "MILL"}, {"", "", "PINE"}};
        int state = -1;
        EXPECT_EQ(search.Open(8, &db, 1, &state), CNameListSearch::kOk);
        EXPECT_EQ(state, 0);
    }
};

}  // namespace

TEST(FullStreetNameTest, TypedTextsAndTheirLetters)
{
    struct Case {
        int32_t flags;
        const char* prefix;
        const char* letters;
        int fromFile;
    } cases[] = {
        {0, "ST E", "AL", 1},            // the file knows it
        {0, "STREET E", "AL", 1},        // a variant answered through the canonical form
        {0, "B", "AO", 1},               // BAY from the file, BOULEVARD's O beside it
        {2, "B", "A", 1},                // flags bit 1: no type words mixed in
        {0, "AVENUE", " ", 0},           // a type word without a continuation gets a space
        {0, "O", "AL", 0},               // the database's names
        {0, "Q", " ", 0},                // nothing: a space
        {1, "Q", "", 0},                 // flags bit 0: an empty answer stays empty
        {0, "STREET M", "I", 0},         // after a type word, from the database
    };
    for (const auto& c : cases) {
        FullStreets streets(c.flags);
        const Letters answer = Next(streets.search, c.prefix);
        EXPECT_EQ(answer.letters, c.letters) << c.flags << " '" << c.prefix << "'";
        EXPECT_EQ(answer.fromFile, c.fromFile) << c.flags << " '" << c.prefix << "'";
    }
}

TEST(FullStreetNameTest, CandidatesAreCollectedOncePerTypedText)
{
    FullStreets streets(0);
    auto& queries = streets.db.recordQueries;
    EXPECT_EQ(Next(streets.search, "O").letters, "AL");
    const size_t first = queries.size();
    EXPECT_GE(first, 1u);
    EXPECT_EQ(Next(streets.search, "OL").letters, "I");
    EXPECT_EQ(Next(streets.search, "OLI").letters, "V");
    EXPECT_EQ(queries.size(), first) << "one more character reuses the list";
    EXPECT_EQ(Next(streets.search, "PI").letters, "N");
    EXPECT_GT(queries.size(), first) << "another earlier character queries again";

    // Flags bit 0: a type word alone asks nothing after it.
    FullStreets quiet(1);
    Next(quiet.search, "STREET ");
    for (const auto& [name, options] : quiet.db.recordQueries) {
        EXPECT_EQ(options & 0x400, 0u) << name;
    }
    // The key alone is not a result: the next text after the type word does query.
    EXPECT_EQ(Next(quiet.search, "STREET M").letters, "I");
    bool afterTypeWord = false;
    for (const auto& [name, options] : quiet.db.recordQueries) {
        afterTypeWord = afterTypeWord || ((options & 0x400) != 0 && name == "M");
    }
    EXPECT_TRUE(afterTypeWord);
}

TEST(FullStreetNameTest, HyphenatedTextSkipsTheSuffixSpace)
{
    for (int32_t flags : {4, 0}) {
        FullStreets streets(flags);
        const Letters plain = Next(streets.search, "ELM S");
        EXPECT_EQ(plain.letters, "T") << flags;
        const Letters hyphen = Next(streets.search, "ELM-");
        if (flags == 4) {
            EXPECT_EQ(hyphen.matches, 0) << "ELM ST is not ELM-";
        }
    }
}

// The database fallback's letters and its exact count against SQLite over ten thousand names.
TEST(NameListSearchTest, DatabaseLettersAgreeWithSqlite)
{
    std::mt19937 random(1762);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
    FakeDatabase db;
    db.container = "NONE.IMG";
    for (int i = 0; i < 10000; ++i) {
        std::string name(1, static_cast<char>('A' + random() % 3));
        const size_t length = 1 + random() % 7;
        for (size_t j = 0; j < length; ++j) {
            name += letters[random() % (j < 2 ? 3 : letters.size())];
        }
        db.cities.push_back(name);
    }
    std::sort(db.cities.begin(), db.cities.end());
    CNameListSearch search;
    int state = -1;
    ASSERT_EQ(search.OpenByMap(1, &db, &state), CNameListSearch::kOk);
    ASSERT_EQ(state, 1);

    sqlite3* sql = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &sql), SQLITE_OK);
    sqlite3_exec(sql, "PRAGMA case_sensitive_like = ON; CREATE TABLE n(name TEXT); CREATE INDEX n_name ON n(name)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(sql, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(sql, "INSERT INTO n VALUES(?)", -1, &insert, nullptr);
    for (const auto& name : db.cities) {
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(sql, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt* next = nullptr;
    sqlite3_prepare_v2(sql,
                       "SELECT DISTINCT upper(substr(name, ?2 + 1, 1)) FROM n WHERE name LIKE ?1 || '%' "
                       "AND length(name) > ?2 ORDER BY 1",
                       -1, &next, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(sql, "SELECT count(*) FROM n WHERE name LIKE ?1 || '%'", -1, &count, nullptr);

    std::set<std::string> prefixes;
    for (const auto& name : db.cities) {
        for (size_t n = 1; n <= 4 && n <= name.size(); ++n) {
            prefixes.insert(name.substr(0, n));
        }
    }
    int checked = 0;
    for (const auto& prefix : prefixes) {
        if (checked++ % 7 != 0) {
            continue;   // a sample keeps the name-by-name scans short
        }
        std::string expected;
        sqlite3_bind_text(next, 1, prefix.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(next, 2, static_cast<int>(prefix.size()));
        while (sqlite3_step(next) == SQLITE_ROW) {
            expected += reinterpret_cast<const char*>(sqlite3_column_text(next, 0));
        }
        sqlite3_reset(next);
        sqlite3_bind_text(count, 1, prefix.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(count);
        const int matches = sqlite3_column_int(count, 0);
        sqlite3_reset(count);

        Letters answer = Next(search, prefix.c_str());
        std::sort(answer.letters.begin(), answer.letters.end());
        EXPECT_EQ(answer.letters, expected) << "'" << prefix << "'";
        EXPECT_EQ(answer.matches, matches) << "'" << prefix << "'";
        EXPECT_EQ(answer.fromFile, 0);
    }
    sqlite3_finalize(next);
    sqlite3_finalize(count);
    sqlite3_close(sql);
}
