// MIF picture files: a 24-byte little-endian header, then the payload.
//
//   offset size field
//        0    4 magic "MIF" and a zero byte
//        4    1 flags: bit 0 set = the payload is the compressed stream of cvnMifCodec.h
//        5    1 pixel code: 1 = Qt's RGB16, 2 = Qt's ARGB8565_Premultiplied (3 bytes a pixel)
//        6    2 bytes per line
//        8    2 width, 10 2 height
//       12    4 payload size
//       16    8 CRC-64 of the payload as stored (cvnMifCrc64.h)
//
// The pixel rows are those of a Qt image of that format and width, each padded to a multiple
// of 4 bytes, so that a raw payload can be shown in place.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kMifHeaderSize = 24;
constexpr uint8_t kMifFlagCompressed = 0x01;
constexpr uint8_t kMifCodeRgb16 = 1;
constexpr uint8_t kMifCodeArgb8565 = 2;
// Width, height and bytes per line are 16-bit fields.
constexpr size_t kMifMaxField = 0xFFFF;

struct cvnMifHeader {
    uint8_t flags = 0;
    uint8_t pixelCode = 0;
    uint16_t bytesPerLine = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t payloadSize = 0;
    uint64_t crc = 0;

    bool IsCompressed() const { return (flags & kMifFlagCompressed) != 0; }
    size_t PixelBytes() const { return static_cast<size_t>(bytesPerLine) * height; }
};

// Writes the 24 header bytes, magic included, to out.
void cvnMifPackHeader(const cvnMifHeader& header, uint8_t* out);
// Reads the header of size bytes; false when they are fewer than 24 or lack the magic.
bool cvnMifUnpackHeader(const uint8_t* data, size_t size, cvnMifHeader* header);

// Qt's length of a pixel row of the code's format, 0 for an unknown code.
size_t cvnMifBytesPerLine(uint8_t pixelCode, size_t width);

// A file whose fields have been checked, and its payload inside the file's bytes.
struct cvnMifPicture {
    cvnMifHeader header;
    const uint8_t* payload = nullptr;
};

// Checks the size bytes of a file before any payload byte is used: the magic, a known pixel
// code, width and height above 0, Qt's bytes per line for the code and width, the payload
// within the bytes, a raw payload of exactly the pixel rows and a compressed one short enough
// to yield them (at least a kMifMaxExpansion-th of their length), so that no buffer is sized
// from a forged header. The CRC is not checked.
bool cvnMifOpen(const uint8_t* data, size_t size, cvnMifPicture* picture);

// Puts the pixel rows of an opened picture into pixels, room bytes of which at least
// PixelBytes() are there: copied, or decompressed. False when the stream is malformed or
// yields other than exactly the rows.
bool cvnMifDecode(const cvnMifPicture& picture, uint8_t* pixels, size_t room);
