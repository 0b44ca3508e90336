// Operations on ascending arrays of 32-bit identifiers (strips, candidate sets of queries).
// Searches give an index, or -(insertion index + 1) when the value is absent. Nothing here
// allocates except OrderBy.
#pragma once

#include <cstdint>

namespace UgdsLists {

int FindSorted(uint32_t value, const uint32_t* list, int count);
// Over parallel (key, identifier) arrays ordered key first.
int FindPair(uint32_t key, uint32_t id, const uint32_t* keys, const uint32_t* ids, int count);
// The last index holding the value, searching from the end; -1 when none.
int FindLast(uint32_t value, const uint32_t* list, int count);

// The list has room for count + 1. Present: -1 when complaining, else the index found.
int EntryAddToStrip(uint32_t* list, int count, uint32_t id, bool complain);
// Absent: -1 when complaining, else the insertion index.
int RemoveFromStrip(uint32_t* list, int count, uint32_t id, bool complain);

// a ∩ b over a; its count.
int IntersectSorted(uint32_t* a, int countA, const uint32_t* b, int countB);
// u ∩ s over s (ascending); u may be reordered. Identifiers below 2^31.
int IntersectUnsorted(uint32_t* u, int countU, uint32_t* s, int countS);
// a ∪ b into out (room for countA + countB); may not overlap a or b.
int MergeSorted(const uint32_t* a, int countA, const uint32_t* b, int countB, uint32_t* out);
// s \ r over s. Identifiers below 2^31.
int RemoveListed(const uint32_t* r, int countR, uint32_t* s, int countS);
// The entries of l that s lacks, over l in l's order.
int KeepUnlisted(uint32_t* l, int countL, const uint32_t* s, int countS);
// The entries of s in the order of o into out (which may be s); -1 when memory fails. A count
// below countS means o lacks some of s.
int OrderBy(const uint32_t* o, int countO, const uint32_t* s, int countS, uint32_t* out);
// Sets bit 0 of each entry of a that b holds too; their number.
int MarkCommon(uint32_t* a, int countA, const uint32_t* b, int countB);
void ReverseList(uint32_t* list, int count);

}  // namespace UgdsLists
