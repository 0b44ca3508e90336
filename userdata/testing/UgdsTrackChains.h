// The chains of the track table and of every stored track's scales, read from a UGDS.BIN
// image, for the block-file checker: a lost or doubly used point block shows as unsound.
#pragma once

#include "UgdsBlockFileChecker.h"
#include "UgdsTrackFormat.h"

#include <cstring>
#include <vector>

namespace UgdsTesting {

inline std::vector<ChainDef> TrackChains(const BlockFileImage& image)
{
    using namespace UgdsTrackFormat;
    std::vector<ChainDef> chains;
    // The data-file slots of saved tracks' files.
    constexpr uint32_t kSlotCount = 1180, kSlotChain = 1184, kSlotBytes = 1024;
    if (image.Add(kSlotChain) != 0)
        chains.push_back({image.Add(kSlotChain), image.Add(kSlotCount) * kSlotBytes});
    const uint32_t high = std::min<uint32_t>(image.Add(kAddHighWater), kBitmapBytes * 8);
    const uint32_t start = image.Add(kAddChain);
    if (start == 0 || high == 0)
        return chains;
    const uint32_t bytes = (high * kHeaderBytes + image.blockSize - 1) / image.blockSize * image.blockSize;
    chains.push_back({start, bytes});
    const std::vector<uint8_t> table = image.ReadChain(start, bytes);
    for (uint32_t slot = 1; slot < high && table.size() >= (slot + 1) * kHeaderBytes; ++slot) {
        const uint8_t bits = static_cast<uint8_t>(image.Add(kAddBitmap + slot / 8) & 0xFF);
        if ((bits & (1u << (slot % 8))) == 0)
            continue;
        TrackHeader header;
        std::memcpy(&header, table.data() + slot * kHeaderBytes, sizeof(header));
        for (const TrackScale& scale : header.scale) {
            if (scale.table == 0)
                continue;
            chains.push_back({scale.table, image.blockSize});
            const size_t at = static_cast<size_t>(scale.table) * image.blockSize;
            for (int32_t i = 0; i < scale.descriptors && at + (i + 1) * sizeof(TrackBlockDesc) <= image.bytes.size(); ++i) {
                TrackBlockDesc desc;
                std::memcpy(&desc, image.bytes.data() + at + i * sizeof(TrackBlockDesc), sizeof(desc));
                chains.push_back({desc.PointBlock(), image.blockSize});
                chains.push_back({desc.TimeBlock(), image.blockSize});
            }
        }
    }
    return chains;
}

}  // namespace UgdsTesting
