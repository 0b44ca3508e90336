// The address book: four lists (address book, previous destinations, itinerary, logbook), each
// one XML file with the root cvnAddressBook, whose entries (AbItem elements) the store indexes
// in its tables and whose addresses are map points of kind 0x40. Entries go in and out as
// documents: the 70-byte head, one AbItem, "\r\n</cvnAddressBook>".
//
// A file is changed only in place and under an undo journal: a new or updated entry is written
// over the footer, followed by the footer, and read back before an old entry is commented out,
// so a full medium or a crash leaves the old entry live and the file whole.
#pragma once

#include "UgdsObjects.h"
#include "UgdsPointRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class UGDS;

// One entry as the address-book reader hands it to the index. Its lists are members: copy it as
// an object.
struct AbEntryInfo {
    uint32_t textOffset = 0;
    uint32_t location = 0;  // data-file slot << 20 | text length
    std::u16string name;      // at most 119 units
    std::u16string category;  // at most 119 units
    uint32_t time = 0;        // GPS seconds
    uint16_t storage = 0;
    uint16_t addressCount = 0;
    uint32_t special = 0;  // 0 none, 1 Home, 2 VacationHome, 3 Car, 4 active, 5 MST
    uint32_t subType = 0;  // 0 address book, 1 previous destinations, 2 itinerary, 3 logbook
    uint16_t symbol = 0;
    uint8_t mdl = 0;
    std::vector<PointRecord> addresses;  // kind 0x40, text position of each AbAddress
    std::vector<std::u16string> phones;  // "H:", "W:", "M:" or "A:" and the text
};

constexpr uint32_t kUgdsAbNameUnits = 119;
constexpr uint32_t kUgdsAbSubTypes = 4;

// The sub-type of a path by the four configured files; 4 for any other path.
uint32_t AB_SubTypeOf(UGDS& engine, const char16_t* path);
// The digits of a phone text (at most 32), the last seven when there are more.
std::u16string AB_PhoneKey(std::u16string_view text);
// The identifier of a special kind in a sub-type, 0 when the kind is not allowed there.
UgdsManager::UgdsID_t AB_SpecialId(uint32_t special, uint32_t subType);

// Index steps (engine lock and write session held by the caller).
UgdsManager::UgdsID_t ABI_IndexEntry(UGDS& engine, UgdsManager::UgdsID_t id, const AbEntryInfo& info);
int ABI_UnindexEntry(UGDS& engine, UgdsManager::UgdsID_t id);
// The name record of a driver, added when missing; -1 on failure.
int AB_FindOrAddNameRecord(UGDS& engine, const std::u16string& name);

// One address of an entry removed: its text commented out (scrambled in the logbook), its point
// gone, the entry's count of addresses lowered. CP_Delete's step for kind 0x40; 1 or 0.
int AB_DeleteAddress(UGDS& engine, UgdsManager::UgdsID_t id);

// Operations of the facade (engine lock taken, write sessions of their own).
const char* AB_GetEntryText(UGDS& engine, UgdsManager::UgdsID_t id);
UgdsManager::UgdsID_t AB_UpdateEntry(UGDS& engine, UgdsManager::UgdsID_t id, const char* text, uint32_t subType);
// Each pair in turn, stopping at the first failure; the identifiers stored go back into ids.
int AB_AddEntries(UGDS& engine, UgdsManager::UgdsID_t* ids, const char* const* texts, int count, uint32_t subType);
// Texts of given byte lengths: an id above 15 replaced (error 22 when it has no entry), 0 added;
// one write session, stopping at the first failure.
int AB_UpdateEntries(UGDS& engine, const UgdsManager::UgdsID_t* ids, const char* const* texts,
                     const uint32_t* lengths, int count, uint32_t subType);
int AB_DeleteEntries(UGDS& engine, const UgdsManager::UgdsID_t* ids, int count);
int AB_IsEntryUsed(UGDS& engine, UgdsManager::UgdsID_t id);
uint32_t AB_GetEntryOfMapPoint(UGDS& engine, UgdsManager::UgdsID_t id);
int AB_GetListCount(UGDS& engine);
int AB_SetNameRecord(UGDS& engine, int index, const char16_t* name);
int AB_FindNameRecord(UGDS& engine, const char16_t* name);
int AB_BackupFile(UGDS& engine);

// The storage synchronisation's side: a file registered and read (1, or -1; the record counts its entries),
// the entries of a slot dropped (1 or 0), a sub-type's file deleted and the store
// synchronised again, the sub-types of a mask deleted (DeleteObjects).
int AB_SwallowXmlFile(UGDS& engine, const char16_t* path, uint32_t storage);
int AB_DropFileEntries(UGDS& engine, uint32_t slot);
int AB_DeleteSubtype(UGDS& engine, uint32_t subType);
int AB_DeleteSubtypes(UGDS& engine, uint32_t mask);
