// Map sessions on a lent map: plain and per-session context copies in turn, the parts each
// session owns, opening without memory, the map's context going, two sessions on two
// threads at once, and the road-name classification.
#include "CDbSearchCursor.h"
#include "CLayerItemRef.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapItemList.h"
#include "CMapSession.h"
#include "CScaleTable.h"
#include "EnginePoolTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

class StateView final : public ILayerStateView {
public:
    double CurrentScale() const override { return 5000.0; }
    IntRect ViewRect() const override { return {0, 0, 240, 320}; }
    MapPoint Centre() const override { return {10.0, 50.0}; }
    MapBox ViewRectToGeoBox(const IntRect&) const override { return {9.0, 11.0, 49.0, 51.0}; }
    void ZoomAboutCentre(double) override {}
};

class MapSessionTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        data_.slots = slots_;
        data_.slotCount = 3;
        data_.types = types_;
        data_.typeCount = 1;
        data_.maps = maps_;
        data_.mapCount = 1;
        data_.itemTypes = &itemTypes_;
        data_.defaults = defaults_;
        engineState_ = std::make_unique<CLayerState>();
        ASSERT_EQ(engineState_->Init(3), 1);
        engineState_->Bind(&data_, &engineView_, nullptr);
        ASSERT_TRUE(engineState_->IsReady());
        auto* context = new CMapContext;
        context->session = 1;
        CMapListNode::Init(node_, context, nullptr, true);
        set_.map = node_;
        set_.layerState = engineState_.get();
        set_.mapData = &data_;
        set_.layers = layers_;
        set_.layerCount = 2;
    }
    void TearDown() override
    {
        delete node_;   // deletes the sessions still open
        engineState_.reset();
        EnginePoolTest::TearDown();
    }
    CMapSession* Open(const char* name = "Map") { return CMapSession::Open(set_, {}, name, false); }
    size_t RingSize()
    {
        size_t n = 0;
        CMapSetSessions::Of(node_)->ForEachSession(CMapSetSessions::kViewRing, [&](CMapSessionBase&) { ++n; });
        return n;
    }

    LayerSlotRecord slots_[3] = {{"road", 1, 13, 0, 0, 0xFFFF, 0},
                                 {"poi", 1, 11, 0, 0, 0xFFFF, 0},
                                 {"area", 1, 12, 0, 0, 0xFFFF, 0}};
    const uint16_t typeSlots_[3] = {0, 1, 2};
    LayerTypeRecord types_[1] = {{"all", 1, 0, 0, typeSlots_, 3}};
    LayerMapRecord maps_[1] = {{1, 0, 3, 0, {}}};
    LayerItemTypeTable itemTypes_{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults_[3] = {1, 1, 0};
    CLayerTableEntry layers_[2] = {{{0, 0}, 0, 0, 11}, {{0, 0}, 0, 0, 13}};
    LayerStateMapData data_{};
    StateView engineView_;
    std::unique_ptr<CLayerState> engineState_;
    CMapListNode* node_ = new CMapListNode;
    MapSessionSet set_;
};

TEST_F(MapSessionTest, TheFirstSessionGetsAPlainCopyAndLaterOnesTheirOwn)
{
    CMapSession* first = Open("Map0");
    CMapSession* second = Open("Geofencing");
    CMapSession* third = Open("MapPS");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(first->HasOwnCopy());
    EXPECT_TRUE(second->HasOwnCopy());
    EXPECT_TRUE(third->HasOwnCopy());
    EXPECT_NE(first->GetContext(), node_->Context());
    EXPECT_STREQ(second->ClientName(), "Geofencing");
    EXPECT_EQ(RingSize(), 3u);

    // Each session switches its own layer state, marked for a full redraw when opened.
    CLayerState* a = first->GetLayerState();
    CLayerState* b = second->GetLayerState();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->NeedsFullRedraw());
    EXPECT_EQ(first->SetSlotVisibleByName("road", 0, 1), 1);
    EXPECT_EQ(first->IsSlotVisibleByName("road", 1), 0);
    EXPECT_EQ(second->IsSlotVisibleByName("road", 1), 1);
    EXPECT_EQ(first->SetSlotDisplay(2, 1), 1);
    EXPECT_EQ(a->overrides[2], CLayerState::kOverrideOn);
    EXPECT_EQ(b->overrides[2], CLayerState::kOverrideRules);
    EXPECT_EQ(first->SetSlotDisplay(3, 1), 0);
    EXPECT_EQ(first->GetItemList()->LayerCount(), 2);
    EXPECT_EQ(first->GetIncludeLayer0(), 1);

    // Option 0 is engine-wide.
    CMapSession::SetSearchFlag(1);
    EXPECT_EQ(CMapSession::GetSearchFlag(), 1);
    CMapSession::SetSearchFlag(0);

    // With the plain copy's session gone, the next gets a plain copy again.
    delete first;
    EXPECT_EQ(RingSize(), 2u);
    CMapSession* fourth = Open();
    ASSERT_NE(fourth, nullptr);
    EXPECT_FALSE(fourth->HasOwnCopy());
    CMapSession* fifth = Open();
    ASSERT_NE(fifth, nullptr);
    EXPECT_TRUE(fifth->HasOwnCopy());
    delete fifth;
    delete second;
}

TEST_F(MapSessionTest, OpenRefusesWhatItCannotBuildAndLeaksNothing)
{
    EXPECT_EQ(CMapSession::Open({}, {}, "Map", false), nullptr);
    MapSessionSet unready = set_;
    CLayerState notBound;
    ASSERT_EQ(notBound.Init(3), 1);
    unready.layerState = &notBound;
    EXPECT_EQ(CMapSession::Open(unready, {}, "Map", false), nullptr);
    MapSessionSet noData = set_;
    noData.mapData = nullptr;
    EXPECT_EQ(CMapSession::Open(noData, {}, "Map", false), nullptr);

    // Let the ring holder exist first, then run the pool out at every step of an open.
    ASSERT_NE(CMapSetSessions::Of(node_), nullptr);
    CMapSession* opened = nullptr;
    for (int allowance = 0; allowance < 40 && opened == nullptr; ++allowance) {
        SCOPED_TRACE(allowance);
        const int before = Pool::live;
        Pool::allowance = allowance;
        opened = Open();
        Pool::allowance = -1;
        if (opened == nullptr) {
            EXPECT_EQ(Pool::live, before);
            EXPECT_EQ(RingSize(), 0u);
        }
    }
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->IsValid());
    EXPECT_EQ(RingSize(), 1u);
}

TEST_F(MapSessionTest, ALostContextLeavesTheSessionNotValidAndAnsweringZero)
{
    CMapSession* session = Open();
    ASSERT_NE(session, nullptr);
    node_->ReleaseContext();
    EXPECT_FALSE(session->IsValid());
    EXPECT_EQ(session->GetContext(), nullptr);
    EXPECT_EQ(session->GetLayerState(), nullptr);
    EXPECT_EQ(session->MapData(), nullptr);
    EXPECT_EQ(session->SetSlotDisplay(0, 1), 0);
    EXPECT_EQ(session->SetSlotVisibleByName("road", 1, 1), 0);
    EXPECT_EQ(session->CreateFeatureCursor(), nullptr);
    EXPECT_EQ(session->CreateLayerItemRef(), nullptr);
    EXPECT_EQ(session->CurrentScale(), 0.0);
    session->Refresh(1);   // nothing to refresh
    session->ApplyViewRect({0, 0, 10, 10});
    EXPECT_EQ(session->ViewRect().right, 0);

    // A new context brings it back.
    auto* context = new CMapContext;
    context->session = 1;
    ASSERT_EQ(session->Rebind(context), 1);
    EXPECT_TRUE(session->IsValid());
    ASSERT_NE(session->GetLayerState(), nullptr);
    EXPECT_TRUE(session->GetLayerState()->NeedsFullRedraw());
}

// The search cursors live with the binding: made when the session is bound to a context, gone
// when it loses it, made anew over the next one.
TEST_F(MapSessionTest, EachBindingMakesTheSessionsSearchCursorsAnew)
{
    CMapSession* session = Open();
    ASSERT_NE(session, nullptr);
    CDbSearchCursorSet* cursors = session->GetSearchCursors();
    ASSERT_NE(cursors, nullptr);
    EXPECT_EQ(cursors->Count(), 0u) << "no address database: no cursors";
    EXPECT_EQ(cursors->GetCursorByLayer(0), nullptr);
    node_->ReleaseContext();
    EXPECT_EQ(session->GetSearchCursors(), nullptr);
    auto* context = new CMapContext;
    context->session = 1;
    ASSERT_EQ(session->Rebind(context), 1);
    EXPECT_NE(session->GetSearchCursors(), nullptr);
}

TEST_F(MapSessionTest, TheViewRectangleMarksARedrawOnlyWhenItGrows)
{
    CMapSession* session = Open();
    ASSERT_NE(session, nullptr);
    const ScreenPoint screen[3] = {{0, 0}, {240, 0}, {0, 320}};
    const MapPoint map[3] = {{9.0, 51.0}, {11.0, 51.0}, {9.0, 49.0}};
    ASSERT_NE(session->Projection().Setup(screen, map), 0);
    session->ApplyViewRect({0, 0, 240, 320});
    session->Refresh(0);
    EXPECT_NEAR(session->GeoBox().minX, 9.0, 1e-9);
    EXPECT_NEAR(session->GeoBox().maxY, 51.0, 1e-9);
    EXPECT_NEAR(session->Centre().x, 10.0, 1e-9);
    EXPECT_NEAR(session->Centre().y, 50.0, 1e-9);
    CLayerState& state = *session->GetLayerState();
    EXPECT_EQ(state.redrawA, 1);
    EXPECT_EQ(state.redrawB, 0);
    session->ApplyViewRect({10, 10, 200, 300});   // inside the old one
    EXPECT_EQ(state.redrawA, 0);
    EXPECT_EQ(state.redrawB, 0);
    session->Refresh(1);
    EXPECT_TRUE(state.NeedsFullRedraw());
    session->GetItemList()->savedBox = {1, 2, 3, 4};
    session->ApplyViewRect({10, 10, 200, 300});   // unchanged: the saved box stays
    EXPECT_EQ(session->GetItemList()->savedBox.right, 3);
    session->ApplyViewRect({0, 0, 200, 300});
    EXPECT_TRUE(BoxIsEmpty(session->GetItemList()->savedBox));
    EXPECT_EQ(state.redrawA, 1);
    // Nothing of the layer state changes for a smaller rectangle: no full redraw.
    EXPECT_EQ(session->SetViewRect({0, 0, 100, 300}), 0);
    EXPECT_EQ(state.redrawA, 0);
    EXPECT_FALSE(state.NeedsFullRedraw());
}

TEST_F(MapSessionTest, LayerReferencesOfASessionKnowTheEngineLayerTable)
{
    CMapSession* session = Open();
    ASSERT_NE(session, nullptr);
    std::unique_ptr<CLayerItemRef> ref(session->CreateLayerItemRef());
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->GetLayerClass(), 0xFFFF);   // no layer selected
}

// Each thread works on its own session of the one map, with no lock: under ThreadSanitizer
// any part they shared would show.
TEST_F(MapSessionTest, TwoSessionsWorkOnTwoThreadsAtOnce)
{
    CMapSession* sessions[2] = {Open("Map0"), Open("Geofencing")};
    ASSERT_NE(sessions[0], nullptr);
    ASSERT_NE(sessions[1], nullptr);
    int results[2] = {0, 0};
    auto work = [&](int i) {
        CMapSession& s = *sessions[i];
        const ScreenPoint screen[3] = {{0, 0}, {240, 0}, {0, 320}};
        const MapPoint map[3] = {{9.0 + i, 51.0}, {11.0 + i, 51.0}, {9.0 + i, 49.0}};
        s.Projection().Setup(screen, map);
        int ok = 1;
        for (int round = 0; round < 200; ++round) {
            s.ApplyViewRect({0, 0, 240 - round % 3, 320});
            s.Refresh(round % 2);
            s.SetSlotVisibleByName("road", round % 2, 1);
            s.SetGeoBoundsAll();
            ok &= s.IsSlotVisibleByName("road", 1) == round % 2 ? 1 : 0;
            CObjectLayerWalker* walker = s.GetObjectWalker();
            CGeoBox box{};
            ok &= s.ScreenRectToBox(s.ViewRect(), &box);
            ok &= box.minX >= 9.0 + i - 1e-9 && box.maxX <= 11.0 + i + 1e-9 ? 1 : 0;
            walker->Begin(box);
        }
        results[i] = ok;
    };
    std::thread other(work, 1);
    work(0);
    other.join();
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[1], 1);
}

// A session showing 9..11 E, 49..51 N on a 240 x 320 view, its scale in metres a pixel.
class MapSessionViewTest : public MapSessionTest {
protected:
    void SetUp() override
    {
        MapSessionTest::SetUp();
        set_.extent = {8.0, 12.0, 48.0, 52.0};
        session_ = Open();
        ASSERT_NE(session_, nullptr);
        CProjection& p = session_->Projection();
        p.SetUnitFactors(1.0, 1.0, 111000.0);
        const ScreenPoint screen[3] = {{0, 0}, {240, 0}, {0, 320}};
        const MapPoint map[3] = {{9.0, 51.0}, {11.0, 51.0}, {9.0, 49.0}};
        ASSERT_NE(p.Setup(screen, map), 0);
        session_->ApplyViewRect({0, 0, 240, 320});
        session_->Refresh(0);
    }
    void TearDown() override
    {
        CScaleTable::Destroy();
        MapSessionTest::TearDown();
    }
    MapPoint Under(ScreenPoint s) { return session_->Projection().Unproject(s); }

    CMapSession* session_ = nullptr;
};

TEST_F(MapSessionViewTest, ATinyCornerSetOrAnEmptyRectangleIsRefused)
{
    const MapPoint before = Under({100, 100});
    const ViewFrame tinyLeft{{10.0, 50.0}, {10.5, 50.0}, {10.0 + 5e-7, 50.0 - 5e-7}};
    const ViewFrame tinyTop{{10.0, 50.0}, {10.0 + 5e-7, 50.0}, {10.0, 49.5}};
    EXPECT_EQ(session_->FitCorners(tinyLeft, session_->ViewRect()), 0);
    EXPECT_EQ(session_->FitCorners(tinyTop, session_->ViewRect()), 0);
    const ViewFrame good{{9.5, 50.5}, {10.5, 50.5}, {9.5, 49.5}};
    EXPECT_EQ(session_->FitCorners(good, {0, 0, 0, 320}), 0);
    EXPECT_EQ(Under({100, 100}).x, before.x);
    EXPECT_EQ(Under({100, 100}).y, before.y);

    ASSERT_EQ(session_->FitCorners(good, session_->ViewRect()), 1);
    EXPECT_NEAR(session_->GetCentre().x, 10.0, 1e-9);
    EXPECT_NEAR(session_->GetCentre().y, 50.0, 1e-9);
    EXPECT_NEAR(session_->GeoBox().maxX - session_->GeoBox().minX, 1.0, 1e-9);
}

TEST_F(MapSessionViewTest, ZoomingStaysWithinTheMapsScaleLimitsAndCentresOnThePoint)
{
    const double start = session_->Scale();
    ASSERT_GT(start, 0.0);
    session_->ZoomBy(2.0, 10.2, 50.1);
    EXPECT_NEAR(session_->Scale(), start / 2.0, start * 1e-9);
    EXPECT_NEAR(session_->GetCentre().x, 10.2, 1e-9);
    EXPECT_NEAR(session_->GetCentre().y, 50.1, 1e-9);

    session_->ZoomByAtCentre(0.5);
    EXPECT_NEAR(session_->Scale(), start, start * 1e-9);
    set_.minScale = start / 4.0;
    set_.maxScale = start * 3.0;
    CMapSession* limited = Open();
    ASSERT_NE(limited, nullptr);
    limited->Projection() = session_->Projection();
    limited->ApplyViewRect({0, 0, 240, 320});
    limited->Refresh(0);
    limited->ZoomBy(100.0, 10.0, 50.0);
    EXPECT_NEAR(limited->Scale(), start / 4.0, start * 1e-9);
    limited->ZoomBy(2.0, 10.0, 50.0);   // already at the limit: only the centre may move
    EXPECT_NEAR(limited->Scale(), start / 4.0, start * 1e-9);
    limited->ZoomBy(0.001, 10.0, 50.0);
    EXPECT_NEAR(limited->Scale(), start * 3.0, start * 1e-9);
    EXPECT_NEAR(limited->GetCentre().x, 10.0, 1e-9);
}

TEST_F(MapSessionViewTest, ZoomStepsFollowTheTableAndStopAtItsEnds)
{
    const struct {
        double scale;
        bool in;
        double expected;
    } cases[] = {
        {50.0, true, 50.0},                // level 1: no level below
        {1000.0, true, 500.0},   {1000.0, false, 3000.0},
        {6000000.0, false, 6000000.0},     // the last level
        {4000000.0, false, 6000000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << (c.in ? " in" : " out"));
        ASSERT_NE(session_->Projection().SetScale(c.scale), 0);
        session_->Refresh(0);
        const MapPoint centre = session_->GetCentre();
        if (c.in)
            session_->ZoomInStep(centre.x, centre.y);
        else
            session_->ZoomOutStep(centre.x, centre.y);
        EXPECT_NEAR(session_->Scale(), c.expected, c.expected * 1e-9);
    }
}

TEST_F(MapSessionViewTest, SetViewKeepsTheRotationFor360AndIgnoresTinyTurns)
{
    const double scale = session_->Scale();
    const double upright = session_->Projection().GetRotationDegrees();
    EXPECT_NEAR(upright, 0.0, 1e-9);
    session_->SetView({10.5, 50.5, scale / 2.0, SViewState::kKeepRotation});
    EXPECT_NEAR(session_->Projection().GetRotationDegrees(), upright, 1e-9);
    EXPECT_NEAR(session_->GetCentre().x, 10.5, 1e-9);
    EXPECT_NEAR(session_->GetCentre().y, 50.5, 1e-9);
    EXPECT_NEAR(session_->Scale(), scale / 2.0, scale * 1e-9);
    session_->SetView({10.5, 50.5, scale / 2.0, 0.0005});
    EXPECT_NEAR(session_->Projection().GetRotationDegrees(), upright, 1e-9);
    session_->SetView({10.5, 50.5, scale / 2.0, 0.5});
    const double turned = session_->Projection().GetRotationDegrees();
    EXPECT_NEAR(std::fabs(turned), 0.5 / 0.017453292519943295, 1e-6);
    session_->SetView({10.0, 50.0, scale, SViewState::kKeepRotation});
    EXPECT_NEAR(session_->Projection().GetRotationDegrees(), turned, 1e-9);
    EXPECT_NEAR(session_->GetCentre().x, 10.0, 1e-9);
}

TEST_F(MapSessionViewTest, PanningStopsAtTheMapExtent)
{
    session_->GetLayerState()->MarkRedraw(0);
    ScreenPoint applied{};
    int recentred = -1;
    int scrolledOut = -1;
    // Dragging the map right by 360 pixels would move the view 3 degrees west; the extent
    // leaves one.
    session_->PanByPixels(&applied, {360, 0}, &recentred, &scrolledOut);
    EXPECT_NEAR(applied.x, 120, 1);
    EXPECT_EQ(applied.y, 0);
    EXPECT_EQ(recentred, 0);
    EXPECT_EQ(scrolledOut, 0);
    EXPECT_NEAR(session_->GeoBox().minX, 8.0, 0.01);
    EXPECT_TRUE(session_->GetLayerState()->IsScrolled());
    // At the edge nothing more goes west; north and south within the extent still go.
    session_->PanByPixels(&applied, {50, -80}, &recentred, &scrolledOut);
    EXPECT_EQ(applied.x, 0);
    EXPECT_NEAR(applied.y, -80, 1);
    EXPECT_NEAR(session_->GeoBox().minX, 8.0, 0.01);
    // A whole view's width east scrolls the old view out.
    session_->PanByPixels(&applied, {-240, 0}, &recentred, &scrolledOut);
    EXPECT_NEAR(applied.x, -240, 1);
    EXPECT_EQ(scrolledOut, 1);

    // A view already out past the west edge gets no further west, and a view due for a full
    // redraw is set anew about its new centre.
    set_.extent.minX = 11.0;
    CMapSession* outside = Open();
    ASSERT_NE(outside, nullptr);
    outside->Projection() = session_->Projection();
    outside->ApplyViewRect({0, 0, 240, 320});
    outside->Refresh(1);
    const MapPoint centre = outside->GetCentre();
    outside->PanByPixels(&applied, {30, 40}, &recentred, &scrolledOut);
    EXPECT_EQ(applied.x, 0);
    EXPECT_NEAR(applied.y, 40, 1);
    EXPECT_EQ(recentred, 1);
    EXPECT_NEAR(outside->GetCentre().x, centre.x, 1e-9);
    EXPECT_GT(outside->GetCentre().y, centre.y);

    // Not valid: all outputs zero.
    node_->ReleaseContext();
    outside->PanByPixels(&applied, {30, 40}, &recentred, &scrolledOut);
    EXPECT_EQ(applied.x, 0);
    EXPECT_EQ(applied.y, 0);
    EXPECT_EQ(recentred, 0);
    EXPECT_EQ(scrolledOut, 0);
}

TEST_F(MapSessionViewTest, ShiftsResizesAndBoxesKeepTheViewWhereAsked)
{
    session_->ShiftByDegrees(0.5, -0.25);
    EXPECT_NEAR(session_->GetCentre().x, 10.5, 1e-9);
    EXPECT_NEAR(session_->GetCentre().y, 49.75, 1e-9);
    session_->ShiftByPixels(60, 0);   // the map a quarter view to the right: the view goes west
    EXPECT_NEAR(session_->GetCentre().x, 10.0, 1e-9);
    session_->ResizeKeepingCentre({0, 0, 120, 160});
    EXPECT_NEAR(session_->GetCentre().x, 10.0, 1e-9);
    EXPECT_NEAR(session_->GetCentre().y, 49.75, 1e-9);
    EXPECT_NEAR(session_->GeoBox().maxX - session_->GeoBox().minX, 1.0, 1e-9);
    session_->ResizeKeepingCentre({0, 0, 240, 320});

    // A box inside the view is only centred; a larger one is fitted with its margin.
    const double scale = session_->Scale();
    session_->ShowGeoBox(9.8, 10.2, 49.9, 50.1);
    EXPECT_NEAR(session_->GetCentre().x, 10.0, 1e-9);
    EXPECT_NEAR(session_->GetCentre().y, 50.0, 1e-9);
    EXPECT_NEAR(session_->Scale(), scale, scale * 1e-9);
    session_->ShowGeoBox(8.0, 12.0, 49.0, 51.0);
    const MapBox& shown = session_->GeoBox();
    EXPECT_LE(shown.minX, 8.0 - 0.2 + 1e-6);
    EXPECT_GE(shown.maxX, 12.0 + 0.2 - 1e-6);
    EXPECT_LE(shown.minY, 49.0);
    EXPECT_NEAR(session_->GetCentre().x, 10.0, 1e-9);
    EXPECT_EQ(session_->FitGeoBox(9.0, 11.0, 49.0, 51.0), 1);
    EXPECT_NEAR(session_->GeoBox().maxX - session_->GeoBox().minX, 2.2, 1e-6);
    session_->ApplyViewRect({0, 0, 0, 0});
    EXPECT_EQ(session_->FitGeoBox(9.0, 11.0, 49.0, 51.0), 0);
}

TEST_F(MapSessionViewTest, TheSnapshotAppliesBoxesThroughTheSetViewPath)
{
    CViewSnapshot* snapshot = session_->GetSnapshot();
    ASSERT_NE(snapshot, nullptr);
    const ScreenPoint centre = snapshot->ProjectToScreen(10.0, 50.0);
    EXPECT_NEAR(centre.x, 120, 1);
    EXPECT_NEAR(centre.y, 160, 1);

    // The same view as fitting the box directly.
    CMapSession* direct = Open();
    ASSERT_NE(direct, nullptr);
    direct->Projection() = session_->Projection();
    direct->ApplyViewRect(session_->ViewRect());
    ASSERT_EQ(direct->FitGeoBox(9.5, 10.7, 49.6, 50.2), 1);
    ASSERT_EQ(snapshot->SetViewToGeoBox(9.5, 10.7, 49.6, 50.2), 1);
    EXPECT_NEAR(session_->GetCentre().x, direct->GetCentre().x, 1e-9);
    EXPECT_NEAR(session_->GetCentre().y, direct->GetCentre().y, 1e-9);
    EXPECT_NEAR(session_->Scale(), direct->Scale(), direct->Scale() * 1e-9);
    EXPECT_NEAR(snapshot->GetGeoBox().minX, session_->GeoBox().minX, 0.0);

    // Captured and restored, the projection is the one captured.
    snapshot->Capture();
    const MapPoint before = Under({17, 23});
    session_->ZoomByAtCentre(3.0);
    snapshot->Restore();
    EXPECT_EQ(Under({17, 23}).x, before.x);
    EXPECT_EQ(Under({17, 23}).y, before.y);

    ASSERT_NE(session_->Projection().SetScale(1000.0), 0);
    EXPECT_EQ(snapshot->GetScaleLevel(), 5);
    node_->ReleaseContext();
    EXPECT_EQ(session_->GetSnapshot(), nullptr);
}

TEST(ClassifyRoadName, TheRulesInTheirOrder)
{
    const struct {
        const char* text;
        int kind;
    } cases[] = {
        {"I-95", 0},      {"S-14", 1},        {"US 1", 2},        {"HW-7", 4},   {"HW-X7", 5}, {"A1", 4},
        {"12", 4},        {"Grand Canal", 5}, {"Canalside", 5},   {"Main Street", 5},          {"", 5},
        {nullptr, 3},     {"AB7", 4},         {"A-7", 4},         {"AB-7", 4},   {"Ab7", 5},   {"1 Main", 5},
        {"Canal 5", 5},   {"XCanal 5", 5},    {"4th Canalside 9", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        EXPECT_EQ(ClassifyRoadName(c.text), c.kind);
    }
}

TEST(MapSessionBoxes, EmptyEqualAndIntersection)
{
    EXPECT_TRUE(BoxIsEmpty({0, 0, 0, 0}));
    EXPECT_FALSE(BoxIsEmpty({0, 0, 0, 1}));
    EXPECT_TRUE(BoxEquals({1, 2, 3, 4}, {1, 2, 3, 4}));
    EXPECT_FALSE(BoxEquals({1, 2, 3, 4}, {1, 2, 3, 5}));
    const IntRect r = BoxIntersect({-10, 0, 20, 30}, {5, -5, 40, 10});
    EXPECT_TRUE(BoxEquals(r, {5, 0, 20, 10}));
}

}  // namespace
