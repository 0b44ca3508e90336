// The reader of the text form. The file is read with one read into a buffer that the reader
// owns; sections are indexed on the first lookup and each section's keys on the first lookup
// in it, in place: names and values are terminated inside the buffer, nothing is copied.
// Lookups fold ASCII capitals. A file beyond the form's limits answers with defaults.
//
// Lookups change the reader (lazy indexing), so one thread at a time reads a file.
#pragma once

#include "IIniReader.h"

#include <cstddef>
#include <cstdint>

class CTextIniReader final : public IIniReader {
public:
    static constexpr uint32_t kMaxSections = 1024;
    static constexpr size_t kMaxSectionName = 255;       // characters before trimming
    static constexpr size_t kMaxSectionSpan = 16777216;  // bytes from a "]" to the next "["
    static constexpr size_t kMaxKeyColumn = 256;         // a key line's "=" stands below
    // The body starts this far after the header's "]" (past its CR LF).
    static constexpr size_t kHeaderTail = 3;

    // The configuration provider's maker of text readers.
    static IIniReader* Create();

    CTextIniReader() = default;
    ~CTextIniReader() override;
    CTextIniReader(const CTextIniReader&) = delete;
    CTextIniReader& operator=(const CTextIniReader&) = delete;

    int Load(const char* path) override;
    int GetInt(const char* section, const char* key, int defaultValue) override;
    int GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                  uint32_t size) override;
    int GetNextString(const char* section, const char* key, const char* defaultValue, char* buffer,
                      uint32_t size) override;
    int GetSectionEntries(const char* section, CStringPairArray* list) override;
    bool HasSection(const char* section) override;

private:
    struct Key {
        const char* name;
        const char* value;
    };
    struct Section {
        const char* name;
        char* body;
        size_t bodyLength;
        Key* keys;
        uint32_t keyCount;
        bool parsed;
        bool failed;
    };

    void Free();
    bool EnsureIndexed();
    size_t NextHeader(size_t position) const;
    Section* FindSection(const char* name);
    bool EnsureParsed(Section& section);
    // The value of the key, or null when the section or key is absent or unusable.
    const char* FindValue(const char* section, const char* key);

    char* m_text = nullptr;   // file bytes and a terminator
    size_t m_length = 0;
    Section* m_sections = nullptr;
    uint32_t m_sectionCount = 0;
    bool m_indexed = false;
    bool m_indexFailed = false;
};
