#include "CRegionIndex.h"

#include "CMapSelection.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "RmpImageInfo.h"
#include "RmpTileList.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

std::atomic<CRegionIndex*> g_instance{nullptr};

bool IsUnset(const CRegionIndex::RegionEntry& entry)
{
    return entry.minScale == CRegionIndex::kNoScale || entry.maxScale == CRegionIndex::kNoScale;
}

// A grid position from a double: the int range's ends beyond it, 0 for NaN.
int32_t ToGrid(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

bool IsPositive(double value)
{
    return std::isfinite(value) && value > 0.0;
}

}  // namespace

CRegionIndex* CRegionIndex::GetInstance()
{
    CRegionIndex* index = g_instance.load(std::memory_order_acquire);
    if (index != nullptr) {
        return index;
    }
    void* memory = EngAlloc(sizeof(CRegionIndex));
    if (memory == nullptr) {
        return nullptr;
    }
    auto* fresh = new (memory) CRegionIndex;
    if (!g_instance.compare_exchange_strong(index, fresh, std::memory_order_acq_rel)) {
        fresh->~CRegionIndex();
        EngFree(fresh);
        return index;
    }
    return fresh;
}

void CRegionIndex::DestroyInstance()
{
    CRegionIndex* index = g_instance.exchange(nullptr, std::memory_order_acq_rel);
    if (index != nullptr) {
        index->~CRegionIndex();
        EngFree(index);
    }
}

CRegionIndex::~CRegionIndex()
{
    for (uint32_t i = 0; i < m_images.count; ++i) {
        DestroyImage(m_images.items[i]);
    }
    for (uint32_t i = 0; i < m_entries.count; ++i) {
        m_entries.items[i].images.Free();
    }
    m_images.Free();
    m_entries.Free();
}

CRegionIndex::Image* CRegionIndex::LoadImage(const char* name, int32_t number)
{
    void* memory = EngAlloc(sizeof(Image));
    if (memory == nullptr) {
        return nullptr;
    }
    auto* image = new (memory) Image{};
    image->number = number;
    image->region = nullptr;
    const char* text = name != nullptr ? name : "";
    if (!image->name.Assign(text, std::strlen(text)) || !image->file.Open(text)) {
        DestroyImage(image);
        return nullptr;
    }
    const CRasterFile& file = image->file;
    image->pixelsX = file.HeaderU16(CRasterFile::kPixelsXOffset);
    image->pixelsY = file.HeaderU16(CRasterFile::kPixelsYOffset);
    image->tileWidth = file.HeaderDouble(CRasterFile::kTileWidthOffset);
    image->tileHeight = file.HeaderDouble(CRasterFile::kTileHeightOffset);
    image->headerValue = file.HeaderI32(CRasterFile::kValueOffset);
    image->box = MapBox{file.HeaderDouble(CRasterFile::kMinXOffset), file.HeaderDouble(CRasterFile::kMaxXOffset),
                        file.HeaderDouble(CRasterFile::kMinYOffset), file.HeaderDouble(CRasterFile::kMaxYOffset)};
    // Tile sizes and pixel counts divide later: an image without them is damaged.
    if (!IsPositive(image->tileWidth) || !IsPositive(image->tileHeight) || image->pixelsX == 0 ||
        image->pixelsY == 0) {
        EngReportError(kEngErrorFile);
        DestroyImage(image);
        return nullptr;
    }
    if (!image->table.Load(&image->file) || !image->index.Open(&image->file, number, &m_cache)) {
        DestroyImage(image);
        return nullptr;
    }
    return image;
}

void CRegionIndex::DestroyImage(Image* image)
{
    if (image != nullptr) {
        image->~Image();
        EngFree(image);
    }
}

int CRegionIndex::AddImage(const char* name, double minScale, double maxScale)
{
    const auto number = static_cast<int32_t>(m_images.count);
    Image* image = LoadImage(name, number);
    if (image == nullptr) {
        return -1;
    }
    if (!m_images.Append(image)) {
        DestroyImage(image);
        return -1;
    }
    const RegionEntry key{image->tileWidth / image->pixelsX, image->tileHeight / image->pixelsY, image->tileWidth,
                          image->tileHeight, {}, minScale, maxScale};
    const uint32_t at = LowerBound(key);
    bool created = false;
    if (at == m_entries.count || !EntryEquals(m_entries.items[at], key)) {
        if (!m_entries.Insert(at, key)) {
            m_images.RemoveAt(m_images.count - 1);
            DestroyImage(image);
            RelinkImages();
            return -1;
        }
        created = true;
    }
    if (!m_entries.items[at].images.Append(image)) {
        if (created) {
            m_entries.items[at].images.Free();
            m_entries.RemoveAt(at);
        }
        m_images.RemoveAt(m_images.count - 1);
        DestroyImage(image);
        RelinkImages();
        return -1;
    }
    RelinkImages();
    return number;
}

void CRegionIndex::RelinkImages()
{
    for (uint32_t e = 0; e < m_entries.count; ++e) {
        RegionEntry& entry = m_entries.items[e];
        for (uint32_t i = 0; i < entry.images.count; ++i) {
            entry.images.items[i]->region = &entry;
        }
    }
}

int32_t CRegionIndex::EntryIndexOf(const RegionEntry* entry) const
{
    if (entry == nullptr || entry < m_entries.items || entry >= m_entries.items + m_entries.count) {
        return -1;
    }
    return static_cast<int32_t>(entry - m_entries.items);
}

void CRegionIndex::CopyImageEntry(const Image& image, RmpImageInfo* out) const
{
    if (out == nullptr) {
        return;
    }
    out->box = image.box;
    out->tileWidth = image.tileWidth;
    out->tileHeight = image.tileHeight;
    out->pixelsX = image.pixelsX;
    out->pixelsY = image.pixelsY;
    out->headerValue = image.headerValue;
    out->imageNumber = image.number;
    out->regionIndex = EntryIndexOf(image.region);
    out->name = image.name;
}

bool CRegionIndex::EntryBefore(const RegionEntry& a, const RegionEntry& b)
{
    const bool aUnset = IsUnset(a);
    const bool bUnset = IsUnset(b);
    if (aUnset != bUnset) {
        return aUnset;
    }
    if (a.yResolution != b.yResolution) {
        return a.yResolution < b.yResolution;
    }
    if (a.xResolution != b.xResolution) {
        return a.xResolution < b.xResolution;
    }
    if (a.tileWidth != b.tileWidth) {
        return a.tileWidth < b.tileWidth;
    }
    return a.tileHeight < b.tileHeight;
}

bool CRegionIndex::EntryEquals(const RegionEntry& a, const RegionEntry& b)
{
    return a.xResolution == b.xResolution && a.yResolution == b.yResolution && a.tileWidth == b.tileWidth &&
           a.tileHeight == b.tileHeight && a.minScale == b.minScale && a.maxScale == b.maxScale;
}

uint32_t CRegionIndex::LowerBound(const RegionEntry& key) const
{
    const uint32_t n = m_entries.count;
    const RegionEntry* e = m_entries.items;
    if (n == 0) {
        return 0;
    }
    uint32_t lo = 0;
    uint32_t hi = n - 1;
    if (hi >= 2) {
        while (hi - lo > 1 && EntryBefore(e[lo], e[hi])) {
            const uint32_t mid = (lo + hi) / 2;
            if (EntryBefore(key, e[mid])) {
                hi = mid;
            } else {
                lo = mid;
            }
        }
    }
    while (lo < n && EntryBefore(e[lo], key)) {
        ++lo;
    }
    while (lo > 0 && EntryBefore(key, e[lo - 1])) {
        --lo;
    }
    return lo;
}

IntRect CRegionIndex::TileRange(const RegionEntry& entry, const MapBox& box)
{
    const double perColumn = 1.0 / entry.tileWidth;
    const double perRow = 1.0 / entry.tileHeight;
    return IntRect{ToGrid(std::trunc((box.minX - kWestEdge) * perColumn)),
                   ToGrid(std::trunc((box.minY - kSouthEdge) * perRow)),
                   ToGrid(std::ceil((box.maxX - kWestEdge) * perColumn)),
                   ToGrid(std::ceil((box.maxY - kSouthEdge) * perRow))};
}

namespace {

MapBox GridBox(double w, double h, int32_t i, int32_t j)
{
    return MapBox{i * w + CRegionIndex::kWestEdge, (i + 1.0) * w + CRegionIndex::kWestEdge,
                  j * h + CRegionIndex::kSouthEdge, (j + 1.0) * h + CRegionIndex::kSouthEdge};
}

}  // namespace

MapBox CRegionIndex::TileBox(const RegionEntry& entry, int32_t i, int32_t j)
{
    return GridBox(entry.tileWidth, entry.tileHeight, i, j);
}

int CRegionIndex::TileTouchesImage(const Image& image, int32_t i, int32_t j)
{
    const MapBox tile = GridBox(image.tileWidth, image.tileHeight, i, j);
    return tile.minX < image.box.maxX && tile.maxX >= image.box.minX && tile.minY < image.box.maxY &&
                   tile.maxY >= image.box.minY
               ? 1
               : 0;
}

RmpTile* CRegionIndex::MakeTile(Image& image, int32_t i, int32_t j) const
{
    RasterTileRef ref;
    if (!image.index.Find(&ref, i, j)) {
        return nullptr;
    }
    RmpTile* tile = RmpTileCreate();
    if (tile == nullptr) {
        return nullptr;
    }
    if (!image.table.MakeHandle(&tile->data, ref)) {
        RmpTileDestroy(tile);
        return nullptr;
    }
    const MapBox box = GridBox(image.tileWidth, image.tileHeight, i, j);
    tile->tileBox = box;
    tile->clippedBox = MapBox{std::fmax(box.minX, image.box.minX), std::fmin(box.maxX, image.box.maxX),
                              std::fmax(box.minY, image.box.minY), std::fmin(box.maxY, image.box.maxY)};
    tile->column = i;
    tile->row = j;
    tile->pixelsX = image.pixelsX;
    tile->pixelsY = image.pixelsY;
    tile->regionIndex = EntryIndexOf(image.region);
    tile->imageNumber = image.number;
    return tile;
}

int CRegionIndex::BoxesOverlap(const MapBox& a, const MapBox& b)
{
    return a.maxX > b.minX && a.minX < b.maxX && a.minY < b.maxY && a.maxY > b.minY ? 1 : 0;
}

int CRegionIndex::EntryOverlapsBox(const RegionEntry& entry, const MapBox& box)
{
    for (uint32_t i = 0; i < entry.images.count; ++i) {
        if (BoxesOverlap(box, entry.images.items[i]->box)) {
            return 1;
        }
    }
    return 0;
}

void CRegionIndex::SubtractBox(const MapBox& a, const MapBox& b, CMapSelection* out)
{
    if (out == nullptr) {
        return;
    }
    MapBox rest = a;
    if (rest.minY < b.minY) {
        out->Add(MapBox{rest.minX, rest.maxX, rest.minY, b.minY});
        rest.minY = b.minY;
    }
    if (rest.maxY > b.maxY) {
        out->Add(MapBox{rest.minX, rest.maxX, b.maxY, rest.maxY});
        rest.maxY = b.maxY;
    }
    if (rest.minX < b.minX) {
        out->Add(MapBox{rest.minX, b.minX, rest.minY, rest.maxY});
        rest.minX = b.minX;
    }
    if (rest.maxX > b.maxX) {
        out->Add(MapBox{b.maxX, rest.maxX, rest.minY, rest.maxY});
    }
}

int CRegionIndex::QueryEntry(const RegionEntry& entry, const MapBox& box, RmpTileList* tiles,
                             CMapSelection* remainder) const
{
    const IntRect range = TileRange(entry, box);
    int any = 0;
    for (int64_t i = range.left; i < range.right; ++i) {
        for (int64_t j = range.top; j < range.bottom; ++j) {
            const auto column = static_cast<int32_t>(i);
            const auto row = static_cast<int32_t>(j);
            bool covered = false;
            for (uint32_t k = 0; k < entry.images.count; ++k) {
                Image& image = *entry.images.items[k];
                if (!TileTouchesImage(image, column, row)) {
                    continue;
                }
                RmpTile* tile = MakeTile(image, column, row);
                if (tile == nullptr) {
                    continue;
                }
                const MapBox tileBox = tile->tileBox;
                if (tiles == nullptr || !tiles->Add(tile)) {
                    RmpTileDestroy(tile);
                    continue;
                }
                covered = true;
                any = 1;
                const bool inside = tileBox.minX >= image.box.minX && tileBox.maxX <= image.box.maxX &&
                                    tileBox.minY >= image.box.minY && tileBox.maxY <= image.box.maxY;
                if (BoxesOverlap(tileBox, image.box) && !inside) {
                    SubtractBox(tileBox, image.box, remainder);
                }
            }
            if (!covered && remainder != nullptr) {
                remainder->Add(TileBox(entry, column, row));
            }
        }
    }
    return any;
}
