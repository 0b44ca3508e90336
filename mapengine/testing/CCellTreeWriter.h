// Cell R-tree files for tests: leaves of consecutive cells, inner levels over runs of children,
// nodes packed into pages that no node crosses, root written last, or first as a layer's tree
// file has it (at the start of its first page).
#pragma once

#include "GeoTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvnMapTesting {

struct CellTreeFile {
    std::string bytes;
    uint32_t rootOffset = 0;
    uint32_t depth = 0;                 // levels of nodes, 1 for a single leaf root
    std::vector<uint32_t> nodeOffsets;  // leaves first, root last (whatever their order in the file)
    std::vector<uint32_t> pageStarts;
};

class CCellTreeWriter {
public:
    // Cell firstCell + i has boxes[i]; fanout entries per node (at least 2); pageBytes the
    // most bytes a page takes (a node larger than that gets a page of its own). rootFirst
    // writes the levels from the root down.
    static CellTreeFile Build(const std::vector<CMapBox>& boxes, uint32_t firstCell, uint32_t fanout,
                              uint32_t pageBytes, bool rootFirst = false);
    static void PutWord(std::string& bytes, uint32_t offset, uint32_t value);
    static uint32_t Word(const std::string& bytes, uint32_t offset);
};

}  // namespace cvnMapTesting
