#include "CNameListSearch.h"

#include "DbStreetNames.h"
#include "EngText.h"
#include "EngVirtualPath.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kAreaBits = 0x1FFFFFFF;
constexpr uint32_t kAreaBit29 = 1u << 29;
constexpr uint32_t kAreaBit30 = 1u << 30;
constexpr uint32_t kOptionTypeWord = 0x400;
constexpr uint32_t kOptionSuffix = 0x100;
constexpr size_t kFieldBytes = 101;

bool HasSpace(const char* text) { return std::strchr(text, ' ') != nullptr; }

// Copies at most size - 1 bytes, cut back to a whole character.
void CopyCut(char* out, size_t size, const char* text, uint32_t codePage)
{
    size_t used = 0;
    const char* at = text;
    while (*at != '\0') {
        const int length = EngUtf8CharLen(at, codePage);
        if (used + static_cast<size_t>(length) + 1 > size) {
            break;
        }
        used += static_cast<size_t>(length);
        at += length;
    }
    std::memcpy(out, text, used);
    out[used] = '\0';
}

}  // namespace

CNameListSearch::CNameListSearch(const EngFileCallbacks* ops) : m_reader(ops) {}

CNameListSearch::~CNameListSearch() = default;

uint32_t CNameListSearch::CodePage() const
{
    return m_collation != nullptr ? static_cast<uint32_t>(m_collation->GetCodePage()) : 1252;
}

size_t CNameListSearch::Chars(const char* text) const { return EngTextLength(text, CodePage()); }

int32_t CNameListSearch::Flags()
{
    if (m_flags == -1) {
        m_flags = m_reader.GetFlags();
    }
    return std::max(m_flags, 0);
}

void CNameListSearch::Normalise(const char* text, size_t count, char* out, size_t outSize, size_t* outBytes)
{
    m_collation->CopyPrefix(text, count, out, outSize, outBytes, false, HyphensMapped());
}

std::string CNameListSearch::FileName(int kind, const char* code, uint32_t areaKey)
{
    const std::string head = code != nullptr ? std::string(code).substr(0, 2) : std::string();
    const bool bit29 = (areaKey & kAreaBit29) != 0;
    const bool bit30 = (areaKey & kAreaBit30) != 0;
    switch (kind) {
    case 1:
    case 6:
        return head + "_map.nlt";
    case 7:
        return bit29 ? head + "_striz.nlt" : bit30 ? head + "nlt" : head + "_strpl.nlt";
    case 8:
        return bit29 ? head + "_fsniz.nlt" : bit30 ? head + "nlt" : head + "_fsnic.nlt";
    default:
        return {};
    }
}

int32_t CNameListSearch::OpenByMapEntry(int kind, INameListDatabase* entry, const char* entryName, int* stateOut)
{
    m_state = 2;
    m_kind = 0;
    m_flags = -1;
    m_database = nullptr;
    if (entry == nullptr || entryName == nullptr || std::strlen(entryName) < 5) {
        if (stateOut != nullptr) {
            *stateOut = m_state;
        }
        return kWrongState;
    }
    m_collation = entry->NameCollation();
    if (m_collation == nullptr) {
        return kNoCollation;
    }
    m_database = entry;
    int32_t result = kOk;
    int r = 0;
    if (kind == 1 || kind == 6) {
        char path[kPathBytes];
        if (EngMakeVirtualPath(entryName, "gplace.nlt", path, sizeof(path)) == 1) {
            r = m_reader.OpenList(path, 2, kind == 1 ? 1 : 5);
        }
        if (!entry->HasIndex()) {
            result = kWrongState;
        } else if (kind == 6) {
            if (!entry->HasPostalIndex()) {
                result = kWrongState;
            } else {
                entry->UsePostalIndex();
            }
        }
        if (result == kOk && r == 3) {
            m_state = 0;
            m_kind = kind;
        }
    }
    if (result == kOk && m_state != 0) {
        if (stateOut != nullptr) {
            m_state = 1;
            m_kind = kind;
        } else {
            result = kNoList;
        }
    }
    if (stateOut != nullptr) {
        *stateOut = m_state;
    }
    return result;
}

int32_t CNameListSearch::OpenByMap(int kind, INameListDatabase* map, int* stateOut)
{
    return Open(kind, map, kNoArea, stateOut);
}

int32_t CNameListSearch::Open(int kind, INameListDatabase* map, uint32_t areaKey, int* stateOut)
{
    m_kind = 0;
    m_flags = -1;
    m_collation = map != nullptr ? map->NameCollation() : nullptr;
    m_state = 2;
    if (m_collation == nullptr) {
        return kNoCollation;
    }
    m_database = map;
    int32_t result = kOk;
    int r = 0;
    const char* container = map->ContainerPath();
    auto pathOf = [&](char* path) {
        const std::string name = FileName(kind, map->MapCode(), areaKey);
        return container != nullptr && !name.empty() &&
               EngMakeVirtualPath(container, name.c_str(), path, kPathBytes) == 1;
    };
    char path[kPathBytes];
    if (kind == 1 || kind == 6) {
        if (pathOf(path)) {
            r = m_reader.OpenList(path, 2, kind == 1 ? 1 : 5);
        }
        if (kind == 6) {
            if (!map->HasIndex() || !map->HasPostalIndex()) {
                result = kWrongState;
            } else {
                map->UsePostalIndex();
            }
        }
    } else if (kind == 7 || kind == 8) {
        if ((areaKey & kAreaBits) == kAreaBits) {
            result = kWrongState;
        } else {
            m_areaKey = areaKey;
            if (pathOf(path)) {
                r = m_reader.OpenKeyed(path, 2);
            }
            if ((areaKey & (kAreaBit29 | kAreaBit30)) == (kAreaBit29 | kAreaBit30)) {
                if (!map->HasIndex() || !map->HasPostalIndex()) {
                    result = kWrongState;
                } else {
                    map->UsePostalIndex();
                }
            }
            if (kind == 8) {
                m_afterTypeWord.Clear();
                m_wholeText.Clear();
                m_answered = false;
                m_words = map->TypeWords();
            }
        }
    }
    if (result != kWrongState) {
        if (r == 3 && kind >= 1) {
            m_state = 0;
            m_kind = kind;
        } else if (stateOut != nullptr && (kind == 1 || kind == 6 || kind == 7 || kind == 8)) {
            m_state = 1;
            m_kind = kind;
        } else {
            result = kNoList;
        }
    }
    if (stateOut != nullptr) {
        *stateOut = m_state;
    }
    return result;
}

// ---- Letters --------------------------------------------------------------------------------

uint16_t CNameListSearch::GetNextLetters(const char* prefix, CLetterList& list)
{
    list.Clear();
    list.fromFile = 1;
    if (m_collation == nullptr || m_state == 2 || m_kind == 0) {
        return 0;
    }
    list.codePage = CodePage();
    Flags();
    // A prefix whose normal form does not fit whole gives no letters.
    const char* text = prefix != nullptr ? prefix : "";
    if (std::strlen(text) >= kPrefixBytes) {
        return 0;
    }
    char wide[4 * kPrefixBytes];
    size_t bytes = 0;
    Normalise(text, Chars(text), wide, sizeof(wide), &bytes);
    if (bytes >= kPrefixBytes) {
        return 0;
    }
    const char* p = wide;
    switch (m_kind) {
    case 1:
    case 6:
        if (m_state == 0 && m_reader.NextLetters(p, list) == 1) {
            break;
        }
        if (m_state == 1 || *p != '\0') {
            DatabaseCityLetters(p, list);
        }
        break;
    case 7:
        StreetLetters(p, list, false);
        break;
    case 8:
        FullStreetLetters(p, list);
        break;
    default:
        break;
    }
    // A list offering '-' also offers the collation's form of it.
    if (list.Contains("-", 1)) {
        char form[8];
        size_t formBytes = 0;
        m_collation->CopyPrefix("-", 1, form, sizeof(form), &formBytes, false, true);
        if (formBytes > 0 && !list.Contains(form, formBytes)) {
            list.Append(form, formBytes);
        }
    }
    return list.Count();
}

void CNameListSearch::AddNextLetter(const char* name, size_t typed, std::string& last, CLetterList& list)
{
    if (list.matchCount < UINT16_MAX) {
        ++list.matchCount;
    }
    const uint32_t codePage = CodePage();
    const char* rest = EngTextPrefixBytes(name, typed, codePage);
    if (rest == nullptr) {
        return;
    }
    if (m_collation->CompareN(rest, last.c_str(), 1, false) == 0) {
        return;   // consecutive names often share it
    }
    last.assign(rest, static_cast<size_t>(EngUtf8CharLen(rest, codePage)));
    char ch[16];
    size_t bytes = 0;
    Normalise(rest, 1, ch, sizeof(ch), &bytes);
    if (bytes > 0 && static_cast<uint8_t>(ch[0]) >= 0x20 && !list.Contains(ch, bytes)) {
        list.Append(ch, bytes);
    }
}

void CNameListSearch::DatabaseCityLetters(const char* prefix, CLetterList& list)
{
    list.fromFile = 0;
    if (m_database == nullptr || !m_database->HasIndex()) {
        return;
    }
    const size_t n = Chars(prefix);
    std::string last;
    m_database->CityNames(prefix, [&](const char* name) {
        if (name != nullptr) {
            AddNextLetter(name, n, last, list);
        }
    });
}

bool CNameListSearch::StreetLetters(const char* prefix, CLetterList& list, bool fileOnly)
{
    if (fileOnly || m_state == 0) {
        const uint32_t area = m_areaKey & kAreaBits;
        const int32_t key = area == kAreaBits ? -1 : static_cast<int32_t>(area);
        if (m_reader.NextLettersForKey(prefix, key, list) == 1) {
            return true;
        }
    }
    if (!fileOnly && (m_state == 1 || *prefix != '\0')) {
        list.fromFile = 0;
        if (m_database != nullptr) {
            const size_t n = Chars(prefix);
            std::string last;
            m_database->StreetNames(m_areaKey, prefix, [&](const char* name) {
                if (name != nullptr) {
                    AddNextLetter(name, n, last, list);
                }
            });
        }
    }
    return false;
}

uint16_t CNameListSearch::LettersFromWords(const char* prefix, uint16_t first, uint16_t end, CLetterList& list)
{
    list.Reset();
    uint16_t result = kNoWord;
    if (end == 0 || m_words == nullptr) {
        return result;
    }
    end = std::min(end, m_words->Count());
    const size_t n = Chars(prefix);
    for (uint16_t i = first; i < end; ++i) {
        const char* word = m_words->Word(i);
        if (word == nullptr || m_collation->CompareN(word, prefix, n, true) != 0) {
            continue;
        }
        if (list.matchCount < UINT16_MAX) {
            ++list.matchCount;
        }
        const char* rest = EngTextPrefixBytes(word, n, CodePage());
        char ch[16];
        size_t bytes = 0;
        Normalise(rest, 1, ch, sizeof(ch), &bytes);
        if (bytes == 0) {
            result = i;
        } else if (static_cast<uint8_t>(ch[0]) >= 0x20 && !list.Contains(ch, bytes)) {
            list.Append(ch, bytes);
        }
    }
    return result;
}

uint16_t CNameListSearch::LongestWordRun(char* text, uint16_t end, int32_t* position)
{
    CLetterList scratch;
    char* space = std::strrchr(text, ' ');
    if (space == nullptr) {
        *position = -1;
        return LettersFromWords(text, 0, end, scratch);
    }
    const int32_t lastSpace = static_cast<int32_t>(space - text);
    while (space != nullptr) {
        *space = '\0';
        const uint16_t found = LettersFromWords(text, 0, end, scratch);
        *space = ' ';
        if (found != kNoWord) {
            *position = static_cast<int32_t>(space - text);
            return found;
        }
        char* earlier = space;
        space = nullptr;
        while (earlier > text) {
            --earlier;
            if (*earlier == ' ') {
                space = earlier;
                break;
            }
        }
    }
    *position = lastSpace;
    return kNoWord;
}

uint16_t CNameListSearch::GetWordCount() const { return m_words != nullptr ? m_words->Count() : 0; }

uint16_t CNameListSearch::FindWord(const char* text)
{
    if (m_words == nullptr || m_collation == nullptr || text == nullptr) {
        return kNoWord;
    }
    CLetterList scratch;
    return m_words->MainIndex(LettersFromWords(text, 0, m_words->Count(), scratch));
}

int32_t CNameListSearch::FindWordEnd(const char* text)
{
    if (m_words == nullptr || m_collation == nullptr || text == nullptr || !HasSpace(text)) {
        return -1;
    }
    char copy[4 * kPrefixBytes];
    if (std::strlen(text) >= sizeof(copy)) {
        return -1;
    }
    std::strcpy(copy, text);
    int32_t position = -1;
    return LongestWordRun(copy, m_words->Count(), &position) == kNoWord ? -1 : position;
}

void CNameListSearch::MergeLetters(const CLetterList& from, CLetterList& into, uint32_t codePage)
{
    const char* at = from.Data();
    const char* end = at + from.Length();
    while (at < end) {
        const int length = EngUtf8CharLen(at, codePage);
        if (length <= 0) {
            break;
        }
        if (!into.Contains(at, static_cast<size_t>(length))) {
            into.Append(at, static_cast<size_t>(length));
        }
        at += length;
    }
    into.matchCount = std::max(into.matchCount, from.matchCount);
}

void CNameListSearch::AppendSpaceIfMissing(CLetterList& list)
{
    if (!list.Contains(" ", 1)) {
        list.Append(" ", 1);
    }
}

// ---- Full street names ----------------------------------------------------------------------

bool CNameListSearch::AskFile(const char* prefix, CLetterList& list)
{
    StreetLetters(prefix, list, true);
    return list.matchCount != 0 && list.fromFile != 0;
}

void CNameListSearch::FullStreetLetters(const char* p, CLetterList& out)
{
    m_answered = false;
    const int32_t flags = Flags();
    const uint16_t wordCount = GetWordCount();
    const uint16_t canonical = m_words != nullptr ? std::min(m_words->MainCount(), wordCount) : 0;
    if (HasSpace(p)) {
        m_answered = AskFile(p, out);
        if (!m_answered) {
            RewriteTypeWord(p, out);
        }
        if (!m_answered) {
            CLetterList fresh;
            CandidatesForText(p, fresh);
            MergeLetters(fresh, out, CodePage());
        }
    } else {
        m_answered = AskFile(p, out);
        if (!m_answered) {
            CandidatesForText(p, out);
            if ((flags & 2) == 0) {
                CLetterList fresh;
                if (LettersFromWords(p, canonical, wordCount, fresh) != kNoWord) {
                    AppendSpaceIfMissing(fresh);
                }
                MergeLetters(fresh, out, CodePage());
            }
        }
        const size_t n = Chars(p);
        if (m_answered && *p != '\0' && (flags & 2) == 0) {
            for (uint16_t i = 0; i < canonical; ++i) {
                const char* word = m_words->Word(i);
                if (word == nullptr || m_collation->CompareN(word, p, n, true) != 0) {
                    continue;
                }
                bool wanted = Chars(word) == n;
                if (!wanted) {
                    char ch[16];
                    size_t bytes = 0;
                    m_collation->CopyPrefix(EngTextPrefixBytes(word, n, CodePage()), 1, ch, sizeof(ch), &bytes,
                                            false, true);
                    wanted = bytes > 0 && !out.Contains(ch, bytes);
                }
                if (!wanted) {
                    continue;
                }
                CLetterList fresh;
                fresh.Reset();
                std::string last;
                for (uint16_t j = canonical; j < wordCount; ++j) {
                    const char* variant = m_words->Word(j);
                    // A variant that does not begin with the text cannot follow it.
                    if (variant != nullptr && FindWord(variant) == i &&
                        m_collation->CompareN(variant, p, n, true) == 0) {
                        AddNextLetter(variant, n, last, fresh);
                    }
                }
                MergeLetters(fresh, out, CodePage());
            }
        }
        if (out.Count() == 0 && (flags & 1) == 0) {
            AppendSpaceIfMissing(out);
        }
    }
    if (!m_answered && (flags & 1) == 0) {
        CLetterList fresh;
        if (LettersFromWords(p, 0, wordCount, fresh) != kNoWord && !fresh.Contains(" ", 1)) {
            fresh.Append(" ", 1);
        }
        MergeLetters(fresh, out, CodePage());
    }
    out.fromFile = m_answered ? 1 : 0;
}

void CNameListSearch::RewriteTypeWord(const char* p, CLetterList& out)
{
    if (m_words == nullptr) {
        return;
    }
    char copy[kPrefixBytes];
    CopyCut(copy, sizeof(copy), p, CodePage());
    int32_t position = -1;
    const uint16_t found = LongestWordRun(copy, m_words->Count(), &position);
    if (found == kNoWord || position < 0) {
        return;
    }
    const char* word = m_words->Word(m_words->MainIndex(found));
    if (word == nullptr) {
        return;
    }
    // T: the canonical word (at most 100 characters) and the typed rest from its space; 103
    // bytes at most, else no rewrite.
    char t[104];
    size_t bytes = 0;
    Normalise(word, std::min<size_t>(Chars(word), kDbNameChars), t, sizeof(t), &bytes);
    const char* rest = copy + position;
    if (bytes + std::strlen(rest) + 1 > sizeof(t)) {
        return;
    }
    std::strcpy(t + bytes, rest);
    const char* behind = t + bytes + (*rest == ' ' ? 1 : 0);
    if ((Flags() & 2) == 0) {
        CLetterList fresh;
        StreetLetters(t, fresh, true);
        if (fresh.matchCount != 0 && fresh.fromFile != 0) {
            m_answered = true;
            MergeLetters(fresh, out, CodePage());
        }
    }
    if (!m_answered) {
        CLetterList fresh;
        CandidatesAfterTypeWord(t, behind, fresh);
        MergeLetters(fresh, out, CodePage());
    }
}

void CNameListSearch::CandidatesAfterTypeWord(const char* text, const char* rest, CLetterList& out)
{
    CStreetCandidateList& list = m_afterTypeWord;
    const bool reuse = list.valid && std::strncmp(list.key.c_str(), text, list.key.size()) == 0;
    if (!reuse) {
        list.Clear();
        if (*rest == '\0' && (Flags() & 1) != 0) {
            // A type word alone asks nothing; the next text queries afresh.
            list.key = text;
        } else {
            char fields[4][kFieldBytes] = {};
            const size_t wordBytes = static_cast<size_t>(rest - text) - (rest > text && rest[-1] == ' ' ? 1 : 0);
            std::string head(text, std::min(wordBytes, kFieldBytes - 1));
            CopyCut(fields[0], kFieldBytes, head.c_str(), CodePage());
            CopyCut(fields[3], kFieldBytes, rest, CodePage());
            QueryStreets(fields, kOptionTypeWord, list);
            list.key = text;
            list.valid = true;
        }
    }
    LettersFromCandidates(rest, list, out);
}

void CNameListSearch::CandidatesForText(const char* text, CLetterList& out)
{
    CStreetCandidateList& list = m_wholeText;
    const bool reuse = list.valid && std::strncmp(list.key.c_str(), text, list.key.size()) == 0;
    if (!reuse) {
        list.Clear();
        char fields[4][kFieldBytes] = {};
        CopyCut(fields[3], kFieldBytes, text, CodePage());
        QueryStreets(fields, 0, list);
        list.key = text;
        list.valid = true;
    }
    LettersFromCandidates(text, list, out);
}

void CNameListSearch::QueryStreets(char fields[4][101], uint32_t options, CStreetCandidateList& list)
{
    if (m_database == nullptr) {
        return;
    }
    const uint32_t codePage = CodePage();
    auto add = [&](const char* const parts[4]) {
        CStreetCandidateList::Entry entry;
        const char* name = parts[3] != nullptr ? parts[3] : "";
        const char* suffix = parts[2] != nullptr ? parts[2] : "";
        std::string text = name;
        if (*suffix != '\0') {
            entry.nameChars = static_cast<uint8_t>(std::min<size_t>(EngTextLength(name, codePage), 255));
            text += ' ';
            text += suffix;
        }
        CopyCut(entry.text, sizeof(entry.text), text.c_str(), codePage);
        list.entries.push_back(entry);
    };
    auto pass = [&](uint32_t passOptions) {
        const char* const query[4] = {fields[0], fields[1], fields[2], fields[3]};
        m_database->StreetRecords(m_areaKey, query, passOptions, add);
    };
    pass(options);
    char* space = std::strrchr(fields[3], ' ');
    if (space != nullptr) {
        CopyCut(fields[2], kFieldBytes, space + 1, codePage);
        *space = '\0';
        pass(options | kOptionSuffix);
    }
}

uint16_t CNameListSearch::LettersFromCandidates(const char* q, const CStreetCandidateList& list, CLetterList& out)
{
    out.Reset();
    uint16_t result = kNoWord;
    if (list.entries.empty()) {
        return result;
    }
    const uint32_t codePage = CodePage();
    const size_t n = Chars(q);
    const bool hyphenCheck = *q != '\0' && (Flags() & 4) != 0 && std::strchr(q, '-') != nullptr;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        const auto& entry = list.entries[i];
        if (m_collation->CompareN(entry.text, q, n, true) != 0) {
            continue;
        }
        if (hyphenCheck && entry.nameChars != 0 && entry.nameChars < n) {
            const char* at = EngTextPrefixBytes(q, entry.nameChars, codePage);
            if (at != nullptr && *at == '-') {
                continue;   // the text hyphenates where the entry has its space before a suffix word
            }
        }
        if (out.matchCount < UINT16_MAX) {
            ++out.matchCount;
        }
        char ch[16];
        size_t bytes = 0;
        Normalise(EngTextPrefixBytes(entry.text, n, codePage), 1, ch, sizeof(ch), &bytes);
        if (bytes == 0) {
            result = static_cast<uint16_t>(std::min<size_t>(i, kNoWord - 1));
        } else if (static_cast<uint8_t>(ch[0]) >= 0x20 && !out.Contains(ch, bytes)) {
            out.Append(ch, bytes);
        }
    }
    return result;
}
