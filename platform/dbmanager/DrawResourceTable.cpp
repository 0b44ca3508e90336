#include "DrawResourceTable.h"

#include <cstring>
#include <new>
#include <string>

#include "cvnHostFile.h"

namespace {

int32_t Int32At(const uint8_t* bytes)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return static_cast<int32_t>(value);
}

}  // namespace

struct DrawResourceTable::Source {
    cvnHost::Ref<cvnHost::File> file;

    // False on a short read as on a failed one.
    bool ReadAll(void* buffer, uint32_t count)
    {
        auto* out = static_cast<uint8_t*>(buffer);
        while (count > 0) {
            const std::optional<uint32_t> got = file->Read(out, count);
            if (!got || *got == 0) {
                return false;
            }
            out += *got;
            count -= *got;
        }
        return true;
    }
};

DrawResourceTable::~DrawResourceTable() { Clear(); }

void DrawResourceTable::Clear()
{
    for (int i = 0; i < kTableCount; ++i) {
        delete[] m_tables[i];
        m_tables[i] = nullptr;
        m_counts[i] = 0;
        m_maxima[i] = 0;
    }
    delete[] m_blob;
    m_blob = nullptr;
    m_blobSize = 0;
    m_dataOffset = 0;
}

bool DrawResourceTable::Load(const char* path)
{
    Clear();
    if (path == nullptr) {
        return false;
    }
    // Paths are 8-bit texts; each byte is one character of the device path.
    std::u16string devicePath;
    for (const char* c = path; *c != '\0'; ++c) {
        devicePath.push_back(static_cast<unsigned char>(*c));
    }
    Source file{cvnHost::OpenFile(devicePath, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting,
                                  cvnHost::Sharing::ReadWrite)};
    if (!file.file) {
        return false;
    }
    int32_t counts[kTableCount] = {};
    const bool loaded = ReadHeader(file, counts) && ReadBlob(file) && ReadTables(file, counts);
    if (!loaded) {
        Clear();
    }
    return loaded;
}

bool DrawResourceTable::ReadHeader(Source& file, int32_t (&counts)[kTableCount])
{
    uint8_t header[kHeaderBytes];
    if (!file.file->Seek(0, 0) || !file.ReadAll(header, kHeaderBytes)) {
        return false;
    }
    for (int i = 0; i < kTableCount; ++i) {
        counts[i] = Int32At(header + 4 * i);
    }
    m_dataOffset = static_cast<uint32_t>(Int32At(header + 24));
    return true;
}

bool DrawResourceTable::ReadBlob(Source& file)
{
    const std::optional<uint64_t> fileSize = file.file->Seek(0, 2);
    // The blob offset is an int32 in the file: one past 2 GiB is no offset of ours either.
    if (!fileSize || m_dataOffset >= *fileSize || m_dataOffset > INT32_MAX || *fileSize - m_dataOffset > INT32_MAX) {
        return false;
    }
    m_blobSize = static_cast<uint32_t>(*fileSize - m_dataOffset);
    m_blob = new (std::nothrow) uint8_t[m_blobSize];
    return m_blob != nullptr && file.file->Seek(m_dataOffset, 0) && file.ReadAll(m_blob, m_blobSize);
}

bool DrawResourceTable::ReadTables(Source& file, const int32_t (&counts)[kTableCount])
{
    if (!file.file->Seek(kHeaderBytes, 0)) {
        return false;
    }
    // A text must end inside the blob, or its readers run past it.
    auto text = [this](uint32_t offset) -> const char* {
        if (offset >= m_blobSize || std::memchr(m_blob + offset, 0, m_blobSize - offset) == nullptr) {
            return nullptr;
        }
        return reinterpret_cast<const char*>(m_blob + offset);
    };
    for (int t = 0; t < kTableCount; ++t) {
        if (counts[t] < 0 || counts[t] >= kCountLimit) {
            return false;
        }
        const auto count = static_cast<uint32_t>(counts[t]);
        m_tables[t] = new (std::nothrow) DrawResourceRecord[count];
        if (m_tables[t] == nullptr) {
            return false;
        }
        m_counts[t] = count;
        for (uint32_t r = 0; r < count; ++r) {
            uint8_t raw[kRecordBytes];
            if (!file.ReadAll(raw, kRecordBytes)) {
                return false;
            }
            DrawResourceRecord& record = m_tables[t][r];
            const auto dataOffset = static_cast<uint32_t>(Int32At(raw + 4));
            record.name = text(static_cast<uint32_t>(Int32At(raw)));
            record.displayName = text(static_cast<uint32_t>(Int32At(raw + 8)));
            if (record.name == nullptr || record.displayName == nullptr || dataOffset >= m_blobSize) {
                return false;
            }
            record.data = m_blob + dataOffset;
            record.id = static_cast<uint16_t>(raw[12] | (raw[13] << 8));
            if (record.id > m_maxima[t]) {
                m_maxima[t] = record.id;
            }
        }
    }
    return true;
}
