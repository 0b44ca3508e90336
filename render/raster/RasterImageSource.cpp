#include "RasterImageSource.h"

#include "CViewTransform.h"
#include "RmpRasterMaps.h"

RmpRasterImageSource::RmpRasterImageSource() : m_list(new RmpImageList) {}

RmpRasterImageSource::~RmpRasterImageSource()
{
    delete m_list;
}

uint32_t RmpRasterImageSource::Select(const MapBox& box, double rx, double ry)
{
    RmpResolution resolution{};
    resolution.x = rx;
    resolution.y = ry;
    if (RmpSelectImages(box, resolution, m_list, ViewScale(), 1) == 0)
        return 0;
    return m_list->GetCount();
}

RasterImageEntry RmpRasterImageSource::Entry(uint32_t index) const
{
    RasterImageEntry entry;
    const RmpTile* tile = m_list->GetAt(index);
    if (tile == nullptr)
        return entry;
    entry.key = RasterTileKey{static_cast<uint32_t>(RmpImageGetKeyX(tile)),
                              static_cast<uint32_t>(RmpImageGetKeyY(tile)),
                              static_cast<uint32_t>(RmpImageGetKeyLevel(tile))};
    RmpImageGetBounds(tile, &entry.bounds);
    entry.width = RmpImageGetWidth(tile);
    entry.height = RmpImageGetHeight(tile);
    return entry;
}

uint32_t RmpRasterImageSource::DataLength(uint32_t index)
{
    RmpTile* tile = m_list->GetAt(index);
    if (tile == nullptr || RmpImageOpen(tile) == 0)
        return 0;
    const uint32_t length = RmpImageGetDataSize(tile);
    RmpImageClose(tile);
    return length;
}

uint32_t RmpRasterImageSource::Read(uint32_t index, uint8_t* buffer, uint32_t size)
{
    RmpTile* tile = m_list->GetAt(index);
    if (tile == nullptr || RmpImageOpen(tile) == 0)
        return 0;
    const uint32_t read = RmpImageRead(tile, buffer, size);
    RmpImageClose(tile);
    return read;
}

MapBox RmpRasterImageSource::MapSetBox(uint32_t setIndex) const
{
    RmpMapSetRef set = RmpMapSetRef::Create(static_cast<int32_t>(setIndex));
    return set.GetInfo();
}

uint32_t RmpRasterImageSource::MapCount() const
{
    return RmpSetsGetCount();
}

MapBox RmpRasterImageSource::MapBounds(uint32_t mapIndex) const
{
    RmpMapRefHandle map = RmpMapRefHandle::Create(mapIndex);
    return map.GetInfo();
}

double RmpRasterImageSource::ViewScale() const
{
    return m_view != nullptr ? m_view->GetScale() : 0.0;
}

double RmpRasterImageSource::ViewRotation() const
{
    return m_view != nullptr ? m_view->GetRotation() : 0.0;
}
