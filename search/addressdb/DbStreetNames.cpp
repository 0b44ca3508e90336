#include "DbStreetNames.h"

#include "CNamedList.h"
#include "EngText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

bool IsLineBreakOrTab(char c) { return c == '\t' || c == '\r' || c == '\n'; }

// Splits text into words at the separators, each stripped of surrounding spaces.
std::vector<std::string> SplitWords(const char* text, bool atSpaces)
{
    std::vector<std::string> words;
    if (text == nullptr) {
        return words;
    }
    const char* p = text;
    while (*p != '\0') {
        const char* start = p;
        while (*p != '\0' && !(IsLineBreakOrTab(*p) || (atSpaces && *p == ' '))) {
            ++p;
        }
        const char* end = p;
        const char* pieceStart = start;
        while (start < end && *start == ' ') {
            ++start;
        }
        while (end > start && end[-1] == ' ') {
            --end;
        }
        // Runs of separators give no words; an all-space piece between separators is an
        // empty word, which the caller refuses.
        if (end > start || (!atSpaces && p > pieceStart)) {
            words.emplace_back(start, end);
        }
        if (*p != '\0') {
            ++p;
        }
    }
    return words;
}

bool ReadCount(const std::string& word, uint32_t limit, uint32_t& out)
{
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(word.c_str(), &end, 10);
    if (end == word.c_str() || *end != '\0' || value > limit) {
        return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

uint32_t CodePageOf(const CDbCollation* collation)
{
    return collation != nullptr ? static_cast<uint32_t>(collation->GetCodePage()) : 1252u;
}

// Copies at most count characters of text (cut to whole characters within size bytes).
void CopyChars(char* out, size_t size, const char* text, size_t count, uint32_t codePage)
{
    if (size == 0) {
        return;
    }
    size_t bytes = static_cast<size_t>(EngTextPrefixBytes(text, count, codePage) - text);
    while (bytes >= size) {
        // Step back to a character start that fits.
        const char* p = text;
        size_t last = 0;
        while (static_cast<size_t>(p - text) < bytes) {
            const size_t here = static_cast<size_t>(p - text);
            if (here < size) {
                last = here;
            }
            p += EngUtf8CharLen(p, codePage);
        }
        bytes = last;
    }
    std::memcpy(out, text, bytes);
    out[bytes] = '\0';
}

void Append(char* out, size_t size, size_t& used, const char* text)
{
    for (; *text != '\0' && used + 1 < size; ++text) {
        out[used++] = *text;
    }
    out[used] = '\0';
}

void TrimTrailingSpaces(char* text)
{
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') {
        text[--n] = '\0';
    }
}

bool EndsWithApostrophe(const char* word)
{
    const size_t n = word != nullptr ? std::strlen(word) : 0;
    return n > 0 && word[n - 1] == '\'';
}

}  // namespace

// ---- CNameWordList ----

bool CNameWordList::Parse(const char* mainText, const char* altText, uint16_t collationIndex)
{
    Clear();
    const bool lineSplit = mainText != nullptr && (std::strchr(mainText, '\t') != nullptr ||
                                                   std::strchr(mainText, '\n') != nullptr);
    const std::vector<std::string> main = SplitWords(mainText, !lineSplit);
    const std::vector<std::string> alt = SplitWords(altText, false);
    uint32_t mainCount = 0;
    uint32_t altCount = 0;
    if (!main.empty() && !ReadCount(main[0], 0xFFFF, mainCount)) {
        return false;
    }
    if (!alt.empty() && !ReadCount(alt[0], 0xFFFF, altCount)) {
        return false;
    }
    if (mainCount + altCount > 0xFFFF) {
        return false;
    }
    if (mainCount + altCount == 0) {
        return true;
    }
    if (main.size() < mainCount + 1 || (altCount > 0 && alt.size() < 2 * altCount + 1)) {
        return false;
    }
    std::vector<std::pair<std::string, uint32_t>> sorted;   // word, position as written
    sorted.reserve(mainCount);
    for (uint32_t i = 0; i < mainCount; ++i) {
        if (main[i + 1].empty()) {
            return false;
        }
        sorted.emplace_back(main[i + 1], i);
    }
    const CDbCollation collation(collationIndex);
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
        return collation.Compare(a.first.c_str(), b.first.c_str(), true) < 0;
    });
    std::vector<int32_t> sortedPosition(mainCount);
    for (uint32_t i = 0; i < mainCount; ++i) {
        m_words.push_back(sorted[i].first);
        sortedPosition[sorted[i].second] = static_cast<int32_t>(i);
    }
    m_mainCount = static_cast<uint16_t>(mainCount);
    if (altCount == 0) {
        return true;
    }
    for (uint32_t i = 0; i < mainCount; ++i) {
        m_mainMap.push_back(static_cast<int32_t>(i));
    }
    for (uint32_t i = 0; i < altCount; ++i) {
        const std::string& word = alt[1 + 2 * i];
        uint32_t written = 0;
        if (word.empty() || !ReadCount(alt[2 + 2 * i], 0xFFFF, written) || written >= mainCount) {
            Clear();
            return false;
        }
        m_words.push_back(word);
        m_mainMap.push_back(sortedPosition[written]);
    }
    return true;
}

void CNameWordList::Clear()
{
    m_words.clear();
    m_mainMap.clear();
    m_mainCount = 0;
}

uint16_t CNameWordList::MainIndex(uint16_t position) const
{
    if (position >= m_mainMap.size() || m_mainMap[position] < 0) {
        return position;
    }
    return static_cast<uint16_t>(m_mainMap[position]);
}

void CNameWordList::Release()
{
    if (--m_references == 0) {
        delete this;
    }
}

// ---- CNameWordListCache ----

CNameWordListCache::CNameWordListCache() : m_lists(new CNamedList) {}

CNameWordListCache::~CNameWordListCache()
{
    for (uint32_t i = 0; i < m_lists->count; ++i) {
        static_cast<CNameWordList*>(m_lists->items[i].data)->Release();
    }
    delete m_lists;
}

CNameWordList* CNameWordListCache::Find(const char* key) const
{
    return static_cast<CNameWordList*>(m_lists->Find(key));
}

bool CNameWordListCache::Add(const char* key, CNameWordList* list)
{
    if (list == nullptr || m_lists->Add(key, list) == 0) {
        return false;
    }
    list->AddRef();
    return true;
}

// ---- CNamePartSet ----

CNamePartSet::CNamePartSet()
{
    for (CNameWordList*& list : m_lists) {
        list = new CNameWordList;
    }
}

CNamePartSet::~CNamePartSet()
{
    for (CNameWordList* list : m_lists) {
        list->Release();
    }
}

void CNamePartSet::ReplaceList(int listNo, CNameWordList* list)
{
    m_lists[listNo]->Release();
    m_lists[listNo] = list;
}

uint16_t CNamePartSet::GetMainIndex(uint16_t position, int listNo) const
{
    if (listNo < 0 || listNo >= kListCount) {
        return position;
    }
    return m_lists[listNo]->MainIndex(position);
}

bool CNamePartSet::MatchPrefix(const char* text, uint16_t* outIndex, const char** outRest,
                               const CDbCollation* collation) const
{
    if (outRest != nullptr) {
        *outRest = text;
    }
    if (collation == nullptr || text == nullptr) {
        return false;
    }
    const char* space = std::strchr(text, ' ');
    const char* apostrophe = m_apostrophe ? std::strchr(text, '\'') : nullptr;
    if (!((space != nullptr && space[1] != '\0') || (apostrophe != nullptr && apostrophe[1] != '\0'))) {
        return false;
    }
    const uint32_t codePage = CodePageOf(collation);
    const CNameWordList& list = *m_lists[kPrefixes];
    const uint16_t total = list.Count();
    const uint16_t mains = list.MainCount();
    // Later main words first (NORTH before N), then the alternatives, also last to first.
    for (uint32_t k = 0; k < total; ++k) {
        const uint16_t position = static_cast<uint16_t>(k < mains ? mains - 1 - k : total - 1 - (k - mains));
        const char* word = list.Word(position);
        const size_t n = EngTextLength(word, codePage);
        if (n == 0 || collation->CompareN(text, word, n, m_primaryOnly) != 0) {
            continue;
        }
        const char* after = EngTextPrefixBytes(text, n, codePage);
        const char* rest = nullptr;
        if (after[0] == ' ' && after[1] != ' ' && after[1] != '\0') {
            rest = after + 1;
        } else if (after[0] == '.' && after[1] == ' ' && after[2] != ' ' && after[2] != '\0') {
            rest = after + 2;
        } else if (m_apostrophe && EndsWithApostrophe(word) && after[0] != '\0' && after[0] != ' ' &&
                   after[0] != '.') {
            rest = after;
        }
        if (rest == nullptr) {
            continue;
        }
        if (outIndex != nullptr) {
            *outIndex = list.MainIndex(position);
        }
        if (outRest != nullptr) {
            *outRest = rest;
        }
        return true;
    }
    return false;
}

bool CNamePartSet::MatchWordAtEnd(char* text, int listNo, uint16_t* outIndex, const CDbCollation* collation,
                                  bool allowSpacedWords) const
{
    if (collation == nullptr || text == nullptr) {
        return false;
    }
    const CNameWordList& list = *m_lists[listNo];
    char* lastSpace = std::strrchr(text, ' ');
    const size_t length = std::strlen(text);
    for (uint16_t i = 0; i < list.Count(); ++i) {
        const char* word = list.Word(i);
        if (allowSpacedWords && std::strchr(word, ' ') != nullptr) {
            const size_t wordBytes = std::strlen(word);
            if (length < wordBytes + 2 || text[length - wordBytes - 1] != ' ') {
                continue;
            }
            if (collation->Compare(text + length - wordBytes, word, m_primaryOnly) == 0) {
                if (outIndex != nullptr) {
                    *outIndex = list.MainIndex(i);
                }
                text[length - wordBytes - 1] = '\0';
                return true;
            }
            continue;
        }
        if (lastSpace == nullptr) {
            // A name that is only a suffix (or type) keeps it.
            if (collation->Compare(text, word, m_primaryOnly) == 0) {
                if (outIndex != nullptr) {
                    *outIndex = kDbNoWord;
                }
                return false;
            }
            continue;
        }
        if (collation->Compare(lastSpace + 1, word, m_primaryOnly) == 0) {
            if (outIndex != nullptr) {
                *outIndex = list.MainIndex(i);
            }
            *lastSpace = '\0';
            return true;
        }
    }
    return false;
}

bool CNamePartSet::MatchSuffix(char* text, uint16_t* outIndex, const CDbCollation* collation) const
{
    return MatchWordAtEnd(text, kSuffixes, outIndex, collation, false);
}

bool CNamePartSet::MatchType(char* text, uint16_t* outIndex, const CDbCollation* collation) const
{
    return MatchWordAtEnd(text, kTypes, outIndex, collation, true);
}

bool CNamePartSet::SplitName(const char* source, char* outComposite, char* outBase, char* outRest,
                             char* outRestWithPrefix, const CDbCollation* collation, bool primaryOnly)
{
    m_primaryOnly = primaryOnly;
    const uint32_t codePage = CodePageOf(collation);
    char text[kDbNameBuffer];
    CopyChars(text, sizeof text, source != nullptr ? source : "", kDbNameChars, codePage);
    const bool anyWords = m_lists[kPrefixes]->MainCount() != 0 || m_lists[kSuffixes]->MainCount() != 0 ||
                          m_lists[kTypes]->MainCount() != 0;
    if (!anyWords) {
        std::memcpy(outComposite, text, std::strlen(text) + 1);
        if (outBase != nullptr) {
            std::memcpy(outBase, text, std::strlen(text) + 1);
        }
        return false;
    }
    TrimTrailingSpaces(text);
    uint16_t prefix = kDbNoWord;
    const char* afterPrefix = text;
    const bool hasPrefix = MatchPrefix(text, &prefix, &afterPrefix, collation);
    char rest[kDbNameBuffer];
    std::memcpy(rest, afterPrefix, std::strlen(afterPrefix) + 1);
    if (outRest != nullptr) {
        std::memcpy(outRest, rest, std::strlen(rest) + 1);
    }
    if (outRestWithPrefix != nullptr) {
        std::memcpy(outRestWithPrefix, rest, std::strlen(rest) + 1);
    }
    uint16_t suffix = kDbNoWord;
    uint16_t type = kDbNoWord;
    bool hasSuffix = false;
    bool hasType = false;
    if (collation != nullptr) {
        hasSuffix = MatchSuffix(rest, &suffix, collation);
        hasType = MatchType(rest, &type, collation);
    }
    const char* prefixWord = hasPrefix ? m_lists[kPrefixes]->Word(prefix) : "";
    const char* suffixWord = hasSuffix ? m_lists[kSuffixes]->Word(suffix) : "";
    const char* typeWord = hasType ? m_lists[kTypes]->Word(type) : "";
    size_t partChars = 0;
    if (hasPrefix) {
        partChars += 1 + EngTextLength(prefixWord, codePage);
    }
    if (hasSuffix) {
        partChars += 1 + EngTextLength(suffixWord, codePage);
    }
    if (hasType) {
        partChars += 1 + EngTextLength(typeWord, codePage);
    }
    char base[kDbNameBuffer];
    CopyChars(base, sizeof base, rest, partChars < kDbNameChars ? kDbNameChars - partChars : 0, codePage);
    size_t used = 0;
    outComposite[0] = '\0';
    Append(outComposite, kDbNameBuffer, used, base);
    const char typeSeparator[2] = {kDbTypeSeparator, '\0'};
    const char prefixSeparator[2] = {kDbPrefixSeparator, '\0'};
    const char suffixSeparator[2] = {kDbSuffixSeparator, '\0'};
    if (hasType) {
        Append(outComposite, kDbNameBuffer, used, typeSeparator);
        Append(outComposite, kDbNameBuffer, used, typeWord);
    }
    if (hasPrefix) {
        Append(outComposite, kDbNameBuffer, used, prefixSeparator);
        Append(outComposite, kDbNameBuffer, used, prefixWord);
    }
    if (hasSuffix) {
        Append(outComposite, kDbNameBuffer, used, suffixSeparator);
        Append(outComposite, kDbNameBuffer, used, suffixWord);
    }
    if (outBase != nullptr) {
        std::memcpy(outBase, base, std::strlen(base) + 1);
    }
    if (outRestWithPrefix != nullptr && hasPrefix) {
        size_t restUsed = std::strlen(outRestWithPrefix);
        Append(outRestWithPrefix, kDbNameBuffer, restUsed, prefixSeparator);
        Append(outRestWithPrefix, kDbNameBuffer, restUsed, prefixWord);
    }
    return hasPrefix || hasType || hasSuffix;
}

void CNamePartSet::FormatName(const char* base, const char* type, const char* prefix, const char* suffix,
                              char* out, size_t size) const
{
    if (out == nullptr || size == 0) {
        return;
    }
    size_t used = 0;
    out[0] = '\0';
    if (prefix != nullptr && *prefix != '\0') {
        Append(out, size, used, prefix);
        if (!(m_apostrophe && EndsWithApostrophe(prefix))) {
            Append(out, size, used, " ");
        }
    }
    Append(out, size, used, base != nullptr ? base : "");
    if (type != nullptr && *type != '\0') {
        Append(out, size, used, " ");
        Append(out, size, used, type);
    }
    if (suffix != nullptr && *suffix != '\0') {
        Append(out, size, used, " ");
        Append(out, size, used, suffix);
    }
}

bool CNamePartSet::DisplayName(const char* composite, char* out) const
{
    char text[kDbNameBuffer];
    CopyChars(text, sizeof text, composite != nullptr ? composite : "", kDbNameChars, 1252);
    char* base = nullptr;
    char* type = nullptr;
    char* prefix = nullptr;
    char* suffix = nullptr;
    SplitComposite(text, &base, &type, &prefix, &suffix);
    FormatName(base, type, prefix, suffix, out, kDbNameBuffer);
    return *type != '\0' || *prefix != '\0' || *suffix != '\0';
}

void SplitComposite(char* text, char** outBase, char** outType, char** outPrefix, char** outSuffix)
{
    static char empty[1] = {'\0'};
    for (char end : {'\x03', '\x02', '\x01'}) {
        if (char* p = std::strchr(text, end)) {
            *p = '\0';
        }
    }
    auto cut = [&](char separator) -> char* {
        char* p = std::strrchr(text, separator);
        if (p == nullptr) {
            return empty;
        }
        *p = '\0';
        return p + 1;
    };
    char* suffix = cut(kDbSuffixSeparator);
    char* prefix = cut(kDbPrefixSeparator);
    char* type = cut(kDbTypeSeparator);
    if (outSuffix != nullptr) {
        *outSuffix = suffix;
    }
    if (outPrefix != nullptr) {
        *outPrefix = prefix;
    }
    if (outType != nullptr) {
        *outType = type;
    }
    if (outBase != nullptr) {
        *outBase = text;
    }
}

void ComposeName(char* out, size_t size, const char* base, const char* type, const char* prefix,
                 const char* suffix)
{
    if (out == nullptr || size == 0) {
        return;
    }
    out[0] = '\0';
    size_t used = 0;
    auto add = [&](char separator, const char* part) {
        if (part == nullptr || *part == '\0') {
            return;
        }
        const size_t need = std::strlen(part) + (separator != '\0' ? 1 : 0);
        if (used + need >= size) {
            return;
        }
        if (separator != '\0') {
            out[used++] = separator;
        }
        std::memcpy(out + used, part, std::strlen(part));
        used += std::strlen(part);
        out[used] = '\0';
    };
    add('\0', base);
    add(kDbTypeSeparator, type);
    add(kDbPrefixSeparator, prefix);
    add(kDbSuffixSeparator, suffix);
}

bool SetNameList(CNamePartSet*& set, uint16_t collationIndex, const char* mainText, const char* altText,
                 int listNo, CNameWordListCache* cache, const char* key)
{
    if (listNo < 0 || listNo >= CNamePartSet::kListCount) {
        return false;
    }
    if (set == nullptr) {
        set = new CNamePartSet;
    }
    const bool cacheable = cache != nullptr && key != nullptr && *key != '\0';
    if (cacheable) {
        if (CNameWordList* cached = cache->Find(key)) {
            cached->AddRef();
            set->ReplaceList(listNo, cached);
            return true;
        }
    }
    if (set->MutableList(listNo)->References() > 1) {
        set->ReplaceList(listNo, new CNameWordList);
    }
    CNameWordList* list = set->MutableList(listNo);
    if (!list->Parse(mainText, altText, collationIndex)) {
        delete set;
        set = nullptr;
        return false;
    }
    if (cacheable) {
        cache->Add(key, list);
    }
    return true;
}

// ---- CStateList ----

namespace {

const char* const kBuiltinStates[] = {
    "AL", "AK", "", "AZ", "AR", "CA", "", "CO", "CT", "DE", "DC", "FL", "GA", "", "HI", "ID", "IL", "IN", "IA",
    "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC",
    "ND", "OH", "OK", "OR", "PA", "", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "", "WA", "WV", "WI",
    "WY", "", "", "", "AS", "AUT", "BEL", "SZ", "UK", "IR", "FRA", "GM", "ITA", "SP", "PO", "LUX", "NL", "SW",
    "DNK",
};
constexpr int16_t kBuiltinStateCount = static_cast<int16_t>(sizeof kBuiltinStates / sizeof kBuiltinStates[0]);
static_assert(kBuiltinStateCount == 74);

}  // namespace

void CStateList::Parse(const char* text, int16_t first, int16_t last)
{
    m_texts.clear();
    const int32_t count = int32_t{last} - int32_t{first} + 1;
    if (text == nullptr || *text == '\0' || count <= 0 || std::strstr(text, "CO CT DE DC FL GA HI") != nullptr) {
        m_builtin = true;
        m_first = 1;
        m_last = kBuiltinStateCount;
        return;
    }
    m_builtin = false;
    m_first = first;
    m_last = last;
    m_texts.resize(static_cast<size_t>(count));
    const char* p = text;
    for (int32_t i = 0; i < count; ++i) {
        while (*p == ' ') {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        const char* start = p;
        while (*p != '\0' && *p != ' ') {
            ++p;
        }
        if (*start != '"') {
            m_texts[static_cast<size_t>(i)].assign(start, p);
        }
    }
}

const char* CStateList::Lookup(int32_t code) const
{
    if (code < m_first || code > m_last) {
        return "";
    }
    if (m_builtin) {
        return kBuiltinStates[code - 1];
    }
    return m_texts[static_cast<size_t>(code - m_first)].c_str();
}
