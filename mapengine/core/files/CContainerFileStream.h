// The stream of a container image read from a file: the file is opened through the file
// provider's table of system files, so that it is closed and reopened with the others when
// the storage goes away and comes back.
#pragma once

#include "IContainerStream.h"

#include <string>

class CContainerFileStream final : public IContainerStream {
public:
    explicit CContainerFileStream(const char* path);
    ~CContainerFileStream() override;
    CContainerFileStream(const CContainerFileStream&) = delete;
    CContainerFileStream& operator=(const CContainerFileStream&) = delete;

    bool Open() override;
    void Close() override;
    int32_t ReadAt(void* buffer, uint32_t offset, uint32_t length) override;
    int32_t GetSize() override;
    const char* GetName() override { return m_path.c_str(); }

private:
    std::string m_path;
    int m_index = -1;   // entry of the system file table, -1 while closed
};
