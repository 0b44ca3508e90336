#include "cvnBase64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& bytes)
{
    const auto text = cvnBase64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return text == nullptr ? std::string("<null>") : std::string(text.get());
}

// The decoded bytes, or "<null>".
std::string Decode(const char* text)
{
    size_t length = 99;
    const auto bytes = cvnBase64Decode(text, &length);
    if (bytes == nullptr) {
        EXPECT_EQ(length, 0u);
        return "<null>";
    }
    return std::string(reinterpret_cast<const char*>(bytes.get()), length);
}

TEST(Base64, StandardVectorsBothWays)
{
    const struct {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Encode(c.bytes), c.text);
        if (*c.text != '\0') {
            EXPECT_EQ(Decode(c.text), c.bytes);
        }
    }
    EXPECT_EQ(Encode(std::string("\x00\xFF\xFB\xEF", 4)), "AP/77w==");
}

TEST(Base64, RandomBytesSurviveTheRoundTrip)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 64 + 1, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random() & 0xFF);
        }
        const std::string text = Encode(bytes);
        ASSERT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
        ASSERT_EQ(Decode(text.c_str()), bytes) << text;
    }
}

TEST(Base64, ReadsWholeGroupsOnly)
{
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {nullptr, "<null>"},
        {"", "<null>"},
        {"A=", "<null>"},  // no whole group: no padding taken off nothing
        {"=", "<null>"},
        {"ABC", "<null>"},
        {"ABCDE", std::string("\x00\x10\x83", 3)},   // the tail is not read
        {"Zg==Z", "f"},                                // padding counted on the groups, not the tail
        {"Zm8=", "fo"},
        {"Zg==", "f"},
        {"Zm9v====", std::string("foo\xFF", 4)},       // "=" reads as 63; two bytes padded off
        {"Z\xE9==", std::string("\x67", 1)},           // a foreign character reads as 63
        {"Zm\xE9v", std::string("f\x6F\xEF", 3)},
        {"Zm/v", std::string("f\x6F\xEF", 3)},         // the same as "/"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text == nullptr ? "null" : c.text);
        EXPECT_EQ(Decode(c.text), c.bytes);
    }
}

TEST(Base64, DecodeWithoutLengthStillDecodes)
{
    const auto bytes = cvnBase64Decode("Zm9v", nullptr);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.get()), 3), "foo");
}

}  // namespace
