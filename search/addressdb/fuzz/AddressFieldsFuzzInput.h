// The input of the address-fields fuzzer, shared with its seed writer:
//   byte 0        flags: bit 0 extended zip layout, bit 1 plain zip numbers, bits 2-3 sort order
//   byte 1        zip record count z (at most kMaxZips are used)
//   z x 16 bytes  zip records as a record read gives them (zip value, city, settlement, state)
//   byte, bytes   length and bytes of a number-format text
//   byte, bytes   length and bytes of a typed house number
//   byte, bytes   length and bytes of a field list: per field a type code (2 bytes, big-endian)
//                 and 8 value bytes
//   the rest      name-text records, 248 bytes each (the last padded with zeros)
#pragma once

#include <cstddef>
#include <cstdint>

namespace cvnAddressFuzz {

constexpr size_t kZipRecordBytes = 16;
constexpr size_t kMaxZips = 16;
constexpr size_t kFieldBytes = 10;

}  // namespace cvnAddressFuzz
