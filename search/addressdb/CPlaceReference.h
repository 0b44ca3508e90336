// A place record's name reference, as both the place-group database and the place index table
// store it: bit 31 clear for a city, set for a settlement; bits 24-30 zero for the primary name,
// else the alternate name's index plus one; bits 0-23 the zip/city row.
#pragma once

#include "CDbRangeIterator.h"
#include "ZipCityTbl.h"

#include <cstddef>
#include <cstdint>

struct CPlaceReference {
    explicit CPlaceReference(uint32_t word)
        : city((word & 0x80000000u) == 0), selector(word >> 24 & 0x7F), zipRow(word & 0x00FFFFFFu)
    {
    }
    bool HasAlternate() const { return selector != 0; }
    // The name index ReadNameText takes.
    uint16_t Alternate() const
    {
        return selector == 0 ? CZipCityRecord::kPrimary : static_cast<uint16_t>(selector - 1);
    }

    bool city;
    uint32_t selector;
    uint32_t zipRow;
};

// A place's name from its reference word. Sets the flags and the zip row (the zip index
// record's when position.index names one that reads); with size 0 it stops there. Else reads
// the name into buffer, through work (workBytes of room); a settlement's name only when
// settlementNames. False when there is no name to give.
bool ReadPlaceName(uint32_t reference, const CDbKeyPosition& position, IDbIndexRecordSource& zipIndex,
                   ZipCityTbl& zips, bool settlementNames, char* work, size_t workBytes, char* buffer,
                   uint32_t size, int* isCity, uint32_t* zipRow, int* hasAlternate);
