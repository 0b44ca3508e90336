// Records shared on the data bus: byte forms, copies and holders.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "cvnAlarmEvent.h"
#include "cvnBoundingRectangle.h"
#include "cvnCDataItem.h"
#include "cvnCDataSmartPtr.h"
#include "cvnCRefCountedData.h"
#include "cvnCSerialBuffer.h"
#include "cvnMMResult.h"
#include "cvnOffRoadGuidanceData.h"
#include "cvnPPData.h"
#include "cvnSerialRef.h"

namespace {

using Bytes = std::vector<uint8_t>;

template <class R>
Bytes Form(const R& record, int expected = 0)
{
    cvnCSerialBuffer buffer;
    EXPECT_EQ(record.Serialize(buffer), expected);
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

template <class R>
int Read(R& record, const Bytes& bytes)
{
    cvnCSerialBuffer buffer;
    buffer.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    return record.DeSerialize(buffer);
}

// Bytes first, first + step, ...: read into a record, every field gets a value of its own.
Bytes Pattern(size_t length, int first, int step)
{
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(first + step * static_cast<int>(i));
    }
    return bytes;
}

struct Break {
    size_t end;         // the bytes stop here
    size_t fieldStart;  // inside the field that starts here
};

// A default record takes every field of a distinct one; cut short, it stops at the field the
// bytes end in and keeps that field and the ones after it.
template <class R>
void ExpectRoundTripAndBreaks(const char* what, size_t size, std::initializer_list<Break> breaks)
{
    SCOPED_TRACE(what);
    const Bytes distinct = Pattern(size, 1, 1);
    R source;
    ASSERT_EQ(Read(source, distinct), 0);
    R back;
    ASSERT_NE(Form(back), distinct);
    EXPECT_EQ(Read(back, Form(source)), 0);
    EXPECT_EQ(Form(back), distinct);

    const Bytes earlier = Pattern(size, 0xFF, -1);
    for (const Break& b : breaks) {
        SCOPED_TRACE(b.end);
        R target;
        ASSERT_EQ(Read(target, earlier), 0);
        EXPECT_EQ(Read(target, Bytes(distinct.begin(), distinct.begin() + static_cast<std::ptrdiff_t>(b.end))), -1);
        Bytes expected(distinct.begin(), distinct.begin() + static_cast<std::ptrdiff_t>(b.fieldStart));
        expected.insert(expected.end(), earlier.begin() + static_cast<std::ptrdiff_t>(b.fieldStart), earlier.end());
        EXPECT_EQ(Form(target), expected);
    }
}

TEST(BusRecords, RoundTripsCarryEveryFieldAndShortBytesStopAtTheBreak)
{
    ExpectRoundTripAndBreaks<cvnOffRoadGuidanceData_t>("guidance", 83, {{47, 45}, {80, 79}});
    // Breaks inside the nested position and time records too.
    ExpectRoundTripAndBreaks<PPData_t>("propagated position", 85, {{3, 0}, {26, 24}, {58, 56}, {80, 77}});
    ExpectRoundTripAndBreaks<cvnMMResult_t>("map-matching result", 133, {});
    ExpectRoundTripAndBreaks<cvnBoundingRectangle_t>("bounding rectangle", 16, {{2, 0}, {10, 8}});
}

TEST(BusRecords, BoundingRectangleIsFourWordsNorthSouthWestEast)
{
    static_assert(!std::is_polymorphic_v<cvnBoundingRectangle_t>, "a plain value, no class table");
    struct Case {
        int32_t north, south, west, east;
        Bytes bytes;
    };
    const Case cases[] = {
        {0, 0, 0, 0, Bytes(16, 0)},
        {0x01020304, -2, -180000000, 180000000,
         {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x6B, 0x45, 0xF5, 0x00, 0x95, 0xBA, 0x0A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.north);
        cvnBoundingRectangle_t rectangle;
        rectangle.north = c.north;
        rectangle.south = c.south;
        rectangle.west = c.west;
        rectangle.east = c.east;
        EXPECT_EQ(Form(rectangle), c.bytes);

        cvnBoundingRectangle_t back;
        back.north = 7;
        ASSERT_EQ(Read(back, c.bytes), 0);
        EXPECT_EQ(back.north, c.north);
        EXPECT_EQ(back.south, c.south);
        EXPECT_EQ(back.west, c.west);
        EXPECT_EQ(back.east, c.east);
    }
}

// The 85 bytes of a propagated position: the position latitude first, then the words, the
// three floats and the time.
const Bytes kPropagatedBytes = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // latitude 1.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40,  // longitude 2.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0xBF,  // altitude -0.5
    0x01, 0x00, 0x00, 0x00,                          // status
    0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF,  // raw latitude, longitude
    0x02, 0x01,                                      // raw heading
    0x08, 0x07, 0x06, 0x05, 0x00, 0xFF, 0xFF, 0xFF,  // matched latitude, longitude
    0x67, 0x01,                                      // matched heading 359
    0x03, 0x00, 0x00, 0x00,                          // fix type
    0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0xBF,  // heading 0.5, speed -1.0
    0x00, 0x00, 0x00, 0x40,                          // step 2.0
    0xD9, 0x07, 0x06, 0x1E, 0x17, 0x3B, 0x3A,        // 2009-06-30 23:59:58
    0xE7, 0x03, 0x00, 0x00, 0x02, 0x06,              // 999 ms, week 1538
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x40,  // seconds of week 4.0
};

PPData_t PropagatedRecord()
{
    PPData_t r;
    r.position.longitude = 2.0;
    r.position.latitude = 1.0;
    r.position.altitude = -0.5;
    r.position.status = 1;
    r.rawLatitude = 0x11223344;
    r.rawLongitude = -2;
    r.rawHeading = 0x0102;
    r.matchedLatitude = 0x05060708;
    r.matchedLongitude = -256;
    r.matchedHeading = 359;
    r.fixType = 3;
    r.heading = 0.5f;
    r.speed = -1.0f;
    r.step = 2.0f;
    r.time.year = 2009;
    r.time.month = 6;
    r.time.day = 30;
    r.time.hour = 23;
    r.time.minute = 59;
    r.time.second = 58;
    r.time.milliseconds = 999;
    r.time.gpsWeek = 1538;
    r.time.secondsOfWeek = 4.0;
    return r;
}

TEST(BusRecords, SerialRefIsItsRecordsBytesAndFailsWithoutOne)
{
    ASSERT_EQ(kPropagatedBytes.size(), PPData_t::kByteFormSize);
    PPData_t sent = PropagatedRecord();
    cvnSerialRef_t ref;
    ref.target = &sent;
    EXPECT_EQ(Form(ref), kPropagatedBytes);

    PPData_t filled;
    ref.target = &filled;
    ASSERT_EQ(Read(ref, kPropagatedBytes), 0);
    EXPECT_EQ(Form(filled), kPropagatedBytes);
    EXPECT_EQ(filled.matchedHeading, 359);
    EXPECT_EQ(filled.time.gpsWeek, 1538);

    cvnSerialRef_t none;
    EXPECT_TRUE(Form(none, -1).empty());
    cvnCSerialBuffer buffer;
    buffer.Attach(kPropagatedBytes.data(), static_cast<uint32_t>(kPropagatedBytes.size()), 0);
    EXPECT_EQ(none.DeSerialize(buffer), -1);
    EXPECT_EQ(buffer.GetRemaining(), kPropagatedBytes.size());
}

// On this host the items are larger than the 32-bit figures, but items of one identifier and
// record type still copy directly: the command's copy points at the sender's record, and
// without a record it has no byte form.
TEST(BusRecords, APropagationCommandCopiesThePointer)
{
    PPData_t record;
    cvnCDataItem<cvnSerialRef_t> sent(0x02006001, true);
    sent.Record().target = &record;
    cvnCDataItem<cvnSerialRef_t> received(0x02006001, true);
    ASSERT_EQ(received.SetData(&sent), 0);
    EXPECT_EQ(received.Record().target, &record);

    cvnCDataItem<cvnSerialRef_t> empty(0x02006001, true);
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    uint16_t tag = 0;
    EXPECT_EQ(empty.ToBytes(bytes, length, tag), -1);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(empty.SetFromBytes(0x02006001, kPropagatedBytes.data(), PPData_t::kByteFormSize, 0), -1);
}

static_assert(std::is_same_v<cvnMMResultHolder_t, cvnMMResult_t>, "item 0x02000007 carries the result itself");

TEST(BusRecords, DefaultGuidanceHasUnknownTimesAndNothingElse)
{
    const cvnOffRoadGuidanceData_t guidance;
    Bytes expected(83, 0);
    for (size_t i = 12; i < 20; ++i) {
        expected[i] = 0xFF;  // time to destination, time to target: -1
    }
    EXPECT_EQ(Form(guidance), expected);
    EXPECT_EQ(guidance.originLongitude, 0.0);
    EXPECT_EQ(guidance.originLatitude, 0.0);
    EXPECT_EQ(guidance.utilityValue, 0.0);
}

TEST(BusRecords, GuidanceCopiesLeaveTheOriginAndTheUtilityValue)
{
    cvnOffRoadGuidanceData_t source;
    const Bytes distinct = Pattern(83, 1, 1);
    ASSERT_EQ(Read(source, distinct), 0);
    source.originLongitude = 1.5;
    source.originLatitude = 2.5;
    source.utilityValue = 3.5;

    cvnOffRoadGuidanceData_t target;
    target.originLongitude = -7.0;
    target.originLatitude = -8.0;
    target.utilityValue = -9.0;
    target = source;
    EXPECT_EQ(Form(target), distinct);
    EXPECT_EQ(target.originLongitude, -7.0);
    EXPECT_EQ(target.originLatitude, -8.0);
    EXPECT_EQ(target.utilityValue, -9.0);

    const cvnOffRoadGuidanceData_t copy(source);
    EXPECT_EQ(Form(copy), distinct);
    EXPECT_EQ(copy.originLongitude, 0.0);
    EXPECT_EQ(copy.utilityValue, 0.0);
}

// Item 0x07000005's copy goes record to record (directly, as for every item of one
// identifier and record type): every field arrives, and the byte form is empty both ways.
TEST(BusRecords, AlarmEventCopiesEveryFieldAndHasNoBytes)
{
    cvnCDataItem<cvnAlarmEvent_t> sent(0x07000005, true);
    cvnAlarmEvent_t& event = sent.Record();
    event.type = 4;
    event.featureId[0] = 11;
    event.featureId[1] = 12;
    event.featureId[2] = 13;
    for (int i = 0; i < 4; ++i) {
        event.hitTest[i] = 21 + i;
    }
    const std::u16string longest(cvnAlarmEvent_t::kNameLength - 1, u'\u00E9');
    event.SetName(longest.c_str());
    event.distance = 250;
    event.count = 3;
    event.inside = 1;

    cvnCDataItem<cvnAlarmEvent_t> received(0x07000005, true);
    ASSERT_EQ(received.SetData(&sent), 0);
    const cvnAlarmEvent_t& copy = received.Record();
    EXPECT_EQ(copy.type, 4);
    EXPECT_EQ(copy.featureId[2], 13);
    EXPECT_EQ(copy.featureId[0], 11);
    EXPECT_EQ(copy.hitTest[0], 21);
    EXPECT_EQ(copy.hitTest[3], 24);
    EXPECT_EQ(std::u16string(copy.name), longest);
    EXPECT_EQ(copy.distance, 250);
    EXPECT_EQ(copy.count, 3);
    EXPECT_EQ(copy.inside, 1);

    // A source name that fills its array without a terminator still gives a terminated copy.
    cvnAlarmEvent_t unterminated;
    for (char16_t& unit : unterminated.name) {
        unit = u'x';
    }
    const cvnAlarmEvent_t cut(unterminated);
    EXPECT_EQ(std::u16string(cut.name), std::u16string(cvnAlarmEvent_t::kNameLength - 1, u'x'));

    EXPECT_TRUE(Form(event).empty());
    const cvnAlarmEvent_t before = event;
    cvnCSerialBuffer buffer;
    buffer.Attach(kPropagatedBytes.data(), static_cast<uint32_t>(kPropagatedBytes.size()), 0);
    EXPECT_EQ(event.DeSerialize(buffer), 0);
    EXPECT_EQ(buffer.GetRemaining(), kPropagatedBytes.size());
    EXPECT_EQ(event.type, before.type);
    EXPECT_EQ(event.count, before.count);
}

// A route result that counts its references; '+' and '-' note the order when asked to.
struct Counts {
    std::atomic<int> addRefs{0};
    std::atomic<int> releases{0};
    std::atomic<int> deleted{0};
    std::string* order = nullptr;
};

class CountedResult final : public cvnCRefCountedData {
public:
    CountedResult(Counts& counts, int32_t status)
        : cvnCRefCountedData(0x03000015, static_cast<int32_t>(sizeof(CountedResult)), true),
          m_counts(counts),
          m_status(status)
    {
    }
    ~CountedResult() override { ++m_counts.deleted; }

    int32_t AddRef() override
    {
        ++m_counts.addRefs;
        Note('+');
        return cvnCRefCountedData::AddRef();
    }
    int32_t Release() override
    {
        ++m_counts.releases;
        Note('-');
        return cvnCRefCountedData::Release();
    }
    int32_t Status() const { return m_status; }

private:
    void Note(char what)
    {
        if (m_counts.order != nullptr) {
            m_counts.order->push_back(what);
        }
    }

    Counts& m_counts;
    int32_t m_status;
};

using Holder = cvnCDataSmartPtr<CountedResult>;

TEST(BusSmartPtr, AssigningTheHeldObjectKeepsItAndNullEmptiesTheHolder)
{
    std::string order;
    Counts counts;
    counts.order = &order;
    auto* result = new CountedResult(counts, 3);
    {
        Holder holder;
        EXPECT_EQ(holder.Assign(result), result);
        EXPECT_EQ(holder.Assign(result), result);
        EXPECT_EQ(order, "++-");  // the new reference before the old one goes
        EXPECT_EQ(counts.deleted.load(), 0);
        EXPECT_EQ(holder.Reset(result), result);
        EXPECT_EQ(holder.Get(), result);

        EXPECT_EQ(holder.Assign(nullptr), nullptr);
        EXPECT_TRUE(holder.IsEmpty());
        EXPECT_EQ(counts.deleted.load(), 1);
    }
    // Destroying the now empty holder gave nothing back.
    EXPECT_EQ(counts.releases.load(), 3);
    EXPECT_EQ(counts.addRefs.load(), 3);
}

TEST(BusSmartPtr, AssignIfReadyTakesOnlyACompleteObject)
{
    struct Case {
        const char* what;
        bool offer;
        int32_t status;
        bool taken;
    };
    const Case cases[] = {
        {"complete", true, 3, true},
        {"still running", true, 2, false},
        {"failed", true, 4, false},
        {"nothing offered", false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Counts heldCounts;
        Counts offeredCounts;
        Holder holder(new CountedResult(heldCounts, 3));
        CountedResult* const held = holder.Get();
        Holder keeper(new CountedResult(offeredCounts, c.status));
        CountedResult* const offered = c.offer ? keeper.Get() : nullptr;

        EXPECT_EQ(holder.AssignIfReady(offered), c.taken ? offered : held);
        EXPECT_EQ(holder.Get(), c.taken ? offered : held);
        EXPECT_EQ(offeredCounts.addRefs.load(), c.taken ? 2 : 1);
        EXPECT_EQ(heldCounts.deleted.load(), c.taken ? 1 : 0);
    }
}

// Two threads copy a third holder while its object is swapped under them: every copy holds
// one of the two objects, and in the end each object is freed once with balanced counts.
TEST(BusSmartPtr, ConcurrentCopiesFromOneHolderStayBalanced)
{
    constexpr int kRounds = 20000;
    Counts counts;
    auto* first = new CountedResult(counts, 3);
    auto* second = new CountedResult(counts, 3);
    {
        Holder keepFirst(first);
        Holder keepSecond(second);
        Holder source(first);
        std::atomic<int> strays{0};
        auto copier = [&] {
            Holder mine;
            for (int i = 0; i < kRounds; ++i) {
                mine = source;
                CountedResult* got = mine.Get();
                if (got != first && got != second) {
                    ++strays;
                }
                CountedResult* read = source.Get();
                if (read != first && read != second) {
                    ++strays;
                }
                mine.Assign(nullptr);
            }
        };
        std::thread a(copier);
        std::thread b(copier);
        for (int i = 0; i < kRounds; ++i) {
            source.Assign(i % 2 == 0 ? second : first);
        }
        a.join();
        b.join();
        EXPECT_EQ(strays, 0);
        EXPECT_EQ(counts.deleted.load(), 0);
    }
    EXPECT_EQ(counts.deleted.load(), 2);
    EXPECT_EQ(counts.addRefs.load(), counts.releases.load());
}

}  // namespace
