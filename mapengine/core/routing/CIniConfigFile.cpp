#include "CIniConfigFile.h"

#include <cstdint>

int CIniConfigFile::Open(const char* path) { return m_file.Open(path); }

size_t CIniConfigFile::GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                 size_t size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    // The store counts in 32 bits; our buffers are far smaller.
    const uint32_t room = size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
    const int copied = m_file.GetString(section, key, defaultValue, buffer, room);
    return copied > 0 ? static_cast<size_t>(copied) : 0;
}
