#include "CDbRecordTypes.h"

CDbTable* CDbRecordTypes::Find(const CDbRecordTypes* set, int32_t typeNumber)
{
    if (set == nullptr || set->entries == nullptr) {
        return nullptr;
    }
    for (uint32_t i = 0; i < set->count; ++i) {
        const CDbRecordTypeEntry& entry = set->entries[i];
        if (entry.table != nullptr && entry.descriptor != nullptr && entry.descriptor->typeNumber == typeNumber) {
            return entry.table;
        }
    }
    return nullptr;
}
