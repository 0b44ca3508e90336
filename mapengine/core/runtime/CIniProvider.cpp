#include "CIniProvider.h"

#include "EngMemory.h"

namespace {

char g_textBuffer[CIniProvider::kTextBufferSize];

}  // namespace

IIniReader* CIniProvider::CreateIniReader()
{
    EngIniReaderMaker maker = EngGetIniReaderMaker();
    return maker ? maker() : nullptr;
}

char* CIniProvider::GetTextBuffer(uint32_t* size)
{
    if (size) {
        *size = kTextBufferSize;
    }
    return g_textBuffer;
}

int CIniProvider::FileExists(const char* path)
{
    const EngFileCallbacks* table = EngGetFileCallbacks();
    if (table == nullptr || table->IsValidPath == nullptr) {
        return 0;
    }
    return table->IsValidPath(path);
}
