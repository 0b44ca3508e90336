// Scale values, which are never negative, and their zoom levels in the engine's zoom-scale
// table (one ascending row of scales per map kind; a row number without a row, 0xFFFF among
// them, takes the built-in row of 20).
#pragma once

#include <cstdint>

struct CScale {
    double value = 0.0;

    // Each stores its result, 0.0 instead of a negative one, and returns it.
    static double Set(CScale* out, double value);
    static double Multiply(CScale* out, double factor, double value);
    static double Add(CScale* out, double a, double b);
    // The row's largest scale; 0.0 also when the scale table cannot be made.
    static double RowMaximum(CScale* out, uint16_t row);
};

// The scale of a level, a level beyond the row's last taken as the last; nothing is written
// when the scale table cannot be made.
void ScaleTableGetLevelScale(CScale* out, uint16_t row, uint32_t level);
// The zoom level of a scale as 8 bits (255 beyond the top of the row or without a table).
uint8_t ScaleTableLevelOfScale(double scale, uint16_t row);
// copy = the scale as passed in; the scale moves to the level below its own (a scale beyond
// the top of the row to the row's last level) unless it is at level 0.
void ScaleTableSnapToLowerLevel(double* scale, double* copy, uint16_t row);
