// The input of the additional-fields fuzzer: a count byte and that many field-type records
// (6 bytes each), a count byte and that many stream-B blocks (248 bytes each), then stream A
// cut into blocks. The seeds writer and the fuzzer share this layout.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cvnAddFieldsFuzz {

constexpr size_t kFieldTypeBytes = 6;
constexpr size_t kBlockBytes = 248;
constexpr size_t kMaxFieldTypes = 64;
constexpr size_t kMaxStreamBBlocks = 8;
constexpr int32_t kStreamAType = 10006;
constexpr int32_t kStreamBType = 10007;
constexpr int32_t kFieldTypeType = 10008;
constexpr int16_t kStreamAFile = 6;
constexpr int16_t kStreamBFile = 7;
constexpr int16_t kFieldTypeFile = 8;

}  // namespace cvnAddFieldsFuzz
