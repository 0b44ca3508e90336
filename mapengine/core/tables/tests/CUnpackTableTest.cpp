// Unpack tables: written table files load, unsound ones are refused, and blocks packed by the
// test writer decode to their plain bytes without reading outside the block or the table.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "CUnpackTable.h"
#include "CUnpackTableWriter.h"
#include "ConfigTestFixture.h"
#include "UnpackTableRoutines.h"

using cvnMapTesting::CUnpackTableWriter;
using cvnMapTesting::UnpackTableImage;

namespace {

constexpr int kEnd = CUnpackTableWriter::kEndSymbol;
constexpr int kHello = kEnd + 1;

// 'a' 1 bit ("0"), the end code 2 ("10"), "HELLO" 3 ("110"), byte 0 10 bits ("1110000000")
// and the other 254 bytes 11 bits (byte 1 is "11100000010").
CUnpackTableWriter SmallCode()
{
    std::vector<uint8_t> lengths(kEnd + 2, 11);
    lengths['a'] = 1;
    lengths[kEnd] = 2;
    lengths[kHello] = 3;
    lengths[0] = 10;
    return CUnpackTableWriter(lengths, {"HELLO"});
}

// Map-like text: words of a small vocabulary with numbers and random bytes between them.
std::string MixedData(std::mt19937& random, size_t size, const std::vector<std::string>& words)
{
    std::string data;
    while (data.size() < size) {
        const uint32_t pick = random() % 4;
        if (pick == 0) {
            data.push_back(static_cast<char>(random() & 0xFF));
        } else if (pick == 1) {
            data += std::to_string(random() % 1000);
        } else {
            data += words[random() % words.size()];
        }
    }
    data.resize(size);
    return data;
}

class UnpackTable : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        table_.emplace();
    }
    void TearDown() override
    {
        table_.reset();
        ConfigTest::TearDown();
    }

    int LoadBytes(const std::string& bytes)
    {
        return table_->Load(WriteDevice("SDMMC/maps/table.tbl", bytes).c_str());
    }
    int Load(const UnpackTableImage& image) { return LoadBytes(image.Build()); }

    // The block in a buffer of exactly its size, so that a read past it is caught.
    int32_t Decode(const std::string& packed, uint32_t room, int needEnd, std::string* plain = nullptr)
    {
        const std::vector<uint8_t> block(packed.begin(), packed.end());
        std::vector<uint8_t> output(room);
        const int32_t result = table_->Decode(block.data(), static_cast<uint32_t>(block.size()), output.data(),
                                              room, needEnd);
        if (plain != nullptr) {
            plain->assign(output.begin(), output.begin() + std::max(result, 0));
        }
        return result;
    }

    std::optional<CUnpackTable> table_;
};

TEST_F(UnpackTable, PacksAndDecodesTheCodesTheTableGives)
{
    const CUnpackTableWriter writer = SmallCode();
    const struct {
        std::vector<int> symbols;
        std::string packed;
        std::string plain;
    } cases[] = {
        {{'a', 'a', kEnd}, "\x20", "aa"},                 // 0 0 10, padded
        {{'a', kHello, kEnd}, "\x68", "aHELLO"},          // 0 110 10
        {{1, kEnd}, std::string("\xE0\x50", 2), "\x01"},  // 11100000010 10
        {{0, 'a', kEnd}, std::string("\xE0\x10", 2), std::string(1, '\0') + "a"},   // 1110000000 0 10
    };
    const UnpackTableImage& image = writer.Image();
    EXPECT_EQ(image.header[CUnpackTable::kLengthOffset], 1u);
    EXPECT_EQ(image.header[CUnpackTable::kLimitCount], 11u);
    EXPECT_EQ(image.header[CUnpackTable::kFirstLimit], 1u);   // the end code, 2 bits
    ASSERT_EQ(Load(image), CUnpackTable::kLoaded);
    ASSERT_EQ(Load(image), CUnpackTable::kLoaded);   // a second load keeps no old arrays
    EXPECT_EQ(cvnConfigTesting::CountingPool::live, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(writer.Pack(c.symbols), c.packed);
        std::string plain;
        EXPECT_EQ(Decode(c.packed, 16, 1, &plain), static_cast<int32_t>(c.plain.size()));
        EXPECT_EQ(plain, c.plain);
    }
}

TEST_F(UnpackTable, BlocksEndAtTheEndCodeAFullOutputOrTheirLastByte)
{
    const CUnpackTableWriter writer = SmallCode();
    ASSERT_EQ(Load(writer.Image()), CUnpackTable::kLoaded);
    const std::string ended = writer.Pack({'a', kHello, 'a', kEnd});
    const std::string bytes = writer.Encode("\x01\x01\x01");   // 11 + 11 + 11 + 2 bits: 5 bytes
    const struct {
        const char* what;
        std::string packed;
        uint32_t room;
        int needEnd;
        int32_t result;
        std::string plain;
    } cases[] = {
        {"end code first", writer.Pack({kEnd}), 8, 1, 0, ""},
        {"string cut by the room", ended, 3, 1, -1, ""},
        {"string cut, end not needed", ended, 3, 0, 3, "aHE"},
        {"exactly the room, then the end code", ended, 7, 1, 7, "aHELLOa"},
        {"no end code, output filled", writer.Encode("aHELLOa", false), 7, 0, 7, "aHELLOa"},
        {"no end code, end needed", writer.Encode("aHELLOa", false), 7, 1, -1, ""},
        {"last byte missing", bytes.substr(0, 4), 8, 1, -1, ""},
        {"last byte missing, end not needed", bytes.substr(0, 4), 8, 0, 2, "\x01\x01"},
        {"empty block", "", 8, 0, 0, ""},
        {"empty block, end needed", "", 8, 1, -1, ""},
        {"no room", ended, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string plain;
        EXPECT_EQ(Decode(c.packed, c.room, c.needEnd, &plain), c.result);
        if (c.result >= 0) {
            EXPECT_EQ(plain, c.plain);
        }
    }
    uint8_t out[4];
    EXPECT_EQ(table_->Decode(nullptr, 4, out, sizeof out, 0), CUnpackTable::kDecodeFailed);
    EXPECT_EQ(table_->Decode(reinterpret_cast<const uint8_t*>(ended.data()), 1, nullptr, 4, 0),
              CUnpackTable::kDecodeFailed);
    CUnpackTable unloaded;
    EXPECT_EQ(unloaded.Decode(reinterpret_cast<const uint8_t*>(ended.data()), 1, out, sizeof out, 0),
              CUnpackTable::kDecodeFailed);
}

TEST_F(UnpackTable, RandomDataRoundTrips)
{
    const std::vector<std::string> words = {"STREET", "ROAD", "AVENUE", "Strasse", "weg", " ", "  ", "\r\n"};
    int escapesSeen[2] = {0, 0};
    std::mt19937 random(20240611);
    for (const size_t size : {size_t{0}, size_t{1}, size_t{100}, size_t{4096}, size_t{65536}}) {
        for (const uint32_t maxLength : {CUnpackTableWriter::kMaxCodeLength, 12u}) {
            SCOPED_TRACE(testing::Message() << size << " bytes, codes up to " << maxLength << " bits");
            // Tables from mixed data (short dictionary codes) and from bytes alone.
            std::string bytes(size, '\0');
            for (char& b : bytes) {
                b = static_cast<char>(random() & 0xFF);
            }
            for (const std::string& data : {MixedData(random, size, words), bytes}) {
                const CUnpackTableWriter writer = CUnpackTableWriter::ForSample(data, words, maxLength);
                for (uint8_t value : writer.Image().lookup) {
                    escapesSeen[0] += value == CUnpackTable::kEscapeFirstLimit;
                    escapesSeen[1] += value == CUnpackTable::kEscapeLongCode;
                }
                ASSERT_EQ(Load(writer.Image()), CUnpackTable::kLoaded);
                std::string plain;
                ASSERT_EQ(Decode(writer.Encode(data), static_cast<uint32_t>(size), 1, &plain),
                          static_cast<int32_t>(size));
                EXPECT_TRUE(plain == data);
            }
        }
    }
    EXPECT_GT(escapesSeen[0], 0);
    EXPECT_GT(escapesSeen[1], 0);
}

TEST_F(UnpackTable, UnsoundTablesAreRefused)
{
    const UnpackTableImage sound = SmallCode().Image();
    const uint32_t symbolCount = sound.header[CUnpackTable::kSymbolCount];
    const uint32_t limitCount = sound.header[CUnpackTable::kLimitCount];
    const struct {
        const char* what;
        std::function<void(UnpackTableImage&)> damage;
    } images[] = {
        {"256 symbols", [](UnpackTableImage& t) { t.header[CUnpackTable::kSymbolCount] = 256; }},
        {"length offset 0", [](UnpackTableImage& t) { t.header[CUnpackTable::kLengthOffset] = 0; }},
        {"33-bit codes", [&](UnpackTableImage& t) { t.header[CUnpackTable::kLengthOffset] = 34 - limitCount; }},
        {"last range past the symbols", [](UnpackTableImage& t) { ++t.offsets.back(); }},
        {"negative offset", [](UnpackTableImage& t) { t.offsets[0] = -1; }},
        {"symbol beyond N", [&](UnpackTableImage& t) { t.symbols[3] = static_cast<int16_t>(symbolCount); }},
        {"falling dictionary index", [](UnpackTableImage& t) { t.dictionaryIndex = {5, 0}; }},
        {"dictionary index past D", [](UnpackTableImage& t) { t.dictionaryIndex[1] = 6; }},
        {"short code beyond the lengths", [](UnpackTableImage& t) { t.lookup[0] = 1; }},
    };
    for (const auto& c : images) {
        SCOPED_TRACE(c.what);
        UnpackTableImage image = sound;
        c.damage(image);
        EXPECT_EQ(Load(image), CUnpackTable::kCannotOpen);
    }
    const std::string file = sound.Build();
    for (const size_t size : {file.size() - 1, size_t{28 + 256}, size_t{27}, size_t{0}}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(LoadBytes(file.substr(0, size)), CUnpackTable::kCannotOpen);
    }
    EXPECT_EQ(table_->Load(Device("SDMMC/maps/absent.tbl").c_str()), CUnpackTable::kCannotOpen);
    EXPECT_EQ(table_->Load(nullptr), CUnpackTable::kCannotOpen);
    EXPECT_EQ(UnpackTableLoad(Device("SDMMC/maps/table.tbl").c_str(), nullptr), CUnpackTable::kNoTable);
    // Trailing bytes are allowed.
    EXPECT_EQ(LoadBytes(file + "tail"), CUnpackTable::kLoaded);
}

TEST_F(UnpackTable, TheLimitSearchStaysInsideTheLimits)
{
    const CUnpackTableWriter writer = SmallCode();
    const std::string packed = writer.Pack({'a', kEnd});   // the end code takes escape 254
    const struct {
        const char* what;
        std::function<void(UnpackTableImage&)> damage;
    } cases[] = {
        {"search from past the limits", [](UnpackTableImage& t) { t.header[CUnpackTable::kFirstLimit] = 12; }},
        {"search from far past them", [](UnpackTableImage& t) { t.header[CUnpackTable::kFirstLimit] = 0xFFFFFFFF; }},
        // From index 0 a window below limits[0] matches no limit index.
        {"window below the first limit", [](UnpackTableImage& t) {
             t.header[CUnpackTable::kFirstLimit] = 0;
             t.limits[0] = 0xF0000000;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnpackTableImage image = writer.Image();
        c.damage(image);
        ASSERT_EQ(Load(image), CUnpackTable::kLoaded);
        std::string plain;
        EXPECT_EQ(Decode(packed, 8, 1, &plain), -1);
        EXPECT_EQ(Decode(packed, 8, 0, &plain), 1);
        EXPECT_EQ(plain, "a");
    }
}

}  // namespace
