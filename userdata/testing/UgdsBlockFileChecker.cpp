#include "UgdsBlockFileChecker.h"

#include "UgdsFormat.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace UgdsTesting {

uint32_t BlockFileImage::U32(size_t offset) const
{
    if (offset + 4 > bytes.size())
        return 0;
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

uint32_t BlockFileImage::Bat(uint32_t block) const
{
    return U32(static_cast<size_t>(headerBlocks) * blockSize + static_cast<size_t>(block) * 4);
}

std::vector<uint8_t> BlockFileImage::ReadChain(uint32_t start, uint32_t count) const
{
    std::vector<uint8_t> out;
    uint32_t block = start;
    while (out.size() < count) {
        if (block == 0 || block >= totalBlocks)
            return {};
        const size_t piece = std::min<size_t>(blockSize, count - out.size());
        const size_t at = static_cast<size_t>(block) * blockSize;
        out.insert(out.end(), bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + piece));
        block = Bat(block);
    }
    return out;
}

namespace {

bool EndsChain(uint32_t link)
{
    return link == 0 || UgdsFormat::IsChainTag(link);
}

}  // namespace

CheckResult CheckBlockFile(const std::string& hostPath, const std::vector<ChainDef>& extra)
{
    using namespace UgdsFormat;
    CheckResult result;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        result.verdict = Verdict::Missing;
        return result;
    }
    BlockFileImage& image = result.image;
    image.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto reject = [&](const char* why) {
        result.verdict = Verdict::Rejected;
        result.problem = why;
        return result;
    };
    if (image.bytes.size() < kHeaderSize)
        return reject("short header");
    uint8_t raw[kHeaderSize];
    std::copy_n(image.bytes.begin(), kHeaderSize, raw);
    const FileHeader header = FileHeader::Read(raw);
    if (!header.signatureOk || header.version != kVersion || header.build != kBuild || header.headerSize != kHeaderSize)
        return reject("signature");
    if (header.flags & kFlagsRejected)
        return reject("modification mark");
    if (static_cast<uint64_t>(header.totalBlocks) * header.blockSize != image.bytes.size())
        return reject("size");
    image.blockSize = header.blockSize;
    image.totalBlocks = header.totalBlocks;
    image.headerBlocks = header.headerBlocks;
    if (image.Add(kAddSizeField) != kAddHeaderSize)
        return reject("additional header");

    auto broken = [&](std::string why) {
        result.verdict = Verdict::Broken;
        result.problem = std::move(why);
        return result;
    };
    std::vector<ChainDef> chains = extra;
    const uint32_t cells = image.Add(kAddCellCount);
    const uint32_t cellTable = image.Add(kAddCellTableStart);
    chains.push_back({cellTable, cells * kCellEntrySize});
    const std::vector<uint8_t> table = image.ReadChain(cellTable, cells * kCellEntrySize);
    if (cells > 0 && table.empty())
        return broken("cell table chain");
    std::vector<uint32_t> cellBlocks;
    for (uint32_t k = 0; k < cells; ++k) {
        const size_t at = k * kCellEntrySize + 8;
        const uint32_t word = static_cast<uint32_t>(table[at]) | table[at + 1] << 8 | table[at + 2] << 16 |
                              static_cast<uint32_t>(table[at + 3]) << 24;
        cellBlocks.push_back(word >> 12);
    }

    std::vector<int> owner(image.totalBlocks, -1);
    auto claim = [&](uint32_t block, int chain) {
        if (block == 0 || block >= image.totalBlocks)
            return false;
        if (owner[block] != -1)
            return false;
        owner[block] = chain;
        return true;
    };
    for (size_t c = 0; c < chains.size(); ++c) {
        const ChainDef& chain = chains[c];
        const uint32_t expected = (chain.bytes + image.blockSize - 1) / image.blockSize;
        if (chain.bytes == 0) {
            if (chain.start != 0)
                return broken("empty chain with a start " + std::to_string(c));
            continue;
        }
        uint32_t count = 0;
        for (uint32_t block = chain.start;;) {
            if (!claim(block, static_cast<int>(c)))
                return broken("chain " + std::to_string(c) + " leaves the file or meets another at " +
                              std::to_string(block));
            ++count;
            const uint32_t link = image.Bat(block);
            if (link == kBatFree || link == kBatReserved)
                return broken("chain " + std::to_string(c) + " runs into a free or reserved block");
            if (EndsChain(link))
                break;
            block = link;
        }
        if (count != expected)
            return broken("chain " + std::to_string(c) + " has " + std::to_string(count) + " blocks, not " +
                          std::to_string(expected));
    }
    // A cell's blocks follow one another through the link in their first word, each block a
    // chain of its own; the counts in the blocks add up to the cell's count.
    for (uint32_t k = 0; k < cells; ++k) {
        const size_t at = k * kCellEntrySize + 8;
        const uint32_t cellCount = (static_cast<uint32_t>(table[at]) | table[at + 1] << 8) & 0xFFF;
        uint32_t points = 0;
        for (uint32_t block = cellBlocks[k]; block != 0;) {
            if (!claim(block, -2) || image.Bat(block) != kTagCell)
                return broken("cell block " + std::to_string(block));
            const uint32_t head = image.U32(static_cast<size_t>(block) * image.blockSize);
            points += head & 0xFFF;
            block = head >> 12;
        }
        if (points != cellCount)
            return broken("cell " + std::to_string(k) + " holds " + std::to_string(points) + " points, not " +
                          std::to_string(cellCount));
    }
    for (uint32_t block = 0; block < image.totalBlocks; ++block) {
        const uint32_t entry = image.Bat(block);
        const bool reserved = block < image.headerBlocks + (header.batEntries / image.blockSize) * 4;
        if (reserved != (entry == kBatReserved))
            return broken("reserved entry " + std::to_string(block));
        if (!reserved && entry != kBatFree && owner[block] == -1)
            return broken("block " + std::to_string(block) + " used by no chain");
        if (entry == kBatFree && owner[block] != -1)
            return broken("free block " + std::to_string(block) + " in a chain");
    }
    result.verdict = Verdict::Sound;
    return result;
}

}  // namespace UgdsTesting
