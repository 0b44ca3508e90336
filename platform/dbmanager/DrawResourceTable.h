// The renderer's drawing-resource tables: six tables of 16-byte records and the blob their
// records point into, read from one file. The renderer defines Load and the destructor;
// until it is built the tests supply a stand-in.
#pragma once

#include <cstdint>

class DrawResourceTable {
public:
    static constexpr int kTableCount = 6;
    static constexpr uint32_t kRecordBytes = 16;

    DrawResourceTable() = default;
    ~DrawResourceTable();
    DrawResourceTable(const DrawResourceTable&) = delete;
    DrawResourceTable& operator=(const DrawResourceTable&) = delete;

    // True when the file was read whole; false, with the table cleared, on any failure.
    bool Load(const char* path);

    // The tables in file order; index below kTableCount.
    const void* GetTable(int index) const { return m_tables[index]; }
    uint32_t GetCount(int index) const { return m_counts[index]; }

private:
    uint8_t* m_tables[kTableCount] = {};
    uint32_t m_counts[kTableCount] = {};
    uint32_t m_maxima[kTableCount] = {};
    uint8_t* m_blob = nullptr;
    uint32_t m_blobSize = 0;
    uint32_t m_dataOffset = 0;
};
