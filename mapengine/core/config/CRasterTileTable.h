// The tile table of a raster image: where each tile's data block lies in the image file.
// At the header's table offset, count entries of 12 bytes (little-endian): the block's file
// offset, the block's size in bytes (its length word included), a reserved word.
#pragma once

#include <cstdint>

class CRasterFile;
struct RasterTileRef;
struct RmpImageStream;

class CRasterTileTable {
public:
    static constexpr uint32_t kEntrySize = 12;
    static constexpr uint32_t kMinBlockSize = 4;   // the length word

    struct Entry {
        uint32_t offset;
        uint32_t size;
    };

    CRasterTileTable() = default;
    ~CRasterTileTable() { Destroy(); }
    CRasterTileTable(const CRasterTileTable&) = delete;
    CRasterTileTable& operator=(const CRasterTileTable&) = delete;

    // Reads the table of the opened file: 1, or 0 (error 3 when the table or a block lies
    // outside the file).
    int Load(CRasterFile* file);
    void Destroy();

    // Fills the handle (the image's file, unopened, and the block) for the entry that ref
    // names: 1, or 0 when the table is empty or the entry is out of range.
    int MakeHandle(RmpImageStream* handle, const RasterTileRef& ref) const;

    uint32_t GetCount() const { return m_count; }

private:
    Entry* m_entries = nullptr;
    uint32_t m_count = 0;
    uint32_t m_fileId = 0x7FFFFFFF;
};
