#include "CEngLogProvider.h"

#include "cvnHost.h"
#include "cvnOSAbstraction.h"

#include <cstring>
#include <string>

namespace {

constexpr const char16_t* kLogFile = u"\\SDMMC\\ZantroLog.txt";
constexpr size_t kMaxDebugCharacters = 256;

}  // namespace

int CEngLogProvider::GetCallbacks(EngLogCallbacks* callbacks)
{
    if (callbacks) {
        callbacks->print = &CEngLogProvider::Print;
        callbacks->memoryReport = &CEngLogProvider::MemoryReport;
    }
    return 1;
}

void CEngLogProvider::Print(const char* text)
{
    if (text == nullptr) {
        return;
    }
    const size_t length = std::strlen(text);
    // Engine texts are 8-bit: each byte is one character of the debug line.
    std::u16string wide;
    const size_t shown = length < kMaxDebugCharacters ? length : kMaxDebugCharacters;
    wide.reserve(shown);
    for (size_t i = 0; i < shown; ++i) {
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i])));
    }
    cvnHost::DebugOutput(wide);

    // Appends are atomic, so lines from several threads never overwrite each other.
    cvnHANDLE file = cvnOS_CreateFile(kLogFile, CVN_OPEN_APPEND | CVN_OPEN_ALWAYS);
    if (file == CVN_INVALID_HANDLE_VALUE) {
        return;
    }
    cvnOS_WriteFile(file, text, static_cast<uint32_t>(length));
    cvnOS_FlushFile(file);
    cvnOS_CloseFile(file);
}

void CEngLogProvider::MemoryReport(uintptr_t, uintptr_t) {}
