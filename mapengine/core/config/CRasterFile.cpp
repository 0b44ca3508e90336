#include "CRasterFile.h"

#include "EngHooks.h"
#include "EngLittleEndian.h"
#include "EngVirtualPath.h"

#include <cstring>

int CRasterFile::Open(const char* imageName)
{
    Close();
    if (imageName == nullptr) {
        return 0;
    }
    const size_t nameLength = std::strlen(imageName);
    char path[kEngMaxPath + 1];
    if (nameLength + sizeof kExtension - 1 > kEngMaxPath) {
        return 0;
    }
    std::memcpy(path, imageName, nameLength);
    std::memcpy(path + nameLength, kExtension, sizeof kExtension);
    if (!EngFileOpen(path, &m_stream) || !EngFileMap(&m_stream)) {
        EngFileClose(&m_stream);
        return 0;
    }
    const int32_t size = EngFileSeek(&m_stream, 2, 0);
    if (size < static_cast<int32_t>(kHeaderSize) ||
        EngFileReadExact(&m_stream, 0, 0, static_cast<int32_t>(kHeaderSize), m_header) !=
            static_cast<int32_t>(kHeaderSize) ||
        HeaderI32(kVersionOffset) != kVersion) {
        EngFileClose(&m_stream);
        return 0;
    }
    m_size = static_cast<uint32_t>(size);
    m_open = true;
    return 1;
}

void CRasterFile::Close()
{
    EngFileClose(&m_stream);
    std::memset(m_header, 0, sizeof m_header);
    m_size = 0;
    m_open = false;
}

bool CRasterFile::ReadAt(uint32_t offset, uint32_t length, void* buffer)
{
    if (!m_open || offset > m_size || length > m_size - offset) {
        EngReportError(kEngErrorFile);
        return false;
    }
    if (length == 0) {
        return true;
    }
    return EngFileReadExact(&m_stream, 0, static_cast<int32_t>(offset), static_cast<int32_t>(length), buffer) ==
           static_cast<int32_t>(length);
}

uint16_t CRasterFile::HeaderU16(size_t offset) const
{
    return offset + 2 <= kHeaderSize ? EngLe16(m_header + offset) : 0;
}

uint32_t CRasterFile::HeaderU32(size_t offset) const
{
    return offset + 4 <= kHeaderSize ? EngLe32(m_header + offset) : 0;
}

double CRasterFile::HeaderDouble(size_t offset) const
{
    return offset + 8 <= kHeaderSize ? EngLeDouble(m_header + offset) : 0.0;
}
