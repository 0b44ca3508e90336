#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "DrawResourceTable.h"
#include "cvnDrawResourceWriter.h"
#include "testing/cvnHostTestRoot.h"

namespace Writer = cvnDrawResourceWriter;

namespace {

class DrawResources : public cvnHostTesting::DeviceRootTest {
protected:
    // Writes the bytes as \App\res.bin and loads them into table.
    bool LoadBytes(const std::string& bytes)
    {
        WriteHost("App/res.bin", bytes);
        return table.Load("\\App\\res.bin");
    }
    void ExpectEmpty(const std::string& what) const
    {
        for (int t = 0; t < DrawResourceTable::kTableCount; ++t) {
            EXPECT_EQ(table.GetCount(t), 0u) << what << " table " << t;
            EXPECT_EQ(table.GetTable(t), nullptr) << what << " table " << t;
            EXPECT_EQ(table.GetLargestId(t), 0) << what << " table " << t;
        }
        EXPECT_EQ(table.GetBlob(), nullptr) << what;
        EXPECT_EQ(table.GetBlobSize(), 0u) << what;
        EXPECT_EQ(table.GetBlobOffset(), 0u) << what;
    }

    DrawResourceTable table;
};

std::string Header(int32_t blobOffset)
{
    Writer::Layout layout;
    layout.blobOffset = blobOffset;
    return Writer::Bytes(layout);
}

TEST_F(DrawResources, RecordsPointIntoTheBlobInFileOrder)
{
    std::vector<Writer::Entry> tables[6];
    tables[0] = {{"road", "R", "Road", 7}, {"Area", "AB", "", 3}};
    tables[3] = {{"pin", std::string("\x01\x02", 2), "Pin", 0x1234}};
    tables[5] = {{"z", "", "", 2}, {"y", "", "", 9}, {"x", "", "", 4}};
    ASSERT_TRUE(LoadBytes(Writer::Bytes(Writer::Lay(tables))));

    const uint32_t counts[6] = {2, 0, 0, 1, 0, 3};
    const uint16_t largest[6] = {7, 0, 0, 0x1234, 0, 9};
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(table.GetCount(t), counts[t]) << t;
        EXPECT_EQ(table.GetLargestId(t), largest[t]) << t;
        EXPECT_NE(table.GetTable(t), nullptr) << "an empty table is an empty array, " << t;
    }
    const DrawResourceRecord* first = table.GetTable(0);
    EXPECT_STREQ(first[0].name, "Area") << "stored in name order without case";
    EXPECT_STREQ(reinterpret_cast<const char*>(first[0].data), "AB");
    EXPECT_STREQ(first[0].displayName, "");
    EXPECT_EQ(first[0].id, 3);
    EXPECT_STREQ(first[1].name, "road");
    EXPECT_STREQ(first[1].displayName, "Road");
    EXPECT_EQ(table.GetTable(3)[0].data[1], 0x02);
    EXPECT_STREQ(table.GetTable(5)[2].name, "z");
    for (int t = 0; t < 6; ++t) {
        for (uint32_t r = 0; r < table.GetCount(t); ++r) {
            const DrawResourceRecord& record = table.GetTable(t)[r];
            for (const void* p : {static_cast<const void*>(record.name), static_cast<const void*>(record.data),
                                  static_cast<const void*>(record.displayName)}) {
                EXPECT_GE(p, static_cast<const void*>(table.GetBlob()));
                EXPECT_LT(p, static_cast<const void*>(table.GetBlob() + table.GetBlobSize()));
            }
        }
    }

    table.Clear();
    ExpectEmpty("after Clear");
}

TEST_F(DrawResources, HeaderAndBlobLimits)
{
    // 28 bytes with six empty tables: the blob starts inside the header or not at all.
    ASSERT_TRUE(LoadBytes(Header(27)));
    EXPECT_EQ(table.GetBlobSize(), 1u);
    EXPECT_EQ(table.GetBlobOffset(), 27u);
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(table.GetCount(t), 0u) << t;
    }
    EXPECT_FALSE(LoadBytes(Header(28))) << "an empty blob";
    ExpectEmpty("empty blob");

    // A record whose offsets are all 0 points at the blob's first byte.
    Writer::Layout zero;
    zero.counts[2] = 1;
    zero.records.push_back({0, 0, 0, 5});
    zero.blobOffset = 28 + 16;
    zero.blob = std::string("n\0", 2);
    ASSERT_TRUE(LoadBytes(Writer::Bytes(zero)));
    EXPECT_EQ(static_cast<const void*>(table.GetTable(2)[0].name), table.GetBlob());
    EXPECT_EQ(table.GetTable(2)[0].data, table.GetBlob());
    EXPECT_EQ(table.GetLargestId(2), 5);
}

// A damaged file never loads half: the table is left empty whatever it held before.
TEST_F(DrawResources, DamagedFilesFailAndLeaveTheTableEmpty)
{
    std::vector<Writer::Entry> tables[6];
    tables[1] = {{"one", "1", "One", 1}, {"two", "2", "", 2}};
    const Writer::Layout good = Writer::Lay(tables);
    const std::string goodBytes = Writer::Bytes(good);
    const auto blobSize = static_cast<int32_t>(good.blob.size());

    struct Case {
        const char* what;
        std::function<void(Writer::Layout&)> damage;
    };
    const Case cases[] = {
        {"name offset at the blob's end", [&](Writer::Layout& l) { l.records[1].name = blobSize; }},
        {"data offset far past the blob", [](Writer::Layout& l) { l.records[0].data = 0x7FFFFFF0; }},
        {"negative display-name offset", [](Writer::Layout& l) { l.records[0].displayName = -1; }},
        {"name running to the blob's end unterminated",
         [](Writer::Layout& l) {
             l.blob.back() = 'x';
             l.records[1].name = static_cast<int32_t>(l.blob.size()) - 1;
         }},
        {"negative count", [](Writer::Layout& l) { l.counts[4] = -1; }},
        {"count too large to allocate", [](Writer::Layout& l) { l.counts[5] = 0x10000000; }},
        {"more records than the file holds", [](Writer::Layout& l) { l.counts[5] = 1000; }},
        {"blob offset at the file's end",
         [&](Writer::Layout& l) {
             l.blob.clear();
             l.blobOffset = static_cast<int32_t>(28 + 16 * l.records.size());
         }},
        {"negative blob offset", [](Writer::Layout& l) { l.blobOffset = -4; }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadBytes(goodBytes)) << c.what;
        Writer::Layout damaged = good;
        c.damage(damaged);
        EXPECT_FALSE(LoadBytes(Writer::Bytes(damaged))) << c.what;
        ExpectEmpty(c.what);
    }

    const Case cutAt[] = {{"header cut short", nullptr}, {"records cut short", nullptr}};
    const size_t lengths[] = {20, 28 + 16 + 5};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(LoadBytes(goodBytes));
        // The cut file keeps its blob offset, which now lies past its end.
        EXPECT_FALSE(LoadBytes(goodBytes.substr(0, lengths[i]))) << cutAt[i].what;
        ExpectEmpty(cutAt[i].what);
    }
    EXPECT_FALSE(table.Load("\\App\\missing.bin"));
    EXPECT_FALSE(table.Load(nullptr));
    ExpectEmpty("missing file");
}

}  // namespace
