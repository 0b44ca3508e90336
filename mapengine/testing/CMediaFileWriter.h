// Builds media files. Kind 1: the kind word, the list blocks (two unread bytes, entry count,
// list value, entries of data size, data offset, four-character name, text length and text),
// then every entry's data. Kind 512: the kind word, the block table's offset and block count,
// the table (list value, block offset), then each block (two unread bytes, group count, group
// offsets) with its groups (two unread bytes, name, item count, default category, items of two
// unread bytes, data offset, data size, category, text length and text), then the data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cvnMapTesting {

struct MediaEntry {
    std::string name;   // four characters, padded with blanks when shorter
    std::string text;
    std::string data;
};

struct MediaList {
    uint32_t listValue = 0;
    std::vector<MediaEntry> entries;
};

struct MediaItem {
    uint8_t category = 255;
    std::string text;
    std::string data;
};

struct MediaGroup {
    std::string name;
    uint8_t defaultCategory = 0;
    std::vector<MediaItem> items;
};

struct MediaBlock {
    uint32_t listValue = 0;
    std::vector<MediaGroup> groups;
};

class CMediaFileWriter {
public:
    // listOffsets receives each list block's offset (its id part).
    static std::string BuildSimple(const std::vector<MediaList>& lists, std::vector<uint32_t>* listOffsets);
    static std::string BuildGrouped(const std::vector<MediaBlock>& blocks);
    static void Put32(std::string& bytes, size_t offset, uint32_t value);
};

}  // namespace cvnMapTesting
