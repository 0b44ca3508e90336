// Conversion between the screens' UTF-16 texts and the map's 8-bit texts in the collation's code
// page (1252 unless the collation says UTF-8). Outputs hold whole characters only.
#pragma once

#include "CDbCollation.h"

#include <cstddef>
#include <string>

// At most outBytes - 1 bytes; characters beyond the first plane become '?'.
std::string NameListEncode(const char16_t* text, size_t units, const CDbCollation* collation, size_t outBytes);
std::u16string NameListDecode(const char* text, const CDbCollation* collation);
