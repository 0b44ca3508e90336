#include "COsFileTable.h"

#include "EngVirtualPath.h"

#include "cvnHost.h"
#include "cvnOSAbstraction.h"

#include <climits>
#include <new>

namespace {

constexpr size_t kGrowthStep = 10;

void* OpenForReading(const std::string& path)
{
    if (path.empty() || path.size() > kEngMaxPath) {
        return CVN_INVALID_HANDLE_VALUE;
    }
    const std::u16string wide = cvnHost::ToUtf16(path);
    return cvnOS_CreateFile(wide.c_str(), CVN_OPEN_READ);
}

}  // namespace

COsFileTable::~COsFileTable()
{
    for (Entry& entry : m_entries) {
        if (entry.handle != CVN_INVALID_HANDLE_VALUE) {
            cvnOS_CloseFile(entry.handle);
        }
    }
}

COsFileTable::Entry* COsFileTable::InUse(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size() || m_entries[index].path.empty()) {
        return nullptr;
    }
    return &m_entries[index];
}

int COsFileTable::Open(const char* path)
{
    if (path == nullptr || *path == '\0') {
        return -1;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    try {
        std::string name(path);
        void* handle = OpenForReading(name);
        if (handle == CVN_INVALID_HANDLE_VALUE) {
            return -1;
        }
        size_t index = 0;
        while (index < m_entries.size() && !m_entries[index].path.empty()) {
            ++index;
        }
        if (index == m_entries.size()) {
            if (index >= static_cast<size_t>(INT_MAX)) {
                cvnOS_CloseFile(handle);
                return -1;
            }
            if (m_entries.size() == m_entries.capacity()) {
                m_entries.reserve(m_entries.size() + kGrowthStep);
            }
            m_entries.push_back({});
        }
        m_entries[index] = {std::move(name), handle};
        return static_cast<int>(index);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void COsFileTable::Close(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Entry* entry = InUse(index);
    if (entry == nullptr) {
        return;
    }
    if (entry->handle != CVN_INVALID_HANDLE_VALUE) {
        cvnOS_CloseFile(entry->handle);
    }
    entry->handle = CVN_INVALID_HANDLE_VALUE;
    entry->path.clear();
}

int32_t COsFileTable::ReadAt(int index, void* buffer, uint32_t length, uint32_t offset)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Entry* entry = InUse(index);
    if (entry == nullptr || entry->handle == CVN_INVALID_HANDLE_VALUE || offset > static_cast<uint32_t>(INT32_MAX) ||
        length > static_cast<uint32_t>(INT32_MAX) || (buffer == nullptr && length > 0)) {
        return -1;
    }
    if (cvnOS_SeekFile(entry->handle, static_cast<int32_t>(offset), 0) != offset) {
        return -1;
    }
    return cvnOS_ReadFile(entry->handle, buffer, length);
}

int32_t COsFileTable::GetSize(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Entry* entry = InUse(index);
    uint32_t size = 0;
    if (entry == nullptr || entry->handle == CVN_INVALID_HANDLE_VALUE || !cvnOS_GetFileSize(entry->handle, &size) ||
        size > static_cast<uint32_t>(INT32_MAX)) {
        return -1;
    }
    return static_cast<int32_t>(size);
}

void COsFileTable::CloseAll()
{
    m_mutex.lock();
    if (m_suspended) {
        m_mutex.unlock();
        return;
    }
    for (Entry& entry : m_entries) {
        if (entry.handle != CVN_INVALID_HANDLE_VALUE) {
            cvnOS_CloseFile(entry.handle);
            entry.handle = CVN_INVALID_HANDLE_VALUE;
        }
    }
    m_suspended = true;   // the lock stays held until ReopenAll
}

void COsFileTable::ReopenAll()
{
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    if (!m_suspended) {
        return;
    }
    for (Entry& entry : m_entries) {
        if (!entry.path.empty()) {
            entry.handle = OpenForReading(entry.path);
        }
    }
    m_suspended = false;
    m_mutex.unlock();   // the hold of CloseAll
}
