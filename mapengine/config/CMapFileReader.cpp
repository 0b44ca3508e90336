#include "CMapFileReader.h"

#include "EngContainers.h"

bool CMapFileReader::Open(const char* fileName, const char* containerPath)
{
    m_open = fileName != nullptr && containerPath != nullptr && m_reader.Open(fileName, containerPath) == 1;
    if (!m_open) {
        // A failed open may still hold the mount it made.
        m_reader.Close();
    }
    return m_open;
}

void CMapFileReader::Close()
{
    m_reader.Close();
    m_open = false;
}

int32_t CMapFileReader::Seek(int32_t offset, int origin)
{
    return m_open ? m_reader.Seek(offset, origin) : -1;
}

int32_t CMapFileReader::GetPosition()
{
    return m_open ? m_reader.Tell() : -1;
}

int32_t CMapFileReader::GetSize()
{
    return m_open ? m_reader.GetSize() : -1;
}

int32_t CMapFileReader::Read(void* buffer, int32_t count)
{
    if (!m_open || buffer == nullptr || count <= 0) {
        return 0;
    }
    // The container answers -1 for a read that comes up short; the position tells how much came.
    const int32_t before = m_reader.Tell();
    const int32_t read = m_reader.Read(buffer, count);
    if (read == count) {
        return read;
    }
    const int32_t after = m_reader.Tell();
    return before >= 0 && after > before ? after - before : 0;
}

bool CMapFileReader::IsAtEnd()
{
    return !m_open || m_reader.IsEof() != 0;
}

bool CMapFileReader::FileExists(const char* fileName, const char* containerPath)
{
    return fileName != nullptr && containerPath != nullptr && EngVfsFileExists(fileName, containerPath) != 0;
}

uint32_t CMapFileReader::GetFileLength(const char* fileName, const char* containerPath)
{
    return fileName != nullptr && containerPath != nullptr ? EngVfsGetFileSize(fileName, containerPath) : 0;
}
