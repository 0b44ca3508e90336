// The trip computer's two files: the active trip file (a 4-byte count, then that many
// 192-byte record images; the first is the current trip) and its ".cum" companion (the
// cumulative record's image alone). Images are little-endian; one is accepted only with
// format marker 2. Files are replaced whole (temporary file, flush, rename), so a failed save
// leaves the previous file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cvnTripRecord.h"

constexpr size_t kTripImageBytes = 192;
// Longest paths: the active trip file and its companion (the buffers of 255 and 260 with
// their terminators). Longer ones count as not configured: a cut path names another file.
constexpr size_t kTripPathMax = 254;
constexpr size_t kTripCumulativePathMax = 259;

struct cvnActiveTripList {
    std::vector<cvnTripRecord> records;
    std::u16string path;  // empty: no active trip file
};

// The image of a record; every field, the two elevation totals included.
void cvnTrip_EncodeImage(const cvnTripRecord& record, uint8_t (&image)[kTripImageBytes]);
// Every field of the image into the record; false (record untouched) when its marker is not 2.
bool cvnTrip_DecodeImage(const uint8_t (&image)[kTripImageBytes], cvnTripRecord& record);

// The configured active trip file path (UTF-8), or empty when there is none or it is too long.
std::u16string cvnTrip_ActivePath(const char* configured);
// The companion of the active trip file: the file name's extension replaced by ".cum";
// empty when the file name has no "." or the result is too long.
std::u16string cvnTrip_CumulativePath(const std::u16string& activePath);

// Stores the path in the list and appends the file's images with marker 2 (their assignment:
// the elevation totals stay 0), stopping at the count or the end of the file. 0, also when
// there is no path or no file (list unchanged).
int cvnTrip_ReadTripFile(cvnActiveTripList& list, const std::u16string& path);
// The count and the images of the list: 0; -1 without a path or when the file could not be
// written (the old one is kept).
int cvnTrip_WriteTripFile(const cvnActiveTripList& list);
// One image into the record (cleared first): 0; -1 (record cleared) without a path, without
// a readable whole image or with a marker other than 2.
int cvnTrip_ReadRecord(const std::u16string& path, cvnTripRecord& record);
// The record as one image: 0; -1 without a path or when the file could not be written (the
// old one is kept).
int cvnTrip_WriteRecord(const std::u16string& path, const cvnTripRecord& record);
