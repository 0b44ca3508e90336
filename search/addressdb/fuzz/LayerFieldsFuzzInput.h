// The input of the layer-fields fuzzer, shared with its seed writer:
//   byte 0        flags: bit 0 extended zip layout, bit 1 zip link, bit 2 range link, bit 3
//                 additional-fields link, bit 4 address information
//   byte 1        attribute field count n (at most kMaxFields are used)
//   n x 3 bytes   per field: type character, length (at most kMaxFieldLength), flags
//   4 bytes       zip field, range field, additional-fields field, additional item count
//   byte z        zip record count (at most kMaxZips), then z x 16 bytes of zip records
//   n fields      each field's stored bytes, as long as its length says
//   byte, bytes   length and bytes of a typed house number
//   the rest      name-text records, 248 bytes each; the record's name is id 1 (record 1,
//                 offset 0), its zip names share them
#pragma once

#include <cstddef>
#include <cstdint>

namespace cvnLayerFuzz {

constexpr size_t kMaxFields = 16;
constexpr size_t kMaxFieldLength = 64;
constexpr size_t kMaxZips = 8;
constexpr size_t kZipRecordBytes = 16;

}  // namespace cvnLayerFuzz
