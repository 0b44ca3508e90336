#include "CIniProvider.h"

#include "EngMemory.h"

namespace {

// Each thread that reads configuration gets its own value buffer, so two readers can never
// overwrite each other's value between the read and the copy.
thread_local char g_textBuffer[CIniProvider::kTextBufferSize];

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
