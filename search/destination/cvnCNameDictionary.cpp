#include "cvnCNameDictionary.h"

#include "CNameListSearch.h"
#include "DbStreetNames.h"
#include "NameListText.h"
#include "cvnCDestinationSelection.h"
#include "cvnNameListDatabases.h"

#include <algorithm>
#include <cstring>

namespace {

INameListDatabases*& Provider()
{
    static INameListDatabases* provider = nullptr;
    return provider;
}

size_t Units(const unsigned short* text)
{
    size_t n = 0;
    while (text != nullptr && text[n] != 0) {
        ++n;
    }
    return n;
}

// Copies at most units - 1 units, never ending on the high half of a pair.
void CopyText(unsigned short* out, size_t units, const unsigned short* text, size_t length)
{
    if (out == nullptr || units == 0) {
        return;
    }
    size_t n = std::min(length, units - 1);
    if (n > 0 && n < length && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) {
        --n;
    }
    std::memmove(out, text, n * sizeof(unsigned short));
    out[n] = 0;
}

}  // namespace

void cvnSetNameListDatabases(INameListDatabases* provider) { Provider() = provider; }

INameListDatabases* cvnGetNameListDatabases() { return Provider(); }

cvnCNameDictionary::cvnCNameDictionary() = default;

cvnCNameDictionary::~cvnCNameDictionary() = default;

uint32_t cvnCNameDictionary::CodePage() const
{
    const CDbCollation* collation = m_list != nullptr ? m_list->Collation() : nullptr;
    return collation != nullptr ? static_cast<uint32_t>(collation->GetCodePage()) : 1252;
}

std::string cvnCNameDictionary::Encode(const Text& text, size_t outBytes) const
{
    return NameListEncode(reinterpret_cast<const char16_t*>(text.c_str()), text.size(),
                          m_list != nullptr ? m_list->Collation() : nullptr, outBytes);
}

cvnCNameDictionary::Text cvnCNameDictionary::Decode(const char* text) const
{
    const std::u16string wide = NameListDecode(text, m_list != nullptr ? m_list->Collation() : nullptr);
    return Text(wide.begin(), wide.end());
}

cvnCNameDictionary::Text cvnCNameDictionary::Normalise(const unsigned short* text) const
{
    const Text typed(text, Units(text));
    const CDbCollation* collation = m_list != nullptr ? m_list->Collation() : nullptr;
    if (collation == nullptr) {
        return typed;
    }
    const std::string encoded = Encode(typed, 512);
    char folded[512];
    collation->CopyPrefix(encoded.c_str(), encoded.size(), folded, sizeof(folded), nullptr, false, true);
    return Decode(folded);
}

int cvnCNameDictionary::Prepare(cvnCDestinationSelection* selection, uint32_t mapKey)
{
    if (m_mapKey != kNoKey && mapKey == m_mapKey) {
        return 1;
    }
    if (selection == nullptr) {
        return 0;
    }
    INameListDatabases* provider = cvnGetNameListDatabases();
    if (provider != nullptr && selection->GetAddressMap() == nullptr && selection->GetMapSet() != nullptr) {
        std::string name;
        INameListDatabase* set = provider->ForMapSet(selection->GetDbHandle(), selection->GetMapSet(), &name);
        return Load(set, name.c_str(), mapKey);
    }
    if (provider != nullptr && selection->GetAddressMap() != nullptr) {
        return Load(provider->ForMap(selection->GetDbHandle(), selection->GetAddressMap()), nullptr, mapKey);
    }
    return Load(nullptr, nullptr, mapKey);
}

int cvnCNameDictionary::Load(INameListDatabase* database, const char* entryName, uint32_t mapKey)
{
    m_list = std::make_unique<CNameListSearch>();
    if (database != nullptr && entryName != nullptr) {
        // That open serves only the city lists: the dictionary then stays without words.
        if (m_list->OpenByMapEntry(8, database, entryName, nullptr) != CNameListSearch::kOk) {
            m_list->OpenByMapEntry(7, database, entryName, nullptr);
        }
    } else if (database != nullptr) {
        if (m_list->Open(8, database, mapKey, nullptr) != CNameListSearch::kOk) {
            m_list->Open(7, database, mapKey, nullptr);
        }
    }
    m_words.clear();
    const CNameWordList* words = m_list->GetWords();
    if (words != nullptr && m_list->GetWordCount() >= 1) {
        for (uint16_t i = 0; i < m_list->GetWordCount(); ++i) {
            m_words.push_back(Decode(words->Word(i)));
        }
    }
    m_mapKey = mapKey;
    return 1;
}

const unsigned short* cvnCNameDictionary::Lookup(const unsigned short* text, int mode)
{
    if (text == nullptr || text[0] == 0 || m_list == nullptr || m_list->Collation() == nullptr) {
        return nullptr;
    }
    const Text normal = Normalise(text);
    const CNameWordList* words = m_list->GetWords();
    if (mode == kPrefix) {
        // A text that does not fit the 40-byte encode whole matches no word.
        const std::string encoded = Encode(normal, 40);
        if (Decode(encoded.c_str()).size() != normal.size() || words == nullptr) {
            return nullptr;
        }
        const size_t n = normal.size();
        for (uint16_t i = 0; i < m_words.size() && i < words->Count(); ++i) {
            if (m_list->Collation()->CompareN(words->Word(i), encoded.c_str(), n, true) == 0) {
                return m_words[i].c_str();
            }
        }
        return nullptr;
    }
    if (mode == kExact) {
        const std::string encoded = Encode(normal, 512);
        const uint16_t index = m_list->FindWord(encoded.c_str());
        return index < m_words.size() ? m_words[index].c_str() : nullptr;
    }
    return nullptr;
}

int cvnCNameDictionary::Translate(const unsigned short* text, unsigned short* out, size_t outUnits, int mode, int keep)
{
    if (out == nullptr || outUnits == 0) {
        return 0;
    }
    out[0] = 0;
    if (text == nullptr || text[0] == 0) {
        return 0;
    }
    const bool looksUp = mode == kPrefix || mode == kExact;
    const Text normal = looksUp ? Normalise(text) : Text(text, Units(text));
    if (looksUp) {
        for (const auto& entry : m_cache) {
            if (entry.mode == mode && Text(entry.text) == normal) {
                CopyText(out, outUnits, entry.result, Units(entry.result));
                return 1;
            }
        }
        if (const unsigned short* word = Lookup(text, mode)) {
            const size_t length = Units(word);
            CopyText(out, outUnits, word, length);
            // Texts that do not fit an entry whole are not cached.
            if (normal.size() < kCacheUnits && length < kCacheUnits) {
                CacheEntry entry{};
                CopyText(entry.text, kCacheUnits, normal.c_str(), normal.size());
                CopyText(entry.result, kCacheUnits, word, length);
                entry.mode = mode;
                m_cache.push_back(entry);
            }
            return 1;
        }
    }
    if (keep) {
        CopyText(out, outUnits, normal.c_str(), normal.size());
    }
    return 0;
}

int cvnCNameDictionary::ExpandPrefix(const unsigned short* text, unsigned short* out, size_t outUnits)
{
    if (out == nullptr || outUnits == 0) {
        return 0;
    }
    out[0] = 0;
    const CNameWordList* words = m_list != nullptr ? m_list->GetWords() : nullptr;
    if (text == nullptr || words == nullptr || m_list->Collation() == nullptr) {
        return 0;
    }
    const Text typed(text, Units(text));
    const std::string encoded = Encode(typed, 40);
    if (Decode(encoded.c_str()).size() != typed.size()) {
        return 0;
    }
    size_t bestLength = typed.size();
    const Text* best = nullptr;
    bool any = false;
    for (uint16_t i = 0; i < words->Count(); ++i) {
        if (m_list->Collation()->CompareN(words->Word(i), encoded.c_str(), typed.size(), true) != 0) {
            continue;
        }
        any = true;
        const uint16_t index = m_list->FindWord(words->Word(i));
        if (index < m_words.size() && m_words[index].size() < bestLength) {
            best = &m_words[index];
            bestLength = best->size();
        }
    }
    if (!any) {
        return 0;
    }
    const Text& chosen = best != nullptr ? *best : typed;
    CopyText(out, outUnits, chosen.c_str(), chosen.size());
    return 1;
}

void cvnCNameDictionary::Trim(const unsigned short* text, int flags, unsigned short* out, size_t outUnits) const
{
    if (out == nullptr || outUnits == 0) {
        return;
    }
    size_t begin = 0;
    size_t end = Units(text);
    if ((flags & 1) != 0) {
        while (begin < end && text[begin] == m_separator) {
            ++begin;
        }
    }
    if ((flags & 2) != 0) {
        while (end > begin && text[end - 1] == m_separator) {
            --end;
        }
    }
    CopyText(out, outUnits, text + begin, end - begin);
}

void cvnCNameDictionary::SplitLastWord(const unsigned short* text, unsigned short* head, size_t headUnits,
                                       unsigned short* last, size_t lastUnits) const
{
    Text trimmed(Units(text) + 1, 0);
    Trim(text, 3, trimmed.data(), trimmed.size());
    trimmed.resize(Units(trimmed.c_str()));
    const size_t separator = trimmed.rfind(m_separator);
    if (separator == Text::npos) {
        if (last != nullptr) {
            CopyText(last, lastUnits, trimmed.c_str(), trimmed.size());
        }
        if (head != nullptr && headUnits > 0) {
            head[0] = 0;
        }
        return;
    }
    const Text after = trimmed.substr(separator + 1);
    const Text before = trimmed.substr(0, separator);
    if (last != nullptr) {
        Trim(after.c_str(), 2, last, lastUnits);
    }
    if (head != nullptr) {
        Trim(before.c_str(), 3, head, headUnits);
    }
}

int cvnCNameDictionary::SplitKnownWord(const unsigned short* text, unsigned short* rest, size_t restUnits,
                                       unsigned short* word, size_t wordUnits)
{
    if (text == nullptr || text[0] == 0 || word == nullptr || wordUnits == 0) {
        return 0;
    }
    word[0] = 0;
    Text trimmed(Units(text) + 1, 0);
    Trim(text, 3, trimmed.data(), trimmed.size());
    trimmed.resize(Units(trimmed.c_str()));
    const std::string encoded = Encode(trimmed, 512);
    const int32_t end = m_list != nullptr ? m_list->FindWordEnd(encoded.c_str()) : -1;
    Text head;
    if (end < 0) {
        if (trimmed.size() > 29) {
            return 0;
        }
        head = trimmed;
        if (rest != nullptr && restUnits > 0) {
            rest[0] = 0;
        }
    } else {
        // The byte position in the map text, as units of the wide text.
        const size_t units = std::min(Decode(encoded.substr(0, static_cast<size_t>(end)).c_str()).size(), trimmed.size());
        head = trimmed.substr(0, units);
        if (rest != nullptr) {
            const Text tail = trimmed.substr(units);
            Trim(tail.c_str(), 3, rest, restUnits);
        }
    }
    Text startTrimmed(head.size() + 1, 0);
    Trim(head.c_str(), 1, startTrimmed.data(), startTrimmed.size());
    return Translate(startTrimmed.c_str(), word, wordUnits, kExact, 0);
}

int cvnCNameDictionary::SplitTail(const unsigned short* text, unsigned short* head, size_t headUnits,
                                  unsigned short* last, size_t lastUnits)
{
    if (text == nullptr || text[0] == 0 || last == nullptr || lastUnits == 0) {
        return 0;
    }
    last[0] = 0;
    Text temporary(Units(text) + 1, 0);
    SplitLastWord(text, head, headUnits, temporary.data(), temporary.size());
    Translate(temporary.c_str(), last, lastUnits, kNoLookup, 1);
    return 0;
}

int cvnCNameDictionary::SetSingleText(const unsigned short* text, cvnCPlaceOutput<unsigned short>& output)
{
    output.DeleteAll();
    if (text == nullptr) {
        return 0;
    }
    const size_t length = Units(text);
    auto* copy = new unsigned short[length + 1];
    std::memcpy(copy, text, (length + 1) * sizeof(unsigned short));
    if (!output.Add(copy)) {
        delete[] copy;
    }
    return 1;
}
