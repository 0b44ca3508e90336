#include "CElevationLevels.h"

#include "EngAllocators.h"
#include "EngHooks.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr double kWorldWest = -180.0;
constexpr double kWorldSouth = -90.0;
// Tile coordinates stay far from the 32-bit ends, so ranges and cell counts cannot wrap.
constexpr double kMaxTileCoordinate = 1 << 28;
constexpr int32_t kMaxCacheSlots = 252;
constexpr int32_t kDefaultWindowUnits = 32;
constexpr int32_t kDefaultMeshSpacing = 8;
constexpr double kBestDxStart = 100000.0;

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

double F64(const uint8_t* p)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | p[i];
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool FinitePositive(double v)
{
    return std::isfinite(v) && v > 0.0;
}

// The first tile of a file edge in the global grid: (edge offset / cell + half a tile) / tile.
bool FirstTile(double edge, double worldEdge, double cell, uint16_t tile, int32_t* out)
{
    const double cells = (edge - worldEdge) / cell + static_cast<double>(tile / 2);
    if (!std::isfinite(cells) || std::fabs(cells) / tile > kMaxTileCoordinate) {
        return false;
    }
    *out = static_cast<int32_t>(static_cast<int64_t>(cells) / tile);
    return true;
}

}  // namespace

int ElevationFileHeader::Parse(const uint8_t b[kSize])
{
    version = U16(b + 0x00);
    indexOffset = U16(b + 0x02);
    width = U32(b + 0x04);
    height = U32(b + 0x08);
    tileWidth = U16(b + 0x0C);
    tileHeight = U16(b + 0x0E);
    tileColumns = U16(b + 0x10);
    tileRows = U16(b + 0x12);
    x0 = F64(b + 0x14);
    y0 = F64(b + 0x1C);
    dx = F64(b + 0x24);
    dy = F64(b + 0x2C);
    lowest = static_cast<int16_t>(U16(b + 0x34));
    highest = static_cast<int16_t>(U16(b + 0x36));
    unitFactor = static_cast<int16_t>(U16(b + 0x38));
    maxIntermediate = U32(b + 0x3A);
    if (version < kMinVersion) {
        return 0;
    }
    // A tile width of 0 would divide by zero; the rest would place cells nowhere.
    if (tileWidth == 0 || tileHeight != tileWidth || tileColumns == 0 || tileRows == 0) {
        return 0;
    }
    if (!FinitePositive(dx) || !FinitePositive(dy) || !std::isfinite(x0) || !std::isfinite(y0)) {
        return 0;
    }
    if (width > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
        height > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        return 0;
    }
    return 1;
}

// ---- CElevationFile -----------------------------------------------------------------------

int CElevationFile::ReadHeader()
{
    uint8_t bytes[ElevationFileHeader::kSize];
    if (EngFileReadExact(&stream, 0, 0, ElevationFileHeader::kSize, bytes) != ElevationFileHeader::kSize) {
        return 0;
    }
    return header.Parse(bytes);
}

int CElevationFile::Open()
{
    Close();
    if (path.IsEmpty() || EngFileOpen(path.c_str(), &stream) == 0 || EngFileMap(&stream) == 0) {
        return 0;
    }
    fileSize = EngFileSeek(&stream, 2, 0);
    if (fileSize < 0 || ReadHeader() == 0) {
        Close();
        return 0;
    }
    const int64_t indexEnd = header.indexOffset + static_cast<int64_t>(ElevationTileEntry::kSize) *
                                                      header.tileColumns * header.tileRows;
    if (header.indexOffset < ElevationFileHeader::kSize || indexEnd > fileSize) {
        Close();
        return 0;
    }
    if (!FirstTile(header.x0, kWorldWest, header.dx, header.tileWidth, &firstColumn) ||
        !FirstTile(header.y0, kWorldSouth, header.dy, header.tileHeight, &firstRow)) {
        Close();
        return 0;
    }
    lastColumn = firstColumn + header.tileColumns - 1;
    lastRow = firstRow + header.tileRows - 1;
    west = header.x0;
    south = header.y0;
    return 1;
}

void CElevationFile::Close()
{
    EngFileClose(&stream);
    stream = CEngineStream{};
}

int32_t CElevationFile::TileNumber(int32_t column, int32_t row) const
{
    return header.tileColumns * (row - firstRow) + column - firstColumn;
}

int CElevationFile::ReadTileEntry(int32_t tileNumber, ElevationTileEntry* entry)
{
    if (entry == nullptr) {
        return 0;
    }
    *entry = ElevationTileEntry{};
    if (tileNumber < 0 || tileNumber >= header.tileColumns * header.tileRows) {
        return 0;
    }
    uint8_t bytes[ElevationTileEntry::kSize];
    const int32_t offset = header.indexOffset + static_cast<int32_t>(ElevationTileEntry::kSize) * tileNumber;
    if (EngFileReadExact(&stream, 0, offset, ElevationTileEntry::kSize, bytes) != ElevationTileEntry::kSize) {
        return 0;
    }
    entry->offset = U32(bytes);
    entry->intermediateLength = U16(bytes + 4);
    entry->compressedLength = U16(bytes + 6);
    return 1;
}

int CElevationFile::ReadTileData(const ElevationTileEntry& entry, uint8_t* buffer, uint32_t bufferSize)
{
    if (buffer == nullptr || entry.compressedLength == 0 || entry.compressedLength > bufferSize) {
        return 0;
    }
    if (static_cast<int64_t>(entry.offset) + entry.compressedLength > fileSize) {
        return 0;
    }
    return EngFileReadExact(&stream, 0, static_cast<int32_t>(entry.offset), entry.compressedLength, buffer) ==
                   entry.compressedLength
               ? 1
               : 0;
}

// ---- CElevationLevel ----------------------------------------------------------------------

int CElevationLevel::Open()
{
    // Without scale entries nothing could ever select the level.
    if (files == nullptr || fileCount == 0 || scales == nullptr || scaleCount == 0 || projection == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < fileCount; ++i) {
        if (files[i].Open() == 0) {
            return 0;
        }
        if (files[i].header.tileWidth != files[0].header.tileWidth ||
            files[i].header.tileHeight != files[0].header.tileWidth) {
            return 0;
        }
    }
    const uint16_t t = files[0].header.tileWidth;
    int32_t first[2] = {files[0].firstColumn, files[0].firstRow};
    int32_t last[2] = {files[0].lastColumn, files[0].lastRow};
    west = files[0].west;
    south = files[0].south;
    lowest = files[0].header.lowest;
    highest = files[0].header.highest;
    for (uint32_t i = 1; i < fileCount; ++i) {
        const CElevationFile& f = files[i];
        first[0] = std::min(first[0], f.firstColumn);
        first[1] = std::min(first[1], f.firstRow);
        last[0] = std::max(last[0], f.lastColumn);
        last[1] = std::max(last[1], f.lastRow);
        west = std::min(west, f.west);
        south = std::min(south, f.south);
        lowest = std::min(lowest, f.header.lowest);
        highest = std::max(highest, f.header.highest);
    }
    const int64_t columns = static_cast<int64_t>(last[0]) - first[0] + 1;
    const int64_t rows = static_cast<int64_t>(last[1]) - first[1] + 1;
    if (columns * t > std::numeric_limits<int32_t>::max() || rows * t > std::numeric_limits<int32_t>::max()) {
        return 0;
    }
    for (uint32_t i = 0; i < fileCount; ++i) {
        CElevationFile& f = files[i];
        f.firstColumn -= first[0] - 1;
        f.lastColumn -= first[0] - 1;
        f.firstRow -= first[1] - 1;
        f.lastRow -= first[1] - 1;
    }
    firstColumn = 1;
    firstRow = 1;
    tileColumns = static_cast<int32_t>(columns);
    tileRows = static_cast<int32_t>(rows);
    width = static_cast<int32_t>(columns * t);
    height = static_cast<int32_t>(rows * t);

    const int32_t factor = files[fileCount - 1].header.unitFactor;
    lowest = static_cast<int16_t>(lowest * factor);
    highest = static_cast<int16_t>(highest * factor);

    tileSize = t;
    decodedTileSize = 2u * t * t;
    lastFound = nullptr;
    const double dx = files[0].header.dx;
    const double dy = files[0].header.dy;
    projection->SetGrid(west - t * dx, south - t * dy, dx, dy);
    heightStep = kDefaultHeightStep;
    cellMetres = dx * kMetresPerDegree;
    ComputeFileBoxes();
    return 1;
}

void CElevationLevel::ComputeFileBoxes()
{
    for (uint32_t i = 0; i < fileCount; ++i) {
        CElevationFile& f = files[i];
        const CellPoint corner = projection->GeoToCell(f.header.x0, f.header.y0);
        const int32_t x = corner.x >> 12;
        const int32_t y = corner.y >> 12;
        f.cells = {x, y, static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(x) + f.header.width, INT32_MAX)),
                   static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(y) + f.header.height, INT32_MAX))};
        if (i == 0) {
            cells = f.cells;
        } else {
            cells = {std::min(cells.x0, f.cells.x0), std::min(cells.y0, f.cells.y0), std::max(cells.x1, f.cells.x1),
                     std::max(cells.y1, f.cells.y1)};
        }
    }
}

void CElevationLevel::Normalise()
{
    for (int i = 0; i < 3; ++i) {
        if (memory[i] < 1 || memory[i] > kMaxCacheSlots) {
            memory[i] = 1;
        }
    }
    if (memory[3] <= 0) {
        memory[3] = kDefaultWindowUnits;
    }
    if (meshSpacing <= 0) {
        meshSpacing = kDefaultMeshSpacing;
    }
    if (heightStep <= 0) {
        heightStep = kDefaultHeightStep;
    }
    if (labelMode < 1 || labelMode > 3) {
        labelMode = 1;
    }
}

CElevationFile* CElevationLevel::FindTile(int32_t column, int32_t row, int32_t* index)
{
    if (lastFound != nullptr && lastFound->ContainsTile(column, row)) {
        if (index != nullptr) {
            *index = static_cast<int32_t>(lastFound - files);
        }
        return lastFound;
    }
    for (uint32_t i = 0; i < fileCount; ++i) {
        if (files[i].ContainsTile(column, row)) {
            lastFound = &files[i];
            if (index != nullptr) {
                *index = static_cast<int32_t>(i);
            }
            return lastFound;
        }
    }
    return nullptr;
}

bool CElevationLevel::Covers(const CellParallelogram& area) const
{
    const CellBox box = GeomBoxToCells(area);
    if (!EngCellBoxesOverlap(box, cells)) {
        return false;
    }
    for (uint32_t i = 0; i < fileCount; ++i) {
        if (EngCellBoxesOverlap(box, files[i].cells)) {
            return true;
        }
    }
    return false;
}

int32_t CElevationLevel::ScaleIndexOf(double scale) const
{
    const int32_t last = static_cast<int32_t>(scaleCount) - 1;
    for (uint32_t i = 0; i < scaleCount; ++i) {
        if (scales[i].scale >= scale) {
            return i == 0 ? last : static_cast<int32_t>(i) - 1;
        }
    }
    return last;
}

CellBox CElevationLevel::BoxCells(const ElevationGeoBox& box) const
{
    const CellPoint low = projection->GeoToCell(box.west, box.south);
    const CellPoint high = projection->GeoToCell(box.east, box.north);
    return {low.x >> 12, low.y >> 12, EngCeilCells(high.x), EngCeilCells(high.y)};
}

bool CElevationLevel::OverlapsBox(const ElevationGeoBox& box) const
{
    return projection != nullptr && EngCellBoxesOverlap(BoxCells(box), cells);
}

bool CElevationLevel::ContainsBox(const ElevationGeoBox& box) const
{
    return projection != nullptr && EngCellBoxInside(BoxCells(box), cells);
}

// ---- CElevationLevels ---------------------------------------------------------------------

CElevationLevels::CElevationLevels() = default;

CElevationLevels::~CElevationLevels()
{
    Close();
}

int CElevationLevels::Create(uint16_t levelCount, const int32_t* fileCounts, const int32_t* scaleCounts)
{
    if (levelCount == 0 || fileCounts == nullptr || scaleCounts == nullptr) {
        return 0;
    }
    Close();
    previous = -1;
    current = -1;
    currentProjection = nullptr;
    unitFactor = 1;
    shadedRelief = 0;
    shadingTable = 0;
    contoursOff = 0;
    shadeTablePath.Release();

    uint32_t total = 0;
    for (uint16_t i = 0; i < levelCount; ++i) {
        total += static_cast<uint32_t>(std::max(fileCounts[i], 0));
    }
    m_levels.assign(levelCount, CElevationLevel{});
    m_projections.assign(levelCount, CGridProjection{});
    m_files.clear();
    m_files.resize(total);
    m_scales.assign(levelCount, {});
    uint32_t next = 0;
    for (uint16_t i = 0; i < levelCount; ++i) {
        CElevationLevel& level = m_levels[i];
        level.fileCount = static_cast<uint32_t>(std::max(fileCounts[i], 0));
        level.scaleCount = static_cast<uint32_t>(std::max(scaleCounts[i], 0));
        m_scales[i].resize(level.scaleCount);
        level.scales = m_scales[i].data();
        level.files = level.fileCount != 0 ? &m_files[next] : nullptr;
        level.projection = &m_projections[i];
        next += level.fileCount;
    }
    totalFiles = total;
    m_levelCount = levelCount;
    scaleIndex = static_cast<int32_t>(m_levels[levelCount - 1].scaleCount) - 1;
    m_allocator.reset(new (std::nothrow) CHeapAllocator);
    return m_allocator != nullptr ? 1 : 0;
}

bool CElevationLevels::Open()
{
    bool all = true;
    for (CElevationLevel& level : m_levels) {
        if (level.Open() == 0) {
            all = false;
        }
        level.Normalise();
    }
    for (int i = 0; i < 4; ++i) {
        memory[i] = 1;
    }
    maxDecodedTile = 0;
    maxIntermediate = 0;
    for (const CElevationLevel& level : m_levels) {
        for (int i = 0; i < 4; ++i) {
            memory[i] = std::max(memory[i], level.memory[i]);
        }
        maxDecodedTile = std::max(maxDecodedTile, level.decodedTileSize);
    }
    for (const CElevationFile& file : m_files) {
        maxIntermediate = std::max(maxIntermediate, file.header.maxIntermediate);
    }
    state = -1;
    return all;
}

void CElevationLevels::Close()
{
    for (CElevationFile& file : m_files) {
        file.Close();
    }
    m_files.clear();
    m_scales.clear();
    m_levels.clear();
    m_projections.clear();
    currentProjection = nullptr;
    current = -1;
    shadeTablePath.Release();
    m_allocator.reset();
}

bool CElevationLevels::SetMemory(void* area, uint32_t size)
{
    m_allocator.reset();
    if (area != nullptr && size != 0) {
        m_allocator.reset(new (std::nothrow) CFixedBlockAllocator(area, size, -1));
    } else {
        m_allocator.reset(new (std::nothrow) CHeapAllocator);
    }
    return m_allocator != nullptr;
}

CElevationLevel* CElevationLevels::Level(int32_t index)
{
    return index >= 0 && index < static_cast<int32_t>(m_levels.size()) ? &m_levels[index] : nullptr;
}

int32_t CElevationLevels::FindForScale(double scale, const ElevationGeoBox& box, bool anyKind) const
{
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const CElevationLevel& level = m_levels[i];
        const bool kindFits = anyKind || level.usageKind == 1 || level.usageKind == 3;
        if (kindFits && level.lowestScale < scale && scale <= level.highestScale && level.OverlapsBox(box)) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t CElevationLevels::FindBest(const ElevationGeoBox& box) const
{
    int32_t best = -1;
    double bestDx = kBestDxStart;
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const CElevationLevel& level = m_levels[i];
        if (level.fileCount != 0 && level.OverlapsBox(box) && level.files[0].header.dx < bestDx) {
            bestDx = level.files[0].header.dx;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

int CElevationLevels::SelectForScale(double scale, const ElevationGeoBox& box, bool anyKind)
{
    previous = current;
    const int32_t oldScaleIndex = scaleIndex;
    current = FindForScale(scale, box, anyKind);
    if (current < 0) {
        currentProjection = nullptr;
        return kNoLevel;
    }
    CElevationLevel& level = m_levels[current];
    currentProjection = level.projection;
    scaleIndex = level.ScaleIndexOf(scale);
    unitFactor = level.fileCount != 0 ? level.files[0].header.unitFactor : 1;
    return current == previous && scaleIndex == oldScaleIndex ? kSameLevel : kLevelChanged;
}

CElevationLevel* CElevationLevels::GetCurrent()
{
    return Level(current);
}

int32_t CElevationLevels::SetCurrent(int32_t index)
{
    const int32_t old = current;
    if (index >= 0 && index < static_cast<int32_t>(m_levels.size())) {
        current = index;
        CElevationLevel& level = m_levels[index];
        currentProjection = level.projection;
        unitFactor = level.fileCount != 0 ? level.files[0].header.unitFactor : 1;
    } else {
        current = -1;
        currentProjection = nullptr;
    }
    return old;
}

int32_t CElevationLevels::GetHeightStep(bool metric)
{
    CElevationLevel* level = GetCurrent();
    if (level == nullptr) {
        return 100;
    }
    if (level->autoStep != 0 && scaleIndex >= 0 && static_cast<uint32_t>(scaleIndex) < level->scaleCount) {
        const ElevationScaleEntry& entry = level->scales[scaleIndex];
        level->heightStep = metric ? entry.stepMetres * 4096 : EngFeetToMetresFixed(entry.stepFeet);
    }
    return level->heightStep;
}
