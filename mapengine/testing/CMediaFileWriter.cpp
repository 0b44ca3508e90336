#include "CMediaFileWriter.h"

namespace cvnMapTesting {

namespace {

void Append16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Append32(std::string& out, uint32_t v)
{
    Append16(out, v & 0xFFFF);
    Append16(out, v >> 16);
}

std::string Name4(const std::string& name)
{
    std::string n = name.substr(0, 4);
    n.resize(4, ' ');
    return n;
}

}  // namespace

void CMediaFileWriter::Put32(std::string& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::string CMediaFileWriter::BuildSimple(const std::vector<MediaList>& lists, std::vector<uint32_t>* listOffsets)
{
    std::string out;
    Append32(out, 1);
    // Where each entry's data offset goes, filled once the data follows.
    std::vector<std::pair<size_t, const std::string*>> fixups;
    for (const MediaList& list : lists) {
        if (listOffsets != nullptr) {
            listOffsets->push_back(static_cast<uint32_t>(out.size()));
        }
        Append16(out, 0xABCD);
        Append16(out, static_cast<uint32_t>(list.entries.size()));
        Append32(out, list.listValue);
        for (const MediaEntry& e : list.entries) {
            Append32(out, static_cast<uint32_t>(e.data.size()));
            fixups.emplace_back(out.size(), &e.data);
            Append32(out, 0);
            out += Name4(e.name);
            out.push_back(static_cast<char>(e.text.size()));
            out += e.text;
        }
    }
    for (const auto& [at, data] : fixups) {
        Put32(out, at, static_cast<uint32_t>(out.size()));
        out += *data;
    }
    return out;
}

std::string CMediaFileWriter::BuildGrouped(const std::vector<MediaBlock>& blocks)
{
    std::string out;
    Append32(out, 512);
    Append32(out, 12);
    Append32(out, static_cast<uint32_t>(blocks.size()));
    std::vector<size_t> blockSlots;
    for (const MediaBlock& block : blocks) {
        Append32(out, block.listValue);
        blockSlots.push_back(out.size());
        Append32(out, 0);
    }
    std::vector<std::pair<size_t, const std::string*>> fixups;
    for (size_t b = 0; b < blocks.size(); ++b) {
        Put32(out, blockSlots[b], static_cast<uint32_t>(out.size()));
        Append16(out, 0xABCD);
        Append16(out, static_cast<uint32_t>(blocks[b].groups.size()));
        const size_t groupSlots = out.size();
        for (size_t g = 0; g < blocks[b].groups.size(); ++g) {
            Append32(out, 0);
        }
        for (size_t g = 0; g < blocks[b].groups.size(); ++g) {
            const MediaGroup& group = blocks[b].groups[g];
            Put32(out, groupSlots + 4 * g, static_cast<uint32_t>(out.size()));
            Append16(out, 0xABCD);
            out += Name4(group.name);
            Append16(out, static_cast<uint32_t>(group.items.size()));
            out.push_back(static_cast<char>(group.defaultCategory));
            for (const MediaItem& item : group.items) {
                Append16(out, 0xABCD);
                fixups.emplace_back(out.size(), &item.data);
                Append32(out, 0);
                Append32(out, static_cast<uint32_t>(item.data.size()));
                out.push_back(static_cast<char>(item.category));
                out.push_back(static_cast<char>(item.text.size()));
                out += item.text;
            }
        }
    }
    for (const auto& [at, data] : fixups) {
        Put32(out, at, static_cast<uint32_t>(out.size()));
        out += *data;
    }
    return out;
}

}  // namespace cvnMapTesting
