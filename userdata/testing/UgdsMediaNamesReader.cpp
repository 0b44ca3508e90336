// The second process of the media-point tests: reads the paths a store published in named
// shared memory, as the media screens do, and writes one line a path ("offset path", UTF-8)
// to the output file. Exit code 0 when the names were read.
#include "cvnHost.h"
#include "cvnOSAbstraction.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kMaxCount = 100000;
constexpr uint32_t kEntryUnits = 260;

uint32_t Word(const uint8_t* bytes, uint32_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes + at, 4);
    return value;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 100;
    const std::u16string name = cvnHost::ToUtf16(argv[1]);
    // The smallest publication is 8 bytes, so opening the name never grows it.
    cvnHANDLE mapping = cvnOS_CreateSharedMemory(name.c_str(), 8);
    if (mapping == nullptr)
        return 1;
    void* head = cvnOS_MapSharedMemory(mapping, 4);
    if (head == nullptr)
        return 2;
    const uint32_t count = Word(static_cast<const uint8_t*>(head), 0);
    cvnOS_UnmapSharedMemory(head);
    if (count > kMaxCount)
        return 3;
    const uint32_t size = (262 * count + 4) * 2;
    void* view = cvnOS_MapSharedMemory(mapping, size);
    if (view == nullptr)
        return 4;
    const uint8_t* bytes = static_cast<const uint8_t*>(view);
    FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr)
        return 5;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = Word(bytes, 4 + 4 * i);
        if (offset < 4 + 4 * count || offset + 2 > size)
            return 6;
        std::u16string path;
        for (uint32_t k = 0; k < kEntryUnits && offset + 2 * k + 2 <= size; ++k) {
            char16_t c;
            std::memcpy(&c, bytes + offset + 2 * k, 2);
            if (c == 0)
                break;
            path += c;
        }
        std::fprintf(out, "%u %s\n", offset, cvnHost::ToUtf8(path).c_str());
    }
    std::fclose(out);
    cvnOS_UnmapSharedMemory(view);
    cvnOS_CloseFile(mapping);
    return 0;
}
