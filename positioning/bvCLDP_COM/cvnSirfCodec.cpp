#include "cvnSirfCodec.h"

#include <cstring>
#include <iterator>

#include "cvnSirfFrame.h"

namespace cvnSirf {
namespace {

constexpr uint32_t Sub(uint32_t id, uint32_t subId) { return id + 256 * subId; }

// The engine's conversion list, as combined IDs.
constexpr uint32_t kConverted[] = {
    2,   4,   5,   7,   9,   13,  14,  15,  18,  20,  27,  28,  29,  30,  41,  45,
    50,  126, 128, 129, 132, 133, 136, 137, 139, 140, 143, 144, 146, 147, 150, 166,
    167, 170, Sub(54, 1), Sub(56, 1), Sub(56, 2), Sub(56, 3), Sub(56, 17), Sub(56, 255),
    Sub(161, 1), Sub(161, 2), Sub(161, 3), Sub(161, 6), Sub(232, 1), Sub(232, 2), Sub(232, 17), Sub(232, 255),
};
// Converted when they come from the receiver only.
constexpr uint32_t kDecodedOnly[] = {8, 151, Sub(56, 4)};

// Published layouts of the configuration messages the controller builds.
constexpr Layout kLayouts[] = {
    // 0x80 initialize: ECEF X, Y, Z, clock drift, time of week, week, channels, reset configuration.
    {0x80, 8, {4, 4, 4, 4, 4, 2, 1, 1}},
    // 0x81 switch to NMEA: mode, ten rate/checksum pairs, baud rate.
    {0x81, 22, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
    // 0x84 poll software version: control byte.
    {0x84, 1, {1}},
    // 0x85 DGPS source: source, frequency, bit rate.
    {0x85, 3, {1, 4, 1}},
    // 0x88 mode control: reserved, degraded mode, reserved, altitude, altitude hold mode and
    // source, reserved, degraded time-out, dead-reckoning time-out, track smoothing.
    {0x88, 10, {2, 1, 2, 2, 1, 1, 1, 1, 1, 1}},
    // 0x89 DOP mask control: mode, GDOP, PDOP, HDOP.
    {0x89, 4, {1, 1, 1, 1}},
    // 0x8B elevation mask: tracking, navigation (tenths of a degree).
    {0x8B, 2, {2, 2}},
    // 0x8C power mask: tracking, navigation.
    {0x8C, 2, {1, 1}},
    // 0x8F static navigation.
    {0x8F, 1, {1}},
};

bool Listed(const uint32_t* begin, const uint32_t* end, uint32_t combinedId)
{
    for (const uint32_t* at = begin; at != end; ++at) {
        if (*at == combinedId) {
            return true;
        }
    }
    return false;
}

void Convert(const Layout& layout, const uint8_t* from, uint8_t* to, bool toWire)
{
    size_t at = 0;
    for (size_t i = 0; i < layout.fieldCount; ++i) {
        const size_t width = layout.widths[i];
        if (width == 2) {
            uint16_t value = 0;
            if (toWire) {
                std::memcpy(&value, from + at, 2);
                to[at] = static_cast<uint8_t>(value >> 8);
                to[at + 1] = static_cast<uint8_t>(value);
            } else {
                value = static_cast<uint16_t>(from[at] << 8 | from[at + 1]);
                std::memcpy(to + at, &value, 2);
            }
        } else if (width == 4) {
            uint32_t value = 0;
            if (toWire) {
                std::memcpy(&value, from + at, 4);
                for (size_t k = 0; k < 4; ++k) {
                    to[at + k] = static_cast<uint8_t>(value >> (24 - 8 * k));
                }
            } else {
                value = static_cast<uint32_t>(from[at]) << 24 | static_cast<uint32_t>(from[at + 1]) << 16 |
                        static_cast<uint32_t>(from[at + 2]) << 8 | from[at + 3];
                std::memcpy(to + at, &value, 4);
            }
        } else {
            std::memcpy(to + at, from + at, width);
        }
        at += width;
    }
}

}  // namespace

bool IsConverted(uint32_t combinedId, bool decoding)
{
    return Listed(std::begin(kConverted), std::end(kConverted), combinedId) ||
           (decoding && Listed(std::begin(kDecodedOnly), std::end(kDecodedOnly), combinedId));
}

const Layout* FindLayout(uint32_t combinedId)
{
    for (const Layout& layout : kLayouts) {
        if (layout.combinedId == combinedId) {
            return &layout;
        }
    }
    return nullptr;
}

size_t RecordLength(const Layout& layout) { return FieldOffset(layout, layout.fieldCount); }

size_t FieldOffset(const Layout& layout, size_t index)
{
    size_t at = 0;
    for (size_t i = 0; i < index && i < layout.fieldCount; ++i) {
        at += layout.widths[i];
    }
    return at;
}

bool HasSubId(uint8_t id) { return id == 54 || id == 56 || id == 161 || id == 225 || id == 232; }

int DecodeSirfMessage(const uint8_t* payload, size_t payloadLength, uint32_t& combinedId, uint8_t* record,
                      size_t recordCapacity, size_t& recordLength)
{
    combinedId = 0;
    recordLength = 0;
    if (payloadLength > kMaxDecodePayload || payloadLength == 0) {
        return kErrorLength;
    }
    const uint8_t id = payload[0];
    size_t header = 1;
    uint32_t combined = id;
    if (HasSubId(id)) {
        if (payloadLength < 2) {
            return kErrorLength;
        }
        combined += 256u * payload[1];
        header = 2;
    }
    if (id == 45 && payloadLength != 111) {
        return kErrorRecord;
    }
    const size_t dataLength = payloadLength - header;
    if (dataLength > recordCapacity) {
        return kErrorLength;
    }
    const Layout* layout = IsConverted(combined, true) ? FindLayout(combined) : nullptr;
    if (layout != nullptr) {
        if (RecordLength(*layout) != dataLength) {
            return kErrorLength;
        }
        Convert(*layout, payload + header, record, false);
    } else {
        std::memcpy(record, payload + header, dataLength);
    }
    combinedId = combined;
    recordLength = dataLength;
    return 0;
}

int EncodeSirfMessage(uint32_t combinedId, const uint8_t* record, size_t recordLength, uint8_t* out,
                      size_t capacity, size_t& frameLength)
{
    frameLength = 0;
    const bool subId = combinedId > 255 || combinedId == 225;
    const size_t payloadLength = 1 + (subId ? 1 : 0) + recordLength;
    if (payloadLength + kFramingBytes > capacity) {
        return kErrorLength;
    }
    const Layout* layout = IsConverted(combinedId, false) ? FindLayout(combinedId) : nullptr;
    if (layout != nullptr && RecordLength(*layout) != recordLength) {
        return kErrorRecord;
    }
    uint8_t* payload = out + 4;
    payload[0] = static_cast<uint8_t>(combinedId & 0xFF);
    size_t header = 1;
    if (subId) {
        payload[1] = static_cast<uint8_t>((combinedId >> 8) & 0xFF);
        header = 2;
    }
    if (layout != nullptr) {
        Convert(*layout, record, payload + header, true);
    } else if (recordLength > 0) {
        std::memcpy(payload + header, record, recordLength);
    }
    frameLength = BuildFrame(payload, payloadLength, out, capacity);
    return frameLength == 0 ? kErrorLength : 0;
}

}  // namespace cvnSirf
