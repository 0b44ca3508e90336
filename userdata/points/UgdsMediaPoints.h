// Media points: a picture, sound or video file shown on the map where it was taken. The file
// itself is the object: its full path is the point's name (table 9), and a bracketed tag in the
// file name carries the position, time and elevation. Registration, lookup and removal by
// path, the GPX text of a media point, the paths of a query result published in named shared
// memory for the media screens, and the synchronisation with the three media folders.
#pragma once

#include "UgdsPointRecord.h"

#include <cstdint>

class UGDS;
class CSmart_IDT_Entry;

// The tag's values: store units, GPS seconds, elevation x 256 in bits 8-31 (signed, low byte 0).
struct UgdsMediaTag {
    uint32_t lon = 0;
    uint32_t lat = 0;
    uint32_t time = 0;
    uint32_t elevation = 0;
};

namespace UgdsMediaType {
constexpr uint32_t kPicture = 1;
constexpr uint32_t kSound = 2;
constexpr uint32_t kVideo = 4;
constexpr uint32_t kShift = 8;  // bits 8-10 of a point record's flags word
}  // namespace UgdsMediaType

// "[N4550000E00725000T3B9ACA00H006400]": 35 characters.
constexpr uint32_t kUgdsMediaTagChars = 35;
// The mapping name the media screens read a query result's paths from.
constexpr char16_t kUgdsMediaExchangeName[] = u"MediaPointsExchangeFile";
// Object count of the media points in the additional header.
constexpr uint32_t kUgdsMediaCount = 224;

// Writes the tag and its terminator into out (at least 36 units); 1. Degrees are given to the
// nearest 0.00001 degree, so a position read from a tag builds the same tag again.
int MP_BuildName(const UgdsMediaTag& tag, char16_t* out);
// 1 when the path holds a valid tag; the tag's fields are then filled.
int MP_ParseName(const char16_t* path, UgdsMediaTag& tag);

// Files a media point (the record's media path, type in flag bits 8-10, storage in bits 6-7);
// the new id or 0. Runs inside the caller's write session.
UgdsManager::UgdsID_t Point_AddMP(UGDS& engine, PointRecord& record);
// Removes the media points in list order; 1 when all were removed, 0 at the first failure.
int Point_DeleteMPs(UGDS& engine, const UgdsManager::UgdsID_t* ids, uint32_t count);

// Entries that lock the engine (last error 1 when it is not initialised).
int MP_Add(UGDS& engine, const char16_t* path, uint32_t type, uint32_t storage);
UgdsManager::UgdsID_t MP_GetByFile(UGDS& engine, const char16_t* path);
int MP_DeleteByPath(UGDS& engine, const char16_t* path);
// Publishes the paths of the ids (media points; other kinds get empty entries) in shared
// memory of that name; 0 when a publication is open already or on failure.
int MP_MapResultNames(UGDS& engine, const char16_t* name, const UgdsManager::UgdsID_t* ids, uint32_t count,
                      UGDS_Object_e kind);
// what = 1: ends the open publication. 1 when one was ended.
int MP_UnmapResultNames(UGDS& engine, int what);

// The id of the media point with that path (language order), or 0; under the caller's lock.
UgdsManager::UgdsID_t MP_FindIdByPath(UGDS& engine, const char16_t* path);
// The GPX text of a media point in the store's output buffer; null when its path is unreadable.
// The media points of the types (bits 1 picture, 2 sound, 4 video) as one GPX file at the
// 8-bit (UTF-8) path: a waypoint per point with its file in a cvn:media entry. 1, or 0 and the
// last error (1 not initialised, 2 the file cannot be written, 16 no path).
int MP_ExportGpx(UGDS& engine, uint32_t typeMask, const char* path);
const char* MP_SelectAsGpx(UGDS& engine, const CSmart_IDT_Entry& entry);

// Brings the media points of the storages in the mask in line with the files of the media
// folders there: points whose file is gone are removed, new files registered. False only when
// the tables cannot be read.
bool SynchroWithMediaFiles(UGDS& engine, uint32_t storageMask);
