// The name-list reader over written files mounted in a memory container: the header's version
// fields, the bitmap layouts, the walk that reads one node per typed or deleted character, the
// keyed street trees and damaged files.
#include "CNameListFile.h"
#include "CNameListWriter.h"
#include "EngServices.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>

using namespace cvnNameListTesting;

namespace {

// Counts the seeks from the start of the file: one per node read once a file is open.
struct Counting {
    static inline EngFileCallbacks real{};
    static inline int seeks = 0;
    static int32_t Seek(intptr_t handle, int kind, int32_t distance, int origin)
    {
        seeks += origin == 0 ? 1 : 0;
        return real.Seek(handle, kind, distance, origin);
    }
    static EngFileCallbacks Table()
    {
        EngGetServices()->FileProvider()->GetCallbacks(&real);
        EngFileCallbacks table = real;
        table.Seek = &Seek;
        return table;
    }
};

std::string Letters(const CLetterList& list) { return std::string(list.Data(), list.Length()); }

struct Answer {
    int answered = 0;
    std::string letters;
    int matches = 0;
};

Answer Ask(CNameListFile& file, const char* prefix)
{
    CLetterList list;
    Answer answer;
    answer.answered = file.NextLetters(prefix, list);
    answer.letters = Letters(list);
    answer.matches = list.matchCount;
    return answer;
}

Answer AskKey(CNameListFile& file, const char* prefix, int32_t key)
{
    CLetterList list;
    Answer answer;
    answer.answered = file.NextLettersForKey(prefix, key, list);
    answer.letters = Letters(list);
    answer.matches = list.matchCount;
    return answer;
}

const std::vector<std::string> kCities{"PARIS", "PARIS", "PARMA", "SAN DIEGO", "SANTA FE", "SALEM", "SEATTLE", "SAINT-DENIS"};

WrittenFile CityFile(const NameListFormat& format)
{
    return CNameListWriter::BuildList(format, {{1, kCities}, {5, {"10115", "10117", "20095"}}});
}

}  // namespace

TEST(NameListFormatTest, VersionFieldsAreReadAsTheirLeadingDigits)
{
    struct Case {
        const char* text;
        int32_t f1, f2, f3;
    } cases[] = {
        {"1.1.4.2", 1, 4, 2},
        {"1.0", 0, 0, 0},
        {"7", 0, 0, 0},
        {"1.1x.12abc.1", 1, 12, 1},
        {"1..3.", 0, 3, 0},
    };
    for (const auto& c : cases) {
        char text[16] = {};
        std::strncpy(text, c.text, sizeof(text));
        EXPECT_EQ(CNameListFile::VersionField(text, 1), c.f1) << c.text;
        EXPECT_EQ(CNameListFile::VersionField(text, 2), c.f2) << c.text;
        EXPECT_EQ(CNameListFile::VersionField(text, 3), c.f3) << c.text;
    }
    // Sixteen bytes without a terminator stop at the field's end.
    char full[16];
    std::memset(full, '1', sizeof(full));
    full[1] = '.';
    full[11] = '.';
    EXPECT_EQ(CNameListFile::VersionField(full, 2), 1111);
    EXPECT_EQ(CNameListFile::VersionField(full, 3), 0);
}

TEST(NameListFormatTest, HeaderFieldsComeFromTheOpenFile)
{
    NameListFormat stored;
    stored.alphabetKind = 2;
    stored.version = "1.1.4.2";
    NameListFormat plain;
    plain.version = "1.0";
    plain.packed = false;
    plain.alphabetKind = 0;
    MountedNameLists maps("MAPS.IMG", {{"A.nlt", CityFile(stored).bytes}, {"B.nlt", CityFile(plain).bytes}});
    ASSERT_TRUE(maps.IsMounted());
    CNameListFile file;
    EXPECT_EQ(file.GetFlags(), -1);
    ASSERT_EQ(file.OpenList(maps.PathOf("A.nlt").c_str(), 2, 1), 3);
    EXPECT_EQ(file.GetBitmapPacking(), 1);
    EXPECT_EQ(file.GetFlags(), 4);
    EXPECT_EQ(file.GetAlphabetKind(), 2);
    EXPECT_EQ(Ask(file, "PAR").letters, "IM");
    ASSERT_EQ(file.OpenList(maps.PathOf("B.nlt").c_str(), 2, 1), 3);
    EXPECT_EQ(file.GetBitmapPacking(), 0);
    EXPECT_EQ(file.GetFlags(), 0);
    EXPECT_EQ(file.GetAlphabetKind(), 0);
    EXPECT_EQ(Ask(file, "PAR").letters, "IM");
}

TEST(NameListFormatTest, BuiltInAlphabetBitsAndPackedRange)
{
    // A root offering ' ', '-', the digits and '<': bits 0, 13, 16-25 and 27 of eight bytes.
    NameListFormat format;
    format.packed = false;
    const auto plain = CNameListWriter::BuildList(format, {{1, {" A", "-B", "0", "5", "9", "<"}}});
    MountedNameLists maps("MAPS.IMG", {{"plain.nlt", plain.bytes}});
    CNameListFile file;
    ASSERT_EQ(file.OpenList(maps.PathOf("plain.nlt").c_str(), 2, 1), 3);
    EXPECT_EQ(Ask(file, "").letters, " -059<");
    ASSERT_EQ(file.Speller().BitmapBytes(), 8u);
    const auto& bitmap = file.Speller().Bitmap();
    EXPECT_EQ(bitmap[0], 0x01);         // space
    EXPECT_EQ(bitmap[1], 0x20);         // '-' is bit 13
    EXPECT_EQ(bitmap[2], 0x21);         // '0' bit 16, '5' bit 21
    EXPECT_EQ(bitmap[3], 0x0A);         // '9' bit 25, '<' bit 27
    EXPECT_EQ(Ask(file, ";").answered, 0);

    // Letters only in bytes 3 and 4 ('9' bit 25 and 'A' bit 32): first 3, n 2.
    format.packed = true;
    const auto packed = CNameListWriter::BuildList(format, {{1, {"9", "A"}}});
    const uint32_t root = packed.nodes.at(0).at("");
    EXPECT_EQ(static_cast<uint8_t>(packed.bytes[root + 5]), 3);
    EXPECT_EQ(static_cast<uint8_t>(packed.bytes[root + 6]), 2);
    MountedNameLists packedMaps("PACKED.IMG", {{"packed.nlt", packed.bytes}});
    ASSERT_EQ(file.OpenList(packedMaps.PathOf("packed.nlt").c_str(), 2, 1), 3);
    EXPECT_EQ(Ask(file, "").letters, "9A");
    const std::vector<uint8_t> expected{0, 0, 0, 0x02, 0x01, 0, 0, 0};
    EXPECT_EQ(file.Speller().Bitmap(), expected);
}

TEST(NameListReaderTest, WalkReadsOneNodePerCharacter)
{
    NameListFormat format;
    const auto written = CityFile(format);
    MountedNameLists maps("MAPS.IMG", {{"Gplace.NLT", written.bytes}});
    EngFileCallbacks table = Counting::Table();
    CNameListFile file(&table);
    ASSERT_EQ(file.OpenList(maps.PathOf("gplace.nlt").c_str(), 2, 1), 3);

    struct Step {
        const char* prefix;
        int reads;
        const char* letters;
        int matches;
    } steps[] = {
        {"", 1, "PS", 8},
        {"SA", 2, "ILN", 4},    // down two levels from the root already held
        {"SAN", 1, " T", 2},    // one more character: one node
        {"SA", 1, "ILN", 4},    // one deleted: the parent
        {"SE", 3, "A", 1},      // elsewhere: the root and down again
        {"PAR", 4, "IM", 3},
    };
    for (const auto& step : steps) {
        Counting::seeks = 0;
        const Answer answer = Ask(file, step.prefix);
        EXPECT_EQ(answer.answered, 1) << step.prefix;
        EXPECT_EQ(Counting::seeks, step.reads) << step.prefix;
        EXPECT_EQ(answer.letters, step.letters) << step.prefix;
        EXPECT_EQ(answer.matches, step.matches) << step.prefix;
    }
}

TEST(NameListReaderTest, CharactersOutsideTheTreeAndLeaves)
{
    for (bool markLeaves : {true, false}) {
        NameListFormat format;
        format.markLeaves = markLeaves;
        MountedNameLists maps("MAPS.IMG", {{"gplace.nlt", CityFile(format).bytes}});
        CNameListFile file;
        ASSERT_EQ(file.OpenList(maps.PathOf("gplace.nlt").c_str(), 2, 1), 3);
        EXPECT_EQ(Ask(file, "PA;").answered, 0) << "';' is not in the built-in alphabet";
        EXPECT_EQ(Ask(file, "Pa").answered, 0) << "nor are lower-case letters";
        EXPECT_EQ(Ask(file, "PX").answered, 0);
        // A leaf lists no letters; one more character answers 0.
        const Answer leaf = Ask(file, "PARMA");
        EXPECT_EQ(leaf.answered, 1);
        EXPECT_EQ(leaf.letters, "");
        EXPECT_EQ(leaf.matches, 1);
        EXPECT_EQ(Ask(file, "PARMAS").answered, 0);
        // The failed walk kept its depth: the next query still answers.
        EXPECT_EQ(Ask(file, "PARI").letters, "S");
    }
}

TEST(NameListReaderTest, OpenResultsAndRefusedFiles)
{
    NameListFormat kind3;
    kind3.version = "1.1.0.3";
    NameListFormat packing2;
    packing2.version = "1.2.0.1";
    NameListFormat good;
    const auto keyed = CNameListWriter::BuildKeyed(kind3, {{1, {"ELM"}}});
    const auto postal = CNameListWriter::BuildList(good, {{1, {"A"}}});
    std::string shortHeader = CityFile(good).bytes.substr(0, 40);
    MountedNameLists maps("MAPS.IMG", {{"k3.nlt", CityFile(kind3).bytes},
                                       {"k3s.nlt", keyed.bytes},
                                       {"k3s.idx", keyed.index},
                                       {"p2.nlt", CityFile(packing2).bytes},
                                       {"short.nlt", shortHeader},
                                       {"city.nlt", postal.bytes},
                                       {"noidx.nlt", keyed.bytes}});
    CNameListFile file;
    EXPECT_EQ(file.OpenList(maps.PathOf("k3.nlt").c_str(), 2, 1), 0);
    EXPECT_EQ(file.OpenKeyed(maps.PathOf("k3s.nlt").c_str(), 2), 1);
    EXPECT_EQ(file.OpenList(maps.PathOf("p2.nlt").c_str(), 2, 1), 0);
    EXPECT_EQ(file.OpenList(maps.PathOf("short.nlt").c_str(), 2, 1), 0);
    EXPECT_EQ(file.OpenList(maps.PathOf("missing.nlt").c_str(), 2, 1), 0);
    EXPECT_EQ(file.OpenKeyed(maps.PathOf("noidx.nlt").c_str(), 2), 0);
    EXPECT_EQ(file.OpenKeyed("no-dot", 2), 0);
    // No postal-code list in the directory: opened but not usable.
    EXPECT_EQ(file.OpenList(maps.PathOf("city.nlt").c_str(), 2, 5), 2);
    EXPECT_EQ(Ask(file, "").answered, 0);
    EXPECT_EQ(file.OpenList(maps.PathOf("city.nlt").c_str(), 2, 1), 3);
    EXPECT_EQ(Ask(file, "").letters, "A");
}

TEST(NameListReaderTest, DirectoryEndAndAbsentLists)
{
    NameListFormat format;
    struct Case {
        std::vector<DirectoryList> lists;
        int mode;
        int result;
    } cases[] = {
        {{{1, {"A"}}, {5, {"1"}}}, 5, 3},
        {{{-1, {"X"}}, {5, {"1"}}}, 5, 2},          // -1 ends the directory first
        {{{5, {"1"}, -1, 0}}, 5, 2},                // not present
        {{{5, {"1"}, 7}}, 5, 2},                    // keyed, not a whole-file list
    };
    for (const auto& c : cases) {
        MountedNameLists maps("MAPS.IMG", {{"d.nlt", CNameListWriter::BuildList(format, c.lists).bytes}});
        CNameListFile file;
        EXPECT_EQ(file.OpenList(maps.PathOf("d.nlt").c_str(), 2, c.mode), c.result);
    }
}

TEST(NameListReaderTest, KeyedStreetTrees)
{
    NameListFormat format;
    format.alphabetKind = 2;
    format.codePage = 65001;
    const auto written = CNameListWriter::BuildKeyed(format, {{1, {"ELM", "EAST"}}, {3, {"MÜHLWEG", "MARKT"}}});
    MountedNameLists maps("MAPS.IMG", {{"XX_StrPl.nlt", written.bytes}, {"xx_strpl.IDX", written.index}});
    CNameListFile file;
    ASSERT_EQ(file.OpenKeyed(maps.PathOf("XX_strpl.nlt").c_str(), 2), 3);
    EXPECT_EQ(file.AlphabetCodePage(), 65001u);
    EXPECT_EQ(AskKey(file, "E", 1).letters, "AL");
    EXPECT_EQ(AskKey(file, "M", 3).letters, "AÜ");
    EXPECT_EQ(AskKey(file, "MÜ", 3).letters, "H");
    EXPECT_EQ(AskKey(file, "E", 1).matches, 2);
    // Key 2 has no record (its first word is not 2), key 9 lies beyond the index, and a key
    // whose seek would overflow 32 bits is not looked up: 0 each time, also when asked again.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(AskKey(file, "", 2).answered, 0);
        EXPECT_EQ(AskKey(file, "", 9).answered, 0);
        EXPECT_EQ(AskKey(file, "", 0x1FFFFFFE).answered, 0);
        EXPECT_EQ(AskKey(file, "", -1).answered, 0);
    }
    EXPECT_EQ(AskKey(file, "", 1).letters, "E");
}

// Damaged files: every case must give no letters, never read or write outside its buffers.
TEST(NameListReaderTest, DamagedNodesAreReadErrors)
{
    NameListFormat format;   // packed, built in: eight bitmap bytes
    const auto written = CNameListWriter::BuildList(format, {{1, {"AB", "AC"}}});
    const uint32_t root = written.nodes.at(0).at("");
    struct Damage {
        const char* what;
        uint32_t at;
        std::string bytes;
        const char* prefix;
    } cases[] = {
        {"packed range past the bitmap", root + 5, std::string("\x07\x05", 2), ""},
        {"packed range of 255 bytes", root + 5, std::string("\xFF\xFF", 2), ""},
        {"bit beyond the alphabet", root + 5, std::string("\x07\x01\xC0", 3), ""},
        {"child offset outside the file", root + 5 + 2 + 1 + 3, std::string("\xF0\xFF\xFF\x7F", 4), "A"},
        {"negative child offset", root + 5 + 2 + 1 + 3, std::string("\x00\x00\x00\x80", 4), "A"},
    };
    // A root whose range runs one byte past the bitmap and is otherwise well formed: without
    // the range check its bytes would be written behind the bitmap and a letter offered.
    const std::string child = written.bytes.substr(root + 11, 4);
    const std::string pastEnd = std::string("\x07\x02\x01\x00\x00\x00\x00", 7) + child;
    std::string shifted = written.bytes;
    shifted.replace(root + 5, pastEnd.size(), pastEnd);
    {
        MountedNameLists maps("MAPS.IMG", {{"past.nlt", shifted}});
        CNameListFile file;
        ASSERT_EQ(file.OpenList(maps.PathOf("past.nlt").c_str(), 2, 1), 3);
        EXPECT_EQ(Ask(file, "").answered, 0);
    }
    for (const auto& c : cases) {
        std::string bytes = written.bytes;
        ASSERT_LE(c.at + c.bytes.size(), bytes.size()) << c.what;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        MountedNameLists maps("MAPS.IMG", {{"bad.nlt", bytes}});
        CNameListFile file;
        ASSERT_EQ(file.OpenList(maps.PathOf("bad.nlt").c_str(), 2, 1), 3) << c.what;
        EXPECT_EQ(Ask(file, c.prefix).answered, 0) << c.what;
    }

    // A leaf whose parent link points outside the file: deleting a character is a read error,
    // and the query after it walks from the root again.
    std::string bytes = written.bytes;
    bytes.replace(written.nodes.at(0).at("AB"), 4, std::string("\x00\x00\x00\xFF", 4));
    MountedNameLists maps("MAPS.IMG", {{"bad.nlt", bytes}});
    CNameListFile file;
    ASSERT_EQ(file.OpenList(maps.PathOf("bad.nlt").c_str(), 2, 1), 3);
    EXPECT_EQ(Ask(file, "AB").answered, 1);
    EXPECT_EQ(Ask(file, "A").answered, 0);
    EXPECT_EQ(Ask(file, "A").letters, "BC");
}

TEST(NameListReaderTest, AlphabetAndDirectoryBoundsAreChecked)
{
    NameListFormat format;
    format.alphabetKind = 2;
    auto written = CNameListWriter::BuildList(format, {{1, {"AB"}}});
    const uint32_t block = 62 + 32;
    struct Damage {
        const char* what;
        uint32_t at;
        std::string bytes;
    } cases[] = {
        {"alphabet of 2041 characters", block + 8, std::string("\xF9\x07", 2)},
        {"alphabet longer than the file", block + 8, std::string("\x00\x07", 2)},
        {"directory count beyond the file", 60, std::string("\xFF\xFF", 2)},
        {"block offset beyond the file", 62 + 28, std::string("\x00\x00\x00\x10", 4)},
    };
    for (const auto& c : cases) {
        std::string bytes = written.bytes;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        MountedNameLists maps("MAPS.IMG", {{"bad.nlt", bytes}});
        CNameListFile file;
        EXPECT_EQ(file.OpenList(maps.PathOf("bad.nlt").c_str(), 2, 1), 2) << c.what;
        EXPECT_EQ(Ask(file, "").answered, 0) << c.what;
    }
}

TEST(NameListReaderTest, PrefixThatDoesNotFitGivesNoLetters)
{
    NameListFormat format;
    const std::string name(120, 'A');
    MountedNameLists maps("MAPS.IMG", {{"long.nlt", CNameListWriter::BuildList(format, {{1, {name}}}).bytes}});
    CNameListFile file;
    ASSERT_EQ(file.OpenList(maps.PathOf("long.nlt").c_str(), 2, 1), 3);
    EXPECT_EQ(Ask(file, std::string(99, 'A').c_str()).letters, "A");
    EXPECT_EQ(Ask(file, std::string(100, 'A').c_str()).answered, 0);
}

// The letters and counts of the file against SQLite over ten thousand names.
TEST(NameListReaderTest, AgreesWithSqliteOverTenThousandNames)
{
    std::mt19937 random(176);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ -";
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) {
        std::string name(1, static_cast<char>('A' + random() % 6));
        const size_t length = 1 + random() % 8;
        for (size_t j = 0; j < length; ++j) {
            name += letters[random() % (j < 2 ? 4 : letters.size())];
        }
        names.push_back(name);
    }
    NameListFormat format;
    MountedNameLists maps("MAPS.IMG", {{"big.nlt", CNameListWriter::BuildList(format, {{1, names}}).bytes}});
    CNameListFile file;
    ASSERT_EQ(file.OpenList(maps.PathOf("big.nlt").c_str(), 2, 1), 3);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON; CREATE TABLE n(name TEXT); CREATE INDEX n_name ON n(name)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO n VALUES(?)", -1, &insert, nullptr);
    for (const auto& name : names) {
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_stmt* next = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT DISTINCT upper(substr(name, ?2 + 1, 1)) FROM n WHERE name LIKE ?1 || '%' "
                       "AND length(name) > ?2 ORDER BY 1",
                       -1, &next, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM n WHERE name LIKE ?1 || '%'", -1, &count, nullptr);

    std::set<std::string> prefixes{""};
    for (const auto& name : names) {
        for (size_t n = 1; n <= 4 && n <= name.size(); ++n) {
            prefixes.insert(name.substr(0, n));
        }
    }
    prefixes.insert("AZ");   // one no name has
    int checked = 0;
    for (const auto& prefix : prefixes) {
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

        const Answer answer = Ask(file, prefix.c_str());
        if (matches == 0) {
            EXPECT_EQ(answer.answered, 0) << prefix;
            continue;
        }
        ASSERT_EQ(answer.answered, 1) << prefix;
        // The tree lists in alphabet order, which is byte order like the query's.
        EXPECT_EQ(answer.letters, expected) << "'" << prefix << "'";
        EXPECT_EQ(answer.matches, std::min(matches, 255)) << "'" << prefix << "'";
        ++checked;
    }
    EXPECT_GT(checked, 1000);
    sqlite3_finalize(next);
    sqlite3_finalize(count);
    sqlite3_close(db);
}
