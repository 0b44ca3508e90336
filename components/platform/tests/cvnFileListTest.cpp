#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cvnCSerialBuffer.h"
#include "cvnFileList_t.h"

namespace {

std::vector<std::string> Names(const cvnFileList_t& list)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        names.emplace_back(list.GetName(i));
    }
    return names;
}

TEST(FileList, ByteFormAndCopyKeepEveryName)
{
    const std::string longest(cvnFileList_t::kNameBytes - 1, 'm');
    cvnFileList_t list;
    ASSERT_EQ(list.Resize(3), 0);
    ASSERT_EQ(list.SetName(0, "\\SDMMC\\Maps\\base.img"), 0);
    ASSERT_EQ(list.SetName(2, longest.c_str()), 0);
    EXPECT_EQ(list.SetName(1, std::string(cvnFileList_t::kNameBytes, 'x').c_str()), -1) << "one past the buffer";
    EXPECT_EQ(list.SetName(3, "x"), -1);
    EXPECT_EQ(list.GetName(3), nullptr);

    cvnCSerialBuffer buffer;
    ASSERT_EQ(list.Serialize(buffer), 0);
    // Count, then text fields: length with terminator, bytes; 0 for the empty name.
    ASSERT_EQ(buffer.GetLength(), 4u + (4 + 21) + 4 + (4 + 260));
    uint32_t count = 0;
    std::memcpy(&count, buffer.GetData(), 4);
    EXPECT_EQ(count, 3u);

    cvnFileList_t back;
    ASSERT_EQ(back.Resize(7), 0);
    cvnCSerialBuffer reader;
    reader.Attach(buffer.GetData(), buffer.GetLength(), 0);
    ASSERT_EQ(back.DeSerialize(reader), 0);
    EXPECT_EQ(Names(back), (std::vector<std::string>{"\\SDMMC\\Maps\\base.img", "", longest}));

    cvnFileList_t copy;
    ASSERT_EQ(copy.Copy(back), 0);
    EXPECT_EQ(Names(copy), Names(back));
    EXPECT_NE(copy.GetName(0), back.GetName(0)) << "a copy has buffers of its own";
    ASSERT_EQ(copy.Resize(0), 0);
    EXPECT_EQ(copy.GetNames(), nullptr);
}

TEST(FileList, DamagedByteFormsLeaveAnEmptyList)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto field = [](std::vector<uint8_t> head, uint32_t length, size_t present) {
        for (int i = 0; i < 4; ++i) {
            head.push_back(static_cast<uint8_t>(length >> (8 * i)));
        }
        head.insert(head.end(), present, 'a');
        if (present != 0 && present == length) {
            head.back() = 0;
        }
        return head;
    };
    const std::vector<uint8_t> one = {1, 0, 0, 0};
    const Case cases[] = {
        {"no count", {1, 0}},
        {"a count the bytes cannot hold", {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}},
        {"a name cut short", field(one, 10, 5)},
        {"a name longer than its buffer", field(one, 261, 261)},
    };
    for (const Case& c : cases) {
        cvnFileList_t list;
        ASSERT_EQ(list.Resize(2), 0);
        cvnCSerialBuffer reader;
        reader.Attach(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), 0);
        EXPECT_EQ(list.DeSerialize(reader), -1) << c.what;
        EXPECT_EQ(list.GetCount(), 0u) << c.what;
    }
}

}  // namespace
