// The fault screen's picture: a file of the program's own run-length format, painted as it is
// (kind 0x02, three planes, 5-6-5 words) or blended over what the screen shows (kind 0x82,
// four planes with alpha, 5-5-5 words).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

constexpr std::size_t kFaultImageHeaderBytes = 16;
constexpr uint8_t kFaultImageCheckByte = 32;
constexpr uint8_t kFaultImagePlain = 0x02;
constexpr uint8_t kFaultImageBlended = 0x82;
constexpr uint16_t kFaultImageMaxSide = 2000;
constexpr uint8_t kFaultStreamMark = 12;

struct FaultImageHeader {
    uint8_t kind = 0;
    uint8_t check = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

// The header's fields; valid when the check byte, the kind and both sides pass.
FaultImageHeader ReadFaultImageHeader(const uint8_t* bytes);
bool FaultImageHeaderValid(const FaultImageHeader& header);

// Decodes the stream into 16-bit words, rows pitch bytes apart (pitch >= 2 x width). False when
// the stream does not begin with 12, or when a plane offset, a run or a packed number reaches
// past its end (nothing is read beyond it).
bool MixImage(uint8_t kind, uint16_t width, uint16_t height, std::span<const uint8_t> stream, uint8_t* pixels,
              std::size_t pitch);

// One packed number at position; false when it runs past the end.
bool ReadPackedNumber(std::span<const uint8_t> stream, std::size_t& position, uint32_t& value);
