#include "CDbRecordReader.h"

void CDbRecordReader::Close(CDbRecordReader* reader)
{
    if (reader == nullptr) {
        return;
    }
    delete reader->source;
    reader->source = nullptr;
    reader->open = false;
    for (uintptr_t& word : reader->words) {
        word = 0;
    }
    reader->counters[0] = 0;
    reader->counters[1] = 0;
}

int CDbRecordReader::FindKeyPosition(const CDbKeyItem* items, uint32_t itemCount, CDbIndexRange range,
                                     const CDbValueRecord* values, uint32_t valueCount, CDbIndexBounds bounds,
                                     int32_t key, uint16_t secondKey, int32_t* out)
{
    if (items == nullptr || values == nullptr || out == nullptr) {
        return 0;
    }
    for (uint32_t i = range.first; i <= range.last && i < itemCount; ++i) {
        const CDbKeyItem& item = items[i];
        if (item.key != key || item.kind != kKindValue) {
            continue;
        }
        const uint16_t index = item.valueIndex;
        if (index < bounds.minimum || index > bounds.maximum || index >= valueCount) {
            continue;
        }
        if (values[index].value == secondKey) {
            *out = kPositionBase + static_cast<int32_t>(i - range.first);
            return 1;
        }
    }
    return 0;
}
