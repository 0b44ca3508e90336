#include "CMediaList.h"

#include <cstring>

namespace {

uint8_t g_mediaCategory = 0;

constexpr uint32_t kSimpleHeader = 8;       // not read, count, list value
constexpr uint32_t kSimpleEntryMin = 13;    // size, offset, name, text length
constexpr uint32_t kGroupedTable = 4;       // table offset and block count follow the kind
constexpr uint32_t kTableEntry = 8;         // list value, block offset
constexpr uint32_t kGroupHeader = 9;        // not read, name, item count, default category
constexpr uint32_t kGroupedItemMin = 12;    // not read, offset, size, category, text length
constexpr uint32_t kNameLength = 4;

// Reads of one mapped media file, each checked against the file's size; the first failure
// sticks.
class MediaReader {
public:
    explicit MediaReader(CEngineStream* stream) : m_stream(stream)
    {
        const int32_t end = EngFileSeek(stream, 2, 0);
        m_ok = end >= 0;
        m_size = m_ok ? static_cast<uint32_t>(end) : 0;
    }
    bool Ok() const { return m_ok; }
    uint32_t Size() const { return m_size; }
    // Bytes left from offset to the end of the file (0 past it).
    uint32_t Left(uint32_t offset) const { return offset < m_size ? m_size - offset : 0; }
    bool Fits(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }

    void Bytes(uint32_t offset, uint32_t length, void* out)
    {
        if (!m_ok || !Fits(offset, length) ||
            (length > 0 && EngFileReadExact(m_stream, 0, static_cast<int32_t>(offset), static_cast<int32_t>(length), out) !=
                               static_cast<int32_t>(length))) {
            m_ok = false;
            std::memset(out, 0, length);
        }
    }
    uint32_t U32(uint32_t offset)
    {
        uint8_t b[4];
        Bytes(offset, 4, b);
        return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    }
    uint16_t U16(uint32_t offset)
    {
        uint8_t b[2];
        Bytes(offset, 2, b);
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    uint8_t U8(uint32_t offset)
    {
        uint8_t b = 0;
        Bytes(offset, 1, &b);
        return b;
    }
    std::string Text(uint32_t offset, uint32_t length)
    {
        std::string text(length, '\0');
        if (length > 0) {
            Bytes(offset, length, text.data());
        }
        return text;
    }
    void Fail() { m_ok = false; }

private:
    CEngineStream* m_stream;
    uint32_t m_size = 0;
    bool m_ok = false;
};

std::string TrimmedName(std::string name)
{
    const char* blanks = " \t\r\n";
    const size_t first = name.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

// A duplicate of source, mapped for reading, and closed again when it goes.
class MappedCopy {
public:
    explicit MappedCopy(const CEngineStream& source) { m_ok = EngFileDuplicate(&source, &stream) && EngFileMap(&stream); }
    ~MappedCopy() { EngFileClose(&stream); }
    MappedCopy(const MappedCopy&) = delete;
    MappedCopy& operator=(const MappedCopy&) = delete;
    bool Ok() const { return m_ok; }
    CEngineStream stream;

private:
    bool m_ok = false;
};

}   // namespace

void EngSetMediaCategory(uint8_t category)
{
    g_mediaCategory = category;
}

uint8_t EngGetMediaCategory()
{
    return g_mediaCategory;
}

int CImageFile::Open(CImageFile& file, const char* path)
{
    file.kind = 0;
    if (!EngFileOpen(path, &file.stream) || !EngFileMap(&file.stream)) {
        return 0;
    }
    MediaReader reader(&file.stream);
    const uint32_t kind = reader.U32(0);
    EngFileClose(&file.stream);
    if (!reader.Ok() || (kind != kMediaKindSimple && kind != kMediaKindGrouped)) {
        return 0;
    }
    file.kind = static_cast<int32_t>(kind);
    return 1;
}

CMediaItem::~CMediaItem()
{
    EngFileClose(&m_stream);
}

int CMediaItem::AttachStream(const CEngineStream& source)
{
    return EngFileDuplicate(&source, &m_stream);
}

uint32_t CMediaItem::Seek(int origin, int64_t value)
{
    int64_t base = 0;
    if (origin == 1) {
        base = m_position;
    } else if (origin == 2) {
        base = m_size;
    }
    const int64_t target = base + value;
    m_position = target < 0 ? 0 : (target > m_size ? m_size : static_cast<uint32_t>(target));
    return m_position;
}

uint32_t CMediaItem::Read(void* buffer, uint32_t size)
{
    const uint32_t left = m_size - m_position;
    const uint32_t length = size < left ? size : left;
    if (length == 0 || buffer == nullptr || !EngFileMap(&m_stream)) {
        return 0;
    }
    const int32_t read = EngFileReadAt(&m_stream, 0, static_cast<int32_t>(m_offset + m_position),
                                       static_cast<int32_t>(length), buffer);
    if (read <= 0) {
        return 0;
    }
    m_position += static_cast<uint32_t>(read);
    return static_cast<uint32_t>(read);
}

CMediaList::~CMediaList() = default;

const char* CSimpleMediaList::GetName(uint32_t index) const
{
    return index < m_entries.size() ? m_entries[index].name.c_str() : nullptr;
}

const char* CSimpleMediaList::GetText(uint32_t index) const
{
    return index < m_entries.size() ? m_entries[index].text.c_str() : nullptr;
}

std::unique_ptr<CMediaItem> CSimpleMediaList::OpenItem(uint32_t index) const
{
    if (index >= m_entries.size()) {
        return nullptr;
    }
    const Entry& e = m_entries[index];
    auto item = std::make_unique<CMediaItem>(e.name, e.text, kMediaAnyCategory, e.offset, e.size);
    if (!item->AttachStream(m_stream)) {
        return nullptr;
    }
    return item;
}

int CSimpleMediaList::Load(const CImageFile& file, uint32_t a)
{
    if (!EngFileDuplicate(&file.stream, &m_stream)) {
        return 0;
    }
    MappedCopy copy(file.stream);
    if (!copy.Ok()) {
        return 0;
    }
    MediaReader reader(&copy.stream);
    if (!reader.Fits(a, kSimpleHeader)) {
        return 0;
    }
    const uint32_t count = reader.U16(a + 2);
    m_listValue = reader.U32(a + 4);
    // Each entry takes at least its fixed part: a count the file cannot hold fails at once.
    if (!reader.Ok() || count > reader.Left(a + kSimpleHeader) / kSimpleEntryMin) {
        return 0;
    }
    m_entries.clear();
    m_entries.reserve(count);
    uint32_t at = a + kSimpleHeader;
    for (uint32_t i = 0; i < count; ++i) {
        Entry e;
        e.size = reader.U32(at);
        e.offset = reader.U32(at + 4);
        e.name = TrimmedName(reader.Text(at + 8, kNameLength));
        const uint8_t length = reader.U8(at + 12);
        e.text = reader.Text(at + 13, length);
        at += kSimpleEntryMin + length;
        if (!reader.Ok() || !reader.Fits(e.offset, e.size)) {
            return 0;
        }
        m_entries.push_back(std::move(e));
    }
    return 1;
}

int CGroupedMediaList::ChooseItem(const Group& group, uint8_t category)
{
    int any = -1;
    int byDefault = -1;
    for (size_t i = 0; i < group.items.size(); ++i) {
        const uint8_t c = group.items[i].category;
        if (c == category) {
            return static_cast<int>(i);
        }
        if (c == kMediaAnyCategory) {
            any = static_cast<int>(i);
        }
        if (c == group.defaultCategory) {
            byDefault = static_cast<int>(i);
        }
    }
    return any >= 0 ? any : byDefault;
}

bool CGroupedMediaList::Locate(uint32_t index, uint32_t* group, uint32_t* item) const
{
    if (m_groupedMode == 0) {
        if (index >= m_chosen.size()) {
            return false;
        }
        *group = m_chosen[index].first;
        *item = m_chosen[index].second;
        return true;
    }
    for (uint32_t g = 0; g < m_groups.size(); ++g) {
        const auto count = static_cast<uint32_t>(m_groups[g].items.size());
        if (index < count) {
            *group = g;
            *item = index;
            return true;
        }
        index -= count;
    }
    return false;
}

uint32_t CGroupedMediaList::GetCount() const
{
    if (m_groupedMode == 0) {
        return static_cast<uint32_t>(m_chosen.size());
    }
    uint32_t total = 0;
    for (const Group& g : m_groups) {
        total += static_cast<uint32_t>(g.items.size());
    }
    return total;
}

const char* CGroupedMediaList::GetName(uint32_t index) const
{
    uint32_t g = 0;
    uint32_t i = 0;
    return Locate(index, &g, &i) ? m_groups[g].name.c_str() : nullptr;
}

const char* CGroupedMediaList::GetText(uint32_t index) const
{
    uint32_t g = 0;
    uint32_t i = 0;
    return Locate(index, &g, &i) ? m_groups[g].items[i].text.c_str() : nullptr;
}

uint32_t CGroupedMediaList::GetCategory(uint32_t index) const
{
    uint32_t g = 0;
    uint32_t i = 0;
    return Locate(index, &g, &i) ? m_groups[g].items[i].category : kMediaAnyCategory;
}

std::unique_ptr<CMediaItem> CGroupedMediaList::OpenItem(uint32_t index) const
{
    uint32_t g = 0;
    uint32_t i = 0;
    if (!Locate(index, &g, &i)) {
        return nullptr;
    }
    const Item& it = m_groups[g].items[i];
    auto item = std::make_unique<CMediaItem>(m_groups[g].name, it.text, it.category, it.offset, it.size);
    if (!item->AttachStream(m_stream)) {
        return nullptr;
    }
    return item;
}

int CGroupedMediaList::Load(const CImageFile& file, uint32_t k)
{
    if (!EngFileDuplicate(&file.stream, &m_stream)) {
        return 0;
    }
    MappedCopy copy(file.stream);
    if (!copy.Ok()) {
        return 0;
    }
    MediaReader reader(&copy.stream);
    const uint32_t table = reader.U32(kGroupedTable);
    const uint32_t blocks = reader.U32(kGroupedTable + 4);
    if (!reader.Ok() || k >= blocks || !reader.Fits(table + uint64_t{k} * kTableEntry, kTableEntry)) {
        return 0;
    }
    const uint32_t entry = table + k * kTableEntry;
    m_listValue = reader.U32(entry);
    const uint32_t block = reader.U32(entry + 4);
    const uint32_t groups = reader.U16(block + 2);
    if (!reader.Ok() || !reader.Fits(block + uint64_t{4}, uint64_t{groups} * 4)) {
        return 0;
    }
    m_groups.clear();
    m_groups.reserve(groups);
    for (uint32_t g = 0; g < groups; ++g) {
        const uint32_t at = reader.U32(block + 4 + 4 * g);
        Group group;
        group.name = TrimmedName(reader.Text(at + 2, kNameLength));
        const uint32_t items = reader.U16(at + 6);
        group.defaultCategory = reader.U8(at + 8);
        if (!reader.Ok() || items > reader.Left(at + kGroupHeader) / kGroupedItemMin) {
            return 0;
        }
        uint32_t pos = at + kGroupHeader;
        for (uint32_t i = 0; i < items; ++i) {
            Item item;
            item.offset = reader.U32(pos + 2);
            item.size = reader.U32(pos + 6);
            item.category = reader.U8(pos + 10);
            const uint8_t length = reader.U8(pos + 11);
            item.text = reader.Text(pos + 12, length);
            pos += kGroupedItemMin + length;
            if (!reader.Ok() || !reader.Fits(item.offset, item.size)) {
                return 0;
            }
            group.items.push_back(std::move(item));
        }
        m_groups.push_back(std::move(group));
    }
    const uint8_t category = EngGetMediaCategory();
    m_chosen.clear();
    for (uint32_t g = 0; g < m_groups.size(); ++g) {
        const int chosen = ChooseItem(m_groups[g], category);
        if (chosen >= 0) {
            m_chosen.emplace_back(g, static_cast<uint32_t>(chosen));
        }
    }
    return 1;
}

std::unique_ptr<CMediaList> CreateMediaList(const CImageFile& file, uint32_t idPart)
{
    std::unique_ptr<CMediaList> list;
    if (file.kind == kMediaKindSimple) {
        list = std::make_unique<CSimpleMediaList>();
    } else if (file.kind == kMediaKindGrouped) {
        list = std::make_unique<CGroupedMediaList>();
    } else {
        return nullptr;
    }
    return list->Load(file, idPart) ? std::move(list) : nullptr;
}
