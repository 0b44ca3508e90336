// What the raster layer asks of the map service: the images covering a box at a resolution,
// their keys, boxes, sizes and compressed bytes, the boxes of their map sets, the view's scale
// and rotation. RmpRasterImageSource answers from the service's raster interface; tests answer
// with a double.
#pragma once

#include "MapBox.h"
#include "RasterTileCache.h"

#include <cstdint>
#include <vector>

class CViewTransform;
class RmpImageList;

struct RasterImageEntry {
    RasterTileKey key;  // column, row, map set index
    MapBox bounds{};    // the image's box (x longitude, y minus latitude)
    int32_t width = 0;  // pixels
    int32_t height = 0;
};

class IRasterImageSource {
public:
    virtual ~IRasterImageSource() = default;
    // Replaces the selection with the images covering box at (rx, ry) degrees per pixel: their
    // count.
    virtual uint32_t Select(const MapBox& box, double rx, double ry) = 0;
    virtual RasterImageEntry Entry(uint32_t index) const = 0;
    // The data length of the selected image, 0 when it cannot be opened.
    virtual uint32_t DataLength(uint32_t index) = 0;
    // Reads up to size bytes of the image's data into buffer: the count read.
    virtual uint32_t Read(uint32_t index, uint8_t* buffer, uint32_t size) = 0;
    virtual MapBox MapSetBox(uint32_t setIndex) const = 0;
    virtual uint32_t MapCount() const = 0;
    virtual MapBox MapBounds(uint32_t mapIndex) const = 0;
    virtual double ViewScale() const = 0;
    virtual double ViewRotation() const = 0;  // degrees
};

class RmpRasterImageSource final : public IRasterImageSource {
public:
    RmpRasterImageSource();
    ~RmpRasterImageSource() override;
    RmpRasterImageSource(const RmpRasterImageSource&) = delete;
    RmpRasterImageSource& operator=(const RmpRasterImageSource&) = delete;

    // The view whose transform gives scale and rotation; not owned.
    void SetView(const CViewTransform* view) { m_view = view; }

    uint32_t Select(const MapBox& box, double rx, double ry) override;
    RasterImageEntry Entry(uint32_t index) const override;
    uint32_t DataLength(uint32_t index) override;
    uint32_t Read(uint32_t index, uint8_t* buffer, uint32_t size) override;
    MapBox MapSetBox(uint32_t setIndex) const override;
    uint32_t MapCount() const override;
    MapBox MapBounds(uint32_t mapIndex) const override;
    double ViewScale() const override;
    double ViewRotation() const override;

private:
    RmpImageList* m_list;
    const CViewTransform* m_view = nullptr;
};
