#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cvnCSerialBuffer.h"
#include "cvnLDPRecords.h"
#include "cvnManeuverText.h"
#include "cvnMMResult.h"
#include "cvnSatelliteInfo.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const cvnSerialObject& record)
{
    cvnCSerialBuffer buffer;
    EXPECT_EQ(record.Serialize(buffer), 0);
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

int FromBytes(cvnSerialObject& record, const Bytes& bytes)
{
    cvnCSerialBuffer buffer;
    buffer.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    return record.DeSerialize(buffer);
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

// Every field a distinct value, so that a field in the wrong place shows.
cvnMMResult_t DistinctResult()
{
    cvnMMResult_t r;
    r.segment.featureId.recordNumber = 0x11111111;
    r.segment.attributes = 0x22222222;
    r.endPoint[0] = 0x33;
    r.endPoint[1] = 0x44;
    r.distanceFromStart = 55;
    r.distanceToEnd = 66;
    r.routeSegment.featureId.recordNumber = 0x77777777;
    r.routeSegment.attributes = 0x88888888;
    r.fraction = 0x99;
    r.projectedLongitude = 101;
    r.projectedLatitude = 102;
    r.matchedLongitude = 103;
    r.matchedLatitude = 104;
    r.inputAltitude = 105.5f;
    r.inputTimeWord = 106;
    r.inputTime = 107.25f;
    r.rawLatitude = 108;
    r.rawLongitude = 109;
    r.rawHeading = 110;
    r.state = cvnMMResult_t::kMatched;
    r.spareByte = 0xAB;
    r.stepDistance = 112;
    r.speed = 113;
    r.heading = 114;
    r.confidence = 101;
    r.qualityClass = 8;
    return r;
}

TEST(MMResult, ByteFormPutsEachFieldAtItsOffset)
{
    ASSERT_EQ(ToBytes(cvnMMResult_t()).size(), cvnMMResult_t::kByteFormSize);
    const Bytes bytes = ToBytes(DistinctResult());
    ASSERT_EQ(bytes.size(), 133u);
    EXPECT_EQ(At<uint32_t>(bytes, 0), 0x11111111u);
    EXPECT_EQ(At<uint32_t>(bytes, 28), 0x22222222u);
    EXPECT_EQ(At<int32_t>(bytes, 32), 0x33);  // the end point where a feature id once was
    EXPECT_EQ(At<int32_t>(bytes, 36), 0x44);
    EXPECT_EQ(At<int32_t>(bytes, 40), 55);  // from the start, then to the end
    EXPECT_EQ(At<int32_t>(bytes, 44), 66);
    EXPECT_EQ(At<uint32_t>(bytes, 48), 0x77777777u);
    EXPECT_EQ(At<uint32_t>(bytes, 76), 0x88888888u);
    EXPECT_EQ(At<uint8_t>(bytes, 80), 0x99);
    EXPECT_EQ(At<int32_t>(bytes, 81), 101);
    EXPECT_EQ(At<int32_t>(bytes, 85), 102);
    EXPECT_EQ(At<int32_t>(bytes, 89), 103);
    EXPECT_EQ(At<int32_t>(bytes, 93), 104);
    EXPECT_EQ(At<float>(bytes, 97), 105.5f);
    EXPECT_EQ(At<int16_t>(bytes, 101), 106);
    EXPECT_EQ(At<float>(bytes, 103), 107.25f);
    EXPECT_EQ(At<int32_t>(bytes, 107), 108);
    EXPECT_EQ(At<int32_t>(bytes, 111), 109);
    EXPECT_EQ(At<int16_t>(bytes, 115), 110);
    EXPECT_EQ(At<int32_t>(bytes, 117), 3);
    EXPECT_EQ(At<uint8_t>(bytes, 121), 0xAB);
    EXPECT_EQ(At<int16_t>(bytes, 122), 112);
    EXPECT_EQ(At<int16_t>(bytes, 124), 113);
    EXPECT_EQ(At<int16_t>(bytes, 126), 114);
    EXPECT_EQ(At<uint8_t>(bytes, 128), 101);
    EXPECT_EQ(At<int32_t>(bytes, 129), 8);

    cvnMMResult_t back;
    EXPECT_EQ(FromBytes(back, bytes), 0);
    EXPECT_EQ(ToBytes(back), bytes);
}

TEST(MMResult, ShortBytesFailAndLeaveTheFieldsNotReached)
{
    Bytes bytes = ToBytes(DistinctResult());
    bytes.resize(120);  // ends inside the state
    cvnMMResult_t back;
    back.state = cvnMMResult_t::kUnmatched;
    back.qualityClass = 4;
    EXPECT_EQ(FromBytes(back, bytes), -1);
    EXPECT_EQ(back.rawHeading, 110);
    EXPECT_EQ(back.state, cvnMMResult_t::kUnmatched);
    EXPECT_EQ(back.qualityClass, 4);
}

cvnSatelliteInfo_t ThreeInView()
{
    cvnSatelliteInfo_t info;
    info.usedCount = 2;
    info.inViewCount = 3;
    const uint8_t prns[] = {5, 12, 29};
    for (int i = 0; i < 3; ++i) {
        info.inViewList[i] = prns[i];
        info.details[i].number = prns[i];
        info.details[i].azimuth = static_cast<uint16_t>(300 + i);
        info.details[i].elevation = static_cast<uint8_t>(40 + i);
        info.details[i].signal = static_cast<uint16_t>(30 + i);
        info.details[i].used = i < 2 ? 1 : 0;
    }
    info.usedList[0] = 5;
    info.usedList[1] = 12;
    return info;
}

TEST(SatelliteInfo, ByteFormCarriesOnlyWhatTheCountsSay)
{
    EXPECT_EQ(ToBytes(cvnSatelliteInfo_t()), (Bytes{0, 0}));

    cvnSatelliteInfo_t info = ThreeInView();
    info.details[5].number = 77;  // beyond the count: not in the bytes
    const Bytes bytes = ToBytes(info);
    ASSERT_EQ(bytes.size(), 2u + 2u + 3u + 3u * cvnSatelliteEntry_t::kByteFormSize);
    EXPECT_EQ((Bytes(bytes.begin(), bytes.begin() + 7)), (Bytes{2, 3, 5, 12, 5, 12, 29}));
    EXPECT_EQ(At<uint8_t>(bytes, 7 + 7), 12);        // second entry: number,
    EXPECT_EQ(At<uint16_t>(bytes, 7 + 8), 301);      // azimuth,
    EXPECT_EQ(At<uint8_t>(bytes, 7 + 10), 41);       // elevation,
    EXPECT_EQ(At<uint16_t>(bytes, 7 + 11), 31);      // signal,
    EXPECT_EQ(At<uint8_t>(bytes, 7 + 13), 1);        // used

    cvnSatelliteInfo_t back;
    EXPECT_EQ(FromBytes(back, bytes), 0);
    EXPECT_EQ(ToBytes(back), bytes);
    EXPECT_EQ(back.details[2].signal, 32);
    EXPECT_EQ(back.details[5].number, 0);
}

TEST(SatelliteInfo, CountsAboveFourteenAreRefusedAndChangeNothing)
{
    for (const Bytes& bytes : {Bytes{15, 0}, Bytes{0, 15}, Bytes{255, 255}}) {
        cvnSatelliteInfo_t back = ThreeInView();
        EXPECT_EQ(FromBytes(back, bytes), -1);
        EXPECT_EQ(back.usedCount, 2);
        EXPECT_EQ(back.inViewCount, 3);
    }
    cvnSatelliteInfo_t tooMany;
    tooMany.inViewCount = 15;
    cvnCSerialBuffer buffer;
    EXPECT_EQ(tooMany.Serialize(buffer), -1);
}

TEST(SatelliteInfo, AssignmentCopiesTheDetailsInViewOnly)
{
    cvnSatelliteInfo_t target;
    target.details[3].number = 90;
    target.details[1].number = 91;
    target = ThreeInView();
    EXPECT_EQ(target.details[1].number, 12);
    EXPECT_EQ(target.details[3].number, 90);  // beyond the count: kept
    EXPECT_EQ(target.usedList[1], 12);
}

TEST(PVTSatellitesData, ByteFormIsTheDetailedRecordThenTheSatellites)
{
    cvnPVTSatellitesData_t record;
    record.detailed.satellitesUsed = 2;
    record.satellites = ThreeInView();
    const Bytes bytes = ToBytes(record);
    ASSERT_EQ(bytes.size(), cvnDetailedPVTData_t::kByteFormSize + ToBytes(record.satellites).size());
    EXPECT_EQ(bytes[cvnDetailedPVTData_t::kByteFormSize], 2);
    cvnPVTSatellitesData_t back;
    EXPECT_EQ(FromBytes(back, bytes), 0);
    EXPECT_EQ(back.satellites.details[2].number, 29);
    EXPECT_EQ(back.detailed.satellitesUsed, 2);
}

TEST(ManeuverText, ByteFormIsTheInt32CountThenTheUnitsAndLongTextsAreCut)
{
    cvnManeuverText_t text;
    text.Assign(u"Turn left");
    const Bytes bytes = ToBytes(text);
    ASSERT_EQ(bytes.size(), 4u + 9 * 2);
    EXPECT_EQ(At<int32_t>(bytes, 0), 9);
    EXPECT_EQ(At<char16_t>(bytes, 4), u'T');
    cvnManeuverText_t back;
    back.Assign(u"a longer text that was there before");
    ASSERT_EQ(FromBytes(back, bytes), 0);
    EXPECT_EQ(back.View(), u"Turn left");
    EXPECT_EQ(back.text[9], u'\0');

    text.Assign(std::u16string(100, u'x'));
    EXPECT_EQ(text.View().size(), cvnManeuverText_t::kMaxChars);
    // A count beyond the 80 characters, or units missing, changes nothing.
    Bytes tooLong(4 + 81 * 2, 0);
    tooLong[0] = 81;
    EXPECT_EQ(FromBytes(back, tooLong), -1);
    EXPECT_EQ(FromBytes(back, Bytes{0xFF, 0xFF, 0xFF, 0xFF}), -1);
    EXPECT_EQ(FromBytes(back, Bytes{5, 0, 0, 0, 'a', 0}), -1);
    EXPECT_EQ(back.View(), u"Turn left");
    back.length = 81;
    cvnCSerialBuffer buffer;
    EXPECT_EQ(back.Serialize(buffer), -1);
    // The empty text is its count alone.
    cvnManeuverText_t empty;
    EXPECT_EQ(ToBytes(empty), (Bytes{0, 0, 0, 0}));
}

TEST(SegmentList, CopiesAreDeepAndClearingEmpties)
{
    cvnSegmentListData_t list;
    list.segments.resize(2);
    list.segments[1].endAx = 77;
    list.value = 4;
    cvnSegmentListData_t copy;
    copy = list;
    list.segments[1].endAx = 0;
    list.Clear();
    EXPECT_TRUE(list.segments.empty());
    EXPECT_EQ(list.value, -1);
    ASSERT_EQ(copy.segments.size(), 2u);
    EXPECT_EQ(copy.segments[1].endAx, 77);
    EXPECT_EQ(copy.value, 4);
    EXPECT_TRUE(ToBytes(copy).empty());
}

}  // namespace
