// A map view drawer on a recording 240 x 320 canvas over a real map view at (47 N, 8 E).
#pragma once

#include "MapViewDrawer.h"

#include "CScaleTable.h"
#include "CViewTransform.h"
#include "EnginePoolTest.h"
#include "MapImage.h"
#include "MapSymbolSet.h"
#include "RecordsMapView.h"
#include "SolidCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace drawertest {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;

struct CanvasPixels {
    std::vector<uint16_t> pixels = std::vector<uint16_t>(size_t{kWidth} * kHeight);
};

// The canvas operations the overlay drawing uses, written down.
class RecordingCanvas final : private CanvasPixels, public SolidCanvas {
public:
    RecordingCanvas() : SolidCanvas(pixels.data(), kWidth, kHeight) {}
    void FillPolygon(const int32_t* p, int32_t n, uint32_t c) override { Log("fill", {p, p + 2 * n}, c); }
    void DrawWideLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t w, uint32_t c) override
    {
        Log("wide", {x0, y0, x1, y1, w}, c);
    }
    void DrawDot(int32_t x, int32_t y, int32_t d, uint32_t c) override { Log("dot", {x, y, d}, c); }
    void DrawImage(int32_t x, int32_t y, const MapImage* image) override
    {
        images.push_back({image, x, y});
    }

    struct Image {
        const MapImage* image;
        int32_t x, y;
    };
    std::vector<std::string> calls;
    std::vector<Image> images;
    std::vector<std::vector<int32_t>> fills;

private:
    void Log(const char* op, std::vector<int32_t> values, uint32_t colour)
    {
        if (std::string(op) == "fill")
            fills.push_back(values);
        std::string s = op;
        for (size_t i = 0; i < values.size(); ++i)
            s += (i ? ',' : ' ') + std::to_string(values[i]);
        calls.push_back(s + " #" + std::to_string(colour));
    }
};

// Takes the place of a line or area painter and keeps what reached it.
class GeometryLog final : public Painter {
public:
    using Painter::Painter;
    struct Call {
        const cvnSkin::StyleRecord* style;
        std::vector<PainterPoint> points;
        const uint8_t* edgeFlags;
        const AttributeBlob* blob;
        uint32_t colour;
    };
    int32_t Draw(const FeatureGeometry& g, const cvnSkin::StyleRecord* s) override { return Keep(g, s); }
    int32_t DrawProjected(const FeatureGeometry& g, const cvnSkin::StyleRecord* s) override { return Keep(g, s); }
    std::vector<Call> calls;

private:
    int32_t Keep(const FeatureGeometry& g, const cvnSkin::StyleRecord* s)
    {
        calls.push_back({s, {g.points, g.points + g.count}, g.edgeFlags, g.blob, g.colour});
        return 1;
    }
};

// Geometry logs in place of the line painter of type 1 and the area painter of type 5; the
// drawer's own go back before the drawer is destroyed.
class GeometryLogs {
public:
    GeometryLogs() = default;
    GeometryLogs(const GeometryLogs&) = delete;
    GeometryLogs& operator=(const GeometryLogs&) = delete;
    ~GeometryLogs()
    {
        delete lines_;
        delete areas_;
    }
    void SwapIn(PainterSet& set)
    {
        Swap(set);
        swapped_ = true;
    }
    // False when they were never put in.
    bool GiveBack(PainterSet& set)
    {
        if (!swapped_)
            return false;
        Swap(set);
        swapped_ = false;
        return true;
    }

private:
    void Swap(PainterSet& set)
    {
        std::swap(set.linePainters[1], lines_);
        std::swap(set.areaPainters[5], areas_);
    }
    Painter* lines_ = new GeometryLog(nullptr);
    Painter* areas_ = new GeometryLog(nullptr);
    bool swapped_ = false;
};

// A drawer on the recording canvas over the map view.
class DrawerViewTest : public cvnMapTesting::EnginePoolTest, protected cvnRenderTesting::RecordsMapView {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenView(&stateView_, kWidth, kHeight));
        port_->SetCenterAndRotation(8.0, -47.0, 5000.0, 0.0);
        drawer_ = std::make_unique<MapViewDrawer>(nullptr);
        drawer_->AttachTarget(&canvas_, &port_->View(), &symbols_);
    }
    void TearDown() override
    {
        drawer_.reset();
        CloseView();
        CScaleTable::Destroy();
        EnginePoolTest::TearDown();
    }

    MapViewDrawer& drawer() { return *drawer_; }
    CViewTransform& view() { return port_->View().GetTransform(); }
    // The view-plane point that shows at a screen pixel.
    MapPoint PlaneAt(int32_t x, int32_t y) { return view().ViewToGeo(ScreenPoint{x, y}); }

    cvnRenderTesting::StateView stateView_;
    RecordingCanvas canvas_;
    MapSymbolSet symbols_{4};
    std::unique_ptr<MapViewDrawer> drawer_;
};

}  // namespace drawertest
