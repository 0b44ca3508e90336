// Extended values decoded big-endian for their own kind and byte count; level entries chosen
// by the view's zoom level.
#include "CExtValueView.h"
#include "CFeatureCursor.h"
#include "CScaleTable.h"
#include "ILayerStateSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Input {
    std::vector<uint8_t> bytes;
    ExtValueInput in;

    Input(uint32_t kind, std::vector<uint8_t> b, const char* text = nullptr) : bytes(std::move(b))
    {
        in.kind = kind;
        in.bytes = bytes.data();
        in.count = static_cast<uint16_t>(bytes.size());
        in.hasText = text != nullptr;
        in.text = text;
    }
};

std::unique_ptr<char[]> Own(char* text)
{
    return std::unique_ptr<char[]>(text);
}

TEST(ExtValueDecodeTest, ScaledValuesTakeTheirDivisorFromTheTopTwoBits)
{
    struct Case {
        uint8_t high;
        uint8_t low;
        double value;
    };
    const Case cases[] = {
        {0x00, 0x64, 10.0}, {0x40, 0x64, 100.0}, {0x80, 0x64, 1000.0}, {0xC0, 0x64, 10000.0},
        {0x3F, 0xFF, -0.1},   // m = -1
        {0x20, 0x00, -819.2},   // the lowest 14-bit value
    };
    for (const Case& c : cases) {
        Input input(ExtValueDecode::kScaledKind, {c.high, c.low});
        ExtValueText out;
        ASSERT_EQ(ExtValueDecode::ScaledValue(input.in, &out), 1) << int(c.high);
        EXPECT_DOUBLE_EQ(out.value, c.value) << int(c.high);
        EXPECT_EQ(out.text, nullptr);
    }
}

TEST(ExtValueDecodeTest, TenthsPairsAndHundredthsAreBigEndian)
{
    Input tenths(ExtValueDecode::kTenthsKind, {0xFF, 0xFF, 0xFF, 0xF6});
    ExtValueText value;
    ASSERT_EQ(ExtValueDecode::TenthsValue(tenths.in, ExtValueDecode::kTenthsKind, &value), 1);
    EXPECT_DOUBLE_EQ(value.value, -1.0);

    Input kind5(ExtValueDecode::kTenthsKind5, {0x00, 0x00, 0x01, 0x00});
    ASSERT_EQ(ExtValueDecode::TenthsValue(kind5.in, ExtValueDecode::kTenthsKind5, &value), 1);
    EXPECT_DOUBLE_EQ(value.value, 25.6);

    Input pair(ExtValueDecode::kTenthsPairKind, {0x00, 0x00, 0x00, 0x0F, 0xFF, 0xFF, 0xFF, 0x9C});
    ExtValuePair two;
    ASSERT_EQ(ExtValueDecode::TenthsPair(pair.in, &two), 1);
    EXPECT_DOUBLE_EQ(two.first, 1.5);
    EXPECT_DOUBLE_EQ(two.second, -10.0);

    Input hundredths(ExtValueDecode::kHundredthsKind, {0x05, 0x01, 0x2C, 0x00, 0x63});
    ExtHundredthsPair h;
    ASSERT_EQ(ExtValueDecode::HundredthsPair(hundredths.in, &h), 1);
    EXPECT_EQ(h.first, 3);   // 300 / 100
    EXPECT_EQ(h.second, 0);  // 99 / 100
    EXPECT_EQ(h.flags, 5);
}

TEST(ExtValueDecodeTest, AnotherKindOrByteCountOrNoOutputLeavesTheOutputAlone)
{
    Input kind1As0(ExtValueDecode::kTenthsKind, {0x00, 0x64});   // two bytes, but kind 1
    Input shortKind0(ExtValueDecode::kScaledKind, {0x64});
    Input kind0As1(ExtValueDecode::kScaledKind, {0, 0, 0, 1});   // four bytes, but kind 0
    Input kind5As1(ExtValueDecode::kTenthsKind5, {0, 0, 0, 1});
    Input longKind4(ExtValueDecode::kHundredthsKind, {5, 1, 0x2C, 0, 0x63, 0});
    ExtValueText value{42.0, nullptr};
    EXPECT_EQ(ExtValueDecode::ScaledValue(kind1As0.in, &value), 0);
    EXPECT_EQ(ExtValueDecode::ScaledValue(shortKind0.in, &value), 0);
    EXPECT_EQ(ExtValueDecode::TenthsValue(kind0As1.in, ExtValueDecode::kTenthsKind, &value), 0);
    EXPECT_EQ(ExtValueDecode::TenthsValue(kind5As1.in, ExtValueDecode::kTenthsKind, &value), 0);
    EXPECT_EQ(value.value, 42.0);
    ExtHundredthsPair h{7, 8, 9};
    EXPECT_EQ(ExtValueDecode::HundredthsPair(longKind4.in, &h), 0);
    EXPECT_EQ(h.first, 7);
    Input good(ExtValueDecode::kScaledKind, {0x00, 0x64});
    EXPECT_EQ(ExtValueDecode::ScaledValue(good.in, nullptr), 0);
    Input none(6, {0x00, 0x64});
    EXPECT_EQ(ExtValueDecode::ScaledValue(none.in, &value), 0);
}

TEST(ExtValueDecodeTest, ValuesCarryACopyOfTheRecordsTextWhenItHasOne)
{
    const char text[] = "12.5 m";
    Input with(ExtValueDecode::kScaledKind, {0x00, 0x64}, text);
    ExtValueText out;
    ASSERT_EQ(ExtValueDecode::ScaledValue(with.in, &out), 1);
    auto copy = Own(out.text);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy.get(), "12.5 m");
    EXPECT_NE(copy.get(), text);

    Input empty(ExtValueDecode::kTenthsPairKind, std::vector<uint8_t>(8, 0), "");
    ExtValuePair pair;
    ASSERT_EQ(ExtValueDecode::TenthsPair(empty.in, &pair), 1);
    EXPECT_EQ(pair.text, nullptr);
    // A text without the record's text flag is not handed out.
    Input unflagged(ExtValueDecode::kTenthsKind, {0, 0, 0, 1}, text);
    unflagged.in.hasText = false;
    ExtValueText plain;
    ASSERT_EQ(ExtValueDecode::TenthsValue(unflagged.in, ExtValueDecode::kTenthsKind, &plain), 1);
    EXPECT_EQ(plain.text, nullptr);
}

// Levels 4 to 7, highest first: 7 has an entry, 6 none (a gap byte), 5 and 4 entries.
Input LevelTable()
{
    Input input(ExtValueDecode::kLevelKind, {
                                                0x80, 0x00, 0x2D, 0x01, 0xFF,   // level 7
                                                0xFF,                           // level 6
                                                0x6B, 0x02, 0x10, 0x80, 0x7F,   // level 5
                                                0x00, 0x01, 0xFF, 0x00, 0x00,   // level 4
                                            });
    input.in.first = 4;
    input.in.second = 7;
    return input;
}

TEST(ExtValueDecodeTest, TheLevelEntryOfTheZoomLevelIsDecoded)
{
    const Input table = LevelTable();
    ExtLevelEntry e;
    ASSERT_EQ(ExtValueDecode::LevelEntry(table.in, 5, "Light", &e), 1);
    auto name = Own(e.text);
    EXPECT_STREQ(name.get(), "Light");
    EXPECT_FALSE(e.visible);
    EXPECT_EQ(e.mode, 3);
    EXPECT_TRUE(e.flagB);
    EXPECT_EQ(e.size, 3);
    EXPECT_EQ(e.angle, 0x010);
    EXPECT_EQ(e.high, 0x200);
    EXPECT_EQ(e.dx, -128);
    EXPECT_EQ(e.dy, 127);

    ExtLevelEntry top;
    ASSERT_EQ(ExtValueDecode::LevelEntry(table.in, 7, "Light", &top), 1);
    Own(top.text);
    EXPECT_TRUE(top.visible);
    EXPECT_EQ(top.angle, 45);
    EXPECT_EQ(top.high, 0);
    EXPECT_EQ(top.dx, 1);
    EXPECT_EQ(top.dy, -1);

    ExtLevelEntry bottom;
    ASSERT_EQ(ExtValueDecode::LevelEntry(table.in, 4, "Light", &bottom), 1);
    Own(bottom.text);
    EXPECT_EQ(bottom.angle, 0x1FF);
    EXPECT_EQ(bottom.high, 0);
}

TEST(ExtValueDecodeTest, LevelEntriesThatCannotBeHadGiveNothing)
{
    const Input table = LevelTable();
    ExtLevelEntry e;
    EXPECT_EQ(ExtValueDecode::LevelEntry(table.in, 6, "Light", &e), 0);   // the gap
    EXPECT_EQ(ExtValueDecode::LevelEntry(table.in, 3, "Light", &e), 0);   // below the table
    EXPECT_EQ(ExtValueDecode::LevelEntry(table.in, 8, "Light", &e), 0);   // above it
    EXPECT_EQ(ExtValueDecode::LevelEntry(table.in, -1, "Light", &e), 0);
    EXPECT_EQ(ExtValueDecode::LevelEntry(table.in, 5, "", &e), 0);
    EXPECT_EQ(ExtValueDecode::LevelEntry(table.in, 5, nullptr, &e), 0);
    EXPECT_EQ(e.text, nullptr);

    Input wide = LevelTable();
    wide.in.first = 0;
    wide.in.second = 50;   // a span of 50 levels is refused
    EXPECT_EQ(ExtValueDecode::LevelEntry(wide.in, 50, "Light", &e), 0);
    Input reversed = LevelTable();
    reversed.in.first = 7;
    reversed.in.second = 4;   // no level lies between them
    EXPECT_EQ(ExtValueDecode::LevelEntry(reversed.in, 5, "Light", &e), 0);

    Input gapFirst(ExtValueDecode::kLevelKind, {0xFF, 0x80, 0, 0, 0, 0});
    gapFirst.in.first = 1;
    gapFirst.in.second = 2;
    EXPECT_EQ(ExtValueDecode::LevelEntry(gapFirst.in, 1, "Light", &e), 0);

    // The bytes end inside the entry wanted.
    Input cut(ExtValueDecode::kLevelKind, {0x80, 0, 0, 0, 0, 0x80, 0, 0});
    cut.in.first = 1;
    cut.in.second = 2;
    EXPECT_EQ(ExtValueDecode::LevelEntry(cut.in, 1, "Light", &e), 0);
    EXPECT_EQ(ExtValueDecode::LevelEntry(cut.in, 2, "Light", &e), 1);
    Own(e.text);
}

TEST(ExtValueViewTest, AFeatureWithoutExtendedRecordAnswersKind5AndNothingElse)
{
    CFeatureCursor cursor(nullptr, nullptr);
    CExtValueView view;
    EXPECT_TRUE(view.IsEmpty());
    EXPECT_EQ(view.GetValueKind(), CExtValueView::kNoRecordKind);
    view.Attach(&cursor);
    EXPECT_FALSE(view.IsEmpty());
    EXPECT_EQ(view.GetValueKind(), 5u);   // not "none" (6)
    ExtValueText value{1.5, nullptr};
    EXPECT_EQ(view.GetScaledValue(&value), 0);
    EXPECT_EQ(view.GetTenthsValueKind5(&value), 0);
    EXPECT_EQ(value.value, 1.5);
    ExtLevelEntry entry;
    EXPECT_EQ(view.GetLevelEntry(&entry), 0);
    EXPECT_FALSE(view.HasText());
    EXPECT_EQ(view.GetText(), nullptr);
    view.Clear();
    EXPECT_TRUE(view.IsEmpty());
}

class ScaleView final : public ILayerStateView {
public:
    explicit ScaleView(double scale) : m_scale(scale) {}
    double CurrentScale() const override { return m_scale; }
    IntRect ViewRect() const override { return {0, 0, 240, 320}; }
    MapPoint Centre() const override { return {0.0, 0.0}; }
    MapBox ViewRectToGeoBox(const IntRect&) const override { return {0, 0, 0, 0}; }
    void ZoomAboutCentre(double) override {}

private:
    double m_scale;
};

TEST(ViewZoomLevelsTest, TheViewsScaleGivesItsLevelInTheFeaturesMapsTableAndTheTopNone)
{
    // The built-in table: 0, 50, 100, 200, 500, 1000, ...
    const ScaleView at1000(1000.0);
    EXPECT_EQ(CViewZoomLevels(&at1000).CurrentZoomLevel(3), 5);
    // A map with a table of its own: 0, 300, 600, 1000, 2000; the maps without one keep the
    // built-in table.
    CScaleTable* scales = CScaleTable::GetInstance();
    ASSERT_NE(scales, nullptr);
    ASSERT_EQ(scales->Allocate(2), 1);
    ASSERT_EQ(scales->LoadRow(1, "5 300 600 1000 2000"), 1);
    EXPECT_EQ(CViewZoomLevels(&at1000).CurrentZoomLevel(1), 3);
    EXPECT_EQ(CViewZoomLevels(&at1000).CurrentZoomLevel(0), 5);
    EXPECT_EQ(CViewZoomLevels(&at1000).CurrentZoomLevel(3), 5);
    CScaleTable::Destroy();
    const ScaleView beyond(1e300);
    EXPECT_EQ(CViewZoomLevels(&beyond).CurrentZoomLevel(0), -1);
    EXPECT_EQ(CViewZoomLevels(nullptr).CurrentZoomLevel(0), -1);
    // That level picks its entry of a table of levels 4 to 7.
    const Input table = LevelTable();
    ExtLevelEntry entry;
    ASSERT_EQ(ExtValueDecode::LevelEntry(table.in, CViewZoomLevels(&at1000).CurrentZoomLevel(0), "Light", &entry), 1);
    Own(entry.text);
    EXPECT_EQ(entry.mode, 3);   // level 5's entry
    CScaleTable::Destroy();
}

TEST(PairUtilitiesTest, PairsSortByKeyThenValueAndArraysAreFreedOnce)
{
    std::vector<KeyValuePair> pairs = {{3, 1}, {1, 700}, {3, 0}, {1, 2}, {200, 0}};
    std::sort(pairs.begin(), pairs.end(),
              [](const KeyValuePair& a, const KeyValuePair& b) { return ComparePairKey(a, b) < 0; });
    const std::vector<std::pair<int, int>> expected = {{1, 2}, {1, 700}, {3, 0}, {3, 1}, {200, 0}};
    for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i].key, expected[i].first) << i;
        EXPECT_EQ(pairs[i].value, expected[i].second) << i;
    }
    EXPECT_EQ(ComparePairKey({5, 0}, {5, 0xFFFF}), -0xFFFF);   // no 16-bit wrap

    PairArrays arrays{new uint8_t[2], new uint16_t[2], 2};
    FreePairArrays(&arrays);
    EXPECT_EQ(arrays.keys, nullptr);
    EXPECT_EQ(arrays.values, nullptr);
    EXPECT_EQ(arrays.count, 0u);
    FreePairArrays(&arrays);   // a second free finds nothing to free
}

}  // namespace
