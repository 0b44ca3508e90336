// Status codes of the database engine. 0 is success, positive values are outcomes that are not
// errors, negative values are errors. Codes -1..-60 are the caller's faults, -900..-964 system
// faults, -9001..-9030 internal codes that are recorded and reported as -901.
#pragma once

#include <cstdint>

constexpr int32_t kRdmOkay = 0;
constexpr int32_t kRdmEndOfSet = 1;       // no further member, or the set is empty
constexpr int32_t kRdmNotFound = 2;       // no further record of the type
constexpr int32_t kRdmDeleted = 6;        // the addressed record is marked deleted
constexpr int32_t kRdmOtherOwner = 10;    // the current member belongs to another owner

constexpr int32_t kRdmDbNotOpen = -1;
constexpr int32_t kRdmInvalidSet = -2;
constexpr int32_t kRdmInvalidRecord = -3;
constexpr int32_t kRdmInvalidDb = -4;     // also "can not open dictionary"
constexpr int32_t kRdmInvalidField = -5;
constexpr int32_t kRdmInvalidAddress = -6;
constexpr int32_t kRdmNoCurrentRecord = -7;
constexpr int32_t kRdmNoCurrentOwner = -8;
constexpr int32_t kRdmNoCurrentMember = -9;
constexpr int32_t kRdmInvalidLock = -11;
constexpr int32_t kRdmNotConnected = -16;
constexpr int32_t kRdmNotOwner = -18;
constexpr int32_t kRdmNotMember = -19;
constexpr int32_t kRdmSetPages = -20;
constexpr int32_t kRdmIncompatible = -21;
constexpr int32_t kRdmNameTooLong = -35;
constexpr int32_t kRdmBadNumber = -40;
constexpr int32_t kRdmBadKeyCheck = -44;
constexpr int32_t kRdmNoRecordType = -46;
constexpr int32_t kRdmNotClosed = -48;
constexpr int32_t kRdmInvalidPointer = -49;
constexpr int32_t kRdmInvalidId = -50;
constexpr int32_t kRdmInvalidTask = -52;
constexpr int32_t kRdmNotImplemented = -54;
constexpr int32_t kRdmNotCompacted = -58;

constexpr int32_t kRdmSystem = -901;
constexpr int32_t kRdmPageFault = -902;
constexpr int32_t kRdmNoMemory = -904;
constexpr int32_t kRdmFileOpen = -905;
constexpr int32_t kRdmLogFile = -913;
constexpr int32_t kRdmReadFailed = -914;
constexpr int32_t kRdmReadOnly = -939;
constexpr int32_t kRdmFileInUse = -940;
constexpr int32_t kRdmRecoveryFailed = -943;
constexpr int32_t kRdmReentered = -947;
constexpr int32_t kRdmMissingPage = -964;

constexpr int32_t kRdmLmcError = -925;
constexpr int32_t kRdmFirstInternal = -9030;
constexpr int32_t kRdmLastInternal = -9001;
constexpr int32_t kRdmBadHoldCount = -9017;
constexpr int32_t kRdmBadGroupCount = -9021;
constexpr int32_t kRdmInvalidPageTag = -9016;
constexpr int32_t kRdmFileTooLarge = -9026;
constexpr int32_t kRdmIllegalFieldType = -9013;

// The fixed text of a status code; null for a code without one (-43, -911, ...).
const char* rdmStatusText(int32_t code);
