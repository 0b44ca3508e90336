// The raster maps of one view: images selected by area and scale, decoded or taken from the
// tile cache, clipped to their map set's box, scaled into an off-screen image and copied,
// rotated or resampled through the tilted projection onto the canvas. 0xFFFF marks pixels no
// image covers; the canvas skips them, so the vector background shows there.
#pragma once

#include "MapBox.h"
#include "MapImage.h"
#include "RasterImageSource.h"
#include "RasterResampling.h"
#include "RasterTileCache.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class MapCanvas;
class PerspectiveProjection;

// A buffer that grows on demand and shrinks only when more than its slack too large.
class RasterBuffer {
public:
    static constexpr size_t kSlack = 262144;
    // Larger requests are refused (null) rather than tried.
    static constexpr size_t kMaxBytes = size_t{256} * 1024 * 1024;

    // n bytes, their old contents not kept; null when n is too large or memory is short.
    uint8_t* Ask(size_t n);
    size_t Capacity() const { return m_capacity; }

private:
    std::unique_ptr<uint8_t[]> m_data;
    size_t m_capacity = 0;
};

// The drawer's visible area, in the drawer's order.
struct RasterViewArea {
    double north = 0, west = 0, south = 0, east = 0;
};

class RasterLayerDrawer {
public:
    explicit RasterLayerDrawer(IRasterImageSource& source,
                               RasterTileCache& cache = RasterTileCache::Instance());

    // The frame's raster layer; projection set for the tilted view. Nothing is drawn when no
    // image is selected or the buffers cannot be had.
    void DrawRasterLayer(MapCanvas& canvas, const RasterViewArea& area, const RasterRect& pixels,
                         int32_t angleDegrees, const PerspectiveProjection* projection);
    // mode 0: any image; mode 1: never; others: the images cover about half the frame or more.
    bool HasRasterCoverage(int32_t mode, const RasterViewArea& area, const RasterRect& frame);
    // Boxes of the raster maps, read once and kept.
    std::vector<MapBox> GetRasterMapBounds();
    // Draws every image of box into image (width x height pixels behind image.pixels).
    bool DrawTiles(const MapBox& box, MapImage& image);
    // The tilted frame, from cached tiles only; false when nothing could be drawn.
    bool DrawTiltedRaster(MapCanvas& canvas, const MapBox& box, const RasterRect& ground,
                          int32_t offWidth, int32_t offHeight,
                          const PerspectiveProjection& projection, int32_t angleDegrees);

    // View rotation r degrees as the layer's angle: trunc(360 - r + 0.5) mod 360.
    static int32_t ViewAngle(double rotationDegrees);
    static MapBox BoxOf(const RasterViewArea& area);

    // Counters for the tests: tiles decoded and tiles inserted into the cache, since creation.
    int32_t DecodedCount() const { return m_decoded; }
    int32_t InsertedCount() const { return m_inserted; }

private:
    // Reads and decodes image index into decodeBuffer: false for a tile that is missing, too
    // long or damaged, which is then left out.
    bool DecodeTile(uint32_t index, MapImage& tile);

    IRasterImageSource& m_source;
    RasterTileCache& m_cache;
    RasterBuffer m_readBuffer;
    RasterBuffer m_decodeBuffer;
    RasterBuffer m_targetBuffer;
    std::unique_ptr<std::vector<MapBox>> m_mapBounds;
    int32_t m_decoded = 0;
    int32_t m_inserted = 0;
};

// Nearest-neighbour copy of a source rectangle of tile into a destination rectangle of image
// (13-bit fixed point), skipping key pixels.
void ScaleRasterTile(const MapImage& tile, const RasterRect& src, MapImage& image,
                     const RasterRect& dst);
