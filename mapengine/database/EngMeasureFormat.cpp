#include "EngMeasureFormat.h"

#include "EngLocks.h"

#include <atomic>
#include <charconv>
#include <cmath>

namespace {

std::atomic<IMeasureFormatter*> g_formatter{nullptr};

// The number alone: to_chars does not follow the locale, so the decimal point stays a point.
void FormatPlain(double value, char* out, uint32_t capacity)
{
    char text[64];
    char* end = text;
    if (std::isfinite(value)) {
        const std::to_chars_result r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
        end = r.ec == std::errc() ? r.ptr : text;
        // Trailing zeros of the decimals, and then a bare point, say nothing.
        while (end > text && end[-1] == '0') {
            --end;
        }
        if (end > text && end[-1] == '.') {
            --end;
        }
        if (end - text == 2 && text[0] == '-' && text[1] == '0') {
            end = text + 1;
            text[0] = '0';
        }
    }
    uint32_t n = 0;
    for (const char* p = text; p < end && n + 1 < capacity; ++p) {
        out[n++] = *p;
    }
    out[n] = '\0';
}

}   // namespace

void EngSetMeasureFormatter(IMeasureFormatter* formatter)
{
    g_formatter.store(formatter, std::memory_order_release);
}

void EngFormatMeasure(double value, const EngUnitDescriptor& unit, char* out, uint32_t capacity, int extraDigits)
{
    if (out == nullptr || capacity == 0) {
        return;
    }
    CEngLockGuard lock(kEngLockUnitFormat);
    if (IMeasureFormatter* formatter = g_formatter.load(std::memory_order_acquire)) {
        formatter->FormatMeasure(value, unit, out, capacity, extraDigits);
        out[capacity - 1] = '\0';
        return;
    }
    FormatPlain(value, out, capacity);
}
