#include "UgdsSlotTable.h"

#include "UGDS.h"

#include <algorithm>

namespace {

uint8_t* Bitmap(UGDS& engine, const UgdsSlotTable& table) { return engine.AddHeaderData() + table.bitmapOffset; }

}  // namespace

uint32_t UgdsSlotTable::SlotLimit(UGDS& engine) const
{
    return std::min(engine.AddU32(slotLimitOffset), bitmapBytes * 8);
}

uint32_t UgdsSlotTable::HighWater(UGDS& engine) const
{
    return std::min(engine.AddU32(highWaterOffset), bitmapBytes * 8);
}

bool UgdsSlotTable::SlotUsed(UGDS& engine, uint32_t slot) const
{
    return slot < bitmapBytes * 8 && (Bitmap(engine, *this)[slot / 8] & (1u << (slot % 8))) != 0;
}

uint32_t UgdsSlotTable::AllocFirstFree(UGDS& engine, bool& noneFree) const
{
    noneFree = false;
    const uint32_t limit = SlotLimit(engine);
    for (uint32_t slot = 2; slot < limit; ++slot) {
        if (SlotUsed(engine, slot))
            continue;
        return Alloc(engine, slot) ? slot : 0;
    }
    noneFree = true;
    return 0;
}

int UgdsSlotTable::Alloc(UGDS& engine, uint32_t slot) const
{
    if (slot == 0 || slot >= bitmapBytes * 8)
        return 0;
    const uint32_t high = HighWater(engine);
    const uint32_t blockSize = engine.Blocks().BlockSize();
    if (slot >= high) {
        // The table covers whole blocks up to the high-water mark; a slot past them grows it.
        const uint64_t covered = (static_cast<uint64_t>(high) * headerBytes + blockSize - 1) / blockSize * blockSize;
        const uint64_t needed = static_cast<uint64_t>(slot + 1) * headerBytes;
        if (engine.AddU32(chainOffset) == 0 || needed > covered) {
            const uint32_t bytes = static_cast<uint32_t>((needed + blockSize - 1) / blockSize * blockSize);
            const int32_t start = engine.Blocks().FragmentedDataWrite(engine.AddU32(chainOffset), bytes, UgdsFormat::kBatEnd);
            if (start <= 0)
                return 0;
            engine.SetAddU32(chainOffset, static_cast<uint32_t>(start));
        }
        engine.SetAddU32(highWaterOffset, slot + 1);
    }
    uint8_t* bitmap = Bitmap(engine, *this);
    bitmap[slot / 8] = static_cast<uint8_t>(bitmap[slot / 8] | (1u << (slot % 8)));
    engine.MarkTableChanged(1);
    return 1;
}

void UgdsSlotTable::Free(UGDS& engine, uint32_t slot) const
{
    uint8_t* bitmap = Bitmap(engine, *this);
    bitmap[slot / 8] = static_cast<uint8_t>(bitmap[slot / 8] & ~(1u << (slot % 8)));
    engine.MarkTableChanged(1);
}
