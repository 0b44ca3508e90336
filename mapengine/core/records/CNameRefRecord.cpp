#include "CNameRefRecord.h"

#include "CNameTable.h"

int CNameRefRecord::SetUp(CNameRefRecord& record, const uint32_t* source)
{
    record.value = 0;
    if (record.index < 0 || record.number < kFirstDbNumber) {
        return 0;
    }
    if (source != nullptr) {
        record.value = source[1];
        return 0;
    }
    return CNameTable::ReadRecord(record, nullptr, nullptr);
}
