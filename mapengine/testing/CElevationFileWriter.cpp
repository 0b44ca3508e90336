#include "CElevationFileWriter.h"

#include <algorithm>
#include <cstring>

namespace cvnMapTesting {

void CElevationFileWriter::PutU16(std::string& bytes, uint32_t offset, uint16_t value)
{
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

void CElevationFileWriter::PutU32(std::string& bytes, uint32_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void CElevationFileWriter::PutF64(std::string& bytes, uint32_t offset, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) {
        bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
}

std::string CElevationFileWriter::Build(const ElevationFileSpec& spec)
{
    const uint32_t t = spec.tileSize;
    const uint32_t tiles = static_cast<uint32_t>(spec.tileColumns) * spec.tileRows;
    const uint32_t tileBytes = 2 * t * t;
    std::string bytes(kIndexOffset + 8 * tiles, '\0');
    int16_t lowest = 32767;
    int16_t highest = -32768;
    uint32_t largest = 0;
    for (uint32_t row = 0; row < spec.tileRows; ++row) {
        for (uint32_t column = 0; column < spec.tileColumns; ++column) {
            const uint32_t number = spec.tileColumns * row + column;
            if (spec.missingTiles.count(static_cast<int32_t>(number)) != 0) {
                continue;
            }
            const uint32_t offset = static_cast<uint32_t>(bytes.size());
            std::string data(tileBytes, '\0');
            for (uint32_t y = 0; y < t; ++y) {
                for (uint32_t x = 0; x < t; ++x) {
                    const int32_t cx = static_cast<int32_t>(column * t + x);
                    const int32_t cy = static_cast<int32_t>(row * t + y);
                    const int16_t v = spec.sample ? spec.sample(cx, cy) : 0;
                    if (v != -16192) {
                        lowest = std::min(lowest, v);
                        highest = std::max(highest, v);
                    }
                    PutU16(data, 2 * (y * t + x), static_cast<uint16_t>(v));
                }
            }
            bytes += data;
            PutU32(bytes, EntryAt(number), offset);
            PutU16(bytes, EntryAt(number) + 4, static_cast<uint16_t>(tileBytes));
            PutU16(bytes, EntryAt(number) + 6, static_cast<uint16_t>(tileBytes));
            largest = std::max(largest, tileBytes);
        }
    }
    if (lowest > highest) {
        lowest = highest = 0;
    }
    PutU16(bytes, 0x00, spec.version);
    PutU16(bytes, 0x02, static_cast<uint16_t>(kIndexOffset));
    PutU32(bytes, 0x04, t * spec.tileColumns);
    PutU32(bytes, 0x08, t * spec.tileRows);
    PutU16(bytes, kTileWidthAt, static_cast<uint16_t>(t));
    PutU16(bytes, kTileHeightAt, static_cast<uint16_t>(t));
    PutU16(bytes, 0x10, spec.tileColumns);
    PutU16(bytes, 0x12, spec.tileRows);
    PutF64(bytes, kX0At, spec.x0);
    PutF64(bytes, 0x1C, spec.y0);
    PutF64(bytes, kDxAt, spec.dx);
    PutF64(bytes, kDyAt, spec.dy);
    PutU16(bytes, 0x34, static_cast<uint16_t>(lowest));
    PutU16(bytes, 0x36, static_cast<uint16_t>(highest));
    PutU16(bytes, 0x38, static_cast<uint16_t>(spec.unitFactor));
    PutU32(bytes, 0x3A, largest);
    return bytes;
}

}  // namespace cvnMapTesting
