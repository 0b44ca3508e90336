#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ActiveTrackRecorder.h"
#include "BarometerHistory.h"
#include "NavInfoTripData.h"
#include "cvnCDataItem.h"
#include "cvnCSerialBuffer.h"
#include "cvnDetailedPVTData.h"
#include "cvnPositioningCommand.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const cvnSerialObject& record)
{
    cvnCSerialBuffer buffer;
    EXPECT_EQ(record.Serialize(buffer), 0);
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

template <class T>
T At(const Bytes& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof value <= bytes.size()) {
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    }
    return value;
}

template <class TRecord>
int FromBytes(TRecord& record, const Bytes& bytes, size_t length)
{
    cvnCSerialBuffer buffer;
    buffer.Attach(bytes.data(), static_cast<uint32_t>(length), 0);
    return record.DeSerialize(buffer);
}

// Every field a distinct value, so that a field written in the wrong place shows.
NavInfoTripData DistinctTrip()
{
    NavInfoTripData t;
    t.startTime = 1.0;
    t.lastTime = 2.0;
    t.totalTime = 3.0;
    t.distance = 4.0;
    t.maxSpeed = 5.0;
    t.movingAverageSpeed = 6.0;
    t.movingDistance = 7.0;
    t.flags = 0x0104;
    t.formatMarker = 2;
    t.movingTime = 8.0;
    t.stoppedTime = 9.0;
    t.averageSpeed = 10.0;
    t.netElevationChange = -11;
    t.absoluteElevationChange = 12.0;
    t.ascentTime = 13.0;
    t.ascentDistance = 14.0;
    t.descentTime = 15.0;
    t.descentDistance = 16.0;
    t.averageAscentSpeed = 17.0;
    t.averageDescentSpeed = 18.0;
    t.maxAscentSpeed = 19.0;
    t.maxDescentSpeed = 20.0;
    t.reserved = 0xA5;
    return t;
}

TEST(NavInfoTripData, ByteFormPutsEachFieldAtItsOffset)
{
    const Bytes fresh = ToBytes(NavInfoTripData());
    ASSERT_EQ(fresh.size(), NavInfoTripData::kByteFormSize);
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(fresh[i], i == 58 ? 2 : 0) << "offset " << i;
    }

    const Bytes bytes = ToBytes(DistinctTrip());
    ASSERT_EQ(bytes.size(), NavInfoTripData::kByteFormSize);
    // The doubles numbered 1 to 20 in field order.
    const size_t doubles[] = {0, 8, 16, 24, 32, 40, 48, 60, 68, 76, 88, 96, 104, 112, 120, 128, 136, 144, 152};
    const double values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (size_t i = 0; i < std::size(doubles); ++i) {
        EXPECT_EQ(At<double>(bytes, doubles[i]), values[i]) << "offset " << doubles[i];
    }
    EXPECT_EQ(At<int16_t>(bytes, 56), 0x0104);
    EXPECT_EQ(At<int16_t>(bytes, 58), 2);
    EXPECT_EQ(At<int32_t>(bytes, 84), -11);
    EXPECT_EQ(bytes[160], 0xA5);
}

TEST(NavInfoTripData, ReadingKeepsResetTimesAndStopsAtAShortForm)
{
    NavInfoTripData reset;
    reset.startTime = NavInfoTripData::kUnset;
    reset.lastTime = NavInfoTripData::kUnset;
    NavInfoTripData back = DistinctTrip();
    ASSERT_EQ(FromBytes(back, ToBytes(reset), NavInfoTripData::kByteFormSize), 0);
    EXPECT_EQ(back.startTime, NavInfoTripData::kUnset);
    EXPECT_EQ(back.lastTime, NavInfoTripData::kUnset);
    EXPECT_EQ(back.reserved, 0);

    // 61 bytes: the leading doubles and the two int16 are there, movingTime is cut.
    NavInfoTripData partial = DistinctTrip();
    EXPECT_EQ(FromBytes(partial, ToBytes(NavInfoTripData()), 61), -1);
    EXPECT_EQ(partial.startTime, 0.0);
    EXPECT_EQ(partial.flags, 0);
    EXPECT_EQ(partial.movingTime, 8.0);
    EXPECT_EQ(partial.netElevationChange, -11);
    EXPECT_EQ(partial.reserved, 0xA5);
}

TEST(DetailedPVTData, ByteFormAndShortForm)
{
    const Bytes fresh = ToBytes(cvnDetailedPVTData_t());
    ASSERT_EQ(fresh.size(), cvnDetailedPVTData_t::kByteFormSize);
    EXPECT_EQ(std::memcmp(fresh.data(), "NA", 3), 0);
    for (size_t i = 3; i < fresh.size(); ++i) {
        const bool fixType = (i >= 31 && i < 35) || (i >= 92 && i < 96);
        if (!fixType) {
            EXPECT_EQ(fresh[i], 0) << "offset " << i;
        }
    }
    EXPECT_EQ(At<int32_t>(fresh, 31), 5);
    EXPECT_EQ(At<int32_t>(fresh, 92), 5);

    cvnDetailedPVTData_t d;
    std::memcpy(d.fixDimension, "3D", 3);
    d.pvt.position.longitude = 10.0;
    d.pvt.position.latitude = 50.0;
    d.pvt.position.status = 1;
    d.pvt.source = 1;
    d.pvt.time.gpsWeek = 2300;
    d.pvt.time.secondsOfWeek = 12.5;
    d.reserved0 = 0.25f;
    d.pdop = 1.5f;
    d.fixType = 0;
    d.fixQuality = 77;
    d.horizontalError = 7.5f;
    d.satellitesUsed = 9;
    const Bytes bytes = ToBytes(d);
    EXPECT_EQ(At<double>(bytes, 3), 50.0);  // latitude before longitude
    EXPECT_EQ(At<double>(bytes, 11), 10.0);
    EXPECT_EQ(At<int32_t>(bytes, 27), 1);
    EXPECT_EQ(At<int32_t>(bytes, 43), 1);
    EXPECT_EQ(At<uint16_t>(bytes, 47 + 11), 2300);
    EXPECT_EQ(At<double>(bytes, 47 + 13), 12.5);
    EXPECT_EQ(At<float>(bytes, 68), 0.25f);
    EXPECT_EQ(At<float>(bytes, 88), 1.5f);
    EXPECT_EQ(bytes[96], 77);
    EXPECT_EQ(At<float>(bytes, 97), 7.5f);
    EXPECT_EQ(bytes[101], 9);

    cvnDetailedPVTData_t back;
    ASSERT_EQ(FromBytes(back, bytes, bytes.size()), 0);
    EXPECT_EQ(ToBytes(back), bytes);

    // 50 bytes reach into the time: what follows keeps its value, the text its terminator.
    cvnDetailedPVTData_t partial;
    partial.satellitesUsed = 3;
    Bytes damaged = bytes;
    damaged[2] = 'x';
    EXPECT_EQ(FromBytes(partial, damaged, 50), -1);
    EXPECT_STREQ(partial.fixDimension, "3D");
    EXPECT_EQ(partial.pvt.position.latitude, 50.0);
    EXPECT_EQ(partial.pvt.time.gpsWeek, 0);
    EXPECT_EQ(partial.satellitesUsed, 3);
}

TEST(NavInfoRecords, SmallByteForms)
{
    BarometerHistoryRecord history;
    history.lastUpdate = 1234;
    history.currentSlot = 95;
    history.samples[0] = 1013;
    history.samples[95] = 998;
    const Bytes bytes = ToBytes(history);
    ASSERT_EQ(bytes.size(), BarometerHistoryRecord::kByteFormSize);
    EXPECT_EQ(At<int32_t>(bytes, 0), 1234);
    EXPECT_EQ(At<int16_t>(bytes, 4), 95);
    EXPECT_EQ(At<int32_t>(bytes, 6), 1013);
    EXPECT_EQ(At<int32_t>(bytes, 10), -1);
    EXPECT_EQ(At<int32_t>(bytes, 386), 998);

    ActiveTrackParameters parameters;
    parameters.collectMode = 0;
    parameters.minimumValue = 2.5f;
    parameters.interval = 7;
    parameters.state = 2;
    const Bytes form = ToBytes(parameters);
    ASSERT_EQ(form.size(), ActiveTrackParameters::kByteFormSize);
    EXPECT_EQ(At<int32_t>(form, 0), 0);
    EXPECT_EQ(At<float>(form, 4), 2.5f);
    EXPECT_EQ(At<int16_t>(form, 8), 7);
    EXPECT_EQ(At<int32_t>(form, 10), 2);
}

TEST(PositioningCommand, FiveWordsInOrderAndOnlyItsOwnItem)
{
    const Bytes fresh = ToBytes(cvnPositioningCommand_t());
    EXPECT_EQ(fresh, Bytes(cvnPositioningCommand_t::kByteFormSize, 0));

    cvnPositioningCommand_t command;
    for (int32_t i = 0; i < 5; ++i) {
        command.words[i] = -(i + 1) * 0x01010101;
    }
    const Bytes bytes = ToBytes(command);
    ASSERT_EQ(bytes.size(), 20u);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(At<int32_t>(bytes, 4 * static_cast<size_t>(i)), command.words[i]) << "word " << i;
    }

    // 10 bytes: two words arrive, the third is cut and it and the rest stay.
    cvnPositioningCommand_t partial;
    partial.words[2] = 33;
    partial.words[4] = 55;
    EXPECT_EQ(FromBytes(partial, bytes, 10), -1);
    EXPECT_EQ(partial.words[0], command.words[0]);
    EXPECT_EQ(partial.words[1], command.words[1]);
    EXPECT_EQ(partial.words[2], 33);
    EXPECT_EQ(partial.words[4], 55);

    cvnCDataItem<cvnPositioningCommand_t> item(cvnPositioningCommand_t::kDataID, true);
    EXPECT_EQ(item.SetFromBytes(0x02000004, bytes.data(), 20, 0), -1);
    EXPECT_EQ(item.Record().words[0], 0);
    EXPECT_EQ(item.SetFromBytes(cvnPositioningCommand_t::kDataID, bytes.data(), 19, 0), -1);
    EXPECT_EQ(item.Record().words[0], 0);
    ASSERT_EQ(item.SetFromBytes(cvnPositioningCommand_t::kDataID, bytes.data(), 20, 0), 0);
    EXPECT_EQ(ToBytes(item.Record()), bytes);
}

}  // namespace
