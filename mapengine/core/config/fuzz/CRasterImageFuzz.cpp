// libFuzzer target of the raster image reader: the input is the ".tlm" file. Its header is
// read, its tile table loaded and its tile index opened over a small record cache (so that
// records are evicted and read again); then every grid cell the index claims, a ring around
// it and the grid's extremes are looked up, and each tile found is streamed through.
#include "CRasterFile.h"
#include "CRasterTileIndex.h"
#include "CRasterTileTable.h"
#include "CTileRecordCache.h"
#include "EngLittleEndian.h"
#include "FuzzContainer.h"
#include "RmpImageStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr int64_t kMaxCells = 24;        // per side of the grid walked
constexpr uint32_t kCacheBytes = 512;    // a few records only
constexpr uint32_t kCacheEntries = 3;
constexpr uint32_t kChunk = 13;

using cvnConfigFuzz::Check;

uint32_t Le32At(const std::string& bytes, uint64_t offset)
{
    if (offset + 4 > bytes.size()) {
        return 0;
    }
    return EngLe32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
}

// Streams the tile's data through in small pieces: exactly its length comes.
void ReadTile(const CRasterTileTable& table, const RasterTileRef& ref, uint32_t fileSize)
{
    RmpImageStream stream;
    const bool inTable = ref.entry >= 0 && static_cast<uint32_t>(ref.entry) < table.GetCount();
    Check(table.MakeHandle(&stream, ref) == (inTable ? 1 : 0));
    if (!inTable || !RmpImageOpenStream(&stream)) {
        return;
    }
    Check(stream.length <= stream.blockSize - RmpImageStream::kLengthBytes && stream.blockSize <= fileSize);
    char buffer[kChunk];
    uint32_t total = 0;
    for (;;) {
        const uint32_t got = RmpImageReadStream(&stream, buffer, sizeof buffer);
        Check(got <= sizeof buffer);
        if (got == 0) {
            break;
        }
        total += got;
    }
    Check(total == stream.length && stream.position == stream.length);
    RmpImageCloseStream(&stream);
}

void Lookup(CRasterTileIndex& index, const CRasterTileTable& table, int64_t column, int64_t row, uint32_t fileSize)
{
    if (column < INT32_MIN || column > INT32_MAX || row < INT32_MIN || row > INT32_MAX) {
        return;
    }
    RasterTileRef ref{};
    const int found = index.Find(&ref, static_cast<int32_t>(column), static_cast<int32_t>(row));
    Check(ref.column == column && ref.row == row);
    Check(found == (ref.entry != -1 ? 1 : 0));
    if (found) {
        ReadTile(table, ref, fileSize);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cvnConfigFuzz::SetUpOnce();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    cvnConfigFuzz::MountedFile mounted("fuzz.tlm", bytes);
    std::string name = mounted.Path();
    name.resize(name.size() - std::strlen(CRasterFile::kExtension));

    CRasterFile file;
    if (!file.Open(name.c_str())) {
        return 0;
    }
    Check(file.GetSize() == size && size >= CRasterFile::kHeaderSize);
    CRasterTileTable table;
    if (!table.Load(&file)) {
        Check(table.GetCount() == 0);
    }
    CTileRecordCache cache;
    cache.SetLimits(kCacheBytes, kCacheEntries);
    CRasterTileIndex index;
    if (!index.Open(&file, 0, &cache)) {
        RasterTileRef ref{};
        Check(index.Find(&ref, 0, 0) == 0 && ref.entry == -1);
        return 0;
    }

    // The grid as the index header gives it, read here with the fuzzer's own bounds.
    const uint64_t at = file.HeaderU32(CRasterFile::kIndexOffsetOffset);
    const auto firstColumn = static_cast<int32_t>(Le32At(bytes, at));
    const auto firstRow = static_cast<int32_t>(Le32At(bytes, at + 4));
    const int64_t columns = std::min<int64_t>(Le32At(bytes, at + 8), kMaxCells);
    const int64_t rows = std::min<int64_t>(Le32At(bytes, at + 12), kMaxCells);
    for (int64_t r = -1; r <= rows; ++r) {
        for (int64_t c = -1; c <= columns; ++c) {
            Lookup(index, table, firstColumn + c, firstRow + r, file.GetSize());
        }
    }
    for (const int64_t extreme : {int64_t{INT32_MIN}, int64_t{INT32_MAX}}) {
        Lookup(index, table, extreme, firstRow, file.GetSize());
        Lookup(index, table, firstColumn, extreme, file.GetSize());
    }
    // Every record was given back, so the cache kept to its limits.
    Check(cache.EntryCount() <= kCacheEntries && cache.AccountedBytes() <= kCacheBytes);
    return 0;
}
