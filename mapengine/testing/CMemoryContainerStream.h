// A container image held in memory, handed to a container handler in place of the image file.
#pragma once

#include "IContainerStream.h"

#include <string>

namespace cvnMapTesting {

class CMemoryContainerStream final : public IContainerStream {
public:
    CMemoryContainerStream(std::string name, std::string bytes) : m_name(std::move(name)), m_bytes(std::move(bytes)) {}

    bool Open() override
    {
        m_open = true;
        return true;
    }
    void Close() override { m_open = false; }
    int32_t ReadAt(void* buffer, uint32_t offset, uint32_t length) override;
    int32_t GetSize() override { return m_open ? static_cast<int32_t>(m_bytes.size()) : -1; }
    const char* GetName() override { return m_name.c_str(); }

    // Cuts the image, as a card swapped under a mounted container would.
    void Truncate(size_t size) { m_bytes.resize(size); }

private:
    std::string m_name;
    std::string m_bytes;
    bool m_open = false;
};

}  // namespace cvnMapTesting
