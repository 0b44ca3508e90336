#include "rdmStatus.h"

#include <array>
#include <cstddef>

namespace {

// Index = -code - 1, codes -1..-60.
constexpr std::array<const char*, 60> kUserTexts = {
    "database not opened",
    "invalid set",
    "invalid record",
    "can not open dictionary",
    "invalid field name",
    "invalid database address",
    "no current record",
    "set has no current owner",
    "set has no current member",
    "key value required",
    "invalid lock value",
    "record is owner of non-empty set(s)",
    "record is member of set(s)",
    "member already owned",
    "field is a compound key",
    "record not connected to set",
    "field is not a valid key",
    "record not legal owner of set",
    "record not legal member of set",
    "must call d_setpages() before opening the database",
    "incompatible dictionary file",
    "illegal attempt to delete/add system record",
    "illegal attempt to lock locked set/record",
    "attempt to access unlocked set/record",
    "transaction ID not supplied",
    "transaction already active",
    "transaction not active",
    "directory string is invalid",
    "cannot free locks within a transaction",
    "automatic recovery about to occur",
    "cannot update database outside a transaction",
    "exclusive access required",
    "locks not allowed on static files",
    "unspecified user id",
    "database path or file name too long",
    "invalid file number was passed to d_renfile",
    "field is not an optional key field",
    "field is not defined in current record type",
    "record/field has/in a compound key",
    "invalid record or set number",
    "record/set not timestamped",
    "bad DBUSERID (too long or contains non-alphanumeric)",
    nullptr,
    "Invalid encryption key",
    nullptr,
    "no current record type",
    "invalid country table sort string",
    "database not closed",
    "invalid pointer",
    "invalid internal ID",
    "invalid lockmgr communication type",
    "invalid task",
    "Lock Manager Communication not initialized",
    "option is not implemented in this version",
    "invalid mirror object",
    "bad xml data",
    "bad data",
    "not a valid compacted database",
    "attempt to delete a record in a compacted database",
    "attempt to access record lock bit in a compacted database",
};

// Index = -code - 900, codes -900..-964.
constexpr std::array<const char*, 65> kSystemTexts = {
    "out of disk space",
    "system error",
    "page fault",
    "cannot access dbQuery dictionary",
    "out of memory",
    "error opening data or key file",
    "unable to open TAF or DBL or LOG file",
    "error reading/writing TAF or DBL file",
    "inconsistent database locks",
    "file record limit exceeded",
    "key file inconsistency",
    nullptr,
    "file seek error",
    "error reading/writing LOG file",
    "error reading from a data or key file",
    "lock manager synchronization error",
    "debug check interrupt",
    "network communications error",
    nullptr,
    "error writing to a data or key file",
    "no lock manager is installed",
    "DBUSERID is already being used",
    "the lock manager table(s) are full",
    "attempt to lock discarded memory",
    nullptr,
    "Lock manager communication error",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // -926..-934
    "Failed to create taf file",
    nullptr, nullptr, nullptr,                                                       // -936..-938
    "unable to update file due to READONLY option",
    "file in use",
    nullptr, nullptr,                                                                // -941, -942
    "recovery failed",
    "TAF-lockmgr synchronization error",
    "Failed to lock TAF file",
    nullptr,
    "RDM entered re-entrantly",
    "Internal Mirroring Error",
    "Mirroring recovery required",
    "Mirroring already active",
    "Mirroring no message queue",
    "Failed to create mirroring thread",
    "Currently not mirroring",
    "Failed to create mir file",
    "Fir file corrupt",
    "Mirroring disabled",
    "Mirroring suspended",
    "Main and Mirror database not identical",
    "No Mirror database",
    "No Main database",
    nullptr,   // -961: a native binding's text, none here
    nullptr, nullptr, nullptr,
};

// Index = -code - 9001, codes -9001..-9030.
constexpr std::array<const char*, 30> kInternalTexts = {
    nullptr,
    nullptr,
    "b-tree malformed",
    "key value already exists",
    nullptr,
    "lock packet array exceeded",
    nullptr,
    "attempt to free empty table",
    "calculating optkey index",
    nullptr,
    "ix-cache not reset after trans",
    "invalid page in log file",
    "illegal field type",
    "illegal sort ordering",
    nullptr,
    "invalid page tag",
    "bad hold count",
    "cycle detected in hash chain",
    "invalid lru page",
    "invalid cache page",
    "bad page tag page count",
    "invalid cache page size",
    "invalid access to page zero",
    "wrong page",
    "illegal attempt to extend file",
    "maximum file size exceeded",
    "bad pznext",
    "bad dchain",
    "attempt to write past EOF",
    "locked file was modified by another user",
};

}  // namespace

const char* rdmStatusText(int32_t code)
{
    if (code <= -1 && code >= -60) {
        return kUserTexts[static_cast<size_t>(-code - 1)];
    }
    if (code <= -900 && code >= -964) {
        return kSystemTexts[static_cast<size_t>(-code - 900)];
    }
    if (code <= -9001 && code >= -9030) {
        return kInternalTexts[static_cast<size_t>(-code - 9001)];
    }
    return nullptr;
}
