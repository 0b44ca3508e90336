// The fuzzer's input: option bits, then the files of one database, each a name and its bytes.
// Byte 0 selects options; then per file: name length (1 byte), name, length (4 bytes, little-
// endian), bytes. The dictionary is the first file whose name ends in ".dbd".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace cvnDbFuzz {

struct Input {
    uint32_t options = 0;
    std::vector<std::pair<std::string, std::string>> files{};
};

// Option bits the first byte may select: 0x08, 0x800, 0x20000, 0x200000.
uint32_t OptionsOf(uint8_t selector);
uint8_t SelectorOf(uint32_t options);

std::string Pack(const Input& input);
// False when no dictionary can be found; a cut file ends the list.
bool Unpack(const uint8_t* data, size_t size, Input* input);

}  // namespace cvnDbFuzz
