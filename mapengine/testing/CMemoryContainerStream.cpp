#include "CMemoryContainerStream.h"

#include <algorithm>
#include <cstring>

namespace cvnMapTesting {

int32_t CMemoryContainerStream::ReadAt(void* buffer, uint32_t offset, uint32_t length)
{
    if (!m_open || offset > m_bytes.size()) {
        return -1;
    }
    const size_t count = std::min<size_t>(length, m_bytes.size() - offset);
    std::memcpy(buffer, m_bytes.data() + offset, count);
    return static_cast<int32_t>(count);
}

}  // namespace cvnMapTesting
