// Texts counted, cut and compared by characters: UTF-8 counts agree with the C library's
// (wc -m) for one- to three-byte characters, and no walk passes the terminator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EngText.h"

namespace {

constexpr uint32_t kUtf8 = kCodePageUtf8;
constexpr uint32_t kLatin = 1252;

// The text in a heap block of exactly its bytes and the terminator, so that a read past the
// terminator is caught.
struct Exact {
    explicit Exact(const std::string& text) : bytes(text.begin(), text.end()) { bytes.push_back('\0'); }
    const char* c_str() const { return bytes.data(); }
    const char* end() const { return bytes.data() + bytes.size() - 1; }
    std::vector<char> bytes;
};

TEST(EngText, Utf8CountsAgreeWithTheCLibrary)
{
    // Counts from `printf '%s' TEXT | LC_ALL=C.UTF-8 wc -m`.
    const struct {
        const char* text;
        size_t characters;
    } cases[] = {
        {"abc", 3},
        {"éa", 2},
        {"Straße", 6},
        {"Ελλάδα", 6},
        {"日本語テキスト", 7},
        {"Zürich–Genève", 13},
        {"Łódź 東京 x", 9},
        {"€100", 4},
        {"Ω≈ç√∫˜µ≤≥÷", 10},
        {"ａｂｃ１２３", 6},
        {"Ünïcödé ☃ ✓", 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Exact text(c.text);
        EXPECT_EQ(EngTextLength(text.c_str(), kUtf8), c.characters);
        EXPECT_EQ(EngTextLength(text.c_str(), kLatin), std::strlen(c.text));
        EXPECT_EQ(EngTextPrefixBytes(text.c_str(), c.characters, kUtf8), text.end());
        EXPECT_EQ(EngTextPrefixBytes(text.c_str(), c.characters + 3, kUtf8), text.end());
        // Every prefix of k characters holds k characters and compares equal over k.
        for (size_t k = 0; k <= c.characters; ++k) {
            const char* cut = EngTextPrefixBytes(text.c_str(), k, kUtf8);
            const Exact prefix(std::string(text.c_str(), cut));
            EXPECT_EQ(EngTextLength(prefix.c_str(), kUtf8), k);
            EXPECT_EQ(EngTextCompareN(prefix.c_str(), text.c_str(), k, kUtf8), 0);
        }
    }
}

TEST(EngText, CharacterLengthsComeFromTheFirstByte)
{
    const struct {
        std::string text;
        int utf8;
    } cases[] = {
        {"", 0},
        {"a", 1},
        {"\x80z", 1},            // a stray continuation byte
        {"\xBF\xBF", 1},
        {"\xC3\xA9", 2},
        {"\xDF\x80", 2},
        {"\xE2\x82\xAC", 3},
        {"\xF0\x9F\x98\x80", 3},   // four-byte characters step by three
        {"\xFF\x80\x80", 3},
        {"\xC3", 1},             // cut short by the terminator
        {"\xE2\x82", 2},
        {"\xE2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const Exact text(c.text);
        EXPECT_EQ(EngUtf8CharLen(text.c_str(), kUtf8), c.utf8);
        EXPECT_EQ(EngUtf8CharLen(text.c_str(), kLatin), c.text.empty() ? 0 : 1);
    }
    EXPECT_EQ(EngUtf8CharLen(nullptr, kUtf8), 0);
}

TEST(EngText, WalksStopAtTheTerminator)
{
    const struct {
        std::string text;
        size_t characters;
    } cases[] = {
        {"\xC3\xA9" "a", 2},
        {"\xF0\x9F\x98\x80", 2},   // three bytes, then a stray continuation byte
        {"a\xC3", 2},              // truncated tails count as one character each
        {"ab\xE2\x82", 3},
        {"\xE2", 1},
        {"\x80\x80", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const Exact text(c.text);
        EXPECT_EQ(EngTextLength(text.c_str(), kUtf8), c.characters);
        EXPECT_EQ(EngTextLength(text.c_str(), kLatin), c.text.size());
        EXPECT_EQ(EngTextPrefixBytes(text.c_str(), c.characters + 1, kUtf8), text.end());
        EXPECT_EQ(EngTextCompareN(text.c_str(), text.c_str(), c.characters + 1, kUtf8), 0);
        // Single-byte code pages stop there too.
        EXPECT_EQ(EngTextPrefixBytes(text.c_str(), c.text.size() + 4, kLatin), text.end());
    }
    const Exact e("\xC3\xA9" "a");
    EXPECT_EQ(*EngTextPrefixBytes(e.c_str(), 1, kUtf8), 'a');
    EXPECT_EQ(EngTextPrefixBytes(e.c_str(), 0, kUtf8), e.c_str());
    EXPECT_EQ(EngTextPrefixBytes(e.c_str(), 2, kLatin), e.c_str() + 2);
    EXPECT_EQ(EngTextPrefixBytes(nullptr, 2, kUtf8), nullptr);
    EXPECT_EQ(EngTextLength(nullptr, kUtf8), 0u);
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(EngText, Utf8OrdersByEncodedLengthThenBytes)
{
    const struct {
        std::string left;
        std::string right;
        size_t count;
        int utf8;
        int latin;
    } cases[] = {
        {"z", "\xC3\xA9", 1, -1, -1},            // one byte before two, whatever the bytes
        {"\xBF", "\xC3\xA9", 1, -1, -1},
        {"\xC3\xA9", "\xE2\x82\xAC", 1, -1, -1},   // two before three
        {"\xC3\xA9", "\xC3\xB6", 1, -1, 0},        // equal lengths: bytes, unsigned
        {"\xC3\xA9z", "\xC3\xA9" "a", 2, 1, 0},
        {"ab", "abc", 5, -1, -1},                 // the end before any character
        {"abX", "abY", 2, 0, 0},
        {"\xC3\xA9X", "\xC3\xA9Y", 2, -1, 0},     // two characters are three bytes
        {"\xC3", "\xC3\xA9", 1, -1, 0},           // a truncated tail is shorter
        {"anything", "else", 0, 0, 0},
        {"", "", 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.left) + " vs " + testing::PrintToString(c.right));
        const Exact left(c.left);
        const Exact right(c.right);
        EXPECT_EQ(Sign(EngTextCompareN(left.c_str(), right.c_str(), c.count, kUtf8)), c.utf8);
        EXPECT_EQ(Sign(EngTextCompareN(right.c_str(), left.c_str(), c.count, kUtf8)), -c.utf8);
        EXPECT_EQ(Sign(EngTextCompareN(left.c_str(), right.c_str(), c.count, kLatin)), c.latin);
    }
    EXPECT_EQ(EngTextCompareN(nullptr, "", 4, kUtf8), 0);
    EXPECT_LT(EngTextCompareN(nullptr, "a", 4, kUtf8), 0);
}

}  // namespace
