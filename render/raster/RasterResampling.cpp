#include "RasterResampling.h"

#include "MapCanvas.h"
#include "GroundProjection.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kFixedShift = 13;
constexpr float kFixedOne = 8192.0f;
constexpr uint16_t kKeyColour = 0xFFFF;

struct AngleTables {
    std::array<float, 256> sine{};
    std::array<float, 256> cosine{};
    AngleTables()
    {
        for (int i = 0; i < 256; ++i) {
            const double a = i * 2.0 * M_PI / 256.0;
            sine[static_cast<size_t>(i)] = static_cast<float>(std::sin(a));
            cosine[static_cast<size_t>(i)] = static_cast<float>(std::cos(a));
        }
    }
};

const AngleTables& Tables()
{
    static const AngleTables tables;
    return tables;
}

// Float to int32 by truncation, saturated so a far corner cannot overflow the conversion.
int32_t Trunc(float v)
{
    if (!(v > -2147483520.0f))
        return v != v ? 0 : INT32_MIN;
    if (v >= 2147483520.0f)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

int32_t FixedOf(float v)
{
    return Trunc(v * kFixedOne);
}

}  // namespace

uint8_t RasterAngleIndex(int32_t angleDegrees)
{
    return static_cast<uint8_t>(static_cast<uint32_t>(int64_t{angleDegrees} * 256 / 360));
}

float RasterAngleSine(uint8_t index)
{
    return Tables().sine[index];
}

float RasterAngleCosine(uint8_t index)
{
    return Tables().cosine[index];
}

void RotatePoint(float& x, float& y, int32_t angleDegrees)
{
    const uint8_t i = RasterAngleIndex(angleDegrees);
    const float s = RasterAngleSine(i);
    const float c = RasterAngleCosine(i);
    const float nx = c * x - s * y;
    const float ny = c * y + s * x;
    x = nx;
    y = ny;
}

RasterRect RotatedBounds(const RasterRect& rect, int32_t angleDegrees)
{
    const int64_t hw = (int64_t{rect.x1} - rect.x0) / 2;
    const int64_t hh = (int64_t{rect.y1} - rect.y0) / 2;
    const float corners[4][2] = {{static_cast<float>(rect.x0 - hw), static_cast<float>(rect.y0 - hh)},
                                 {static_cast<float>(rect.x1 - hw), static_cast<float>(rect.y0 - hh)},
                                 {static_cast<float>(rect.x0 - hw), static_cast<float>(rect.y1 - hh)},
                                 {static_cast<float>(rect.x1 - hw), static_cast<float>(rect.y1 - hh)}};
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    for (const auto& corner : corners) {
        float x = corner[0], y = corner[1];
        RotatePoint(x, y, angleDegrees);
        const int64_t ix = Trunc(x), iy = Trunc(y);
        minX = std::min(minX, ix);
        minY = std::min(minY, iy);
        maxX = std::max(maxX, ix);
        maxY = std::max(maxY, iy);
    }
    auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return RasterRect{clamp(minX + hw), clamp(minY + hh), clamp(maxX + hw), clamp(maxY + hh)};
}

void DrawRotatedImage(MapCanvas& canvas, const MapImage& image, int32_t angleDegrees)
{
    uint16_t* out = canvas.GetPixels();
    const int32_t cw = canvas.GetWidth();
    const int32_t ch = canvas.GetHeight();
    const int64_t iw = image.width;
    const int64_t ih = image.height;
    if (out == nullptr || cw <= 0 || ch <= 0 || image.pixels == nullptr || iw == 0 || ih == 0)
        return;
    const int32_t hcx = cw / 2;
    const int32_t hcy = ch / 2;
    float tlX = static_cast<float>(-hcx), tlY = static_cast<float>(-hcy);
    float trX = static_cast<float>(hcx), trY = static_cast<float>(-hcy);
    float blX = static_cast<float>(-hcx), blY = static_cast<float>(hcy);
    RotatePoint(tlX, tlY, angleDegrees);
    RotatePoint(trX, trY, angleDegrees);
    RotatePoint(blX, blY, angleDegrees);
    const int64_t colX = FixedOf((trX - tlX) / static_cast<float>(cw));
    const int64_t colY = FixedOf((trY - tlY) / static_cast<float>(cw));
    const int64_t rowX = FixedOf((blX - tlX) / static_cast<float>(ch));
    const int64_t rowY = FixedOf((blY - tlY) / static_cast<float>(ch));
    int64_t rowStartX = FixedOf(tlX + static_cast<float>(iw / 2));
    int64_t rowStartY = FixedOf(tlY + static_cast<float>(ih / 2));
    for (int32_t y = 0; y < ch; ++y) {
        int64_t sx = rowStartX, sy = rowStartY;
        for (int32_t x = 0; x < cw; ++x, ++out, sx += colX, sy += colY) {
            const int64_t u = sx >> kFixedShift;
            const int64_t v = sy >> kFixedShift;
            if (u < 0 || u >= iw || v < 0 || v >= ih)
                continue;
            const uint16_t p = image.pixels[v * iw + u];
            if (p != kKeyColour)
                *out = p;
        }
        rowStartX += rowX;
        rowStartY += rowY;
    }
}

void TiltedResampler::Add(const TilePlacement& placement)
{
    const MapImage* tile = placement.tile;
    if (tile == nullptr || tile->pixels == nullptr || tile->width != kTileSide ||
        tile->height != kTileSide)
        return;
    placements_.push_back(placement);
}

bool TiltedResampler::Find(int32_t u, int32_t v)
{
    auto inside = [u, v](const TilePlacement& p) {
        return p.dx0 <= u && u < p.dx1 && p.dy0 <= v && v < p.dy1;
    };
    if (currentValid_ && inside(current_))
        return true;
    // Newest first: neighbouring tiles overlap by a pixel at most, and the list is short.
    for (auto it = placements_.rbegin(); it != placements_.rend(); ++it) {
        if (inside(*it)) {
            current_ = *it;
            currentValid_ = true;
            return true;
        }
    }
    currentValid_ = false;
    return false;
}

void TiltedResampler::Resample(const Frame& frame, const PerspectiveProjection& projection)
{
    currentValid_ = false;
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 || placements_.empty())
        return;
    const int64_t w = int64_t{frame.ground.x1} - frame.ground.x0;
    const int64_t h = int64_t{frame.ground.y1} - frame.ground.y0;
    if (w <= 0 || h <= 0)
        return;
    float tlX = static_cast<float>(-w / 2), tlY = static_cast<float>(-h / 2);
    float trX = static_cast<float>(w / 2), trY = static_cast<float>(-h / 2);
    float blX = static_cast<float>(-w / 2), blY = static_cast<float>(h / 2);
    RotatePoint(tlX, tlY, frame.angleDegrees);
    RotatePoint(trX, trY, frame.angleDegrees);
    RotatePoint(blX, blY, frame.angleDegrees);
    const int64_t colX = FixedOf((trX - tlX) / static_cast<float>(w));
    const int64_t colY = FixedOf((trY - tlY) / static_cast<float>(w));
    const int64_t rowX = FixedOf((blX - tlX) / static_cast<float>(h));
    const int64_t rowY = FixedOf((blY - tlY) / static_cast<float>(h));
    const int64_t ox = FixedOf(tlX + static_cast<float>(frame.offWidth / 2));
    const int64_t oy = FixedOf(tlY + static_cast<float>(frame.offHeight / 2));

    uint16_t* out = frame.pixels;
    for (int32_t i = 0; i < frame.height; ++i) {
        for (int32_t j = 0; j < frame.width; ++j, ++out) {
            int32_t x = 0, y = 0;
            projection.Unproject(j, i, &x, &y);
            const int64_t gx = int64_t{x} - frame.ground.x0;
            const int64_t gy = int64_t{y} - frame.ground.y0;
            const int64_t u = (gy * rowX + gx * colX + ox) >> kFixedShift;
            const int64_t v = (gy * rowY + gx * colY + oy) >> kFixedShift;
            if (u < INT32_MIN || u > INT32_MAX || v < INT32_MIN || v > INT32_MAX ||
                !Find(static_cast<int32_t>(u), static_cast<int32_t>(v)))
                continue;
            const TilePlacement& p = current_;
            // An entry whose source size disagrees with its tile would index past the page:
            // rows and columns stay on the tile's 256 x 256 pixels.
            const int64_t row = int64_t{p.sh} * (v - p.dy0) / p.dh;
            const int64_t col = int64_t{p.sw} * (u - p.dx0) / p.dw;
            const int64_t ty = std::clamp<int64_t>(p.sy0 + row, 0, kTileSide - 1);
            const int64_t tx = std::clamp<int64_t>(p.sx0 + col, 0, kTileSide - 1);
            const uint16_t pixel = p.tile->pixels[ty * kTileSide + tx];
            if (pixel != kKeyColour)
                *out = pixel;
        }
    }
    currentValid_ = false;
}
