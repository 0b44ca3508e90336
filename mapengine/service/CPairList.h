// Small holder-style lists of the road-network surface that the map database fills: the
// shape entries of a segment and three lists of byte pairs. Indexes are unchecked unless said.
// Each Delete frees what the object owns and the object; nothing for a null holder content.
#pragma once

#include "CRoadSegment.h"

#include <cstdint>

struct CShapeEntry {
    int32_t value;
    uint16_t start;
    uint16_t end;
    uint8_t code;
};
static_assert(sizeof(CShapeEntry) == 12);

struct CShapeEntryArray {
    uint8_t count = 0;
    CShapeEntry* entries = nullptr;

    // Null holder content when memory runs out.
    static CShapeEntryArray** Create(CShapeEntryArray** holder);
    static uint8_t GetCount(CShapeEntryArray* const* holder) { return (*holder)->count; }
    static CShapeEntry* GetAt(CShapeEntryArray* const* holder, uint32_t index) { return &(*holder)->entries[index]; }
    static void Clear(CShapeEntryArray** holder);
    static void Delete(CShapeEntryArray** holder);
};

struct CBytePair {
    uint8_t first;
    uint8_t second;
};

struct CPairList {
    CBytePair* pairs = nullptr;
    uint8_t count = 0;

    static CPairList** Create(CPairList** holder);
    static uint8_t GetCount(CPairList* const* holder) { return (*holder)->count; }
    static void GetAt(CPairList* const* holder, CBytePair& out, uint32_t index) { out = (*holder)->pairs[index]; }
    static void Delete(CPairList** holder);
    // Frees the target's pairs and copies the source's; a list assigned to itself (or to a
    // list holding the same pairs) changes nothing. false, the target empty, on no memory.
    static bool Assign(CPairList& target, const CPairList& source);
    static void FreePairs(CPairList& list);
};

struct CIndexedPairEntry {
    CPairList pairs;
    int16_t value;
};

struct CIndexedPairTable {
    CIndexedPairEntry* entries = nullptr;
    uint8_t count = 0;

    static CIndexedPairTable** Create(CIndexedPairTable** holder);
    static uint8_t GetCount(CIndexedPairTable* const* holder) { return (*holder)->count; }
    // false for an index not below the count; else the value, the pairs copied into the
    // caller's list and next = one more than the largest first byte (0 without pairs).
    static bool GetEntry(CIndexedPairTable* const* holder, uint32_t index, int16_t& value, uint32_t& next,
                         CPairList& pairs);
    static void Delete(CIndexedPairTable** holder);
};

struct CSegmentPairEntry {
    CRoadSegment segment;
    CPairList pairs;
};

struct CSegmentPairTable {
    uint8_t kind = 0;
    uint8_t count = 0;
    CSegmentPairEntry* entries = nullptr;

    static CSegmentPairTable** Create(CSegmentPairTable** holder);
    static uint8_t GetKind(CSegmentPairTable* const* holder) { return (*holder)->kind; }
    static uint8_t GetCount(CSegmentPairTable* const* holder) { return (*holder)->count; }
    // false when the index is not below the count or the pairs cannot be copied.
    static bool GetEntry(CSegmentPairTable* const* holder, uint32_t index, CRoadSegment& segment, CPairList& pairs);
    static void Delete(CSegmentPairTable** holder);
};
