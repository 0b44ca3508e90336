#include "CNameTable.h"

#include "CNameRefRecord.h"

#include <atomic>

namespace {

std::atomic<CNameTable::ReadRecordFn> g_reader{nullptr};

}   // namespace

void CNameTable::SetReader(ReadRecordFn reader)
{
    g_reader.store(reader, std::memory_order_release);
}

int CNameTable::ReadRecord(CNameRefRecord& record, const void* source, const void* secondSource)
{
    record.value = 0;
    ReadRecordFn reader = g_reader.load(std::memory_order_acquire);
    return reader != nullptr ? reader(record, source, secondSource) : kNoReader;
}
