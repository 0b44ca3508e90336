// One file inside a map-set container, read through the virtual file system. Opening mounts the
// container (one more use); closing gives that use back.
#pragma once

#include "CContainerReader.h"

#include <cstdint>

class CMapFileReader {
public:
    CMapFileReader() = default;
    // Opens at once; IsOpen tells whether that worked.
    CMapFileReader(const char* fileName, const char* containerPath) { Open(fileName, containerPath); }
    virtual ~CMapFileReader() { Close(); }
    CMapFileReader(const CMapFileReader&) = delete;
    CMapFileReader& operator=(const CMapFileReader&) = delete;

    // Closes what was open first; true when the file is open.
    bool Open(const char* fileName, const char* containerPath);
    void Close();
    bool IsOpen() const { return m_open; }

    // The new position, -1 when nothing is open; origin 0 start, 1 current, 2 end.
    int32_t Seek(int32_t offset, int origin);
    int32_t GetPosition();
    // -1 when nothing is open.
    int32_t GetSize();
    // The bytes read, at most count; 0 when nothing is open.
    int32_t Read(void* buffer, int32_t count);
    bool IsAtEnd();

    // Whether the container holds the file / the file's length (0 when it does not); a
    // container not mounted yet is mounted for the call only.
    static bool FileExists(const char* fileName, const char* containerPath);
    static uint32_t GetFileLength(const char* fileName, const char* containerPath);

private:
    CContainerReader m_reader;
    bool m_open = false;
};
