// The byte stream under a container image handler: the image file itself, or whatever its
// creator hands in (an image already in memory, for example).
#pragma once

#include <cstdint>

class IContainerStream {
public:
    virtual ~IContainerStream() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Bytes read at the offset from the start of the image (fewer at its end), -1 on failure.
    virtual int32_t ReadAt(void* buffer, uint32_t offset, uint32_t length) = 0;
    // The image size in bytes, -1 while closed.
    virtual int32_t GetSize() = 0;
    // "" when the stream has no name.
    virtual const char* GetName() = 0;
};
