// The name table's record reader of the address database. The address database installs it
// with SetReader; tests install doubles.
#pragma once

struct CNameRefRecord;

namespace CNameTable {
// Status of ReadRecord while no reader is installed.
constexpr int kNoReader = -1;

using ReadRecordFn = int (*)(CNameRefRecord& record, const void* source, const void* secondSource);

// Null clears.
void SetReader(ReadRecordFn reader);
// Clears the record's value word, then the installed reader's status (0 when the value was
// read); kNoReader without a reader.
int ReadRecord(CNameRefRecord& record, const void* source, const void* secondSource);
}   // namespace CNameTable
