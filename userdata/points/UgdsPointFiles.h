// Reading a GPX data file of points into the store: a new data-file record, the file's head
// copy, and its points registered in batches.
#pragma once

#include <cstdint>

class UGDS;

// The number of points read, or -1. A file that cannot be read leaves no record behind and
// stays on disk as it is.
int Point_SwallowXmlFile(UGDS& engine, const char16_t* path, uint32_t storage);
// The reading step on a record already taken: head copy, points, kind, deleted bytes and live
// entries; the number of points read or a negative value.
int PTHI_ReadGpxPointFile(UGDS& engine, uint8_t* record, uint32_t slot);
