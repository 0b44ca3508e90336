#include "CRasterTileTable.h"

#include "CRasterFile.h"
#include "CRasterTileIndex.h"
#include "EngHooks.h"
#include "EngLittleEndian.h"
#include "EngMemory.h"
#include "RmpImageStream.h"

int CRasterTileTable::Load(CRasterFile* file)
{
    Destroy();
    if (file == nullptr || !file->IsOpen()) {
        return 0;
    }
    const uint32_t count = file->HeaderU32(CRasterFile::kTableCountOffset);
    const uint32_t offset = file->HeaderU32(CRasterFile::kTableOffsetOffset);
    const uint64_t bytes = static_cast<uint64_t>(count) * kEntrySize;
    if (offset > file->GetSize() || bytes > file->GetSize() - offset) {
        EngReportError(kEngErrorFile);
        return 0;
    }
    auto* raw = static_cast<uint8_t*>(EngPoolAlloc(static_cast<size_t>(bytes), 0));
    auto* entries = static_cast<Entry*>(EngPoolAlloc(sizeof(Entry) * static_cast<size_t>(count), 0));
    bool usable = raw != nullptr && entries != nullptr && file->ReadAt(offset, static_cast<uint32_t>(bytes), raw);
    for (uint32_t i = 0; usable && i < count; ++i) {
        const uint8_t* at = raw + static_cast<size_t>(i) * kEntrySize;
        const Entry entry{EngLe32(at), EngLe32(at + 4)};
        if (entry.size < kMinBlockSize || entry.offset > file->GetSize() ||
            entry.size > file->GetSize() - entry.offset) {
            EngReportError(kEngErrorFile);
            usable = false;
        }
        entries[i] = entry;
    }
    EngPoolFree(raw);
    if (!usable) {
        EngPoolFree(entries);
        return 0;
    }
    m_entries = entries;
    m_count = count;
    m_fileId = file->GetFileId();
    return 1;
}

void CRasterTileTable::Destroy()
{
    EngPoolFree(m_entries);
    m_entries = nullptr;
    m_count = 0;
}

int CRasterTileTable::MakeHandle(RmpImageStream* handle, const RasterTileRef& ref) const
{
    if (handle == nullptr || m_count == 0 || ref.entry < 0 || static_cast<uint32_t>(ref.entry) >= m_count) {
        return 0;
    }
    const Entry& entry = m_entries[ref.entry];
    *handle = RmpImageStream{};
    handle->file.fileId = m_fileId;
    handle->dataOffset = entry.offset;
    handle->blockSize = entry.size;
    return 1;
}
