// The street-word dictionary of the road fetches: the street type words of the bound map (as
// the name-list search of full street names offers them), the cuts they allow in a typed road
// name, and a cache of what was looked up during one fetch. Texts are UTF-16 and terminated;
// every output names its capacity in units and is cut at a character boundary.
#pragma once

#include "cvnCGenericOutput.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cvnCDestinationSelection;
class CNameListSearch;
class INameListDatabase;

// The road fetch's candidate texts: an owning list of UTF-16 arrays.
class cvnCWideTextOutput : public cvnCPlaceOutput<unsigned short> {
public:
    cvnCWideTextOutput() : cvnCPlaceOutput<unsigned short>(true, true) {}
};

struct cvnRoadNameParts_t {
    unsigned short knownWord[30];
    unsigned short secondText[20];
    unsigned short streetWord[20];
    cvnCWideTextOutput candidates;

    cvnRoadNameParts_t() { Reset(); }
    ~cvnRoadNameParts_t() { Reset(); }
    cvnRoadNameParts_t(const cvnRoadNameParts_t&) = delete;
    cvnRoadNameParts_t& operator=(const cvnRoadNameParts_t&) = delete;
    void Reset()
    {
        knownWord[0] = 0;
        secondText[0] = 0;
        streetWord[0] = 0;
        candidates.DeleteAll();
    }
};

class cvnCNameDictionary {
public:
    static constexpr uint32_t kNoKey = 0x1FFFFFFF;
    static constexpr size_t kCacheUnits = 40;   // 39 units and the terminator
    enum Mode { kPrefix = 1, kExact = 2, kNoLookup = 5 };

    cvnCNameDictionary();
    virtual ~cvnCNameDictionary();
    cvnCNameDictionary(const cvnCNameDictionary&) = delete;
    cvnCNameDictionary& operator=(const cvnCNameDictionary&) = delete;

    // 1 when the words of the key are loaded; 0 without a destination selection.
    int Prepare(cvnCDestinationSelection* selection, uint32_t mapKey);
    // Prepare's work once the address data is found: a map (entryName null) or a map set's
    // entry; null loads no words.
    int Load(INameListDatabase* database, const char* entryName, uint32_t mapKey);
    const unsigned short* Lookup(const unsigned short* text, int mode);
    int Translate(const unsigned short* text, unsigned short* out, size_t outUnits, int mode, int keep);
    bool IsWordPrefix(const unsigned short* text) { return Lookup(text, kPrefix) != nullptr; }
    int ExpandPrefix(const unsigned short* text, unsigned short* out, size_t outUnits);
    int SplitKnownWord(const unsigned short* text, unsigned short* rest, size_t restUnits, unsigned short* word,
                       size_t wordUnits);
    void SplitLastWord(const unsigned short* text, unsigned short* head, size_t headUnits, unsigned short* last,
                       size_t lastUnits) const;
    int SplitTail(const unsigned short* text, unsigned short* head, size_t headUnits, unsigned short* last,
                  size_t lastUnits);
    // Flags: 1 the separators at the start, 2 those at the end. out may be text.
    void Trim(const unsigned short* text, int flags, unsigned short* out, size_t outUnits) const;
    static int SetSingleText(const unsigned short* text, cvnCPlaceOutput<unsigned short>& output);
    // Forgets the lookups of the last road fetch.
    void ClearCache() { m_cache.clear(); }

    // The key the words are loaded for; kNoKey when none.
    uint32_t LoadedKey() const { return m_mapKey; }
    uint16_t WordCount() const { return static_cast<uint16_t>(m_words.size()); }
    const unsigned short* Word(uint16_t i) const { return i < m_words.size() ? m_words[i].c_str() : nullptr; }
    size_t CacheSize() const { return m_cache.size(); }

private:
    struct CacheEntry {
        unsigned short text[kCacheUnits];
        unsigned short result[kCacheUnits];
        int32_t mode;
    };
    using Text = std::basic_string<unsigned short>;

    std::string Encode(const Text& text, size_t outBytes) const;
    Text Decode(const char* text) const;
    Text Normalise(const unsigned short* text) const;
    uint32_t CodePage() const;

    unsigned short m_separator = 32;
    std::vector<Text> m_words;
    std::vector<CacheEntry> m_cache;
    uint32_t m_mapKey = kNoKey;
    std::unique_ptr<CNameListSearch> m_list;
};
