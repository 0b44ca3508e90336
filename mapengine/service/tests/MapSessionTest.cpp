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
#include "MapItemSessionDouble.h"
#include "SessionSetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

class MapSessionTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        cvnSessionTesting::PointAtTables(data_, slots_, types_, maps_, itemTypes_, defaults_);
        engineState_ = cvnSessionTesting::ReadyLayerState(data_, engineView_);
        ASSERT_NE(engineState_, nullptr);
        set_ = cvnSessionTesting::SessionSetOn(node_, *engineState_, data_);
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
    cvnSessionTesting::WideStateView engineView_;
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

// A map given a new context binds every view session to it again, in ring order: the ring's
// first to a plain copy, each other to a copy of its own; none is left on the old one.
TEST_F(MapSessionTest, ANewContextForTheMapBindsEveryViewSessionAgain)
{
    CMapSession* opened[3] = {Open("Map0"), Open("Geofencing"), Open("MapPS")};
    for (CMapSession* s : opened)
        ASSERT_NE(s, nullptr);
    CMapSetSessions& sessions = *CMapSetSessions::Of(node_);

    auto* context = new CMapContext;
    context->session = 1;
    CMapListNode::Attach(node_, context, true);
    ASSERT_EQ(node_->Context(), context);
    std::vector<CMapSession*> ring;
    sessions.ForEachSession(CMapSetSessions::kViewRing,
                            [&](CMapSessionBase& s) { ring.push_back(dynamic_cast<CMapSession*>(&s)); });
    ASSERT_EQ(ring.size(), 3u);
    std::vector<const CMapContext*> contexts;
    for (size_t i = 0; i < ring.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(ring[i], nullptr);
        EXPECT_TRUE(ring[i]->IsValid());
        ASSERT_NE(ring[i]->GetContext(), nullptr);
        EXPECT_NE(ring[i]->GetContext(), context);
        EXPECT_EQ(ring[i]->HasOwnCopy(), i != 0);
        ASSERT_NE(ring[i]->GetLayerState(), nullptr);
        EXPECT_TRUE(ring[i]->GetLayerState()->NeedsFullRedraw());
        contexts.push_back(ring[i]->GetContext());
    }
    EXPECT_NE(contexts[0], contexts[1]);
    EXPECT_NE(contexts[1], contexts[2]);

    // Losing the context without a new one leaves them released.
    CMapListNode::Attach(node_, nullptr, true);
    for (CMapSession* s : ring)
        EXPECT_FALSE(s->IsValid());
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

TEST_F(MapSessionTest, TheItemListCollectsOverTheSessionsViewAndSwitches)
{
    const ScreenPoint screen[3] = {{0, 0}, {240, 0}, {0, 320}};
    const MapPoint map[3] = {{9.0, 51.0}, {11.0, 51.0}, {9.0, 49.0}};
    auto showView = [&](CMapSession* session) {
        ASSERT_NE(session->Projection().Setup(screen, map), 0);
        session->ApplyViewRect({0, 0, 240, 320});
        session->Refresh(0);
    };
    // Without the map data's item records nothing is collected.
    CMapSession* bare = Open();
    ASSERT_NE(bare, nullptr);
    showView(bare);
    EXPECT_EQ(bare->GetItemList()->CollectInBox({0, 0, 240, 320}, 0, 0, {0, 0, 0, 0}), 0);

    // Layer 0 lists item type 0, drawn by the road slot, in phase 1.
    cvnItemTesting::ItemSession items;   // as the map data's records
    items.layers = {cvnItemTesting::PlainLayer(), cvnItemTesting::PlainLayer()};
    items.layers[0].phases[1] = {0, 1};
    items.present = {true, true};
    items.types = {cvnItemTesting::Type(11, 0)};
    items.positions = {0};
    slots_[0].itemType = 0;
    set_.itemData = &items;
    CMapSession* session = Open("Items");
    ASSERT_NE(session, nullptr);
    showView(session);
    EXPECT_EQ(session->SetItemMode(1), 0);
    CMapItemList* list = session->GetItemList();
    ASSERT_EQ(list->CollectInBox({0, 0, 240, 320}, 0, 0, {0, 0, 0, 0}), 1);
    EXPECT_EQ(list->mode, 1);
    std::vector<int32_t> kinds;
    for (uint32_t i = 0; i < list->ItemCount(); ++i)
        kinds.push_back(list->Items()[i].kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{1, 4, 7, 7, 8, 9, 10}));
    EXPECT_NEAR(list->geoSearchBox.minX, 9.0, 1e-6);
    EXPECT_NEAR(list->geoSearchBox.maxY, 51.0, 1e-6);

    // The road slot switched off hides its item type.
    ASSERT_EQ(session->SetSlotVisibleByName("road", 0, 1), 1);
    ASSERT_EQ(list->CollectInBox({0, 0, 240, 320}, 0, 0, {0, 0, 0, 0}), 1);
    kinds.clear();
    for (uint32_t i = 0; i < list->ItemCount(); ++i)
        kinds.push_back(list->Items()[i].kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{1, 7, 7, 8, 9, 10}));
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

// An area layer's view flags change as the view comes inside its box and leaves it again:
// the view rectangle and the pan both report that for a full redraw.
TEST_F(MapSessionViewTest, AreaLayersComingIntoViewAskForAFullRedraw)
{
    cvnItemTesting::ItemSession items;
    items.layers = {cvnItemTesting::PlainLayer(), cvnItemTesting::AreaLayer()};
    items.layers[1].minScale = 0.0;
    items.layers[1].maxScale = 1e12;
    items.present = {true, true};
    set_.itemData = &items;
    CMapSession* session = Open("Areas");
    ASSERT_NE(session, nullptr);
    session->Projection() = session_->Projection();
    session->ApplyViewRect({0, 0, 240, 320});
    session->Refresh(0);
    CLayerState& state = *session->GetLayerState();
    // The view reaches past the area's box: its edge shows.
    EXPECT_EQ(session->SetViewRect({0, 0, 240, 310}), 1);
    EXPECT_EQ(session->SetViewRect({0, 0, 240, 300}), 0);
    // A small view in the middle lies inside the box: the edge goes.
    state.MarkRedraw(0);
    EXPECT_EQ(session->SetViewRect({100, 140, 140, 180}), 1);
    EXPECT_TRUE(state.NeedsFullRedraw());
    // A pan within the box changes nothing; one that takes the view past its east edge does.
    state.MarkRedraw(0);
    ScreenPoint applied{};
    int recentred = -1;
    int scrolledOut = -1;
    session->PanByPixels(&applied, {-5, 0}, &recentred, &scrolledOut);
    EXPECT_EQ(recentred, 0);
    state.MarkRedraw(0);
    session->PanByPixels(&applied, {-100, 0}, &recentred, &scrolledOut);
    EXPECT_EQ(recentred, 1);
    EXPECT_TRUE(state.NeedsFullRedraw());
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

TEST_F(MapSessionViewTest, ALargeScaleEntersTheLocalProjectionAndEveryViewChangeLeavesIt)
{
    // The default local scale is below 0: never.
    session_->Refresh(0);
    EXPECT_FALSE(session_->IsLocalActive());
    CViewSnapshot plain(*session_);
    plain.Capture();
    EXPECT_EQ(session_->SpareProjection(), nullptr);
    EXPECT_EQ(session_->LocalReference(), 1.0);

    // Without memory for the spare projection the session stays in the plain one.
    session_->SetLocalProjectionScale(session_->Scale() * 2.0);
    Pool::allowance = 0;
    session_->Refresh(0);
    Pool::allowance = -1;
    EXPECT_FALSE(session_->IsLocalActive());

    session_->Refresh(0);
    ASSERT_TRUE(session_->IsLocalActive());
    ASSERT_NE(session_->SpareProjection(), nullptr);
    // The local form is the plain projection's latitude aspect, its reference the cosine used.
    CProjection local = *session_->SpareProjection();
    double cosine = 0.0;
    ASSERT_EQ(local.ApplyLatitudeAspect({0, 0, 240, 320}, &cosine), 1);
    EXPECT_EQ(session_->LocalReference(), cosine);
    EXPECT_EQ(session_->Projection().Unproject({17, 23}).x, local.Unproject({17, 23}).x);
    const MapPoint plainCentre = session_->SpareProjection()->Unproject({120, 160});
    EXPECT_NEAR(plainCentre.x, 10.0, 1e-9);
    EXPECT_NEAR(session_->GetCentre().x, 10.0, 1e-6);   // the local form keeps the centre
    EXPECT_NEAR(session_->GetCentre().y, 50.0, 1e-6);
    EXPECT_NEAR(session_->GetSnapshot()->GetGeoBox().minX, 9.0, 1e-9);   // the plain view's box
    EXPECT_LT(session_->GeoBox().minX, 9.0);   // the local view is wider in longitude
    EXPECT_GT(session_->GeoBox().minY, 49.0);   // and lower in latitude
    EXPECT_EQ(session_->GetLayerState()->redrawA, 1);

    // A set view rectangle leaves it and reports no change of its own; the refresh enters
    // it again about the same centre.
    EXPECT_EQ(session_->SetViewRect({0, 0, 240, 320}), 0);
    EXPECT_TRUE(session_->IsLocalActive());
    session_->ShiftByDegrees(0.5, 0.0);
    EXPECT_TRUE(session_->IsLocalActive());
    EXPECT_NEAR(session_->SpareProjection()->Unproject({120, 160}).x, 10.5, 1e-6);

    // Stale once the view's latitude is the re-centre distance from where it was entered.
    session_->SetRecentreDistance(0.05);
    EXPECT_EQ(session_->GetRecentreDistance(), 0.05);
    EXPECT_EQ(session_->IsLocalProjectionStale({120, 160}), 0);
    EXPECT_EQ(session_->IsLocalProjectionStale({120, 2000}), 1);
    session_->SetRecentreDistance(0.0);
    session_->GetLayerState()->MarkRedraw(0);
    ScreenPoint applied{};
    int recentred = 0;
    int scrolledOut = 0;
    session_->PanByPixels(&applied, {0, 20}, &recentred, &scrolledOut);
    EXPECT_EQ(recentred, 1);
    EXPECT_TRUE(session_->GetLayerState()->NeedsFullRedraw());

    // The snapshot brings the local state back with its spare projection.
    CViewSnapshot* snapshot = session_->GetSnapshot();
    snapshot->Capture();
    const double reference = session_->LocalReference();
    session_->EnableLocalProjection(0);
    EXPECT_FALSE(session_->IsLocalActive());
    session_->ZoomByAtCentre(0.5);
    EXPECT_FALSE(session_->IsLocalActive());
    snapshot->Restore();
    EXPECT_TRUE(session_->IsLocalActive());
    EXPECT_EQ(session_->LocalReference(), reference);
    ASSERT_NE(session_->SpareProjection(), nullptr);
    session_->EnableLocalProjection(1);

    // Restored without memory for the spare projection, the view comes back plain.
    const MapPoint plainPoint = session_->SpareProjection()->Unproject({17, 23});
    plain.Restore();
    EXPECT_FALSE(session_->IsLocalActive());
    Pool::allowance = 0;
    snapshot->Restore();
    Pool::allowance = -1;
    EXPECT_FALSE(session_->IsLocalActive());
    EXPECT_EQ(session_->SpareProjection(), nullptr);
    EXPECT_EQ(Under({17, 23}).x, plainPoint.x);
    EXPECT_EQ(Under({17, 23}).y, plainPoint.y);

    node_->ReleaseContext();
    EXPECT_FALSE(session_->IsLocalActive());
    EXPECT_EQ(session_->GetLocalProjectionScale(), 0.0);
    EXPECT_EQ(session_->IsLocalProjectionStale({120, 2000}), 0);
}

// The transform mode and stored bounds reach the plain projection kept aside while the local
// one is in use, so that leaving it keeps them.
TEST_F(MapSessionViewTest, TransformModeAndBoundsHoldForBothProjections)
{
    session_->SetTransformMode(1);
    EXPECT_EQ(session_->Projection().IsFastPathEnabled(), 1);
    session_->SetLocalProjectionScale(session_->Scale() * 2.0);
    session_->Refresh(0);
    ASSERT_TRUE(session_->IsLocalActive());
    EXPECT_EQ(session_->SpareProjection()->IsFastPathEnabled(), 1);

    session_->SetTransformMode(0);
    const MapBox box{9.5, 10.5, 49.5, 50.5};
    const IntRect screen{10, 20, 110, 220};
    session_->SetProjectionBounds(box, screen);
    const CProjection* plain = &session_->Projection();
    for (const CProjection* p : {plain, session_->SpareProjection()}) {
        EXPECT_EQ(p->IsFastPathEnabled(), 0);
        EXPECT_EQ(p->VisibleBox().minX, box.minX);
        EXPECT_EQ(p->VisibleBox().maxY, box.maxY);
        EXPECT_EQ(p->ScreenRect().left, screen.left);
        EXPECT_EQ(p->ScreenRect().bottom, screen.bottom);
    }
    session_->LeaveLocalProjection();
    EXPECT_EQ(session_->Projection().IsFastPathEnabled(), 0);
    EXPECT_EQ(session_->Projection().ScreenRect().right, screen.right);
}

TEST_F(MapSessionViewTest, AScreenRectangleIsShownWholeAboutItsCentre)
{
    const double scale = session_->Scale();
    // The middle quarter of the view, once keeping the rotation, once north up.
    for (int keep : {1, 0}) {
        SCOPED_TRACE(keep);
        session_->SetView({10.0, 50.0, scale, 0.0});
        session_->ShowScreenRect({60, 80, 180, 240}, keep);
        EXPECT_NEAR(session_->Scale(), scale / 2.0, scale * 1e-6);
        EXPECT_NEAR(session_->GetCentre().x, 10.0, 1e-6);
        EXPECT_NEAR(session_->GetCentre().y, 50.0, 1e-6);
    }
    // A rectangle off the centre becomes the centre.
    session_->SetView({10.0, 50.0, scale, 0.0});
    session_->ShowScreenRect({0, 0, 120, 160}, 1);
    EXPECT_NEAR(session_->GetCentre().x, 9.5, 1e-6);
    EXPECT_NEAR(session_->GetCentre().y, 50.5, 1e-6);
    EXPECT_NEAR(session_->GeoBox().maxX - session_->GeoBox().minX, 1.0, 1e-6);

    // A turned view keeps its turn only when asked, and north up it shows the whole area.
    const double turn = 30.0 * 0.017453292519943295;
    session_->SetView({10.0, 50.0, scale, turn});
    ViewFrame asked{};
    session_->Projection().ViewBoxToGeoBox({60, 80, 180, 240}, &asked);
    session_->ShowScreenRect({60, 80, 180, 240}, 1);
    EXPECT_NEAR(session_->Projection().GetRotationDegrees(), 30.0, 1e-6);
    session_->SetView({10.0, 50.0, scale, turn});
    session_->ShowScreenRect({60, 80, 180, 240}, 0);
    EXPECT_NEAR(session_->Projection().GetRotationDegrees(), 0.0, 1e-6);
    const MapBox& shown = session_->GeoBox();
    const MapPoint askedCorner4{asked.topRight.x + asked.bottomLeft.x - asked.topLeft.x,
                                asked.topRight.y + asked.bottomLeft.y - asked.topLeft.y};
    for (const MapPoint& p : {asked.topLeft, asked.topRight, asked.bottomLeft, askedCorner4}) {
        EXPECT_GE(p.x, shown.minX - 1e-6);
        EXPECT_LE(p.x, shown.maxX + 1e-6);
        EXPECT_GE(p.y, shown.minY - 1e-6);
        EXPECT_LE(p.y, shown.maxY + 1e-6);
    }

    // An empty rectangle changes nothing.
    const MapPoint before = Under({10, 10});
    session_->ShowScreenRect({60, 80, 60, 240}, 1);
    EXPECT_EQ(Under({10, 10}).x, before.x);
    EXPECT_EQ(Under({10, 10}).y, before.y);
}

TEST_F(MapSessionViewTest, ScaledBoxesPointZoomsAndTableSnaps)
{
    // The box doubled about its centre fills the view.
    session_->FitGeoBoxScaled(9.75, 10.25, 49.75, 50.25, 2.0);
    EXPECT_NEAR(session_->GeoBox().maxX - session_->GeoBox().minX, 1.0, 1e-6);
    EXPECT_NEAR(session_->GeoBox().maxY - session_->GeoBox().minY, 1.0, 1e-6);
    EXPECT_NEAR(session_->GetCentre().x, 10.0, 1e-9);
    CViewSnapshot* snapshot = session_->GetSnapshot();
    snapshot->SetViewToGeoBoxScaled(9.0, 11.0, 49.0, 51.0, 1.0);
    EXPECT_NEAR(session_->GeoBox().maxX - session_->GeoBox().minX, 2.0, 1e-6);
    snapshot->SetViewToScreenRect({60, 80, 180, 240}, 1);
    EXPECT_NEAR(session_->GeoBox().maxX - session_->GeoBox().minX, 1.0, 1e-6);

    // The point under the screen point becomes the centre.
    session_->ShiftByDegrees(0.0, 0.0);
    const double scale = session_->Scale();
    const MapPoint under = Under({60, 80});
    session_->ZoomByAtPoint(2.0, {60, 80});
    EXPECT_NEAR(session_->GetCentre().x, under.x, 1e-9);
    EXPECT_NEAR(session_->GetCentre().y, under.y, 1e-9);
    EXPECT_NEAR(session_->Scale(), scale / 2.0, scale * 1e-9);

    // To the table level the scale lies in; below level 1, level 1.
    const struct {
        double scale;
        double snapped;
    } cases[] = {{1200.0, 1000.0}, {1000.0, 1000.0}, {20.0, 50.0}, {1e12, 6000000.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        ASSERT_NE(session_->Projection().SetScale(c.scale), 0);
        session_->Refresh(0);
        session_->SnapToScaleStep();
        EXPECT_NEAR(session_->Scale(), c.snapped, c.snapped * 1e-9);
    }
}

TEST_F(MapSessionViewTest, TheMapExtentIsShownWholeOnTheNewRectangle)
{
    set_.detailExtent = {9.5, 10.5, 49.0, 51.0};
    CMapSession* session = Open();
    ASSERT_NE(session, nullptr);
    session->Projection() = session_->Projection();
    const struct {
        int which;
        MapBox shown;
    } cases[] = {
        {0, {8.0, 12.0, 50.0 - 8.0 / 3.0, 50.0 + 8.0 / 3.0}},   // as wide as the extent
        {1, {9.25, 10.75, 49.0, 51.0}},                        // as high as the detailed one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        session->ShowMapExtent({0, 0, 240, 320}, c.which);
        EXPECT_TRUE(BoxEquals(session->ViewRect(), {0, 0, 240, 320}));
        EXPECT_NEAR(session->GeoBox().minX, c.shown.minX, 1e-9);
        EXPECT_NEAR(session->GeoBox().maxX, c.shown.maxX, 1e-9);
        EXPECT_NEAR(session->GeoBox().minY, c.shown.minY, 1e-9);
        EXPECT_NEAR(session->GeoBox().maxY, c.shown.maxY, 1e-9);
        // North up: the plane's y is minus the latitude, its smaller values at the top.
        EXPECT_LT(session->Projection().Unproject({0, 0}).y, session->Projection().Unproject({0, 320}).y);
    }
    session->ShowMapExtent({0, 0, 0, 0}, 0);
    EXPECT_TRUE(BoxEquals(session->ViewRect(), {0, 0, 240, 320}));
}

TEST_F(MapSessionViewTest, PanningToAPointAndDisplayFactors)
{
    session_->GetLayerState()->MarkRedraw(0);
    ScreenPoint applied{};
    int recentred = -1;
    int scrolledOut = -1;
    session_->PanToGeoPoint(&applied, {10.5, 49.5}, &recentred, &scrolledOut);
    EXPECT_NEAR(applied.x, -60, 1);
    EXPECT_NEAR(applied.y, -80, 1);
    EXPECT_NEAR(session_->GetCentre().x, 10.5, 0.01);
    EXPECT_NEAR(session_->GetCentre().y, 49.5, 0.01);
    EXPECT_EQ(recentred, 0);
    EXPECT_EQ(scrolledOut, 0);
    // Beyond the extent's east edge it stops there.
    session_->PanToGeoPoint(&applied, {20.0, 49.5}, &recentred, &scrolledOut);
    EXPECT_NEAR(session_->GeoBox().maxX, 12.0, 0.01);

    // The factors scale the measures with the context's ground factor.
    session_->GetContext()->values[2] = 111000.0;
    const double scale = session_->Scale();
    session_->SetDisplayFactors(2.0, 2.0);
    EXPECT_EQ(session_->DisplayFactorX(), 2.0);
    EXPECT_NEAR(session_->Scale(), scale * 2.0, scale * 1e-9);
    EXPECT_NEAR(session_->CurrentScale(), scale * 2.0, scale * 1e-9);

    node_->ReleaseContext();
    applied = {5, 5};
    recentred = scrolledOut = 1;
    session_->PanToGeoPoint(&applied, {10.0, 50.0}, &recentred, &scrolledOut);
    EXPECT_EQ(applied.x, 0);
    EXPECT_EQ(applied.y, 0);
    EXPECT_EQ(recentred, 0);
    EXPECT_EQ(scrolledOut, 0);
}

TEST_F(MapSessionTest, TheMediaReaderIsMadeOnceAndAnswersNothingWithoutImages)
{
    CMapSession* session = Open();
    ASSERT_NE(session, nullptr);
    const CMapMediaReader* reader = session->GetMultimediaReader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(session->GetMultimediaReader(), reader);
    CObjectRecord object;
    object.objectNumber = 3;
    object.mapIndex = 0;
    object.layerSlot = 2;
    EXPECT_EQ(reader->GetObjectImage(object, 0), nullptr);   // no image list
    EXPECT_EQ(reader->GetMapImage(0), nullptr);
    EXPECT_EQ(CMapMediaReader::OpenFirstItem(nullptr), nullptr);
    node_->ReleaseContext();
    EXPECT_EQ(session->GetMultimediaReader(), nullptr);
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
