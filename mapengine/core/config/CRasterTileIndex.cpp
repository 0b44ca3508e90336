#include "CRasterTileIndex.h"

#include "CRasterFile.h"
#include "EngHooks.h"
#include "EngLittleEndian.h"
#include "EngMemory.h"

#include <algorithm>
#include <cstring>

namespace {

bool Damaged()
{
    EngReportError(kEngErrorFile);
    return false;
}

}  // namespace

int CRasterTileIndex::Open(CRasterFile* file, int32_t imageNumber, CTileRecordCache* cache)
{
    Close();
    if (file == nullptr || !file->IsOpen() || cache == nullptr) {
        return 0;
    }
    const uint32_t offset = file->HeaderU32(CRasterFile::kIndexOffsetOffset);
    uint8_t header[kHeaderSize];
    if (!file->ReadAt(offset, kHeaderSize, header)) {
        return 0;
    }
    const uint32_t rows = EngLe32(header + 12);
    const uint64_t tableBytes = static_cast<uint64_t>(rows) * 4;
    if (tableBytes > file->GetSize() - offset - kHeaderSize) {
        Damaged();
        return 0;
    }
    auto* table = static_cast<uint32_t*>(EngPoolAlloc(static_cast<size_t>(tableBytes), 0));
    if (table == nullptr) {
        return 0;
    }
    if (!file->ReadAt(offset + kHeaderSize, static_cast<uint32_t>(tableBytes), table)) {
        EngPoolFree(table);
        return 0;
    }
    for (uint32_t row = 0; row < rows; ++row) {
        uint8_t raw[4];
        std::memcpy(raw, &table[row], sizeof raw);
        table[row] = EngLe32(raw);
    }
    m_file = file;
    m_cache = cache;
    m_image = imageNumber;
    m_firstColumn = static_cast<int32_t>(EngLe32(header));
    m_firstRow = static_cast<int32_t>(EngLe32(header + 4));
    m_columns = EngLe32(header + 8);
    m_rows = rows;
    m_rowOffsets = table;
    return 1;
}

void CRasterTileIndex::Close()
{
    EngPoolFree(m_rowOffsets);
    m_rowOffsets = nullptr;
    m_file = nullptr;
    m_cache = nullptr;
    m_image = -1;
    m_columns = 0;
    m_rows = 0;
}

int CRasterTileIndex::Find(RasterTileRef* out, int32_t column, int32_t row)
{
    if (out == nullptr) {
        return 0;
    }
    *out = RasterTileRef{-1, column, row};
    const int64_t r = static_cast<int64_t>(row) - m_firstRow;
    const int64_t c = static_cast<int64_t>(column) - m_firstColumn;
    if (m_rowOffsets == nullptr || r < 0 || r >= m_rows || c < 0 || c >= m_columns || m_rowOffsets[r] == 0) {
        return 0;
    }
    CTileRecordCache::Entry* entry = GetRecord(m_rowOffsets[r]);
    if (entry == nullptr) {
        return 0;
    }
    const TileRecord& record = entry->Record();
    const TileRecordItem* begin = record.items;
    const TileRecordItem* end = begin + record.count;
    const TileRecordItem* found = std::lower_bound(
        begin, end, column, [](const TileRecordItem& item, int32_t wanted) { return item.values[0] < wanted; });
    if (found != end && found->values[0] == column) {
        out->entry = found->values[1];
    }
    ReleaseRecord(entry);
    return out->entry != -1 ? 1 : 0;
}

CTileRecordCache::Entry* CRasterTileIndex::GetRecord(uint32_t offset)
{
    if (m_cache == nullptr || offset > INT32_MAX) {
        return nullptr;
    }
    const auto key = static_cast<int32_t>(offset);
    if (CTileRecordCache::Entry* cached = m_cache->Lookup(m_image, key)) {
        ++m_hits;
        return cached;
    }
    ++m_misses;
    CTileRecordCache::Entry* entry = m_cache->Insert(m_image, key);
    if (entry == nullptr) {
        return nullptr;
    }
    if (!ReadRecord(offset, entry->Record())) {
        m_cache->Remove(entry);
        return nullptr;
    }
    m_cache->UpdateSize(entry);
    return entry;
}

void CRasterTileIndex::ReleaseRecord(CTileRecordCache::Entry* entry)
{
    if (m_cache != nullptr) {
        m_cache->Release(entry);
    }
}

bool CRasterTileIndex::ReadRecord(uint32_t offset, TileRecord& record)
{
    uint8_t head[kRowHeaderSize];
    if (!m_file->ReadAt(offset, kRowHeaderSize, head)) {
        return false;
    }
    const uint32_t count = EngLe32(head);
    const uint32_t room = m_file->GetSize() - offset - kRowHeaderSize;   // ReadAt checked the head fits
    if (count > room / kItemSize) {
        return Damaged();
    }
    if (!record.Allocate(count)) {
        return false;
    }
    if (!m_file->ReadAt(offset + kRowHeaderSize, count * kItemSize, record.items)) {
        record.Free();
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        for (int32_t& value : record.items[i].values) {
            uint8_t raw[4];
            std::memcpy(raw, &value, sizeof raw);
            value = static_cast<int32_t>(EngLe32(raw));
        }
        if (i > 0 && record.items[i].values[0] <= record.items[i - 1].values[0]) {
            record.Free();
            return Damaged();
        }
    }
    for (uint32_t i = 0; i <= count; ++i) {
        record.offsets[i] = offset + kRowHeaderSize + i * kItemSize;
    }
    const auto row = static_cast<int32_t>(EngLe32(head + 4));
    record.first = row;
    record.second = static_cast<int32_t>(EngLe32(head + 8));
    record.value = row;
    record.flag = 0;
    return true;
}
