// Text buffers against iconv, language order, the number reader and the file-name helpers.
#include "LanguageSortTable.h"
#include "UgdsTestStore.h"
#include "cvnCTextBuffer.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

using namespace UgdsTesting;

namespace {

// UTF-16 of valid UTF-8 by iconv; nullopt when iconv refuses the text.
std::optional<std::u16string> IconvUtf16(const std::string& utf8)
{
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    std::string out(utf8.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1))
        return std::nullopt;
    std::u16string text((out.size() - outLeft) / 2, u'\0');
    std::memcpy(text.data(), out.data(), text.size() * 2);
    return text;
}

TEST(TextBuffer, ConvertsAsIconvAndGivesQuestionMarksOtherwise)
{
    const std::string cases[] = {"", "Zürich", "Ελλάδα", "日本語", "😀 emoji", "\xC3", "\xFF\xFE", "a\xED\xA0\x80z",
                                 "\xF4\x90\x80\x80"};
    for (const std::string& text : cases) {
        cvnCTextBuffer buffer;
        const std::u16string got = buffer.FromUtf8(text.c_str());
        const std::optional<std::u16string> expected = IconvUtf16(text);
        EXPECT_EQ(got, expected.value_or(u"????")) << text;
        if (expected) {
            cvnCTextBuffer back;
            EXPECT_STREQ(back.ToUtf8(got.c_str()), text.c_str());
        }
    }
    cvnCTextBuffer lone;
    const char16_t surrogate[] = {u'a', 0xD800, u'b', 0};
    EXPECT_STREQ(lone.ToUtf8(surrogate), "????");
}

TEST(TextBuffer, ThreePoolBuffersPerThreadThenTheHeap)
{
    cvnCTextBuffer a, b, c, d, big(4000);
    a.Prepare();
    b.Prepare();
    c.Prepare();
    d.Prepare();
    big.Prepare();
    EXPECT_TRUE(a.FromPool() && b.FromPool() && c.FromPool());
    EXPECT_FALSE(d.FromPool());
    EXPECT_FALSE(big.FromPool());
    // Another thread has its own pool, so the user-interface thread never shares one.
    bool otherPooled = false;
    std::thread([&] {
        cvnCTextBuffer mine;
        mine.Prepare();
        otherPooled = mine.FromPool();
    }).join();
    EXPECT_TRUE(otherPooled);
    {
        cvnCTextBuffer scoped;
        scoped.Prepare();
        EXPECT_FALSE(scoped.FromPool());
    }
    cvnCTextBuffer e;
    e.Prepare();
    EXPECT_FALSE(e.FromPool());
    char16_t wide[16];
    EXPECT_EQ(e.FormatWide(wide, 16, "%s-%d", "x", 42), 4);
    EXPECT_EQ(std::u16string(wide), u"x-42");
}

// The store's own name compare is the shared one.
TEST(LanguageOrder, CompareNames)
{
    const uint16_t* table = LanguageSortTable::Default();
    EXPECT_EQ(UGDS::CompareNames(table, u"Zürich", u"ZURICH"), 0);
    EXPECT_EQ(UGDS::CompareNames(table, u"Ab", u"abc"), -1);
}

TEST(NumberReader, Cases)
{
    struct Case {
        const char16_t* text;
        double value;
        size_t end;
    };
    const Case cases[] = {
        {u"  -12.5e2x", -1250.0, 9}, {u"1e", 1.0, 1},        {u"1e+", 1.0, 1},
        {u"\t+0.05", 0.05, 6},       {u"3.25E-2;", 0.0325, 7}, {u"123456789012345678999", 1.2345678901234568e20, 21},
        {u"1e308", 1e308, 5},        {u".5", 0.5, 2},
    };
    for (const Case& c : cases) {
        const char16_t* end = nullptr;
        EXPECT_DOUBLE_EQ(UGDS::WcsToDouble(c.text, &end), c.value) << cvnHost::ToUtf8(c.text);
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.end) << cvnHost::ToUtf8(c.text);
    }
    for (const char16_t* none : {u"abc", u"", u"-", u"."}) {
        const char16_t* end = nullptr;
        const double value = UGDS::WcsToDouble(none, &end);
        EXPECT_EQ(std::bit_cast<uint64_t>(value), 0x8000000000000000u);
        EXPECT_EQ(end, none);
    }
}

class FileNameTest : public cvnHostTesting::DeviceRootTest {};

TEST_F(FileNameTest, CleanSafeAndUnique)
{
    char16_t out[64];
    EXPECT_EQ(UGDS::CleanFileName(out, 64, u"a:b?c"), 6);
    EXPECT_EQ(std::u16string(out), u"a_b_c");
    EXPECT_EQ(UGDS::CleanFileName(out, 64, nullptr), 1);
    EXPECT_EQ(UGDS::CleanFileName(out, 4, u"abcdef"), 4);
    EXPECT_EQ(std::u16string(out), u"abc");

    const std::pair<std::u16string, std::u16string> names[] = {
        {u"a:b?c", u"\\HDD\\W\\a_b_c"}, {u"../x", u"\\HDD\\W\\x"},  {u"a/b", u"\\HDD\\W\\b"},
        {u"C:\\in\\y.gpx", u"\\HDD\\W\\y.gpx"}, {u"..", u"\\HDD\\W\\__"}, {u"dir/", u"\\HDD\\W\\_"},
        {u"t\x01\x1F.gpx", u"\\HDD\\W\\t__.gpx"},
    };
    for (const auto& [given, expected] : names)
        EXPECT_EQ(UGDS::SafeFilePath(u"\\HDD\\W", given), expected) << cvnHost::ToUtf8(given);

    std::filesystem::create_directories(Host("HDD/W"));
    WriteHost("HDD/W/t.gpx", "someone else's data");
    std::filesystem::permissions(Host("HDD/W/t.gpx"), std::filesystem::perms::none);
    char16_t unique[260];
    ASSERT_EQ(UGDS::MakeUniqueFileName(unique, 260, u"\\HDD\\W\\t.gpx", false), 1);
    const std::u16string name(unique);
    EXPECT_NE(name, u"\\HDD\\W\\t.gpx") << "an unreadable existing file is not free";
    EXPECT_EQ(name.size(), std::u16string(u"\\HDD\\W\\t_12345678.gpx").size());
    EXPECT_EQ(name.substr(name.size() - 4), u".gpx");
    std::filesystem::permissions(Host("HDD/W/t.gpx"), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadHost("HDD/W/t.gpx"), "someone else's data");
    EXPECT_TRUE(ExistsHost("HDD/W/" + cvnHost::ToUtf8(name.substr(7)))) << "the name is taken at once";
    ASSERT_EQ(UGDS::MakeUniqueFileName(unique, 260, u"\\HDD\\W\\new.gpx", false), 1);
    EXPECT_EQ(std::u16string(unique), u"\\HDD\\W\\new.gpx");
    EXPECT_EQ(UGDS::MakeUniqueFileName(unique, 260, u"\\HDD\\Missing\\x.gpx", false), 0);
}

}  // namespace
