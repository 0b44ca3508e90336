// The engine's global settings, read and written by number. Values cross the caller's buffer
// with the setting's own width (1, 2 or 4 bytes) in the machine's byte order, so the buffer
// needs no alignment and a wider buffer gives up only its first bytes.
//
// Plain process-wide values without a lock: the engine is used from one thread at a time.
#pragma once

#include <cstdint>

// Setting numbers; 1, 4 and every number above 7 do not exist.
constexpr int kEngSettingDetailIndex = 0;     // uint8_t, 3: which column of the scale limits applies
constexpr int kEngSettingNoFallback = 2;      // int16_t, 1: copied into the map control's no-fallback flag
constexpr int kEngSettingReserved3 = 3;       // int32_t, always 0, read-only
constexpr int kEngSettingCoverage = 5;        // int32_t, 0: 2 skips the coverage test of type-2 maps
constexpr int kEngSettingReserved6 = 6;       // uint8_t, always 1, read-only
constexpr int kEngSettingElevationUnit = 7;   // int32_t, 2: metres, any other value feet

constexpr int32_t kEngElevationMetres = 2;

// Writes the setting's value into out; a number that does not exist (or a null buffer) leaves
// the buffer untouched. Returns the number.
int EngGetSetting(int number, void* out);
// Stores the value read from in; read-only numbers, numbers that do not exist and a null
// buffer change nothing. Values are not checked. Returns the number.
int EngSetSetting(int number, const void* in);
