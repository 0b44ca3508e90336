// Street texts of the address searcher: the four parts of a stored street name behind its
// markup, the composite form joined back from them, and the test for a settlement that names a
// metro area rather than a place (such settlements are not shown as an address part).
//
// Stored names are outside input: every output is a 101-byte text, cut at 100 characters and
// always terminated. Texts are 8-bit in the map's encoding.
#pragma once

#include "DbStreetNames.h"

#include <cstddef>

class bvCDbStringComparator;

// Text behind 0x03: a lead word stored behind the base that belongs in front of it (SMITH 0x03 MC).
constexpr char kDbLeadSeparator = '\x03';

// The four parts in the order the searcher keeps them.
struct CStreetNameParts {
    char prefix[kDbNameBuffer] = {};
    char suffix[kDbNameBuffer] = {};
    char type[kDbNameBuffer] = {};
    char base[kDbNameBuffer] = {};
};

// Splits a stored name (null counts as empty) into its parts; the base part carries the lead
// text in front of the base name. display (101 bytes, may be null) gets the base name, then a
// blank and the lead text when there is one. A name led by 0x0E or 0xA0 yields empty outputs.
void SplitNameMarkup(const char* name, CStreetNameParts* parts, char* display);

// The composite form of the parts (out: 101 bytes): base, then 0x09 type, 0x10 prefix, 0x11
// suffix for the parts that are not empty, cut at 100 characters. No lead text is written.
void JoinNameParts(const CStreetNameParts& parts, char* out);

// Whether a settlement names a metro area: a folded name ending in " METRO AREA" after at
// least one character, or one of the known metro-area names.
bool IsMetroAreaName(const char* name, const bvCDbStringComparator& comparator);
