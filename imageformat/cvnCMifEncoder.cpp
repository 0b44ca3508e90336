#include "cvnCMifEncoder.h"

#include "cvnMifCodec.h"
#include "cvnMifCrc64.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// True when rows already have the stored layout: the stored row length and zero padding.
bool IsStoredLayout(const uint8_t* rows, size_t stride, size_t rowBytes, size_t pixelBytesInRow, size_t height)
{
    if (stride != rowBytes) {
        return false;
    }
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = rows + y * stride;
        if (std::any_of(row + pixelBytesInRow, row + rowBytes, [](uint8_t b) { return b != 0; })) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool cvnCMifEncoder::Encode(uint8_t pixelCode, size_t width, size_t height, const uint8_t* rows, size_t stride)
{
    m_payload = nullptr;
    m_payloadSize = 0;
    const size_t rowBytes = cvnMifBytesPerLine(pixelCode, width);
    if (rowBytes == 0 || width == 0 || height == 0 || width > kMifMaxField || height > kMifMaxField ||
        rowBytes > kMifMaxField) {
        return false;
    }
    const size_t pixelBytesInRow = width * (pixelCode == kMifCodeRgb16 ? 2 : 3);
    const size_t pixelBytes = rowBytes * height;

    const uint8_t* raw = rows;
    if (!IsStoredLayout(rows, stride, rowBytes, pixelBytesInRow, height)) {
        m_rows.reset(new (std::nothrow) uint8_t[pixelBytes]);
        if (m_rows == nullptr) {
            return false;
        }
        for (size_t y = 0; y < height; ++y) {
            uint8_t* row = m_rows.get() + y * rowBytes;
            std::memcpy(row, rows + y * stride, pixelBytesInRow);
            std::memset(row + pixelBytesInRow, 0, rowBytes - pixelBytesInRow);
        }
        raw = m_rows.get();
    }

    m_packed.reset(new (std::nothrow) uint8_t[pixelBytes + kMifCompressSlack]);
    if (m_packed == nullptr) {
        return false;
    }
    cvnMifHeader header;
    header.pixelCode = pixelCode;
    header.bytesPerLine = static_cast<uint16_t>(rowBytes);
    header.width = static_cast<uint16_t>(width);
    header.height = static_cast<uint16_t>(height);
    size_t packedSize = 0;
    if (cvnMifCompress(raw, pixelBytes, m_packed.get(), pixelBytes + kMifCompressSlack, &packedSize) &&
        packedSize < pixelBytes) {
        header.flags = kMifFlagCompressed;
        m_payload = m_packed.get();
        m_payloadSize = packedSize;
    } else {
        m_payload = raw;
        m_payloadSize = pixelBytes;
    }
    header.payloadSize = static_cast<uint32_t>(m_payloadSize);
    header.crc = cvnMifCrc64(m_payload, m_payloadSize);
    cvnMifPackHeader(header, m_header);
    return true;
}
