// The command payload records (text, integer, the trip reset's flag set) and the one-byte data
// item, with the serial-object defaults a record without a byte form falls back on.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cvnCBoolData.h"
#include "cvnCDataItem.h"
#include "cvnCSerialBuffer.h"
#include "cvnCommandParams.h"
#include "cvnErrorLogFixture.h"
#include "cvnHost.h"
#include "cvnIntValue.h"
#include "NavInfoTripReset.h"

namespace {

using Bytes = std::vector<uint8_t>;

template <class R>
Bytes Form(const R& record)
{
    cvnCSerialBuffer buffer;
    EXPECT_EQ(record.Serialize(buffer), 0);
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

template <class R>
int Read(R& record, const Bytes& bytes)
{
    cvnCSerialBuffer buffer;
    buffer.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    return record.DeSerialize(buffer);
}

template <class T>
void Put(Bytes& bytes, T value)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof value);
}

Bytes ItemBytes(cvnData& item)
{
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    uint16_t tag = 0;
    EXPECT_EQ(item.ToBytes(bytes, length, tag), 0);
    Bytes out(bytes, bytes + length);
    delete[] bytes;
    return out;
}

TEST(CommandRecords, TheTextCommandIsItsFieldsIn555Bytes)
{
    cvnCommandParams_t text;
    EXPECT_EQ(Form(text), Bytes(cvnCommandParams_t::kByteFormSize, 0)) << "all zero when created";

    const std::u16string path = u"\\SDMMC\\Log_001.log";
    std::copy(path.begin(), path.end(), text.path);
    text.path[cvnCommandParams_t::kPathChars - 1] = u'\x2603';  // the last unit is carried too
    text.mode = -2;
    text.longitude = 8.5;
    text.latitude = 47.25;
    text.altitude = -1.0;
    text.value16 = 0xBEEF;
    text.value32 = 0x01020304;
    text.flag = 0x7F;
    Bytes expected;
    for (size_t i = 0; i < cvnCommandParams_t::kPathChars; ++i)
        Put(expected, static_cast<uint16_t>(text.path[i]));
    Put(expected, int32_t{-2});
    Put(expected, 8.5);
    Put(expected, 47.25);
    Put(expected, -1.0);
    Put(expected, uint16_t{0xBEEF});
    Put(expected, uint32_t{0x01020304});
    Put(expected, uint8_t{0x7F});
    ASSERT_EQ(expected.size(), 555u);
    const Bytes bytes = Form(text);
    EXPECT_EQ(bytes, expected);

    cvnCommandParams_t back;
    ASSERT_EQ(Read(back, bytes), 0);
    EXPECT_EQ(Form(back), bytes);
    cvnCommandParams_t shortOne;
    EXPECT_EQ(Read(shortOne, Bytes(bytes.begin(), bytes.end() - 1)), -1);
    EXPECT_EQ(shortOne.value32, 0x01020304u) << "fields before the break are read";
    EXPECT_EQ(shortOne.flag, 0) << "the field the bytes end in keeps its value";
}

TEST(CommandRecords, ATripResetFlagSetCopyMovesOnlyBitsZeroToFive)
{
    NavInfoTripReset destination(0xFFFFFFC0);
    const NavInfoTripReset source(0x00000015);
    destination = source;
    EXPECT_EQ(destination.mask, 0xFFFFFFD5u);
    NavInfoTripReset noisy(0xFFFFFFEA);
    destination = noisy;
    EXPECT_EQ(destination.mask, 0xFFFFFFEAu) << "the source's upper bits stay behind";
    const NavInfoTripReset copy(noisy);
    EXPECT_EQ(copy.mask, 0x2Au) << "a new set starts with the upper bits clear";

    // Through an item: set and read back under its lock.
    cvnCDataItem<NavInfoTripReset> item(0x04001001, true);
    ASSERT_EQ(item.Lock(), 0);
    item.SetRecord(NavInfoTripReset(0xFFFFFFC2));
    NavInfoTripReset taken;
    item.GetRecord(taken);
    item.Unlock();
    EXPECT_EQ(taken.mask, 0x02u);

    // The byte form is the whole word.
    EXPECT_EQ(Form(NavInfoTripReset(0xFFFFFFD5)), (Bytes{0xD5, 0xFF, 0xFF, 0xFF}));
    NavInfoTripReset read;
    ASSERT_EQ(Read(read, Bytes{0x3D, 0x00, 0x00, 0x80}), 0);
    EXPECT_EQ(read.mask, 0x8000003Du);
    EXPECT_EQ(Read(read, Bytes{1, 2, 3}), -1);
    EXPECT_EQ(read.mask, 0x8000003Du);
}

TEST(CommandRecords, TheIntegerRecordRoundTripsThroughItsFourBytes)
{
    const struct {
        int32_t value;
        Bytes bytes;
    } cases[] = {
        {0, {0, 0, 0, 0}},
        {2, {2, 0, 0, 0}},
        {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
        {-123456, {0xC0, 0x1D, 0xFE, 0xFF}},
        {INT32_MIN, {0, 0, 0, 0x80}},
        {INT32_MAX, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        cvnCDataItem<cvnIntValue_t> item(0x02003005, true);
        item.Record().m_value = c.value;
        const Bytes bytes = ItemBytes(item);
        EXPECT_EQ(bytes, c.bytes);
        cvnCDataItem<cvnIntValue_t> back(0x02003005, true);
        back.Record().m_value = 77;
        ASSERT_EQ(back.SetFromBytes(0x02003005, bytes.data(), static_cast<uint32_t>(bytes.size()), 0), 0);
        EXPECT_EQ(back.Record().m_value, c.value);
    }
}

// The serial-object defaults and the data-item copy report through the error log.
class BoolData : public bustest::ErrorLogTest {
protected:
    // Reports whose text holds the words.
    int Reports(const std::string& words)
    {
        int count = 0;
        for (const std::string& line : m_log.Take())
            count += line.find(words) != std::string::npos ? 1 : 0;
        return count;
    }
    static uint8_t Value(cvnCBoolData& item)
    {
        cvnCBoolValue_t value;
        item.Lock();
        item.GetValue(value);
        item.Unlock();
        return value.m_value;
    }
    static void Set(cvnCBoolData& item, uint8_t value)
    {
        item.Lock();
        item.SetValue(cvnCBoolValue_t(value));
        item.Unlock();
    }
};

TEST_F(BoolData, TheItemIsItsOneByte)
{
    cvnCBoolData item(0x02001005, true);
    EXPECT_EQ(item.GetSize(), 48);
    EXPECT_EQ(item.GetRecordKind(), 1);
    EXPECT_EQ(Value(item), 0);
    EXPECT_EQ(ItemBytes(item), Bytes{0});
    Set(item, 1);
    EXPECT_EQ(ItemBytes(item), Bytes{1});
}

TEST_F(BoolData, CopiesTakeTheSameIdOnly)
{
    cvnCBoolData source(0x1F000006, true);
    Set(source, 1);
    cvnCBoolData same(0x1F000006, true);
    EXPECT_EQ(same.SetData(&source), 0);
    EXPECT_EQ(Value(same), 1);

    cvnCBoolData other(0x1F000005, true);
    EXPECT_EQ(other.SetData(&source), -1);
    EXPECT_EQ(Value(other), 0);
    EXPECT_EQ(other.SetData(nullptr), -1);
}

TEST_F(BoolData, BytesSetTheValueAndEmptyBytesLeaveIt)
{
    cvnCBoolData item(0x04002000, true);
    Set(item, 1);
    const uint8_t none[1] = {0};
    EXPECT_EQ(item.SetFromBytes(0x04002000, none, 0, 0), 0);
    EXPECT_EQ(item.SetFromBytes(0x04002000, nullptr, 0, 0), 0);
    EXPECT_EQ(Value(item), 1);
    EXPECT_EQ(item.SetFromBytes(0x04002000, none, 1, 0), 0);
    EXPECT_EQ(Value(item), 0);
    const uint8_t one[1] = {1};
    EXPECT_EQ(item.SetFromBytes(0x04002001, one, 1, 0), -1) << "another item's bytes";
    EXPECT_EQ(Value(item), 0);
}

TEST_F(BoolData, ARecordWithoutAByteFormYieldsNoBytesAndOneReportPerCall)
{
    struct Bare : cvnSerialObject {
        int32_t value = 5;
    };
    cvnCDataItem<Bare> item(0x02001001, true);
    m_log.Take();
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(call);
        uint8_t* bytes = reinterpret_cast<uint8_t*>(&item);
        uint32_t length = 99;
        uint16_t tag = 0;
        EXPECT_EQ(item.ToBytes(bytes, length, tag), -1);
        EXPECT_EQ(bytes, nullptr);
        EXPECT_EQ(length, 0u);
        EXPECT_EQ(Reports(bustest::kNoSerialize), 1);
    }
    Bare bare;
    cvnCSerialBuffer buffer;
    const uint8_t raw[4] = {1, 2, 3, 4};
    buffer.Attach(raw, sizeof raw, 0);
    EXPECT_EQ(bare.DeSerialize(buffer), -1);
    EXPECT_EQ(bare.value, 5);
    EXPECT_EQ(Reports(bustest::kNoDeSerialize), 1);
}

// Each default's record names its source and line as the device's log does.
TEST_F(BoolData, TheDefaultsReportTheirSourceAndLine)
{
    struct Bare : cvnSerialObject {};
    Bare bare;
    m_log.Take();
    cvnCSerialBuffer out(16);
    EXPECT_EQ(bare.Serialize(out), -1);
    const uint8_t raw[1] = {1};
    cvnCSerialBuffer in;
    in.Attach(raw, sizeof raw, 0);
    EXPECT_EQ(bare.DeSerialize(in), -1);
    const std::vector<std::string> lines = m_log.Take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("cvnSerialObjects Ln:170\r\n<<<ERROR>>>-->" + bustest::kNoSerialize, 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("cvnSerialObjects Ln:177\r\n<<<ERROR>>>-->" + bustest::kNoDeSerialize, 0), 0u) << lines[1];
}

}  // namespace
