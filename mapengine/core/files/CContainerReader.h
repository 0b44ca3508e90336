// A file read straight out of a container, for code that reads text files there. A reader that
// mounted its container itself releases it again when it closes.
#pragma once

#include <cstddef>
#include <cstdint>

class CContainerReader {
public:
    CContainerReader() = default;
    ~CContainerReader() { Close(); }
    CContainerReader(const CContainerReader&) = delete;
    CContainerReader& operator=(const CContainerReader&) = delete;

    // Both close what was open before; 1 when the file is open.
    int Open(const char* fileName, const char* containerPath);
    int OpenIn(const char* fileName, int entryIndex);
    void Close();

    int32_t Seek(int32_t distance, int origin);
    int32_t Tell();
    int32_t GetSize();
    int32_t Read(void* buffer, int32_t length);
    int IsEof();

    // The next character, CR LF read as one line feed; 0 at the end of the file.
    int GetChar();
    // Characters up to the delimiter (not kept), the end of the file or size - 1 characters;
    // the buffer is terminated. Returns the characters stored.
    size_t GetLine(char* buffer, size_t size, char delimiter);

private:
    int32_t m_handle = -1;
    bool m_mounted = false;
    int m_container = -1;
};
