#include "MappedFile.h"

#include "FileUtils.h"
#include "cvnHostFile.h"
#include "cvnHostMemory.h"

#include <limits>
#include <string_view>

uint32_t MappedFile::Granularity()
{
    return static_cast<uint32_t>(cvnHost::kFileViewGranularity);
}

MappedFile::MappedFile(const QString& path, uint64_t offset, uint32_t length)
{
    Open(path, offset, length);
}

MappedFile::~MappedFile()
{
    Close();
}

void MappedFile::Close()
{
    if (m_view != nullptr)
        cvnHost::UnmapView(m_view);
    m_path.clear();
    m_view = nullptr;
    m_viewOffset = 0;
    m_delta = 0;
    m_fileSize = 0;
    m_viewSize = 0;
    m_length = 0;
}

const uint8_t* MappedFile::Data() const
{
    return m_view != nullptr ? m_view + m_delta : nullptr;
}

bool MappedFile::Plan(uint64_t fileSize, uint64_t offset, uint32_t length, Window& window)
{
    // An offset at or past the end has no view: "file size - view offset" would not cover it
    // and the address returned would lie outside the view.
    if (offset >= fileSize)
        return false;
    const uint64_t g = Granularity();
    window.viewOffset = offset / g * g;
    window.delta = static_cast<uint32_t>(offset - window.viewOffset);
    const uint64_t rest = fileSize - offset;
    const uint64_t wanted = length != 0 ? std::min<uint64_t>(length, rest) : rest;
    uint64_t viewSize = (window.delta + wanted + g - 1) / g * g;
    viewSize = std::min(viewSize, fileSize - window.viewOffset);
    if (viewSize > std::numeric_limits<uint32_t>::max())
        return false;
    window.viewSize = static_cast<uint32_t>(viewSize);
    window.length = static_cast<uint32_t>(wanted);
    return true;
}

const uint8_t* MappedFile::Open(const QString& path, uint64_t offset, uint32_t length)
{
    Close();
    const QString native = ToDeviceSeparators(path);
    const std::u16string_view view(reinterpret_cast<const char16_t*>(native.constData()), static_cast<size_t>(native.size()));
    cvnHost::Ref<cvnHost::File> file =
        cvnHost::OpenFile(view, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    if (!file)
        return nullptr;
    const std::optional<cvnHost::FileStat> stat = file->Stat();
    Window window;
    if (!stat || !Plan(stat->size, offset, length, window))
        return nullptr;
    const void* mapped = file->MapView(window.viewOffset, window.viewSize);
    if (mapped == nullptr)
        return nullptr;
    m_path = native;
    m_view = static_cast<const uint8_t*>(mapped);
    m_viewOffset = window.viewOffset;
    m_viewSize = window.viewSize;
    m_delta = window.delta;
    m_length = window.length;
    m_fileSize = stat->size;
    return Data();
}

const uint8_t* MappedFile::Move(uint64_t offset, uint32_t length)
{
    if (m_view == nullptr)
        return nullptr;
    Window window;
    if (!Plan(m_fileSize, offset, length, window)) {
        Close();
        return nullptr;
    }
    if (window.viewOffset == m_viewOffset && window.viewSize == m_viewSize) {
        m_delta = window.delta;
        m_length = window.length;
        return Data();
    }
    const QString path = m_path;
    return Open(path, offset, length);
}
