// Measures shown in the user's unit system: a value with its unit descriptor becomes a number
// converted into the user's units with the unit's text. The unit system belongs to the map
// service; it installs its formatter with EngSetMeasureFormatter. Until it does, a stand-in
// writes the plain number (at most three decimals) without conversion or unit text.
#pragma once

#include <cstdint>

// Quantity codes: 0 distance, 1 speed, 2-4 passed through, 5 plain number (unit 18, none).
struct EngUnitDescriptor {
    int32_t quantity = 5;
    int32_t unit = 18;
};

class IMeasureFormatter {
public:
    virtual ~IMeasureFormatter() = default;
    // Writes the text of value into out (capacity counts the terminating zero).
    virtual void FormatMeasure(double value, const EngUnitDescriptor& unit, char* out, uint32_t capacity,
                               int extraDigits) = 0;
};

// Null uninstalls; the formatter must outlive its installation.
void EngSetMeasureFormatter(IMeasureFormatter* formatter);
// Under engine lock 10 (the unit system's); nothing for a null or zero-capacity output.
void EngFormatMeasure(double value, const EngUnitDescriptor& unit, char* out, uint32_t capacity, int extraDigits);
