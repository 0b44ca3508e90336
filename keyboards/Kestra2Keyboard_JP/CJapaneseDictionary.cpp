#include "CJapaneseDictionary.h"

#include <cstring>
#include <string_view>

namespace {

uint32_t ReadU32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Keys compare as unsigned units, zero-padded to the compared length.
int ComparePrefix(const std::u16string& key, const std::array<char16_t, 4>& entry, int units)
{
    for (int i = 0; i < units; ++i) {
        const char16_t a = i < int(key.size()) ? key[i] : u'\0';
        if (a != entry[i])
            return a < entry[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace

std::u16string CJapaneseDictionary::PathBeside(const std::u16string& programPath)
{
    // The program's path as the device gives it: at most 260 units.
    const std::u16string path = programPath.substr(0, 260);
    const std::size_t app = path.find(u"\\APP\\");
    const std::u16string root = app == std::u16string::npos ? u"HDD" : path.substr(0, app);
    return root + u"\\APP\\jdic.mkd";
}

std::unique_ptr<CJapaneseDictionary> CJapaneseDictionary::Open(std::u16string path)
{
    std::unique_ptr<CJapaneseDictionary> reader(new CJapaneseDictionary());
    if (!reader->ReadHeader(path))
        return nullptr;
    return reader;
}

CJapaneseDictionary::~CJapaneseDictionary() = default;

bool CJapaneseDictionary::ReadExactly(void* target, uint64_t bytes)
{
    auto* out = static_cast<uint8_t*>(target);
    while (bytes > 0) {
        const uint32_t chunk = uint32_t(std::min<uint64_t>(bytes, 0x7FFFFFFF));
        const std::optional<uint32_t> got = m_file->Read(out, chunk);
        if (!got || *got == 0)
            return false;
        out += *got;
        bytes -= *got;
    }
    return true;
}

bool CJapaneseDictionary::ReadIndex(std::vector<IndexEntry>& index, uint32_t count)
{
    std::vector<uint8_t> bytes(std::size_t(count) * kEntryBytes);
    if (!ReadExactly(bytes.data(), bytes.size()))
        return false;
    index.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = bytes.data() + std::size_t(i) * kEntryBytes;
        for (int u = 0; u < 4; ++u)
            index[i].key[u] = char16_t(entry[2 * u] | entry[2 * u + 1] << 8);
        index[i].offset = int32_t(ReadU32(entry + 8));
    }
    return true;
}

bool CJapaneseDictionary::ReadHeader(const std::u16string& path)
{
    m_file = cvnHost::OpenFile(path, cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting,
                               cvnHost::Sharing::ReadWrite);
    if (!m_file)
        return false;
    const std::optional<cvnHost::FileStat> stat = m_file->Stat();
    if (!stat || stat->directory)
        return false;
    m_fileSize = stat->size;
    // A short file is no dictionary: its header would be partly made up.
    if (m_fileSize < kHeaderBytes || !ReadExactly(m_header.data(), kHeaderBytes))
        return false;
    if (std::memcmp(m_header.data(), "#MKD", 4) != 0)
        return false;
    const uint64_t count1 = ReadU32(m_header.data() + 12);
    const int64_t maxBlockBytes = int32_t(ReadU32(m_header.data() + 16));
    const uint64_t count2 = ReadU32(m_header.data() + 20);
    // 64-bit sums: the counts come from the file and must not wrap.
    const uint64_t tablesEnd = kHeaderBytes + kEntryBytes * (count1 + count2);
    if (tablesEnd > m_fileSize || maxBlockBytes < 0 || uint64_t(maxBlockBytes) > m_fileSize)
        return false;
    if (!ReadIndex(m_index1, uint32_t(count1)) || !ReadIndex(m_index2, uint32_t(count2)))
        return false;
    // Every block runs from its offset to the next one's: they must ascend inside the file.
    int64_t previous = int64_t(tablesEnd);
    for (const IndexEntry& entry : m_index1) {
        if (entry.offset < previous || uint64_t(entry.offset) > m_fileSize)
            return false;
        previous = entry.offset;
    }
    m_bufferUnits = int(maxBlockBytes / 2 + 1);
    m_buffer.assign(std::size_t(m_bufferUnits), u'\0');
    return true;
}

const CJapaneseDictionary::IndexEntry* CJapaneseDictionary::Find(const std::vector<IndexEntry>& index,
                                                                 const std::u16string& key, int units)
{
    std::size_t first = 0;
    std::size_t count = index.size();
    while (count != 0) {
        const std::size_t half = count / 2;
        const std::size_t mid = first + half;
        const int order = ComparePrefix(key, index[mid].key, units);
        if (order == 0)
            return &index[mid];
        if (order > 0) {
            first = mid + 1;
            count = (count - 1) / 2;
        } else {
            count = half;
        }
    }
    return nullptr;
}

std::u16string CJapaneseDictionary::Lookup(std::u16string key)
{
    const IndexEntry* block = Find(m_index1, key, 2);
    if (!block)
        return {};
    int64_t start = block->offset;
    const std::size_t next1 = std::size_t(block - m_index1.data()) + 1;
    const int64_t blockEnd = next1 < m_index1.size() ? m_index1[next1].offset : int64_t(m_fileSize);
    int64_t end = blockEnd;
    if ((end - start) / 2 >= m_bufferUnits) {
        if (const IndexEntry* part = Find(m_index2, key, 4)) {
            if (part->offset >= 0)
                start = part->offset;
            const std::size_t next2 = std::size_t(part - m_index2.data()) + 1;
            end = next2 < m_index2.size() && m_index2[next2].offset >= 0 ? m_index2[next2].offset : blockEnd;
        }
    }
    // Index-2 offsets are only read here: a part must lie inside the file, in order.
    if (start < 0 || end < start || uint64_t(end) > m_fileSize)
        return {};
    const int64_t length = end - start;
    if (length / 2 >= m_bufferUnits)
        return {};
    const std::size_t units = std::size_t(length / 2);
    if (start != m_cachedOffset || length != m_cachedLength) {
        m_cachedOffset = -1;
        m_cachedLength = -1;
        if (!m_file->Seek(start, 0) || !ReadExactly(m_buffer.data(), uint64_t(length)))
            return {};
        ++m_blockReads;
        m_buffer[units] = u'\0';
        m_cachedOffset = start;
        m_cachedLength = length;
    }
    // The block ends at its first zero unit, as a C string would.
    std::u16string_view text(m_buffer.data(), units);
    text = text.substr(0, text.find(u'\0'));
    const std::size_t n = key.size();
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(key, from);
        if (at == std::u16string_view::npos)
            return {};
        if ((at == 0 || text[at - 1] == u';') && at + n < text.size() && text[at + n] == u'=') {
            const std::size_t value = at + n + 1;
            const std::size_t stop = text.find(u';', value);
            if (stop == std::u16string_view::npos)
                return {};
            return std::u16string(text.substr(value, stop - value));
        }
        // Always forward, also for an empty key.
        from = at + (n > 0 ? n : 1);
    }
}
