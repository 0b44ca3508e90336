// Sort-order files and the process-wide sort-order list. A map set may bring its own
// collation as a file inside its container; each file loads once into the list, whose
// position p is collation index 3 + p. The list only grows, so indexes and the tables the
// collations point to stay valid for the whole run.
//
// File forms (little-endian throughout), chosen by the first byte read as signed:
//  - 8-bit, n = 1..127 tables: n, primary[256], secondary[256], conversion[256],
//    code page table[256 x 16 bit], code page number (32 bit), expansion table block.
//  - UTF-8, first byte 0 or 0x80 and up: marker, version 0/1, flags (0x8000 required; 0x4000
//    primary, 0x2000 secondary, 0x1000 conversion), n codes (32 bit), codes[n x 16 bit], then
//    n 16-bit values per present table.
// The files come from map containers: every size and offset is checked before it is used.
#pragma once

#include "CCharExpansionTable.h"
#include "DbBuiltinTables.h"
#include "DbWeightTables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

constexpr uint16_t kDbNoCollation = 0xFFFF;
constexpr uint16_t kDbFirstLoadedCollation = 3;
constexpr int32_t kDbCodePageUtf8 = 65001;

struct CSortOrderEntry {
    std::string name;   // the path it was loaded under
    uint16_t tableCount = 0;
    DbWeightTableRef primary;
    DbWeightTableRef secondary;
    std::array<uint8_t, 256> letterIndex{};
    DbWeightTableRef conversion;
    std::shared_ptr<const std::array<uint16_t, 256>> codePage;       // null: the built-in one
    std::shared_ptr<const std::array<DbCodePair, 256>> reverseCodePage;
    int32_t codePageNumber = -1;
    std::shared_ptr<const CCharExpansionTable> expansion;
};

// Collation index of the file's sort order (3 and up), or kDbNoCollation when the file is
// missing, unreadable or malformed; the list is then unchanged. A path loaded before gives
// its index again without reading anything.
uint16_t LoadSortOrder(const char* path);
// The whole of a load but the file and the list: true when the bytes form a sort order.
bool ParseSortOrder(const uint8_t* data, size_t size, const char* name, CSortOrderEntry& entry);
// The entry of a collation index, null when the index names none.
const CSortOrderEntry* DbSortOrderAt(uint16_t index);
size_t DbSortOrderCount();

// Letter positions (0-38) from the entry's byte primary table; false, leaving the letter
// index as it was, when the digits and letters do not weigh in ascending order.
bool BuildLetterIndex(CSortOrderEntry& entry);
// The entry's reverse table from its code-page table, sorted by signed Unicode value.
void BuildReverseCodePage(CSortOrderEntry& entry);

class CDbCollation;
// Flag bits of inconsistent tables: 1 primary/secondary mismatch, 2 duplicate secondary
// weights, 4 primary/conversion mismatch, 8 a separator folded to non-zero. The collation is
// rebuilt with its own index afterwards.
uint32_t ValidateSortOrder(CDbCollation& collation, uint16_t index);
