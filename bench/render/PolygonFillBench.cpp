// FillPolygon on a 240 x 320 RGB565 bitmap: a 1200-vertex area and a sea whose corners lie at
// +-30000, against Cairo and QPainter filling the same polygons without antialiasing.
#include "cvnBenchRatios.h"

#include "SolidCanvas.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <cairo.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

std::vector<int32_t> ManyVertices()
{
    // A star-shaped ring of 1200 vertices around the middle of the bitmap.
    std::vector<int32_t> p;
    for (int i = 0; i < 1200; ++i) {
        const double a = i * 2 * M_PI / 1200;
        const double r = 100 + 40 * std::sin(a * 17) + 15 * std::cos(a * 53);
        p.push_back(static_cast<int32_t>(120 + r * std::cos(a)));
        p.push_back(static_cast<int32_t>(160 + r * std::sin(a) * 1.3));
    }
    return p;
}

std::vector<int32_t> Sea()
{
    std::vector<int32_t> p = {-30000, 150};
    for (int x = -10; x <= 250; x += 5) {
        p.push_back(x);
        p.push_back(static_cast<int32_t>(150 + 40 * std::sin(x / 13.0)));
    }
    for (int32_t v : {30000, 170, 30000, 30000, -30000, 30000})
        p.push_back(v);
    return p;
}

const std::vector<int32_t>& Polygon(int which)
{
    static const std::vector<int32_t> many = ManyVertices();
    static const std::vector<int32_t> sea = Sea();
    return which == 0 ? many : sea;
}

void Ours(benchmark::State& state)
{
    std::vector<uint16_t> pixels(kWidth * kHeight);
    SolidCanvas canvas(pixels.data(), kWidth, kHeight);
    const std::vector<int32_t>& p = Polygon(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        canvas.FillPolygon(p.data(), static_cast<int32_t>(p.size() / 2), 0x1234);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void Cairo(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 0.1, 0.55, 0.8);
    const std::vector<int32_t>& p = Polygon(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cairo_move_to(cr, p[0], p[1] + 0.5);
        for (size_t i = 2; i < p.size(); i += 2)
            cairo_line_to(cr, p[i], p[i + 1] + 0.5);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void Painter(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB16);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x10, 0x8C, 0xCC));
    const std::vector<int32_t>& p = Polygon(static_cast<int>(state.range(0)));
    QPolygon polygon;
    for (size_t i = 0; i < p.size(); i += 2)
        polygon << QPoint(p[i], p[i + 1]);
    for (auto _ : state) {
        painter.drawPolygon(polygon, Qt::OddEvenFill);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// 0: 1200 vertices, 1: the sea.
BENCHMARK(Ours)->Arg(0)->Arg(1);
BENCHMARK(Cairo)->Arg(0)->Arg(1);
BENCHMARK(Painter)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"FillPolygon 1200 vertices, ours : Cairo", "Ours/0", "Cairo/0"},
                                       {"FillPolygon 1200 vertices, ours : QPainter", "Ours/0", "Painter/0"},
                                       {"FillPolygon sea, ours : Cairo", "Ours/1", "Cairo/1"},
                                       {"FillPolygon sea, ours : QPainter", "Ours/1", "Painter/1"}});
}
