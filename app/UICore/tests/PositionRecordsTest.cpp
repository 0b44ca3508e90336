// The position, velocity and time records as the interface reads them off the bus: their
// byte forms, field by field, and a round trip through the item that carries them.
#include "cvnCDataItem.h"
#include "cvnCSerialBuffer.h"
#include "cvnPVTData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

template <class T>
Bytes ToBytes(const T& record)
{
    cvnCSerialBuffer buffer;
    EXPECT_EQ(record.Serialize(buffer), 0);
    const uint8_t* data = buffer.GetData();
    return Bytes(data, data + buffer.GetLength());
}

template <class T>
T At(const Bytes& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

cvnPVTData_t Distinct()
{
    cvnPVTData_t pvt;
    pvt.position.longitude = 10.0;
    pvt.position.latitude = 50.0;
    pvt.position.altitude = 312.5;
    pvt.position.status = 1;
    pvt.fixType = 0;
    pvt.course = 271.25f;
    pvt.speed = 3.5f;
    pvt.source = cvnPVTData_t::kSourceReceiver;
    pvt.time.year = 2026;
    pvt.time.month = 12;
    pvt.time.day = 19;
    pvt.time.hour = 10;
    pvt.time.minute = 59;
    pvt.time.second = 58;
    pvt.time.milliseconds = 999;
    pvt.time.gpsWeek = 2400;
    pvt.time.secondsOfWeek = 554398.999;
    return pvt;
}

TEST(PositionRecords, ADefaultSolutionIs65BytesOfZeroWithNoFix)
{
    const Bytes bytes = ToBytes(cvnPVTData_t());
    ASSERT_EQ(bytes.size(), 65u);
    EXPECT_EQ(At<int32_t>(bytes, 28), 5);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i < 28 || i >= 32) {
            EXPECT_EQ(bytes[i], 0) << "offset " << i;
        }
    }
    EXPECT_EQ(ToBytes(cvnGPSTime_t()).size(), 21u);
    EXPECT_EQ(ToBytes(cvnPositionData_t()).size(), 28u);
}

TEST(PositionRecords, EachFieldSitsAtItsOffsetLatitudeFirst)
{
    const Bytes bytes = ToBytes(Distinct());
    ASSERT_EQ(bytes.size(), 65u);
    EXPECT_EQ(At<double>(bytes, 0), 50.0);
    EXPECT_EQ(At<double>(bytes, 8), 10.0);
    EXPECT_EQ(At<double>(bytes, 16), 312.5);
    EXPECT_EQ(At<int32_t>(bytes, 24), 1);
    EXPECT_EQ(At<int32_t>(bytes, 28), 0);
    EXPECT_EQ(At<float>(bytes, 32), 271.25f);
    EXPECT_EQ(At<float>(bytes, 36), 3.5f);
    EXPECT_EQ(At<int32_t>(bytes, 40), 1);
    // The time comes last, although the record keeps it before the source.
    EXPECT_EQ(At<int16_t>(bytes, 44), 2026);
    EXPECT_EQ(bytes[46], 12);
    EXPECT_EQ(bytes[47], 19);
    EXPECT_EQ(bytes[48], 10);
    EXPECT_EQ(bytes[49], 59);
    EXPECT_EQ(bytes[50], 58);
    EXPECT_EQ(At<int32_t>(bytes, 51), 999);
    EXPECT_EQ(At<uint16_t>(bytes, 55), 2400);
    EXPECT_EQ(At<double>(bytes, 57), 554398.999);
}

TEST(PositionRecords, BytesAndAssignmentGiveAnEqualRecord)
{
    const cvnPVTData_t original = Distinct();
    const Bytes bytes = ToBytes(original);

    // Through the bus item's byte form, as a consumer in another process would take it.
    cvnCDataItem<cvnPVTData_t> item(0x02000003, true);
    ASSERT_EQ(item.SetFromBytes(0x02000003, bytes.data(), static_cast<uint32_t>(bytes.size()), 0), 0);
    EXPECT_EQ(ToBytes(item.Record()), bytes);

    cvnPVTData_t assigned;
    assigned = item.Record();
    EXPECT_EQ(ToBytes(assigned), bytes);
    EXPECT_EQ(assigned.position.latitude, 50.0);
    EXPECT_EQ(assigned.time.secondsOfWeek, 554398.999);

    // A byte form one short is refused and changes nothing.
    cvnCDataItem<cvnPVTData_t> other(0x02000003, true);
    EXPECT_EQ(other.SetFromBytes(0x02000003, bytes.data(), 64, 0), -1);
    EXPECT_EQ(ToBytes(other.Record()), ToBytes(cvnPVTData_t()));
}

}  // namespace
