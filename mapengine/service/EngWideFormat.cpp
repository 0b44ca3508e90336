#include "EngWideFormat.h"

#include <atomic>

namespace {

std::atomic<int> g_format{kWideFormatUtf16Le};

}  // namespace

void SetWideFormat(int format)
{
    if (format >= kWideFormatUtf16Le && format <= kWideFormatUnit32Be) {
        g_format.store(format, std::memory_order_relaxed);
    }
}

int GetWideFormat()
{
    return g_format.load(std::memory_order_relaxed);
}

uint16_t EngWideRead(const void* text, size_t i, int format)
{
    const size_t unit = EngWideUnitBytes(format);
    const auto* p = static_cast<const uint8_t*>(text) + i * unit;
    if (!EngWideBigEndian(format)) {
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    // The low-order half of a 4-byte big-endian unit is its last two bytes.
    const uint8_t* low = p + unit - 2;
    return static_cast<uint16_t>(low[0] << 8 | low[1]);
}

void EngWideWrite(void* text, size_t i, uint16_t value, int format)
{
    const size_t unit = EngWideUnitBytes(format);
    auto* p = static_cast<uint8_t*>(text) + i * unit;
    const auto high = static_cast<uint8_t>(value >> 8);
    const auto low = static_cast<uint8_t>(value & 0xFF);
    if (!EngWideBigEndian(format)) {
        p[0] = low;
        p[1] = high;
        if (unit == 4) {
            p[2] = 0;
            p[3] = 0;
        }
        return;
    }
    if (unit == 4) {
        p[0] = 0;
        p[1] = 0;
        p += 2;
    }
    p[0] = high;
    p[1] = low;
}
