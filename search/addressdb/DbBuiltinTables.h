// The built-in tables of the key collations: Windows-1252 to Unicode and back, and the weight,
// fold and letter tables of "COMPOSITE_KEY". They are constants, built at compile time, so
// they exist before any static object that compares texts.
#pragma once

#include "DbWeightTables.h"

#include <cstdint>

// One entry of a reverse code-page table: ordered by the Unicode value read as signed 16 bits.
struct DbCodePair {
    uint16_t unicode;
    uint8_t byte;
};

// Byte codes that separate the parts of a composite street name.
constexpr bool DbIsSeparator(uint32_t code)
{
    return code == 0x01 || code == 0x02 || code == 0x03 || code == 0x09 || code == 0x10 || code == 0x11;
}
constexpr uint32_t kDbHyphen = '-';

const uint16_t* DbBuiltinCodePage();          // 256 entries
const DbCodePair* DbBuiltinReverseCodePage();   // 256 entries
const uint8_t* DbBuiltinLetterIndex();        // 256 entries
// The three weight tables of "COMPOSITE_KEY" over the built-in bytes (not owned by them).
const IDbWeightTable* DbBuiltinPrimary();
const IDbWeightTable* DbBuiltinSecondary();
const IDbWeightTable* DbBuiltinConversion();
// The same as shared references, for code that keeps tables by reference.
DbWeightTableRef DbBuiltinPrimaryRef();
DbWeightTableRef DbBuiltinSecondaryRef();
DbWeightTableRef DbBuiltinConversionRef();
