// Writes drawing-resource files for tests: records with names, data and display names laid
// out in one blob, each table sorted as the readers' binary search expects, or raw bytes for
// damaged files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cvnDrawResourceWriter {

struct Entry {
    std::string name;
    std::string data;         // bytes; a terminating zero is added
    std::string displayName;  // empty: the readers use the name
    uint16_t id = 0;
};

// What Bytes writes; every field may be set by hand for a damaged file.
struct Layout {
    int32_t counts[6] = {};
    int32_t blobOffset = 0;
    // Per record: name, data and display-name offsets from the blob, then the id.
    struct Raw {
        int32_t name = 0;
        int32_t data = 0;
        int32_t displayName = 0;
        uint16_t id = 0;
    };
    std::vector<Raw> records;  // tables 0 to 5 in order
    std::string blob;
};

// The layout of six tables: records sorted by name without case, texts and data in the blob.
Layout Lay(const std::vector<Entry> (&tables)[6]);
// Table t holds counts[t] records "T<t>R<r>" with id r + 1.
Layout LayCounts(const uint32_t (&counts)[6]);
// The file's bytes, little-endian.
std::string Bytes(const Layout& layout);

}  // namespace cvnDrawResourceWriter
