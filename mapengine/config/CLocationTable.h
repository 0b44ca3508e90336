// A traffic location table: a ".tlm" header file with a B-tree index from a grid cell (column,
// row) to a data file and an offset, and the numbered data files ("base.a00" ...). Everything
// read from the files is outside input: pages are checked against the index's capacity and
// the file's size, and a search goes at most 32 pages deep. One thread at a time: the page
// cache is the table's own (the traffic database set's lock is held around every use).
#pragma once

#include "CRasterFile.h"
#include "EngFileStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct CLocationEntry {
    int32_t table = -1;
    int32_t file = -1;      // data file number
    int32_t offset = -1;    // byte offset in that data file
};

class CLocationTable {
public:
    static constexpr size_t kFileCountOffset = 12;
    static constexpr size_t kCellHeightOffset = 16;
    static constexpr size_t kCellWidthOffset = 24;
    static constexpr size_t kIndexOffsetOffset = 152;   // word 38
    static constexpr size_t kDataValueOffset = 156;     // word 39
    static constexpr uint32_t kMaxDepth = 32;
    static constexpr uint32_t kCacheSlots = 8;
    // Index kinds: 0 ordered by an order (capacity 2 × order − 1), 1 by a page capacity.
    static constexpr uint32_t kIndexHeaderSize = 12;
    static constexpr uint32_t kEntrySize = 16;

    CLocationTable() = default;
    ~CLocationTable() { Close(); }
    CLocationTable(const CLocationTable&) = delete;
    CLocationTable& operator=(const CLocationTable&) = delete;

    // base + ".tlm", its data files and its index; 1, or 0 with everything closed.
    int Open(const char* base, int32_t tableNumber);
    void Close();
    bool IsOpen() const { return m_open; }

    // 1 with the cell's entry; 0 (entry {-1, -1, -1}) when absent or a page is damaged.
    int Find(int32_t key1, int32_t key2, CLocationEntry* out);
    // A duplicate of the data file's stream at the entry's offset; 0 when the file number is
    // not below the file count.
    int OpenCellStream(CEngineStream* out, const CLocationEntry& entry);

    // "%s.%c%02d": a00 ... a99, b00 ...; false when it does not fit.
    static bool DataFileName(const char* base, uint32_t index, char* out, size_t size);

    const CRasterFile& Header() const { return m_header; }
    uint32_t FileCount() const { return static_cast<uint32_t>(m_files.size()); }
    uint32_t CacheHits() const { return m_hits; }
    uint32_t CacheMisses() const { return m_misses; }

private:
    struct Page {
        uint32_t offset = 0;   // relative to the index, 0 when the slot is empty
        uint32_t stamp = 0;
        bool leaf = false;
        uint16_t count = 0;
        std::vector<int32_t> entries;    // count × (key 1, key 2, value 1, value 2)
        std::vector<uint32_t> children;  // count + 1
    };

    int OpenDataFiles(const char* base);
    int OpenIndex();
    const Page* GetPage(uint32_t offset);
    bool LoadPage(uint32_t offset, Page& page);

    CRasterFile m_header;
    std::vector<CEngineStream> m_files;
    int32_t m_table = -1;
    uint32_t m_indexOffset = 0;
    uint32_t m_kind = 0;
    uint32_t m_capacity = 0;
    uint32_t m_root = 0;
    Page m_cache[kCacheSlots];
    uint32_t m_clock = 0;
    uint32_t m_hits = 0;
    uint32_t m_misses = 0;
    bool m_open = false;
};
