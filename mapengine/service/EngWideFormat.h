// The process-wide wide-text format of the map service: how a wide character is laid out in
// the wide texts the engine converts to and from. A wide character is a 16-bit value in
// every format; the 4-byte formats carry it in the low half of the unit.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kWideFormatUtf16Le = 0;   // 2 bytes, little-endian (the default)
constexpr int kWideFormatUtf16Be = 1;   // 2 bytes, big-endian
constexpr int kWideFormatUnit32Le = 2;  // 4 bytes, little-endian
constexpr int kWideFormatUnit32Be = 3;  // 4 bytes, big-endian

// Set once by the map service before any text is converted; values outside 0-3 are ignored.
void SetWideFormat(int format);
int GetWideFormat();

constexpr size_t EngWideUnitBytes(int format)
{
    return format >= kWideFormatUnit32Le ? 4 : 2;
}
constexpr bool EngWideBigEndian(int format)
{
    return format == kWideFormatUtf16Be || format == kWideFormatUnit32Be;
}

// The character of unit i of a wide text, and writing one.
uint16_t EngWideRead(const void* text, size_t i, int format);
void EngWideWrite(void* text, size_t i, uint16_t value, int format);
