#include "cvnCSettingValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cvnSettingsTestSupport.h"

using namespace settingstest;

namespace {

TEST(SettingValue, EachSetterGivesKindSizeNumbersAndText)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        cvnCSettingValue value;
        int32_t kind;
        int32_t size;
        const char16_t* text;
        int32_t integer;
        double real;
    } cases[] = {
        {"empty", cvnCSettingValue(), 0, 0, nullptr, 0, 0.0},
        {"string", Text(u"abc"), 1, 3, u"abc", 0, 0.0},
        {"null string", Text(nullptr), 1, 0, u"", 0, 0.0},
        {"int", Int(-5), 2, 4, u"-5", -5, -5.0},
        {"smallest int", Int(std::numeric_limits<int32_t>::min()), 2, 4, u"-2147483648", INT32_MIN, -2147483648.0},
        {"double", Real(2.5), 3, 8, u"2.500000", 2, 2.5},
        {"negative double", Real(-2.5), 3, 8, u"-2.500000", -2, -2.5},
        {"six decimals", Real(0.1234567), 3, 8, u"0.123457", 0, 0.1234567},
        {"double above int range", Real(1e12), 3, 8, u"1000000000000.000000", INT32_MAX, 1e12},
        {"double below int range", Real(-1e12), 3, 8, u"-1000000000000.000000", INT32_MIN, -1e12},
        {"binary", Bytes("abc"), 4, 3, u"YWJj", 0, 0.0},
        {"no bytes", Bytes(""), 4, 0, u"", 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.GetKind(), c.kind);
        EXPECT_EQ(c.value.GetSize(), c.size);
        if (c.text == nullptr) {
            EXPECT_EQ(c.value.GetText(), nullptr);
        } else {
            EXPECT_EQ(std::u16string(c.value.GetText()), c.text);
        }
        EXPECT_EQ(c.value.GetInt(), c.integer);
        EXPECT_EQ(c.value.GetDouble(), c.real);
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Bytes("abc").GetBinary()), 3), "abc");
    EXPECT_EQ(Text(u"abc").GetBinary(), nullptr);

    const cvnCSettingValue notANumber = Real(nan);
    EXPECT_EQ(notANumber.GetInt(), 0);
    EXPECT_TRUE(std::isnan(notANumber.GetDouble()));
    EXPECT_EQ(std::u16string(notANumber.GetText()), u"nan");
}

TEST(SettingValue, SettersReplaceAndCopiesAreDeep)
{
    cvnCSettingValue value = Bytes("xyz");
    value.SetText(u"text");
    EXPECT_EQ(value.GetBinary(), nullptr);
    EXPECT_EQ(value.GetSize(), 4);

    cvnCSettingValue original = Bytes("abc");
    const cvnCSettingValue copy(original);
    cvnCSettingValue assigned;
    assigned = original;
    const cvnCSettingValue& alias = assigned;
    assigned = alias;  // onto itself
    original.SetInt(1);
    for (const cvnCSettingValue* v : {&copy, &alias}) {
        EXPECT_EQ(Describe(*v), Describe(Bytes("abc")));
        EXPECT_NE(v->GetBinary(), nullptr);
    }

    EXPECT_EQ(value.SetBinary(nullptr, 2), -1);
    EXPECT_EQ(value.GetKind(), cvnCSettingValue::kEmpty);
    EXPECT_EQ(value.SetBinary(reinterpret_cast<const uint8_t*>("a"), -1), -1);
    EXPECT_EQ(value.GetKind(), cvnCSettingValue::kEmpty);
}

TEST(SettingValue, Base64TextsDecodeOnlyWhenCanonical)
{
    const struct {
        const char16_t* text;
        bool valid;
        std::string bytes;
    } cases[] = {
        {u"", true, ""},
        {u"YQ==", true, "a"},
        {u"YWI=", true, "ab"},
        {u"YWJj", true, "abc"},
        {u"AP8+/w==", true, std::string("\x00\xFF\x3E\xFF", 4)},
        {u"YWJ", false, ""},        // length
        {u"YW Jj", false, ""},      // blank inside
        {u"YW=j", false, ""},       // "=" not at the end
        {u"YQ==YWJj", false, ""},   // "=" before the last group
        {u"Y===", false, ""},
        {u"YR==", false, ""},       // padding bits set
        {u"YWJ\u00E9", false, ""},  // outside the alphabet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cvnHost::ToUtf8(c.text));
        cvnCSettingValue value = Text(u"before");
        EXPECT_EQ(value.SetBinaryText(c.text), c.valid ? 0 : -1);
        if (!c.valid) {
            EXPECT_EQ(value.GetKind(), cvnCSettingValue::kEmpty);
            continue;
        }
        EXPECT_EQ(value.GetKind(), cvnCSettingValue::kBinary);
        EXPECT_EQ(value.GetSize(), static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(std::u16string(value.GetText()), c.text);
        const uint8_t* bytes = value.GetBinary();
        EXPECT_EQ(bytes == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(bytes), c.bytes.size()),
                  c.bytes);
        // The text is the one the bytes encode to.
        EXPECT_EQ(Describe(Bytes(c.bytes)), Describe(value));
    }
}

}  // namespace
