// Writes the seed corpus of the cell index fuzzer: written index files of the three types
// behind their type byte and the layer's first and last cell numbers.
#include "CCellIndexWriter.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

using cvnMapTesting::CCellIndexWriter;
using cvnMapTesting::CellIndexEntry;

namespace {

std::string Prefix(uint8_t type, uint32_t first, uint32_t last)
{
    std::string out(1, static_cast<char>(type));
    CCellIndexWriter::PutWord(out, 1, first);
    CCellIndexWriter::PutWord(out, 5, last);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<CellIndexEntry> entries;
    for (uint32_t i = 0; i < 2100; ++i) {
        entries.push_back({10 + i * (i % 3 + 1), 88 + 40 * i, 30 | (i % 2 ? 0x80000000u : 0u), i});
    }
    std::vector<CellIndexEntry> dense(entries.begin(), entries.begin() + 90);
    std::map<uint32_t, CellIndexEntry> slots;
    for (uint32_t cell = 1; cell < 9000; cell += 5) {
        slots[cell] = {cell, cell * 8, 20, 0};
    }
    const std::string seeds[] = {
        Prefix(0, 10, entries.back().cell + 4) + CCellIndexWriter::Entries(entries, false),
        Prefix(1, 10, entries.back().cell + 4) + CCellIndexWriter::Entries(entries, true),
        Prefix(0, 10, dense.back().cell) + CCellIndexWriter::Entries(dense, false),
        Prefix(2, 1, 9000) + CCellIndexWriter::Slots({4000, 4000, 8194}, 9000, slots),
    };
    int n = 0;
    for (const std::string& seed : seeds) {
        std::ofstream out(folder + "/seed" + std::to_string(n++), std::ios::binary);
        out << seed;
    }
    return 0;
}
