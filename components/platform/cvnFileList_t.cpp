#include "cvnFileList_t.h"

#include <cstring>
#include <new>
#include <string>

#include "cvnCSerialBuffer.h"

namespace {

// A text field holds at least its 4-byte length.
constexpr uint32_t kMinFieldBytes = 4;

}  // namespace

int cvnFileList_t::Resize(uint32_t count)
{
    m_names.reset();
    m_storage.reset();
    m_count = 0;
    if (count == 0) {
        return 0;
    }
    const uint64_t bytes = uint64_t{count} * kNameBytes;
    if (bytes > SIZE_MAX) {
        return -1;
    }
    std::unique_ptr<char[]> storage(new (std::nothrow) char[static_cast<size_t>(bytes)]());
    std::unique_ptr<char*[]> names(new (std::nothrow) char*[count]);
    if (storage == nullptr || names == nullptr) {
        return -1;
    }
    for (uint32_t i = 0; i < count; ++i) {
        names[i] = storage.get() + static_cast<size_t>(i) * kNameBytes;
    }
    m_storage = std::move(storage);
    m_names = std::move(names);
    m_count = count;
    return 0;
}

int cvnFileList_t::Copy(const cvnFileList_t& other)
{
    if (&other == this) {
        return 0;
    }
    if (Resize(other.m_count) != 0) {
        return -1;
    }
    if (m_count != 0) {
        std::memcpy(m_storage.get(), other.m_storage.get(), static_cast<size_t>(m_count) * kNameBytes);
    }
    return 0;
}

int cvnFileList_t::SetName(uint32_t index, const char* text)
{
    if (index >= m_count || text == nullptr) {
        return -1;
    }
    const size_t length = strnlen(text, kNameBytes);
    if (length >= kNameBytes) {
        return -1;
    }
    std::memcpy(m_names[index], text, length + 1);
    return 0;
}

int cvnFileList_t::Serialize(cvnCSerialBuffer& buffer) const
{
    if (buffer.Write(&m_count, sizeof m_count) != 0) {
        return -1;
    }
    for (uint32_t i = 0; i < m_count; ++i) {
        if (buffer.WriteText(m_names[i]) != 0) {
            return -1;
        }
    }
    return 0;
}

int cvnFileList_t::DeSerialize(cvnCSerialBuffer& buffer)
{
    uint32_t count = 0;
    if (buffer.Read(&count, sizeof count) != 0 || count > buffer.GetRemaining() / kMinFieldBytes ||
        Resize(count) != 0) {
        Resize(0);
        return -1;
    }
    std::string name;
    for (uint32_t i = 0; i < count; ++i) {
        if (buffer.ReadText(name) != 0 || SetName(i, name.c_str()) != 0) {
            Resize(0);
            return -1;
        }
    }
    return 0;
}
