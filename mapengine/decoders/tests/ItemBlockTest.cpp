// Cell blocks read from a layer file in their stored, zlib and phrase-coded forms: the packed
// head code, expansion and the item index, and blocks that disagree with themselves.
#include "CBlockInflate.h"
#include "CItemBlock.h"
#include "CUnpackTable.h"
#include "LayerTestSupport.h"

#include "CCountingEnginePool.h"
#include "CItemBlockWriter.h"
#include "CUnpackTableWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using cvnLayerTesting::LayerTest;
using cvnMapTesting::BlockContent;
using cvnMapTesting::BlockItem;
using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CItemBlockWriter;
using cvnMapTesting::CUnpackTableWriter;

std::vector<int> g_errors;

int RecordError(int code, int)
{
    g_errors.push_back(code);
    return 0;
}

std::string Bytes(const std::vector<int>& values)
{
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

// Items with heads of every packing and payloads of every length modulo 4.
BlockContent Sample(uint16_t itemCount, std::vector<uint16_t> absent, uint32_t seed = 1)
{
    BlockContent content;
    content.itemCount = itemCount;
    content.absent = std::move(absent);
    for (uint16_t number = 1; number <= itemCount; ++number) {
        bool isAbsent = false;
        for (uint16_t a : content.absent) {
            isAbsent |= a == number;
        }
        if (isAbsent) {
            continue;
        }
        seed = seed * 1103515245u + 12345u;
        BlockItem item;
        const int32_t spans[4] = {0, 200, 60000, -70000};
        item.head = {spans[seed >> 8 & 3] + static_cast<int32_t>(number), spans[seed >> 10 & 3],
                     spans[seed >> 8 & 3] + static_cast<int32_t>(seed >> 12 & 0x3FF), spans[seed >> 22 & 3]};
        item.payload.assign(number % 7 + (seed >> 16 & 3), static_cast<char>('a' + number % 26));
        content.items.push_back(item);
    }
    return content;
}

class ItemBlockTest : public LayerTest {
protected:
    static constexpr uint32_t kOffset = 41;   // blocks lie behind other bytes of the file

    void SetUp() override
    {
        LayerTest::SetUp();
        CCountingEnginePool::Install();
        g_errors.clear();
        EngSetErrorCallback(&RecordError);
        const std::string sample = CItemBlockWriter::Content(Sample(40, {3, 9}));
        phraseWriter_ = std::make_unique<CUnpackTableWriter>(
            CUnpackTableWriter::ForSample(sample, {std::string("\x12\x00", 2), "aaaa"}));
        phrase_ = std::make_unique<CUnpackTable>();
        ASSERT_TRUE(phraseWriter_->Fill(*phrase_));
        base_ = CCountingEnginePool::live;   // the phrase table's arrays
    }
    void TearDown() override
    {
        if (opened_) {
            EngFileClose(&file_);
        }
        CInflateWorkArea::Destroy(data_.inflateArea);
        data_.inflateArea = nullptr;
        EngSetErrorCallback(nullptr);
        CCountingEnginePool::allowance = -1;
        phrase_.reset();
        EXPECT_EQ(CCountingEnginePool::live, 0);
        LayerTest::TearDown();
    }

    enum class Form { Stored, Zlib, Phrase };

    std::string Encode(Form form, const std::string& content) const
    {
        switch (form) {
        case Form::Stored:
            return content;
        case Form::Zlib:
            return CItemBlockWriter::Zlib(content);
        case Form::Phrase:
            return CItemBlockWriter::Phrase(*phraseWriter_, content);
        }
        return {};
    }
    static uint32_t LengthWord(Form form, const std::string& block)
    {
        const auto n = static_cast<uint32_t>(block.size());
        return form == Form::Stored ? n : n | CItemBlock::kCompressedFlag;
    }

    // Writes the block at kOffset (a file of its own per call) and reads it back.
    CItemBlock* ReadBlock(const std::string& block, uint32_t lengthWord, int zlib, bool withTable = true)
    {
        if (opened_) {
            EngFileClose(&file_);
        }
        const std::string name = "SDMMC/maps/block" + std::to_string(files_++) + ".lay";
        WriteHost(name, std::string(kOffset, 'x') + block);
        std::string device = "\\" + name;
        for (char& c : device) {
            c = c == '/' ? '\\' : c;
        }
        EXPECT_EQ(EngFileOpen(device.c_str(), &file_), 1);
        opened_ = true;
        return CItemBlock::Read(&file_, kOffset, lengthWord, 77, zlib, withTable ? phrase_.get() : nullptr, &data_);
    }
    CItemBlock* ReadForm(Form form, const std::string& content)
    {
        const std::string block = Encode(form, content);
        return ReadBlock(block, LengthWord(form, block), form == Form::Zlib ? 1 : 0);
    }

    static void ExpectItems(const CItemBlock* block, const BlockContent& content)
    {
        ASSERT_NE(block, nullptr);
        size_t next = 0;
        for (uint32_t number = 1; number <= content.itemCount; ++number) {
            bool absent = false;
            for (uint16_t a : content.absent) {
                absent |= a == number;
            }
            const uint8_t* item = block->Item(number);
            if (absent) {
                EXPECT_EQ(item, nullptr) << number;
                continue;
            }
            ASSERT_NE(item, nullptr) << number;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(item) % 4, 0u);
            const std::string expected = CItemBlockWriter::Expanded(content.items[next++]);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(item), expected.size()), expected) << number;
        }
        EXPECT_EQ(next, content.items.size());
        EXPECT_EQ(block->Item(0), nullptr);
        EXPECT_EQ(block->Item(content.itemCount + 1u), nullptr);
    }

    std::unique_ptr<CUnpackTable> phrase_;
    std::unique_ptr<CUnpackTableWriter> phraseWriter_;
    CEngineStream file_{};
    bool opened_ = false;
    int files_ = 0;
    int base_ = 0;
};

TEST(PackedHeadTest, FlagBytesSelectFieldsAndSizes)
{
    struct Case {
        const char* name;
        std::string packed;
        uint16_t used;
        std::array<int32_t, 4> head;
    };
    const Case cases[] = {
        {"no fields", Bytes({0xFF}), 1, {0, 0, 0, 0}},
        {"four whole words", Bytes({0x00, 1, 0, 0, 0x80, 2, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}), 17,
         {static_cast<int32_t>(0x80000001u), 2, 3, -1}},
        {"bytes and relative bytes", Bytes({0xA6, 0x10, 0x34, 0x12, 0x05, 0x07}), 6, {0x10, 0x1234, 0x15, 0x123B}},
        {"relative words", Bytes({0x5A, 0xFE, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF}), 7, {0xFE, 0xFD, 0xFE + 0xFFFF, 0xFD + 0xFFFF}},
        {"repeats of h0 and h1", Bytes({0xF9, 0xCD, 0xAB, 0x04}), 4, {0xABCD, 4, 0xABCD, 4}},
        {"relative to a negative word", Bytes({0xEC, 0xFE, 0xFF, 0xFF, 0xFF, 0x03}), 6, {-2, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        int32_t head[4] = {9, 9, 9, 9};
        EXPECT_EQ(CItemBlock::UnpackPackedHead(reinterpret_cast<const uint8_t*>(c.packed.data()),
                                               static_cast<uint32_t>(c.packed.size()), head),
                  c.used)
            << c.name;
        EXPECT_EQ(CItemBlock::PackedHeadLength(static_cast<uint8_t>(c.packed[0])), c.used) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(head[i], c.head[i]) << c.name << " h" << i;
        }
        // One byte short never reads past the source.
        EXPECT_EQ(CItemBlock::UnpackPackedHead(reinterpret_cast<const uint8_t*>(c.packed.data()),
                                               static_cast<uint32_t>(c.packed.size()) - 1, head),
                  0)
            << c.name;
    }
}

TEST(PackedHeadTest, EveryFlagDecodesWhatTheWriterPacked)
{
    uint32_t seed = 5;
    for (int flag = 0; flag < 256; ++flag) {
        seed = seed * 1103515245u + 12345u;
        std::array<int32_t, 4> head{};
        const uint32_t ranges[4] = {0xFFFFFFFFu, 0xFFFF, 0xFF, 0};
        for (int i = 0; i < 4; ++i) {
            const int code = flag >> (2 * i) & 3;
            const uint32_t value = (seed * (2u * i + 1) + 0x9E3779B9u * i) & ranges[code];
            head[i] = static_cast<int32_t>(i >= 2 && code != 0 ? static_cast<uint32_t>(head[i - 2]) + value : value);
        }
        const std::string packed = CItemBlockWriter::PackHead(head, static_cast<uint8_t>(flag));
        int32_t out[4];
        ASSERT_EQ(CItemBlock::UnpackPackedHead(reinterpret_cast<const uint8_t*>(packed.data()),
                                               static_cast<uint32_t>(packed.size()), out),
                  packed.size())
            << flag;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out[i], head[i]) << flag << " h" << i;
        }
    }
}

TEST(ItemBlockSizeTest, OutputLengthAndFootprintOnThisHost)
{
    // C + 20 per present item + 16, made even; no 32-bit wrap at the largest header.
    EXPECT_EQ(CItemBlock::OutputLength(100, 5, 1), 100u + 80 + 16);
    EXPECT_EQ(CItemBlock::OutputLength(101, 5, 1), 198u);
    EXPECT_EQ(CItemBlock::OutputLength(0xFFFFFFFFu, 0xFFFF, 0), 0xFFFFFFFFull + 20ull * 0xFFFF + 17);
    // The block counts its buffer, one entry pointer per item number and its two records:
    // 4 N + 32 where pointers have 4 bytes.
    EXPECT_EQ(CItemBlock::Footprint(1000, 10),
              static_cast<int32_t>(1000 + 10 * sizeof(void*) + sizeof(CItemBlock) + sizeof(CBlockItemIndex)));
}

TEST_F(ItemBlockTest, EachFormExpandsAndIndexesItsItems)
{
    struct Case {
        const char* name;
        Form form;
        uint16_t itemCount;
        std::vector<uint16_t> absent;
    };
    const Case cases[] = {
        {"stored without absent numbers", Form::Stored, 12, {}},
        {"stored, absent first and in the middle", Form::Stored, 12, {7, 1}},
        {"zlib with absent numbers", Form::Zlib, 40, {3, 9, 39}},
        {"zlib of one item", Form::Zlib, 1, {}},
        {"phrase-coded", Form::Phrase, 40, {3, 9}},
        {"phrase-coded without absent numbers", Form::Phrase, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BlockContent content = Sample(c.itemCount, c.absent);
        const std::string bytes = CItemBlockWriter::Content(content);
        const std::string block = Encode(c.form, bytes);
        CItemBlock* read = ReadForm(c.form, bytes);
        ExpectItems(read, content);
        if (read == nullptr) {
            continue;
        }
        EXPECT_TRUE(g_errors.empty());
        EXPECT_EQ(read->key, 77);
        EXPECT_EQ(read->itemCount, c.itemCount);
        EXPECT_EQ(read->presentCount, c.itemCount - c.absent.size());
        EXPECT_EQ(read->storedSize, static_cast<int32_t>(block.size()));
        EXPECT_EQ(read->contentSize, static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(read->flags, c.absent.empty() ? CItemBlock::kNoAbsentList : 0);
        EXPECT_EQ(read->bufferLength,
                  CItemBlock::OutputLength(static_cast<uint32_t>(bytes.size()), c.itemCount,
                                           static_cast<uint16_t>(c.absent.size())));
        EXPECT_EQ(read->footprint, CItemBlock::Footprint(read->bufferLength, c.itemCount));
        EXPECT_EQ(read->size, static_cast<uint32_t>(read->footprint));
        // The absent numbers lead the buffer as they were listed.
        for (size_t i = 0; i < c.absent.size(); ++i) {
            EXPECT_EQ(read->buffer[2 * i] | read->buffer[2 * i + 1] << 8, c.absent[i]);
        }
        // The core's view: N + 1 entries, every record inside the data.
        const CCellRecordTable* table = read->RecordTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->count, c.itemCount + 1);
        EXPECT_EQ(table->flags & CCellRecordTable::kDense, c.absent.empty() ? CCellRecordTable::kDense : 0);
        for (uint32_t i = 1; i < table->count; ++i) {
            const uint8_t* record = table->entries[i - 1];
            EXPECT_EQ(record, read->Item(i));
            if (record != nullptr) {
                EXPECT_LE(record + (record[0] | record[1] << 8), table->data + table->dataSize);
            }
        }
        read->Release();
        // The same bytes already in memory read alike.
        CItemBlock* held = CItemBlock::FromStored(reinterpret_cast<const uint8_t*>(block.data()),
                                                  LengthWord(c.form, block), 5, c.form == Form::Zlib ? 1 : 0,
                                                  phrase_.get(), &data_);
        ExpectItems(held, content);
        if (held != nullptr) {
            EXPECT_EQ(held->key, 5);
            held->Release();
        }
    }
}

TEST_F(ItemBlockTest, TheFileIsOpenOnlyWhileItsBlockIsRead)
{
    // A read, good or failed at any step, leaves the stream's handle closed, even when the
    // stream came in open.
    const std::string good = CItemBlockWriter::Content(Sample(6, {4}));
    const std::string zlib = CItemBlockWriter::Zlib(good);
    struct Case {
        const char* name;
        std::string block;
        uint32_t lengthWord;
        int zlib;
        bool loads;
    };
    const Case cases[] = {
        {"stored block", good, static_cast<uint32_t>(good.size()), 0, true},
        {"zlib block", zlib, LengthWord(Form::Zlib, zlib), 1, true},
        {"damaged zlib block", zlib.substr(0, zlib.size() / 2), LengthWord(Form::Zlib, zlib.substr(0, zlib.size() / 2)),
         1, false},
        {"length word past the file's end", good, static_cast<uint32_t>(good.size() + 10), 0, false},
    };
    for (bool mappedBefore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mappedBefore ? ", stream open before" : ""));
            if (mappedBefore) {
                // The next read opens a new file: open it here first, then read again.
                CItemBlock* first = ReadBlock(c.block, c.lengthWord, c.zlib);
                if (first != nullptr) {
                    first->Release();
                }
                ASSERT_EQ(EngFileMap(&file_), 1);
                CItemBlock* again = CItemBlock::Read(&file_, kOffset, c.lengthWord, 1, c.zlib, nullptr, &data_);
                EXPECT_EQ(again != nullptr, c.loads);
                if (again != nullptr) {
                    again->Release();
                }
            } else {
                CItemBlock* read = ReadBlock(c.block, c.lengthWord, c.zlib);
                EXPECT_EQ(read != nullptr, c.loads);
                if (read != nullptr) {
                    read->Release();
                }
            }
            EXPECT_EQ(file_.kind, 0) << "the handle stays open";
            // Closed, not forgotten: the next read opens the file again.
            if (c.loads) {
                CItemBlock* next = CItemBlock::Read(&file_, kOffset, c.lengthWord, 2, c.zlib, nullptr, &data_);
                EXPECT_NE(next, nullptr);
                if (next != nullptr) {
                    next->Release();
                }
            }
        }
    }
    EXPECT_EQ(CCountingEnginePool::live, base_);
}

TEST_F(ItemBlockTest, LargeBlocksExpandInPlaceThroughTheWorkArea)
{
    data_.inflateArea = CInflateWorkArea::Create();
    ASSERT_NE(data_.inflateArea, nullptr);
    for (uint16_t n : {uint16_t{500}, uint16_t{2000}}) {
        // Items with the shortest heads and short payloads grow the most.
        BlockContent content;
        content.itemCount = n;
        for (uint16_t i = 1; i <= n; ++i) {
            BlockItem item;
            item.payload.assign(i % 3, static_cast<char>(i));
            if (i % 5 == 0) {
                item.head = {i, 100000 + i, i + 7, 100000 + i};
            }
            content.items.push_back(item);
        }
        CItemBlock* read = ReadForm(Form::Zlib, CItemBlockWriter::Content(content));
        ExpectItems(read, content);
        if (read != nullptr) {
            read->Release();
        }
    }
    EXPECT_FALSE(data_.inflateArea->taken.load());
}

TEST_F(ItemBlockTest, DamagedBlocksReportTheirErrorAndHoldNothing)
{
    const std::string good = CItemBlockWriter::Content(Sample(4, {2}));
    const std::string goodZlib = CItemBlockWriter::Zlib(good);
    auto withN = [](std::string content, uint16_t n) {
        content[0] = static_cast<char>(n & 0xFF);
        content[1] = static_cast<char>(n >> 8);
        return content;
    };
    BlockContent shortItem = Sample(3, {});
    std::string shortItemBytes = CItemBlockWriter::Content(shortItem);
    shortItemBytes[4] = 17;   // L = 17: expanded below 20 bytes
    const std::string headerOnly = Bytes({2, 0, 0, 0});
    const std::string oneItem = CItemBlockWriter::Content(Sample(1, {}));

    struct Case {
        const char* name;
        Form form;
        std::string block;   // as stored
        int error;           // reported code, 0 none
        bool withTable = true;
    };
    const Case cases[] = {
        {"absent list names item N", Form::Stored, CItemBlockWriter::Content(Sample(3, {3})) .substr(0), 2},
        {"all items absent", Form::Stored, CItemBlockWriter::Content(BlockContent{2, {1, 2}, {}}), 2},
        {"no items at all", Form::Stored, headerOnly.substr(0, 2) + std::string(2, '\0'), 2},
        {"item of L = 17", Form::Stored, shortItemBytes, 2},
        {"stored block of 0 bytes", Form::Stored, "", 2},
        {"stored block shorter than its header", Form::Stored, Bytes({1, 0}), 2},
        {"absent list past the content", Form::Stored, Bytes({5, 0, 3, 0, 1, 0}), 2},
        {"items missing at the end", Form::Stored, withN(oneItem, 2), 2},
        {"item cut inside its length", Form::Stored, withN(oneItem, 2) + Bytes({9}), 2},
        {"payload past the content", Form::Stored, oneItem.substr(0, oneItem.size() - 1), 2},
        {"packed head past the content", Form::Stored, Bytes({1, 0, 0, 0, 18, 0, 0x00, 1, 2}), 2},
        {"duplicate absent number", Form::Stored, CItemBlockWriter::Content(BlockContent{3, {1, 1}, Sample(1, {}).items}), 2},
        {"absent number out of range", Form::Stored, CItemBlockWriter::Content(BlockContent{2, {9}, Sample(1, {}).items}), 2},
        {"zlib content of only its header", Form::Zlib, CItemBlockWriter::Zlib(headerOnly), 1},
        {"zlib trailer claims more", Form::Zlib, CItemBlockWriter::Zlib(good, good.size() + 8), 1},
        {"zlib trailer claims less", Form::Zlib, CItemBlockWriter::Zlib(good, good.size() - 1), 1},
        {"zlib trailer below the header", Form::Zlib, CItemBlockWriter::Zlib(good, 3), 2},
        {"zlib trailer past the limit", Form::Zlib, CItemBlockWriter::Zlib(good, CBlockInflate::kBlockLimit + 1), 2},
        {"zlib stream cut short", Form::Zlib, goodZlib.substr(0, goodZlib.size() / 2) + goodZlib.substr(goodZlib.size() - 4), 1},
        {"not a zlib stream", Form::Zlib, std::string(30, 'z') + Bytes({20, 0, 0, 0}), 1},
        {"compressed run shorter than its trailer", Form::Zlib, Bytes({1, 2, 3}), 2},
        {"phrase code without a table", Form::Phrase, CItemBlockWriter::Phrase(*phraseWriter_, good), 1, false},
        {"phrase code without its end code", Form::Phrase, CItemBlockWriter::Phrase(*phraseWriter_, good, -1, false), 1},
        {"phrase code of fewer than 4 bytes", Form::Phrase, CItemBlockWriter::Phrase(*phraseWriter_, "ab", 20), 0},
        {"phrase trailer claims less", Form::Phrase, CItemBlockWriter::Phrase(*phraseWriter_, good, good.size() - 2), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_errors.clear();
        CItemBlock* read = ReadBlock(c.block, LengthWord(c.form, c.block), c.form == Form::Zlib ? 1 : 0, c.withTable);
        EXPECT_EQ(read, nullptr);
        if (read != nullptr) {
            read->Release();
        }
        EXPECT_EQ(g_errors, c.error == 0 ? std::vector<int>{} : std::vector<int>{c.error});
        EXPECT_EQ(CCountingEnginePool::live, base_);
    }
}

TEST_F(ItemBlockTest, ShortFilesAndMissingMemoryFail)
{
    const std::string good = CItemBlockWriter::Content(Sample(6, {4}));
    // The length word names more bytes than the file holds: the file layer reports it.
    CItemBlock* read = ReadBlock(good, static_cast<uint32_t>(good.size() + 10), 0);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(g_errors, std::vector<int>{3});
    EXPECT_EQ(CCountingEnginePool::live, base_);
    // Each allocation refused in turn fails the read and leaves nothing held.
    const std::string zlib = CItemBlockWriter::Zlib(good);
    for (int allowance = 0; allowance < 8; ++allowance) {
        g_errors.clear();
        CCountingEnginePool::allowance = allowance;
        read = ReadBlock(zlib, LengthWord(Form::Zlib, zlib), 1);
        CCountingEnginePool::allowance = -1;
        if (read != nullptr) {
            ExpectItems(read, Sample(6, {4}));
            read->Release();
            EXPECT_GE(allowance, 4) << "a block takes its record, buffer, index and entries";
            break;
        }
        EXPECT_EQ(CCountingEnginePool::live, base_) << allowance;
    }
}

}  // namespace
