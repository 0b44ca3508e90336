// The engine's view geometry over a recording map view: zoom table and free scale, fitting,
// following with the heading hysteresis, the 180th meridian, key and pointer panning, the
// perspective display and the conversions.
#include "EngineDoubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine_doubles;

TEST(ViewGeometry, ZoomLevelsAndScales)
{
    struct Case {
        int32_t created, level;
        double scale;
    };
    for (const Case c : {Case{2, 4, 30.48}, Case{30, 27, 3174796.8}, Case{10, 10, 793.6992}}) {
        Engine e(c.created);
        EXPECT_EQ(e->ZoomLevel(), c.level) << c.created;
        EXPECT_EQ(e->Scale(), c.scale) << c.created;
    }

    Engine e(10);
    e->ClearRedraw();
    for (const int32_t ignored : {3, 28, 10}) {
        e->SetZoomLevel(ignored);
        EXPECT_EQ(e->ZoomLevel(), 10) << ignored;
        EXPECT_FALSE(e->Redraw()) << ignored;
    }
    e->SetZoomLevel(12);
    EXPECT_EQ(e->ZoomLevel(), 12);
    EXPECT_EQ(e->Scale(), 1587.3984);
    EXPECT_EQ(e.view().scale, 1587.3984);
    EXPECT_TRUE(e->Redraw());

    e->ClearRedraw();
    for (const double ignored : {30.0, 3174796.9, 1587.3984}) {
        e->SetScale(ignored);
        EXPECT_EQ(e->Scale(), 1587.3984) << ignored;
        EXPECT_FALSE(e->Redraw()) << ignored;
    }
    e->SetScale(50000.0);
    EXPECT_EQ(e->Scale(), 50000.0);
    EXPECT_EQ(e->ZoomLevel(), 12);
    EXPECT_TRUE(e->Redraw());
    e->SetZoomLevel(12);  // the level's own scale again
    EXPECT_EQ(e->Scale(), 1587.3984);
}

TEST(ViewGeometry, FitBoxChoosesTheFirstLargerLevel)
{
    struct Case {
        double fitted;
        int32_t level;
    };
    for (const Case c : {Case{5.0e6, 27}, Case{3174796.8, 27}, Case{100.0, 7}, Case{1.0, 4}}) {
        Engine e(10);
        e.view().fitScale = c.fitted;
        // The box's middle is the requested centre already.
        EXPECT_EQ(e->FitBox(7.0, 9.0, 46.0, 48.0), 1) << c.fitted;
        EXPECT_EQ(e->ZoomLevel(), c.level) << c.fitted;
        EXPECT_FALSE(e->Tracking());
        EXPECT_DOUBLE_EQ(e->RequestedCentre().longitude, 8.0);
        EXPECT_DOUBLE_EQ(e->RequestedCentre().latitude, 47.0);
    }
    Engine e(10);
    e.view().fitScale = 500.0;
    EXPECT_EQ(e->FitBox(7.0, 10.0, 46.0, 49.0), 0);
    EXPECT_DOUBLE_EQ(e->RequestedCentre().longitude, 8.5);
    EXPECT_DOUBLE_EQ(e->RequestedCentre().latitude, 47.5);
    e.view().fitScale = 500.0;
    EXPECT_EQ(e->FitBox(7.0, 10.0, 46.0, 49.0), 1);  // already there
}

TEST(ViewGeometry, SetCenterRefusesPositionsOffTheGlobe)
{
    Engine e;
    e->ClearRedraw();
    for (const auto& p : {std::pair{0.0, 180.0}, std::pair{-180.0, 0.0}, std::pair{0.0, -200.0},
                          std::pair{std::nan(""), 0.0}}) {
        EXPECT_EQ(e->SetCenter(p.first, p.second, 0), 0);
        EXPECT_EQ(e->HomePosition().latitude, 47.0);
        EXPECT_EQ(e->HomePosition().longitude, 8.0);
        EXPECT_FALSE(e->Redraw());
    }
}

TEST(ViewGeometry, CentreComesBackOntoThePlane)
{
    Engine e;
    e->ShowPosition(10.0, 190.0);
    e->UpdateView();
    EXPECT_DOUBLE_EQ(e.view().cx, -170.0);
    EXPECT_DOUBLE_EQ(e->ViewCentre().longitude, -170.0);

    e->ShowPosition(95.0, -1e300);  // clamped, no endless folding
    e->UpdateView();
    EXPECT_GE(e.view().cx, -180.0);
    EXPECT_LE(e.view().cx, 180.0);
    EXPECT_DOUBLE_EQ(e.view().cy, -90.0);
}

TEST(ViewGeometry, FollowedPositionSitsAtTheAnchor)
{
    Engine e;
    e->SetAnchor(120, 240);
    e->UpdateView();
    // The followed position (8, -47) is drawn at the anchor.
    int32_t sx = 0, sy = 0;
    e.view().GeoToView(8.0, -47.0, &sx, &sy);
    EXPECT_EQ(sx, 120);
    EXPECT_EQ(sy, 240);
    EXPECT_EQ(e->GeoToScreen(8.0, 47.0).y, 240);
}

TEST(ViewGeometry, KeyPanStepsGrow)
{
    Engine e(10, 0, {0, 0, 480, 640});
    const int32_t want[] = {3, 3, 6, 6, 9, 9, 12, 12, 15, 15, 15};
    int32_t x = e->Window().x, total = 0;
    for (const int32_t step : want) {
        e->PanStep(6, 0, 0);
        EXPECT_EQ(e->Window().x - x, step);
        x = e->Window().x;
        total += step;
    }
    EXPECT_FALSE(e->Tracking());
    EXPECT_EQ(e->PendingPan().x, -total);
    EXPECT_EQ(e->KeyPanRepeat(), 9);
    e->PanStep(0, 1, 0);
    EXPECT_EQ(e->KeyPanRepeat(), 0);

    const EnginePoint before = e->Window();
    EXPECT_EQ(e->PanStep(12, 0, 5), 0);  // no such direction
    EXPECT_EQ(e->Window().x, before.x);
    e->PanStep(8, 0, 4);
    EXPECT_EQ(e->Window().x, before.x - 4);
    EXPECT_EQ(e->Window().y, before.y - 4);

    // The view control moves by the pending offset on the next update.
    const EnginePoint pending = e->PendingPan();
    e->UpdateView();
    EXPECT_EQ(e.view().lastPanX, pending.x);
    EXPECT_EQ(e->AppliedPan().x, pending.x);
    EXPECT_EQ(e->PendingPan().x, 0);
}

TEST(ViewGeometry, PanTheViewControlCannotFollowRecentres)
{
    Engine e(10, 0, {0, 0, 480, 640});
    e.view().partialPan = true;
    e->PanStep(5, 0, 10);
    const int32_t calls = e.view().centreCalls;
    e->UpdateView();
    EXPECT_EQ(e->AppliedPan().y, -10);
    EXPECT_EQ(e.view().centreCalls, calls + 1);
}

TEST(ViewGeometry, RotationFollowsTheHeadingBelowLevel21)
{
    struct Case {
        int32_t level;
        int16_t rotation;
    };
    for (const Case c : {Case{20, 30}, Case{21, 0}}) {
        Engine e(c.level, 1);
        e->SetCenter(47.5, 8.5, 30);
        EXPECT_EQ(e->GetRotation(), c.rotation) << c.level;
        e->UpdateView();
        EXPECT_EQ(e.view().rotation, -c.rotation) << c.level;
    }
}

TEST(ViewGeometry, HeadingHysteresis)
{
    // A drawing rectangle larger than the screen, so that small moves keep the view.
    Engine e(10, 1, {0, 0, 480, 640});
    e->ClearRedraw();
    double lat = 47.0;
    const int16_t wavering[] = {3, -3, 2, 357, 1};
    for (const int16_t h : wavering) {
        lat += 0.0001;
        EXPECT_EQ(e->SetCenter(lat, 8.0, h), 0) << h;
        EXPECT_EQ(e->HeadingHold(), 1) << h;
        EXPECT_FALSE(e->Redraw());
    }
    for (int update = 1; update <= 5; ++update) {
        lat += 0.0001;
        const int32_t answer = e->SetCenter(lat, 8.0, 10);
        if (update < 5) {
            EXPECT_EQ(answer, 0) << update;
            EXPECT_EQ(e->HeadingHold(), update + 1);
            EXPECT_EQ(e->GetRotation(), 0);
        } else {
            EXPECT_EQ(answer, 1);  // 5 x 10 > 45
            EXPECT_EQ(e->HeadingHold(), 1);
            EXPECT_EQ(e->GetRotation(), 10);
        }
    }
}

TEST(ViewGeometry, DragMovesTheWindow)
{
    Engine e(10, 0, {0, 0, 480, 640});
    e->ClearRedraw();
    const EnginePoint start = e->Window();
    e->OnPointerEvent(0, 100, 100);
    EXPECT_TRUE(e->PointerDown());
    e->OnPointerEvent(2, 110, 95);
    EXPECT_EQ(e->Window().x, start.x - 10);
    EXPECT_EQ(e->Window().y, start.y + 5);
    EXPECT_EQ(e->PendingPan().x, 10);
    EXPECT_EQ(e->PendingPan().y, -5);
    EXPECT_FALSE(e->Tracking());
    EXPECT_FALSE(e->Redraw());  // still inside the bitmap
    e->OnPointerEvent(2, 110 + 70000, 95);  // an offset is taken as 16 bits
    EXPECT_EQ(e->Window().x, start.x - 10 - static_cast<int16_t>(70000));
    EXPECT_TRUE(e->Redraw());
    e->OnPointerEvent(1, -1, -1);
    EXPECT_FALSE(e->PointerDown());

    e->ClearRedraw();
    e->SetDrawnMinimal(true);
    e->OnPointerEvent(0, 10, 10);
    e->OnPointerEvent(1, 10, 10);  // frame drawn without the optional layers: redraw
    EXPECT_TRUE(e->Redraw());
    e->OnPointerEvent(2, 50, 50);  // a move without press does nothing
    EXPECT_EQ(e->PendingPan().x, 10 + static_cast<int16_t>(70000));
}

TEST(ViewGeometry, PerspectiveDisplayReopensTheViewAndTilts)
{
    Engine e(8);
    ASSERT_EQ(e.opener.names.size(), 1u);
    EXPECT_EQ(e.opener.names[0].rfind("Map", 0), 0u);
    EXPECT_NE(e.opener.names[0], "Map");

    const int32_t attached = e.drawer.attached;
    e->SetDisplayMode(1);
    ASSERT_EQ(e.opener.names.size(), 2u);
    EXPECT_EQ(e.opener.names[1], "Map");
    EXPECT_EQ(e.opener.extents[1].first, 6.0);   // P1 + P3
    EXPECT_EQ(e.opener.extents[1].second, 7.0);  // P3 + P2
    EXPECT_EQ(e.drawer.attached, attached + 1);
    EXPECT_EQ(e.drawer.view, e->View());
    EXPECT_FLOAT_EQ(e.drawer.tilt, 0.55f);
    EXPECT_EQ(e.view().unitType, 3);

    EXPECT_TRUE(e->SetTiltFactor(8, 0.9f));
    EXPECT_FLOAT_EQ(e.drawer.tilt, 0.9f);
    EXPECT_TRUE(e->SetTiltFactor(28, 0.3f));   // stores nothing
    EXPECT_TRUE(e->SetTiltFactor(-1, 0.3f));
    EXPECT_FLOAT_EQ(e->TiltFactor(27), 0.0f);
    EXPECT_FLOAT_EQ(e->TiltFactor(0), 1.2f);

    // Positions convert both ways through the tilted ground.
    e->UpdateView();
    for (const auto& s : {std::pair{120, 200}, std::pair{30, 300}, std::pair{200, 120}}) {
        double lon = 0.0, lat = 0.0;
        e->ScreenToGeo(s.first, s.second, &lon, &lat);
        const EnginePoint back = e->GeoToScreen(lon, lat);
        EXPECT_NEAR(back.x, s.first, 2);
        EXPECT_NEAR(back.y, s.second, 2);
    }
    EXPECT_TRUE(e->NeedsRedraw());  // the tilted view redraws every pan

    e->SetDisplayMode(0);
    EXPECT_EQ(e.opener.names.size(), 3u);
    EXPECT_FLOAT_EQ(e.drawer.tilt, 0.0f);
    e->SetDisplayMode(0);
    EXPECT_EQ(e.opener.names.size(), 3u);
}

TEST(ViewGeometry, EachEngineNamesItsViewAfterTheCounter)
{
    Engine a, b;
    const int na = std::stoi(a.opener.names[0].substr(3));
    const int nb = std::stoi(b.opener.names[0].substr(3));
    EXPECT_EQ(nb, na + 1);
}

TEST(ViewGeometry, RestoreViewReturnsHome)
{
    Engine e(10, 0, {0, 0, 480, 640});
    e->PanStep(6, 0, 0);
    e->SetCenter(47.2, 8.3, 0);  // while panned only the home position moves
    EXPECT_EQ(e->HomePosition().latitude, 47.2);
    EXPECT_NE(e->RequestedCentre().latitude, 47.2);
    e->RestoreView();
    EXPECT_TRUE(e->Tracking());
    EXPECT_EQ(e->KeyPanRepeat(), 0);
    EXPECT_EQ(e->RequestedCentre().latitude, 47.2);
    EXPECT_DOUBLE_EQ(e.view().cx, 8.3);
}

TEST(ViewGeometry, UnitsDeriveTheElevationUnit)
{
    Engine e;
    e->SetUnits(4, 0);
    EXPECT_EQ(e.view().unitType, 4);
    EXPECT_EQ(e.view().elevationSecond, 1);  // even system: elevation unit 1
    e->SetUnits(5, 0);
    EXPECT_EQ(e.view().elevationSecond, 0);
}

}  // namespace
