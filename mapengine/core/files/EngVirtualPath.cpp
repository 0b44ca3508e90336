#include "EngVirtualPath.h"

#include <cstring>

namespace {

// Appends text at *length; false when it had to be cut.
bool Append(char* out, size_t size, size_t* length, std::string_view text)
{
    const size_t room = size - 1 - *length;
    const size_t count = text.size() < room ? text.size() : room;
    if (count > 0) {
        std::memcpy(out + *length, text.data(), count);
    }
    *length += count;
    out[*length] = '\0';
    return count == text.size();
}

bool CopyPart(char* out, size_t size, std::string_view text)
{
    if (out == nullptr) {
        return true;
    }
    size_t length = 0;
    return Append(out, size, &length, text);
}

}  // namespace

size_t EngStrCopy(char* destination, size_t size, const char* source)
{
    if (destination == nullptr || size == 0) {
        return 0;
    }
    size_t length = 0;
    Append(destination, size, &length, source ? std::string_view(source) : std::string_view());
    return length;
}

int EngMakeVirtualPath(const char* container, const char* file, char* out, size_t size)
{
    if (out == nullptr || size == 0) {
        return 0;
    }
    out[0] = '\0';
    size_t length = 0;
    bool whole = Append(out, size, &length, kEngVirtualPrefix);
    if (container != nullptr) {
        whole = Append(out, size, &length, container) && whole;
    }
    whole = Append(out, size, &length, std::string_view(&kEngVirtualSeparator, 1)) && whole;
    if (file == nullptr) {
        return 0;
    }
    whole = Append(out, size, &length, file) && whole;
    return whole ? 1 : 0;
}

EngVirtualPathParts EngParseVirtualPath(const char* path)
{
    EngVirtualPathParts parts;
    if (path == nullptr) {
        return parts;
    }
    const std::string_view text(path);
    if (!text.starts_with(kEngVirtualPrefix)) {
        parts.file = text;
        return parts;
    }
    const std::string_view rest = text.substr(kEngVirtualPrefix.size());
    const size_t bar = rest.find(kEngVirtualSeparator);
    if (bar == std::string_view::npos) {
        parts.container = rest;
        return parts;
    }
    parts.isVirtual = true;
    parts.container = rest.substr(0, bar);
    parts.file = rest.substr(bar + 1);
    return parts;
}

int EngSplitVirtualPath(const char* path, char* container, size_t containerSize, char* file, size_t fileSize)
{
    // A null output counts as absent whatever its size.
    if (container != nullptr && containerSize == 0) {
        container = nullptr;
    }
    if (file != nullptr && fileSize == 0) {
        file = nullptr;
    }
    if (container != nullptr) {
        container[0] = '\0';
    }
    if (file != nullptr) {
        file[0] = '\0';
    }
    const EngVirtualPathParts parts = EngParseVirtualPath(path);
    if (!CopyPart(container, containerSize, parts.container) || !CopyPart(file, fileSize, parts.file)) {
        if (container != nullptr) {
            container[0] = '\0';
        }
        if (file != nullptr) {
            file[0] = '\0';
        }
        return 0;
    }
    return parts.isVirtual ? 1 : 0;
}
