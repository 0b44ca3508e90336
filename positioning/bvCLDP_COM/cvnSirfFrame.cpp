#include "cvnSirfFrame.h"

#include <algorithm>
#include <cstring>

namespace cvnSirf {

uint16_t Checksum(const uint8_t* payload, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
        sum += payload[i];
    }
    return static_cast<uint16_t>(sum & 0x7FFF);
}

size_t BuildFrame(const uint8_t* payload, size_t length, uint8_t* out, size_t capacity)
{
    if (length > 0xFFFF || length + kFramingBytes > capacity) {
        return 0;
    }
    const uint16_t sum = Checksum(payload, length);
    out[0] = kStart0;
    out[1] = kStart1;
    out[2] = static_cast<uint8_t>(length >> 8);
    out[3] = static_cast<uint8_t>(length);
    std::memmove(out + 4, payload, length);
    out[4 + length] = static_cast<uint8_t>(sum >> 8);
    out[5 + length] = static_cast<uint8_t>(sum);
    out[6 + length] = kEnd0;
    out[7 + length] = kEnd1;
    return length + kFramingBytes;
}

void FrameAssembler::Load(const uint8_t* bytes, size_t count)
{
    m_count = std::min(count, kChunkBytes);
    std::memcpy(m_chunk, bytes, m_count);
    m_cursor = 0;
}

void FrameAssembler::Clear()
{
    m_count = 0;
    m_cursor = 0;
    m_previous = 0;
    ClearFrame();
}

void FrameAssembler::ClearFrame()
{
    m_open = false;
    m_position = 0;
}

bool FrameAssembler::Examine(bool& startSeen)
{
    while (m_cursor < m_count) {
        const uint8_t byte = m_chunk[m_cursor++];
        const uint8_t previous = m_previous;
        m_previous = byte;
        if (!m_open) {
            if (previous == kStart0 && byte == kStart1) {
                m_open = true;
                m_position = 0;
                startSeen = true;
            }
            continue;
        }
        if (previous == kEnd0 && byte == kEnd1 && m_position > 2) {
            const size_t length = static_cast<size_t>(m_stored[0]) << 8 | m_stored[1];
            if (m_position == length + 5) {
                m_open = false;
                const uint16_t sum = static_cast<uint16_t>(m_stored[2 + length] << 8 | m_stored[3 + length]);
                if (length <= kMaxPayload && sum == Checksum(m_stored + 2, length)) {
                    return true;
                }
                continue;
            }
            if (m_position > length + 5) {
                Drop();
                continue;
            }
        }
        // Checked before the write: a frame that would pass the largest valid one goes.
        if (m_position >= kStoredBytes) {
            Drop();
            continue;
        }
        m_stored[m_position++] = byte;
    }
    return false;
}

}  // namespace cvnSirf
