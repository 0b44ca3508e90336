#include "EngPoolKinds.h"

#include "CRecordDecoder.h"
#include "EngMemory.h"

namespace {

// Kinds 0-2 are fixed-size records of 32-bit fields; kinds 3 and 4 hold a decoder and one
// operation slot of a decoder.
constexpr size_t kKindSizes[] = {136, 12, 16, sizeof(CRecordDecoderStorage), sizeof(CRecordDecoder::AnyOp)};

bool IsHooked(int kind)
{
    return kind == kPoolKindRecordDecoder || kind == kPoolKindDecoderSlot;
}

}  // namespace

size_t EngPoolKindSize(int kind)
{
    return kind >= 0 && kind < static_cast<int>(sizeof kKindSizes / sizeof kKindSizes[0]) ? kKindSizes[kind] : 0;
}

void* EngPoolAllocKind(int kind, size_t count)
{
    const size_t size = EngPoolKindSize(kind);
    // In size_t: a 16-bit product would wrap a large count to a small block.
    if (size != 0 && count > kEngPoolKindLimit / size) {
        return nullptr;
    }
    const size_t bytes = size * count;
    return IsHooked(kind) ? EngPoolAllocZero(bytes, 1) : EngPoolAlloc(bytes, 1);
}

void EngPoolFreeKind(int kind, void* pointer)
{
    if (IsHooked(kind)) {
        EngPoolFreeHooked(pointer);
    } else {
        EngPoolFree(pointer);
    }
}
