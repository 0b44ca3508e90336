// A map session on the object map of the test records, handed to the map service opener, and
// the view port it opens: the set-up of tests that need a real map view under the renderer.
// A fixture derives from it next to its pool fixture and closes it in TearDown before the pool.
#pragma once

#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapListNode.h"
#include "MapServiceView.h"
#include "ObjectMapRecords.h"

#include <gtest/gtest.h>

#include <memory>

namespace cvnRenderTesting {

// What the layer state reads of a 240 x 320 view at 1:5,000 about (47 N, 8 E).
class StateView final : public ILayerStateView {
public:
    double CurrentScale() const override { return 5000.0; }
    IntRect ViewRect() const override { return {0, 0, 240, 320}; }
    MapPoint Centre() const override { return {8.0, -47.0}; }
    MapBox ViewRectToGeoBox(const IntRect&) const override { return {7.0, 9.0, -48.0, -46.0}; }
    void ZoomAboutCentre(double) override {}
};

// The same of a 240 x 320 view at 1:1,000 about (1 E, 46 N), over the written elevation data.
class ReliefStateView final : public ILayerStateView {
public:
    double CurrentScale() const override { return 1000.0; }
    IntRect ViewRect() const override { return {0, 0, 240, 320}; }
    // In the session's plane: y is minus the latitude.
    MapPoint Centre() const override { return {1.0, -46.0}; }
    MapBox ViewRectToGeoBox(const IntRect&) const override { return {0.9, 1.1, -46.1, -45.9}; }
    void ZoomAboutCentre(double) override {}
};

class RecordsMapView {
protected:
    // The layer state over the records and the session's map list node, ready for the opener.
    void BindRecords(ILayerStateView* stateView, double groundFactor = 100000.0)
    {
        state_ = std::make_unique<CLayerState>();
        ASSERT_EQ(state_->Init(records_.data.slotCount), 1);
        state_->Bind(&records_.data, stateView, nullptr);
        auto* context = new CMapContext;
        context->session = 1;
        context->values[2] = groundFactor;
        CMapListNode::Init(node_, context, nullptr, true);
        set_.map = node_;
        set_.layerState = state_.get();
        set_.mapData = &records_.data;
        opener_ = std::make_unique<MapServiceOpener>(set_, MapViewSources{});
    }
    // BindRecords, then the port on a width x height view.
    void OpenView(ILayerStateView* stateView, int32_t width, int32_t height)
    {
        ASSERT_NO_FATAL_FAILURE(BindRecords(stateView));
        auto port = opener_->Open(1.0, 1.0, "Map", 0);
        ASSERT_NE(port, nullptr);
        port_.reset(static_cast<MapServiceViewPort*>(port.release()));
        port_->SetViewRect(0, 0, width, height);
    }
    // What draws through the port goes first.
    void CloseView()
    {
        port_.reset();
        opener_.reset();
        delete node_;
        node_ = nullptr;
        state_.reset();
    }

    cvnMapTesting::ObjectMapRecords records_;
    std::unique_ptr<CLayerState> state_;
    CMapListNode* node_ = new CMapListNode;
    MapSessionSet set_;
    std::unique_ptr<MapServiceOpener> opener_;
    std::unique_ptr<MapServiceViewPort> port_;
};

}  // namespace cvnRenderTesting
