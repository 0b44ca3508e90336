// The position arrow drawn by the real drawer over a map view: its four shapes about the
// position, its size and colours from the setting, the guidance record and the route state, the
// view's strict edges and the date line, and the bus values it keeps.
#include "DrawerViewTest.h"

#include "MapPositionArrow.h"
#include "SettingsItems.h"
#include "UserLayerTestSupport.h"
#include "cvnCManager.h"
#include "cvnOffRoadGuidanceData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace drawertest;
using namespace userlayertest;

constexpr int32_t kArrowList = 16;

// A frame vertex relative to the position.
struct Vertex {
    int32_t x, y;
    bool operator==(const Vertex& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& out, const Vertex& v) { return out << "(" << v.x << ", " << v.y << ")"; }

uint16_t Rgb565(uint32_t red, uint32_t green, uint32_t blue)
{
    return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

class PositionArrowTest : public DrawerViewTest {
protected:
    void SetUp() override
    {
        DrawerViewTest::SetUp();
        if (drawer_ != nullptr)
            drawer_->AddOverlayItem(&arrow, kArrowList);
    }
    void TearDown() override
    {
        if (drawer_ != nullptr)
            drawer_->RemoveOverlayItem(&arrow, kArrowList);
        DrawerViewTest::TearDown();
    }

    // The renderer's position record: latitude, longitude, a third value.
    void Position(double latitude, double longitude)
    {
        const double home[3] = {latitude, longitude, 0.0};
        std::memcpy(drawer().homePosition.data(), home, sizeof home);
    }
    // The position where the view's centre pixel shows.
    void PositionAtCentre()
    {
        const MapPoint centre = PlaneAt(kWidth / 2, kHeight / 2);
        Position(-centre.y, centre.x);
    }
    ScreenPoint ScreenOfPosition()
    {
        double home[3];
        std::memcpy(home, drawer().homePosition.data(), sizeof home);
        return view().GeoToView(MapPoint{home[1], -home[0]});
    }
    // One whole frame; the fills the overlay list made.
    const std::vector<std::vector<int32_t>>& Frame()
    {
        canvas_.fills.clear();
        canvas_.calls.clear();
        drawer().DrawFrame(1, 0, 0, 0, 0);
        return canvas_.fills;
    }
    std::vector<Vertex> Relative(const std::vector<int32_t>& fill)
    {
        const ScreenPoint at = ScreenOfPosition();
        std::vector<Vertex> vertices;
        for (size_t i = 0; i + 1 < fill.size(); i += 2)
            vertices.push_back({fill[i] - at.x, fill[i + 1] - at.y});
        return vertices;
    }
    // The colour of each fill, from the canvas's record of the calls.
    std::vector<uint32_t> FillColours()
    {
        std::vector<uint32_t> colours;
        for (const std::string& call : canvas_.calls) {
            if (call.rfind("fill", 0) == 0)
                colours.push_back(static_cast<uint32_t>(std::stoul(call.substr(call.find('#') + 1))));
        }
        return colours;
    }

    PositionArrowUserData arrow;
};

TEST_F(PositionArrowTest, AtSizeOneFourBandsHangTheNotchTwentyPixelsBelowThePosition)
{
    PositionAtCentre();
    const auto& fills = Frame();
    ASSERT_EQ(fills.size(), 4u);

    // L = 50, H = 17, D = 9, moved down by 2 x (50 / 5); the inner corners 4 pixels inside.
    const std::vector<Vertex> left = {{0, -30}, {0, -15}, {-10, 21}, {0, 16}, {0, 20}, {-17, 29}, {0, -30}};
    const std::vector<Vertex> right = {{0, -30}, {17, 29}, {0, 20}, {0, 16}, {10, 21}, {0, -15}, {0, -30}};
    auto shadowOf = [](std::vector<Vertex> v) {
        for (Vertex& p : v)
            p = {p.x + 1, p.y + 2};
        return v;
    };
    EXPECT_EQ(Relative(fills[0]), shadowOf(left)) << "the shadow first, one right and two down";
    EXPECT_EQ(Relative(fills[1]), shadowOf(right));
    EXPECT_EQ(Relative(fills[2]), left);
    EXPECT_EQ(Relative(fills[3]), right);
    EXPECT_EQ(Relative(fills[2])[4], (Vertex{0, 20})) << "the notch";
    // No route: blue halves over a black shadow; each band's outline too, one pixel wide.
    EXPECT_EQ(FillColours(), (std::vector<uint32_t>{0, 0, Rgb565(0x7F, 0x7F, 0xFF), Rgb565(0x3F, 0x3F, 0xFF)}));
    size_t outlines = 0;
    for (const std::string& call : canvas_.calls)
        outlines += call.rfind("wide", 0) == 0 && call.find(",1 #") != std::string::npos ? 1 : 0;
    EXPECT_EQ(outlines, 4u * 6u) << "every band's six edges";

    // The heading turns the arrow about the position: 90 degrees puts the tip to the right.
    arrow.SetHeading(90);
    const auto& turned = Frame();
    ASSERT_EQ(turned.size(), 4u);
    const Vertex tip = Relative(turned[2])[0];
    EXPECT_NEAR(tip.x, 30, 1);
    EXPECT_NEAR(tip.y, 0, 1);
    EXPECT_EQ(arrow.ZoomLevel(), symbols_.GetLevel());
}

TEST_F(PositionArrowTest, OnlyAPositionStrictlyInsideTheViewIsDrawn)
{
    PositionAtCentre();
    ASSERT_EQ(Frame().size(), 4u);
    const RasterViewArea area = drawer().VisibleArea();
    const double midLatitude = (area.north + area.south) / 2;
    const double midLongitude = (area.west + area.east) / 2;
    const double inside = 1e-9;
    struct Case {
        const char* what;
        double latitude, longitude;
        size_t fills;
    } cases[] = {
        {"on the west edge", midLatitude, area.west, 0},
        {"just east of the west edge", midLatitude, area.west + inside, 4},
        {"on the east edge", midLatitude, area.east, 0},
        {"on the north edge", area.north, midLongitude, 0},
        {"on the south edge", area.south, midLongitude, 0},
        {"just north of the south edge", area.south + inside, midLongitude, 4},
        {"a turn away, east of the view", midLatitude, midLongitude + 360.0, 4},
    };
    for (const Case& c : cases) {
        Position(c.latitude, c.longitude);
        EXPECT_EQ(Frame().size(), c.fills) << c.what;
    }
}

TEST_F(PositionArrowTest, AcrossTheDateLineThePositionIsDrawnOnTheSideTheViewShows)
{
    // A view centred just west of 180: its east edge lies past 180.
    port_->SetCenterAndRotation(179.999, -10.0, 5000.0, 0.0);
    ASSERT_EQ(Frame().size(), 0u) << "the position at 0, 0 is far away";
    const RasterViewArea area = drawer().VisibleArea();
    ASSERT_GT(area.east, 180.0);
    const double longitude = area.east - 360.0 - (area.east - 180.0) / 2;  // just east of -180
    Position(10.0, longitude);
    const auto& fills = Frame();
    ASSERT_EQ(fills.size(), 4u);
    const ScreenPoint at = view().GeoToView(MapPoint{longitude + 360.0, -10.0});
    EXPECT_GT(at.x, kWidth / 2);
    EXPECT_LT(at.x, kWidth);
    EXPECT_EQ(fills[2][0], at.x) << "the tip above the position, east of the centre";
    EXPECT_EQ(fills[2][1], at.y - 30);

    // A view whose longitudes wrap (west above east) holds the position a turn on, too.
    const double home[3] = {0.0, -175.0, 0.0};
    int32_t words[6];
    std::memcpy(words, home, sizeof home);
    const double wrapped[4] = {170.0, 5.0, -170.0, -5.0};
    EXPECT_EQ(arrow.Prepare(wrapped, 3, words), 1);
    OverlayPartB part;
    ASSERT_EQ(arrow.Next(&part), 1);
    EXPECT_EQ(part.point[0], 185.0);
    EXPECT_EQ(part.point[1], 0.0);
    arrow.Finish();
    EXPECT_EQ(arrow.Next(&part), 0) << "nothing after the pass";
}

TEST_F(PositionArrowTest, TheSizeSettingScalesTheArrowAndPicksThePlainOrColouredIcon)
{
    PositionAtCentre();
    struct Case {
        int32_t value;
        float factor;
        bool coloured;
        int32_t tip, notch;  // pixels above and below the position
    } cases[] = {
        {0, 0.7f, true, 35 - 14, 14}, {1, 1.0f, true, 30, 20},  {2, 1.3f, true, 65 - 26, 26},
        {3, 1.7f, true, 85 - 34, 34}, {4, 0.7f, false, 21, 14}, {7, 1.7f, false, 51, 34},
        // Not a size: the last one stays, the icon is the plain one.
        {9, 1.7f, false, 51, 34},     {6, 1.3f, false, 39, 26}, {-1, 1.3f, true, 39, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        arrow.ApplyLocationIcon(c.value);
        EXPECT_EQ(arrow.SizeFactor(), c.factor);
        EXPECT_EQ(arrow.IsColoured(), c.coloured);
        const auto& fills = Frame();
        ASSERT_EQ(fills.size(), 4u);
        const std::vector<Vertex> shape = Relative(fills[2]);
        EXPECT_EQ(shape[0], (Vertex{0, -c.tip}));
        EXPECT_EQ(shape[4], (Vertex{0, c.notch}));
    }
}

TEST_F(PositionArrowTest, ColoursFollowTheRouteAndHowFarTheHeadingIsOffTheTarget)
{
    using Colours = PositionArrowUserData::Colours;
    struct Case {
        const char* what;
        bool route, coloured;
        int32_t bearing, heading;
        Colours expected;
    } cases[] = {
        {"no route", false, true, 0, 90, {0x7F7FFF, 0x3F3FFF}},
        {"a route, plain icon", true, false, 0, 90, {0x4979BB, 0x003C96}},
        {"straight at the target", true, true, 45, 45, {0xA2D661, 0x6FBD0D}},
        // r = 2: -38 >> 8 is -1, where a division would give 0.
        {"one degree off", true, true, 1, 0, {0xA2D561, 0x70BC0D}},
        {"350 against 10 is 20 off", true, true, 350, 10, {0xB6D161, 0x8EB70D}},
        {"89 off", true, true, 0, 89, {0xFDC362, 0xFDA30E}},
        {"90 off: orange", true, true, 90, 0, {0xFFC363, 0xFFA30F}},
        {"180 off: red", true, true, 180, 0, {0xEB8563, 0xDD3A12}},
        {"-180 is as far", true, true, 0, -180, {0xEB8563, 0xDD3A12}},
        {"words beyond a turn", true, true, 710, -10, {0xA2D661, 0x6FBD0D}},
        // The lowest word is -128 degrees on: no channel runs over into the next.
        {"the lowest bearing word", true, true, INT32_MIN, 0, {0xF6A863, 0xF07610}},
    };
    for (const Case& c : cases) {
        const Colours got = PositionArrowUserData::ArrowColours(c.route, c.coloured, c.bearing, c.heading);
        EXPECT_EQ(got.left, c.expected.left) << c.what << std::hex << " " << got.left;
        EXPECT_EQ(got.right, c.expected.right) << c.what << std::hex << " " << got.right;
        EXPECT_LE(got.left, 0xFFFFFFu) << c.what;
        EXPECT_LE(got.right, 0xFFFFFFu) << c.what;
    }

    // Drawn: the route's state and the bearing from the guidance record, the heading from the
    // provider.
    PositionAtCentre();
    arrow.ApplyLocationIcon(1);
    arrow.SetRouteActive(true);
    arrow.ApplyBearingToTarget(350);
    arrow.SetHeading(10);
    ASSERT_EQ(Frame().size(), 4u);
    EXPECT_EQ(FillColours(), (std::vector<uint32_t>{0, 0, Rgb565(0xB6, 0xD1, 0x61), Rgb565(0x8E, 0xB7, 0x0D)}));
    arrow.SetRouteActive(false);
    ASSERT_EQ(Frame().size(), 4u);
    EXPECT_EQ(FillColours()[2], Rgb565(0x7F, 0x7F, 0xFF)) << "the colours of each pass are those of its moment";
}

TEST(PositionArrowBus, TheArrowKeepsTheGuidanceBearingAndTheIconFromTheProducersThreads)
{
    {
        PositionArrowUserData alone;
        EXPECT_EQ(alone.SizeFactor(), 1.0f) << "no producers: nothing subscribed, the defaults";
        EXPECT_FALSE(alone.IsColoured());
    }
    // A guidance producer and a settings store, each holding one value.
    Bus bus;
    cvnOffRoadGuidanceData_t guidance;
    guidance.bearingToTarget = 123;
    auto* guide = new OneItemProducer<cvnOffRoadGuidanceData_t>(PositionArrowUserData::kGuidanceId, guidance);
    auto* store = new OneItemProducer<cvnCSettingValue>(PositionArrowUserData::kLocationIconId, cvnCSettingValue(2));
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1C000000, guide), 0);
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, store), 0);
    {
        PositionArrowUserData arrow;
        EXPECT_EQ(arrow.BearingToTarget(), 123) << "the held values arrive with the subscription";
        EXPECT_EQ(arrow.SizeFactor(), 1.3f);
        EXPECT_TRUE(arrow.IsColoured());

        std::thread producers([&] {
            guidance.bearingToTarget = 271;
            guide->Change(guidance);
            store->Change(cvnCSettingValue(5));
        });
        producers.join();
        EXPECT_EQ(arrow.BearingToTarget(), 271);
        EXPECT_EQ(arrow.SizeFactor(), 1.0f);
        EXPECT_FALSE(arrow.IsColoured());

        store->Change(cvnCSettingValue(u"3"));
        EXPECT_EQ(arrow.SizeFactor(), 0.7f) << "a text reads as the integer 0";
    }
    // Gone: its subscriptions went with it.
    guidance.bearingToTarget = 5;
    guide->Change(guidance);
    store->Change(cvnCSettingValue(1));
}

}  // namespace
