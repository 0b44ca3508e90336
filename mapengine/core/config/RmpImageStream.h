// The data of one raster tile, read in order: the image file (its own handle, mapped while
// the stream is open), where the tile's block starts, how many bytes the tile table gives the
// block, the tile's length (the block's first 32 bits) and the read position.
#pragma once

#include "EngFileStream.h"

#include <cstdint>

struct RmpImageStream {
    static constexpr uint32_t kLengthBytes = 4;

    CEngineStream file;
    uint32_t dataOffset = 0;
    uint32_t blockSize = 0;   // the length word included
    uint32_t length = 0;
    uint32_t position = 0;
};

// Maps the file and reads the tile's length: 1, or 0 with the file closed (a failed map, seek
// or read, or a length beyond the tile's block: error 3).
int RmpImageOpenStream(RmpImageStream* stream);
// Reads min(size, length - position) bytes and moves on by what was read: the bytes read
// (0 at the end or on a failed read).
uint32_t RmpImageReadStream(RmpImageStream* stream, void* buffer, uint32_t size);
void RmpImageCloseStream(RmpImageStream* stream);
