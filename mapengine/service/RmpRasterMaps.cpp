#include "RmpRasterMaps.h"

#include <cmath>

#include "CViewTransform.h"
#include "EngMemory.h"

// ---- Selecting images ---------------------------------------------------------------------

RmpImageList::RmpImageList() : m_set(new (std::nothrow) RmpTileList()) {}

RmpImageList::~RmpImageList()
{
    Clear();
    delete m_set;
}

void RmpImageList::Clear()
{
    EngFree(m_items);
    m_items = nullptr;
    m_count = 0;
    if (m_set != nullptr) {
        m_set->Clear();
    }
}

int RmpSelectImages(const MapBox& box, const RmpResolution& resolution, RmpImageList* list, double scale,
                    uint8_t fill)
{
    if (list == nullptr || list->m_set == nullptr) {
        return 0;
    }
    list->Clear();
    if (!RmpSelectImagesInRegion(box, resolution, scale, list->m_set, fill)) {
        return 0;
    }
    const uint32_t n = list->m_set->GetCount();
    if (n == 0) {
        return 1;
    }
    auto* items = static_cast<RmpTile**>(EngAlloc(static_cast<size_t>(n) * sizeof(RmpTile*)));
    if (items == nullptr) {
        list->m_set->Clear();
        return 0;
    }
    for (uint32_t i = 0; i < n; ++i) {
        items[i] = list->m_set->GetAt(i);
    }
    list->m_items = items;
    list->m_count = n;
    return 1;
}

int RmpSelectImagesForView(const MapBox& box, const CViewTransform& view, RmpImageList* list, uint8_t fill)
{
    const MapBox geo = view.GetGeoBox();
    const IntRect pixels = view.GetPixelRect();
    const double width = static_cast<double>(pixels.right) - pixels.left;
    const double height = static_cast<double>(pixels.bottom) - pixels.top;
    // Without a pixel extent there is no resolution to choose a region by.
    if (width == 0.0 || height == 0.0) {
        return 0;
    }
    const RmpResolution resolution{(geo.maxX - geo.minX) / width, (geo.maxY - geo.minY) / height};
    return RmpSelectImages(box, resolution, list, view.GetScale(), fill);
}

// ---- Reading an image entry ---------------------------------------------------------------

int RmpImageOpen(RmpTile* tile)
{
    return tile != nullptr ? RmpImageOpenStream(&tile->data) : 0;
}

uint32_t RmpImageRead(RmpTile* tile, void* buffer, uint32_t size)
{
    return tile != nullptr ? RmpImageReadStream(&tile->data, buffer, size) : 0;
}

void RmpImageClose(RmpTile* tile)
{
    if (tile != nullptr) {
        RmpImageCloseStream(&tile->data);
    }
}

uint32_t RmpImageGetDataSize(const RmpTile* tile)
{
    return tile != nullptr ? tile->data.length : 0;
}

void RmpImageGetBounds(const RmpTile* tile, MapBox* out)
{
    if (out != nullptr) {
        *out = tile != nullptr ? tile->clippedBox : MapBox{0.0, 0.0, 0.0, 0.0};
    }
}

int32_t RmpImageGetWidth(const RmpTile* tile)
{
    return tile != nullptr ? tile->pixelsX : 0;
}

int32_t RmpImageGetHeight(const RmpTile* tile)
{
    return tile != nullptr ? tile->pixelsY : 0;
}

int32_t RmpImageGetKeyX(const RmpTile* tile)
{
    return tile != nullptr ? tile->column : 0;
}

int32_t RmpImageGetKeyY(const RmpTile* tile)
{
    return tile != nullptr ? tile->row : 0;
}

int32_t RmpImageGetKeyLevel(const RmpTile* tile)
{
    return tile != nullptr ? tile->imageNumber : 0;
}

int32_t RmpImageGetRegion(const RmpTile* tile)
{
    return tile != nullptr ? tile->regionIndex : -1;
}

// ---- Shared references --------------------------------------------------------------------

RmpMapSetRef RmpMapSetRef::Create(int32_t layerIndex)
{
    RmpMapSetRef ref;
    static_cast<RmpSharedRef<RmpImageInfo>&>(ref) = Make();
    if (RmpImageInfo* info = ref.Mutable()) {
        *info = RmpImageInfo{};
        if (layerIndex >= 0 && static_cast<uint32_t>(layerIndex) < RmpGetImageCount()) {
            RmpGetMapSetInfo(layerIndex, info);
        }
    }
    return ref;
}

MapBox RmpMapSetRef::GetInfo() const
{
    return Get() != nullptr ? Get()->box : MapBox{0.0, 0.0, 0.0, 0.0};
}

double RmpMapSetRef::GetTileWidth() const
{
    return Get() != nullptr ? Get()->tileWidth : 0.0;
}

double RmpMapSetRef::GetTileHeight() const
{
    return Get() != nullptr ? Get()->tileHeight : 0.0;
}

int32_t RmpMapSetRef::GetPixelsX() const
{
    return Get() != nullptr ? Get()->pixelsX : 0;
}

int32_t RmpMapSetRef::GetPixelsY() const
{
    return Get() != nullptr ? Get()->pixelsY : 0;
}

int32_t RmpMapSetRef::GetHeaderValue() const
{
    return Get() != nullptr ? Get()->headerValue : 0;
}

const char* RmpMapSetRef::GetName() const
{
    return Get() != nullptr && !Get()->name.IsEmpty() ? Get()->name.c_str() : "";
}

int32_t RmpMapSetRef::GetLayerIndex() const
{
    return Get() != nullptr ? Get()->imageNumber : 0;
}

int32_t RmpMapSetRef::GetRegionIndex() const
{
    return Get() != nullptr ? Get()->regionIndex : 0;
}

RmpMapRefHandle RmpMapRefHandle::Create(uint32_t setIndex)
{
    RmpMapRefHandle ref;
    static_cast<RmpSharedRef<RmpMapRef>&>(ref) = Make();
    if (RmpMapRef* set = ref.Mutable()) {
        set->Fill(setIndex);
    }
    return ref;
}

MapBox RmpMapRefHandle::GetInfo() const
{
    return Get() != nullptr ? Get()->GetBounds() : MapBox{0.0, 0.0, 0.0, 0.0};
}

const char* RmpMapRefHandle::GetPath() const
{
    return Get() != nullptr && !Get()->name.IsEmpty() ? Get()->name.c_str() : "";
}

int32_t RmpMapRefHandle::GetKind() const
{
    return Get() != nullptr ? Get()->kind : 0;
}

uint32_t RmpMapRefHandle::GetLayerCount() const
{
    return Get() != nullptr ? static_cast<uint32_t>(Get()->images.size()) : 0;
}

RmpRegionRefHandle RmpRegionRefHandle::Create(uint32_t regionIndex)
{
    RmpRegionRefHandle ref;
    static_cast<RmpSharedRef<RmpRegionRef>&>(ref) = Make();
    if (RmpRegionRef* region = ref.Mutable()) {
        region->Fill(regionIndex);
    }
    return ref;
}

double RmpRegionRefHandle::GetXResolution() const
{
    return Get() != nullptr ? Get()->xResolution : 0.0;
}

double RmpRegionRefHandle::GetYResolution() const
{
    return Get() != nullptr ? Get()->yResolution : 0.0;
}

uint32_t RmpRegionRefHandle::GetLayerCount() const
{
    return Get() != nullptr ? static_cast<uint32_t>(Get()->images.size()) : 0;
}
