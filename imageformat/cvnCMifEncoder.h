// Writes a picture in MIF form: the header and the payload, compressed only when that is
// shorter than the raw rows.
#pragma once

#include "cvnMifFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class cvnCMifEncoder {
public:
    // Encodes height rows of width pixels of the code's format, each row stride bytes after the
    // one before in rows. The file stores Qt's row length for the format and width with zero
    // padding, whatever the source's stride and padding hold. False for an unknown code, an
    // empty picture, a width, height or row length above kMifMaxField, or too little memory.
    bool Encode(uint8_t pixelCode, size_t width, size_t height, const uint8_t* rows, size_t stride);

    // The 24 header bytes and the payload of the last successful Encode. A raw payload may be
    // the source rows themselves, valid as long as they are.
    const uint8_t* Header() const { return m_header; }
    const uint8_t* Payload() const { return m_payload; }
    size_t PayloadSize() const { return m_payloadSize; }

private:
    uint8_t m_header[kMifHeaderSize] = {};
    std::unique_ptr<uint8_t[]> m_rows;     // the rows laid out as stored, when the source's aren't
    std::unique_ptr<uint8_t[]> m_packed;   // the coder's output
    const uint8_t* m_payload = nullptr;
    size_t m_payloadSize = 0;
};
