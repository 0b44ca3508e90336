#include "cvnCTextBuffer.h"

#include "cvnUtfConvert.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <new>

namespace {

struct PoolEntry {
    alignas(8) uint8_t bytes[cvnCTextBuffer::kPoolBytes];
    const cvnCTextBuffer* owner = nullptr;
};

thread_local PoolEntry pool[cvnCTextBuffer::kPoolEntries];

constexpr char kUnknown[] = "????";

size_t Length(const char16_t* text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

}  // namespace

cvnCTextBuffer::~cvnCTextBuffer()
{
    if (pooled_) {
        for (PoolEntry& entry : pool)
            if (entry.owner == this)
                entry.owner = nullptr;
    } else {
        delete[] buffer_;
    }
}

void* cvnCTextBuffer::Prepare()
{
    if (!buffer_) {
        if (capacity_ <= kPoolBytes) {
            for (PoolEntry& entry : pool) {
                if (!entry.owner) {
                    entry.owner = this;
                    buffer_ = entry.bytes;
                    pooled_ = true;
                    capacity_ = kPoolBytes;
                    break;
                }
            }
        }
        if (!buffer_) {
            buffer_ = new (std::nothrow) uint8_t[capacity_ < 2 ? 2 : capacity_];
            if (!buffer_)
                return nullptr;
        }
    }
    std::memset(buffer_, 0, capacity_);
    return buffer_;
}

const char16_t* cvnCTextBuffer::FromUtf8(const char* text)
{
    auto* out = static_cast<char16_t*>(Prepare());
    if (!out)
        return nullptr;
    // One unit stays for the terminator.
    char16_t* end = out + (capacity_ / 2) - 1;
    auto convert = [&](const char* source) {
        const char* s = source;
        char16_t* t = out;
        const int result = cvnConvertUtf8ToUtf16(&s, source + std::strlen(source), &t, end, false);
        *t = 0;
        return result;
    };
    if (!text || convert(text) != cvnConversionOk) {
        std::memset(out, 0, capacity_);
        convert(kUnknown);
    }
    return out;
}

const char* cvnCTextBuffer::ToUtf8(const char16_t* text)
{
    auto* out = static_cast<char*>(Prepare());
    if (!out || !text)
        return kUnknown;
    const char16_t* s = text;
    char* t = out;
    const int result = cvnConvertUtf16ToUtf8(&s, text + Length(text), &t, out + capacity_ - 1, false);
    if (result != cvnConversionOk)
        return kUnknown;
    *t = 0;
    return out;
}

int cvnCTextBuffer::FormatWide(char16_t* output, size_t size, const char* format, ...)
{
    auto* narrow = static_cast<char*>(Prepare());
    if (!narrow || !output || size == 0)
        return -1;
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(narrow, std::min(size, capacity_), format, args);
    va_end(args);
    if (length <= 0)
        return length;
    const char* s = narrow;
    char16_t* t = output;
    if (cvnConvertUtf8ToUtf16(&s, narrow + std::strlen(narrow), &t, output + size - 1, false) != cvnConversionOk)
        return -1;
    *t = 0;
    return length;
}

int cvnCTextBuffer::Format(char* output, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(output, size, format, args);
    va_end(args);
    return length;
}
