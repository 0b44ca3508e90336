// Street texts of the address searcher: the four parts of a stored street name behind its
// markup, the composite form joined back from them, and the test for a settlement that names a
// metro area rather than a place (such settlements are not shown as an address part).
//
// Stored names are outside input: every output is a 101-byte text, cut at 100 characters and
// always terminated. Texts are 8-bit in the map's encoding.
#pragma once

#include "CDbTable.h"
#include "CHouseNumber.h"
#include "DbStreetNames.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class bvCDbStringComparator;
class CDbCollation;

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

// The parts of a typed street text, through the map's name-part set under its collation. 1,
// also for an empty or null text (empty parts); 0 without a set, the whole text then being the
// base (cut at 100 characters).
int SplitTypedStreetName(CNamePartSet* set, const CDbCollation& collation, const char* text,
                         CStreetNameParts* parts);

// Exactness flags of a search by parts, for base, type, prefix and suffix: a flagged part must
// equal the stored one (or both be empty); an unflagged one that was given must begin it.
constexpr uint32_t kStreetExactBase = 0x100;
constexpr uint32_t kStreetExactType = 0x200;
constexpr uint32_t kStreetExactPrefix = 0x400;
constexpr uint32_t kStreetExactSuffix = 0x800;

// Whether a stored name fits the searched parts. partsGiven false (a split typed text): the
// stored display name must equal the searched base and every searched part that is not empty
// its stored part; exact becomes 1. partsGiven true: by the exactness flags, the stored base
// being its display name; exact is 1 under kStreetExactBase, else whether the bases are equal.
// Compares are primary only. exact may be null; it is set only on a match.
bool MatchStreetNameParts(const char* name, const CStreetNameParts& searched, bool partsGiven, uint32_t flags,
                          const CDbCollation& collation, int* exact);

// Whether a settlement names a metro area: a folded name ending in " METRO AREA" after at
// least one character, or one of the known metro-area names.
bool IsMetroAreaName(const char* name, const bvCDbStringComparator& comparator);

// Blanks each side's settlement that names a metro area: an address shows real places only.
void BlankMetroAreaSettlements(CSegmentAddress& address, const bvCDbStringComparator& comparator);

// Room of a code-table text or an entry item's name, the terminator included.
constexpr size_t kCodeTextRoom = 400;

// Copies such a text into a 400-byte output: at most 399 bytes and always the terminator (400
// bytes copied would leave the caller reading past the output). A null text gives "".
void CopyCodeText(const char* text, char* out);

// Hands a street record's feature references to the caller's room: as many as fit, their
// number in count. kEngDone, or kEngOutputCut when the record holds more than the room.
uint32_t DeliverFeatureRefs(const std::vector<CDbRowItem>& references, CDbRowItem* out, uint32_t room,
                            uint32_t* count);
