#include "RmpImageStream.h"

#include "EngHooks.h"
#include "EngLittleEndian.h"

int RmpImageOpenStream(RmpImageStream* stream)
{
    if (stream == nullptr) {
        return 0;
    }
    stream->length = 0;
    stream->position = 0;
    uint8_t length[RmpImageStream::kLengthBytes];
    if (stream->blockSize < RmpImageStream::kLengthBytes || stream->dataOffset > INT32_MAX ||
        !EngFileMap(&stream->file) ||
        EngFileReadExact(&stream->file, 0, static_cast<int32_t>(stream->dataOffset), sizeof length, length) !=
            static_cast<int32_t>(sizeof length)) {
        EngFileClose(&stream->file);
        return 0;
    }
    const uint32_t stored = EngLe32(length);
    if (stored > stream->blockSize - RmpImageStream::kLengthBytes) {
        EngReportError(kEngErrorFile);
        EngFileClose(&stream->file);
        return 0;
    }
    stream->length = stored;
    return 1;
}

uint32_t RmpImageReadStream(RmpImageStream* stream, void* buffer, uint32_t size)
{
    if (stream == nullptr || buffer == nullptr || stream->position >= stream->length) {
        return 0;
    }
    const uint32_t left = stream->length - stream->position;
    const uint32_t wanted = size < left ? size : left;
    if (wanted == 0) {
        return 0;
    }
    const uint64_t at = static_cast<uint64_t>(stream->dataOffset) + RmpImageStream::kLengthBytes + stream->position;
    if (at > INT32_MAX || wanted > INT32_MAX ||
        EngFileReadAt(&stream->file, 0, static_cast<int32_t>(at), static_cast<int32_t>(wanted), buffer) !=
            static_cast<int32_t>(wanted)) {
        return 0;
    }
    stream->position += wanted;
    return wanted;
}

void RmpImageCloseStream(RmpImageStream* stream)
{
    if (stream != nullptr) {
        EngFileClose(&stream->file);
    }
}
