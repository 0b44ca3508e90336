#include "cvnMifCrc64.h"

#include <array>

namespace {

constexpr uint64_t kReflectedPolynomial = 0x95AC9329AC4BC9B5ull;
constexpr uint64_t kInitial = ~0ull;

std::array<uint64_t, 256> BuildTable()
{
    std::array<uint64_t, 256> table{};
    for (uint64_t i = 0; i < table.size(); ++i) {
        uint64_t value = i;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1) != 0 ? (value >> 1) ^ kReflectedPolynomial : value >> 1;
        }
        table[i] = value;
    }
    return table;
}

}  // namespace

uint64_t cvnMifCrc64(const uint8_t* data, size_t n)
{
    static const std::array<uint64_t, 256> table = BuildTable();
    uint64_t crc = kInitial;
    for (size_t i = 0; i < n; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}
