// A file read through the engine services' file provider, closed when the object goes. The
// configuration store and the start-up caches ask the services directly, so they work before
// an engine exists. Also the provider's path operations, with their results copied out.
#pragma once

#include "EngFileCallbacks.h"

#include <cstdint>

class CRefStrStd;

class CProviderFile {
public:
    // Opens the path; IsOpen tells whether that worked.
    explicit CProviderFile(const char* path);
    ~CProviderFile();
    CProviderFile(const CProviderFile&) = delete;
    CProviderFile& operator=(const CProviderFile&) = delete;

    bool IsOpen() const { return m_file.kind != 0; }
    // The size from a seek to the end, -1 when that fails.
    int32_t Size();
    // Reads length bytes from offset 0; false unless all of them came.
    bool ReadFromStart(void* buffer, int32_t length);

    // Whether the path opens at all (it is closed again at once).
    static bool CanOpen(const char* path);
    // The provider's Exists; 0 without a provider.
    static int Exists(const char* path);
    // The provider's GetDirectory / JoinPath, copied into out; 1, or 0 (out empty) without a
    // provider or memory.
    static int GetDirectory(const char* path, CRefStrStd* out);
    static int JoinPath(const char* directory, const char* name, CRefStrStd* out);

private:
    // The provider's table into table; false without a provider.
    static bool Table(EngFileCallbacks* table);

    EngFileCallbacks m_table{};
    EngFileHandle m_file{-1, 0};
};
