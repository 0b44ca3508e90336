// The screen-shot file both utility programs write: a 24-bit uncompressed Windows bitmap with
// a 54-byte header, 11811 pixels per metre both ways (300 dots per inch), rows padded to a
// multiple of 4 bytes and stored from the bottom row up.
#pragma once

#include "cvnHostFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels of a capture: top-down rows of width x 3 bytes (blue, green, red), no padding.
struct cvnShotPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;
};

constexpr std::size_t kShotHeaderBytes = 54;
constexpr uint32_t kShotPixelsPerMetre = 11811;

// Bytes of one stored row: 3 x width rounded up to a multiple of 4.
uint32_t ShotRowStride(int width);
// The header of a width x height shot (the height positive: rows bottom-up).
std::vector<uint8_t> ShotHeader(int width, int height);
// The whole file's bytes; pixels missing from a short buffer are black.
std::vector<uint8_t> EncodeShot(const cvnShotPixels& pixels);
// Writes the header and then the rows from the last to the first, one write per row; false
// when a write fails.
bool WriteShot(cvnHost::File& file, const cvnShotPixels& pixels);
