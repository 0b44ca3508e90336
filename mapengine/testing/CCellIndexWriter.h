// Layer cell index files for tests, in the three forms the index readers take: sorted entries
// of 12 bytes (cell number, block offset, length word) or 16 bytes (with an extra word), and
// the boundary list with a dense slot table for cells 1 to the last. Nothing is checked, so a
// file can be damaged on purpose.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cvnMapTesting {

struct CellIndexEntry {
    uint32_t cell = 0;
    uint32_t offset = 0;
    uint32_t lengthWord = 0;
    uint32_t extra = 0;
};

class CCellIndexWriter {
public:
    // Types 0 and 1: the entries in the order given; type 1 writes the extra words.
    static std::string Entries(const std::vector<CellIndexEntry>& entries, bool wide);
    // Type 2: the boundary count d = boundaries + 1, the boundaries, then one slot (offset,
    // length word) per cell number 1 to lastCell; cells missing from slots stay zero.
    static std::string Slots(const std::vector<uint32_t>& boundaries, uint32_t lastCell,
                             const std::map<uint32_t, CellIndexEntry>& slots);
    static void PutWord(std::string& bytes, size_t offset, uint32_t value);
};

}  // namespace cvnMapTesting
