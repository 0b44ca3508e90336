// The texts of map points in their data files: returned by id, replaced or added, deleted; the
// entry writers of GPX and comma files; the path of an object's data file; the shift of a
// file's offsets after its head changed; and the recovery of data files at start (journals
// rolled back, temporary files of interrupted rewrites removed).
//
// Every in-place change of a data file runs under an undo journal (UgdsUndoJournal), so a
// crash leaves each file as before or after the change; the new entry is written and synced
// before the old one is commented out, so a full medium never loses the object.
#pragma once

#include "UgdsObjects.h"

#include <cstddef>
#include <cstdint>

class UGDS;

// The point's text in the store's output buffer (length bytes, valid until the next call that
// uses the buffer), or null. extension: a geocache's extension entry (an empty text when it has
// none); skipDetails: custom points of interest without description, address and phone.
const uint8_t* CP_Select(UGDS& engine, UgdsManager::UgdsID_t id, bool extension, bool skipDetails,
                         uint32_t* length);
// CP_Select(id, false, false) of each id in turn, under one hold of the store's lock, each data
// file opened and read once for the run. visit gets each point's text as CP_Select gives it
// (null and length 0 where it gives none, the last error set), valid until visit returns; false
// from visit ends the run. The number of ids visited.
using CP_SelectVisit = bool (*)(void* context, size_t index, const uint8_t* text, uint32_t length);
size_t CP_SelectEach(UGDS& engine, const UgdsManager::UgdsID_t* ids, size_t count, CP_SelectVisit visit,
                     void* context);
// Replaces the text of the point (id 0: adds a new point of the text's kind). The point's id
// and last error 0, or 0.
UgdsManager::UgdsID_t CP_Update(UGDS& engine, UgdsManager::UgdsID_t id, const char* text);
// Deletes points; the number deleted, or -1 when the store is not initialised.
int CP_Delete(UGDS& engine, const UgdsManager::UgdsID_t* ids, int count);
// The data file of a waypoint (kind 1), geocache (2), child waypoint (32), track (0x80) or
// route (0x100) into out (260 units, terminated). 1, or 0 with last error 15 (no such object), 16 (other kind) or 22.
int CP_GetObjectFilePath(UGDS& engine, uint32_t kind, UgdsManager::UgdsID_t id, char16_t* out);
// Adds the difference to the text offset of every waypoint, child waypoint and geocache whose
// text lies in the slot's file (offsets 0 left alone); false when the slot holds no file.
bool ChangeOffsetsAllElementsFromFile(UGDS& engine, uint32_t slot, int32_t difference);

// Entry writers on a copy of a data-file record (1024 bytes) and a text location (offset, slot
// << 20 | length; offset 0: a new entry). 1 with the location updated, or 0.
int XML_UpdateXmlEntry(UGDS& engine, const char* text, uint8_t* record, uint32_t& offset, uint32_t& location);
int CSV_UpdateXmlEntry(UGDS& engine, const char* text, uint8_t* record, uint32_t& offset, uint32_t& location);
// Removes the text of the point from its data file and counts it out of the file's record. 1 or 0.
int XML_DeleteEntry(UGDS& engine, UgdsManager::UgdsID_t id);
int CSV_DeleteEntry(UGDS& engine, UgdsManager::UgdsID_t id);

// Start-up: in every folder of the path sets and of the fixed files, rolls back the changes
// that journals record and removes what interrupted rewrites left beside data files. The
// number of journals that could not be rolled back.
int PTHI_RecoverDataFiles(UGDS& engine);
