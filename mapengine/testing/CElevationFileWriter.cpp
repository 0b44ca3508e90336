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

std::string CElevationFileWriter::Build(const ElevationFileDesc& desc)
{
    const uint32_t t = desc.tileSize;
    const uint32_t tiles = static_cast<uint32_t>(desc.tileColumns) * desc.tileRows;
    const uint32_t tileBytes = 2 * t * t;
    std::string bytes(kIndexOffset + 8 * tiles, '\0');
    int16_t lowest = 32767;
    int16_t highest = -32768;
    uint32_t largest = 0;
    for (uint32_t row = 0; row < desc.tileRows; ++row) {
        for (uint32_t column = 0; column < desc.tileColumns; ++column) {
            const uint32_t number = desc.tileColumns * row + column;
            if (desc.missingTiles.count(static_cast<int32_t>(number)) != 0) {
                continue;
            }
            const uint32_t offset = static_cast<uint32_t>(bytes.size());
            std::string data(tileBytes, '\0');
            std::vector<int16_t> samples(static_cast<size_t>(t) * t);
            for (uint32_t y = 0; y < t; ++y) {
                for (uint32_t x = 0; x < t; ++x) {
                    const int32_t cx = static_cast<int32_t>(column * t + x);
                    const int32_t cy = static_cast<int32_t>(row * t + y);
                    const int16_t v = desc.sample ? desc.sample(cx, cy) : 0;
                    if (v != -16192) {
                        lowest = std::min(lowest, v);
                        highest = std::max(highest, v);
                    }
                    PutU16(data, 2 * (y * t + x), static_cast<uint16_t>(v));
                    samples[y * t + x] = v;
                }
            }
            uint16_t intermediate = static_cast<uint16_t>(tileBytes);
            if (desc.encodeTile) {
                data = desc.encodeTile(samples, &intermediate);
            }
            bytes += data;
            PutU32(bytes, EntryAt(number), offset);
            PutU16(bytes, EntryAt(number) + 4, intermediate);
            PutU16(bytes, EntryAt(number) + 6, static_cast<uint16_t>(data.size()));
            largest = std::max<uint32_t>(largest, intermediate);
        }
    }
    if (lowest > highest) {
        lowest = highest = 0;
    }
    PutU16(bytes, 0x00, desc.version);
    PutU16(bytes, 0x02, static_cast<uint16_t>(kIndexOffset));
    PutU32(bytes, 0x04, t * desc.tileColumns);
    PutU32(bytes, 0x08, t * desc.tileRows);
    PutU16(bytes, kTileWidthAt, static_cast<uint16_t>(t));
    PutU16(bytes, kTileHeightAt, static_cast<uint16_t>(t));
    PutU16(bytes, 0x10, desc.tileColumns);
    PutU16(bytes, 0x12, desc.tileRows);
    PutF64(bytes, kX0At, desc.x0);
    PutF64(bytes, 0x1C, desc.y0);
    PutF64(bytes, kDxAt, desc.dx);
    PutF64(bytes, kDyAt, desc.dy);
    PutU16(bytes, 0x34, static_cast<uint16_t>(lowest));
    PutU16(bytes, 0x36, static_cast<uint16_t>(highest));
    PutU16(bytes, 0x38, static_cast<uint16_t>(desc.unitFactor));
    PutU32(bytes, 0x3A, largest);
    return bytes;
}

}  // namespace cvnMapTesting
