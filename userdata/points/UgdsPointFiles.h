// Reading a GPX data file of points into the store: a new data-file record, the file's head
// copy, and its points registered in batches.
#pragma once

#include <cstdint>

class UGDS;
struct XmlParsedPoints;

// The number of points read, or -1. A file that cannot be read leaves no record behind and
// stays on disk as it is.
int Point_SwallowXmlFile(UGDS& engine, const char16_t* path, uint32_t storage);
// The reading step on a record already taken: head copy, points, kind, deleted bytes and live
// entries; the number of points read or a negative value.
int PTHI_ReadGpxPointFile(UGDS& engine, uint8_t* record, uint32_t slot);
// Point_SwallowXmlFile of a file the import split read while copying it: its points are
// registered from the records the split read, the file read only for its head copy.
int Point_SwallowParsedPoints(UGDS& engine, XmlParsedPoints& parsed, uint32_t storage);
// A speed-trap comma file read into a new data-file record (kind 8): its column line as the
// head copy and one speed trap a line. The number registered, or -1; a file without speed
// traps gives 0 and is deleted with its record.
int PTHI_SwallowSpeedTrapFile(UGDS& engine, const char16_t* path, uint32_t storage);
