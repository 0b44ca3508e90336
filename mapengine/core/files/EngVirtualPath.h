// Virtual paths: one 8-bit string that names a file inside a mounted container,
// "\\.\" + container + "|" + file. Any other string is a plain path.
#pragma once

#include <cstddef>
#include <string_view>

constexpr size_t kEngMaxPath = 260;   // characters of a path, terminator excluded
constexpr std::string_view kEngVirtualPrefix = "\\\\.\\";
constexpr char kEngVirtualSeparator = '|';

// Copies at most size - 1 characters and terminates the destination (nothing for size 0);
// returns the characters copied.
size_t EngStrCopy(char* destination, size_t size, const char* source);

// out = prefix, the container (when given), "|" and the file (when given). 1 when a file
// name was given and the whole path fit; a path cut to size - 1 characters gives 0.
int EngMakeVirtualPath(const char* container, const char* file, char* out, size_t size);

// 1 for a virtual path: the text after the prefix up to the first "|" goes to the container,
// the rest to the file. A plain path goes whole to the file output and gives 0; the prefix
// without "|" gives 0 with the rest in the container. Either output may be null. A part that
// does not fit its output empties both outputs and gives 0.
int EngSplitVirtualPath(const char* path, char* container, size_t containerSize, char* file, size_t fileSize);

// The same split without copying, for the engine's own callers.
struct EngVirtualPathParts {
    bool isVirtual = false;
    std::string_view container;
    std::string_view file;
};
EngVirtualPathParts EngParseVirtualPath(const char* path);
