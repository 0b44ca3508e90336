#include "CCellIndexWriter.h"

namespace cvnMapTesting {

void CCellIndexWriter::PutWord(std::string& bytes, size_t offset, uint32_t value)
{
    if (bytes.size() < offset + 4) {
        bytes.resize(offset + 4, '\0');
    }
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

std::string CCellIndexWriter::Entries(const std::vector<CellIndexEntry>& entries, bool wide)
{
    const size_t size = wide ? 16 : 12;
    std::string out(entries.size() * size, '\0');
    for (size_t i = 0; i < entries.size(); ++i) {
        PutWord(out, i * size, entries[i].cell);
        PutWord(out, i * size + 4, entries[i].offset);
        PutWord(out, i * size + 8, entries[i].lengthWord);
        if (wide) {
            PutWord(out, i * size + 12, entries[i].extra);
        }
    }
    return out;
}

std::string CCellIndexWriter::Slots(const std::vector<uint32_t>& boundaries, uint32_t lastCell,
                                    const std::map<uint32_t, CellIndexEntry>& slots)
{
    const size_t d = boundaries.size() + 1;
    std::string out(4 * d + 8 * static_cast<size_t>(lastCell), '\0');
    PutWord(out, 0, static_cast<uint32_t>(d));
    for (size_t i = 0; i < boundaries.size(); ++i) {
        PutWord(out, 4 + 4 * i, boundaries[i]);
    }
    for (const auto& [cell, entry] : slots) {
        if (cell >= 1 && cell <= lastCell) {
            PutWord(out, 4 * d + 8 * (cell - 1), entry.offset);
            PutWord(out, 4 * d + 8 * (cell - 1) + 4, entry.lengthWord);
        }
    }
    return out;
}

}  // namespace cvnMapTesting
