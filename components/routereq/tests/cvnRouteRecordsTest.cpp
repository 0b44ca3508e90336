#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cvnCIntArray.h"
#include "cvnOptionalPartsRecord.h"
#include "cvnRCSegmentPairArray.h"
#include "cvnRoadSegmentList.h"
#include "cvnRouteRequestParts.h"
#include "cvnRouteStop.h"

namespace {

std::vector<int32_t> Values(const cvnCIntArray& array)
{
    return std::vector<int32_t>(array.GetValues(), array.GetValues() + array.GetCount());
}

cvnRouteStop_t Stop(int n)
{
    cvnRouteStop_t stop;
    stop.value = static_cast<uint8_t>(n);
    stop.flag = 1;
    for (int i = 0; i < cvnStopInfo_t::kValues; ++i) {
        stop.info.values[i] = n * 10 + i;
    }
    stop.info.kind = 3;
    stop.info.value = -n;
    for (int i = 0; i < cvnStopInfo_t::kTexts; ++i) {
        // Long enough to live on the heap.
        stop.info.texts[i] =
            u"stop " + std::u16string(40, static_cast<char16_t>(u'a' + n)) + static_cast<char16_t>(u'0' + i);
    }
    return stop;
}

void ExpectStop(const cvnRouteStop_t& stop, int n)
{
    const cvnRouteStop_t expected = Stop(n);
    EXPECT_EQ(stop.value, expected.value);
    EXPECT_EQ(stop.flag, expected.flag);
    EXPECT_EQ(stop.info.kind, expected.info.kind);
    EXPECT_EQ(stop.info.value, expected.info.value);
    for (int i = 0; i < cvnStopInfo_t::kValues; ++i) {
        EXPECT_EQ(stop.info.values[i], expected.info.values[i]);
    }
    for (int i = 0; i < cvnStopInfo_t::kTexts; ++i) {
        EXPECT_EQ(stop.info.texts[i], expected.info.texts[i]);
    }
}

TEST(IntArray, AssignCopiesOrEmpties)
{
    const int32_t source[] = {7, -8, 9};
    struct Case {
        const char* what;
        uint32_t count;
        const int32_t* values;
        int result;
        std::vector<int32_t> contents;
    };
    const Case cases[] = {
        {"three values", 3, source, 0, {7, -8, 9}},
        {"zero count", 0, source, -1, {}},
        {"null values", 2, nullptr, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cvnCIntArray array;
        array.Append(1);
        EXPECT_EQ(array.Assign(c.count, c.values), c.result);
        EXPECT_EQ(Values(array), c.contents);
        EXPECT_EQ(array.GetValues() == nullptr, c.contents.empty());
    }

    // Its own values as the source.
    cvnCIntArray array;
    ASSERT_EQ(array.Assign(3, source), 0);
    EXPECT_EQ(array.Assign(2, array.GetValues() + 1), 0);
    EXPECT_EQ(Values(array), (std::vector<int32_t>{-8, 9}));
}

TEST(IntArray, CopiesAndAppendsOwnTheirValues)
{
    cvnCIntArray array;
    for (int32_t v : {4, 5, 6}) {
        array.Append(v);
    }
    EXPECT_EQ(Values(array), (std::vector<int32_t>{4, 5, 6}));

    cvnCIntArray copy;
    copy.Append(99);
    copy = array;
    EXPECT_EQ(Values(copy), Values(array));
    EXPECT_NE(copy.GetValues(), array.GetValues());
    array.Clear();
    EXPECT_EQ(Values(copy), (std::vector<int32_t>{4, 5, 6}));

    const int32_t* before = copy.GetValues();
    copy = copy;
    EXPECT_EQ(copy.GetValues(), before);
    copy = cvnCIntArray();
    EXPECT_EQ(copy.GetCount(), 0u);
    EXPECT_EQ(copy.GetValues(), nullptr);
}

TEST(RouteStopArray, CopiesOwnTheirTexts)
{
    const cvnRouteStop_t stops[] = {Stop(1), Stop(2)};
    cvnRouteStopArray source;
    ASSERT_EQ(source.Assign(2, stops), 0);

    cvnRouteStopArray copy(source);
    ASSERT_EQ(copy.GetCount(), 2u);
    EXPECT_NE(copy.GetStops(), source.GetStops());
    for (uint32_t i = 0; i < 2; ++i) {
        for (int t = 0; t < cvnStopInfo_t::kTexts; ++t) {
            EXPECT_NE(copy.GetStops()[i].info.texts[t].data(), source.GetStops()[i].info.texts[t].data());
        }
    }
    source.Clear();
    EXPECT_EQ(source.GetCount(), 0u);
    EXPECT_EQ(source.GetStops(), nullptr);
    ExpectStop(copy.GetStops()[0], 1);
    ExpectStop(copy.GetStops()[1], 2);

    // Assigned to itself, or from its own stops: unchanged.
    const cvnRouteStop_t* before = copy.GetStops();
    copy = copy;
    EXPECT_EQ(copy.GetStops(), before);
    ASSERT_EQ(copy.Assign(1, copy.GetStops() + 1), 0);
    ASSERT_EQ(copy.GetCount(), 1u);
    ExpectStop(copy.GetStops()[0], 2);
}

TEST(RouteStopArray, RefusedAssignmentsLeaveItEmpty)
{
    const cvnRouteStop_t stops[] = {Stop(1)};
    struct Case {
        const char* what;
        uint32_t count;
        const cvnRouteStop_t* stops;
    };
    const Case cases[] = {
        {"zero count", 0, stops},
        {"null stops", 1, nullptr},
        {"more than 65535 stops", cvnRouteStopArray::kMaxStops + 1, stops},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cvnRouteStopArray array;
        ASSERT_EQ(array.Assign(1, stops), 0);
        EXPECT_EQ(array.Assign(c.count, c.stops), -1);
        EXPECT_EQ(array.GetCount(), 0u);
        EXPECT_EQ(array.GetStops(), nullptr);
    }
}

TEST(RouteRequestParts, NewRecordsHaveTheirDefaults)
{
    const cvnRouteStop_t stop;
    EXPECT_EQ(stop.info.kind, 1);
    for (int i = 0; i < cvnStopInfo_t::kValues; ++i) {
        EXPECT_EQ(stop.info.values[i], 0);
    }
    for (int i = 0; i < cvnStopInfo_t::kTexts; ++i) {
        EXPECT_TRUE(stop.info.texts[i].empty());
    }

    const cvnRouteLocation_t location;
    EXPECT_EQ(location.match.distanceFromStart, 10);
    EXPECT_EQ(location.match.distanceToEnd, 10);
    EXPECT_EQ(location.match.fraction, 0x80u);
    EXPECT_EQ(location.match.state, 2);
    EXPECT_FALSE(location.match.segment.IsFilled());
    EXPECT_EQ(location.match.routeSegment.attributes, CRoadSegment::kEmptyAttributes);
    EXPECT_EQ(location.match.qualityClass, 0);
    EXPECT_EQ(location.stop.kind, 1);

    const cvnRouteRequestBody_t body;
    EXPECT_EQ(body.count, 0u);
    EXPECT_EQ(body.flag, 0);
    EXPECT_EQ(body.value, 500);
    EXPECT_EQ(body.stops.GetCount(), 0u);
    EXPECT_EQ(body.secondStop.kind, 1);

    const cvnRouteOptions_t options;
    EXPECT_EQ(options.valueCount, 1);
    EXPECT_EQ(options.values[0], 16);
    EXPECT_EQ(options.integers.GetCount(), 0u);
    for (uint8_t flag : options.flags) {
        EXPECT_EQ(flag, 0);
    }
    EXPECT_TRUE(options.firstList.empty());
    EXPECT_TRUE(options.secondList.empty());
}

TEST(OptionalPartsRecord, PartsAreCopiedIntoTheRecordsOwnStorage)
{
    cvnOptionalPart1_t first;
    first.values[0] = 3;
    first.values[19] = 0x7F;
    cvnOptionalPart3_t third;
    third.bytes[79] = 0x33;

    cvnOptionalPartsRecord_t record;
    record.Set(&first, nullptr, &third, nullptr);
    ASSERT_NE(record.first, nullptr);
    EXPECT_NE(record.first, &first);
    EXPECT_EQ(record.first->values[19], 0x7F);
    EXPECT_EQ(record.second, nullptr);
    EXPECT_EQ(record.third->bytes[79], 0x33);
    EXPECT_EQ(record.fourth, nullptr);
    first.values[0] = 4;
    EXPECT_EQ(record.first->values[0], 3);

    // Only the first part, as the guidance configuration sends it; then a copy of that.
    record.Set(&first, nullptr, nullptr, nullptr);
    EXPECT_EQ(record.third, nullptr);
    cvnOptionalPartsRecord_t copy;
    copy.Set(nullptr, nullptr, nullptr, nullptr);
    copy = record;
    ASSERT_NE(copy.first, nullptr);
    EXPECT_NE(copy.first, record.first);
    EXPECT_EQ(copy.first->values[0], 4);
    EXPECT_EQ(copy.second, nullptr);
    EXPECT_EQ(copy.third, nullptr);
    EXPECT_EQ(copy.fourth, nullptr);
    const cvnOptionalPartsRecord_t constructed(record);
    EXPECT_NE(constructed.first, record.first);
    EXPECT_EQ(constructed.first->values[0], 4);

    const cvnOptionalPart1_t* before = copy.first;
    copy = copy;
    EXPECT_EQ(copy.first, before);
}

TEST(RCSegmentPairArray, RemoveAtKeepsTheOrderOfTheRest)
{
    struct Case {
        uint32_t index;
        std::vector<uint32_t> remaining;  // record numbers of the first segments
    };
    const Case cases[] = {
        {0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}, {3, {1, 2, 3}},  // beyond the count: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        std::vector<cvnRCSegmentPair> storage(5);
        for (uint32_t i = 0; i < 3; ++i) {
            storage[i].first.featureId.recordNumber = i + 1;
            storage[i].second.featureId.recordNumber = 100 + i + 1;
        }
        cvnRCSegmentPairArray pairs;
        pairs.entries = storage.data();
        pairs.capacity = 5;
        pairs.count = 3;
        pairs.growthStep = 10;
        pairs.RemoveAt(c.index);
        EXPECT_EQ(pairs.entries, storage.data());
        EXPECT_EQ(pairs.capacity, 5u);
        ASSERT_EQ(pairs.count, c.remaining.size());
        for (uint32_t i = 0; i < pairs.count; ++i) {
            EXPECT_EQ(pairs.entries[i].first.featureId.recordNumber, c.remaining[i]);
            EXPECT_EQ(pairs.entries[i].second.featureId.recordNumber, 100 + c.remaining[i]);
        }
    }
}

TEST(RoadSegmentList, ClearFreesTheSegments)
{
    cvnRoadSegmentList list;
    list.segments = new CRoadSegment[4];
    list.count = 4;
    list.Clear();
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.segments, nullptr);
    list.segments = new CRoadSegment[2];  // freed by the destructor
    list.count = 2;
}

}  // namespace
