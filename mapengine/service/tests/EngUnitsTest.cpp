// The unit system: conversions (reference values from GNU units, except the nautical mile of
// 1853 m that the maps were made with), scaling to a sensible unit, formatting, splitting into
// whole parts and the listeners of a change of system.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "EngMeasureFormat.h"
#include "EngUnits.h"

namespace {

class EngUnitsTest : public ::testing::Test {
protected:
    void SetUp() override { EngSetUnitSystem(kUnitSystemMetric); }
    void TearDown() override
    {
        for (uint32_t i = 0; i < kUnitListenerSlots; ++i) {
            EngUnregisterUnitListener(i);   // none may outlive its test
        }
        EngSetUnitSystem(kUnitSystemMetric);
    }
};

std::string Format(double value, EngUnitDescriptor unit, int decimals, uint32_t size = 64)
{
    char text[64];
    std::memset(text, 'x', sizeof text);
    EngFormatValue(value, unit, text, size, decimals);
    return text;
}

TEST_F(EngUnitsTest, ConvertsIntoTheSystemsUnits)
{
    const struct {
        int32_t system;
        double value;
        EngUnitDescriptor unit;
        EngUnitDescriptor expectedUnit;
        double expected;
    } cases[] = {
        {kUnitSystemMetric, 1.0, {0, kUnitMi}, {0, kUnitKm}, 1.609344},        // units: 1 mi = 1.609344 km
        {kUnitSystemMetric, 10.0, {0, kUnitFt}, {0, kUnitM}, 3.048},           // units: 10 ft = 3.048 m
        {kUnitSystemStatute, 1.0, {0, kUnitM}, {0, kUnitFt}, 3.2808399},       // units: 1 m = 3.2808399 ft
        {kUnitSystemNauticalImperial, 1.0, {0, kUnitCm}, {0, kUnitIn}, 0.39370079},
        {kUnitSystemStatute, 1.0, {1, kUnitKmh}, {1, kUnitMph}, 0.62137119},   // units: 1 km/h = 0.62137119 mph
        // GNU units gives 1.0799 nmi for 2 km (1852 m); the maps' nautical mile is 1853 m.
        {kUnitSystemNauticalMetric, 2.0, {0, kUnitKm}, {0, kUnitNm}, 1.0793308},
        {kUnitSystemMetric, 1.0, {1, kUnitKnot}, {1, kUnitKmh}, 1.853},
        {kUnitSystemStatute, 1.0, {0, kUnitNm}, {0, kUnitMi}, 1.1514008},     // 1853 m, not units' 1.1507794
        {kUnitSystemStatute, 7.0, {0, kUnitMm}, {0, kUnitMm}, 7.0},            // mm stays in every system
        {kUnitSystemStatute, 7.0, {3, kUnitMin}, {3, kUnitMin}, 7.0},          // time passes
        {kUnitSystemMetric, 7.0, {0, kUnitKmh}, {5, kUnitNone}, 7.0},          // a speed unit as a length
        {kUnitSystemMetric, 7.0, {9, 3}, {5, kUnitNone}, 7.0},                 // no such quantity
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "system " << c.system << ", unit " << c.unit.unit);
        EngSetUnitSystem(c.system);
        EngUnitDescriptor out;
        double value = 0;
        EngConvertToSystem(&out, c.value, c.unit, &value);
        EXPECT_EQ(out.quantity, c.expectedUnit.quantity);
        EXPECT_EQ(out.unit, c.expectedUnit.unit);
        EXPECT_NEAR(value, c.expected, 1e-7);
    }
}

TEST_F(EngUnitsTest, AutoScaleTakesTheLargestUnitOfAtLeastOne)
{
    const struct {
        int32_t system;
        double value;
        EngUnitDescriptor unit;
        int32_t expectedUnit;
        double expected;
    } cases[] = {
        {kUnitSystemMetric, 0.5, {0, kUnitM}, kUnitCm, 50.0},
        {kUnitSystemMetric, 0.005, {0, kUnitM}, kUnitMm, 5.0},
        {kUnitSystemMetric, 1500.0, {0, kUnitM}, kUnitKm, 1.5},
        {kUnitSystemStatute, 0.0328084, {0, kUnitFt}, kUnitMm, 10.0},   // below 1 in mi, ft and in
        {kUnitSystemNauticalMetric, 3706.0, {0, kUnitM}, kUnitNm, 2.0},
        {kUnitSystemMetric, 5400.0, {3, kUnitSec}, kUnitHour, 1.5},
        {kUnitSystemMetric, 0.5, {3, kUnitMin}, kUnitSec, 30.0},
        {kUnitSystemMetric, 370.0, {4, kUnitDeg}, kUnitDeg, 10.0},
        {kUnitSystemMetric, -370.0, {4, kUnitDeg}, kUnitDeg, 350.0},
        {kUnitSystemMetric, 1e-9, {0, kUnitKm}, kUnitKm, 0.0},
        {kUnitSystemMetric, 12.0, {1, kUnitKmh}, kUnitKmh, 12.0},       // speeds are not scaled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of unit " << c.unit.unit);
        EngSetUnitSystem(c.system);
        EngUnitDescriptor out;
        double value = 0;
        EngAutoScale(&out, c.value, c.unit, &value);
        EXPECT_EQ(out.unit, c.expectedUnit);
        EXPECT_NEAR(value, c.expected, 1e-6);
    }
}

TEST_F(EngUnitsTest, FormatWritesTheNumberUnquotedWithItsDecimals)
{
    EXPECT_EQ(Format(1500.0, {0, kUnitM}, 2), "1.50 km");
    EXPECT_EQ(Format(1500.0, {0, kUnitM}, 1), "1.5 km");
    EXPECT_EQ(Format(0.5, {0, kUnitM}, 2), "50 sm");          // integral after scaling
    EXPECT_EQ(Format(-2.25, {3, kUnitHour}, 0), "-2 hr");     // no decimals asked
    EXPECT_EQ(Format(12345.678, {0, kUnitKm}, 3), "12345.678 km");
    EXPECT_EQ(Format(5.0, {5, kUnitNone}, 2), "5 ");
    // Beyond the 32-bit range an integral value is no integer to "%d".
    EXPECT_EQ(Format(5e12, {0, kUnitKm}, 1), "5000000000000.0 km");
    EXPECT_EQ(Format(1500.0, {0, kUnitM}, 2, 4), "1.5");       // cut to size - 1
    EXPECT_EQ(Format(1500.0, {0, kUnitM}, 99), "1.50000000000000000 km");   // at most 17 decimals

    EngSetUnitSystem(kUnitSystemStatute);
    EXPECT_EQ(Format(0.01, {0, kUnitM}, 2), "10 mm");
    EngSetUnitSystem(kUnitSystemNauticalMetric);
    EXPECT_EQ(Format(2.0, {0, kUnitKm}, 4), "1.0793 nm");
}

TEST_F(EngUnitsTest, FormatEndsForValuesThatAreNotNumbers)
{
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Format(infinity, {0, kUnitKm}, 2), "inf km");
    EXPECT_EQ(Format(-infinity, {5, kUnitNone}, 2), "-inf ");
    EXPECT_EQ(Format(std::numeric_limits<double>::quiet_NaN(), {0, kUnitKm}, 2).substr(0, 3), "nan");
}

TEST_F(EngUnitsTest, FormatUnitValueConvertsWithoutScaling)
{
    char text[8];
    EngSetUnitSystem(kUnitSystemStatute);
    EXPECT_NEAR(EngFormatUnitValue(1.0, {0, kUnitKm}, text, sizeof text), 0.62137119, 1e-7);
    EXPECT_STREQ(text, "mi");
    EXPECT_NEAR(EngFormatUnitValue(100.0, {1, kUnitKmh}, text, 3), 62.137119, 1e-5);
    EXPECT_STREQ(text, "mi");
    EXPECT_NEAR(EngFormatUnitValue(2.0, {0, kUnitM}, nullptr, 0), 6.5616798, 1e-6);
}

TEST_F(EngUnitsTest, SplitAndJoinWholeParts)
{
    const struct {
        double value;
        EngUnitDescriptor unit;
        struct {
            double value;
            int32_t unit;
        } parts[4];
        double joined;   // in the original unit
    } cases[] = {
        {1.25, {0, kUnitKm}, {{1, kUnitKm}, {250, kUnitM}, {0, kUnitNone}, {0, kUnitNone}}, 1.25},
        {1.375, {3, kUnitHour}, {{1, kUnitHour}, {22, kUnitMin}, {30, kUnitSec}, {0, kUnitNone}}, 1.375},
        {10.5625, {4, kUnitDeg}, {{10, kUnitDeg}, {33, kUnitArcMin}, {45, kUnitArcSec}, {0, kUnitNone}}, 10.5625},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EngSplitValue(c.value, c.unit);
        for (uint32_t i = 0; i < 4; ++i) {
            EngUnitDescriptor unit;
            const double value = EngGetSplitPart(i, &unit);
            EXPECT_EQ(value, c.parts[i].value) << "part " << i;
            if (c.parts[i].value != 0) {
                EXPECT_EQ(unit.unit, c.parts[i].unit) << "part " << i;
            }
        }
        EXPECT_NEAR(EngJoinSplit(c.unit), c.joined, 1e-9);
    }
    EngSplitValue(1.25, {0, kUnitKm});
    EXPECT_NEAR(EngJoinSplit({0, kUnitM}), 1250.0, 1e-9);
    EXPECT_EQ(EngJoinSplit({3, kUnitSec}), 0.0);   // another quantity
    EngUnitDescriptor untouched{7, 7};
    EXPECT_EQ(EngGetSplitPart(4, &untouched), 0.0);
    EXPECT_EQ(untouched.quantity, 7);
    EngClearSplit();
    EXPECT_EQ(EngJoinSplit({0, kUnitM}), 0.0);
}

TEST_F(EngUnitsTest, DegreesMinutesSeconds)
{
    const struct {
        double degrees;
        double d, m, s;
    } cases[] = {
        {-10.5, -10, 30, 0},
        {10.5625, 10, 33, 45},
        {0.5, 0, 30, 0},
        {-0.0125, 0, 0, 45},
        {0.0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        double d = 1;
        double m = 1;
        double s = 1;
        EngDegreesToDms(c.degrees, &d, &m, &s);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(s, c.s);
    }
    EXPECT_DOUBLE_EQ(EngDmsToDegrees(-10, 30, 0), -10.5);
    EXPECT_DOUBLE_EQ(EngDmsToDegrees(10, 33, 45), 10.5625);
}

struct CountingListener final : IUnitListener {
    void OnUnitSystemChanged() override { order.push_back(id); }
    int id = 0;
    std::vector<int>& order;
    CountingListener(int i, std::vector<int>& o) : id(i), order(o) {}
};

TEST_F(EngUnitsTest, ListenersHearAChangeInSlotOrder)
{
    std::vector<int> order;
    std::vector<CountingListener> listeners;
    for (int i = 0; i < 11; ++i) {
        listeners.emplace_back(i, order);
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(EngRegisterUnitListener(&listeners[static_cast<size_t>(i)]), i);
    }
    EXPECT_EQ(EngRegisterUnitListener(&listeners[10]), kNoUnitListenerSlot);
    EngUnregisterUnitListener(3);
    EngUnregisterUnitListener(10);   // ignored
    EXPECT_EQ(EngRegisterUnitListener(&listeners[10]), 3);
    EngSetUnitSystem(kUnitSystemStatute);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 10, 4, 5, 6, 7, 8, 9}));
}

TEST_F(EngUnitsTest, TheMapDatabaseFormatsThroughTheUnitSystem)
{
    char text[32];
    EngFormatMeasure(1500.0, {0, kUnitM}, text, sizeof text, 1);
    EXPECT_STREQ(text, "1500");   // the stand-in: no conversion, no unit
    EngInstallUnitFormatter();
    EngFormatMeasure(1500.0, {0, kUnitM}, text, sizeof text, 1);
    EXPECT_STREQ(text, "1.5 km");
    EngSetMeasureFormatter(nullptr);
}

}  // namespace
