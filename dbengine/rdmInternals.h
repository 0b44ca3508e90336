// Layouts that d_internals copies, little-endian, each from its first byte. A zero word stands
// where the engine keeps a pointer.
//
// topic 1   error record, 20 bytes: code, internal code, system error number, 0, line (int32)
// topic 2   file handle entry, 12 bytes: handle (low 32 bits), kind (int32), state ('c'/'o'), 0 0 0
// topic 3   record entry, 12 bytes: file, length, data offset, first field, field count, flags
// topic 4   set entry, 12 bytes: 0, owner, pointer position, first member, member count, flags
// topic 5   member entry, 8 bytes: record, pointer position, first sort entry, sort count
// topic 6   sort entry, 4 bytes: field, set
// topic 7   field entry, 16 bytes: key type, type (chars), length, dimension 1-3, offset, record,
//           flags (int16)
// topic 8   key entry, 8 bytes: compound key field, component field, position, order
// topic 9   database descriptor, 572 bytes: the 16 words (count and first of files, records,
//           fields, sets, members, sorts, keys; key fields before; page size), a zero word,
//           directory (264), file name (260), version, compacted flag, slot header size twice,
//           slot header size + 4, 2 zero bytes
// topic 16/17  current owner / member of a set (uint32)
// topic 18  page-zero entry, 8 bytes: next free slot, 0
// topic 19/20/21  name of a record type / set / field (option 0x200000), zero-terminated
// topic 0   items: 0 open state, 6 key fields, 10 options, 17 current record, 42 loaded database,
//           44 current database, 67 internal counter (0), 71/72 lookups/hits, -1 status (int32);
//           16 largest page size, 19-25 counts of files, records, sets, members, sorts, fields and
//           keys, 45 open databases, 69 cache pages (int16); 29 the error callback (pointer);
//           35 the current database's file name (260); 43 its currency entry (3 x uint32);
//           46 the scan entry of the database given by the index and 47 a pointer to the current
//           database's (int16 type, 2 zero bytes, uint32 last record)
#pragma once

#include <cstddef>

constexpr size_t kRdmRecordEntryBytes = 12;
constexpr size_t kRdmSetEntryBytes = 12;
constexpr size_t kRdmMemberEntryBytes = 8;
constexpr size_t kRdmSortEntryBytes = 4;
constexpr size_t kRdmFieldEntryBytes = 16;
constexpr size_t kRdmKeyEntryBytes = 8;
constexpr size_t kRdmDescriptorBytes = 572;
constexpr size_t kRdmErrorRecordBytes = 20;
constexpr size_t kRdmFileHandleBytes = 12;
constexpr size_t kRdmScanEntryBytes = 8;
