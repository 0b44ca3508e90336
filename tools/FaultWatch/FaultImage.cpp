#include "FaultImage.h"

namespace {

// One plane read in step with the others: its position and the pixels left in its run.
struct Plane {
    std::size_t position = 0;
    uint32_t left = 0;
    uint32_t value = 0;
};

// The next pixel's value of a plane; bits is 5 or 6.
bool NextValue(std::span<const uint8_t> stream, Plane& plane, int bits)
{
    if (plane.left > 0) {
        --plane.left;
        return true;
    }
    if (plane.position >= stream.size())
        return false;
    const uint8_t run = stream[plane.position++];
    const uint32_t n = run >> bits;
    plane.value = run & ((1u << bits) - 1);
    const uint32_t longRun = bits == 5 ? 7 : 3;
    uint32_t covered = n + 1;
    if (n == longRun) {
        uint32_t m = 0;
        if (!ReadPackedNumber(stream, plane.position, m))
            return false;
        covered = m + (bits == 5 ? 8 : 4);
    }
    plane.left = covered - 1;
    return true;
}

}  // namespace

FaultImageHeader ReadFaultImageHeader(const uint8_t* bytes)
{
    FaultImageHeader header;
    header.kind = bytes[0];
    header.check = bytes[1];
    header.width = uint16_t(bytes[2] | bytes[3] << 8);
    header.height = uint16_t(bytes[4] | bytes[5] << 8);
    return header;
}

bool FaultImageHeaderValid(const FaultImageHeader& header)
{
    return header.check == kFaultImageCheckByte &&
           (header.kind == kFaultImagePlain || header.kind == kFaultImageBlended) &&
           header.width <= kFaultImageMaxSide && header.height <= kFaultImageMaxSide;
}

bool ReadPackedNumber(std::span<const uint8_t> stream, std::size_t& position, uint32_t& value)
{
    if (position >= stream.size())
        return false;
    const uint8_t b0 = stream[position++];
    if (b0 < 0x80) {
        value = b0;
        return true;
    }
    if (position >= stream.size())
        return false;
    const uint8_t b1 = stream[position++];
    if (b1 < 0x80) {
        value = (b0 & 0x7Fu) + b1 * 128u;
        return true;
    }
    if (position >= stream.size())
        return false;
    const uint8_t b2 = stream[position++];
    value = (b0 & 0x7Fu) + (b1 & 0x7Fu) * 128u + b2 * 16384u;
    return true;
}

bool MixImage(uint8_t kind, uint16_t width, uint16_t height, std::span<const uint8_t> stream, uint8_t* pixels,
              std::size_t pitch)
{
    if (width == 0)
        return true;
    if (stream.empty() || stream[0] != kFaultStreamMark || pitch < std::size_t(width) * 2)
        return false;
    const bool blended = kind == kFaultImageBlended;
    std::size_t position = 1;
    uint32_t offsets[3] = {};
    const int count = blended ? 3 : 2;
    for (int i = 0; i < count; ++i)
        if (!ReadPackedNumber(stream, position, offsets[i]) || offsets[i] >= stream.size())
            return false;
    // Blended: red, green, blue at the offsets, alpha after them; plain: green and blue at
    // the offsets, red after them.
    Plane red, green, blue, alpha;
    if (blended) {
        red.position = offsets[0];
        green.position = offsets[1];
        blue.position = offsets[2];
        alpha.position = position;
    } else {
        green.position = offsets[0];
        blue.position = offsets[1];
        red.position = position;
    }
    for (uint32_t row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<uint16_t*>(pixels + row * pitch);
        for (uint32_t column = 0; column < width; ++column) {
            if (!NextValue(stream, red, 5) || !NextValue(stream, green, 6) || !NextValue(stream, blue, 5))
                return false;
            if (!blended) {
                line[column] = uint16_t(red.value * 2048 + green.value * 32 + blue.value);
                continue;
            }
            if (!NextValue(stream, alpha, 5))
                return false;
            const int32_t a = int32_t(alpha.value);
            if (a == 0)
                continue;
            const int32_t d = line[column];
            const int32_t s1 = int32_t(red.value * 1024 + blue.value);
            const int32_t d1 = d & 0x7C1F;
            const int32_t s2 = int32_t(green.value / 2) * 32;
            const int32_t d2 = d & 0x03E0;
            line[column] = uint16_t((((s1 - d1) * a + d1 * 32) >> 5 & 0x7C1F) + (((s2 - d2) * a + d2 * 32) >> 5 & 0x03E0));
        }
    }
    return true;
}
