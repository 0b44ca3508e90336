// Builds the item blocks of layer cells for tests: the content (item count, absent numbers,
// packed items with their packed heads) and its three stored forms (plain, zlib deflate with
// the trailing content length, phrase-coded with the same trailer). Each part can be given
// by hand so that a block can disagree with itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cvnMapTesting {

class CUnpackTableWriter;

struct BlockItem {
    std::array<int32_t, 4> head{};
    std::string payload;
    int headFlag = -1;   // -1: the shortest packing of head
};

struct BlockContent {
    uint16_t itemCount = 0;            // N; items are numbered 1 to N
    std::vector<uint16_t> absent;      // written as listed
    std::vector<BlockItem> items;      // the present items in order
};

class CItemBlockWriter {
public:
    // The shortest flag byte for a head: per value the fewest bytes, h2 and h3 relative to h0
    // and h1 where that is shorter.
    static uint8_t ShortestFlag(const std::array<int32_t, 4>& head);
    // Flag byte and fields of a packed head. The head must be representable with the flag.
    static std::string PackHead(const std::array<int32_t, 4>& head, uint8_t flag);
    // One packed item: length L = 18 + payload, packed head, payload.
    static std::string PackItem(const BlockItem& item);
    static std::string Content(const BlockContent& content);
    // The expanded item as the reader builds it (without padding).
    static std::string Expanded(const BlockItem& item);

    // zlib deflate of the content followed by the content length (given, or the true one).
    static std::string Zlib(const std::string& content, int64_t lengthWord = -1);
    // Phrase code of the content with its end code, followed by the content length.
    static std::string Phrase(const CUnpackTableWriter& table, const std::string& content, int64_t lengthWord = -1,
                              bool endCode = true);
};

}  // namespace cvnMapTesting
