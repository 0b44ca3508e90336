// The next-letter question of the keyboard screens for one list of names of one map: city
// names, postal codes, the streets of one area, or full street names with their type words.
// The map's name-list file answers when it can; otherwise the address data does.
#pragma once

#include "CDbCollation.h"
#include "CLetterList.h"
#include "CNameListFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CNameWordList;

// The map's address data as the search reads it: its name collation, where its files lie, and
// its name indexes. One per map (or map entry); the search does not own it.
class INameListDatabase {
public:
    using NameSink = std::function<void(const char* name)>;
    using RecordSink = std::function<void(const char* const parts[4])>;

    virtual ~INameListDatabase() = default;
    // The collation of the map's name table; null when the map has none.
    virtual const CDbCollation* NameCollation() = 0;
    // The map's container path and code text; null when the map list does not know the map.
    virtual const char* ContainerPath() = 0;
    virtual const char* MapCode() = 0;
    // The index (or searcher) is open / has its postal-code index; switches to that index.
    virtual bool HasIndex() = 0;
    virtual bool HasPostalIndex() = 0;
    virtual void UsePostalIndex() = 0;
    // Every city name (in index order) that begins with the prefix; false when the index
    // cannot start the search.
    virtual bool CityNames(const char* prefix, const NameSink& sink) = 0;
    // Every street name of the area that begins with the prefix.
    virtual bool StreetNames(uint32_t areaKey, const char* prefix, const NameSink& sink) = 0;
    // The street index's records for a query of four texts (type word, -, suffix word, name)
    // and the options; each record split into its four parts. False without a street index.
    virtual bool StreetRecords(uint32_t areaKey, const char* const fields[4], uint32_t options,
                               const RecordSink& sink) = 0;
    // The map's street type words; null when it has none.
    virtual const CNameWordList* TypeWords() = 0;
};

// The names collected from the database for one typed text (full street names).
class CStreetCandidateList {
public:
    static constexpr size_t kTextBytes = 64;   // 63 bytes and the NUL
    struct Entry {
        uint8_t nameChars = 0;   // characters of the name part when a suffix word follows
        char text[kTextBytes] = {};
    };
    void Clear()
    {
        entries.clear();
        key.clear();
        valid = false;
    }
    std::vector<Entry> entries;
    std::string key;
    bool valid = false;
};

class CNameListSearch {
public:
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kNoCollation = static_cast<int32_t>(0x80040003);
    static constexpr int32_t kWrongState = static_cast<int32_t>(0x80040004);
    static constexpr int32_t kNoList = static_cast<int32_t>(0x80040007);
    static constexpr uint32_t kNoArea = 0x1FFFFFFF;
    static constexpr uint16_t kNoWord = 0xFFFF;
    static constexpr size_t kPrefixBytes = 64;   // the normalised prefix: 63 bytes and the NUL
    static constexpr size_t kPathBytes = 525;

    explicit CNameListSearch(const EngFileCallbacks* ops = nullptr);
    ~CNameListSearch();
    CNameListSearch(const CNameListSearch&) = delete;
    CNameListSearch& operator=(const CNameListSearch&) = delete;

    // Kinds 1 and 6 through the entry's "gplace.nlt"; entryName is the entry's container.
    int32_t OpenByMapEntry(int kind, INameListDatabase* entry, const char* entryName, int* stateOut);
    int32_t OpenByMap(int kind, INameListDatabase* map, int* stateOut);
    int32_t Open(int kind, INameListDatabase* map, uint32_t areaKey, int* stateOut);

    // The characters that may follow the prefix (8-bit text in the map's encoding); their count.
    uint16_t GetNextLetters(const char* prefix, CLetterList& list);

    // Kind 8's type words.
    const CNameWordList* GetWords() const { return m_words; }
    uint16_t GetWordCount() const;
    uint16_t FindWord(const char* text);
    // The byte position of the space after the leading type words; -1 when none.
    int32_t FindWordEnd(const char* text);

    int Kind() const { return m_kind; }
    int State() const { return m_state; }
    int32_t Flags();
    const CDbCollation* Collation() const { return m_collation; }
    CNameListFile& Reader() { return m_reader; }

    // The file name of a list (27.180's table); empty when no file serves it.
    static std::string FileName(int kind, const char* code, uint32_t areaKey);
    // Merges from into into: the characters into lacks; the larger match count.
    static void MergeLetters(const CLetterList& from, CLetterList& into, uint32_t codePage);

private:
    void Normalise(const char* text, size_t count, char* out, size_t outSize, size_t* outBytes);
    size_t Chars(const char* text) const;
    void AddNextLetter(const char* name, size_t typed, std::string& last, CLetterList& list);
    void DatabaseCityLetters(const char* prefix, CLetterList& list);
    bool StreetLetters(const char* prefix, CLetterList& list, bool fileOnly);
    uint16_t LettersFromWords(const char* prefix, uint16_t first, uint16_t end, CLetterList& list);
    uint16_t LongestWordRun(char* text, uint16_t end, int32_t* position);
    void FullStreetLetters(const char* prefix, CLetterList& list);
    bool AskFile(const char* prefix, CLetterList& list);
    void RewriteTypeWord(const char* prefix, CLetterList& out);
    void CandidatesAfterTypeWord(const char* text, const char* rest, CLetterList& out);
    void CandidatesForText(const char* text, CLetterList& out);
    void QueryStreets(char fields[4][101], uint32_t options, CStreetCandidateList& list);
    uint16_t LettersFromCandidates(const char* prefix, const CStreetCandidateList& list, CLetterList& out);
    void AppendSpaceIfMissing(CLetterList& list);
    bool HyphensMapped() { return (Flags() & 4) == 0; }
    uint32_t CodePage() const;

    int m_kind = 0;
    int m_state = 2;
    CNameListFile m_reader;
    INameListDatabase* m_database = nullptr;
    uint32_t m_areaKey = kNoArea;
    int32_t m_flags = -1;
    const CDbCollation* m_collation = nullptr;
    const CNameWordList* m_words = nullptr;
    CStreetCandidateList m_afterTypeWord;
    CStreetCandidateList m_wholeText;
    bool m_answered = false;
};
