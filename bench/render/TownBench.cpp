// The "town" scene drawn stage by stage on a 240 x 320 RGB565 bitmap: through the feature
// painters (PainterSet::DrawFeature with hand-built styles, the deferred queue between stages),
// and from the same scene file by Cairo and by QPainter doing the nearest they offer (dash
// patterns for patterned lines, a pen of another width for the double line, stroked polygons
// for the direction arrows). Each benchmark reports its heap allocations per frame.
#include "TownScene.h"
#include "TownStyles.h"
#include "cvnBenchAllocations.h"
#include "cvnBenchRatios.h"

#include "MapImage.h"
#include "PainterSet.h"
#include "SolidCanvas.h"
#include "cvnSkinStyles.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

using town::kHeight;
using town::kWidth;
using town::Stage;
using namespace town::styles;

constexpr uint32_t kSeed = 35;
// The scene, written to a file and read back once per run.
const town::Scene& TheScene() {
    static const town::Scene scene = [] {
        town::Scene s;
        std::FILE* file = std::tmpfile();
        if (!file) std::abort();
        town::WriteScene(file, kSeed);
        std::rewind(file);
        if (!town::ReadScene(file, &s)) std::abort();
        std::fclose(file);
        return s;
    }();
    return scene;
}

QColor Q(Colour c) { return QColor::fromRgbF(static_cast<float>(c.r()), static_cast<float>(c.g()), static_cast<float>(c.b())); }

uint32_t Argb(uint16_t c, bool opaque) {
    if (!opaque) return 0;
    const Colour k{c};
    return 0xFF000000u | static_cast<uint32_t>(k.r() * 255) << 16 | static_cast<uint32_t>(k.g() * 255) << 8 |
           static_cast<uint32_t>(k.b() * 255);
}

// Direction arrows for the peers: shaft and head polygons every arrow-and-spacing along the
// route, with the painter's proportions (shaft c, head 2.16 c long and 2.62 c wide, arrow 3.33 c,
// spacing 25 c).
std::vector<std::vector<QPointF>> RouteArrows(const std::vector<town::Point>& route) {
    const double c = kArrowSize * 3 / 2;
    const double shaft = c, headLength = c * 2.16, headBase = c * 2.62, arrow = c * 3.33, spacing = c * 25;
    std::vector<std::vector<QPointF>> out;
    double next = 0, before = 0;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const double dx = route[i + 1].x - route[i].x, dy = route[i + 1].y - route[i].y;
        const double length = std::hypot(dx, dy);
        if (length == 0) continue;
        const double ux = dx / length, uy = dy / length, nx = -uy, ny = ux;
        while (next + arrow + headLength <= before + length) {
            const double s = next - before;
            const QPointF a(route[i].x + ux * s, route[i].y + uy * s);
            const QPointF e(a.x() + ux * arrow, a.y() + uy * arrow);
            const QPointF tip(e.x() + ux * headLength, e.y() + uy * headLength);
            const QPointF n1(nx * shaft / 2, ny * shaft / 2), n2(nx * headBase / 2, ny * headBase / 2);
            out.push_back({a + n1, e + n1, e + n2, tip, e - n2, e - n1, a - n1});
            next += arrow + spacing;
        }
        before += length;
    }
    return out;
}

// The line moved sideways by d, each vertex along the mean of its segments' normals.
std::vector<QPointF> Offset(const std::vector<town::Point>& line, double d) {
    std::vector<QPointF> out;
    for (size_t i = 0; i < line.size(); ++i) {
        double nx = 0, ny = 0;
        for (size_t j : {i == 0 ? i : i - 1, i + 1 < line.size() ? i : i - 1}) {
            const double dx = line[j + 1].x - line[j].x, dy = line[j + 1].y - line[j].y;
            const double length = std::hypot(dx, dy);
            if (length > 0) {
                nx -= dy / length;
                ny += dx / length;
            }
        }
        const double n = std::hypot(nx, ny);
        out.emplace_back(line[i].x + (n > 0 ? nx / n * d : 0), line[i].y + (n > 0 ? ny / n * d : 0));
    }
    return out;
}

// A zigzag 2.25 pixels either side of the line, a corner every 3 pixels.
std::vector<QPointF> Zigzag(const std::vector<town::Point>& line) {
    std::vector<QPointF> out;
    int side = 1;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double dx = line[i + 1].x - line[i].x, dy = line[i + 1].y - line[i].y;
        const double length = std::hypot(dx, dy);
        if (length == 0) continue;
        const double ux = dx / length, uy = dy / length;
        for (double s = 0; s < length; s += 3, side = -side)
            out.emplace_back(line[i].x + ux * s - uy * 2.25 * side, line[i].y + uy * s + ux * 2.25 * side);
    }
    out.emplace_back(line.back().x, line.back().y);
    return out;
}

// Where an icon's top-left corner lies from its point, as the symbol painters place it.
QPointF IconOffset(int32_t style) {
    return style == town::kOffsetIcon ? QPointF(4 - kIcon / 2, -6 - kIcon / 2) : QPointF(-kIcon / 2, -kIcon / 2);
}

// The scene as the peers draw it, made once: per feature the polylines to stroke or fill, with
// the zigzag, double and offset lines already shaped, pixel centres at +0.5.
struct PeerScene {
    PeerScene() {
        const town::Scene& scene = TheScene();
        for (int32_t s = 0; s < town::kStages; ++s)
            for (const town::Feature& f : scene.stages[s]) {
                std::vector<std::vector<QPointF>> shapes;
                if (s == town::kLines && f.style == town::kZigzagLine) {
                    shapes.push_back(Zigzag(f.points));
                } else if (s == town::kLines && f.style == town::kDoubleLine) {
                    shapes.push_back(Offset(f.points, 2));
                    shapes.push_back(Offset(f.points, -2));
                } else if (s == town::kLines && f.style == town::kOffsetLine) {
                    shapes.push_back(Offset(f.points, 5));
                } else {
                    std::vector<QPointF> own;
                    for (const town::Point& q : f.points) own.emplace_back(q.x, q.y);
                    shapes.push_back(std::move(own));
                }
                for (auto& shape : shapes)
                    for (QPointF& q : shape) q += QPointF(0.5, 0.5);
                polylines[s].push_back(std::move(shapes));
                styles[s].push_back(f.style);
            }
        for (auto& arrow : RouteArrows(scene.stages[town::kRoute][0].points)) {
            for (QPointF& q : arrow) q += QPointF(0.5, 0.5);
            arrows.push_back(std::move(arrow));
        }
    }
    std::vector<std::vector<std::vector<QPointF>>> polylines[town::kStages];
    std::vector<int32_t> styles[town::kStages];
    std::vector<std::vector<QPointF>> arrows;
};

const PeerScene& ThePeerScene() {
    static const PeerScene scene;
    return scene;
}

// Ours.

// The scene's points as the painters take them, made once.
struct OurScene {
    OurScene() {
        const town::Scene& scene = TheScene();
        for (int32_t s = 0; s < town::kStages; ++s)
            for (const town::Feature& f : scene.stages[s]) {
                std::vector<PainterPoint> p;
                for (const town::Point& q : f.points) p.push_back(PainterPoint{q.x, q.y});
                points[s].push_back(std::move(p));
                styles[s].push_back(f.style);
            }
    }
    std::vector<std::vector<PainterPoint>> points[town::kStages];
    std::vector<int32_t> styles[town::kStages];
};

class OurFrame {
public:
    OurFrame() : m_pixels(static_cast<size_t>(kWidth) * kHeight), m_canvas(m_pixels.data(), kWidth, kHeight) {
        m_set.canvas = &m_canvas;
        m_set.highQuality = &m_quality;
        m_set.SetQueueArena(static_cast<uint32_t>(m_arena.size()), m_arena.data());
    }

    void Draw(Stage stage) {
        m_canvas.BeginPath();
        const auto& points = m_scene.points[stage];
        const auto& styles = m_scene.styles[stage];
        for (size_t i = 0; i < points.size(); ++i) {
            const std::vector<PainterPoint>& p = points[i];
            const cvnSkin::StyleRecord* style = m_styles.Of(stage, styles[i]);
            if (stage == town::kIcons) {
                const auto* symbol = static_cast<const cvnSkin::SymbolStyle*>(style);
                m_set.SymbolPainterOf(symbol->painterType)->Draw(p[0], symbol);
                continue;
            }
            if (stage == town::kRoute) Feature(&m_styles.routeBase, p);
            Feature(style, p);
        }
        // Outlines of layered areas and cores of cased roads come after the whole stage.
        m_set.DrawQueueLevel(2);
        m_set.DrawQueueLevel(3);
        m_set.ClearQueue(true);
        benchmark::DoNotOptimize(m_pixels.data());
    }

private:
    void Feature(const cvnSkin::StyleRecord* style, const std::vector<PainterPoint>& p) {
        m_set.DrawFeature(style, p.data(), static_cast<uint32_t>(p.size()), 0, nullptr, nullptr, 0);
    }

    const OurScene m_scene;
    const Styles m_styles;
    std::vector<uint16_t> m_pixels;
    SolidCanvas m_canvas;
    uint8_t m_quality = 1;  // a full-quality frame
    PainterSet m_set;
    std::vector<uint8_t> m_arena = std::vector<uint8_t>(256 * 1024);
};

// Cairo.

class CairoFrame {
public:
    CairoFrame()
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kWidth, kHeight)), m_cr(cairo_create(m_surface)) {
        const std::vector<uint16_t> tile = PatternTile();
        m_tile = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kPattern, kPattern);
        cairo_surface_flush(m_tile);
        for (int32_t y = 0; y < kPattern; ++y)
            std::copy_n(&tile[static_cast<size_t>(y) * kPattern], kPattern,
                        reinterpret_cast<uint16_t*>(cairo_image_surface_get_data(m_tile) + y * cairo_image_surface_get_stride(m_tile)));
        cairo_surface_mark_dirty(m_tile);
        m_pattern = cairo_pattern_create_for_surface(m_tile);
        cairo_pattern_set_extend(m_pattern, CAIRO_EXTEND_REPEAT);
        for (uint16_t c : IconPixels()) m_iconPixels.push_back(Argb(c, c != kKey));
        m_icon = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_iconPixels.data()),
                                                     CAIRO_FORMAT_ARGB32, kIcon, kIcon, kIcon * 4);
    }
    ~CairoFrame() {
        cairo_surface_destroy(m_icon);
        cairo_pattern_destroy(m_pattern);
        cairo_surface_destroy(m_tile);
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }

    void Draw(Stage stage) {
        const PeerScene& scene = ThePeerScene();
        const auto& shapes = scene.polylines[stage];
        const auto& styles = scene.styles[stage];
        cairo_t* cr = m_cr;
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        switch (stage) {
            case town::kAreas:
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                for (size_t i = 0; i < shapes.size(); ++i) {
                    Path(shapes[i][0], true);
                    if (styles[i] == town::kSea)
                        Source(kSeaColour);
                    else
                        cairo_set_source(cr, m_pattern);
                    cairo_fill(cr);
                }
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
                Dashes({8, 8}, 1, kOutlineColour);
                for (size_t i = 0; i < shapes.size(); ++i)
                    if (styles[i] == town::kLayeredArea) Stroke(shapes[i][0], true);
                cairo_set_dash(cr, nullptr, 0, 0);
                break;
            case town::kRoads:
                for (size_t i = 0; i < shapes.size(); ++i) {
                    if (styles[i] == town::kCasedRoad) Pen(7, kCasingColour);
                    if (styles[i] == town::kWideRoad) Pen(3, kWideColour);
                    if (styles[i] == town::kDashedRoad) Dashes({8, 5}, 2, kDashColour, 5);
                    Stroke(shapes[i][0]);
                    cairo_set_dash(cr, nullptr, 0, 0);
                }
                Pen(4, kCoreColour);
                for (size_t i = 0; i < shapes.size(); ++i)
                    if (styles[i] == town::kCasedRoad) Stroke(shapes[i][0]);
                break;
            case town::kLines:
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                for (size_t i = 0; i < shapes.size(); ++i) {
                    const bool rail = styles[i] == town::kRailLine || styles[i] == town::kDoubleLine;
                    Pen(1, rail ? kRailColour : kThinColour);
                    if (styles[i] == town::kPatternLine) Dashes({4, 4}, 1, kThinColour);
                    for (const auto& line : shapes[i]) Stroke(line);
                    if (styles[i] == town::kRailLine) {
                        Dashes({1, 11}, 5, kRailColour);  // the ticks
                        Stroke(shapes[i][0]);
                    }
                    cairo_set_dash(cr, nullptr, 0, 0);
                }
                break;
            case town::kIcons:
                for (size_t i = 0; i < shapes.size(); ++i) {
                    const QPointF p = shapes[i][0][0] - QPointF(0.5, 0.5) + IconOffset(styles[i]);
                    cairo_set_source_surface(cr, m_icon, p.x(), p.y());
                    cairo_paint(cr);
                }
                break;
            case town::kTrack:
                Pen(3, kTrackColour);
                Stroke(shapes[0][0]);
                break;
            default:
                Pen(6, kRouteColour);
                Stroke(shapes[0][0]);
                for (const std::vector<QPointF>& arrow : scene.arrows) {
                    Pen(8, kArrowOuter);
                    Stroke(arrow, true);
                    Pen(4, kArrowInner);
                    Stroke(arrow, true);
                    double top = kHeight, bottom = 0;
                    for (const QPointF& p : arrow) {
                        top = std::min(top, p.y());
                        bottom = std::max(bottom, p.y());
                    }
                    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, bottom);
                    cairo_pattern_add_color_stop_rgb(gradient, 0, kArrowTop.r(), kArrowTop.g(), kArrowTop.b());
                    cairo_pattern_add_color_stop_rgb(gradient, 1, kArrowBottom.r(), kArrowBottom.g(), kArrowBottom.b());
                    Path(arrow, true);
                    cairo_set_source(cr, gradient);
                    cairo_fill(cr);
                    cairo_pattern_destroy(gradient);
                }
                break;
        }
        cairo_surface_flush(m_surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(m_surface));
    }

private:
    void Path(const std::vector<QPointF>& points, bool close) {
        cairo_new_path(m_cr);
        for (const QPointF& p : points) cairo_line_to(m_cr, p.x(), p.y());
        if (close) cairo_close_path(m_cr);
    }
    void Stroke(const std::vector<QPointF>& points, bool close = false) {
        Path(points, close);
        cairo_stroke(m_cr);
    }
    void Source(Colour c) { cairo_set_source_rgb(m_cr, c.r(), c.g(), c.b()); }
    void Pen(double width, Colour c) {
        cairo_set_line_width(m_cr, width);
        Source(c);
    }
    void Dashes(std::vector<double> pattern, double width, Colour c, double offset = 0) {
        Pen(width, c);
        cairo_set_dash(m_cr, pattern.data(), static_cast<int>(pattern.size()), offset);
    }

    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    cairo_surface_t* m_tile = nullptr;
    cairo_pattern_t* m_pattern = nullptr;
    std::vector<uint32_t> m_iconPixels;
    cairo_surface_t* m_icon = nullptr;
};

// QPainter.

class QtFrame {
public:
    QtFrame() : m_target(kWidth, kHeight, QImage::Format_RGB16), m_painter(&m_target) {
        const std::vector<uint16_t> tile = PatternTile();
        QImage pattern(kPattern, kPattern, QImage::Format_RGB16);
        for (int32_t y = 0; y < kPattern; ++y)
            std::copy_n(&tile[static_cast<size_t>(y) * kPattern], kPattern, reinterpret_cast<uint16_t*>(pattern.scanLine(y)));
        m_pattern = QBrush(pattern);
        for (uint16_t c : IconPixels()) m_iconPixels.push_back(Argb(c, c != kKey));
        m_icon = QImage(reinterpret_cast<const uchar*>(m_iconPixels.data()), kIcon, kIcon, kIcon * 4,
                        QImage::Format_ARGB32_Premultiplied);
        const PeerScene& scene = ThePeerScene();
        for (int32_t s = 0; s < town::kStages; ++s)
            for (const auto& shapes : scene.polylines[s]) {
                std::vector<QPolygonF> own;
                for (const auto& line : shapes) own.emplace_back(QList<QPointF>(line.begin(), line.end()));
                m_polygons[s].push_back(std::move(own));
            }
        for (const auto& arrow : scene.arrows) {
            const QPolygonF shape(QList<QPointF>(arrow.begin(), arrow.end()));
            const QRectF box = shape.boundingRect();
            QLinearGradient gradient(0, box.top(), 0, box.bottom());
            gradient.setColorAt(0, Q(kArrowTop));
            gradient.setColorAt(1, Q(kArrowBottom));
            m_arrows.push_back({shape, QBrush(gradient)});
        }
    }

    void Draw(Stage stage) {
        const auto& shapes = m_polygons[stage];
        const auto& styles = ThePeerScene().styles[stage];
        QPainter& p = m_painter;
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, true);
        switch (stage) {
            case town::kAreas:
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setPen(Qt::NoPen);
                for (size_t i = 0; i < shapes.size(); ++i) {
                    p.setBrush(styles[i] == town::kSea ? m_sea : m_pattern);
                    p.drawPolygon(shapes[i][0], Qt::OddEvenFill);
                }
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setBrush(Qt::NoBrush);
                p.setPen(m_outline);
                for (size_t i = 0; i < shapes.size(); ++i)
                    if (styles[i] == town::kLayeredArea) p.drawPolygon(shapes[i][0]);
                break;
            case town::kRoads:
                for (size_t i = 0; i < shapes.size(); ++i) {
                    p.setPen(styles[i] == town::kCasedRoad ? m_casing : styles[i] == town::kWideRoad ? m_wide : m_dashed);
                    p.drawPolyline(shapes[i][0]);
                }
                p.setPen(m_core);
                for (size_t i = 0; i < shapes.size(); ++i)
                    if (styles[i] == town::kCasedRoad) p.drawPolyline(shapes[i][0]);
                break;
            case town::kLines:
                for (size_t i = 0; i < shapes.size(); ++i) {
                    const bool rail = styles[i] == town::kRailLine || styles[i] == town::kDoubleLine;
                    p.setPen(styles[i] == town::kPatternLine ? m_patterned : rail ? m_rail : m_thin);
                    for (const QPolygonF& line : shapes[i]) p.drawPolyline(line);
                    if (styles[i] == town::kRailLine) {
                        p.setPen(m_ticks);
                        p.drawPolyline(shapes[i][0]);
                    }
                }
                break;
            case town::kIcons:
                for (size_t i = 0; i < shapes.size(); ++i)
                    p.drawImage(shapes[i][0][0] - QPointF(0.5, 0.5) + IconOffset(styles[i]), m_icon);
                break;
            case town::kTrack:
                p.setPen(m_track);
                p.drawPolyline(shapes[0][0]);
                break;
            default:
                p.setPen(m_route);
                p.drawPolyline(shapes[0][0]);
                for (const Arrow& arrow : m_arrows) {
                    p.setBrush(Qt::NoBrush);
                    p.setPen(m_arrowOuter);
                    p.drawPolygon(arrow.shape);
                    p.setPen(m_arrowInner);
                    p.drawPolygon(arrow.shape);
                    p.setPen(Qt::NoPen);
                    p.setBrush(arrow.fill);
                    p.drawPolygon(arrow.shape);
                }
                break;
        }
        benchmark::DoNotOptimize(m_target.constBits());
    }

private:
    struct Arrow {
        QPolygonF shape;
        QBrush fill;
    };
    static QPen Pen(double width, Colour c, Qt::PenCapStyle cap = Qt::RoundCap) {
        return QPen(QBrush(Q(c)), width, Qt::SolidLine, cap, Qt::RoundJoin);
    }
    // Qt counts dash lengths in pen widths.
    static QPen Dashes(std::vector<double> pattern, double width, Colour c, double offset = 0) {
        QPen pen = Pen(width, c, Qt::FlatCap);
        QList<qreal> dashes;
        for (double d : pattern) dashes.append(d / width);
        pen.setDashPattern(dashes);
        pen.setDashOffset(offset / width);
        return pen;
    }

    QImage m_target;
    QPainter m_painter;
    QBrush m_pattern;
    std::vector<uint32_t> m_iconPixels;
    QImage m_icon;
    std::vector<std::vector<QPolygonF>> m_polygons[town::kStages];
    std::vector<Arrow> m_arrows;
    const QBrush m_sea{Q(kSeaColour)};
    const QPen m_outline = Dashes({8, 8}, 1, kOutlineColour);
    const QPen m_casing = Pen(7, kCasingColour), m_core = Pen(4, kCoreColour), m_wide = Pen(3, kWideColour);
    const QPen m_dashed = Dashes({8, 5}, 2, kDashColour, 5);
    const QPen m_thin = Pen(1, kThinColour, Qt::FlatCap), m_rail = Pen(1, kRailColour, Qt::FlatCap);
    const QPen m_patterned = Dashes({4, 4}, 1, kThinColour), m_ticks = Dashes({1, 11}, 5, kRailColour);
    const QPen m_track = Pen(3, kTrackColour), m_route = Pen(6, kRouteColour);
    const QPen m_arrowOuter = Pen(8, kArrowOuter), m_arrowInner = Pen(4, kArrowInner);
};

// One stage, or with -1 the whole frame, drawn per iteration; allocations counted over the loop.
template <class Frame>
void Run(benchmark::State& state) {
    Frame frame;
    const int64_t stage = state.range(0);
    auto draw = [&] {
        if (stage >= 0) {
            frame.Draw(static_cast<Stage>(stage));
            return;
        }
        for (int32_t s = 0; s < town::kStages; ++s) frame.Draw(static_cast<Stage>(s));
    };
    draw();  // the first frame fills caches and lazily made state
    const int64_t before = cvnBenchAllocations();
    for (auto _ : state) draw();
    state.counters["allocs/frame"] =
        static_cast<double>(cvnBenchAllocations() - before) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void Ours(benchmark::State& state) { Run<OurFrame>(state); }
void Cairo(benchmark::State& state) { Run<CairoFrame>(state); }
void QtPainter(benchmark::State& state) { Run<QtFrame>(state); }

void Stages(benchmark::internal::Benchmark* b) {
    b->ArgName("stage");
    for (int64_t s = 0; s < town::kStages; ++s) b->Arg(s);
    b->Arg(-1);
}

BENCHMARK(Ours)->Apply(Stages);
BENCHMARK(Cairo)->Apply(Stages);
BENCHMARK(QtPainter)->Apply(Stages);

}  // namespace

int main(int argc, char** argv) {
    const char* names[] = {"areas", "roads", "lines", "icons", "track", "route"};
    // The ratio labels and benchmark names must outlive the run.
    static std::deque<std::string> text;
    std::vector<cvnBenchRatio> ratios;
    for (int32_t s = -1; s < town::kStages; ++s) {
        const std::string arg = "/stage:" + std::to_string(s);
        const std::string what = s < 0 ? "whole frame" : names[s];
        for (const char* peer : {"Cairo", "QtPainter"}) {
            text.push_back("town " + what + ", ours : " + (peer[0] == 'C' ? "Cairo" : "QPainter"));
            const char* label = text.back().c_str();
            text.push_back("Ours" + arg);
            const char* ours = text.back().c_str();
            text.push_back(peer + arg);
            ratios.push_back({label, ours, text.back().c_str()});
        }
    }
    return cvnRunBenchmarksWithRatios(argc, argv, ratios);
}
