#include "CMapResourceDirectory.h"

#include "FileUtils.h"
#include "cvnHostFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace ns_MapManager {

namespace {

constexpr uint32_t kNameBytes = 9;
constexpr uint32_t kExtensionBytes = 7;
constexpr uint32_t kOffsetField = kNameBytes + kExtensionBytes;
constexpr uint32_t kSizeField = kOffsetField + 4;
// From 4 GiB on every 32-bit offset lies inside the file and resources are not checked one
// by one; a read past the end then fails as a short read.
constexpr uint64_t kLargeFileBytes = uint64_t{1} << 32;
// The most one host read takes.
constexpr uint32_t kMaxReadBytes = 0x7FFFFFFF;

uint32_t Le32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A NUL-terminated text within a field of fieldBytes; the whole field when it has no NUL.
QString FieldText(const uint8_t* field, uint32_t fieldBytes)
{
    const void* nul = std::memchr(field, 0, fieldBytes);
    const qsizetype length = nul != nullptr ? static_cast<const uint8_t*>(nul) - field : fieldBytes;
    return QString::fromLocal8Bit(reinterpret_cast<const char*>(field), length);
}

cvnHost::Ref<cvnHost::File> OpenForReading(const QString& path)
{
    const QString native = ToDeviceSeparators(path);
    const std::u16string_view view(reinterpret_cast<const char16_t*>(native.constData()),
                                   static_cast<size_t>(native.size()));
    return cvnHost::OpenFile(view, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting,
                             cvnHost::Sharing::ReadWrite);
}

}  // namespace

void CMapResourceDirectory::Close()
{
    m_table.Close();
    m_count = 0;
    m_path.clear();
}

bool CMapResourceDirectory::Open(const QString& path)
{
    Close();
    const uint8_t* header = m_table.Open(path, 0, kHeaderBytes);
    if (header == nullptr || m_table.Length() < kHeaderBytes) {
        Close();
        return false;
    }
    const uint32_t count = Le32(header);
    const uint64_t fileSize = m_table.FileSize();
    // In 64 bits and before mapping: a count the file cannot hold must not be mapped or read.
    const uint64_t tableBytes = kHeaderBytes + uint64_t{kEntryBytes} * count;
    if (tableBytes > fileSize || tableBytes > std::numeric_limits<uint32_t>::max()) {
        Close();
        return false;
    }
    if (m_table.Move(0, static_cast<uint32_t>(tableBytes)) == nullptr || m_table.Length() != tableBytes) {
        Close();
        return false;
    }
    m_count = count;
    if (!CheckEntries(fileSize)) {
        Close();
        return false;
    }
    m_path = path;
    return true;
}

bool CMapResourceDirectory::CheckEntries(uint64_t fileSize) const
{
    uint64_t total = kHeaderBytes + uint64_t{kEntryBytes} * m_count;
    const uint8_t* entries = m_table.Data() + kHeaderBytes;
    for (uint32_t i = 0; i < m_count; ++i) {
        const uint8_t* entry = entries + uint64_t{kEntryBytes} * i;
        const uint64_t offset = Le32(entry + kOffsetField);
        const uint64_t size = Le32(entry + kSizeField);
        // 64-bit sum: a pair whose 32-bit sum wraps lies past the end all the same.
        if (fileSize < kLargeFileBytes && offset + size > fileSize)
            return false;
        total += size;
    }
    return total <= fileSize;
}

int CMapResourceDirectory::Count() const
{
    return IsValid() ? static_cast<int>(std::min<uint32_t>(m_count, std::numeric_limits<int>::max())) : 0;
}

CMapResourceDirectory::Entry CMapResourceDirectory::EntryAt(int index) const
{
    const uint8_t* entry = m_table.Data() + kHeaderBytes + uint64_t{kEntryBytes} * static_cast<uint32_t>(index);
    Entry out;
    out.name = FieldText(entry, kNameBytes);
    out.extension = FieldText(entry + kNameBytes, kExtensionBytes);
    out.offset = Le32(entry + kOffsetField);
    out.size = Le32(entry + kSizeField);
    return out;
}

QString CMapResourceDirectory::GetEntryName(int index) const
{
    if (!InRange(index))
        return QString();
    const Entry entry = EntryAt(index);
    return QStringLiteral("%1.%2").arg(entry.name, entry.extension);
}

uint32_t CMapResourceDirectory::GetEntrySize(int index) const
{
    return InRange(index) ? EntryAt(index).size : 0;
}

int CMapResourceDirectory::FindEntry(const QString& fullName) const
{
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        if (GetEntryName(i).compare(fullName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const char* CMapResourceDirectory::ReadEntry(int index)
{
    m_buffer = QByteArray(1, '\0');
    if (!InRange(index))
        return m_buffer.constData();
    const Entry entry = EntryAt(index);
    cvnHost::Ref<cvnHost::File> file = OpenForReading(m_path);
    if (!file)
        return m_buffer.constData();
    const std::optional<uint64_t> at = file->Seek(entry.offset, 0);
    if (!at || *at != entry.offset)
        return m_buffer.constData();

    QByteArray bytes(static_cast<qsizetype>(entry.size) + 1, '\0');
    uint32_t done = 0;
    while (done < entry.size) {
        const std::optional<uint32_t> read = file->Read(bytes.data() + done, std::min(entry.size - done, kMaxReadBytes));
        if (!read || *read == 0)
            return m_buffer.constData();  // the file is shorter than its directory says
        done += *read;
    }
    m_buffer = std::move(bytes);
    return m_buffer.constData();
}

QByteArray CMapResourceDirectory::ReadEntryBytes(int index)
{
    ReadEntry(index);
    return m_buffer.left(m_buffer.size() - 1);
}

}  // namespace ns_MapManager
