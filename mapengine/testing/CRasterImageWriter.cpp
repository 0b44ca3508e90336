#include "CRasterImageWriter.h"

#include "CHostFileWriter.h"

#include <algorithm>
#include <bit>
#include <map>

namespace cvnMapTesting {

namespace {

void AppendLe32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

void PutLe(std::string& out, size_t offset, uint64_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i) {
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void PutDouble(std::string& out, size_t offset, double value)
{
    PutLe(out, offset, std::bit_cast<uint64_t>(value), 8);
}

}  // namespace

void CRasterImageWriter::Put32(std::string& bytes, size_t offset, uint32_t value)
{
    PutLe(bytes, offset, value, 4);
}

std::string CRasterImageWriter::Build(const RasterImage& image, RasterImageLayout* layout)
{
    RasterImageLayout where;
    std::string out(kHeaderSize, '\0');
    PutLe(out, 0, static_cast<uint32_t>(image.version), 4);
    PutLe(out, 4, static_cast<uint32_t>(image.value), 4);
    PutLe(out, 8, image.pixelsY, 2);
    PutLe(out, 10, image.pixelsX, 2);
    PutDouble(out, 16, image.tileHeight);
    PutDouble(out, 24, image.tileWidth);
    PutDouble(out, 32, image.minX);
    PutDouble(out, 40, image.minY);
    PutDouble(out, 48, image.maxX);
    PutDouble(out, 56, image.maxY);

    // Rows of the index: the tiles' rows and columns, entries by tile.
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> rows;   // row -> (column, entry)
    int32_t firstColumn = 0;
    int32_t lastColumn = -1;
    for (size_t i = 0; i < image.tiles.size(); ++i) {
        const RasterTile& tile = image.tiles[i];
        rows[tile.row].emplace_back(tile.column, static_cast<int32_t>(i));
        firstColumn = i == 0 ? tile.column : std::min(firstColumn, tile.column);
        lastColumn = i == 0 ? tile.column : std::max(lastColumn, tile.column);
    }
    const int32_t firstRow = rows.empty() ? 0 : rows.begin()->first;
    const uint32_t rowCount = rows.empty() ? 0 : static_cast<uint32_t>(rows.rbegin()->first - firstRow + 1);
    const uint32_t columnCount = rows.empty() ? 0 : static_cast<uint32_t>(lastColumn - firstColumn + 1);

    const uint32_t tileCount = static_cast<uint32_t>(image.tiles.size());
    where.tableOffset = kHeaderSize;
    where.indexOffset = where.tableOffset + tileCount * 12;
    uint32_t next = where.indexOffset + 16 + rowCount * 4;
    where.rowRecords.assign(rowCount, 0);
    std::string records;
    for (auto& [row, items] : rows) {
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        where.rowRecords[static_cast<size_t>(row - firstRow)] = next + static_cast<uint32_t>(records.size());
        AppendLe32(records, static_cast<uint32_t>(items.size()));
        AppendLe32(records, static_cast<uint32_t>(row));
        AppendLe32(records, 0);
        for (const auto& [column, entry] : items) {
            AppendLe32(records, static_cast<uint32_t>(column));
            AppendLe32(records, static_cast<uint32_t>(entry));
            AppendLe32(records, 0);
            AppendLe32(records, 0);
        }
    }
    next += static_cast<uint32_t>(records.size());
    std::string table;
    std::string blocks;
    for (const RasterTile& tile : image.tiles) {
        where.blocks.push_back(next + static_cast<uint32_t>(blocks.size()));
        AppendLe32(table, where.blocks.back());
        AppendLe32(table, static_cast<uint32_t>(4 + tile.data.size()));
        AppendLe32(table, 0);
        AppendLe32(blocks, static_cast<uint32_t>(tile.data.size()));
        blocks += tile.data;
    }
    std::string index;
    AppendLe32(index, static_cast<uint32_t>(firstColumn));
    AppendLe32(index, static_cast<uint32_t>(firstRow));
    AppendLe32(index, columnCount);
    AppendLe32(index, rowCount);
    for (uint32_t offset : where.rowRecords) {
        AppendLe32(index, offset);
    }

    PutLe(out, 64, image.tableCount.value_or(tileCount), 4);
    PutLe(out, 68, where.tableOffset, 4);
    PutLe(out, 72, image.indexOffset.value_or(where.indexOffset), 4);
    out += table + index + records + blocks;
    if (layout != nullptr) {
        *layout = std::move(where);
    }
    return out;
}

bool CRasterImageWriter::Write(const RasterImage& image, const std::string& hostPath)
{
    return CHostFileWriter::Write(Build(image), hostPath);
}

}  // namespace cvnMapTesting
