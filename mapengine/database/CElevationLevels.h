// Elevation raster files and the table of elevation levels. A level is a set of files of one
// cell size, cut into square tiles of 16-bit samples and valid for a range of map scales; the
// table opens every level the elevation configuration declared and chooses the level and the
// scale entry for a map scale and area.
//
// Everything read from a file is checked before use: the header's tile size, cell size and
// edges, the tile index and each tile's data must lie inside the file.
#pragma once

#include "EngFileStream.h"
#include "CGridProjection.h"
#include "CRefStrStd.h"

#include <cstdint>
#include <memory>
#include <vector>

class IEngAllocator;

// West, east, south, north in degrees.
struct ElevationGeoBox {
    double west = 0.0;
    double east = 0.0;
    double south = 0.0;
    double north = 0.0;
};

struct ElevationFileHeader {
    static constexpr uint32_t kSize = 102;
    static constexpr uint16_t kMinVersion = 4;

    uint16_t version = 0;
    uint16_t indexOffset = 0;
    uint32_t width = 0;   // cells
    uint32_t height = 0;
    uint16_t tileWidth = 0;
    uint16_t tileHeight = 0;
    uint16_t tileColumns = 0;
    uint16_t tileRows = 0;
    double x0 = 0.0;   // west edge
    double y0 = 0.0;   // south edge
    double dx = 0.0;   // cell size, degrees
    double dy = 0.0;
    int16_t lowest = 0;   // stored units
    int16_t highest = 0;
    int16_t unitFactor = 0;   // metres per stored unit
    uint32_t maxIntermediate = 0;

    // Parses the little-endian header; 0 for a version below 4 or values no file can hold.
    int Parse(const uint8_t bytes[kSize]);
};

struct ElevationTileEntry {
    static constexpr uint32_t kSize = 8;
    uint32_t offset = 0;
    uint16_t intermediateLength = 0;
    uint16_t compressedLength = 0;   // 0: no tile
};

// A sample without data; tile buffers are filled with this byte so that missing samples read so.
constexpr int16_t kElevationNoSample = -16192;
constexpr uint8_t kElevationNoSampleByte = 0xC0;
// A 20.12 height without data (-16192 x 4096).
constexpr int32_t kElevationNoHeight = static_cast<int32_t>(0xFC0C0000u);

class CElevationFile {
public:
    // Opens the path through the engine file hooks, reads and checks the header and the tile
    // index's place, and computes the tile range in the global grid anchored at (-180, -90).
    int Open();
    void Close();
    int ReadHeader();
    int32_t TileNumber(int32_t column, int32_t row) const;
    // 0 (no tile) on a short read or for a number outside the index.
    int ReadTileEntry(int32_t tileNumber, ElevationTileEntry* entry);
    // The entry's compressed bytes into the buffer: 1, or 0 when they do not fit the buffer or
    // lie outside the file.
    int ReadTileData(const ElevationTileEntry& entry, uint8_t* buffer, uint32_t bufferSize);
    bool ContainsTile(int32_t column, int32_t row) const
    {
        return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
    }

    ElevationFileHeader header;
    CRefStrStd path;
    CRefStrStd label;
    CEngineStream stream;
    int64_t fileSize = 0;
    int32_t firstColumn = 0;
    int32_t firstRow = 0;
    int32_t lastColumn = -1;
    int32_t lastRow = -1;
    double west = 0.0;
    double south = 0.0;
    CellBox cells;
};

struct ElevationScaleEntry {
    double scale = 0.0;
    uint16_t stepMetres = 0;
    uint16_t stepFeet = 0;
    uint16_t third = 0;
};

class CElevationLevels;

class CElevationLevel {
public:
    static constexpr int32_t kDefaultHeightStep = 409600;   // 100 m in 20.12
    static constexpr double kMetresPerDegree = 111111.1;

    int Open();
    // m0..m2 to 1..252, m3 to 32 when not positive, mesh spacing, height step, label mode.
    void Normalise();
    // The file whose tile range holds the tile, remembered for the next call; null when none.
    CElevationFile* FindTile(int32_t column, int32_t row, int32_t* index = nullptr);
    bool Covers(const CellParallelogram& cells) const;
    int32_t ScaleIndexOf(double scale) const;
    bool OverlapsBox(const ElevationGeoBox& box) const;
    bool ContainsBox(const ElevationGeoBox& box) const;
    void ComputeFileBoxes();

    CGridProjection* projection = nullptr;
    uint32_t fileCount = 0;
    uint32_t scaleCount = 0;
    CElevationFile* files = nullptr;
    ElevationScaleEntry* scales = nullptr;
    CElevationFile* lastFound = nullptr;
    double highestScale = 0.0;
    double lowestScale = 0.0;
    int32_t firstColumn = 0;
    int32_t firstRow = 0;
    int32_t tileColumns = 0;
    int32_t tileRows = 0;
    int32_t width = 0;
    int32_t height = 0;
    double west = 0.0;
    double south = 0.0;
    CellBox cells;
    uint32_t decodedTileSize = 0;
    uint16_t tileSize = 0;
    int32_t memory[4] = {0, 0, 0, 0};
    int16_t lowest = 0;
    int16_t highest = 0;
    int32_t labelMode = 0;
    int32_t realCentre = 0;
    int32_t meshSpacing = 0;
    int32_t heightStep = kDefaultHeightStep;
    int32_t autoStep = 0;
    int32_t sourceKind = 0;   // 0 extra, 1 detail, 2 base
    int16_t weight = 0;
    double cellMetres = 0.0;
    double shadeContrast = 1.0;
    double decodeTime = 0.0;   // milliseconds; 0.0 = not measured
    int32_t usageKind = 1;     // 1 heights and contours, 2 shaded relief, 3 both

private:
    CellBox BoxCells(const ElevationGeoBox& box) const;
};

class CElevationLevels {
public:
    // SelectForScale's results.
    static constexpr int kSameLevel = 0;
    static constexpr int kLevelChanged = 2;
    static constexpr int kNoLevel = 3;

    CElevationLevels();
    ~CElevationLevels();
    CElevationLevels(const CElevationLevels&) = delete;
    CElevationLevels& operator=(const CElevationLevels&) = delete;

    int Create(uint16_t levelCount, const int32_t* fileCounts, const int32_t* scaleCounts);
    // True when every level opened; the others are opened still.
    bool Open();
    void Close();
    bool SetMemory(void* area, uint32_t size);
    int32_t FindForScale(double scale, const ElevationGeoBox& box, bool anyKind) const;
    int32_t FindBest(const ElevationGeoBox& box) const;
    int SelectForScale(double scale, const ElevationGeoBox& box, bool anyKind);
    CElevationLevel* GetCurrent();
    int32_t SetCurrent(int32_t index);
    int32_t GetHeightStep(bool metric);

    uint16_t LevelCount() const { return m_levelCount; }
    CElevationLevel* Level(int32_t index);
    IEngAllocator* Allocator() const { return m_allocator.get(); }

    uint32_t totalFiles = 0;
    int32_t state = -1;   // -1 caches not allocated, 0 active, 1 tiles released, 2 buffers released
    int32_t memory[4] = {1, 1, 1, 1};
    int32_t options[4] = {0, 0, 0, 0};
    uint32_t maxIntermediate = 0;
    uint32_t maxDecodedTile = 0;
    int32_t previous = -1;
    int32_t current = -1;
    int32_t scaleIndex = 0;
    CGridProjection* currentProjection = nullptr;
    int16_t unitFactor = 1;
    int shadedRelief = 0;
    int shadingTable = 0;
    int contoursOff = 0;
    CRefStrStd baseDirectory;
    CRefStrStd shadeTablePath;

private:
    uint16_t m_levelCount = 0;
    std::vector<CElevationLevel> m_levels;
    std::vector<CGridProjection> m_projections;
    std::vector<CElevationFile> m_files;
    std::vector<std::vector<ElevationScaleEntry>> m_scales;
    std::unique_ptr<IEngAllocator> m_allocator;
};
