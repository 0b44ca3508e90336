#include "CLayerFileWriter.h"

#include <algorithm>
#include <cstring>

namespace cvnMapTesting {

namespace {

void Put(std::string& out, size_t offset, const void* value, size_t size)
{
    // Little-endian hosts only; the test build runs on x86_64.
    std::memcpy(out.data() + offset, value, size);
}

template <typename T>
void PutValue(std::string& out, size_t offset, T value)
{
    Put(out, offset, &value, sizeof value);
}

}  // namespace

std::string CLayerFileWriter::BuildHeader(const LayerHeader& h)
{
    std::string out(kHeaderSize, '\0');
    std::memcpy(out.data(), h.magic.data(), std::min<size_t>(h.magic.size(), 4));
    PutValue<uint8_t>(out, 4, h.unused);
    PutValue<uint8_t>(out, 5, h.revision);
    PutValue<uint8_t>(out, 6, h.version);
    PutValue<uint8_t>(out, 7, h.flags);
    const bool layoutA = h.layout == LayerHeaderLayout::A ||
                         (h.layout == LayerHeaderLayout::FromFlags && (h.flags & 0x80) != 0);
    if (layoutA) {
        PutValue(out, 8, h.xScale);
        PutValue(out, 16, h.yScale);
        PutValue(out, 24, h.xOffset);
        PutValue(out, 28, h.yOffset);
        Put(out, 32, h.box.data(), 16);
        Put(out, 48, h.bounds.data(), 16);
        PutValue(out, 64, h.packingWord);
        PutValue(out, 68, h.workSize);
        PutValue(out, 72, h.firstParameter);
        PutValue(out, 76, h.secondParameter);
        PutValue(out, 80, h.layerValue);
        PutValue(out, 82, h.cellNumber);
        PutValue(out, 84, h.recordKind);
    } else {
        PutValue(out, 8, h.cellNumber);
        Put(out, 10, h.bounds.data(), 16);
        PutValue(out, 26, h.layerValue);
        PutValue(out, 28, h.packingWord);
        PutValue(out, 32, h.xScale);
        PutValue(out, 40, h.yScale);
        PutValue(out, 48, h.xOffset);
        PutValue(out, 52, h.yOffset);
        Put(out, 56, h.box.data(), 16);
        PutValue(out, 72, h.recordKind);
        PutValue(out, 74, h.workSize);
        PutValue(out, 78, h.firstParameter);
        PutValue(out, 82, h.secondParameter);
    }
    return out;
}

std::string CLayerFileWriter::BuildLayerFile(const LayerHeader& header, const std::string& cells)
{
    return BuildHeader(header) + cells;
}

std::string CLayerFileWriter::BuildCacheRecord(const LayerHeader& header, uint32_t recordCount)
{
    std::string out = BuildHeader(header);
    out.resize(kCacheRecordSize);
    PutValue(out, kHeaderSize, recordCount);
    return out;
}

std::string CLayerFileWriter::BuildIndexV0(uint32_t records, bool wide)
{
    const size_t size = wide ? 16 : 12;
    std::string out(records * size, '\0');
    for (uint32_t i = 0; i < records; ++i) {
        PutValue(out, i * size, i);
    }
    return out;
}

std::string CLayerFileWriter::BuildIndexV1(uint32_t count, uint32_t records)
{
    const uint32_t entries = count;
    std::string out(4 + entries * 4 + records * 8, '\0');
    PutValue(out, 0, count);
    for (uint32_t i = 0; i < records; ++i) {
        PutValue(out, 4 + entries * 4 + i * 8, i);
    }
    return out;
}

}  // namespace cvnMapTesting
