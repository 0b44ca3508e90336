#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cvnBusTestSupport.h"
#include "cvnCSoundID.h"
#include "cvnIntValue.h"

namespace {

using bustest::Sample;
using bustest::SampleItem;

constexpr uint32_t kPlainId = 0x04000001;
constexpr uint32_t kByteFormId = 0x1F000008;

void Fill(SampleItem& item, int32_t number, const std::string& name, int32_t after)
{
    item.Lock();
    item.Record().number = number;
    item.Record().name = name;
    item.Record().after = after;
    item.Unlock();
}

std::vector<uint8_t> ByteForm(cvnData& item)
{
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    uint16_t tag = 7;
    EXPECT_EQ(item.ToBytes(bytes, length, tag), 0);
    EXPECT_EQ(tag, 0);
    std::vector<uint8_t> form(bytes, bytes + length);
    delete[] bytes;
    return form;
}

TEST(BusDataItem, LockIsANoOpWithoutLockingAndReentrantWithIt)
{
    SampleItem unlocked(kPlainId, false);
    EXPECT_EQ(unlocked.Lock(), 0);
    EXPECT_EQ(unlocked.Unlock(), 0);
    SampleItem locked(kPlainId, true);
    ASSERT_TRUE(locked.IsLockReady());
    EXPECT_EQ(locked.Lock(), 0);
    EXPECT_EQ(locked.Lock(), 0);
    EXPECT_EQ(locked.Unlock(), 0);
    EXPECT_EQ(locked.Unlock(), 0);
    EXPECT_EQ(locked.GetSize(), static_cast<int32_t>(sizeof(SampleItem)));
    EXPECT_EQ(locked.GetRecordKind(), 1);
}

// Which sources SetData takes, and how. A refused or failed copy leaves the value alone.
TEST(BusDataItem, SetDataCopiesDirectlyOrThroughTheByteFormOrRefuses)
{
    struct Case {
        const char* what;
        uint32_t targetId;
        int sourceKind;  // 0 same class, 1 same size other type, 2 larger other type, 3 base cvnData
        uint32_t sourceId;
        int expected;
    };
    const Case cases[] = {
        {"same class, same identifier", kPlainId, 0, kPlainId, 0},
        {"same class, other identifier", kPlainId, 0, 0x04000002, -1},
        {"same size, other record type", kPlainId, 1, kPlainId, -1},
        {"other size, plain identifier", kPlainId, 2, kPlainId, -1},
        {"other size, byte-form identifier", kByteFormId, 2, kByteFormId, 0},
        {"same size, other type, byte-form identifier", kByteFormId, 1, kByteFormId, 0},
        {"source without a byte form", kByteFormId, 3, kByteFormId, -1},
        {"target without a component prefix", 0x00000005, 0, 0x00000005, -1},
    };
    for (const Case& c : cases) {
        SampleItem target(c.targetId, true);
        Fill(target, 1, "old", 2);

        SampleItem same(c.sourceId, true);
        cvnCDataItem<bustest::TwinSample> twin(c.sourceId, true);
        cvnCDataItem<bustest::WideSample> wide(c.sourceId, true);
        cvnData plain(c.sourceId, 64, true);
        cvnData* source = &same;
        switch (c.sourceKind) {
        case 0:
            Fill(same, 10, "new", 20);
            break;
        case 1:
            twin.Record().number = 10, twin.Record().name = "new", twin.Record().after = 20;
            source = &twin;
            break;
        case 2:
            wide.Record().number = 10, wide.Record().name = "new", wide.Record().after = 20;
            source = &wide;
            break;
        default:
            source = &plain;
            break;
        }
        ASSERT_EQ(target.SetData(source), c.expected) << c.what;
        const bool copied = c.expected == 0;
        EXPECT_EQ(target.Record().number, copied ? 10 : 1) << c.what;
        EXPECT_EQ(target.Record().name, copied ? "new" : "old") << c.what;
        EXPECT_EQ(target.Record().after, copied ? 20 : 2) << c.what;
    }
    SampleItem target(kPlainId, true);
    EXPECT_EQ(target.SetData(nullptr), -1);
}

TEST(BusDataItem, ByteFormRoundTripsAndForeignOrDamagedBytesChangeNothing)
{
    SampleItem source(kPlainId, true);
    Fill(source, -5, "abc", 0x01020304);
    const std::vector<uint8_t> form = ByteForm(source);
    const std::vector<uint8_t> expected = {0xFB, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 'a', 'b', 'c', 0, 4, 3, 2, 1};
    EXPECT_EQ(form, expected);

    SampleItem target(kPlainId, true);
    ASSERT_EQ(target.SetFromBytes(kPlainId, form.data(), static_cast<uint32_t>(form.size()), 0), 0);
    EXPECT_EQ(target.Record().number, -5);
    EXPECT_EQ(target.Record().name, "abc");
    EXPECT_EQ(target.Record().after, 0x01020304);

    Fill(target, 1, "old", 2);
    EXPECT_EQ(target.SetFromBytes(0x04000002, form.data(), static_cast<uint32_t>(form.size()), 0), -1);
    EXPECT_EQ(target.SetFromBytes(kPlainId, form.data(), static_cast<uint32_t>(form.size() - 1), 0), -1)
        << "the last field is cut";
    EXPECT_EQ(target.Record().number, 1);
    EXPECT_EQ(target.Record().name, "old");
    EXPECT_EQ(target.Record().after, 2);
}

// A text of 2000 bytes or more fails the record instead of shifting the fields behind it.
TEST(BusDataItem, AnOverlongTextFailsTheRecordBothWays)
{
    SampleItem source(kPlainId, true);
    Fill(source, 3, std::string(cvnCSerialBuffer::kMaxTextBytes, 'x'), 4);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(1);
    uint32_t length = 1;
    uint16_t tag = 1;
    EXPECT_EQ(source.ToBytes(bytes, length, tag), -1);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(length, 0u);

    std::vector<uint8_t> form = {3, 0, 0, 0, 0xD0, 0x07, 0, 0};  // number 3, text of 2000 bytes
    form.insert(form.end(), 2000, 'x');
    form.insert(form.end(), {4, 0, 0, 0});
    SampleItem target(kPlainId, true);
    Fill(target, 1, "old", 2);
    EXPECT_EQ(target.SetFromBytes(kPlainId, form.data(), static_cast<uint32_t>(form.size()), 0), -1);
    EXPECT_EQ(target.Record().number, 1);
    EXPECT_EQ(target.Record().name, "old");
}

TEST(BusDataItem, SmallRecordsHaveFixedByteFormsAndRefuseShortBuffers)
{
    cvnCSoundID sound(0x11223344, -2, 7, 8);
    cvnCSerialBuffer buffer(cvnCSoundID::kByteFormSize);
    ASSERT_EQ(sound.Serialize(buffer), 0);
    const std::vector<uint8_t> soundForm(buffer.GetData(), buffer.GetData() + buffer.GetLength());
    const std::vector<uint8_t> expectedSound = {0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF,
                                                7,    0,    0,    0,    8,    0,    0,    0};
    EXPECT_EQ(soundForm, expectedSound);

    cvnIntValue_t value(-3);
    cvnCSerialBuffer intBuffer;
    ASSERT_EQ(value.Serialize(intBuffer), 0);
    const std::vector<uint8_t> intForm(intBuffer.GetData(), intBuffer.GetData() + intBuffer.GetLength());
    EXPECT_EQ(intForm, (std::vector<uint8_t>{0xFD, 0xFF, 0xFF, 0xFF}));

    struct Case {
        const char* what;
        uint32_t available;
        int expected;
    };
    for (const Case& c : {Case{"whole entry", 16, 0}, Case{"one byte short", 15, -1}}) {
        cvnCSoundID back;
        cvnCSerialBuffer reader;
        reader.Attach(soundForm.data(), c.available, 0);
        EXPECT_EQ(back.DeSerialize(reader), c.expected) << c.what;
        EXPECT_EQ(back == sound, c.expected == 0) << c.what;
    }
    for (const Case& c : {Case{"whole integer", 4, 0}, Case{"one byte short", 3, -1}}) {
        cvnIntValue_t back;
        cvnCSerialBuffer reader;
        reader.Attach(intForm.data(), c.available, 0);
        EXPECT_EQ(back.DeSerialize(reader), c.expected) << c.what;
        EXPECT_EQ(back.m_value, c.expected == 0 ? -3 : 0) << c.what;
    }

    cvnSerialObject base;
    EXPECT_EQ(base.Serialize(buffer), -1);
    EXPECT_EQ(base.DeSerialize(buffer), -1);
}

}  // namespace
