// The ".dat" form: exact names, file-order lookups and GetNextString, and damaged files that
// are refused before any lookup can read outside them.
#include "CBinaryIniReader.h"
#include "CBinaryIniWriter.h"
#include "CIniFile.h"
#include "CStringPairArray.h"
#include "ConfigTestFixture.h"

#include <functional>
#include <memory>
#include <string>

using cvnMapTesting::CBinaryIniWriter;
using cvnMapTesting::IniContent;

namespace {

const IniContent kContent{{
    {"Main", {{"Key", "upper"}, {"key", "lower"}, {"count", "-12"}, {"empty", ""}}},
    {"main", {{"Key", "other section"}}},
    {"Numbered", {{"0", "zero"}, {"1", "one"}, {"2", "two"}}},
    {"Reversed", {{"1", "one"}, {"0", "zero"}}},
    {"NoKeys", {}},
}};

class DatIni : public cvnConfigTesting::ConfigTest {
protected:
    void TearDown() override
    {
        reader_.reset();   // its image is engine pool memory
        ConfigTest::TearDown();
    }
    std::string Write(const std::string& bytes) { return WriteDevice("SDMMC/cfg/test.dat", bytes); }
    std::string Get(const char* section, const char* key)
    {
        char buffer[64];
        reader_->GetString(section, key, "<absent>", buffer, sizeof buffer);
        return buffer;
    }
    std::string Next(const char* section, const char* key)
    {
        char buffer[64];
        reader_->GetNextString(section, key, "<absent>", buffer, sizeof buffer);
        return buffer;
    }

    std::unique_ptr<CBinaryIniReader> reader_ = std::make_unique<CBinaryIniReader>();
};

TEST_F(DatIni, NamesCompareExactly)
{
    ASSERT_EQ(reader_->Load(Write(CBinaryIniWriter::Build(kContent)).c_str()), 1);
    EXPECT_EQ(Get("Main", "Key"), "upper");
    EXPECT_EQ(Get("Main", "key"), "lower");
    EXPECT_EQ(Get("main", "Key"), "other section");
    EXPECT_EQ(Get("MAIN", "Key"), "<absent>");
    EXPECT_EQ(Get("Main", "empty"), "");
    EXPECT_EQ(Get("NoKeys", "Key"), "<absent>");
    EXPECT_EQ(reader_->GetInt("Main", "count", 0), -12);
    EXPECT_EQ(reader_->GetInt("Main", "empty", 7), 0);
    EXPECT_EQ(reader_->GetInt("Main", "absent", 7), 7);
    CStringPairArray entries;
    EXPECT_EQ(reader_->GetSectionEntries("Main", &entries), 0);
    EXPECT_EQ(entries.GetCount(), 0u);
    // The section table still tells which sections exist.
    EXPECT_TRUE(reader_->HasSection("Main"));
    EXPECT_TRUE(reader_->HasSection("NoKeys"));
    EXPECT_FALSE(reader_->HasSection("MAIN"));
    EXPECT_FALSE(reader_->HasSection(nullptr));
    EXPECT_TRUE(cvnConfigTesting::ReportedErrors().empty());
}

TEST_F(DatIni, NextStringContinuesWhereTheLastKeyWasFound)
{
    ASSERT_EQ(reader_->Load(Write(CBinaryIniWriter::Build(kContent)).c_str()), 1);
    EXPECT_EQ(Next("Numbered", "1"), "one");   // nothing looked up yet: a plain lookup
    EXPECT_EQ(Get("Numbered", "0"), "zero");
    EXPECT_EQ(Next("Numbered", "1"), "one");
    EXPECT_EQ(Next("Numbered", "2"), "two");
    EXPECT_EQ(Next("Numbered", "0"), "<absent>");   // stands before the last key found
    EXPECT_EQ(Get("Reversed", "0"), "zero");
    EXPECT_EQ(Next("Reversed", "1"), "<absent>");
}

TEST_F(DatIni, DamagedFilesAreRefused)
{
    const std::string plain = CBinaryIniWriter::Layout(kContent);
    const size_t firstKey = CBinaryIniWriter::KeyRecord(kContent, 0);
    const struct {
        const char* what;
        std::function<std::string()> bytes;
    } cases[] = {
        {"a changed byte", [&] { std::string b = CBinaryIniWriter::Seal(plain); b[20] ^= 1; return b; }},
        {"shorter than the header", [&] { return CBinaryIniWriter::Seal(plain).substr(0, 11); }},
        {"section count past the end", [&] { std::string b = plain; CBinaryIniWriter::Put32(b, 0, 0x08000000); return CBinaryIniWriter::Seal(b); }},
        {"key count past the end", [&] { std::string b = plain; CBinaryIniWriter::Put32(b, 4, 0xFFFFFFFF); return CBinaryIniWriter::Seal(b); }},
        {"keys of a section past the key count", [&] {
             std::string b = plain;
             CBinaryIniWriter::Put32(b, CBinaryIniWriter::SectionRecord(2) + CBinaryIniWriter::kRecordFirstKeyField, 9);
             return CBinaryIniWriter::Seal(b);
         }},
        {"value offset past the end", [&] {
             std::string b = plain;
             CBinaryIniWriter::Put32(b, firstKey + CBinaryIniWriter::kRecordCountField, 0x7FFFFFF0);
             return CBinaryIniWriter::Seal(b);
         }},
        {"section name without terminator", [&] {
             std::string b = plain;
             b.replace(CBinaryIniWriter::SectionRecord(0), 24, std::string(24, 'N'));
             return CBinaryIniWriter::Seal(b);
         }},
        {"key name without terminator", [&] {
             std::string b = plain;
             b.replace(firstKey, 24, std::string(24, 'K'));
             return CBinaryIniWriter::Seal(b);
         }},
        {"last value without terminator", [&] { std::string b = plain; b.back() = 'x'; return CBinaryIniWriter::Seal(b); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cvnConfigTesting::ReportedErrors().clear();
        EXPECT_EQ(reader_->Load(Write(c.bytes()).c_str()), 0);
        // A damaged configuration file is refused quietly: its readers take the defaults.
        EXPECT_TRUE(cvnConfigTesting::ReportedErrors().empty());
        EXPECT_EQ(Get("Main", "Key"), "<absent>");
        EXPECT_EQ(Next("Main", "key"), "<absent>");
    }
}

TEST_F(DatIni, TheScrambleKeyAndChecksumAreFixed)
{
    // Files written elsewhere depend on these values: changing them breaks every ".dat" file.
    EXPECT_EQ(CBinaryIniReader::Checksum(nullptr, 0), CBinaryIniReader::kChecksumSeed);
    const uint8_t one = 1;
    EXPECT_EQ(CBinaryIniReader::Checksum(&one, 1), CBinaryIniReader::kChecksumSeed * 33u + 1);
    uint8_t zeros[12] = {};
    CBinaryIniReader::Scramble(zeros, sizeof zeros);
    const uint8_t expected[12] = {'K', 's' + 1, 't' + 2, '2' + 3, 'C' + 4, 'f' + 5, 'g' + 6, 'M', 'a' + 1, 'p' + 2,
                                  'K', 's' + 1};
    EXPECT_EQ(std::string(zeros, zeros + 12), std::string(expected, expected + 12));
}

}  // namespace
