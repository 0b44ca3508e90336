// A 256 x 256 JPEG tile decoded to RGB565 by DecodeJpegImage, against a bare libjpeg loop with
// the same settings that only reads the RGB rows; and the raster frames of a 240 x 320 view: a
// tilted one resampled from 12 cached tiles and a rotated copy of the off-screen image; the
// elevation tint and hill shading of a 64 x 80 sample grid in cells of 4 pixels.
#include "cvnBenchRatios.h"

#include "DualCanvas.h"
#include "ElevationLayer.h"
#include "JpegDecoder.h"
#include "GroundProjection.h"
#include "RasterResampling.h"

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

#include "../../render/raster/tests/reference/JpegTiles.inc"

void OursDecode(benchmark::State& state)
{
    std::vector<uint16_t> pixels(256 * 256);
    for (auto _ : state) {
        MapImage image;
        image.pixels = pixels.data();
        const bool ok = DecodeJpegImage(kTile256Jpeg, sizeof kTile256Jpeg, image, pixels.size());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BareLibjpeg(benchmark::State& state)
{
    std::vector<uint8_t> rgb(256 * 3);
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, kTile256Jpeg, sizeof kTile256Jpeg);
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_RGB;
        info.dct_method = JDCT_IFAST;
        jpeg_start_decompress(&info);
        JSAMPROW row = rgb.data();
        while (info.output_scanline < info.output_height)
            jpeg_read_scanlines(&info, &row, 1);
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(rgb.data());
    }
}

constexpr int32_t kViewW = 240;
constexpr int32_t kViewH = 320;

std::vector<uint16_t> TilePixels()
{
    MapImage image;
    DecodeJpegImage(kTile256Jpeg, sizeof kTile256Jpeg, image);
    std::vector<uint16_t> pixels(image.pixels, image.pixels + 256 * 256);
    delete[] image.pixels;
    return pixels;
}

// 12 tiles of 256 x 256, 3 across and 4 down, each shown as 100 x 100 off-screen pixels of the
// ground bounds, under a tilt of 0.9 and a rotation of 30 degrees.
void TiltedFrame(benchmark::State& state)
{
    std::vector<uint16_t> tile = TilePixels();
    MapImage page;
    page.width = page.height = 256;
    page.pixels = tile.data();
    PerspectiveProjection projection;
    projection.Setup(0, 0, kViewW, kViewH, 0.9f, 0, 0, 0);
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    projection.GetGroundBounds(&left, &right, &top, &bottom);
    TiltedResampler resampler;
    const int32_t offW = right - left, offH = bottom - top;
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t x0 = c * offW / 3, x1 = (c + 1) * offW / 3;
            const int32_t y0 = r * offH / 4, y1 = (r + 1) * offH / 4;
            resampler.Add({x0, y0, x1, y1, x1 - x0, y1 - y0, 0, 0, 256, 256, &page});
        }
    std::vector<uint16_t> canvas(kViewW * kViewH);
    TiltedResampler::Frame frame;
    frame.pixels = canvas.data();
    frame.width = kViewW;
    frame.height = kViewH;
    frame.ground = {left, top, right, bottom};
    frame.offWidth = offW;
    frame.offHeight = offH;
    frame.angleDegrees = 30;
    for (auto _ : state) {
        resampler.Resample(frame, projection);
        benchmark::DoNotOptimize(canvas.data());
    }
}

// The flat view rotated by 30 degrees: the off-screen image is the rotated bounds of the view.
void RotatedFrame(benchmark::State& state)
{
    const RasterRect bounds = RotatedBounds({0, 0, kViewW, kViewH}, 30);
    const int32_t w = bounds.x1 - bounds.x0, h = bounds.y1 - bounds.y0;
    std::vector<uint16_t> off(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < off.size(); ++i)
        off[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    MapImage image;
    image.width = static_cast<uint16_t>(w);
    image.height = static_cast<uint16_t>(h);
    image.pixels = off.data();
    std::vector<uint16_t> pixels(kViewW * kViewH);
    DualCanvas canvas(0, pixels.data(), kViewW, kViewH);
    for (auto _ : state) {
        DrawRotatedImage(canvas, image, 30);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void ElevationFrame(benchmark::State& state, bool shade)
{
    const ElevationRampPoint ramp[] = {{0.0f, 0, 80, 0, 0}, {50.0f, 200, 180, 60, 0}, {100.0f, 255, 255, 255, 0}};
    ElevationLayer layer;
    layer.BuildPalette(ramp, 3);
    std::vector<int32_t> elevations(64 * 80);
    std::vector<uint8_t> shades(64 * 80);
    for (size_t i = 0; i < elevations.size(); ++i) {
        elevations[i] = static_cast<int32_t>((i * 37) % 3000) * 16;
        shades[i] = static_cast<uint8_t>(i * 13);
    }
    ElevationTile tile;
    tile.columns = 64;
    tile.rows = 80;
    tile.exponent = 2;
    tile.scale = 16;
    tile.elevations = elevations.data();
    tile.elevationCount = elevations.size();
    tile.shades = shades.data();
    tile.shadeCount = shades.size();
    layer.Load(tile);
    std::vector<uint16_t> pixels(kViewW * kViewH, 0xFFDF);
    ElevationTarget target;
    target.pixels = pixels.data();
    target.width = kViewW;
    target.height = kViewH;
    target.box = {0, 0, kViewW, kViewH};
    for (auto _ : state) {
        if (shade)
            layer.DrawShade(target);
        else
            layer.DrawTint(target);
        benchmark::DoNotOptimize(pixels.data());
    }
}

BENCHMARK(OursDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareLibjpeg)->Unit(benchmark::kMicrosecond);
BENCHMARK(TiltedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(RotatedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ElevationFrame, Tint, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ElevationFrame, Shade, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(
        argc, argv, {{"256 x 256 tile decode, ours : bare libjpeg", "OursDecode", "BareLibjpeg"}});
}
