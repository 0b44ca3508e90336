// Detail records on the point level (kinds 19 to 24): tables of payloads and decoded fields
// with the layouts' edge cases, counts that pass the record, arrays freed between records
// (the fixture ends with no pool block live), and the kinds the map database's seam creates.
#include "DetailDecoders.h"

#include "BoxLinkDecoders.h"
#include "CRecordDecoderKinds.h"
#include "KindDecoderFixture.h"
#include "LineAreaDecoders.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::RecordBox;
using Writer = cvnMapTesting::CRecordPayloadWriter;

const RecordBox kBox{1500, 2500, 1500, 2500};

using DetailDecoderTest = KindDecoderTest;

TEST_F(DetailDecoderTest, DirectedValuesInBothForms)
{
    struct Case {
        const char* name;
        std::string payload;
        uint32_t failed;
        uint8_t compact, mode;
        uint32_t first, second;
        float a;
        uint16_t n1;
    };
    const Case cases[] = {
        {"long form, neither class 3", Writer::DirectedLong(1.5f, 2.5f, 99, 7, 0x1234, true, 1, 0x2345, 2), 0, 0, 2, 1,
         2, 1.5f, 0x1234},
        {"long form, the second class 3", Writer::DirectedLong(1.5f, 2.5f, 99, 7, 1, false, 0, 2, 3), 0, 0, 0, 0, 3, 1.5f,
         1},
        {"long form, the first class 3", Writer::DirectedLong(1.5f, 2.5f, 99, 7, 1, false, 3, 2, 3), 0, 0, 1, 3, 3, 1.5f,
         1},
        // 17 bytes, flags 6: mode 2, a 32-bit and an 8-bit value; the rest is not read.
        {"compact, 17 bytes, flags 0x06", Writer::DirectedCompact(0x06, {{0x01020304, true}, {0x7F, false}}) +
                                              std::string(11, '\x55'),
         0, 1, 2, 0x01020304, 0x7F, -1.0f, 0xFFFF},
        {"compact mode 0", Writer::DirectedCompact(0x00, {{0x12, false}}), 0, 1, 0, 0x12, 0, -1.0f, 0xFFFF},
        {"compact mode 1, wide", Writer::DirectedCompact(0x05, {{0xCAFE0001, true}}), 0, 1, 1, 0, 0xCAFE0001, -1.0f,
         0xFFFF},
        {"compact, a value past the record", Writer::DirectedCompact(0x06, {{0x7F, false}}), 1, 1, 2, 0, 0, -1.0f,
         0xFFFF},
    };
    CDirectedValueDecoder* d = CreateDirectedValueDecoder();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, 19);
    EXPECT_EQ(d->id, -1);
    for (const Case& c : cases) {
        Load(d, kBox, c.payload);
        EXPECT_EQ(d->failed, c.failed) << c.name;
        EXPECT_EQ(d->compact, c.compact) << c.name;
        EXPECT_EQ(d->directionMode, c.mode) << c.name;
        EXPECT_EQ(d->firstClass, c.first) << c.name;
        if (!c.failed) {
            EXPECT_EQ(d->secondClass, c.second) << c.name;
        }
        EXPECT_EQ(d->valueA, c.a) << c.name;
        EXPECT_EQ(d->firstNumber, c.n1) << c.name;
    }
    Load(d, kBox, Writer::DirectedLong(1.5f, -2.0f, 0x11223344, 7, 1, true, 0, 0x3FFF, 0));
    EXPECT_EQ(d->valueB, -2.0f);
    EXPECT_EQ(d->id, 0x11223344);
    EXPECT_EQ(d->word, 7);
    EXPECT_EQ(d->flag, 1);
    EXPECT_EQ(d->secondNumber, 0x3FFF);
    CRecordDecoder::Destroy(d);
}

TEST_F(DetailDecoderTest, EntryTablesAndWordLists)
{
    const std::string wide1(29, 'a');
    const std::string wide2(29, 'b');
    std::string split1(28, 's');
    split1[0] = static_cast<char>(0xE5);   // 5-bit value 5, 3-bit value 7
    CEntryTableDecoder* t = CreateEntryTableDecoder();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, 20);
    Load(t, kBox, Writer::EntryTable({wide1, wide2}, {"\x85\x01", "\x45\x02", "\x05\x03"}, {split1}) + "rest");
    ASSERT_EQ(t->failed, 0u);
    ASSERT_EQ(t->wideCount, 2);
    EXPECT_EQ(std::memcmp(t->wideEntries + 29, wide2.data(), 29), 0);
    ASSERT_EQ(t->flagCount, 3);
    const uint8_t types[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t->flagEntries[i].type, types[i]);
        EXPECT_EQ(t->flagEntries[i].first, 5);
        EXPECT_EQ(t->flagEntries[i].second, i + 1);
    }
    ASSERT_EQ(t->splitCount, 1);   // the 4 bytes left over are ignored
    EXPECT_EQ(t->splitEntries[0].low, 5);
    EXPECT_EQ(t->splitEntries[0].high, 7);
    EXPECT_EQ(t->splitEntries[0].bytes[26], 's');
    Load(t, kBox, Writer::EntryTable({}, {}, {}, true));
    EXPECT_EQ(t->failed, 0u);
    EXPECT_EQ(t->wideCount + t->flagCount + t->splitCount, 0);
    Load(t, kBox, Writer::EntryTable({wide1, wide2}, {}, {}).substr(0, 40));
    EXPECT_EQ(t->failed, 1u) << "entries past the record";
    CRecordDecoder::Destroy(t);

    CWordListDecoder* w = CreateWordListDecoder();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind, 21);
    Load(w, kBox, Writer::WordList({0x0102, 0x0304, 0xFFFF}));
    ASSERT_EQ(w->failed, 0u);
    ASSERT_EQ(w->entryCount, 3);
    EXPECT_EQ(w->entries[2], 0x04);
    EXPECT_EQ(w->entries[5], 0xFF);
    Load(w, kBox, Writer::WordList({0x0102}) + "x");
    EXPECT_EQ(w->failed, 1u) << "an odd number of bytes";
    Load(w, kBox, "");
    EXPECT_EQ(w->failed, 0u);
    EXPECT_EQ(w->entryCount, 0);
    CRecordDecoder::Destroy(w);
}

struct ElementWant {
    uint8_t type;
    const char* text;
    uint16_t column, row;
    int32_t number, value;
};

TEST_F(DetailDecoderTest, TextPanelItemsNibblesAndPatterns)
{
    CPanelDecoder* d = CreatePanelDecoder();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, 22);
    // The pattern of the layout's example: three elements over two rows.
    Writer::Panel panel;
    panel.items = {"AB"};
    panel.patterns = {"!a|#b^*c@7"};
    Load(d, kBox, Writer::PanelPayload(panel));
    ASSERT_EQ(d->failed, 0u);
    ASSERT_EQ(d->itemCount, 1);
    EXPECT_EQ(d->items[0].size, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d->items[0].data), 2), "AB");
    const ElementWant example[] = {{1, "a", 0, 0, 5, -1}, {3, "b", 1, 0, 5, -1}, {2, "c", 0, 1, 7, -1}};
    ASSERT_EQ(d->items[0].elementCount, 3);
    for (int i = 0; i < 3; ++i) {
        const CPanelElement& e = d->items[0].elements[i];
        EXPECT_EQ(e.type, example[i].type) << i;
        EXPECT_STREQ(e.text, example[i].text) << i;
        EXPECT_EQ(e.column, example[i].column) << i;
        EXPECT_EQ(e.row, example[i].row) << i;
        EXPECT_EQ(e.number, example[i].number) << i;
        EXPECT_EQ(e.value, example[i].value) << i;
    }

    // Variable items, a 4-bit list, a "%" value holding a NUL byte, "$" and "?" elements and a
    // pattern per item.
    panel.items = {"xyz", "", "q"};
    panel.variable = true;
    panel.hasNibbles = true;
    panel.nibbles = {1, 2, 15};
    panel.patterns = {std::string("$x%\x01\x00\x02\x00?yy", 10), "", "#@12"};
    Load(d, kBox, Writer::PanelPayload(panel));
    ASSERT_EQ(d->failed, 0u);
    ASSERT_EQ(d->itemCount, 3);
    EXPECT_EQ(d->variableItems, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d->items[0].data), d->items[0].size), "xyz");
    EXPECT_EQ(d->items[1].size, 0);
    EXPECT_EQ(d->items[2].data[0], 'q');
    ASSERT_EQ(d->nibbleCount, 3);
    EXPECT_EQ(d->nibbles[0], 1);
    EXPECT_EQ(d->nibbles[2], 15);
    ASSERT_EQ(d->items[0].elementCount, 2);
    EXPECT_EQ(d->items[0].elements[0].type, 5);
    EXPECT_STREQ(d->items[0].elements[0].text, "x");
    EXPECT_EQ(d->items[0].elements[0].value, 0x00020001);
    EXPECT_EQ(d->items[0].elements[1].type, 4);
    EXPECT_STREQ(d->items[0].elements[1].text, "yy");
    EXPECT_EQ(d->items[1].elementCount, 0);
    ASSERT_EQ(d->items[2].elementCount, 1);
    EXPECT_EQ(d->items[2].elements[0].number, 12);
    EXPECT_STREQ(d->items[2].elements[0].text, "");

    // A count of 0, or items that do not fit: no items, nothing else read.
    for (const std::string& payload : {std::string("\x00\x00!a", 4), std::string("\x03\x00\x01\x02\x03", 5)}) {
        Load(d, kBox, payload);
        EXPECT_EQ(d->failed, 0u);
        EXPECT_EQ(d->itemCount, 0);
        EXPECT_EQ(d->text, nullptr);
    }
    // Variable sizes whose data passes the record.
    Load(d, kBox, std::string("\x02\x40\x05\x05xyz", 7));
    EXPECT_EQ(d->failed, 1u);
    CRecordDecoder::Destroy(d);
}

TEST_F(DetailDecoderTest, GroupsOfFourBitValues)
{
    using Group = Writer::Group;
    const std::vector<Group> groups{{{0, 0}, {{{1, 2}, 3, 15}}},
                                    {{7, 8}, {{{4, 5}, 15, 6}, {{9, 9}, 0, 1}}},
                                    {{10, 11}, {}}};
    const std::vector<Writer::NibbleList> lists{{0x21, 0x1234, {1, 15, 3, 4}}, {0x22, 0x5678, {}}};
    CGroupDecoder* d = CreateGroupDecoder();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, 23);
    const std::string payload = Writer::GroupPayload(groups, lists);
    Load(d, kBox, payload);
    ASSERT_EQ(d->failed, 0u);
    ASSERT_EQ(d->groupCount, 2);
    ASSERT_EQ(d->groups[0].count, 1);
    EXPECT_EQ(d->groups[0].entries[0].bytes[1], 2);
    EXPECT_EQ(d->groups[0].entries[0].high, 3);
    EXPECT_EQ(d->groups[0].entries[0].low, 255) << "a low 15 is absent";
    ASSERT_EQ(d->groups[1].count, 2);
    EXPECT_EQ(d->groups[1].header[0], 7);
    EXPECT_EQ(d->groups[1].entries[0].high, 255);
    EXPECT_EQ(d->groups[1].entries[1].low, 1);
    EXPECT_EQ(d->groups[2].count, 0);
    EXPECT_EQ(d->groups[2].header[1], 11);
    ASSERT_EQ(d->listCount, 2);
    EXPECT_EQ(d->lists[0].byte, 0x21);
    EXPECT_EQ(d->lists[0].value, 0x1234);
    ASSERT_EQ(d->lists[0].count, 4);
    const uint8_t values[] = {1, 255, 3, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d->lists[0].values[i], values[i]) << i;
    }
    EXPECT_EQ(d->lists[1].count, 0);
    EXPECT_EQ(d->readOffset, d->recordSize);
    // Every cut of the record is found short; nothing past it is read.
    for (size_t cut = 0; cut < payload.size(); ++cut) {
        Load(d, kBox, payload.substr(0, cut));
        EXPECT_EQ(d->failed, 1u) << cut;
    }
    CRecordDecoder::Destroy(d);
}

TEST_F(DetailDecoderTest, NamedValues)
{
    CNamedValueDecoder* d = CreateNamedValueDecoder();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, 24);
    const std::string payload = Writer::NamedValues({{"Depth", 0x01020304, 9, 0xABCD}, {"", 5, 0, 1}});
    Load(d, kBox, payload);
    ASSERT_EQ(d->failed, 0u);
    ASSERT_EQ(d->entryCount, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d->entries[0].text), d->entries[0].textLength), "Depth");
    EXPECT_EQ(d->entries[0].value, 0x01020304u);
    EXPECT_EQ(d->entries[0].byte, 9);
    EXPECT_EQ(d->entries[0].word, 0xABCD);
    EXPECT_EQ(d->entries[1].textLength, 0);
    EXPECT_EQ(d->entries[1].text, nullptr);
    EXPECT_EQ(d->entries[1].value, 5u);
    for (size_t cut = 0; cut < payload.size(); ++cut) {
        Load(d, kBox, payload.substr(0, cut));
        EXPECT_EQ(d->failed, 1u) << cut;
    }
    CRecordDecoder::Destroy(d);
}

// Every kind's arrays come from the pool as they are needed; a pool that runs dry part way
// leaves arrays null and the record still readable, and nothing is lost.
TEST_F(DetailDecoderTest, APoolThatRunsDryLosesNothing)
{
    Writer::Panel panel;
    panel.items = {"xyz", "q"};
    panel.variable = true;
    panel.patterns = {"!a#b", "*c"};
    const std::string payloads[] = {
        Writer::PanelPayload(panel),
        Writer::GroupPayload({{{0, 0}, {{{1, 2}, 3, 4}}}, {{7, 8}, {{{4, 5}, 6, 7}}}}, {{1, 2, {1, 2}}}),
        Writer::NamedValues({{"ab", 1, 2, 3}, {"cd", 4, 5, 6}}),
        Writer::EntryTable({std::string(29, 'w')}, {"\x01\x02"}, {std::string(28, 's')}),
    };
    CRecordDecoderKinds kinds;
    const int kindsOf[] = {22, 23, 24, 20};
    for (int i = 0; i < 4; ++i) {
        for (int allowance = 0; allowance < 12; ++allowance) {
            CRecordDecoder* d = kinds.Create(kindsOf[i]);
            ASSERT_NE(d, nullptr);
            cvnMapTesting::CCountingEnginePool::allowance = allowance;
            Load(d, kBox, payloads[i]);
            cvnMapTesting::CCountingEnginePool::allowance = -1;
            EXPECT_EQ(d->failed, 0u) << kindsOf[i] << " " << allowance;
            EXPECT_EQ(d->readOffset, d->recordSize) << kindsOf[i] << " " << allowance;
            CRecordDecoder::Destroy(d);
        }
    }
}

TEST_F(DetailDecoderTest, TheSeamMakesEveryKind)
{
    CRecordDecoderKinds kinds;
    for (int kind = 0; kind < 40; ++kind) {
        CRecordDecoder* d = kinds.Create(kind);
        const bool made = (kind >= 11 && kind <= 24 && kind != 14 && kind != 16);
        ASSERT_EQ(d != nullptr, made) << kind;
        if (d != nullptr) {
            EXPECT_EQ(d->kind, kind);
            CRecordDecoder::Destroy(d);
        }
    }
}

}  // namespace
