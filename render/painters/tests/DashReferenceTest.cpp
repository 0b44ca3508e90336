// The dash line painter against Cairo's dashes of the same pattern along the same polylines.
#include "PainterSet.h"
#include "RecordingCanvas.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct DashReference {
    const int32_t* points;
    int32_t count;
    const double* spans;  // start and end, in pairs
    int32_t spanCount;
    double length;
};

#include "reference/DashReference.inc"

struct Span {
    double start, end;
};

// Joins the hairlines the dash style draws back into dash polylines: consecutive dashes never
// touch, as every gap is longer than zero.
struct DashCanvas : RecordingCanvas {
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t) override {
        if (dashes.empty() || dashes.back().back().x != x0 || dashes.back().back().y != y0)
            dashes.push_back({PainterPoint{x0, y0}});
        dashes.back().push_back(PainterPoint{x1, y1});
    }
    std::vector<std::vector<PainterPoint>> dashes;
};

// Distance along the polyline of p, searched from segment *from on (dashes come in order).
double Along(const std::vector<PainterPoint>& line, PainterPoint p, size_t* from) {
    double before = 0;
    double best = -1, bestDistance = 1e9;
    size_t bestSegment = *from;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double ax = line[i].x, ay = line[i].y;
        const double dx = line[i + 1].x - ax, dy = line[i + 1].y - ay;
        const double length = std::hypot(dx, dy);
        if (i >= *from && length > 0) {
            const double t = std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / (length * length), 0.0, 1.0);
            const double distance = std::hypot(ax + t * dx - p.x, ay + t * dy - p.y);
            if (distance < bestDistance - 1e-9) {
                bestDistance = distance;
                best = before + t * length;
                bestSegment = i;
            }
        }
        before += length;
    }
    *from = bestSegment;
    return best;
}

TEST(DashReference, SameDashesAsCairoButTheOpenLastOne) {
    DashCanvas canvas;
    uint8_t quality = 0;
    PainterSet set;
    set.canvas = &canvas;
    set.highQuality = &quality;
    cvnSkin::LineStyle3 hair;
    hair.kind = 0;
    hair.painterType = 3;
    cvnSkin::LineStyle11 dashed;
    dashed.kind = 0;
    dashed.painterType = 11;
    dashed.p1 = &hair;
    dashed.p2 = kReferenceDash;
    dashed.p3 = kReferenceGap;
    Painter* painter = set.PainterFor(&dashed);
    ASSERT_NE(painter, nullptr);

    int32_t partialDrops = 0;
    for (const DashReference& ref : kDashReferences) {
        std::vector<PainterPoint> line;
        bool axisAligned = true;
        for (int32_t i = 0; i < ref.count; ++i) {
            line.push_back(PainterPoint{ref.points[2 * i], ref.points[2 * i + 1]});
            if (i > 0) axisAligned = axisAligned && (line[i].x == line[i - 1].x || line[i].y == line[i - 1].y);
        }
        std::vector<Span> cairo;
        for (int32_t k = 0; k < ref.spanCount; ++k) cairo.push_back(Span{ref.spans[2 * k], ref.spans[2 * k + 1]});
        // Cairo strokes the dash the line ends in; ours drops it unless it is whole.
        if (!cairo.empty() && std::abs(cairo.back().end - ref.length) < 0.01 &&
            cairo.back().end - cairo.back().start < kReferenceDash - 0.01) {
            cairo.pop_back();
            ++partialDrops;
        }

        canvas.dashes.clear();
        const FeatureGeometry g{line.data(), static_cast<uint32_t>(line.size()), 0x10, nullptr, nullptr};
        painter->Draw(g, &dashed);
        std::vector<Span> ours;
        size_t from = 0;
        for (const std::vector<PainterPoint>& dash : canvas.dashes) {
            const double start = Along(line, dash.front(), &from);
            ours.push_back(Span{start, Along(line, dash.back(), &from)});
        }

        // Integer lengths and ends on axis-aligned lines; elsewhere the painter's points are cut
        // to whole pixels (under 1 along the line) and its lengths rounded (under 0.5 more).
        const double tolerance = axisAligned ? 0.01 : 1.5;
        const std::string where = "line from " + std::to_string(line.front().x) + "," + std::to_string(line.front().y);
        ASSERT_EQ(ours.size(), cairo.size()) << where;
        for (size_t k = 0; k < ours.size(); ++k) {
            EXPECT_NEAR(ours[k].start, cairo[k].start, tolerance) << where << ", dash " << k;
            EXPECT_NEAR(ours[k].end, cairo[k].end, tolerance) << where << ", dash " << k;
        }
    }
    EXPECT_GE(partialDrops, 5) << "the cases keep lines that end inside a dash";
}

}  // namespace
