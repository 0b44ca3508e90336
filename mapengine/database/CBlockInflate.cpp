#include "CBlockInflate.h"

#include "EngFileStream.h"
#include "EngMemory.h"
#include "MapContainerServices.h"
#include "CInflateMemory.h"
#include "MapDatabaseServices.h"

#include <zlib.h>

#include <new>

CInflateWorkArea* CInflateWorkArea::Create(uint32_t size)
{
    void* record = EngPoolAlloc(sizeof(CInflateWorkArea), 1);
    if (record == nullptr) {
        return nullptr;
    }
    auto* area = new (record) CInflateWorkArea();
    area->memory = static_cast<uint8_t*>(EngPoolAlloc(size, 0));
    if (area->memory == nullptr) {
        Destroy(area);
        return nullptr;
    }
    area->size = size;
    return area;
}

void CInflateWorkArea::Destroy(CInflateWorkArea* area)
{
    if (area != nullptr) {
        EngPoolFree(area->memory);
        area->~CInflateWorkArea();
        EngPoolFree(area);
    }
}

namespace {

int32_t InflateHeld(CCompressedBlock* state, CLayerData* layerData, uint32_t size, uint8_t* out)
{
    int32_t produced = -1;
    if (out != nullptr && size <= CBlockInflate::kBlockLimit) {
        InflateMemory memory(layerData);
        z_stream stream{};
        stream.next_in = state->held;
        stream.avail_in = state->heldCount;
        stream.next_out = out;
        stream.avail_out = size;
        stream.zalloc = &InflateMemory::Alloc;
        stream.zfree = &InflateMemory::Free;
        stream.opaque = &memory;
        if (inflateInit(&stream) == Z_OK) {
            if (inflate(&stream, Z_FINISH) == Z_STREAM_END) {
                produced = static_cast<int32_t>(size - stream.avail_out);
            }
            inflateEnd(&stream);
        }
    }
    state->DropHeld();
    return produced;
}

}  // namespace

int32_t CBlockInflate::Inflate(CCompressedBlock* state, CLayerData* layerData, CEngineStream* file, uint32_t offset,
                               uint32_t storedLength, uint32_t size, uint8_t* out)
{
    if (state == nullptr) {
        return -1;
    }
    if (state->held == nullptr) {
        storedLength &= ~kCompressedFlag;
        // The length comes from the layer's index: refused before anything is allocated or read.
        if (storedLength < kTrailerSize || storedLength > kBlockLimit || offset > 0x7FFFFFFFu) {
            return -1;
        }
        auto* bytes = static_cast<uint8_t*>(EngPoolAlloc(storedLength, 0));
        if (bytes == nullptr) {
            return -1;
        }
        if (EngFileReadExact(file, 0, static_cast<int32_t>(offset), static_cast<int32_t>(storedLength), bytes) !=
            static_cast<int32_t>(storedLength)) {
            EngPoolFree(bytes);
            return -1;
        }
        state->held = bytes;
        state->heldCount = storedLength - kTrailerSize;
        if (size == 0) {
            const uint8_t* t = bytes + state->heldCount;
            const uint32_t announced = static_cast<uint32_t>(t[0]) | static_cast<uint32_t>(t[1]) << 8 |
                                       static_cast<uint32_t>(t[2]) << 16 | static_cast<uint32_t>(t[3]) << 24;
            if (announced > kBlockLimit) {
                state->DropHeld();
                return -1;
            }
            return static_cast<int32_t>(announced);
        }
    }
    return InflateHeld(state, layerData, size, out);
}
