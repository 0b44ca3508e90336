// The tile index of a raster image: which tile table entry holds the tile at a grid column
// and row. Its records (one per grid row) are read on demand through the region index's
// tile-record cache, keyed by (image number, record offset).
//
// In the image file (little-endian), at the header's index offset:
//   first column, first row (int32), column count, row count (uint32), then one uint32 per
//   row: the file offset of the row's record, 0 for a row without tiles;
//   row record: item count n (uint32), the row (int32), a reserved word, then n items of
//   16 bytes: column (int32), tile table entry (int32), two reserved words; columns ascending.
#pragma once

#include "CTileRecordCache.h"

#include <cstdint>

class CRasterFile;

// A tile's place in the tile table; entry -1 when the image has no such tile.
struct RasterTileRef {
    int32_t entry;
    int32_t column;
    int32_t row;
};

class CRasterTileIndex {
public:
    static constexpr uint32_t kHeaderSize = 16;
    static constexpr uint32_t kRowHeaderSize = 12;
    static constexpr uint32_t kItemSize = 16;

    CRasterTileIndex() = default;
    ~CRasterTileIndex() { Close(); }
    CRasterTileIndex(const CRasterTileIndex&) = delete;
    CRasterTileIndex& operator=(const CRasterTileIndex&) = delete;

    // Reads the index header and row table of the opened image file and binds the cache:
    // 1, or 0 (error 3 when the index lies outside the file).
    int Open(CRasterFile* file, int32_t imageNumber, CTileRecordCache* cache);
    void Close();

    // The tile at (column, row) into out: 1 when the image has it, else 0 with out->entry -1.
    int Find(RasterTileRef* out, int32_t column, int32_t row);

    // The record at offset, from the cache or read into it (pinned: give it back with
    // ReleaseRecord); null when it cannot be read (a damaged record: error 3) or memory runs out.
    CTileRecordCache::Entry* GetRecord(uint32_t offset);
    void ReleaseRecord(CTileRecordCache::Entry* entry);

    uint32_t GetHits() const { return m_hits; }
    uint32_t GetMisses() const { return m_misses; }

private:
    bool ReadRecord(uint32_t offset, TileRecord& record);

    CRasterFile* m_file = nullptr;
    CTileRecordCache* m_cache = nullptr;
    int32_t m_image = -1;
    int32_t m_firstColumn = 0;
    int32_t m_firstRow = 0;
    uint32_t m_columns = 0;
    uint32_t m_rows = 0;
    uint32_t* m_rowOffsets = nullptr;
    uint32_t m_hits = 0;
    uint32_t m_misses = 0;
};
