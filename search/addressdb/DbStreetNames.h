// Street names in their split form: the base name apart from its prefix (N, SAN, D'), its
// type (ST, AVE) and its suffix (SW), the word lists a name group matches them against, and
// the state list that turns a numeric state code into its abbreviation.
//
// Composite name: at most 100 characters: the base, then optionally a tab and the type, 0x10
// and the prefix, 0x11 and the suffix, in this order. 0x01, 0x02 and 0x03 end the name part
// of a stored text. Lists come from map containers: every word and every output is bounded.
// Lists are built on the configuration thread and only read afterwards; splitting and
// formatting write only the caller's buffers.
#pragma once

#include "CDbCollation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CNamedList;

constexpr size_t kDbNameChars = 100;
constexpr size_t kDbNameBuffer = kDbNameChars + 1;
constexpr char kDbTypeSeparator = '\x09';
constexpr char kDbPrefixSeparator = '\x10';
constexpr char kDbSuffixSeparator = '\x11';
constexpr uint16_t kDbNoWord = 0xFFFF;

// Main words sorted under a group's collation, then alternatives that each stand for a main
// word. Reference-counted: groups whose lists come from one file share one list.
class CNameWordList {
public:
    CNameWordList() = default;
    CNameWordList(const CNameWordList&) = delete;
    CNameWordList& operator=(const CNameWordList&) = delete;

    // mainText: a count, then that many words (split at tabs and line ends when the text has
    // a tab or a line feed, else also at spaces). altText (may be null): a count, then per
    // alternative a word and the position of its main word as written, split at tabs and line
    // ends. False, with the list emptied, for an empty word, a missing or bad position.
    bool Parse(const char* mainText, const char* altText, uint16_t collationIndex);
    void Clear();

    uint16_t Count() const { return static_cast<uint16_t>(m_words.size()); }
    uint16_t MainCount() const { return m_mainCount; }
    const char* Word(uint16_t position) const
    {
        return position < m_words.size() ? m_words[position].c_str() : nullptr;
    }
    // The main-word position a word stands for; the position itself when it is out of range,
    // there are no alternatives or it maps to none.
    uint16_t MainIndex(uint16_t position) const;

    void AddRef() { ++m_references; }
    // Deletes the list with its last reference.
    void Release();
    uint32_t References() const { return m_references; }

private:
    ~CNameWordList() = default;

    std::vector<std::string> m_words;
    std::vector<int32_t> m_mainMap;   // empty without alternatives
    uint16_t m_mainCount = 0;
    uint32_t m_references = 1;
};

// The list cache: one list per key text (the file a list was read from). Holds one reference
// per entry; releases them when destroyed.
class CNameWordListCache {
public:
    CNameWordListCache();
    ~CNameWordListCache();
    CNameWordListCache(const CNameWordListCache&) = delete;
    CNameWordListCache& operator=(const CNameWordListCache&) = delete;

    CNameWordList* Find(const char* key) const;
    // Keeps a reference to list under key; false for an empty key or no memory.
    bool Add(const char* key, CNameWordList* list);

private:
    CNamedList* m_lists;
};

class CNamePartSet {
public:
    enum ListNo : int { kPrefixes = 0, kSuffixes = 1, kTypes = 2, kListCount = 3 };

    CNamePartSet();
    ~CNamePartSet();
    CNamePartSet(const CNamePartSet&) = delete;
    CNamePartSet& operator=(const CNamePartSet&) = delete;

    const CNameWordList& List(int listNo) const { return *m_lists[listNo]; }
    // Replaces list listNo, taking over the caller's reference.
    void ReplaceList(int listNo, CNameWordList* list);
    CNameWordList* MutableList(int listNo) { return m_lists[listNo]; }

    uint16_t GetMainIndex(uint16_t position, int listNo) const;
    void SetApostropheFlag(bool value) { m_apostrophe = value; }
    bool ApostropheFlag() const { return m_apostrophe; }

    // Collation null: nothing matches.
    bool MatchPrefix(const char* text, uint16_t* outIndex, const char** outRest, const CDbCollation* collation) const;
    // Cut text at the space before what matched; true on a match.
    bool MatchSuffix(char* text, uint16_t* outIndex, const CDbCollation* collation) const;
    bool MatchType(char* text, uint16_t* outIndex, const CDbCollation* collation) const;

    // Every output is kDbNameBuffer bytes (outComposite required, the others may be null).
    // True when a prefix, type or suffix was found.
    bool SplitName(const char* source, char* outComposite, char* outBase, char* outRest, char* outRestWithPrefix,
                   const CDbCollation* collation, bool primaryOnly);
    // Joins the parts for display within size bytes (terminator included).
    void FormatName(const char* base, const char* type, const char* prefix, const char* suffix, char* out,
                    size_t size) const;
    // out is kDbNameBuffer bytes. True when the name had a prefix, type or suffix.
    bool DisplayName(const char* composite, char* out) const;

private:
    bool MatchWordAtEnd(char* text, int listNo, uint16_t* outIndex, const CDbCollation* collation,
                        bool allowSpacedWords) const;

    CNameWordList* m_lists[kListCount];
    bool m_apostrophe = false;
    bool m_primaryOnly = true;
};

// Splits a composite name in place; each output (may be null) points into text, "" when the
// part is absent.
void SplitComposite(char* text, char** outBase, char** outType, char** outPrefix, char** outSuffix);
// The composite form within size bytes (terminator included); a part is appended only when it
// and its separator fit. Null or empty parts are left out.
void ComposeName(char* out, size_t size, const char* base, const char* type, const char* prefix,
                 const char* suffix);

// Builds list listNo of a group's name-part set (creating the set when there is none), through
// the cache when it is given and the key is not empty. False when the text is malformed: the
// set is then deleted (set becomes null).
bool SetNameList(CNamePartSet*& set, uint16_t collationIndex, const char* mainText, const char* altText,
                 int listNo, CNameWordListCache* cache, const char* key);

// Numeric state codes and their abbreviations.
class CStateList {
public:
    // The built-in list (codes 1-74) when the text holds the fragment of that list, is empty,
    // or the range is empty; else one word per code from first to last (a word that begins
    // with a double quote and missing words are empty).
    void Parse(const char* text, int16_t first, int16_t last);
    // The abbreviation of a code; "" outside the list.
    const char* Lookup(int32_t code) const;

    bool UsesBuiltin() const { return m_builtin; }
    int16_t First() const { return m_first; }
    int16_t Last() const { return m_last; }

private:
    int16_t m_first = 0;
    int16_t m_last = -1;
    std::vector<std::string> m_texts;
    bool m_builtin = false;
};
