#include "CMapSetEntryKind.h"

#include <cstring>

namespace {

constexpr size_t kShortestName = 5;

struct ExtensionKind {
    const char* extension;
    uint32_t kind;
    int iniFlag;
};

constexpr ExtensionKind kExtensions[] = {
    {"ini", 1, 1}, {"imi", 2, 0}, {"cvi", 1, 0}, {"dat", 1, 0}, {"poi", 3, 0}, {"lgt", 4, 0},
    {"gdt", 10, 0}, {"trf", 5, 0}, {"htr", 6, 0}, {"cic", 8, 0}, {"tpo", 9, 0},
};

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (FoldAscii(*a) != FoldAscii(*b)) {
            return false;
        }
    }
    return *a == *b;
}

}  // namespace

void CMapSetEntryKind::SetKindFromName(const char* fileName)
{
    kind = 0;
    iniFlag = 0;
    if (fileName == nullptr) {
        return;
    }
    const size_t length = std::strlen(fileName);
    if (length < kShortestName) {
        return;
    }
    const char* extension = fileName + length - 3;
    for (const ExtensionKind& entry : kExtensions) {
        if (EqualIgnoringAsciiCase(extension, entry.extension)) {
            kind = entry.kind;
            iniFlag = entry.iniFlag;
            return;
        }
    }
}
