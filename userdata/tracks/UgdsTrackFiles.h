// The GPX 1.1 file of every saved track: its head (the info text up to "</trk>"), a blank
// reserve that lets a longer head be written in place, the point lines, and a tail that holds
// the track's media list. Also the active track's media-list file, the three info texts and
// saving the active track as a saved one.
#pragma once

#include "UgdsTrackFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

class UGDS;

namespace UgdsTrackTexts {
extern const char kExtensionNamespace[];
extern const char kMediaListSkeleton[];  // a new active-track media list
extern const char kMediaListClosing[];   // its last 70 bytes
constexpr uint32_t kReserve = 1024;
constexpr uint32_t kClosingBytes = 70;
}  // namespace UgdsTrackTexts

// Writes a new track file at path from the info text (UTF-8, up to its "</trk>") and the
// points; fills the header's file fields. points offset and end offset for the data-file
// record. False (the file removed) on failure.
bool XMLI_WriteTrackGpx(UGDS& engine, const std::u16string& path, const char* info, size_t infoLength,
                        const TrackPoint* points, uint32_t count, TrackHeader& header, uint32_t& pointsOffset,
                        uint32_t& endOffset);

// Type 0 head, 1 document without points, 2 summary; the text lives in the engine's output
// buffer until the next call that uses it. Null on failure (error 16 for a bad argument).
const char* XML_GetTrackInfo(UGDS& engine, uint32_t id, int type, const TrackPoint* position);
// Type 0 replaces the head, 1 the media list. 1 stored, 0 failed.
int XML_SetTrackInfo(UGDS& engine, uint32_t id, int type, const char* text);
// Kind 1 picture, 2 sound, 4 video; the path in UTF-8. 1 or 0.
int TRK_AddActiveTrackMedia(UGDS& engine, uint32_t kind, const char* path);
int TRKI_DeleteActiveMediaList(UGDS& engine);
// Copies a UTF-16 text with its terminator, at most 0xFFFFF characters of it (a longer one is
// cut there and terminated); a null pointer copies nothing.
void UGDS_WcsCopy(char16_t* destination, const char16_t* source);
// A saved track of the active one; its identifier, or 0.
uint32_t TRK_SaveActiveTrack(UGDS& engine, const char* info, const char16_t* name, const TrackPoint* q,
                             bool deleteAfter);
// Registers a track GPX file found in a track folder: a data-file record for it, its head read
// into the header, its points into the scales. The new identifier, or 0 (the file is left as
// it is; a file with no point or a second track is refused).
uint32_t TRK_SwallowXmlFile(UGDS& engine, const char16_t* path, uint32_t storage);
// The same with the file's track as the import split read it (its points are taken), or with
// none as TRK_SwallowXmlFile.
struct XmlParsedTrack;
uint32_t TRK_SwallowParsedTrack(UGDS& engine, const char16_t* path, uint32_t storage, XmlParsedTrack* parsed);
