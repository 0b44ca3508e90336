// A drawing-resource file in memory: six tables of records whose texts and data point into one
// blob read from the same file. The handle manager, settings, user data and place search each
// load their own; the program only reads these files.
#pragma once

#include <cstdint>

// A record as its readers see it after loading; the file holds blob offsets in 16 bytes.
struct DrawResourceRecord {
    const char* name = nullptr;         // zero-terminated inside the blob
    const uint8_t* data = nullptr;      // inside the blob; its format is the reader's
    const char* displayName = nullptr;  // zero-terminated inside the blob; empty: use the name
    uint16_t id = 0;
};

class DrawResourceTable {
public:
    static constexpr int kTableCount = 6;
    static constexpr uint32_t kRecordBytes = 16;  // one record in the file
    static constexpr uint32_t kHeaderBytes = 28;  // six counts and the blob offset
    // A count that would need 4 GiB of file records or more is never allocated.
    static constexpr int32_t kCountLimit = 0x10000000;

    DrawResourceTable() = default;
    virtual ~DrawResourceTable();
    DrawResourceTable(const DrawResourceTable&) = delete;
    DrawResourceTable& operator=(const DrawResourceTable&) = delete;

    // True when the file (a device path) was read whole and every record points inside the
    // blob; false, with the table cleared, on any failure.
    bool Load(const char* path);
    void Clear();

    // The tables in file order; index below kTableCount.
    const DrawResourceRecord* GetTable(int index) const { return m_tables[index]; }
    uint32_t GetCount(int index) const { return m_counts[index]; }
    uint16_t GetLargestId(int index) const { return m_maxima[index]; }
    const uint8_t* GetBlob() const { return m_blob; }
    uint32_t GetBlobSize() const { return m_blobSize; }
    uint32_t GetBlobOffset() const { return m_dataOffset; }

private:
    struct Source;
    bool ReadHeader(Source& file, int32_t (&counts)[kTableCount]);
    bool ReadBlob(Source& file);
    bool ReadTables(Source& file, const int32_t (&counts)[kTableCount]);

    DrawResourceRecord* m_tables[kTableCount] = {};
    uint32_t m_counts[kTableCount] = {};
    uint16_t m_maxima[kTableCount] = {};
    uint8_t* m_blob = nullptr;
    uint32_t m_blobSize = 0;
    uint32_t m_dataOffset = 0;
};
