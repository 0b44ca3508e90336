#include "CLocationTable.h"

#include "EngLittleEndian.h"
#include "EngVirtualPath.h"

#include <cstdio>
#include <cstring>

bool CLocationTable::DataFileName(const char* base, uint32_t index, char* out, size_t size)
{
    if (base == nullptr || index >= 26 * 100) {
        return false;
    }
    const int n = std::snprintf(out, size, "%s.%c%02u", base, static_cast<char>('a' + index / 100), index % 100);
    return n > 0 && static_cast<size_t>(n) < size;
}

int CLocationTable::Open(const char* base, int32_t tableNumber)
{
    Close();
    if (m_header.Open(base) == 0) {
        return 0;
    }
    m_table = tableNumber;
    if (OpenDataFiles(base) == 0 || OpenIndex() == 0) {
        Close();
        return 0;
    }
    m_open = true;
    return 1;
}

void CLocationTable::Close()
{
    for (CEngineStream& stream : m_files) {
        EngFileClose(&stream);
    }
    m_files.clear();
    m_header.Close();
    for (Page& page : m_cache) {
        page = Page{};
    }
    m_open = false;
}

int CLocationTable::OpenDataFiles(const char* base)
{
    const uint32_t count = m_header.HeaderU32(kFileCountOffset);
    // The letters run a to z: more files than that cannot be named.
    if (count > 26 * 100) {
        return 0;
    }
    m_files.resize(count);
    char name[kEngMaxPath + 1];
    for (uint32_t i = 0; i < count; ++i) {
        // Mapped once to know the file is there; the handle is given back until a cell is read.
        if (!DataFileName(base, i, name, sizeof name) || !EngFileOpen(name, &m_files[i]) || !EngFileMap(&m_files[i])) {
            return 0;
        }
        EngFileClose(&m_files[i]);
    }
    return 1;
}

int CLocationTable::OpenIndex()
{
    m_indexOffset = m_header.HeaderU32(kIndexOffsetOffset);
    uint8_t header[kIndexHeaderSize];
    if (!m_header.ReadAt(m_indexOffset, kIndexHeaderSize, header)) {
        return 0;
    }
    m_kind = EngLe32(header);
    const uint32_t size = EngLe16(header + 4);
    if (m_kind == 0) {
        m_capacity = 2 * size - 1;
    } else if (m_kind == 1) {
        m_capacity = size;
    } else {
        return 0;
    }
    if (size == 0 || m_capacity == 0) {
        return 0;
    }
    m_root = EngLe32(header + 8);
    return 1;
}

bool CLocationTable::LoadPage(uint32_t offset, Page& page)
{
    page = Page{};
    const uint32_t headerSize = m_kind == 0 ? 12 : 8;
    const uint64_t at = static_cast<uint64_t>(m_indexOffset) + offset;
    uint8_t header[12];
    if (at > 0xFFFFFFFFu || !m_header.ReadAt(static_cast<uint32_t>(at), headerSize, header)) {
        return false;
    }
    int32_t count = 0;
    if (m_kind == 0) {
        count = static_cast<int16_t>(EngLe16(header + 4));
        page.leaf = header[6] != 0;
    } else {
        count = EngLe16(header + 4);
        page.leaf = (EngLe16(header + 6) & 1) != 0;
    }
    // A count of 0 would read entry 0, a negative one runs the search wild, one above the
    // capacity reads into the children.
    if (count <= 0 || static_cast<uint32_t>(count) > m_capacity) {
        return false;
    }
    const uint64_t childrenAt = at + headerSize + static_cast<uint64_t>(m_capacity) * kEntrySize;
    if (childrenAt + (static_cast<uint64_t>(count) + 1) * 4 > m_header.GetSize()) {
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * kEntrySize);
    if (!m_header.ReadAt(static_cast<uint32_t>(at + headerSize), static_cast<uint32_t>(bytes.size()), bytes.data())) {
        return false;
    }
    page.entries.resize(static_cast<size_t>(count) * 4);
    for (size_t i = 0; i < page.entries.size(); ++i) {
        page.entries[i] = static_cast<int32_t>(EngLe32(bytes.data() + 4 * i));
    }
    std::vector<uint8_t> links((static_cast<size_t>(count) + 1) * 4);
    if (!m_header.ReadAt(static_cast<uint32_t>(childrenAt), static_cast<uint32_t>(links.size()), links.data())) {
        page = Page{};
        return false;
    }
    page.children.resize(static_cast<size_t>(count) + 1);
    for (size_t i = 0; i < page.children.size(); ++i) {
        page.children[i] = EngLe32(links.data() + 4 * i);
    }
    page.count = static_cast<uint16_t>(count);
    page.offset = offset;
    return true;
}

const CLocationTable::Page* CLocationTable::GetPage(uint32_t offset)
{
    Page* victim = &m_cache[0];
    for (Page& page : m_cache) {
        if (page.count != 0 && page.offset == offset) {
            ++m_hits;
            page.stamp = ++m_clock;
            return &page;
        }
        if (page.count == 0 || page.stamp < victim->stamp) {
            victim = &page;
        }
    }
    ++m_misses;
    if (!LoadPage(offset, *victim)) {
        return nullptr;
    }
    victim->stamp = ++m_clock;
    return victim;
}

int CLocationTable::Find(int32_t key1, int32_t key2, CLocationEntry* out)
{
    *out = CLocationEntry{};
    if (!m_open) {
        return 0;
    }
    auto less = [](int32_t a1, int32_t a2, int32_t b1, int32_t b2) { return a1 < b1 || (a1 == b1 && a2 < b2); };
    uint32_t offset = m_root;
    // A child link that leads back up would loop: a search goes at most this deep.
    for (uint32_t depth = 0; depth < kMaxDepth; ++depth) {
        const Page* page = GetPage(offset);
        if (page == nullptr) {
            return 0;
        }
        uint32_t lo = 0, hi = page->count;
        while (hi - lo > 1) {
            const uint32_t mid = (lo + hi) / 2;
            if (less(key1, key2, page->entries[4 * mid], page->entries[4 * mid + 1])) {
                hi = mid;
            } else {
                lo = mid;
            }
        }
        const int32_t* entry = &page->entries[4 * lo];
        if (entry[0] == key1 && entry[1] == key2) {
            *out = {m_table, entry[2], entry[3]};
            return 1;
        }
        if (page->leaf) {
            return 0;
        }
        offset = page->children[less(entry[0], entry[1], key1, key2) ? lo + 1 : lo];
    }
    return 0;
}

int CLocationTable::OpenCellStream(CEngineStream* out, const CLocationEntry& entry)
{
    if (entry.file < 0 || static_cast<uint32_t>(entry.file) >= m_files.size() || entry.offset < 0) {
        return 0;
    }
    if (!EngFileDuplicate(&m_files[entry.file], out)) {
        return 0;
    }
    if (!EngFileMap(out) || EngFileSeek(out, 0, entry.offset) != entry.offset) {
        EngFileClose(out);
        return 0;
    }
    return 1;
}
