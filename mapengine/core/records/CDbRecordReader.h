// Reader of address-database records: the record source it holds and its position, and the
// key search over a record table's item list.
#pragma once

#include "CDbRecordBase.h"

#include <cstdint>

// Where the reader's records come from; destroyed through the base when the reader closes.
class CDbRecordSource : public CDbRecordBase {};

// An item of a record table: its key, its kind and, for kind 1, the index of its value.
struct CDbKeyItem {
    int32_t key;
    uint16_t kind;
    uint16_t valueIndex;
};

// A value record of 8 bytes; the key search compares its 16-bit value.
struct CDbValueRecord {
    uint16_t value;
    uint16_t reserved;
    uint32_t extra;
};
static_assert(sizeof(CDbValueRecord) == 8, "value records are 8 bytes");

// Indexes into the item list, both ends inclusive.
struct CDbIndexRange {
    uint16_t first;
    uint16_t last;
};

struct CDbIndexBounds {
    uint16_t minimum;
    uint16_t maximum;
};

struct CDbRecordReader {
    static constexpr int32_t kPositionBase = 20000;
    static constexpr uint16_t kKindValue = 1;

    uintptr_t words[5] = {};
    CDbRecordSource* source = nullptr;
    int32_t counters[2] = {};
    bool open = false;

    // Destroys the source, marks the reader closed and clears its words and counters.
    static void Close(CDbRecordReader* reader);

    // Over items[range.first .. range.last]: the first item with this key and kind 1 whose value
    // index lies within bounds and names a value equal to secondKey gives out = 20000 + its
    // place within the range, result 1. Otherwise 0. Items and values beyond the given counts
    // are never read.
    static int FindKeyPosition(const CDbKeyItem* items, uint32_t itemCount, CDbIndexRange range,
                               const CDbValueRecord* values, uint32_t valueCount, CDbIndexBounds bounds, int32_t key,
                               uint16_t secondKey, int32_t* out);
};
