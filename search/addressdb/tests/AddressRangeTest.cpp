// House-number ranges: packed and field-list values decoded into two sides, number formats
// shown and typed back, numbers placed on a side and along the street with a scheme.
#include "CAddressRange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t Packed(int32_t first, int32_t distance, int32_t parity)
{
    const uint32_t magnitude = static_cast<uint32_t>(distance < 0 ? -distance : distance);
    return magnitude | (distance < 0 ? 1u : 0u) << 12 | static_cast<uint32_t>(first) << 13 |
           static_cast<uint32_t>(parity) << 29;
}

// A decoded field list as the additional-fields table hands it over.
class FieldListDouble : public IAddressFieldList {
public:
    bool ReadAllFields(uint32_t position) override
    {
        positions.push_back(position);
        return readOk;
    }
    uint32_t SlotCount() const override { return static_cast<uint32_t>(slots.size()); }
    const CAddressFieldSlot* Slot(uint32_t i) const override { return i < slots.size() ? &slots[i] : nullptr; }

    void AddWords(uint16_t typeCode, std::vector<uint32_t> words)
    {
        CAddressFieldSlot slot;
        slot.typeCode = typeCode;
        for (size_t i = 0; i < words.size(); ++i) {
            const uint16_t units[2] = {static_cast<uint16_t>(words[i] >> 16), static_cast<uint16_t>(words[i])};
            for (int u = 0; u < 2; ++u) {
                slot.value[4 * i + 2 * u] = static_cast<uint8_t>(units[u]);
                slot.value[4 * i + 2 * u + 1] = static_cast<uint8_t>(units[u] >> 8);
            }
        }
        slots.push_back(slot);
    }
    void AddText(uint16_t typeCode, const std::string& text)
    {
        CAddressFieldSlot slot;
        slot.typeCode = typeCode;
        std::memcpy(slot.value, text.c_str(), std::min(text.size() + 1, sizeof slot.value - 1));
        slots.push_back(slot);
    }
    void AddScheme(std::shared_ptr<CHouseScheme> scheme)
    {
        CAddressFieldSlot slot;
        slot.typeCode = 0xF000;
        slot.scheme = std::move(scheme);
        slots.push_back(slot);
    }

    bool readOk = true;
    std::vector<CAddressFieldSlot> slots;
    std::vector<uint32_t> positions;
};

struct SideValues {
    int32_t parity;
    int32_t first;
    int32_t last;
};

void ExpectSide(const CAddressRange& range, int side, SideValues want, const std::string& what)
{
    EXPECT_EQ(range.GetSide(side).parity, want.parity) << what << " side " << side;
    EXPECT_EQ(range.GetSide(side).first, want.first) << what << " side " << side;
    EXPECT_EQ(range.GetSide(side).last, want.last) << what << " side " << side;
}

TEST(AddressRangeTest, PackedValuesGiveBothSides)
{
    struct Case {
        int32_t first;
        int32_t distance;
        int32_t parity;
        SideValues one;
        SideValues two;
    };
    const Case cases[] = {
        {10, 5, kParityEven, {kParityEven, 10, 14}, {kParityOdd, 11, 15}},
        {7, 0, kParityEven, {kParityUndefined, 0, 0}, {kParityOdd, 7, 7}},
        {8, 0, kParityEven, {kParityEven, 8, 8}, {kParityUndefined, 0, 0}},
        {8, 0, kParityOdd, {kParityUndefined, 0, 0}, {kParityEven, 8, 8}},
        {3, 6, kParityOdd, {kParityOdd, 3, 9}, {kParityEven, 4, 8}},
        {1, 8, kParityMixed, {kParityMixed, 1, 9}, {kParityMixed, 1, 9}},
        {5, 9, kParityUndefined, {kParityUndefined, 0, 0}, {kParityUndefined, 0, 0}},
        {20, -6, kParityEven, {kParityEven, 20, 14}, {kParityOdd, 21, 13}},   // descending
        {65535, 4095, kParityMixed, {kParityMixed, 65535, 69630}, {kParityMixed, 65535, 69630}},
    };
    for (const Case& c : cases) {
        CAddressRange range(nullptr, nullptr);
        range.Clear();
        range.SetRecord(Packed(c.first, c.distance, c.parity), 4);
        const std::string what = std::to_string(c.first) + "/" + std::to_string(c.distance);
        ASSERT_TRUE(range.ReadFull(nullptr)) << what;
        ExpectSide(range, 0, c.one, what);
        ExpectSide(range, 1, c.two, what);
        EXPECT_EQ(range.ZipReferenceInUse(), 4u);
    }

    CAddressRange range(nullptr, nullptr);
    range.Clear();
    range.SetRecord(CAddressRange::kNone, 4);
    EXPECT_FALSE(range.ReadFull(nullptr));
    range.SetRecord(Packed(1, 1, 0), CAddressRange::kNone);
    EXPECT_FALSE(range.ReadFull(nullptr));
    EXPECT_TRUE(range.IsEmpty()) << "a refused value leaves the range cleared";
}

TEST(AddressRangeTest, FieldListsGiveSidesFormatsAndZipReference)
{
    CZipCityRecord own;
    own.city = "Own city";

    // One packed range field, a 16-bit zip reference equal to the record's, a format.
    FieldListDouble fields;
    fields.AddWords(0xA100, {Packed(10, 5, kParityEven)});
    fields.AddWords(0xC100, {7u << 16});
    fields.AddText(0xE100, "No.%");
    CAddressRange range(&fields, nullptr);
    range.Clear();
    range.SetRecord(0x80000000u | 5u << 23 | 0x1234u, 7);
    ASSERT_TRUE(range.ReadFull(&own));
    ASSERT_EQ(fields.positions.size(), 1u);
    EXPECT_EQ(fields.positions[0], 5u << 24 | 0x1234u) << "bits 23-31 become the offset byte";
    ExpectSide(range, 0, {kParityEven, 10, 14}, "packed field");
    ExpectSide(range, 1, {kParityOdd, 11, 15}, "packed field");
    EXPECT_EQ(range.ZipRecord().city, "Own city");
    EXPECT_TRUE(range.HasFormats());
    range.Normalize();
    EXPECT_STREQ(range.GetSide(0).firstText, "No.10");
    EXPECT_STREQ(range.GetSide(1).lastText, "No.15");

    // Two range fields, the second wide: each side its own.
    FieldListDouble two;
    two.AddWords(0xA000, {Packed(2, 8, kParityEven)});
    two.AddWords(0xB400, {3u << 30 | 1u << 29 | 100u, 1000u});
    two.AddWords(0xD100, {7u});
    CAddressRange pair(&two, nullptr);
    pair.Clear();
    pair.SetRecord(0x80000001u, 7);
    ASSERT_TRUE(pair.ReadFull(&own));
    ExpectSide(pair, 0, {kParityEven, 2, 10}, "own fields");
    ExpectSide(pair, 1, {kParityUndefined, 1000, 900}, "own fields");

    struct Failure {
        const char* what;
        std::vector<uint16_t> codes;
        bool readOk;
    };
    const Failure failures[] = {
        {"no range field", {0xC000}, true},
        {"a field of a kind below 10", {0xA000, 0x2000}, true},
        {"the list did not decode", {0xA000}, false},
        {"another zip record without a zip table", {0xA000, 0xD000}, true},
    };
    for (const Failure& f : failures) {
        FieldListDouble list;
        list.readOk = f.readOk;
        for (uint16_t code : f.codes) {
            list.AddWords(code, {code == 0xD000 ? 9u : Packed(1, 2, kParityMixed)});
        }
        CAddressRange failing(&list, nullptr);
        failing.Clear();
        failing.SetRecord(0x80000001u, 7);
        EXPECT_FALSE(failing.ReadFull(&own)) << f.what;
    }
}

TEST(AddressRangeTest, FormatsShowAndParseNumbers)
{
    struct Case {
        const char* format;   // kind-14 text
        int32_t number;
        const char* shown;
        const char* typed;    // parses back to number
    };
    const Case cases[] = {
        {"A%B", 12, "A12B", "a12b"},
        {"#%X", 66, "BX", "bx"},
        {"N%#", 67, "NC", "nc"},
        {"P%M%\x02\x22-", 1203, "P12-03M", "p12-03m"},
        {"%%\x02\x22/", 7, "00/07", "0/7"},
        {"%%\x31\x13/", 45, "000/045", "0/45"},   // split 3, high part padded to 3
        {"%", 42, "42", "42"},
        {"ABCDEFGHIJKL%", 5, "ABCDEFGHI5", "abcdefghi5"},   // prefix cut to nine characters
    };
    for (const Case& c : cases) {
        FieldListDouble fields;
        fields.AddWords(0xA000, {Packed(1, 2000, kParityMixed)});
        fields.AddText(0xE000, c.format);
        CAddressRange range(&fields, nullptr);
        range.Clear();
        range.SetRecord(0x80000001u, 1);
        ASSERT_TRUE(range.ReadFull(nullptr)) << c.format;
        char shown[CAddressRange::kTextRoom] = {};
        range.FormatNumber(0, c.number, shown);
        EXPECT_STREQ(shown, c.shown) << c.format;
        int side = -1;
        double position = -1;
        char nearest[CAddressRange::kTextRoom] = {};
        EXPECT_EQ(range.FindNumber(c.typed, &side, &position, nearest, sizeof nearest), 1) << c.format;
        EXPECT_STREQ(nearest, c.shown) << c.format;
        EXPECT_EQ(side, 2) << c.format;
    }
}

TEST(AddressRangeTest, FormatTextsSplitIntoSides)
{
    struct Case {
        const char* text;
        bool cut;
        const char* one;
        const char* two;
        const char* left;
    };
    const Case cases[] = {
        {"Name\x02%E\x02%W\x01rest", true, "%E", "%W\x01rest", "Name"},
        {"Name\x02%E\x02%W\x01rest", false, "%E", "%W", "Name\x02%E\x02%W\x01rest"},
        {"Name\x02%E\x01rest", false, "%E", "%E", "Name\x02%E\x01rest"},
        {"\x02%E", true, "%E", "%E", ""},
        {"\x02P%M%\x02\x22-\x02%W", true, "P%M%\x02\x22-", "%W", ""},
        {"\x02%%\x02", true, "%%\x02", "%%\x02", ""},   // width bytes cut short: no end
        {"no mark", true, "", "", "no mark"},
    };
    for (const Case& c : cases) {
        CAddressRange range(nullptr, nullptr);
        char text[64];
        std::strcpy(text, c.text);
        range.ParseNumbers(text, c.cut);
        EXPECT_STREQ(range.SideFormatText(0), c.one) << c.text;
        EXPECT_STREQ(range.SideFormatText(1), c.two) << c.text;
        EXPECT_STREQ(text, c.left) << c.text;
    }
    CAddressRange range(nullptr, nullptr);
    char text[] = "\x02%E\x02W%";
    range.ParseNumbers(text, true);
    range.FormatSide(0);
    range.FormatSide(1);
    char shown[CAddressRange::kTextRoom];
    range.FormatNumber(0, 5, shown);
    EXPECT_STREQ(shown, "5E");
    range.FormatNumber(1, 5, shown);
    EXPECT_STREQ(shown, "W5");
}

TEST(AddressRangeTest, NumbersArePlacedOnASide)
{
    struct Case {
        SideValues one;
        SideValues two;
        const char* typed;
        int result;
        int side;
        double position;
        const char* nearest;
    };
    const Case cases[] = {
        {{kParityMixed, 1, 9}, {kParityMixed, 1, 9}, "5", 1, 2, 0.5, "5"},
        {{kParityUndefined, 0, 0}, {kParityOdd, 1, 9}, "5", 1, 1, 0.5, "5"},
        {{kParityOdd, 1, 9}, {kParityUndefined, 0, 0}, "4", 0, 0, 0.5, "5"},
        {{kParityOdd, 1, 9}, {kParityEven, 2, 10}, "4", 1, 1, 0.25, "4"},
        {{kParityOdd, 1, 9}, {kParityEven, 2, 10}, "  7\t", 1, 0, 0.75, "7"},
        {{kParityEven, 10, 20}, {kParityOdd, 11, 21}, "30", 0, 1, 1.0, "21"},
        {{kParityEven, 20, 10}, {kParityOdd, 21, 11}, "12", 1, 0, 0.8, "12"},   // descending
        {{kParityEven, 8, 8}, {kParityUndefined, 0, 0}, "8", 1, 0, 0.5, "8"},
        {{kParityOdd, 1, 9}, {kParityOdd, 1, 9}, "99999999999", 0, 0, 0.0, "1"},   // too many digits
        {{kParityOdd, 1, 9}, {kParityOdd, 1, 9}, "5a", 0, 0, 0.0, "1"},
        {{kParityOdd, 1, 9}, {kParityOdd, 1, 9}, "", 0, 0, 0.0, "1"},
    };
    for (const Case& c : cases) {
        CAddressRange range(nullptr, nullptr);
        range.Clear();
        range.SetSide(0, c.one.parity, c.one.first, c.one.last);
        range.SetSide(1, c.two.parity, c.two.first, c.two.last);
        range.Normalize();
        int side = -1;
        double position = -1;
        char nearest[CAddressRange::kTextRoom] = "x";
        EXPECT_EQ(range.FindNumber(c.typed, &side, &position, nearest, sizeof nearest), c.result) << c.typed;
        EXPECT_EQ(side, c.side) << c.typed;
        EXPECT_DOUBLE_EQ(position, c.position) << c.typed;
        EXPECT_STREQ(nearest, c.nearest) << c.typed;
    }
    CAddressRange range(nullptr, nullptr);
    range.Clear();
    range.SetSide(0, kParityOdd, 101, 199);
    range.Normalize();
    int side = -1;
    double position = 0;
    char nearest[3] = {};
    range.FindNumber("150", &side, &position, nearest, sizeof nearest);
    EXPECT_STREQ(nearest, "15") << "cut to the room";
}

TEST(AddressRangeTest, SchemesPlaceNumbersAlongTheirStretches)
{
    auto scheme = std::make_shared<CHouseScheme>();
    scheme->sides[0].start = 0;
    scheme->sides[0].end = 60000;
    // 1..11 with numbers up to the point, 11..21 without, then the widening point beyond.
    scheme->sides[0].points = {{10, 30000, 0x1}};
    scheme->sides[1].start = 1000;
    scheme->sides[1].end = 3000;
    FieldListDouble fields;
    fields.AddWords(0xA000, {Packed(1, 20, kParityMixed)});
    fields.AddWords(0xA000, {Packed(0, 0, kParityUndefined)});
    fields.AddScheme(scheme);
    CAddressRange range(&fields, nullptr);
    range.Clear();
    range.SetRecord(0x80000001u, 1);
    ASSERT_TRUE(range.ReadFull(nullptr));
    range.Normalize();

    std::vector<CHouseSubRange> list;
    ASSERT_TRUE(range.GetSideList(list, 0));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].start, 0);
    EXPECT_EQ(list[0].end, 30000);
    EXPECT_EQ(list[0].last, 11);
    EXPECT_TRUE(list[0].hasNumbers);
    EXPECT_EQ(list[1].first, 11);
    EXPECT_EQ(list[1].end, 60000);
    EXPECT_FALSE(list[1].hasNumbers);
    std::vector<CHouseSubRange> other;
    ASSERT_TRUE(range.GetSideList(other, 1));
    EXPECT_TRUE(other.empty()) << "a side without numbers adds no stretch";
    EXPECT_FALSE(range.GetSideList(other, 2));

    struct Case {
        const char* typed;
        int result;
        double position;
        const char* nearest;
    };
    const Case cases[] = {
        {"6", 1, 15000.0 / 65535, "6"},
        {"15", 2, 30000.0 / 65535, "11"},   // on the stretch without numbers: its nearest end
    };
    for (const Case& c : cases) {
        int side = -1;
        double position = 0;
        char nearest[CAddressRange::kTextRoom] = {};
        EXPECT_EQ(range.FindNumber(c.typed, &side, &position, nearest, sizeof nearest), c.result) << c.typed;
        EXPECT_EQ(side, 0) << c.typed;
        EXPECT_NEAR(position, c.position, 1e-9) << c.typed;
        EXPECT_STREQ(nearest, c.nearest) << c.typed;
    }

    // Point offsets beyond the range widen the side.
    scheme->sides[0].points.push_back({30, 50000, 0x3});
    CAddressRange widened(&fields, nullptr);
    widened.Clear();
    widened.SetRecord(0x80000001u, 1);
    ASSERT_TRUE(widened.ReadFull(nullptr));
    ExpectSide(widened, 0, {kParityMixed, 1, 31}, "widened");
    ExpectSide(widened, 1, {kParityUndefined, 0, 0}, "widened");
}

TEST(AddressRangeTest, ParityTextsAndIntegerTexts)
{
    CAddressRange range(nullptr, nullptr);
    range.Clear();
    range.SetSide(0, kParityOdd, 1, 3);
    range.SetSide(1, 7, 0, 0);
    char text[16] = "kept";
    range.GetParityText(text, sizeof text, false);
    EXPECT_STREQ(text, "kept") << "an unknown code leaves the text";
    range.GetParityText(text, sizeof text, true);
    EXPECT_STREQ(text, "Odd");
    range.SetSide(1, kParityUndefined, 0, 0);
    range.GetParityText(text, 4, false);
    EXPECT_STREQ(text, "Und");

    struct Case {
        int32_t value;
        int base;
        const char* text;
    };
    const Case cases[] = {{-45, 10, "-45"}, {255, 16, "ff"}, {0, 10, "0"}, {-1, 16, "ffffffff"},
                          {INT32_MIN, 10, "-2147483648"}, {35, 36, "z"}, {5, 2, "101"}};
    for (const Case& c : cases) {
        char out[34];
        EXPECT_STREQ(EngIntToText(c.value, out, c.base), c.text) << c.value;
    }
}

}  // namespace
