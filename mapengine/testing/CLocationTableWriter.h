// Builds traffic location tables: the ".tlm" header (version, data file count in word 3, index
// offset in word 38), the index header at offset 256 and its pages of either kind, each page
// taking header + capacity × 16 + (capacity + 1) × 4 bytes, one after another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvnMapTesting {

struct LocationIndexEntry {
    int32_t key1 = 0, key2 = 0;
    uint32_t value1 = 0, value2 = 0;
};

struct LocationIndexPage {
    bool leaf = true;
    std::vector<LocationIndexEntry> entries;
    std::vector<uint32_t> children;        // page numbers, entries + 1 of them on inner pages
    std::optional<int32_t> count;          // written in place of the real count
    std::optional<uint32_t> rawChild0;     // written in place of child 0's offset
};

struct LocationTableImage {
    uint32_t kind = 0;                     // 0: by order, 1: by capacity
    uint16_t size = 2;                     // the order (kind 0) or the capacity (kind 1)
    uint32_t root = 0;                     // page number
    uint32_t dataFiles = 0;
    std::vector<LocationIndexPage> pages;
    int32_t version = 1;

    uint32_t Capacity() const { return kind == 0 ? 2u * size - 1 : size; }
};

class CLocationTableWriter {
public:
    static constexpr uint32_t kIndexOffset = 256;

    static std::string Build(const LocationTableImage& image);
    // The offset of page n relative to the index.
    static uint32_t PageOffset(const LocationTableImage& image, uint32_t page);
};

}  // namespace cvnMapTesting
