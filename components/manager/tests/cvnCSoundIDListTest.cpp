#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cvnCDataItem.h"
#include "cvnCSerialBuffer.h"
#include "cvnCSoundIDList.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ByteForm(const cvnCSoundIDList& list)
{
    cvnCSerialBuffer buffer;
    EXPECT_EQ(list.Serialize(buffer), 0);
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

int Read(cvnCSoundIDList& list, const Bytes& bytes)
{
    cvnCSerialBuffer buffer;
    buffer.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    return list.DeSerialize(buffer);
}

int32_t IntAt(const Bytes& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

void PutInt(Bytes& bytes, size_t offset, int32_t value) { std::memcpy(bytes.data() + offset, &value, sizeof value); }

constexpr size_t kCountAt = 640;
constexpr size_t kParameterAt = 644;
constexpr size_t kFlagAt = 648;

TEST(SoundIDList, TakesThirtyOneEntriesThroughAdd)
{
    cvnCSoundIDList list;
    for (int i = 0; i < 31; ++i) {
        ASSERT_EQ(list.Add(100 + i, i), 0) << i;
    }
    EXPECT_EQ(list.Add(999, 9), -1);
    EXPECT_EQ(list.GetCount(), 31);
    ASSERT_EQ(list.GetEntries().size(), 31u);
    EXPECT_EQ(list.GetEntries().back(), cvnCSoundID(130, 30, 0, 0));
}

TEST(SoundIDList, ByteFormPutsEntriesInSlotsBehindFourReservedBytes)
{
    cvnCSoundIDList empty;
    Bytes expected(cvnCSoundIDList::kByteFormSize, 0);
    PutInt(expected, kParameterAt, 4);
    EXPECT_EQ(ByteForm(empty), expected) << "640 zero bytes, count 0, parameter 4, flag 0";

    cvnCSoundIDList list;
    ASSERT_EQ(list.Add(7, -1), 0);
    ASSERT_EQ(list.Add(8, 2), 0);
    list.SetParameter(0);
    list.SetFlag(1);
    const Bytes bytes = ByteForm(list);
    ASSERT_EQ(bytes.size(), 649u);
    EXPECT_EQ(IntAt(bytes, 0), 0);
    EXPECT_EQ(IntAt(bytes, 4), 7);
    EXPECT_EQ(IntAt(bytes, 8), -1);
    EXPECT_EQ(IntAt(bytes, 20), 0);
    EXPECT_EQ(IntAt(bytes, 24), 8);
    EXPECT_EQ(IntAt(bytes, 28), 2);
    EXPECT_EQ(Bytes(bytes.begin() + 40, bytes.begin() + kCountAt), Bytes(kCountAt - 40, 0));
    EXPECT_EQ(IntAt(bytes, kCountAt), 2);
    EXPECT_EQ(IntAt(bytes, kParameterAt), 0);
    EXPECT_EQ(bytes[kFlagAt], 1);
}

TEST(SoundIDList, ReadingGivesAllThirtyTwoSlotsAndTheStoredFields)
{
    cvnCSoundIDList list;
    ASSERT_EQ(list.Add(7, 1), 0);
    ASSERT_EQ(list.Add(8, 2), 0);
    list.SetFlag(3);
    Bytes bytes = ByteForm(list);
    PutInt(bytes, 20, 0x5A5A5A5A);  // reserved bytes are ignored

    cvnCSoundIDList read;
    ASSERT_EQ(Read(read, bytes), 0);
    ASSERT_EQ(read.GetEntries().size(), 32u);
    EXPECT_EQ(read.GetEntries()[0], cvnCSoundID(7, 1));
    EXPECT_EQ(read.GetEntries()[1], cvnCSoundID(8, 2));
    EXPECT_EQ(read.GetEntries()[2], cvnCSoundID());
    EXPECT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetParameter(), 4);
    EXPECT_EQ(read.GetFlag(), 3);

    // An entry added after reading takes the first free slot, so it is written out.
    ASSERT_EQ(read.Add(9, 3), 0);
    EXPECT_EQ(read.GetEntries().size(), 32u);
    const Bytes again = ByteForm(read);
    EXPECT_EQ(IntAt(again, 2 * cvnCSoundIDList::kSlotBytes + 4), 9);
    EXPECT_EQ(IntAt(again, kCountAt), 3);
}

TEST(SoundIDList, DamagedByteFormsLeaveTheListAsItWas)
{
    cvnCSoundIDList source;
    ASSERT_EQ(source.Add(1, 1), 0);
    const Bytes good = ByteForm(source);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes countTooLarge = good;
    PutInt(countTooLarge, kCountAt, 33);
    Bytes countNegative = good;
    PutInt(countNegative, kCountAt, -1);
    const Case cases[] = {
        {"one byte short", Bytes(good.begin(), good.end() - 1)},
        {"slots only", Bytes(good.begin(), good.begin() + kCountAt)},
        {"count beyond the slots", countTooLarge},
        {"negative count", countNegative},
    };
    for (const Case& c : cases) {
        cvnCSoundIDList list;
        ASSERT_EQ(list.Add(5, 5), 0);
        EXPECT_EQ(Read(list, c.bytes), -1) << c.what;
        EXPECT_EQ(list.GetCount(), 1) << c.what;
        ASSERT_EQ(list.GetEntries().size(), 1u) << c.what;
        EXPECT_EQ(list.GetEntries()[0], cvnCSoundID(5, 5)) << c.what;
    }
}

TEST(SoundIDList, TravelsInADataItemAsItsByteForm)
{
    cvnCDataItem<cvnCSoundIDList> sent(0x06000002, true);
    ASSERT_EQ(sent.Record().Add(42, 1), 0);
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    uint16_t tag = 0;
    ASSERT_EQ(sent.ToBytes(bytes, length, tag), 0);
    EXPECT_EQ(length, cvnCSoundIDList::kByteFormSize);

    cvnCDataItem<cvnCSoundIDList> received(0x06000002, true);
    EXPECT_EQ(received.SetFromBytes(0x06000002, bytes, length, tag), 0);
    delete[] bytes;
    EXPECT_EQ(received.Record().GetCount(), 1);
    EXPECT_EQ(received.Record().GetEntries()[0], cvnCSoundID(42, 1));
}

}  // namespace
