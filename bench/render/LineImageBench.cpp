// Wide and one-pixel antialiased lines and keyed and alpha images on a 240 x 320 RGB565 bitmap,
// against Cairo (RGB16_565) and QPainter (QImage RGB16) drawing the same.
#include "cvnBenchRatios.h"

#include "MapImage.h"
#include "SolidCanvas.h"

#include <QImage>
#include <QPainter>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr int kIcon = 32;
constexpr uint8_t kAlphaPixels = 0x80;  // 32-bit pixels with a 5-bit weight on top

// 64 sloped segments across the bitmap, in 1/256 pixel.
struct Segment {
    int32_t x0, y0, x1, y1;
};

const std::vector<Segment>& Segments()
{
    static const std::vector<Segment> segments = [] {
        std::vector<Segment> s;
        for (int i = 0; i < 64; ++i) {
            const double a = i * 2 * M_PI / 64 + 0.1;
            const double r = 40 + (i % 7) * 10;
            s.push_back({static_cast<int32_t>((120 - r * std::cos(a)) * 256),
                         static_cast<int32_t>((160 - r * std::sin(a)) * 256),
                         static_cast<int32_t>((120 + r * std::cos(a)) * 256),
                         static_cast<int32_t>((160 + r * std::sin(a)) * 256)});
        }
        return s;
    }();
    return segments;
}

// Icon positions, some cut by the edges.
std::vector<QPoint> IconPlaces()
{
    std::vector<QPoint> p;
    for (int i = 0; i < 50; ++i)
        p.emplace_back((i * 37) % (kWidth + 16) - 16, (i * 53) % (kHeight + 16) - 16);
    return p;
}

// An icon of a disc on a key colour (keyed) or with a fading weight (alpha).
struct Icon {
    std::vector<uint16_t> keyed;
    std::vector<uint32_t> alpha;   // our 32-bit pixels: weight << 27 | RGB565
    std::vector<uint32_t> argb;    // the same, premultiplied ARGB32, for Cairo and Qt
    std::vector<uint32_t> keyedArgb;
};

const Icon& TheIcon()
{
    static const Icon icon = [] {
        Icon i;
        for (int y = 0; y < kIcon; ++y)
            for (int x = 0; x < kIcon; ++x) {
                const double d = std::hypot(x - 15.5, y - 15.5);
                const bool in = d < 14;
                const uint16_t c =
                    static_cast<uint16_t>(((x * 31 / kIcon) << 11) | ((y * 63 / kIcon) << 5) | 12);
                i.keyed.push_back(in ? c : 0xF81F);
                const uint32_t w = d >= 16 ? 0 : static_cast<uint32_t>(31 - d * 31 / 16);
                i.alpha.push_back((w << 27) | c);
                const uint32_t r = ((c >> 11) * 255 / 31) * w / 31;
                const uint32_t g = (((c >> 5) & 63) * 255 / 63) * w / 31;
                const uint32_t b = ((c & 31) * 255 / 31) * w / 31;
                i.argb.push_back((w * 255 / 31) << 24 | r << 16 | g << 8 | b);
                const uint32_t full = ((c >> 11) * 255 / 31) << 16 |
                                      (((c >> 5) & 63) * 255 / 63) << 8 | ((c & 31) * 255 / 31);
                i.keyedArgb.push_back(in ? 0xFF000000u | full : 0);
            }
        return i;
    }();
    return icon;
}

// Ours.

void OursWide(benchmark::State& state)
{
    std::vector<uint16_t> pixels(kWidth * kHeight);
    SolidCanvas canvas(pixels.data(), kWidth, kHeight);
    for (auto _ : state) {
        for (const Segment& s : Segments())
            canvas.DrawWideSegment(s.x0, s.y0, s.x1, s.y1, 5 * 256, 0x1234);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void OursLine(benchmark::State& state)
{
    std::vector<uint16_t> pixels(kWidth * kHeight);
    SolidCanvas canvas(pixels.data(), kWidth, kHeight);
    for (auto _ : state) {
        for (const Segment& s : Segments())
            canvas.DrawLine(s.x0 >> 8, s.y0 >> 8, s.x1 >> 8, s.y1 >> 8, 0x1234);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void OursImage(benchmark::State& state)
{
    std::vector<uint16_t> pixels(kWidth * kHeight);
    SolidCanvas canvas(pixels.data(), kWidth, kHeight);
    const Icon& icon = TheIcon();
    MapImage image;
    image.width = kIcon;
    image.height = kIcon;
    if (state.range(0) == 0) {
        image.flags = MapImage::kFlagColourKey;
        image.keyColour = 0xF81F;
        image.pixels = const_cast<uint16_t*>(icon.keyed.data());
    } else {
        image.flags = kAlphaPixels;
        image.pixels = reinterpret_cast<uint16_t*>(const_cast<uint32_t*>(icon.alpha.data()));
    }
    const std::vector<QPoint> places = IconPlaces();
    for (auto _ : state) {
        for (const QPoint& p : places)
            canvas.DrawImage(p.x(), p.y(), &image);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// Cairo.

struct CairoTarget {
    CairoTarget()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, kWidth, kHeight)),
          cr(cairo_create(surface))
    {
    }
    ~CairoTarget()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void Done()
    {
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_t* surface;
    cairo_t* cr;
};

void CairoLines(benchmark::State& state, double width, double centre)
{
    CairoTarget t;
    cairo_set_source_rgb(t.cr, 0.1, 0.55, 0.8);
    cairo_set_line_width(t.cr, width);
    cairo_set_line_cap(t.cr, CAIRO_LINE_CAP_BUTT);
    for (auto _ : state) {
        for (const Segment& s : Segments()) {
            cairo_move_to(t.cr, s.x0 / 256.0 + centre, s.y0 / 256.0 + centre);
            cairo_line_to(t.cr, s.x1 / 256.0 + centre, s.y1 / 256.0 + centre);
            cairo_stroke(t.cr);
        }
        t.Done();
    }
}

void CairoWide(benchmark::State& state) { CairoLines(state, 5, 0.5); }
void CairoLine(benchmark::State& state) { CairoLines(state, 1, 0.5); }

void CairoImage(benchmark::State& state)
{
    CairoTarget t;
    const Icon& icon = TheIcon();
    std::vector<uint32_t> data = state.range(0) == 0 ? icon.keyedArgb : icon.argb;
    cairo_surface_t* image =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(data.data()),
                                            CAIRO_FORMAT_ARGB32, kIcon, kIcon, kIcon * 4);
    const std::vector<QPoint> places = IconPlaces();
    for (auto _ : state) {
        for (const QPoint& p : places) {
            cairo_set_source_surface(t.cr, image, p.x(), p.y());
            cairo_paint(t.cr);
        }
        t.Done();
    }
    cairo_surface_destroy(image);
}

// QPainter.

void PainterLines(benchmark::State& state, double width, double centre)
{
    QImage target(kWidth, kHeight, QImage::Format_RGB16);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0x10, 0x8C, 0xCC), width, Qt::SolidLine, Qt::FlatCap));
    for (auto _ : state) {
        for (const Segment& s : Segments())
            painter.drawLine(QPointF(s.x0 / 256.0 + centre, s.y0 / 256.0 + centre),
                             QPointF(s.x1 / 256.0 + centre, s.y1 / 256.0 + centre));
        benchmark::DoNotOptimize(target.constBits());
    }
}

void PainterWide(benchmark::State& state) { PainterLines(state, 5, 0.5); }
void PainterLine(benchmark::State& state) { PainterLines(state, 1, 0.5); }

void PainterImage(benchmark::State& state)
{
    QImage target(kWidth, kHeight, QImage::Format_RGB16);
    QPainter painter(&target);
    const Icon& icon = TheIcon();
    const std::vector<uint32_t>& data = state.range(0) == 0 ? icon.keyedArgb : icon.argb;
    const QImage image(reinterpret_cast<const uchar*>(data.data()), kIcon, kIcon, kIcon * 4,
                       QImage::Format_ARGB32_Premultiplied);
    const std::vector<QPoint> places = IconPlaces();
    for (auto _ : state) {
        for (const QPoint& p : places)
            painter.drawImage(p, image);
        benchmark::DoNotOptimize(target.constBits());
    }
}

BENCHMARK(OursWide);
BENCHMARK(CairoWide);
BENCHMARK(PainterWide);
BENCHMARK(OursLine);
BENCHMARK(CairoLine);
BENCHMARK(PainterLine);
// 0: keyed, 1: alpha.
BENCHMARK(OursImage)->Arg(0)->Arg(1);
BENCHMARK(CairoImage)->Arg(0)->Arg(1);
BENCHMARK(PainterImage)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(
        argc, argv,
        {{"DrawWideSegment 64 x width 5, ours : Cairo", "OursWide", "CairoWide"},
         {"DrawWideSegment 64 x width 5, ours : QPainter", "OursWide", "PainterWide"},
         {"DrawLine 64 lines, ours : Cairo", "OursLine", "CairoLine"},
         {"DrawLine 64 lines, ours : QPainter", "OursLine", "PainterLine"},
         {"DrawImage keyed 50 x 32x32, ours : Cairo", "OursImage/0", "CairoImage/0"},
         {"DrawImage keyed 50 x 32x32, ours : QPainter", "OursImage/0", "PainterImage/0"},
         {"DrawImage alpha 50 x 32x32, ours : Cairo", "OursImage/1", "CairoImage/1"},
         {"DrawImage alpha 50 x 32x32, ours : QPainter", "OursImage/1", "PainterImage/1"}});
}
