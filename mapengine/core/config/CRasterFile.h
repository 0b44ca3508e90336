// An opened ".tlm" raster image with its 256-byte header. The file is kept mapped while the
// image is loaded; every read names its offset and length and is checked against the file's
// size first.
//
// The image file (little-endian):
//   header, 256 bytes: 0 version (int32, 1), 4 a value passed on (int32), 8 pixels per tile
//     in y (uint16), 10 in x (uint16), 16 tile height, 24 tile width, 32 minimum longitude,
//     40 minimum latitude, 48 maximum longitude, 56 maximum latitude (doubles, degrees),
//     64 tile table count, 68 tile table offset, 72 tile index offset (uint32); the rest 0;
//   the tile table and tile index (CRasterTileTable, CRasterTileIndex);
//   tile data blocks: a 32-bit length, then that many bytes.
#pragma once

#include "EngFileStream.h"

#include <cstddef>
#include <cstdint>

class CRasterFile {
public:
    static constexpr char kExtension[] = ".tlm";
    static constexpr size_t kHeaderSize = 256;
    static constexpr int32_t kVersion = 1;

    static constexpr size_t kVersionOffset = 0;
    static constexpr size_t kValueOffset = 4;
    static constexpr size_t kPixelsYOffset = 8;
    static constexpr size_t kPixelsXOffset = 10;
    static constexpr size_t kTileHeightOffset = 16;
    static constexpr size_t kTileWidthOffset = 24;
    static constexpr size_t kMinXOffset = 32;
    static constexpr size_t kMinYOffset = 40;
    static constexpr size_t kMaxXOffset = 48;
    static constexpr size_t kMaxYOffset = 56;
    static constexpr size_t kTableCountOffset = 64;
    static constexpr size_t kTableOffsetOffset = 68;
    static constexpr size_t kIndexOffsetOffset = 72;

    CRasterFile() = default;
    ~CRasterFile() { Close(); }
    CRasterFile(const CRasterFile&) = delete;
    CRasterFile& operator=(const CRasterFile&) = delete;

    // Opens imageName + ".tlm" through the engine file functions and reads the header: 1 when
    // 256 bytes came and the version is 1; otherwise 0 with the file closed.
    int Open(const char* imageName);
    void Close();
    bool IsOpen() const { return m_open; }

    // length bytes at offset; false (error 3 reported) when they lie outside the file or the
    // read fails.
    bool ReadAt(uint32_t offset, uint32_t length, void* buffer);
    uint32_t GetSize() const { return m_size; }
    uint32_t GetFileId() const { return m_stream.fileId; }

    uint16_t HeaderU16(size_t offset) const;
    uint32_t HeaderU32(size_t offset) const;
    int32_t HeaderI32(size_t offset) const { return static_cast<int32_t>(HeaderU32(offset)); }
    double HeaderDouble(size_t offset) const;

private:
    CEngineStream m_stream;
    uint8_t m_header[kHeaderSize] = {};
    uint32_t m_size = 0;
    bool m_open = false;
};
