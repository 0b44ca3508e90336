// The binary frame of SiRF receivers: A0 A2, payload length (big-endian), payload (message
// ID, then data), checksum (payload byte sum, low 15 bits, big-endian), B0 B3. The builder
// and the assembler that finds frames in a received byte stream.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cvnSirf {

constexpr uint8_t kStart0 = 0xA0;
constexpr uint8_t kStart1 = 0xA2;
constexpr uint8_t kEnd0 = 0xB0;
constexpr uint8_t kEnd1 = 0xB3;
// Start, length, checksum and end around the payload.
constexpr size_t kFramingBytes = 8;
// A received length above this is invalid.
constexpr size_t kMaxPayload = 400;

uint16_t Checksum(const uint8_t* payload, size_t length);

// Start, length, payload, checksum and end into out: the frame length, or 0 when it does not
// fit in capacity.
size_t BuildFrame(const uint8_t* payload, size_t length, uint8_t* out, size_t capacity);

// Finds frames in chunks of received bytes. It stores from the length bytes on: length,
// payload, checksum and the B0 of the end; the largest valid frame fills kStoredBytes.
class FrameAssembler {
public:
    static constexpr size_t kChunkBytes = 200;
    static constexpr size_t kStoredBytes = kMaxPayload + 5;

    // Takes a new chunk (at most kChunkBytes are kept); the previous one must be used up.
    void Load(const uint8_t* bytes, size_t count);
    size_t Remaining() const { return m_count - m_cursor; }
    // Examines the rest of the chunk: true when a complete frame with a valid length and
    // checksum is stored (the bytes after it wait for the next call). startSeen becomes true
    // when a frame start went by.
    bool Examine(bool& startSeen);
    bool FrameOpen() const { return m_open; }
    // No bytes pending, no frame open, previous byte 0.
    void Clear();
    // No frame open, position 0.
    void ClearFrame();
    // Length (2 bytes), message ID, data.
    const uint8_t* Stored() const { return m_stored; }
    uint8_t* Buffer() { return m_stored; }

private:
    void Drop() { m_open = false; }

    uint8_t m_chunk[kChunkBytes] = {};
    size_t m_count = 0;
    size_t m_cursor = 0;
    uint8_t m_previous = 0;
    bool m_open = false;
    size_t m_position = 0;
    uint8_t m_stored[kStoredBytes] = {};
};

}  // namespace cvnSirf
