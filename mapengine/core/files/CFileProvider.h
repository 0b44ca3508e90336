// The file provider of the engine services: the engine's table of file operations. Each path
// may be a device path or a virtual path into a mounted container ("\\.\" + container + "|" +
// file); while no container is mounted every path is a device path.
//
// File ids: bit 31 clear names a container file (entry index in bits 16-30, file index in bits
// 0-15); bit 31 set names a device file by the index of its path in the process-wide name
// registry (bits 0-30). Registered paths keep their index until a provider is made or destroyed.
//
// The texts of GetDirectory, GetFileName and JoinPath stay valid until the same thread makes
// its next call of the same kind.
#pragma once

#include "EngFileCallbacks.h"
#include "EngServices.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

class COsFileTable;

// Kinds of an open file.
constexpr int kEngFileNotOpen = 0;
constexpr int kEngFileInContainer = 1;
constexpr int kEngFileOnDevice = 2;

class CFileProvider final : public IEngFileProvider {
public:
    static constexpr uint32_t kNoFileId = 0x7FFFFFFF;
    static constexpr uint32_t kDeviceFileBit = 0x80000000u;
    // Longest registered path that OpenById opens.
    static constexpr size_t kMaxIdPath = 127;

    CFileProvider();
    ~CFileProvider() override;
    CFileProvider(const CFileProvider&) = delete;
    CFileProvider& operator=(const CFileProvider&) = delete;

    int GetCallbacks(EngFileCallbacks* table) override;
    // Made on first request; null when memory runs out.
    IOsFileTable* GetFileTable() override;

    // The services' maker of this provider.
    static IEngFileProvider* Create();
    // The system file table of the services' file provider; null without one.
    static IOsFileTable* SharedFileTable();

    // The operations of the table.
    static EngFileHandle Open(const char* path);
    static int Close(intptr_t handle, int kind);
    static int32_t Seek(intptr_t handle, int kind, int32_t distance, int origin);
    static int32_t Read(intptr_t handle, int kind, void* buffer, int32_t length);
    static int Exists(const char* path);
    static int FindFirst(const char* name, EngFindResult* result);
    static int FindNext(const char* name, EngFindResult* result);
    static int IsValidPath(const char* path);
    static const char* GetDirectory(const char* path);
    static const char* GetFileName(const char* path);
    static const char* JoinPath(const char* directory, const char* name);
    static uint32_t GetFileId(const char* path);
    static EngFileHandle OpenById(uint32_t fileId);
    // 1 and the path in the buffer; 0 (buffer emptied) when the id names nothing or the path
    // does not fit.
    static int GetNameById(uint32_t fileId, char* buffer, uint32_t bufferSize);

private:
    std::mutex m_tableMutex;
    COsFileTable* m_table = nullptr;
};
