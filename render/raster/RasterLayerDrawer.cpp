#include "RasterLayerDrawer.h"

#include "JpegDecoder.h"
#include "MapCanvas.h"
#include "GroundProjection.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr uint16_t kKeyColour = 0xFFFF;

struct Fractions {
    double x0, y0, x1, y1;
};

Fractions Relative(const MapBox& inner, const MapBox& outer)
{
    const double w = outer.maxX - outer.minX;
    const double h = outer.maxY - outer.minY;
    return {(inner.minX - outer.minX) / w, (inner.minY - outer.minY) / h,
            (inner.maxX - outer.minX) / w, (inner.maxY - outer.minY) / h};
}

int32_t RoundBound(double v)
{
    const double r = v + 0.5;
    if (!(r > -2147483648.0))
        return r != r ? 0 : INT32_MIN;
    if (r >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(r);
}

// Steps 4.4 to 4.6 of the placement: the source rectangle of an image of iw x ih pixels and its
// destination in a target of tw x th, both clipped so that they keep their mapping.
bool PlaceImage(const Fractions& ci, const Fractions& cv, int32_t iw, int32_t ih, int32_t tw,
                int32_t th, RasterRect& src, RasterRect& dst)
{
    const Fractions s{ci.x0 * iw, ci.y0 * ih, ci.x1 * iw, ci.y1 * ih};
    const Fractions d{cv.x0 * tw, cv.y0 * th, cv.x1 * tw, cv.y1 * th};
    const double sw = s.x1 - s.x0, sh = s.y1 - s.y0;
    const double dw = d.x1 - d.x0, dh = d.y1 - d.y0;
    if (!(sw > 0) || !(sh > 0) || !(dw > 0) || !(dh > 0))
        return false;
    Fractions n{0, 0, 1, 1};
    auto limit = [&n](double x0, double y0, double x1, double y1) {
        n.x0 = std::max(n.x0, x0);
        n.y0 = std::max(n.y0, y0);
        n.x1 = std::min(n.x1, x1);
        n.y1 = std::min(n.y1, y1);
    };
    limit((0 - s.x0) / sw, (0 - s.y0) / sh, (iw - s.x0) / sw, (ih - s.y0) / sh);
    limit((0 - d.x0) / dw, (0 - d.y0) / dh, (tw - d.x0) / dw, (th - d.y0) / dh);
    if (!(n.x1 > n.x0) || !(n.y1 > n.y0))
        return false;
    src = {RoundBound(s.x0 + n.x0 * sw), RoundBound(s.y0 + n.y0 * sh),
           RoundBound(s.x0 + n.x1 * sw), RoundBound(s.y0 + n.y1 * sh)};
    dst = {RoundBound(d.x0 + n.x0 * dw), RoundBound(d.y0 + n.y0 * dh),
           RoundBound(d.x0 + n.x1 * dw), RoundBound(d.y0 + n.y1 * dh)};
    src.x0 = std::max(src.x0, 0);
    src.y0 = std::max(src.y0, 0);
    src.x1 = std::min(src.x1, iw);
    src.y1 = std::min(src.y1, ih);
    dst.x0 = std::max(dst.x0, 0);
    dst.y0 = std::max(dst.y0, 0);
    dst.x1 = std::min(dst.x1, tw);
    dst.y1 = std::min(dst.y1, th);
    return true;
}

// A bound of a tilted placement: truncated, not rounded; non-finite or huge values saturate.
int32_t TruncBound(double v)
{
    if (!(v > -2147483648.0))
        return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

// The tilted frame's placement of a tile: the map-set clip's rectangles as they fall, without
// the flat drawing's clip to the image and the target; the per-pixel test limits the sampling.
bool TiltedPlacement(const Fractions& ci, const Fractions& cv, int32_t iw, int32_t ih, int32_t tw,
                     int32_t th, const MapImage* tile, TilePlacement& out)
{
    const int32_t dx0 = TruncBound(cv.x0 * tw), dy0 = TruncBound(cv.y0 * th);
    const int32_t dx1 = TruncBound(cv.x1 * tw), dy1 = TruncBound(cv.y1 * th);
    const int32_t sx0 = TruncBound(ci.x0 * iw), sy0 = TruncBound(ci.y0 * ih);
    const int32_t sx1 = TruncBound(ci.x1 * iw), sy1 = TruncBound(ci.y1 * ih);
    const int64_t dw = int64_t{dx1} - dx0, dh = int64_t{dy1} - dy0;
    const int64_t sw = int64_t{sx1} - sx0, sh = int64_t{sy1} - sy0;
    // An empty destination holds no pixel; sizes past int32 have no meaning.
    if (dw <= 0 || dh <= 0 || dw > INT32_MAX || dh > INT32_MAX || sw < 0 || sh < 0 || sw > INT32_MAX ||
        sh > INT32_MAX)
        return false;
    out = TilePlacement{dx0, dy0, dx1, dy1, static_cast<int32_t>(dw), static_cast<int32_t>(dh),
                        sx0, sy0, static_cast<int32_t>(sw), static_cast<int32_t>(sh), tile};
    return true;
}

MapBox Intersect(const MapBox& a, const MapBox& b)
{
    return {std::max(a.minX, b.minX), std::min(a.maxX, b.maxX), std::max(a.minY, b.minY),
            std::min(a.maxY, b.maxY)};
}

}  // namespace

uint8_t* RasterBuffer::Ask(size_t n)
{
    if (n > kMaxBytes)
        return nullptr;
    if (m_capacity < n || m_capacity - n > kSlack) {
        m_data.reset();
        m_capacity = 0;
        // Memory running short skips the layer: the engine never lets an exception out.
        m_data.reset(new (std::nothrow) uint8_t[n == 0 ? 1 : n]);
        if (m_data == nullptr)
            return nullptr;
        m_capacity = n;
    }
    return m_data.get();
}

RasterLayerDrawer::RasterLayerDrawer(IRasterImageSource& source, RasterTileCache& cache)
    : m_source(source), m_cache(cache)
{
}

int32_t RasterLayerDrawer::ViewAngle(double rotationDegrees)
{
    const double a = std::trunc(360.0 - rotationDegrees + 0.5);
    if (!(std::fabs(a) < 2147483647.0))
        return 0;
    return static_cast<int32_t>(a) % 360;
}

MapBox RasterLayerDrawer::BoxOf(const RasterViewArea& area)
{
    return {area.west, area.east, -area.north, -area.south};
}

void ScaleRasterTile(const MapImage& tile, const RasterRect& src, MapImage& image,
                     const RasterRect& dst)
{
    const int32_t sw = src.x1 - src.x0, sh = src.y1 - src.y0;
    const int32_t dw = dst.x1 - dst.x0, dh = dst.y1 - dst.y0;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || tile.pixels == nullptr ||
        image.pixels == nullptr)
        return;
    const int64_t stepX = static_cast<int64_t>(static_cast<float>(sw) / static_cast<float>(dw) * 8192.0f);
    const int64_t stepY = static_cast<int64_t>(static_cast<float>(sh) / static_cast<float>(dh) * 8192.0f);
    const int64_t tw = tile.width, th = tile.height;
    int64_t accY = 0;
    for (int32_t r = 0; r < dh; ++r, accY += stepY) {
        // The source rectangle lies inside the tile; the last step can only reach its edge.
        const int64_t sy = std::min<int64_t>(src.y0 + (accY >> 13), th - 1);
        const uint16_t* in = tile.pixels + sy * tw;
        uint16_t* out = image.pixels + int64_t{dst.y0 + r} * image.width + dst.x0;
        int64_t accX = 0;
        for (int32_t c = 0; c < dw; ++c, accX += stepX) {
            const int64_t sx = std::min<int64_t>(src.x0 + (accX >> 13), tw - 1);
            const uint16_t p = in[sx];
            if (p != kKeyColour)
                out[c] = p;
        }
    }
}

bool RasterLayerDrawer::DecodeTile(uint32_t index, MapImage& tile)
{
    const uint32_t length = m_source.DataLength(index);
    if (length == 0 || length > static_cast<uint32_t>(kJpegMaxBlockBytes))
        return false;
    const size_t asked = length - (length % 4) + 4;
    uint8_t* data = m_readBuffer.Ask(asked);
    if (data == nullptr)
        return false;
    const uint32_t read = m_source.Read(index, data, static_cast<uint32_t>(asked));
    if (read == 0 || read > asked)
        return false;
    // The decode buffer is sized from the header, so no tile is larger than the buffer.
    uint16_t width = 0, height = 0;
    if (!ReadJpegImageSize(data, static_cast<int32_t>(read), width, height))
        return false;
    const size_t pixels = size_t{width} * height;
    uint8_t* target = m_decodeBuffer.Ask(pixels * 2);
    if (target == nullptr)
        return false;
    tile = MapImage{};
    tile.pixels = reinterpret_cast<uint16_t*>(target);
    ++m_decoded;
    return DecodeJpegImage(data, static_cast<int32_t>(read), tile, pixels);
}

bool RasterLayerDrawer::DrawTiles(const MapBox& box, MapImage& image)
{
    const int32_t w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.pixels == nullptr)
        return false;
    const double bw = box.maxX - box.minX, bh = box.maxY - box.minY;
    if (!(bw > 0) || !(bh > 0))
        return false;
    const uint32_t n = m_source.Select(box, bw / w, bh / h);
    if (n == 0)
        return false;
    std::vector<RasterImageEntry> entries(n);
    std::vector<int32_t> slots(n, -1);
    int32_t hits = 0;
    for (uint32_t i = 0; i < n; ++i) {
        entries[i] = m_source.Entry(i);
        if (m_cache.PageCount() > 0)
            slots[i] = m_cache.Lookup(entries[i].key);
        hits += slots[i] != -1;
    }
    // Pages this frame may still fill: never one that holds a tile the frame needs.
    int32_t room = m_cache.PageCount() - hits;
    for (uint32_t i = 0; i < n; ++i) {
        const RasterImageEntry& entry = entries[i];
        const MapImage* tile = slots[i] != -1 ? m_cache.GetPageImage(slots[i]) : nullptr;
        MapImage decoded;
        if (tile == nullptr) {
            if (!DecodeTile(i, decoded))
                continue;  // damaged or missing: neither cached nor drawn
            tile = &decoded;
            if (m_cache.PageCount() > 0 && room > 0) {
                const int32_t page = m_cache.Insert(entry.key, decoded);
                --room;
                if (page >= 0) {
                    ++m_inserted;
                    tile = m_cache.GetPageImage(page);
                }
            }
        }
        const MapBox clip = Intersect(m_source.MapSetBox(entry.key.keySet), entry.bounds);
        if (!(clip.maxX > clip.minX) || !(clip.maxY > clip.minY))
            continue;
        // Fractions of the image's own pixel grid: a tile's data size, not its entry's, bounds it.
        const int32_t iw = entry.width, ih = entry.height;
        if (iw <= 0 || ih <= 0)
            continue;
        RasterRect src, dst;
        if (!PlaceImage(Relative(clip, entry.bounds), Relative(clip, box), iw, ih, w, h, src, dst))
            continue;
        src.x1 = std::min<int32_t>(src.x1, tile->width);
        src.y1 = std::min<int32_t>(src.y1, tile->height);
        ScaleRasterTile(*tile, src, image, dst);
    }
    return true;
}

void RasterLayerDrawer::DrawRasterLayer(MapCanvas& canvas, const RasterViewArea& area,
                                        const RasterRect& pixels, int32_t angleDegrees,
                                        const PerspectiveProjection* projection)
{
    const MapBox box = BoxOf(area);
    const RasterRect target = angleDegrees != 0 ? RotatedBounds(pixels, angleDegrees) : pixels;
    const int64_t w = int64_t{target.x1} - target.x0;
    const int64_t h = int64_t{target.y1} - target.y0;
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF)
        return;
    if (projection != nullptr) {
        DrawTiltedRaster(canvas, box, pixels, static_cast<int32_t>(w), static_cast<int32_t>(h),
                         *projection, angleDegrees);
        return;
    }
    const size_t count = static_cast<size_t>(w * h);
    uint8_t* memory = m_targetBuffer.Ask(count * 2);
    if (memory == nullptr)
        return;
    MapImage image;
    image.flags = MapImage::kFlagColourKey;
    image.keyColour = kKeyColour;
    image.width = static_cast<uint16_t>(w);
    image.height = static_cast<uint16_t>(h);
    image.pixels = reinterpret_cast<uint16_t*>(memory);
    // Every pixel, also the last of an odd count.
    std::fill_n(image.pixels, count, kKeyColour);
    if (!DrawTiles(box, image))
        return;
    if (angleDegrees != 0) {
        DrawRotatedImage(canvas, image, angleDegrees);
    } else {
        canvas.DrawImage((canvas.GetWidth() - image.width) / 2,
                         (canvas.GetHeight() - image.height) / 2, &image);
    }
}

bool RasterLayerDrawer::DrawTiltedRaster(MapCanvas& canvas, const MapBox& box,
                                         const RasterRect& ground, int32_t offWidth,
                                         int32_t offHeight, const PerspectiveProjection& projection,
                                         int32_t angleDegrees)
{
    const int32_t pages = m_cache.PageCount();
    if (pages <= 0 || offWidth <= 0 || offHeight <= 0)
        return false;
    const double bw = box.maxX - box.minX, bh = box.maxY - box.minY;
    if (!(bw > 0) || !(bh > 0))
        return false;
    const uint32_t n = m_source.Select(box, bw / offWidth, bh / offHeight);
    // Only as many images as there are pages, taken from the middle of the list.
    uint32_t first = 0, used = n;
    if (n > static_cast<uint32_t>(pages)) {
        first = (n - static_cast<uint32_t>(pages)) / 2;
        used = static_cast<uint32_t>(pages);
    }
    if (used == 0)
        return false;
    std::vector<RasterImageEntry> entries(used);
    std::vector<int32_t> slots(used);
    for (uint32_t k = 0; k < used; ++k) {
        entries[k] = m_source.Entry(first + k);
        slots[k] = m_cache.Lookup(entries[k].key);
    }
    TiltedResampler resampler;
    for (uint32_t k = 0; k < used; ++k) {
        const RasterImageEntry& entry = entries[k];
        int32_t page = slots[k];
        if (page == -1) {
            MapImage decoded;
            if (!DecodeTile(first + k, decoded))
                continue;
            page = m_cache.Insert(entry.key, decoded);
            if (page < 0)
                continue;
            ++m_inserted;
        }
        const MapImage* tile = m_cache.GetPageImage(page);
        const MapBox clip = Intersect(m_source.MapSetBox(entry.key.keySet), entry.bounds);
        if (tile == nullptr || !(clip.maxX > clip.minX) || !(clip.maxY > clip.minY) ||
            entry.width <= 0 || entry.height <= 0)
            continue;
        TilePlacement placement;
        if (TiltedPlacement(Relative(clip, entry.bounds), Relative(clip, box), entry.width, entry.height,
                            offWidth, offHeight, tile, placement))
            resampler.Add(placement);
    }
    TiltedResampler::Frame frame;
    frame.pixels = canvas.GetPixels();
    frame.width = canvas.GetWidth();
    frame.height = canvas.GetHeight();
    frame.ground = ground;
    frame.offWidth = offWidth;
    frame.offHeight = offHeight;
    frame.angleDegrees = angleDegrees;
    resampler.Resample(frame, projection);
    return true;
}

bool RasterLayerDrawer::HasRasterCoverage(int32_t mode, const RasterViewArea& area,
                                          const RasterRect& frame)
{
    if (mode == 1)
        return false;
    const MapBox box = BoxOf(area);
    const int32_t angle = ViewAngle(m_source.ViewRotation());
    const RasterRect r = angle != 0 ? RotatedBounds(frame, angle) : frame;
    const double rw = static_cast<double>(int64_t{r.x1} - r.x0);
    const double rh = static_cast<double>(int64_t{r.y1} - r.y0);
    const double bw = box.maxX - box.minX, bh = box.maxY - box.minY;
    if (!(rw > 0) || !(rh > 0) || !(bw > 0) || !(bh > 0))
        return false;
    const uint32_t n = m_source.Select(box, bw / rw, bh / rh);
    if (mode == 0)
        return n > 0;
    const int64_t w = int64_t{frame.x1} - frame.x0 + 1;
    const int64_t h = int64_t{frame.y1} - frame.y0 + 1;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX)
        return false;
    int64_t covered = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const RasterImageEntry entry = m_source.Entry(i);
        if (entry.width <= 0 || entry.height <= 0)
            continue;
        RasterRect src, dst;
        if (!PlaceImage({0, 0, 1, 1}, Relative(entry.bounds, box), entry.width, entry.height,
                        static_cast<int32_t>(w), static_cast<int32_t>(h), src, dst))
            continue;
        covered += (int64_t{dst.x1} - dst.x0 + 1) * (int64_t{dst.y1} - dst.y0 + 1);
    }
    return covered != 0 && (w * h) / covered < 2;
}

std::vector<MapBox> RasterLayerDrawer::GetRasterMapBounds()
{
    if (m_mapBounds == nullptr) {
        m_mapBounds = std::make_unique<std::vector<MapBox>>();
        const uint32_t count = m_source.MapCount();
        for (uint32_t i = 0; i < count; ++i)
            m_mapBounds->push_back(m_source.MapBounds(i));
    }
    return *m_mapBounds;
}
