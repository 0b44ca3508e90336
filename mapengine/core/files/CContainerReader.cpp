#include "CContainerReader.h"

#include "CVFileSystem.h"
#include "EngContainers.h"

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

}  // namespace

int CContainerReader::Open(const char* fileName, const char* containerPath)
{
    Close();
    CVFileSystem* vfs = CVFileSystem::GetInstance();
    if (vfs == nullptr) {
        return 0;
    }
    m_container = EngMountContainer(containerPath, nullptr);
    if (m_container < 0) {
        return 0;
    }
    m_mounted = true;
    m_handle = vfs->OpenFile(fileName, m_container);
    return m_handle != -1 ? 1 : 0;
}

int CContainerReader::OpenIn(const char* fileName, int entryIndex)
{
    Close();
    CVFileSystem* vfs = CVFileSystem::GetInstance();
    if (vfs == nullptr) {
        return 0;
    }
    m_container = entryIndex;
    m_handle = vfs->OpenFile(fileName, entryIndex);
    return m_handle != -1 ? 1 : 0;
}

void CContainerReader::Close()
{
    CVFileSystem* vfs = CVFileSystem::Existing();
    if (vfs != nullptr && m_handle != -1) {
        vfs->CloseFile(m_handle);
    }
    m_handle = -1;
    if (m_mounted) {
        EngReleaseContainer(m_container);
        m_mounted = false;
    }
    m_container = -1;
}

int32_t CContainerReader::Seek(int32_t distance, int origin)
{
    CVFileSystem* vfs = CVFileSystem::Existing();
    return vfs ? vfs->Seek(m_handle, distance, origin) : -1;
}

int32_t CContainerReader::Tell()
{
    CVFileSystem* vfs = CVFileSystem::Existing();
    return vfs ? vfs->Tell(m_handle) : -1;
}

int32_t CContainerReader::GetSize()
{
    CVFileSystem* vfs = CVFileSystem::Existing();
    return vfs ? vfs->GetSize(m_handle) : -1;
}

int32_t CContainerReader::Read(void* buffer, int32_t length)
{
    CVFileSystem* vfs = CVFileSystem::Existing();
    return vfs ? vfs->Read(m_handle, buffer, length) : -1;
}

int CContainerReader::IsEof()
{
    CVFileSystem* vfs = CVFileSystem::Existing();
    return vfs ? vfs->IsEof(m_handle) : 1;
}

int CContainerReader::GetChar()
{
    // The end is the position, not the sticky end-of-file flag, so a reader that seeks back
    // reads again.
    const int32_t before = Tell();
    if (before < 0 || before >= GetSize()) {
        return 0;
    }
    char pair[2] = {};
    Read(pair, 2);
    const int32_t got = Tell() - before;
    if (got <= 0) {
        return 0;
    }
    if (got == 2 && pair[0] == kCr && pair[1] == kLf) {
        return kLf;
    }
    Seek(before + 1, 0);
    return static_cast<unsigned char>(pair[0]);
}

size_t CContainerReader::GetLine(char* buffer, size_t size, char delimiter)
{
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    size_t stored = 0;
    while (stored + 1 < size) {
        const int c = GetChar();
        if (c == 0 || c == static_cast<unsigned char>(delimiter)) {
            break;
        }
        buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = '\0';
    return stored;
}
