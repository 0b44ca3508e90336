#include "CTextIniReader.h"

#include "CStringPairArray.h"
#include "EngFileStream.h"
#include "EngIniValues.h"
#include "EngMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLineBlank(char c)
{
    return IsBlank(c) || c == '\r' || c == '\n';
}

template <class Record>
bool NameBefore(const Record& a, const Record& b)
{
    return EngIniCompareFolded(a.name, b.name) < 0;
}

// The first record whose name folds equal to name, in a table sorted by folded name.
template <class Record>
Record* FindByName(Record* table, uint32_t count, const char* name)
{
    Record* const end = table + count;
    Record* found = std::lower_bound(table, end, name, [](const Record& record, const char* wanted) {
        return EngIniCompareFolded(record.name, wanted) < 0;
    });
    return found != end && EngIniCompareFolded(found->name, name) == 0 ? found : nullptr;
}

}  // namespace

IIniReader* CTextIniReader::Create()
{
    return new (std::nothrow) CTextIniReader;
}

CTextIniReader::~CTextIniReader()
{
    Free();
}

void CTextIniReader::Free()
{
    for (uint32_t i = 0; i < m_sectionCount; ++i) {
        EngFree(m_sections[i].keys);
    }
    EngFree(m_sections);
    EngFree(m_text);
    m_sections = nullptr;
    m_sectionCount = 0;
    m_text = nullptr;
    m_length = 0;
    m_indexed = false;
    m_indexFailed = false;
}

int CTextIniReader::Load(const char* path)
{
    Free();
    CEngineStream stream;
    if (!EngFileOpen(path, &stream) || !EngFileMap(&stream)) {
        EngFileClose(&stream);
        return 0;
    }
    const int32_t length = EngFileSeek(&stream, 2, 0);
    if (length > 0) {
        m_text = static_cast<char*>(EngAlloc(static_cast<size_t>(length) + 1));
    }
    if (m_text == nullptr || EngFileReadExact(&stream, 0, 0, length, m_text) != length) {
        EngFileClose(&stream);
        Free();
        return 0;
    }
    EngFileClose(&stream);
    m_length = static_cast<size_t>(length);
    m_text[m_length] = '\0';
    return 1;
}

// The "[" of the next header at or after position (a header's "[" is the first character of
// its line other than spaces and tabs), or the length when there is none.
size_t CTextIniReader::NextHeader(size_t position) const
{
    while (position < m_length) {
        while (position < m_length && IsBlank(m_text[position])) {
            ++position;
        }
        if (position < m_length && m_text[position] == '[') {
            return position;
        }
        // On to the start of the next line: after the next CR LF.
        const char* lineEnd = nullptr;
        for (size_t i = position; i + 1 < m_length; ++i) {
            if (m_text[i] == '\r' && m_text[i + 1] == '\n') {
                lineEnd = m_text + i;
                break;
            }
        }
        if (lineEnd == nullptr) {
            return m_length;
        }
        position = static_cast<size_t>(lineEnd - m_text) + 2;
    }
    return m_length;
}

bool CTextIniReader::EnsureIndexed()
{
    if (m_indexed || m_indexFailed) {
        return m_indexed;
    }
    if (m_text == nullptr) {
        m_indexFailed = true;
        return false;
    }
    // First pass: find and check the headers; the second one fills the table.
    uint32_t room = 0;
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t count = 0;
        size_t open = NextHeader(0);
        while (open < m_length) {
            const void* found = std::memchr(m_text + open + 1, ']', m_length - open - 1);
            if (found == nullptr) {
                break;
            }
            const size_t close = static_cast<size_t>(static_cast<const char*>(found) - m_text);
            if (close - open - 1 > kMaxSectionName) {
                m_indexFailed = true;
                return false;
            }
            if (close + kHeaderTail >= m_length) {
                break;   // no body can follow: not indexed
            }
            const size_t next = NextHeader(close + 1);
            if (count == kMaxSections || next - close >= kMaxSectionSpan) {
                m_indexFailed = true;
                return false;
            }
            if (pass == 1 && count < room) {
                char* nameStart = m_text + open + 1;
                char* nameEnd = m_text + close;
                while (nameStart < nameEnd && IsBlank(*nameStart)) {
                    ++nameStart;
                }
                while (nameEnd > nameStart && IsBlank(nameEnd[-1])) {
                    --nameEnd;
                }
                *nameEnd = '\0';
                const size_t span = next - close;
                m_sections[count] = Section{nameStart, m_text + close + kHeaderTail,
                                            span > kHeaderTail ? span - kHeaderTail : 0, nullptr, 0, false, false};
            }
            ++count;
            open = next;
        }
        if (pass == 0) {
            if (count > 0) {
                m_sections = static_cast<Section*>(EngAlloc(sizeof(Section) * count));
                if (m_sections == nullptr) {
                    m_indexFailed = true;
                    return false;
                }
            }
            room = count;
        } else {
            m_sectionCount = count < room ? count : room;
        }
    }
    std::stable_sort(m_sections, m_sections + m_sectionCount, NameBefore<Section>);
    m_indexed = true;
    return true;
}

CTextIniReader::Section* CTextIniReader::FindSection(const char* name)
{
    if (name == nullptr || !EnsureIndexed()) {
        return nullptr;
    }
    return FindByName(m_sections, m_sectionCount, name);
}

bool CTextIniReader::EnsureParsed(Section& section)
{
    if (section.parsed || section.failed) {
        return section.parsed;
    }
    char* const end = section.body + section.bodyLength;
    char* const textEnd = m_text + m_length;
    // First pass counts the key lines, the second cuts them out in place.
    uint32_t room = 0;
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t count = 0;
        char* line = section.body;
        while (line < end) {
            char* lineEnd = static_cast<char*>(std::memchr(line, '\r', static_cast<size_t>(end - line)));
            if (lineEnd == nullptr) {
                lineEnd = end;
            }
            char* first = line;
            while (first < lineEnd && IsLineBlank(*first)) {
                ++first;
            }
            const size_t column = std::min(static_cast<size_t>(lineEnd - line), kMaxKeyColumn);
            char* equals = first < lineEnd && *first != ';'
                               ? static_cast<char*>(std::memchr(line, '=', column))
                               : nullptr;
            // A value is terminated where its line ends; only the last line of the file may
            // end without a CR, on the buffer's terminator.
            if (equals != nullptr && (lineEnd < end || end == textEnd)) {
                if (pass == 1 && count < room) {
                    char* keyStart = line;
                    while (keyStart < equals && IsLineBlank(*keyStart)) {
                        ++keyStart;
                    }
                    char* keyEnd = equals;
                    while (keyEnd > keyStart && IsBlank(keyEnd[-1])) {
                        --keyEnd;
                    }
                    char* valueStart = equals + 1;
                    while (valueStart < lineEnd && IsBlank(*valueStart)) {
                        ++valueStart;
                    }
                    char* valueEnd = lineEnd;
                    while (valueEnd > valueStart && IsBlank(valueEnd[-1])) {
                        --valueEnd;
                    }
                    *keyEnd = '\0';
                    *valueEnd = '\0';
                    section.keys[count] = Key{keyStart, valueStart};
                }
                ++count;
            }
            line = lineEnd < end ? lineEnd + 2 : end;
        }
        if (pass == 0) {
            if (count > 0) {
                section.keys = static_cast<Key*>(EngAlloc(sizeof(Key) * count));
                if (section.keys == nullptr) {
                    section.failed = true;
                    return false;
                }
            }
            room = count;
        } else {
            section.keyCount = count < room ? count : room;
        }
    }
    std::stable_sort(section.keys, section.keys + section.keyCount, NameBefore<Key>);
    section.parsed = true;
    return true;
}

const char* CTextIniReader::FindValue(const char* section, const char* key)
{
    Section* found = FindSection(section);
    if (found == nullptr || key == nullptr || !EnsureParsed(*found)) {
        return nullptr;
    }
    const Key* entry = FindByName(found->keys, found->keyCount, key);
    return entry != nullptr ? entry->value : nullptr;
}

int CTextIniReader::GetInt(const char* section, const char* key, int defaultValue)
{
    const char* value = FindValue(section, key);
    return value != nullptr ? EngIniParseInt(value) : defaultValue;
}

int CTextIniReader::GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              uint32_t size)
{
    const char* value = FindValue(section, key);
    return EngIniCopyValue(value != nullptr ? value : defaultValue, buffer, size);
}

int CTextIniReader::GetNextString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                  uint32_t size)
{
    return GetString(section, key, defaultValue, buffer, size);
}

int CTextIniReader::GetSectionEntries(const char* section, CStringPairArray* list)
{
    Section* found = FindSection(section);
    if (found == nullptr || list == nullptr || !EnsureParsed(*found)) {
        return 0;
    }
    for (uint32_t i = 0; i < found->keyCount; ++i) {
        if (!list->Add(found->keys[i].name, found->keys[i].value)) {
            return 0;
        }
    }
    return 1;
}

bool CTextIniReader::HasSection(const char* section)
{
    Section* found = FindSection(section);
    return found != nullptr && EnsureParsed(*found);
}
