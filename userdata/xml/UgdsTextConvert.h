// Conversion of the OziExplorer text formats (.wpt waypoints, .plt tracks, .rte routes) into
// one new GPX file each, in the folder of its kind, for the import to index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class UGDS;
class UgdsProducedFile;

// 1 on success (also when the file's kind is not asked for or has no folder: nothing is made),
// 0 on failure; no file is left behind then. Types 4, 5 and 6 of XML_GetFileType; the list of
// the type receives the produced file's path. A coordinate that is not a number in range fails
// with error 20 and the line number.
int TXT_ConvertToGpx(UGDS* engine, int type, const char16_t* source, uint32_t importKinds,
                     const std::u16string& waypointFolder, const std::u16string& trackFolder,
                     const std::u16string& routeFolder, std::vector<std::u16string>* waypoints,
                     std::vector<std::u16string>* tracks, std::vector<std::u16string>* routes);

// The converters, from the source stream's start: 1, or 0 after a write failure or a bad line.
int TXT_ConvertWaypointFile(UGDS* engine, std::FILE* source, UgdsProducedFile& target);
int TXT_ConvertTrackFile(UGDS* engine, std::FILE* source, UgdsProducedFile& target);
int TXT_ConvertRouteFile(UGDS* engine, std::FILE* source, UgdsProducedFile& target);

// A day number with fraction (days since 1899-12-30 00:00 UTC) as "YYYY-MM-DDThh:mm:ssZ",
// the seconds cut. False, and the output empty, for a text that is no number or a time outside
// 1970 to 2106 (what an unsigned 32-bit second count holds).
bool TXT_DayNumberToIsoTime(const std::string& dayNumber, std::string& output);
// Without trimOnly every blank goes; with it only those at both ends.
void TXT_RemoveBlanks(std::string& text, bool trimOnly);
// The format keeps a comma inside a field as the byte 0xD1.
void TXT_RestoreCommas(std::string& text);
