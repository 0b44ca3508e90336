#include "cvnMifFile.h"

#include "cvnMifCodec.h"

#include <cstring>

namespace {

constexpr uint8_t kMagic[4] = {'M', 'I', 'F', 0};

// Field offsets of the header.
constexpr size_t kFlags = 4;
constexpr size_t kPixelCode = 5;
constexpr size_t kBytesPerLine = 6;
constexpr size_t kWidth = 8;
constexpr size_t kHeight = 10;
constexpr size_t kPayloadSize = 12;
constexpr size_t kCrc = 16;

uint64_t GetLe(const uint8_t* at, size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i) {
        value |= static_cast<uint64_t>(at[i]) << (8 * i);
    }
    return value;
}

void PutLe(uint8_t* at, uint64_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i) {
        at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

}  // namespace

void cvnMifPackHeader(const cvnMifHeader& header, uint8_t* out)
{
    std::memset(out, 0, kMifHeaderSize);
    std::memcpy(out, kMagic, sizeof kMagic);
    out[kFlags] = header.flags;
    out[kPixelCode] = header.pixelCode;
    PutLe(out + kBytesPerLine, header.bytesPerLine, 2);
    PutLe(out + kWidth, header.width, 2);
    PutLe(out + kHeight, header.height, 2);
    PutLe(out + kPayloadSize, header.payloadSize, 4);
    PutLe(out + kCrc, header.crc, 8);
}

bool cvnMifUnpackHeader(const uint8_t* data, size_t size, cvnMifHeader* header)
{
    if (size < kMifHeaderSize || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
        return false;
    }
    header->flags = data[kFlags];
    header->pixelCode = data[kPixelCode];
    header->bytesPerLine = static_cast<uint16_t>(GetLe(data + kBytesPerLine, 2));
    header->width = static_cast<uint16_t>(GetLe(data + kWidth, 2));
    header->height = static_cast<uint16_t>(GetLe(data + kHeight, 2));
    header->payloadSize = static_cast<uint32_t>(GetLe(data + kPayloadSize, 4));
    header->crc = GetLe(data + kCrc, 8);
    return true;
}

size_t cvnMifBytesPerLine(uint8_t pixelCode, size_t width)
{
    size_t bits = 0;
    if (pixelCode == kMifCodeRgb16) {
        bits = 16;
    } else if (pixelCode == kMifCodeArgb8565) {
        bits = 24;
    } else {
        return 0;
    }
    return (width * bits + 31) / 32 * 4;
}

bool cvnMifOpen(const uint8_t* data, size_t size, cvnMifPicture* picture)
{
    cvnMifHeader header;
    if (!cvnMifUnpackHeader(data, size, &header)) {
        return false;
    }
    const size_t rowBytes = cvnMifBytesPerLine(header.pixelCode, header.width);
    if (rowBytes == 0 || header.width == 0 || header.height == 0 || header.bytesPerLine != rowBytes) {
        return false;
    }
    if (header.payloadSize > size - kMifHeaderSize) {
        return false;
    }
    const size_t pixelBytes = header.PixelBytes();
    if (header.IsCompressed() ? pixelBytes > kMifMaxExpansion * header.payloadSize
                              : header.payloadSize != pixelBytes) {
        return false;
    }
    picture->header = header;
    picture->payload = data + kMifHeaderSize;
    return true;
}

bool cvnMifDecode(const cvnMifPicture& picture, uint8_t* pixels, size_t room)
{
    const size_t pixelBytes = picture.header.PixelBytes();
    if (room < pixelBytes) {
        return false;
    }
    if (!picture.header.IsCompressed()) {
        std::memcpy(pixels, picture.payload, pixelBytes);
        return true;
    }
    const ptrdiff_t produced = cvnMifDecompress(picture.payload, picture.header.payloadSize, pixels, pixelBytes);
    return produced >= 0 && static_cast<size_t>(produced) == pixelBytes;
}
