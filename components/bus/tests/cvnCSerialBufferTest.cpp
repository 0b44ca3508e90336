#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cvnCSerialBuffer.h"

namespace {

std::vector<uint8_t> Bytes(const cvnCSerialBuffer& buffer)
{
    return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

void PutWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
}

TEST(BusSerialBuffer, GrowsByTwiceTheRequestPlus1024AndKeepsWhatWasWritten)
{
    cvnCSerialBuffer buffer(8);
    ASSERT_EQ(buffer.Write("abcdef", 6), 0);
    const char more[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    ASSERT_EQ(buffer.Write(more, sizeof more), 0);
    EXPECT_EQ(buffer.GetCapacity(), 8u + 2 * 10 + 1024);
    EXPECT_EQ(buffer.GetLength(), 16u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), 16), "abcdef0123456789");
}

TEST(BusSerialBuffer, ReadPastTheEndFailsAndKeepsTheCursor)
{
    const uint8_t bytes[7] = {1, 0, 0, 0, 9, 9, 9};
    cvnCSerialBuffer buffer;
    buffer.Attach(bytes, sizeof bytes, 5);
    EXPECT_EQ(buffer.GetTag(), 5);
    uint32_t word = 0;
    ASSERT_EQ(buffer.Read(&word, 4), 0);
    EXPECT_EQ(word, 1u);
    EXPECT_EQ(buffer.Read(&word, 4), -1);
    EXPECT_EQ(buffer.GetLength(), 4u);
    EXPECT_EQ(buffer.Write(&word, 4), -1) << "attached bytes are read only";
}

TEST(BusSerialBuffer, DetachHandsOverTheStorageAndEmptiesTheBuffer)
{
    cvnCSerialBuffer buffer(16);
    ASSERT_EQ(buffer.Write("xy", 2), 0);
    uint16_t tag = 99;
    uint8_t* storage = buffer.Detach(tag);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(storage[0], 'x');
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetLength(), 0u);
    delete[] storage;  // the buffer's destructor must not free it again
}

TEST(BusSerialBuffer, TextFieldsHoldLengthWithTerminatorThenTheBytes)
{
    struct Case {
        const char* text;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {nullptr, {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"abc", {4, 0, 0, 0, 'a', 'b', 'c', 0}},
    };
    for (const Case& c : cases) {
        cvnCSerialBuffer buffer(4);
        ASSERT_EQ(buffer.WriteText(c.text), 0);
        EXPECT_EQ(Bytes(buffer), c.expected) << (c.text != nullptr ? c.text : "(null)");

        cvnCSerialBuffer reader;
        reader.Attach(buffer.GetData(), buffer.GetLength(), 0);
        char* text = new char[3]{'o', 'l', 0};  // the reader frees what the caller held
        ASSERT_EQ(reader.ReadText(text), 0);
        if (c.text == nullptr || *c.text == '\0') {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.text);
        }
        delete[] text;
    }
}

TEST(BusSerialBuffer, TextsUpToTheLimitRoundTripAndLongerOnesAreRefused)
{
    const std::string longest(cvnCSerialBuffer::kMaxTextBytes - 2, 'L');  // 1999 bytes with its zero
    cvnCSerialBuffer buffer;
    ASSERT_EQ(buffer.WriteText(longest), 0);
    const uint32_t marker = 0xA5A5A5A5;
    ASSERT_EQ(buffer.Write(&marker, 4), 0);
    const uint32_t written = buffer.GetLength();
    EXPECT_EQ(buffer.WriteText(longest + "L"), -1);
    EXPECT_EQ(buffer.GetLength(), written) << "a refused text writes nothing";

    cvnCSerialBuffer reader;
    reader.Attach(buffer.GetData(), written, 0);
    std::string text;
    ASSERT_EQ(reader.ReadText(text), 0);
    EXPECT_EQ(text, longest);
    uint32_t read = 0;
    ASSERT_EQ(reader.Read(&read, 4), 0);
    EXPECT_EQ(read, marker);
}

// Length words that the reader must not trust: whatever it says, nothing is read past the
// bytes, and a field that follows a skipped text is still read in step.
TEST(BusSerialBuffer, ReadingADamagedOrOverlongTextNeverOverrunsAndKeepsFieldsInStep)
{
    struct Case {
        const char* what;
        uint32_t lengthWord;
        uint32_t bytesPresent;
        bool followingField;
        uint32_t cursorAfter;  // where the reader stands after the text read
    };
    const Case cases[] = {
        {"2000 bytes, all present, field behind", 2000, 2000, true, 4 + 2000},
        {"70000 bytes, all present", 70000, 70000, false, 4 + 70000},
        {"2000 bytes, only 100 present", 2000, 100, false, 0},
        {"10 bytes, only 5 present", 10, 5, false, 0},
        {"length word cut to 3 bytes", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        if (c.lengthWord == 0) {
            bytes = {7, 0, 0};
        } else {
            PutWord(bytes, c.lengthWord);
            bytes.insert(bytes.end(), c.bytesPresent, 'x');
        }
        if (c.followingField) {
            PutWord(bytes, 77);
        }
        cvnCSerialBuffer reader;
        reader.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
        char* text = nullptr;
        EXPECT_EQ(reader.ReadText(text), -1) << c.what;
        EXPECT_EQ(text, nullptr) << c.what;
        EXPECT_EQ(reader.GetLength(), c.cursorAfter) << c.what;
        if (c.followingField) {
            uint32_t field = 0;
            ASSERT_EQ(reader.Read(&field, 4), 0) << c.what;
            EXPECT_EQ(field, 77u) << c.what;
        }
    }
}

TEST(BusSerialBuffer, ATextWithoutItsTerminatorIsStillBounded)
{
    std::vector<uint8_t> bytes;
    PutWord(bytes, 3);
    for (const char c : {'a', 'b', 'c'}) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    for (int form = 0; form < 2; ++form) {
        cvnCSerialBuffer reader;
        reader.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
        if (form == 0) {
            char* text = nullptr;
            ASSERT_EQ(reader.ReadText(text), 0);
            EXPECT_STREQ(text, "abc");
            delete[] text;
        } else {
            std::string text = "old";
            ASSERT_EQ(reader.ReadText(text), 0);
            EXPECT_EQ(text, "abc");
        }
    }
}

}  // namespace
