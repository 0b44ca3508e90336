// Builds MIF files for tests, fuzz seeds and benchmarks, sound or damaged, without the
// product's code: its own header offsets, its own item packer and a greedy coder of its own,
// and a bit-by-bit CRC.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cvnMifTesting {

constexpr uint8_t kRgb16 = 1;      // Qt's RGB16, 2 bytes a pixel
constexpr uint8_t kArgb8565 = 2;   // Qt's ARGB8565_Premultiplied, 3 bytes a pixel
constexpr uint8_t kCompressed = 0x01;

// One item of a compressed stream: a literal byte, or a copy of length bytes from offset back.
// Offset and length are packed into their 12 and 4 bits as given, so a test can write items
// the coder never makes (offset 0, a length of 1).
struct MifItem {
    bool copy = false;
    uint8_t literal = 0;
    uint16_t offset = 0;
    uint8_t length = 0;

    static MifItem Literal(uint8_t byte) { return {false, byte, 0, 0}; }
    static MifItem Copy(uint16_t offset, uint8_t length) { return {true, 0, offset, length}; }
};

// The parts of a MIF file as they are written. A test may change any of them, so that a file
// disagrees with itself.
struct MifFileImage {
    std::string magic = std::string("MIF\0", 4);
    uint8_t flags = 0;
    uint8_t code = kRgb16;
    uint16_t bytesPerLine = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t payloadSize = 0;
    uint64_t crc = 0;
    std::string payload;

    // The 24 header bytes, little-endian, then the payload.
    std::string Build() const;
};

class CMifTestWriter {
public:
    // Qt's row length for the code's format: pixels padded to a multiple of 4 bytes; 0 for an
    // unknown code.
    static uint32_t BytesPerLine(uint8_t code, uint32_t width);
    static uint32_t BytesPerPixel(uint8_t code) { return code == kArgb8565 ? 3 : 2; }

    // Pixel rows of a picture with flat bands, a gradient and stray pixels, so that a coder
    // finds both matches and literals; padding zero.
    static std::string PixelRows(uint8_t code, uint32_t width, uint32_t height, uint32_t seed);

    // The stream of items: groups of 16 behind their control words, the last one shorter.
    static std::string PackItems(const std::vector<MifItem>& items);
    // At each position the longest earlier match of 3 to 16 bytes within 4095 bytes back, else
    // a literal. Slow; meant for small pictures.
    static std::vector<MifItem> FindItems(std::string_view plain);
    static std::string Compress(std::string_view plain) { return PackItems(FindItems(plain)); }
    // What sound items produce, as the format defines it.
    static std::string Expand(const std::vector<MifItem>& items);

    static uint64_t Crc64(std::string_view bytes);

    // A sound file of the rows (BytesPerLine x height bytes), raw or compressed, with its CRC.
    static MifFileImage Raw(uint8_t code, uint32_t width, uint32_t height, std::string rows);
    static MifFileImage Compressed(uint8_t code, uint32_t width, uint32_t height, std::string_view rows);
    // The payload replaced by a stream of the items, its size and CRC with it.
    static MifFileImage WithItems(MifFileImage file, const std::vector<MifItem>& items);
};

}  // namespace cvnMifTesting
