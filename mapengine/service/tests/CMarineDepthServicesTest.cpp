// The marine chart handlers' depth tests once the depth services are installed: contours by
// the filter or the limits, area classes of both variants, depth units of the unit system.
#include "CMapView.h"
#include "CMarineDepthServices.h"
#include "CMarineTypeMap.h"
#include "DbMapUtilities.h"
#include "EngUnits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class MarineDepth : public ::testing::Test {
protected:
    void SetUp() override
    {
        MarineSetDepthServices(nullptr);
        CMarineDepthServices::Install();
        EngSetUnitSystem(kUnitSystemMetric);
    }
    void TearDown() override
    {
        MarineSetDepthServices(nullptr);
        MarineSetDepthSettings(MarineDepthSettings{});
        EngSetUnitSystem(kUnitSystemMetric);
    }
    // Depths in decimetres, big-endian.
    static std::vector<uint8_t> Depths(std::initializer_list<int32_t> decimetres)
    {
        std::vector<uint8_t> bytes;
        for (const int32_t d : decimetres) {
            const auto u = static_cast<uint32_t>(d);
            bytes.insert(bytes.end(), {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
                                       static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)});
        }
        return bytes;
    }
    static MarineRecord Record(uint8_t kind, const std::vector<uint8_t>& bytes)
    {
        MarineRecord record;
        record.kind = kind;
        record.payload = bytes.data();
        record.length = static_cast<uint32_t>(bytes.size());
        return record;
    }
    // Limit 1 is the leading depth, then limits 2-4.
    static MarineDepthSettings Limits(double l1, double l2, double l3, double l4)
    {
        MarineDepthSettings settings;
        settings.depth0 = l1;
        settings.depth1 = l2;
        settings.depth2 = l3;
        settings.depth3 = l4;
        return settings;
    }
};

TEST_F(MarineDepth, InstallKeepsServicesAlreadyInstalled)
{
    IMarineDepthServices* ours = MarineGetDepthServices();
    ASSERT_NE(ours, nullptr);
    EXPECT_NE(dynamic_cast<CMarineDepthServices*>(ours), nullptr);
    CMarineDepthServices other;
    MarineSetDepthServices(&other);
    CMarineDepthServices::Install();
    EXPECT_EQ(MarineGetDepthServices(), &other);
}

TEST_F(MarineDepth, ContoursByTheFilterOrTheLimits)
{
    struct Case {
        const char* what;
        MarineDepthSettings settings;
        bool second;
        int32_t decimetres;
        int32_t visible;
    };
    MarineDepthSettings filter = Limits(50, 20, 5, 10);
    filter.value1 = 0;
    MarineDepthSettings limitedFilter = filter;
    limitedFilter.value0 = 1;
    const Case cases[] = {
        {"the default filter matches every depth", MarineDepthSettings{}, false, 9000, 1},
        {"within the filter's depth", filter, false, 300, 1},
        {"past the filter's depth", filter, false, 600, 0},
        {"a limited filter matches nothing", limitedFilter, false, 300, 0},
        {"within limit 1", Limits(50, 20, 5, 10), true, 300, 1},
        {"past limit 1", Limits(50, 20, 5, 10), true, 600, 0},
        {"at limit 4", Limits(50, 20, 5, 10), true, 100, 0},
        {"at limit 3", Limits(50, 20, 5, 10), true, 50, 0},
        {"at 0", Limits(50, 20, 5, 10), true, 0, 0},
        {"limit 1 of 0 hides all", Limits(0, 20, 5, 10), true, 300, 0},
        {"a negative limit 1 hides none past it", Limits(-1, 0, 5, 10), true, 9000, 1},
    };
    for (const Case& c : cases) {
        MarineDepthSettings settings = c.settings;
        settings.useContourTest2 = c.second ? 1 : 0;
        MarineSetDepthSettings(settings);
        CDepthLineHandler line;
        const std::vector<uint8_t> bytes = Depths({c.decimetres});
        ASSERT_EQ(line.Decode(Record(13, bytes)), 1) << c.what;
        EXPECT_EQ(line.drawn, c.visible) << c.what;
        EXPECT_EQ(line.selectable, c.visible) << c.what;
    }
}

TEST_F(MarineDepth, AreaClassesOfBothVariants)
{
    struct Case {
        bool adaptive;
        int32_t shallow;
        int32_t deep;
        int32_t drawn;
        int16_t areaClass;
    };
    // Limits 2 and 4: 20 m and 10 m.
    const Case cases[] = {
        {false, 50, 250, 1, 1},     // shallower than limit 4
        {false, 150, 250, 1, 2},    // between limits 4 and 2
        {false, 250, 300, 0, 0},    // past limit 2: no class
        {false, 50, 0, 1, 0},       // dry
        {false, 0x7FFFFFFF, 250, 1, 1},   // unknown shallow depth
        {true, 50, 250, 1, 2},      // spans limit 2
        {true, 50, 50, 1, 1},       // flat and shallow
        {true, 150, 150, 1, 2},     // flat between the limits
        {true, 150, 100, 0, 0},     // shallow past deep
    };
    for (const Case& c : cases) {
        MarineDepthSettings settings = Limits(50, 20, 5, 10);
        settings.useAreaClass2 = c.adaptive ? 1 : 0;
        MarineSetDepthSettings(settings);
        CDepthAreaHandler area;
        const std::vector<uint8_t> bytes = Depths({c.shallow, c.deep});
        ASSERT_EQ(area.Decode(Record(12, bytes)), 1);
        EXPECT_EQ(area.drawn, c.drawn) << c.adaptive << " " << c.shallow << " " << c.deep;
        EXPECT_EQ(area.hasFill, c.drawn) << c.adaptive << " " << c.shallow << " " << c.deep;
        if (c.drawn) {
            EXPECT_EQ(area.areaClass, c.areaClass) << c.adaptive << " " << c.shallow << " " << c.deep;
        }
    }
    // The adaptation lasts for the one area: the settings stay as the view set them.
    EXPECT_EQ(MarineGetDepthSettings().depth2, 5.0);
    EXPECT_EQ(MarineGetDepthSettings().depth3, 10.0);
}

// The drawing parameters a view sets are the record the handlers read: the mode picks the
// contour filter (0 all, 1 up to the first value, 2 none), the second and fourth values are the
// area limits, the option word's low byte shows the depth spots.
TEST_F(MarineDepth, TheViewsDrawingParametersAreTheSettingsTheHandlersRead)
{
    struct Case {
        const char* what;
        int32_t mode;
        uint32_t options;
        double second, fourth;
        int32_t contourAt60m;
        int spotDecoded;
        int16_t areaClass;   // of an area from 15 m to 25 m
    };
    const Case cases[] = {
        {"mode 0, spots shown", 0, 0x000001u, 20.0, 10.0, 1, 1, 2},
        {"mode 1 filters past the first value", 1, 0x000001u, 20.0, 10.0, 0, 1, 2},
        {"mode 2, spots hidden, limits 30 m and 20 m", 2, 0xFFFF00u, 30.0, 20.0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapView::SetDrawParams(50.0, c.second, 5.0, c.fourth, c.mode, 0, c.options);
        CDepthLineHandler line;
        ASSERT_EQ(line.Decode(Record(13, Depths({600}))), 1);
        EXPECT_EQ(line.drawn, c.contourAt60m);
        CDepthSpotHandler spot;
        const std::vector<uint8_t> spotBytes = {0x40, 0x07};
        EXPECT_EQ(spot.Decode(Record(11, spotBytes)), c.spotDecoded);
        CDepthAreaHandler area;
        ASSERT_EQ(area.Decode(Record(12, Depths({150, 250}))), 1);
        EXPECT_EQ(area.drawn, 1);
        EXPECT_EQ(area.areaClass, c.areaClass);
    }
}

TEST_F(MarineDepth, DepthsInTheUnitSystem)
{
    CMarineDepthServices services;
    char text[4] = "xyz";
    EXPECT_DOUBLE_EQ(services.FormatUnit(3.5, MarineDepthUnit{}, text, sizeof text), 3.5);
    EXPECT_STREQ(text, "m");
    EngSetUnitSystem(kUnitSystemStatute);
    EXPECT_NEAR(services.FormatUnit(2.0, MarineDepthUnit{}, text, sizeof text), 6.5616798, 1e-6);
    EXPECT_STREQ(text, "ft");
    char small[2] = "x";
    services.FormatUnit(2.0, MarineDepthUnit{}, small, sizeof small);
    EXPECT_STREQ(small, "f") << "cut to size";
}

}  // namespace
