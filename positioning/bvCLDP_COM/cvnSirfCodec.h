// Conversion between SiRF wire payloads and the extended-ephemeris engine's message records.
//
// Record layout (ours, chosen with the engine): the message's fields after the ID (and the
// sub-ID of the five IDs that carry one) in wire order, packed, each multi-byte field in
// native order. Only the IDs of the engine's conversion list are converted (IsConverted); of
// those, the configuration messages this system builds have a field layout here, and the
// others have no fields known to this system, so their record is the wire data itself. Every
// ID outside the list (text messages 6 and 255, the replies 11 and 19, the poll 0x98...)
// travels unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cvnSirf {

constexpr int kErrorLength = 0x2101;  // payload too long, or the fields do not end with it
constexpr int kErrorRecord = 0x2104;  // record length differs from the message's layout
constexpr size_t kMaxDecodePayload = 512;

// The fields of one converted message: widths in bytes; 2 and 4 are numbers, others raw.
struct Layout {
    uint32_t combinedId;
    uint8_t fieldCount;
    uint8_t widths[40];
};

// Whether the combined ID is on the conversion list; 8, 151 and 56/4 only when decoding.
bool IsConverted(uint32_t combinedId, bool decoding);
// The field layout of a converted message, or null for one whose record is its wire data.
const Layout* FindLayout(uint32_t combinedId);
// Bytes of a record of the layout.
size_t RecordLength(const Layout& layout);
// Offset of field index in a record of the layout.
size_t FieldOffset(const Layout& layout, size_t index);

bool HasSubId(uint8_t id);
// Wire payload to record: 0, or an error code (then the ID and the length are 0).
int DecodeSirfMessage(const uint8_t* payload, size_t payloadLength, uint32_t& combinedId, uint8_t* record,
                      size_t recordCapacity, size_t& recordLength);
// Record to a whole frame (start to end) in out: 0, or an error code. A frame that does not
// fit in capacity gives kErrorLength.
int EncodeSirfMessage(uint32_t combinedId, const uint8_t* record, size_t recordLength, uint8_t* out,
                      size_t capacity, size_t& frameLength);

}  // namespace cvnSirf
